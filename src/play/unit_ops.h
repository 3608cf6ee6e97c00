// Unit operations of the actions menu (nested steps 12.1 to 12.5: break up and combine air
// units, place an airbase, combine naval units, remove a bridgehead) and the exchange
// routines that trade counters against the force pool, also used by placement, losses and
// the computer opponent. Counters are never made or destroyed by an exchange. The start
// routines are in actions.h.
#pragma once

namespace game {

struct unit_node;

constexpr int no_pool_slot = 99;
constexpr int first_combine_pick = 13;  // unit_node.placed_from_pool of the first pick
constexpr int must_combine_mark = 63;   // unit_node.moved of a new air unit still to combine

// The first slot 0..16 of the nation's pool whose first counter is an air (naval) counter of
// exactly that many factors; no_pool_slot when none.
int find_air_slot(int nation, int factors);
int find_naval_slot(int nation, int factors);
// Every counter of the list (linked through next) back to the head of its slot.
void return_counters_to_pool(unit_node* list);
void copy_unit_state(const unit_node* src, unit_node* dst);
void merge_unit_state(const unit_node* a, const unit_node* b, unit_node* dst);
// Combines combine_pair in the hex last_air_col/last_air_row: 1 when combined.
int combine_air_units();
int combine_naval_units();
// Every air unit of more than 1 factor of a major of the alignment into 1-factor counters.
void break_up_air_units(int alignment);
// The top unit of the hex, an air unit of a major, into 1-factor counters: 1 when done; 0
// and nothing changed when the pool lacks the counters.
int break_up_air_unit(int col, int row);

// The clicks and Done routines of the steps.
void click_break_up_air(int kind, int col, int row, int button);
void click_combine_air(int kind, int col, int row, int button);
void click_place_airbase(int kind, int col, int row, int button);
void click_combine_naval(int kind, int col, int row, int button);
void click_remove_bridgehead(int kind, int col, int row, int button);
void end_break_up_air();
void end_combine_air();
void end_place_airbase();
void end_combine_naval();
void end_remove_bridgehead();

// Opens step (12, n) with the prompt; the current prompt is kept to be shown again at its end.
void enter_unit_operation(int n, const char* prompt);

}  // namespace game
