// The computer's air merging, counter-air and interception.
#pragma once

namespace game {

struct unit_node;

// Steps 5 and 14: the planned interceptors flown against the defensive air support flown.
void ai_air_interceptions();
void intercept_around(int col, int row, int base_col, int base_row, int count);
void fly_planned_interceptors(int col, int row, int target_col, int target_row, int base_col, int base_row,
                              int* count);
// Factors of the non-phasing side's air units on ground support or DAS in the hex.
int enemy_das_factors(int col, int row);

// Steps 1, 5 and 14: one more air unit on counter-air over each minor country's goal area
// where counter-air is already flown.
void ai_move_air_missions();
void reinforce_counter_air(int col, int row);

// Merges the phasing side's one-factor air counters into larger ones, hex by hex.
void ai_merge_air_units();
int has_mergeable_air_pair(int nationality, int col, int row);
int sum_mergeable_air_factors(int nationality, int col, int row);
// Two to five one-factor counters of the nationality become one pool counter of 2, 3 or 5
// factors (out of four, three merge); a size the pool lacks is passed over for the next
// smaller one. 1 when counters were merged, 0 when the pool has no counter to take.
int merge_air_units_in_hex(int nationality, int col, int row);
// The unit's goal area of the phasing side (shown as "Get_Current_Goal" in developer mode).
int Get_Current_Goal(const unit_node* unit);

}  // namespace game
