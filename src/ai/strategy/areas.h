// The computer opponent's view of its areas: the side of an area and ground strengths in it.
#pragma once

namespace game {

// The alignment code of an area as the computer sees it: 1 Allied, 2 Axis, 0 neutral (other
// alignment codes stand for themselves).
int get_area_side(int area);
// The key hex of an area: a fixed hex for the areas the table names, else the capital of
// the area's nation (-1, -1 for a nation without one).
void ai_target_hex(int area, int& col, int& row);
// Combat factors of the ground counters of a side in the hexes the area owns (cols 1..50,
// rows 1..39; area 39 also the region hexes; area 2 only rows 1..12).
int sum_side_ground_in_area(int area, int side);

// Fills the data model's calls into the strategy (start-up).
void install_strategy_hooks();

}  // namespace game
