// The computer's choice of the counters it gives up: exchange losses in land combat, and the
// ground units and hexes a defender loses in attrition.
#pragma once

namespace game {

struct unit_node;

// The basic preference order of (class, factors) pairs, index 0..9: the class, and the
// factors through `factors`. Index 10 and above give class 0 (air) and leave the factors.
int base_loss_order(int index, int* factors);
// The order of (class, factors) pairs for paying the factors the current combat still owes,
// index 0..10 (class 0 is air); beyond the table class 0 and the factors untouched.
int combat_loss_order(int index, int* factors);

// One loss of the side that removes: the chosen counter is brought to the top of its stack
// and its hex clicked (posted, not carried out). 1 when a click was posted.
int ai_take_combat_loss(int side);
// The first selected counter of the side, class and factors, hexes facing an enemy major
// left to a second pass; it is brought to the top. 1 and its hex, else 0.
int find_loss_counter(int unit_class, int* col, int* row, int factors, int side);
// The selected ground units the attacker needs to hold its front.
int front_hold_count(int side);
// Selected ground units on the map.
int count_selected_ground_units();

// One attrition elimination of the defender: a hex click posted, 1; 0 when no unit qualifies.
int ai_choose_attrition_elimination();
int find_area_loss_counter_by_rank(int unit_class, int* col, int* row, int factors, int side,
                                   int protection);
int find_area_loss_counter(int unit_class, int* col, int* row, int factors, int area,
                           int protection);
int attrition_loss_candidate(const unit_node* unit, int col, int row);
int pick_whole_stack_elimination(int* col, int* row);
int pick_area_elimination_hex(int area, int budget, int* col, int* row);
int hex_fits_elimination(int col, int row, int budget);

// 1 when a neighbour across its own land hexside of the same direction is an unmarked hex of
// a major of the other side (the Soviet Union only once it may go to war, for the Axis).
int hex_faces_enemy_major(int side, int col, int row);
// 1 when a ground unit of the side stands across a land or crossing hexside of the hex.
int has_adjacent_side_unit(int side, int col, int row);
// 1 when the hex may be chosen by the attacker of the current attrition entry.
int is_attrition_target_hex(int col, int row);

// Forgets what the rules refused in earlier answers (a new game).
void reset_loss_choice();

}  // namespace game
