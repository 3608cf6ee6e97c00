// The naval factors each side has afloat in four classes of sea hexes, which the turn plans
// and build planners read to judge the naval threat to an area.
#pragma once

#include <array>
#include <cstdint>

namespace game {

// Classes of a side's entries, by the hex's water-front bits.
constexpr int sea_class_east = 0;        // East without the restricted passage
constexpr int sea_class_east_passage = 1;  // East with it
constexpr int sea_class_west = 2;
constexpr int sea_class_mediterranean = 3;

// Entries 0..3 the Allies, 4..7 the Axis: class k of side s is 4 (s - 1) + k.
extern std::array<std::int32_t, 8> sea_zone_factors;

// Both sides recounted from the map.
void count_sea_zone_factors();
// The side's four entries recounted from the map (cols 0..50 outer, rows 0..39 inner).
void count_side_sea_zone_factors(int side);
// Adds the naval factors of the side's fleets in the hex to each of the hex's classes.
void add_hex_sea_zone_factors(int side, int col, int row);
// The side's four entries set to 0.
void clear_sea_zone_factors(int side);

}  // namespace game
