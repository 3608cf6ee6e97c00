// The play layer's screen calls: the user interface's dialogs, sounds, windows and loop.
#include "play/ui_calls.h"

#include "data/state.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "play/setup.h"
#include "play/state.h"
#include "ui/choosers.h"
#include "ui/dialogs.h"
#include "ui/event_loop.h"
#include "ui/sound.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace game {

namespace {

bool ask_lines(const char* const* lines, int count) { return ask_yes_no(lines, count) != 0; }
bool ask(const char* question) {
  const char* lines[] = {question};
  return ask_yes_no(lines, 1) != 0;
}
void tone(int, int) { beep(); }  // the kit's refusal tone is 200 Hz for 100 ms
void key(int k) { post_key(k, 0); }
int font(const char* name) { return platform::text_load_font(name); }
void add_bar(int, int maximum) {
  add_scroll_bar(4, 90, 86, 295, 96, 0, 7, 15, &palette_selection, maximum, 4, 3, draw_build_panel);
}
void remove_bar() { remove_scroll_bar(4); }
// A queued key or first-button click ends the wait as a typed one does; in computer-driven
// mode an empty queue ends it, as it ends every dialog's loop.
void wait_key_or_click() {
  int x = 0;
  int y = 0;
  platform::mouse_take_presses(1, x, y);
  // With no human side nobody presses: the screen goes on once it has been seen.
  const std::int64_t shown = platform::clock_ms();
  for (;;) {
    if (computer_sides == 3 && platform::clock_ms() - shown >= unattended_display_ms) return;
    while (event_queue != nullptr) {
      int pressed = 0;
      int button = 0;
      int key = 0;
      int scan = 0;
      next_event(pressed, button, x, y, key, scan);
      if ((pressed != 0 && button == 1) || key != 0 || scan != 0) return;
    }
    if (ai_driven != 0) return;
    platform::platform_service();
    int ascii = 0;
    int scan = 0;
    if (platform::key_poll(ascii, scan)) return;
    if (platform::mouse_take_presses(1, x, y) > 0) return;
    animate_turn_indicator();
    platform::platform_idle();
  }
}
int number(const char* title, const char* text, int maximum) { return choose_number(title, text, maximum); }
int from_list(const char* title, const char* const* entries, int count) {
  std::int16_t first = 0;
  std::int16_t last = 0;
  return choose_from_list(title, entries, count, first, last);
}

constexpr play_ui_table screen_ui = {
    .show_message = show_message,
    .show_message_lines = show_message_lines,
    .ask_yes_no = ask,
    .ask_yes_no_lines = ask_lines,
    .play_sound = play_sound,
    .beep = tone,
    .draw_window = draw_window,
    .run_event_loop = run_event_loop,
    .post_key = key,
    .load_font = font,
    .add_palette_scroll_bar = add_bar,
    .remove_palette_scroll_bar = remove_bar,
    .announce_fall = announce_fall,
    .wait_seconds = wait_seconds,
    .choose_number = number,
    .choose_grid_one = choose_grid_one,
    .wait_key_or_click = wait_key_or_click,
    .print_text = platform::text_print,
    .choose_grid_many = choose_grid_many,
    .choose_from_list = from_list,
};

}  // namespace

constinit play_ui_table play_ui = screen_ui;

void reset_play_ui() { play_ui = screen_ui; }

}  // namespace game
