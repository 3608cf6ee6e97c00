// The computer's attack on one hex: the odds arithmetic, the three planners that decide
// whether a hex is attacked at odds the computer accepts, and the cancellation of an attack
// it gives up. The lists (cols, rows, count) are the area's hex list, whose first entry is the
// area's key hex.
#pragma once

#include <cstdint>

namespace game {

// The French (1) or British (2) nationality of the fleets chosen for the attack being
// planned, 42 while none is chosen; French and British fleets never support one attack.
extern std::int32_t naval_support_nation;

// The smallest attack strength that reaches the odds class against defence d: class 0 1:4,
// 1 1:3, 2 1:2, 3 1:1, 4 2:1, 5 3:1, 6 4:1, 7 5:1 (the first three rounded upwards); 1000 for
// any other class.
int strength_for_odds(int odds_class, int d);

// The combined-arms attack (infantry and armour both needed); 1 when committed.
int plan_key_hex_attack(int col, int row, int area, const std::int32_t* cols, const std::int32_t* rows,
                        int count, int minor_flag);
// The general planner; in the island pass with landings and bombardment. 1 when committed.
int ai_plan_ground_attack(int col, int row, int area, const std::int32_t* cols, const std::int32_t* rows,
                          int count, int minor_flag);
// The 1:1 fallback of the combat steps. 1 when committed.
int plan_even_attack(int col, int row, int area, const std::int32_t* cols, const std::int32_t* rows,
                     int count, int minor_flag);
// Undoes every plan made for an attack on the hex; wide also frees the air and airborne
// plans around it.
void cancel_attack_plans(int col, int row, int wide, int area);
// Frees every kind 3, 12, 13 and 14 plan against the hex.
void free_island_attack_plans(int col, int row);
// Settles a committed island attack: landings become attacks, follow-ups exploitation, and
// only the bombardment still needed for `needed` is kept.
void finish_island_attack_plans(int col, int row, int needed);
// 1 when the hex has no units, is owned by the area or holds a ground unit serving it.
int hex_belongs_to_area_goal(int col, int row, int area);

}  // namespace game
