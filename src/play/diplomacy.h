// Diplomacy, minor activation and conquest.
// Not built yet: each routine does the least, so the phase table can call it.
#pragma once

namespace game {

// Placement of seized Italian naval factors.
void click_place_seized_fleet(int, int, int, int);
// The Soviet surrender after construction.
void check_soviet_conquest();

}  // namespace game
