// The panels of the game screen: hex information and counter list (window 4), hex picture
// (7), odds box (8), prompt line (9), calendar (10) and phase name (11).
#pragma once

#include <string>

namespace game {

struct unit_plan;

// Draw and click routines of the windows.
void draw_hex_panel(int window_id, int x1, int y1);
void click_hex_panel(int window_id, int x, int y, int mouse_button);
void draw_magnifier(int window_id, int x1, int y1);
void draw_odds_window(int window_id, int x1, int y1);
void draw_prompt_line(int window_id, int x1, int y1);
void draw_calendar(int window_id, int x1, int y1);
void draw_phase_name(int window_id, int x1, int y1);

// Hex information.
void show_hex_info();
void show_hex_info_and_counters();
void build_hex_info_text();
// The lines of the hex information of the selection, as the panel prints them.
int hex_info_lines(std::string lines[8]);
// The developer's line of a counter's first plan record: its kind and first waypoint.
std::string plan_line(const unit_plan& plan);
std::string get_hex_letters(int col, int row);
std::string get_hex_number(int col, int row);
std::string front_names(int bits);

// The counter list of the selection; col 255 empties it.
void build_counter_list(int col, int row);
void draw_counter_list();
// True in the steps whose panel shows lists of their own (the counter list stays empty).
bool panel_shows_counters(int phase, int step);
// The panel no longer shows a counter list: its scroll bar goes and the list starts over at
// its first column.
void forget_counter_panel();

}  // namespace game
