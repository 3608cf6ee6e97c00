// The computer's attack planner: the area passes that choose the hexes to attack in the
// missions steps, and the execution of the planned attacks, one at a time, in the combat
// steps, and of the planned drops, all by posted clicks.
#pragma once

#include <cstdint>

#include "data/records.h"

namespace game {

extern std::int32_t key_hex_pass;        // 1 while the key-hex pass of an area runs
extern std::int32_t island_pass;         // 1 while the island and beach pass runs
extern std::int32_t attack_resume_rank;  // where the combat steps' walk of the areas resumes

// Plans the attacks of the phasing side, area by area from the top rank, and flies the air
// of every planned attack at once.
void ai_plan_attacks();
// 1 when the side's goal for the area has a posture and a usable major has Offensive on a
// front of the area's target hex.
int area_open_for_attack(int area, int side);
// The key-hex, island and general passes over the area's hexes.
void plan_area_attacks(int area);
int island_pass_allowed(int area);
// The Allied attack to take back the French key hex.
void plan_recapture_of_france();

// The combat steps: carries out the next attack of the walk; the position of its area, or 0
// once Done was posted because none remains.
int ai_plan_next_attack();
int execute_next_attack_in_area(int area);
// Posts the attack on the hex: the target, every planned attacker, Done. 1 when posted; 0
// when the rules refused the target (its plans are then freed and nothing else is posted).
int execute_ground_attack(int col, int row);
// 1 if the hex or a neighbour holds a unit with an attack plan against the hex.
int attack_planned_on_hex(int col, int row);
// The hexes attacked from this combat step's walk; emptied when the walk posts Done.
void clear_sent_attacks();

// Posts the airborne drops the plans hold.
void ai_execute_airborne_orders();
// One drop: the unit's hex and the drop hex clicked, carried out at once.
void execute_airborne_drop(unit_node* unit, int col, int row);

// Puts the combat steps' walk back to its start: no hex sent, no pass running (a new game).
void reset_attack_walk();

}  // namespace game
