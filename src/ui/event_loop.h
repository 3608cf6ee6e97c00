// The one event loop, the input queue and its posters, the hot keys and the 40 Hz time base.
#pragma once

#include <cstdint>

#include "ui/prompt.h"

namespace game {

constexpr int fatal_event_memory = 122;  // no memory for a queued input event

// Posters: each appends one event at the tail of event_queue.
void post_pool_choice(int slot);
void post_hex_click(int col, int row);
void post_mouse_click(int button, int count, int x, int y);
void post_key(int key, int scan);
// Releases every queued event (a new game starts with an empty queue).
void clear_event_queue();

// Takes the head of the queue and carries it out; the outputs report a click or a key.
void next_event(int& pressed, int& button, int& x, int& y, int& key, int& scan);

// Runs passes until quit_flag is set, or in computer-driven mode until the queue is empty.
void run_event_loop();
// One pass of the loop; false when a computer-driven loop must return. lamp_busy is the
// loop's lamp state. A pass that found nothing to do pauses through the platform.
bool event_loop_pass(bool& lamp_busy);
// The hot keys for one key (character and scan code) under the current dialog kind.
void handle_hot_key(int key, int scan);

// Time base and waits.
void timer_tick();              // brings tick_count up to the clock
void wait_seconds(int seconds);  // 40n + 1 ticks, the turn indicator kept moving
void animate_turn_indicator();
void draw_status_lamp(int x, int y, int busy);
void draw_player_turn_number();
void edge_scroll();

// Edge-scroll pacing: the first step at once, then one step per period.
constexpr int edge_scroll_period_ms = 80;          // top, left and right edges
constexpr int edge_scroll_bottom_period_ms = 320;  // bottom edge

}  // namespace game
