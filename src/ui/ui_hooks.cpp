// Fills the data model's calls into the user interface.
#include "ui/ui_hooks.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/file_hooks.h"
#include "data/hooks.h"
#include "data/saved_globals.h"
#include "platform/input.h"
#include "ui/choosers.h"
#include "ui/dialogs.h"
#include "ui/map_view.h"
#include "ui/event_loop.h"
#include "ui/game_screen.h"
#include "ui/overview.h"
#include "ui/prompt.h"
#include "ui/sound.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace game {

namespace {

// The game files ask their questions in one line; the boxes take an array of lines.
bool file_ask_yes_no(const char* question) {
  const char* lines[] = {question};
  return ask_yes_no(lines, 1) == 1;
}

// The list chooser counts entries from 1 and answers 0 for "Done"; the game files count
// from 0 and take -1 for no choice. The list opens on its first page.
int file_choose_from_list(const char* title, std::span<const std::string> entries) {
  std::vector<const char*> texts;
  texts.reserve(entries.size());
  for (const std::string& e : entries) texts.push_back(e.c_str());
  std::int16_t first = 0;
  std::int16_t last = 0;
  const int chosen = choose_from_list(title, texts.data(), static_cast<int>(texts.size()), first, last);
  return chosen >= 1 && chosen <= static_cast<int>(texts.size()) ? chosen - 1 : -1;
}

// One row of choices, the first chosen beforehand: the chosen column.
int file_choose_grid_one(const char* title, std::span<const std::string> choices) {
  if (choices.empty()) return -1;
  std::vector<const char*> labels;
  labels.reserve(choices.size());
  for (const std::string& c : choices) labels.push_back(c.c_str());
  const char* row_labels[] = {"", ""};
  std::uint8_t selection = 1;
  choose_grid_one(static_cast<int>(labels.size()), 1, &selection, labels.data(), row_labels, title);
  return selection >= 1 && selection <= static_cast<int>(labels.size()) ? selection - 1 : -1;
}

// The line editor works in a buffer of its own: room for the longest text and its end.
bool file_edit_text(const char* prompt, std::string& text, int max_length) {
  if (max_length < 0) max_length = 0;
  std::vector<char> buffer(static_cast<std::size_t>(max_length) + 1, '\0');
  std::strncpy(buffer.data(), text.c_str(), static_cast<std::size_t>(max_length));
  edit_text(prompt, buffer.data(), static_cast<int>(buffer.size()), max_length);
  text = buffer.data();
  return true;
}

void discard_pending_key() {
  int key = 0;
  int scan = 0;
  if (platform::key_waiting()) platform::key_poll(key, scan);
}

}  // namespace

void install_ui_hooks() {
  data_hooks.redraw_hex = redraw_hex;
  data_hooks.make_hex_visible = make_hex_visible;
  data_hooks.overview_shown = [] { return overview_mode != 0; };
  data_hooks.neighbour_wholly_in_view = neighbour_wholly_in_view;
  data_hooks.strategic_hex_xy = strategic_hex_xy;
  data_hooks.draw_direction_tick = draw_direction_tick;
  data_hooks.flat_map_style = [] { return map_style == 1; };
  data_hooks.show_prompt = show_prompt;
  data_hooks.bad_click = bad_click;
  data_hooks.animate_turn_indicator = animate_turn_indicator;
  data_hooks.sound_shutdown = sound_shutdown;
  ui_hooks.toggle_sound = toggle_sound;
  // The dialogs the scenario loader, the saved games and the setup scripts open.
  file_hooks.ask_yes_no = file_ask_yes_no;
  file_hooks.show_message = show_message;
  file_hooks.choose_from_list = file_choose_from_list;
  file_hooks.choose_grid_one = file_choose_grid_one;
  file_hooks.edit_text = file_edit_text;
  file_hooks.discard_key = discard_pending_key;
  file_hooks.draw_window = draw_window;
  file_hooks.hide_pointer = [] { platform::mouse_set_visible(false); };
  file_hooks.show_pointer = [] { platform::mouse_set_visible(true); };
  install_game_screen_hooks();
}

}  // namespace game
