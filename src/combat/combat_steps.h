// The combat phase's step machine: the order of its steps, what closes each one, and the
// end of combat (declarations not followed by an attack, conquests, the move to
// construction). Normal and exploitation combat and attrition stand in their least form.
#pragma once

namespace game {

// Done of step 1, the offensive air and naval missions.
void end_offensive_missions();
// Done of step 4, the defender's air support and fleet interception.
void end_das_step();
// Done of step 5, the attacker's interception of air support and counter-interception.
void end_counter_das_step();
// Done of steps 8 and 3, the moves into the embarkation port and of transported units.
void end_transport_moves();
// Done of step 10 (least: leaves normal combat) and its hex click (least: nothing).
void do_combat_resolution();
void click_combat(int, int, int, int);
// Done of the exploitation steps 11 to 14 and 18.
void end_exploit_movement();
void end_exploit_missions();
void end_exploit_das();
void end_exploit_counter_das();
void end_exploit_combat();
// Done and hex click of the attrition steps 19 and 20 (least: nothing).
void do_attrition_step();
void click_attrition(int, int, int, int);
// The choice of attrition fronts of steps 19 and 20 (least: no entry, the phase goes on).
void start_attrition_choice();
// After the attrition entries of step 19 or 20: the missions, or the end of combat.
void continue_combat_phase();

// The first unit on a mission that shares its hex with a unit its nation must attack clears
// that must-attack mark.
void credit_mission_attacks();
// Starts normal combat (step 10), naval interception (step 21), exploitation combat (18).
void start_normal_combat();
void start_naval_interception_step();
void start_exploit_combat();
// Leaves normal combat: exploitation after a breakthrough, else the remaining attrition.
void end_normal_combat();
// Clears the attack of the combat record, and ends an attack (cancelled or resolved).
void reset_attack_record();
void finish_attack(int cancel, int offer_bridgehead);
// Deselects the air unit held in a mission step.
void deselect_mission_unit();

}  // namespace game
