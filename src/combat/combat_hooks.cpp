// Fills the sequence of play's calls into movement and combat.
#include "combat/combat_hooks.h"

#include "combat/attack.h"
#include "combat/attrition.h"
#include "combat/combat_steps.h"
#include "combat/movement.h"
#include "play/hooks.h"

namespace game {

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
  play_hooks.click_air_mission = click_air_mission;
  play_hooks.end_airdrop_step = end_airdrop_step;
  play_hooks.click_airdrop = click_airdrop;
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
  play_hooks.is_axis_minor_ally = is_axis_minor_ally;
}

}  // namespace game
