// The least behaviour of the play layer's screen calls.
#include "play/ui_calls.h"

namespace game {

namespace {

void no_text(const char*) {}
void no_lines(const char* const*, int) {}
bool answer_no(const char*) { return false; }
void no_tone(int, int) {}
void no_window(int) {}
void no_loop() {}
void no_key(int) {}
int any_font(const char*) { return 1; }
void no_bar(int, int) {}
void do_nothing() {}

constexpr play_ui_table least_ui = {
    .show_message = no_text,
    .show_message_lines = no_lines,
    .ask_yes_no = answer_no,
    .play_sound = no_text,
    .beep = no_tone,
    .draw_window = no_window,
    .run_event_loop = no_loop,
    .post_key = no_key,
    .load_font = any_font,
    .add_palette_scroll_bar = no_bar,
    .remove_palette_scroll_bar = do_nothing,
};

}  // namespace

constinit play_ui_table play_ui = least_ui;

void reset_play_ui() { play_ui = least_ui; }

}  // namespace game
