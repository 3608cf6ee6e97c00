// The combat phase's steps: missions, air support, drops, transport, attacks, attrition.
// Not built yet: each routine does the least, so the phase table can reach it.
#pragma once

namespace game {

// Done of the offensive air and naval missions.
void end_offensive_missions();
// Hex click of an air mission step.
void click_air_mission(int, int, int, int);
// Done of an airborne drop step.
void end_airdrop_step();
// Hex click of an airborne drop.
void click_airdrop(int, int, int, int);
// Done of the sea-transport moves.
void end_transport_moves();
// Done of the defender's air support.
void end_das_step();
// Done of the attacker's counter air support.
void end_counter_das_step();
// Done of exploitation movement.
void end_exploit_movement();
// Done of the exploitation air missions.
void end_exploit_missions();
// Done of the defender's air support in exploitation.
void end_exploit_das();
// Done of the counter air support in exploitation.
void end_exploit_counter_das();
// The combat phase after the first attrition choice.
void continue_combat_phase();
// Attacks (least forms until the combat phase is built).
void reset_attack_record();
void finish_attack(int cancel, int offer_bridgehead);
void end_normal_combat();
void resolve_land_attack();
int defense_multiplier(int col, int row, int directions);
int odds_column(int attack, int defence);
int invasion_bombardment(int col, int row);
void return_invasion_fleets(int col, int row);
void return_all_invasion_fleets();
void return_ground_support(int col, int row);
void return_all_ground_support();
int find_stray_ground_support(int& col, int& row);
void eliminate_stray_ground_support(int all);
void resolve_port_attacks();

}  // namespace game
