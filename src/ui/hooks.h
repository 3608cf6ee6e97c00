// Routines the event loop calls in the layers above it and in screens built on this kit.
#pragma once

namespace game {

// Filled at start-up by the layers that own each routine (the phase machine, the computer
// opponent, the game screen, the menus); the user interface links none of them. A null
// entry does nothing, so the kit runs on its own (tests, the main menu).
struct ui_hook_table {
  // Phase machine and rules.
  void (*dispatch_hex_click)(int kind, int col, int row, int button) = nullptr;
  void (*start_remove_bridgehead)() = nullptr;  // b
  void (*undo_front_option)() = nullptr;        // u in the front options
  void (*start_break_up_air)() = nullptr;       // F4
  void (*start_combine_air)() = nullptr;        // F5
  void (*start_place_airbase)() = nullptr;      // F6
  void (*save_setup_file)() = nullptr;          // Shift-F7 in the set-up
  void (*start_combine_naval)() = nullptr;      // actions menu
  void (*recall_grants)() = nullptr;            // actions menu

  // Computer opponent.
  void (*run_ai_step)() = nullptr;  // the step dispatcher; clears ai_step_pending first
  void (*choose_allied_strategy)() = nullptr;
  void (*rechoose_allied_strategy)() = nullptr;
  void (*update_allied_priorities)() = nullptr;
  void (*choose_axis_strategy)() = nullptr;
  void (*rechoose_axis_strategy)() = nullptr;
  void (*update_axis_priorities)() = nullptr;
  void (*set_spending_limits)() = nullptr;      // after the BRP-base editor
  void (*show_side_spending_limits)(int side) = nullptr;  // developers' page
  void (*report_allied_priorities)() = nullptr;           // developers' page
  void (*report_axis_priorities)() = nullptr;
  void (*report_allied_immediate_goals)() = nullptr;
  void (*report_axis_immediate_goals)() = nullptr;
  int (*get_build_nation)() = nullptr;
  int (*pool_slot_is_air)(int nation, int slot) = nullptr;
  void (*pool_slot_select)(int nation, int slot) = nullptr;
  void (*pool_slot_screen_pos)(int nation, int slot, int& x, int& y) = nullptr;

  // Screens of the game built on this kit.
  void (*press_done)(int button_id, int mouse_button) = nullptr;  // d: ends the step
  void (*toggle_hex_control)() = nullptr;                       // h
  void (*toggle_sound)() = nullptr;                             // s
  void (*modify_growth_percentages)() = nullptr;                // x
  void (*modify_brp_base)() = nullptr;                          // z
  void (*toggle_relief_map)(int style, int redraw) = nullptr;   // F2
  void (*toggle_overview)() = nullptr;                          // F3
  void (*show_tables_menu)(int button_id, int mouse_button) = nullptr;   // F7
  void (*show_actions_menu)(int button_id, int mouse_button) = nullptr;  // F8
  void (*show_status_menu)(int button_id, int mouse_button) = nullptr;   // F9
  void (*leave_overview)() = nullptr;
  void (*draw_map_window)(int window_id, int x1, int y1) = nullptr;
  void (*scroll_up)(int rows) = nullptr;
  void (*scroll_down)(int rows) = nullptr;
  void (*scroll_left)(int units) = nullptr;
  void (*scroll_right)(int units) = nullptr;

  // Game start: the phase machine and the computer opponent.
  void (*start_setup_phase)() = nullptr;  // a new game's set-up (phase 1)
  void (*end_player_turn)() = nullptr;    // a loaded game carries on from its saved turn end
  void (*load_ops_files)() = nullptr;     // the computer opponent's hex lists
  void (*reset_computer_player)() = nullptr;  // forgets what the computer kept of the last game

  // The hex panel's contents drawn by the rules of their steps.
  void (*draw_build_panel)() = nullptr;
  void (*show_dow_panels)() = nullptr;
  void (*draw_interception_forces)() = nullptr;
  void (*draw_grant_list)() = nullptr;
  void (*draw_sw_purchase_panel)() = nullptr;
  void (*click_build_panel)(int window_id, int x, int y, int button) = nullptr;
  void (*click_dow_panel)(int window_id, int x, int y, int button) = nullptr;
  void (*click_brp_grant)(int x, int y) = nullptr;
  // True while an interception group is being formed (the combat work record holds one).
  bool (*interception_group_forming)() = nullptr;
  // The totals of the attack being resolved and its column on the results table, as the
  // resolution computes them; false when no attack designates a hex.
  bool (*combat_odds)(int& attack, int& defence, int& column) = nullptr;
};

}  // namespace game
