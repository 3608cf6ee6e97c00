// Calls from the sequence of play up into movement and combat and the computer opponent.
// This layer cannot link those above it, so the phase table and the rules call through this
// table; movement and combat fill their entries from install_combat_hooks, the computer
// opponent from its own install functions. Until filled an entry does the least: a step
// routine does nothing, a query answers as an empty map would.
#pragma once

namespace game {

struct unit_node;

using step_routine = void (*)();
using click_routine = void (*)(int kind, int col, int row, int button);

struct play_hook_table {
  // Movement and combat: the Done routines and click handlers of their steps.
  step_routine end_fleet_movement;
  click_routine click_fleet_move;
  step_routine end_interception;
  click_routine click_interception;
  step_routine end_ground_air_movement;
  click_routine click_unit_move;
  step_routine end_offensive_missions;
  click_routine click_air_mission;
  step_routine end_airdrop_step;
  click_routine click_airdrop;
  step_routine end_transport_moves;
  step_routine end_das_step;
  step_routine end_counter_das_step;
  step_routine do_combat_resolution;
  click_routine click_combat;
  step_routine end_exploit_movement;
  step_routine end_exploit_missions;
  step_routine end_exploit_das;
  step_routine end_exploit_counter_das;
  step_routine end_exploit_combat;
  step_routine do_attrition_step;
  click_routine click_attrition;
  click_routine click_overstack;
  // Movement: the movement-and-combat work record made current (zeroed), and the start of
  // fleet movement.
  void (*enter_fleet_mode)();
  void (*start_fleet_movement)();
  // Elimination: the unit at a 1-based position of a list back to its pool (returned), the
  // per-turn state of a unit cleared (returned), the ground units that may not stay in a hex.
  unit_node* (*eliminate_unit_at)(unit_node** list, int position);
  unit_node* (*reset_unit_state)(unit_node* unit);
  void (*remove_stranded_in_hex)(int col, int row);
  // Elimination: every counter of a nationality, the French, Free French and Vichy fleets,
  // and one given node of a list, back to their pools.
  void (*remove_nation_units)(int nation);
  void (*remove_french_fleets)();
  void (*eliminate_unit)(unit_node** list, unit_node* node);
  // Supply and redeployment: elimination, overstacks, missions, bridgeheads.
  void (*remove_out_of_supply_units)(int col, int row);   // every unsupplied unit of the hex
  void (*remove_stranded_units)();                         // units that may not stay
  int (*find_overstacked_hex)(int& col, int& row);         // 0 none
  void (*start_overstack_elimination)();                   // nested phase 101
  void (*clear_unit_missions)();                           // every unit on the map
  void (*reset_move_selection)();
  void (*remove_stray_bridgeheads)();
  // Fleet movement: 1 when a naval unit the nation controls stands on the map.
  int (*nation_has_fleet)(int nation);
  // Computer opponent.
  void (*count_sea_zone_factors)();
  void (*apply_computer_level)();
  void (*set_spending_limits)();
  void (*load_ops_files)();
  void (*load_ai_names)();
  void (*post_yes_no_key)(int yes);
  void (*post_ok_key)();
  // Year start, grants and the Murmansk box.
  int (*resolve_naval_combat)(unit_node** attackers, unit_node** defenders, int break_off, int row);
  void (*take_air_factor_losses)(unit_node** list, int factors);
  int (*reduce_top_air_unit)(int col, int row, int loss);  // the factors removed
  void (*ai_axis_buy_sw)();
  void (*ai_britain_buy_sw)();
  void (*ai_us_buy_sw)();
  void (*ai_remove_german_air)();
  void (*post_done_key)();
  // The screen after the redeployment: windows 3, 8, 9, 11 and 10 drawn again.
  void (*redraw_interface)();
};

// The table; its entries are never null.
extern play_hook_table play_hooks;

// Puts every entry back to its least behaviour (tests).
void reset_play_hooks();

}  // namespace game
