// Hex filling of the computer's movement: the search for a unit in a hex or within reach of
// one, the move plan that brings it there, the posting of that plan as hex clicks, the tests
// of whether a hex may take more of a nation's units, and small stack queries.
#pragma once

#include <cstdint>

#include "data/records.h"

namespace game {

// The plan of the move about to be posted (waypoint 0 is the unit's hex; col 0 ends it).
extern unit_plan* move_plan;
// When 1, find_unit_in_hex takes only units that have moved; when 0 only unmoved ones.
extern std::int32_t moved_units_only;
// Set around route_unit_forward by the exploitation movement: a unit with room may stay.
extern std::int32_t hold_if_room;

// Releases move_plan.
void release_move_plan();

// The first ground counter of the hex that the nation controls, matching moved_units_only,
// neither unsupplied nor cut off in Africa, unused, committed to an area acting with the
// area and of the class; null when none or when the hex's controller is at war with the
// nation.
unit_node* find_unit_in_hex(int col, int row, int nation, int area, int ground_class);
// 1 if the unit may stand in the hex (1 for no unit).
int unit_may_use_hex(const unit_node* unit, int col, int row);
// 1 if more of the nation's units may be brought into the hex for the area (area 0: no goal
// test); strict refuses a hex that is already full.
int may_fill_hex(int col, int row, int nation, int area, int strict);
// 1 if the hex has room for a filler to add a unit; normally one place is left free.
int hex_fill_room(int col, int row, int nation);
// The stacking limit + 2, + 3 more behind a river facing an enemy ground unit.
int ground_stack_allowance(int nation, int col, int row);
// 1 when a ground counter other than an airborne one is marked by the phasing side for an
// area that does not act with the area.
int hex_has_other_goal_units(int col, int row, int area);

// A unit of the class, from the candidate list backwards within 6 hexes, with move_plan set
// toward the hex; a unit already in the hex is marked in place and the search goes on. Null
// when none can reach it.
unit_node* find_and_route_unit(int col, int row, int ground_class, const std::int32_t* cols,
                               const std::int32_t* rows, int count, int area, int nation);
// 1 with move_plan set for a route of the unit standing at (col, row) on toward the list:
// the key hex, the listed neighbours of hostile hexes, then any listed hex.
int route_unit_forward(unit_node* unit, int col, int row, const std::int32_t* cols,
                       const std::int32_t* rows, int count, int area, int nation);
// Posts move_plan as hex clicks, carries them out computer-driven, deselects the unit where
// it stands, marks it in place if it never left, and releases the plan. The moving unit is
// the top counter of the first waypoint's hex unless `mover` names it.
void post_move_plan(unit_node* mover = nullptr);

// Adds the nation's counters in the hex committed to the area (with a plan, when
// planned_only) to the infantry, armour and air counts.
void count_area_forces(int col, int row, int area, int& inf, int& arm, int& air, int nation,
                       int planned_only);

// Stack queries on the ground units whose moved is not 0.
int hex_has_moved_ground(int col, int row);
int hex_has_moved_infantry(int col, int row);
int count_moved_ground(int col, int row);

// The valid neighbours across land hexsides (and crossings, when asked), in direction order;
// returns how many (at most 6).
int connected_neighbours(int col, int row, int use_crossings, int* cols, int* rows);
// Marks the unit in place: moved = 1.
void mark_in_place(unit_node* unit);

}  // namespace game
