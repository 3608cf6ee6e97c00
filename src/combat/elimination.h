// Counters leaving the map: back to their force pools and spare pools, losses taken in
// factors with breakdown from the pool, and the removals of whole nations and stranded units.
#pragma once

#include "data/records.h"

namespace game {

// Clears the unit's per-turn state (its controller back to its nationality unless that is
// a minor ally, its computer orders freed); the pools are not touched. Returns the node.
unit_node* reset_unit_state(unit_node* node);
// Removes the unit at the 1-based position of the list and returns it to its pool (an
// airbase goes home instead); the node, or null when it was destroyed for good.
unit_node* eliminate_unit_at(unit_node** list, int position);
// The same for a given node, without changing the build allowances; a French unit in the
// movement phase after the fall of Paris turns Vichy first.
void eliminate_unit(unit_node** list, unit_node* node);

// A loss in factors from a list of naval (or air) units: whole counters, smallest first,
// then the smallest left is broken down into pool counters.
void take_naval_factor_losses(unit_node** list, int factors);
void take_air_factor_losses(unit_node** list, int factors);
// Air losses of air combat, units that have not acted first; the factors removed.
int take_air_losses_idle_first(unit_node** list, int factors);
// The top (air) unit of the hex loses factors; the factors removed.
int reduce_top_air_unit(int col, int row, int loss);
// An air unit of a caller's list loses factors; the node that takes its place (its next
// unit when it was eliminated whole).
unit_node* reduce_air_unit(unit_node* node, int loss);
// Moves the first counter of the pool slot to the head of the list with the given state.
void take_pool_counter(unit_node** list, int nation, int slot, int moved, int used, int col, int row,
                       int mission);
// Takes the node out of the hex's list (nothing when it is not there).
void unlink_from_hex(int col, int row, unit_node* node);

// Whole-nation removals and the units that may not stay where they are.
void remove_french_fleets();
void remove_nation_units(int nation);
void remove_out_of_supply_units(int col, int row);
void remove_stranded_units();
void remove_stranded_in_hex(int col, int row);

}  // namespace game
