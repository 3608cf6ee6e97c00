// The opening steps of a player turn after the declarations of war: the set-up of nations
// that entered the war this turn (4.2), the front options of each nation (4.3), the minor
// countries' sub-turns, and the voluntary destruction of units (4.4).
#pragma once

#include "data/records.h"

namespace game {

constexpr int fatal_no_activation_list = 49;  // the set-up list of step 4.2 cannot be made
constexpr int fatal_no_front_record = 50;     // the front-option work record
constexpr int front_row_east = 0, front_row_west = 1, front_row_med = 2;  // front_options index
constexpr int front_cost = 15;                // BRPs of one Offensive
constexpr int vichy_fleet_col = 13, vichy_fleet_row = 21;

// Step 4.2: lists the nations that entered the war this turn and puts the first at the
// set-up palette (an empty list goes straight on to the front options).
void set_up_forces();
// 1 when any of the nation's 17 force-pool slots holds a counter.
int nation_has_pool_units(int nation);
// 0 when Germany and the U.S.S.R. are not at war but the minor and the U.S.S.R. are.
int may_activate_axis_minor(int nation);
// Vichy France's fleets out of its pool onto (13, 21), largest first, up to its factors.
void place_vichy_fleets();

// Step 4.3: the phasing side's nations choose their front options in the panel grid.
void select_front_options();
// The phasing side's majors get Pass on every front (Germany's Eastern front Offensive on
// the first turn of the 1939 scenario).
void default_front_options();
// 1 when the nation's options may stand; 0 refused (with show set, the refusal is shown).
int validate_front_options(int nation, int show);
// 1 when a front's choice clashes with an allied major's Offensive or Attrition there.
int front_options_conflict(int nation);
// The grid's toggle cells show the current nation's options.
void sync_front_option_buttons();
// Done of step 4.3: validates and charges the current nation, then the next one.
void next_front_option_nation();
// The u key in step 4.3: back to the previous nation, its Offensives refunded.
void undo_front_option();

// After the front options: each minor of the phasing side with units on the map plays a
// sub-turn of its own, then the side's voluntary destruction.
void start_minor_subturns();
// Orders the n minors by BRP base, highest first; ties by one die each in list order.
void order_minor_subturns(const int* nations, int* out, int n);
// 1 when the minor (7..42) plays for the side: it controls units on the map and is
// associated with the side (Poland also while Germany and the U.S.S.R. are at peace).
int minor_acts_for_side(int nation, int side);

// Step 4.4: voluntary destruction.
void start_voluntary_destruction();
// Hex click of step 4.4: the top counter of the hex, after the refusals and a question.
void click_destroy_unit(int kind, int col, int row, int button);
// "%s %s Unit?": the counter's factors and type, for the question.
void describe_unit(const unit_node* unit, char* text, int size);
// Takes the index-th counter (1-based) of the stack: freed for good, or filed by its kind
// (ground, naval and air units wait on destroyed_units).
void destroy_unit_at(unit_node** stack, int index, int col, int row);
// The units destroyed this player turn go back to their force pools.
void return_destroyed_units();
// Empties destroyed_units.
void clear_destruction_records();
// Done of step 4.4: the movement phase begins with the Murmansk movement.
void end_voluntary_destruction();

}  // namespace game
