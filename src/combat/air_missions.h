// The air units' part of the combat phase: the mission click of steps 1, 4, 5, 12, 13 and 14,
// the return of air support to its bases, and ground support left in an unattacked hex.
#pragma once

namespace game {

// Hex click of an air mission step: selects an air unit, then sends it to a target hex.
void click_air_mission(int col, int row);
// Air units on ground support in the hex (in every hex) go back to their bases.
void return_ground_support(int col, int row);
void return_all_ground_support();
// The first air unit on ground support in a hex not friendly to it: 1 and its hex, or 0.
int find_stray_ground_support(int& col, int& row);
// Finds it (warn set, the hex kept in the combat record) or eliminates it (warn 0).
void eliminate_stray_ground_support(int warn);

}  // namespace game
