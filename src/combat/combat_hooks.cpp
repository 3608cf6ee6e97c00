// Fills the sequence of play's calls into movement and combat.
#include "combat/combat_hooks.h"

#include "combat/air_missions.h"
#include "combat/airdrops.h"
#include "combat/combat_steps.h"
#include "combat/land_combat.h"
#include "combat/naval_air_combat.h"
#include "combat/movement.h"
#include "combat/displacement.h"
#include "combat/elimination.h"
#include "play/hooks.h"
#include "data/file_hooks.h"
#include "ui/state.h"

namespace game {

// Points the entries of three hook tables at movement and combat routines: play_hooks for the
// steps and clicks of play, file_hooks for the fortress changes, ui_hooks for what the screens ask
// about combat. It only stores pointers and runs no game code, so the order of the assignments
// does not matter. A call through an entry reaches the routine named on its line, directly or
// through a small lambda where the entry's form differs. When a routine's parameters or result
// change, its entry here has to follow.
void install_combat_hooks() {
  play_hooks.enter_fleet_mode = enter_fleet_mode;
  play_hooks.start_fleet_movement = start_fleet_movement;
  play_hooks.end_fleet_movement = end_fleet_movement;
  play_hooks.click_fleet_move = click_fleet_move;
  play_hooks.end_interception = end_interception;
  play_hooks.click_interception = click_interception;
  play_hooks.end_ground_air_movement = end_ground_air_movement;
  play_hooks.click_unit_move = click_unit_move;
  play_hooks.click_overstack = click_overstack;
  play_hooks.end_offensive_missions = end_offensive_missions;
  // The entry receives four numbers but the routine takes only the column and row, so the lambda
  // drops the first and last. A call with 1, 10, 12, 1 becomes click_air_mission(10, 12).
  play_hooks.click_air_mission = [](int, int col, int row, int) { click_air_mission(col, row); };
  play_hooks.end_airdrop_step = end_airdrop_step;
  play_hooks.click_airdrop = [](int, int col, int row, int) { click_airdrop(col, row); };
  play_hooks.end_transport_moves = end_transport_moves;
  play_hooks.end_das_step = end_das_step;
  play_hooks.end_counter_das_step = end_counter_das_step;
  play_hooks.do_combat_resolution = do_combat_resolution;
  play_hooks.click_combat = click_combat;
  play_hooks.end_exploit_movement = end_exploit_movement;
  play_hooks.end_exploit_missions = end_exploit_missions;
  play_hooks.end_exploit_das = end_exploit_das;
  play_hooks.end_exploit_counter_das = end_exploit_counter_das;
  play_hooks.end_exploit_combat = end_exploit_combat;
  play_hooks.do_attrition_step = do_attrition_step;
  play_hooks.click_attrition = click_attrition;
  play_hooks.eliminate_unit_at = eliminate_unit_at;
  play_hooks.reset_unit_state = reset_unit_state;
  play_hooks.remove_stranded_in_hex = remove_stranded_in_hex;
  play_hooks.remove_nation_units = remove_nation_units;
  play_hooks.remove_french_fleets = remove_french_fleets;
  play_hooks.eliminate_unit = eliminate_unit;
  play_hooks.remove_out_of_supply_units = remove_out_of_supply_units;
  play_hooks.remove_stranded_units = remove_stranded_units;
  play_hooks.find_overstacked_hex = find_overstacked_hex;
  play_hooks.start_overstack_elimination = start_overstack_elimination;
  play_hooks.clear_unit_missions = clear_unit_missions;
  play_hooks.reset_move_selection = reset_move_selection;
  play_hooks.remove_stray_bridgeheads = remove_stray_bridgeheads;
  play_hooks.reduce_top_air_unit = reduce_top_air_unit;
  play_hooks.take_air_factor_losses = take_air_factor_losses;
  play_hooks.nation_has_fleet = nation_has_fleet;
  file_hooks.clear_french_fortresses = clear_french_fortresses;
  file_hooks.set_1944_fortresses = set_1944_fortresses;
  file_hooks.clear_1944_fortresses = clear_1944_fortresses;
  ui_hooks.draw_interception_forces = draw_interception_forces;
  // The routine answers with a number; the comparison turns it into the true or false that this
  // entry gives back.
  ui_hooks.interception_group_forming = [] { return interception_group_forming() != 0; };
  ui_hooks.combat_odds = combat_odds;
  play_hooks.resolve_naval_combat = resolve_naval_combat;
}

}  // namespace game
