// The placement of the counters a build planner marked: per counter a hex chosen by a
// placement kind, then the pool choice and the hex click posted and carried out, so that the
// construction rules check, charge and place it, or refuse it.
#pragma once

#include <cstdint>

namespace game {

// Placement kinds: 1 attack area, 2 one unit per empty hex (Axis replacements), 3 the
// area's first hex only, 4 air, 5 fleet, 6 airborne, 7 defence spread over interior hexes,
// 8 one unit per empty hex (Allied replacements).
constexpr int build_hex_capacity = 600;

// 1 when the hex chosen for the current counter came from the nation's own list.
extern std::int32_t build_outside_goal;

// Places every marked counter of the nation; the caller's ai_driven is put back after.
void place_ai_builds(int nation, int side);
// The United States: every marked counter into the US Box, replacements first.
void place_us_builds();
int place_us_unit_any_size(int cls);
int place_us_unit(int size, int cls);

// One marked counter of the class for the goal, any size (6..1; air 1; fleets 9) or one size;
// 1 when a counter was posted.
int place_marked_unit_any_size(const std::int32_t* own_cols, const std::int32_t* own_rows,
                               const std::int32_t* goal_cols, const std::int32_t* goal_rows, int own_count,
                               int goal_count, int nation, int goal, int cls, int side, int kind);
int place_marked_unit(const std::int32_t* own_cols, const std::int32_t* own_rows, const std::int32_t* goal_cols,
                      const std::int32_t* goal_rows, int own_count, int goal_count, int nation, int size,
                      int goal, int cls, int side, int kind);

// Brings the goal mark to the head of the slot: the head takes the goal, the first later
// counter with the goal takes the head's old mark. The list is not reordered.
void raise_allied_marked_unit(int goal, int nation, int slot);
void raise_axis_marked_unit(int goal, int nation, int slot);

// The hex for a counter of the kind and class; 1 with the hex, 0 when none qualifies.
int choose_build_hex(const std::int32_t* own_cols, const std::int32_t* own_rows, const std::int32_t* goal_cols,
                     const std::int32_t* goal_rows, int own_count, int goal_count, int nation, int goal,
                     int side, int kind, int cls, int& col, int& row);
// 1 when a counter of the nation, kind and class may be placed in the hex for the goal.
int can_place_build(int col, int row, int nation, int goal, int side, int kind, int cls);
// Moves an air counter's hex to the one nearest the enemy but 5 or more hexes from it.
void refine_build_hex(int& col, int& row, int nation, int goal, int side, int kind, int cls);
// On turn 2: goal 16 anywhere, goal 15 in German hexes west of column 24.
int is_turn2_special_hex(int col, int row, int goal);

// Empties the placer's candidate lists and forgets its last counter (a new game).
void reset_build_placement();

}  // namespace game
