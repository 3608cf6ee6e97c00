// The units of one planned attack: ground attackers, airborne drops, ground-support air and
// the fleets and landings of a sea invasion, with the plan records hung on them. Every plan
// made here is tentative until the attack is committed; cancel_attack_plans undoes them.
#pragma once

#include <cstdint>

#include "data/records.h"

namespace game {

// Small queries of the attack planner over plans, hexes and counters.
int plan_kind_of(const unit_node* unit);  // the first record's kind, -1 without a plan
// 1 when the unit's first plan record has (col, row) as its waypoint `index` (0 or 1).
int plan_waypoint_is(const unit_node* unit, int index, int col, int row);
int hex_marked_attacked(int col, int row);  // the attacked-this-phase bit of the hex
void mark_hex_attacked(int col, int row);
int unit_factors(const unit_node* unit);    // its counter type's factors, 0 without one
int unit_ground_class(const unit_node* unit);  // ground counters only, else 0
// The unit's goal mark of the phasing side.
int phasing_goal_mark(const unit_node* unit);

// 1 when the unit's goal mark of the phasing side cooperates with the area.
int unit_serves_area(const unit_node* unit, int area);
// 1 when the side's goal for the area has airborne factors allocated.
int goal_has_airborne(int area, int side);

// Plan records built over new_unit_plan: kind 3 with one or two waypoints, kind 8, kind 11
// and kind 13, each with (col, row) as its first waypoint.
unit_plan* new_attack_plan(int col, int row);
unit_plan* new_two_hex_attack_plan(int col, int row, int col2, int row2);
unit_plan* new_exploitation_plan(int col, int row);
unit_plan* new_airborne_plan(int col, int row);
unit_plan* new_invader_plan(int col, int row);

// 1 when the ground unit may attack the target from the source hex; with any_distance the
// source need not be next to the target (sea invaders). The direction is not read.
int ground_unit_may_attack(const unit_node* unit, int col, int row, int source_col,
                           int source_row, int direction, int any_distance);
// Ground units of the source with an attack plan against the target; 0 for an invalid hex
// and in steps 12 and 18, where a source gives any number.
int count_attackers_from_hex(int col, int row, int source_col, int source_row);
// The same over the hexes of the US Box.
int count_attackers_from_box(int col, int row);
// Plans units of the class (11: every unsupplied unit but replacements) of the source
// against the target, at most two per source; one_armour / one_infantry stop after one such
// unit. A target of (0, 0) frees the first planned unit of the class instead. The factors.
int assign_attackers_of_class(int col, int row, int source_col, int source_row, int ground_class,
                              int area, int direction, int one_armour, int one_infantry);
// Plans the source's ground units but airborne against the target, at most two per source.
int assign_attackers_from_hex(int col, int row, int source_col, int source_row, int area,
                              int direction);
// Attackers from the six neighbours in direction order until 4 x defence is reached; sets
// the direction bit of every neighbour that gave factors.
int assign_neighbour_attackers(int col, int row, int area, int& directions, int defence);
// The combined-arms attackers of a key hex: one infantry unit per neighbour, one armour unit
// from the best armour hex once infantry is there, then all further infantry.
int assign_key_hex_attackers(int col, int row, int area, int& directions, int& has_infantry,
                             int& has_armour);
int choose_armour_attack_hex(int col, int row, int& out_col, int& out_row, int area);
// The factors of the exploiters that could follow one armour unit of the source into the
// target; every tentative plan is freed again.
int rate_armour_attack_from(int col, int row, int source_col, int source_row, int area);
int hex_has_ready_armour(int source_col, int source_row, int col, int row, int area);

// 1 when the airborne unit standing in (col, row) may drop on the target.
int airborne_may_drop(const unit_node* unit, int col, int row, int target_col, int target_row);
// The first airborne unit within 6 columns and rows that serves the area and may drop on
// the target (with no plan or one against the target); its hex in the outputs.
unit_node* find_airborne_for_hex(int col, int row, int area, int& out_col, int& out_row);
// Plans that unit: kind 11 for a pure drop, else kind 3 with a second waypoint (0, 0). The
// factors planned; 0 against a Fortress or when the goal has no airborne.
int plan_airborne_drop(int col, int row, int area, int as_drop);
// Frees the kind-8 and kind-11 plans against the hex within 6 columns and rows.
void free_exploit_and_drop_plans(int col, int row);

// 1 when the air unit based in (base_col, base_row) may fly a mission to the target; in the
// defensive-support steps (4 and 13) by the defender's rules.
int air_unit_may_fly_to(const unit_node* unit, int col, int row, int base_col, int base_row);
// Ground-support air within 4 hexes for the area's attack, while the total is below
// `needed`; before turn 12 French and British air never stay together. The factors.
int assign_air_support(int col, int row, int needed, int area);
// Frees up to `count` ground-support plans against the target of air units of the
// nationality; the factors released.
int release_air_support_of_nation(int col, int row, int count, int nationality);

// 1 when the fleet in the sea hex may bombard or carry an invasion of the target.
int naval_unit_may_support(const unit_node* unit, int sea_col, int sea_row, int col, int row);
// One sea hex's share of an invasion (pass 0 and 3 armour, 1 and 2 infantry) or of a
// bombardment: the attack factors (naval factors / 3 of the fleets chosen).
int assign_naval_support_from_hex(int sea_col, int sea_row, int col, int row, int needed,
                                  int area, int invade, int have, int pass);
// The ground units of the class in the port to land on the target, within the capacity;
// kind 14 for a follow-up, else kind 13. A port in the US Box takes them from the box slot.
int assign_sea_invaders(int col, int row, int port_col, int port_row, int ground_class, int area,
                        int follow_up, int one_armour, int one_infantry, int capacity);
int assign_sea_invaders_from_box(int col, int row, int ground_class, int area, int follow_up,
                                 int one_armour, int one_infantry, int capacity);
// Landings (invade) or bombardment from the area's seas, last to first, up to `needed`.
int plan_naval_support(int col, int row, int area, int needed, int invade);
// At most three follow-up landings behind a committed invasion.
void plan_follow_up_invasions(int col, int row, int area);

// Moves the hex's two strongest ground units to the head of its stack, the strongest first.
void put_strongest_ground_units_first(int col, int row);

// The commitment of a planned attack on the hex: the follow-up landings in the island pass
// and at most five exploitation plans for armour that may advance into it.
void ai_plan_exploitation(int col, int row, int area);
void plan_exploiters_around(int col, int row, int area, int target_col, int target_row, int* budget);
void plan_exploiters_in_hex(int col, int row, int target_col, int target_row, int area, int* budget);

}  // namespace game
