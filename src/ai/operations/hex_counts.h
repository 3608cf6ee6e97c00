// Counts of the counters in a hex and the fixed British replacement hexes, as the computer's
// placement of built units and its combat answers read them.
#pragma once

namespace game {

// The number of ground counters in the hex; 0 off the map.
int count_ground_units(int col, int row);
// 1 for the twelve hexes where the computer places British replacement counters before turn 12.
int is_british_replacement_hex(int col, int row);
// The sum of the factors of the naval counters in the hex; 0 for (5,1), for every hex owned by
// the US Box, and off the map.
int naval_factors_in_hex(int col, int row);

}  // namespace game
