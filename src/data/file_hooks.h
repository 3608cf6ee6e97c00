// Calls from the scenario loader, the saved games and the setup scripts up into the screen
// and the sequence of play. The data model cannot link those layers, so it calls through this
// table; the layers above fill their entries at start-up. Until then each entry does the
// least its caller needs: dialogs answer as if cancelled, the play routines that only touch
// the records do the plain record change, screen and animation calls do nothing.
#pragma once

#include <span>
#include <string>

namespace game {

struct file_hook_table {
  // Dialogs (screen and user interface).
  bool (*ask_yes_no)(const char* question);                   // false: No
  void (*show_message)(const char* text);                     // a message box
  // The chosen entry 0..n-1 of a list, -1 when nothing is chosen.
  int (*choose_from_list)(const char* title, std::span<const std::string> entries);
  // A grid of choices with the first preselected: the index chosen, -1 none.
  int (*choose_grid_one)(const char* title, std::span<const std::string> choices);
  // Lets the player edit `text` (at most max_length characters); false when cancelled.
  bool (*edit_text)(const char* prompt, std::string& text, int max_length);
  void (*discard_key)();                                      // a pending key press
  void (*draw_window)(int id);
  void (*hide_pointer)();
  void (*show_pointer)();
  // Sequence of play.
  void (*show_turn_indicator)(int nation);
  void (*set_phase)(int phase, int step);            // least: phase and step as given (> 0)
  // Marks the stretch of the 1942 set-up in which minor allies are activated without a word.
  void (*set_silent_activation)(int on);             // least: nothing
  void (*reset_grant_records)(int all);              // least: grant bookkeeping cleared
  void (*join_alliance)(int a, int b);               // least: allied both ways
  void (*activate_minor_ally)(int minor, int major); // least: status 4 under the major
  void (*set_units_controller)(int nation, int controller);  // least: every counter of it
  void (*place_us_box_units)();
  void (*load_nation_names)();
  const char* (*nation_name)(int nation);            // null when the table has none
  void (*clear_1944_fortresses)();
  void (*clear_french_fortresses)();
  void (*set_1944_fortresses)();
  void (*load_ai_names)();
};

// The table; its entries are never null.
extern file_hook_table file_hooks;

// Puts every entry back to its least behaviour (tests).
void reset_file_hooks();

}  // namespace game
