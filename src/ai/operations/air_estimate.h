// The planned air missions flown at once, and the estimate of the enemy air that could fly
// defensive support to a hex the computer plans to attack: its bases are answered with
// counter-air, its units with interceptors, and what is left counts as defence.
#pragma once

#include "data/records.h"

namespace game {

// Flies every planned air mission on the map except interceptions, each by posted clicks
// carried out at once; a plan that cannot be flown is freed all the same.
void fly_planned_air_missions();
// One unit's mission: its base and the target clicked; nothing when the Anglo-French rule
// bars the base. 1 when the clicks were posted.
int fly_planned_air_mission(unit_node* unit);

// The whole estimate for the attack the area plans on the hex; sets found when enemy
// defensive air was marked (the planner must then count what take_das_marks returns).
void ai_counter_enemy_das(int col, int row, int area, int* found);
// Marks the enemy air units able to fly defensive support to the hex; 1 when any was marked.
int mark_enemy_das(int col, int row);
// Plans counter-air against the enemy air hex for the area's attack; the enemy factors left
// uncovered.
int plan_counter_air(int col, int row, int area);
// Gives `count` own air units within 4 hexes of the target interception of the enemy air
// from (enemy_col, enemy_row); 1 when enough were found.
int plan_interceptors(int col, int row, int count, int area, int enemy_col, int enemy_row);
int air_unit_may_intercept(const unit_node* unit, int col, int row, int unit_col, int unit_row);
// Frees the marks aimed at the hex and returns their factors.
int take_das_marks(int col, int row);
// Frees up to `count` ground-support plans against the hex; the number freed.
int drop_support_plans(int col, int row, int count);

// Mark helpers.
int marked_das_factors(int col, int row);
int hex_has_das_mark(int col, int row);
void clear_das_marks_in_hex(int col, int row);
void clear_das_marks_for_target(int col, int row);
void drop_interception_plans(int col, int row);
int enemy_ready_air_in_hex(int col, int row);
int counter_air_factors_in_hex(int col, int row);
int enemy_air_uncovered(int col, int row);
unit_node* find_counter_air_unit(int col, int row, int* out_col, int* out_row, int area);
int counter_air_factors_available(int col, int row, int area);

}  // namespace game
