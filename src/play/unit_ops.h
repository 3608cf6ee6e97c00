// Unit operations of the actions menu.
// Not built yet: each routine does the least, so the phase table can call it.
#pragma once

namespace game {

struct unit_node;

// Break up an air unit.
void click_break_up_air(int, int, int, int);
// Combine air units.
void click_combine_air(int, int, int, int);
// Place an airbase.
void click_place_airbase(int, int, int, int);
// Combine naval units.
void click_combine_naval(int, int, int, int);
// Remove a bridgehead.
void click_remove_bridgehead(int, int, int, int);
// Done of an operation: leaves it (closes the nested phase and its event loop).
void abort_unit_operation();
// Joins the two air units of combine_pair.
void combine_air_units();

// Copies the per-turn state of one unit onto another (its replacement).
void copy_unit_state(const unit_node* src, unit_node* dst);
}  // namespace game
