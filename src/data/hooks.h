// Calls from the data model up into the screen and the computer opponent. The data model
// cannot link the layers above it, so it calls through this table; each upper layer fills
// its entries once at start-up (install_ui_hooks, install_strategy_hooks, ...). Until an
// entry is filled it does the least: draws nothing, shows nothing, answers 0.
#pragma once

namespace game {

struct data_hook_table {
  // User interface: the map view.
  void (*redraw_hex)(int col, int row);
  void (*make_hex_visible)(int col, int row);
  bool (*overview_shown)();                     // the strategic overview fills the map window
  bool (*neighbour_wholly_in_view)(int col, int row);  // a neighbour of the hex is all in view
  void (*strategic_hex_xy)(int col, int row, int& x, int& y);
  void (*draw_direction_tick)(int x, int y, int hexside, int colour);
  void (*animate_turn_indicator)();
  bool (*flat_map_style)();                     // the map is drawn in the flat style
  // User interface: the prompt line.
  void (*show_prompt)(const char* text);
  void (*bad_click)(const char* text);          // refusal: sound, text, pause, old prompt
  // User interface: the fatal end and the teardown of game data, in their order.
  void (*restore_video_mode)();                 // the mode found at start-up
  void (*free_screen_buffers)();
  void (*free_work_record)();                   // the current phase's work record
  void (*free_fonts)();
  void (*free_screen_records)();                // phase names, windows, the small map picture
  void (*sound_shutdown)();
  // Computer opponent.
  int (*get_area_side)(int area);               // 0 neutral, 1 Allies, 2 Axis
  int (*sum_side_ground_in_area)(int area, int side);
  int (*axis_goal_priority)(int area);          // first field of the Axis goal of the area
  void (*set_unit_goals_to_area)();
};

// The table; its entries are never null.
extern data_hook_table data_hooks;

// Puts every entry back to its least behaviour (tests).
void reset_data_hooks();

}  // namespace game
