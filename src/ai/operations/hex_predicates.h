// Small hex predicates of the computer opponent that its planners share.
#pragma once

namespace game {

// 1 for an Island, Beach or Island Fort hex, and for the hex (4,26).
int is_island_or_beach_hex(int col, int row);

// The side a nation counts for: its side, or the Axis for a neutral Axis minor ally.
int effective_side(int nation);
// 1 for the Axis home areas (Germany and Italy).
int is_axis_home_area(int area);
// 1 when the hex lies on one of the nation's water fronts (and on the Eastern line or lines
// its fleets use, when the shared fronts include East).
int on_nation_water_front(int col, int row, int nation);
// Naval factors in the hex of the counters whose controlling nation is on the side.
int side_naval_factors_in_hex(int side, int col, int row);
// 1 when a land or crossing neighbour is controlled by a major power of the other side.
int hex_borders_enemy_major(int side, int col, int row);
// 1 when a land or crossing neighbour controlled by a major power (or nobody) itself borders
// a major power of the other side.
int hex_near_enemy_major(int side, int col, int row);
// 1 when the Western Allies and the Soviet Union would come into contact: for France,
// Britain or the United States, an Allied-controlled hex within 2 of the hex holds a Soviet
// counter; for the Soviet Union, such a hex holds a French, British or US counter. Other
// nations never.
int allied_contact_barred(int col, int row, int nation);

}  // namespace game
