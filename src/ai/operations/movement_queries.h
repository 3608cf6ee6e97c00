// Hex predicates of the computer's movement and attack planning: whether a hex or one of its
// neighbours counts as enemy for a nation's operations in an area.
#pragma once

#include <cstdint>

namespace game {

// When 1, the hostile tests count every enemy ground counter whatever goal mark it bears.
extern std::int32_t ai_all_targets;

// 1 if the hex counts as enemy for the nation's operations in the area.
int is_hostile_hex(int nation, int col, int row, int area);
// 1 if a neighbour across a land hexside (or a crossing, when asked) is hostile, reading the
// goal mark of the nation's own side.
int has_hostile_neighbour(int nation, int col, int row, int use_crossings, int area);
// The same, reading the goal mark of the other side: the enemy's own commitment to the area.
int has_hostile_neighbour_rev(int nation, int col, int row, int use_crossings, int area);

}  // namespace game
