// Rule queries over the records that the path search needs and that later subsystems share:
// front options (movement and combat) and the Anglo-French supply-source limit (supply).
#pragma once

namespace game {

// 1 when the nation's option on every front of the mask (land-front bits: 1 West, 2 East,
// 4 Mediterranean) is Pass; 1 for an empty mask.
int front_is_pass(int nation, int front_mask);

// 1 when across a land side (or a crossing, with `crossings` set) a neighbour on whose land
// fronts the nation has Pass holds a unit mutually at war with the nation.
int enemy_adjacent_on_pass_front(int nation, int col, int row, int crossings);
int enemy_adjacent_pass_land(int nation, int col, int row);

// 0 when Anglo-French cooperation keeps France from drawing supply from this source: before
// turn 12, while Paris (13, 14) is not held by an Axis-side nation, France may use only
// (13, 14), (15, 29) and (35, 33).
int is_allowed_supply_source(int col, int row, int nation);


// 1 when the hex, by its current controller, counts as friendly to the nation: its own or an
// ally's, an Axis minor ally's (unless it alone is at war with an unconquered U.S.S.R.),
// Vichy France's for Germany (for Italy while allied with Germany), Germany's for a
// conquered Italy, or an associated minor sharing an enemy with the nation.
int is_friendly_hex(int nation, int col, int row);
// 1 when a naval unit stands in the hex.
int hex_has_naval_unit(int col, int row);
// 1 when a unit of the hex is selected.
int hex_has_marked_unit(int col, int row);

}  // namespace game

namespace game {

// 1 when a and b are different nations of 1..41 mutually at war.
int nations_at_war(int a, int b);
// 1 when a fleet may pass between two sea-area nibbles (1 West, 2 East, 4 Mediterranean,
// 8 the restricted passage): equal nibbles; else a shared area, the Mediterranean always,
// West or East only when both or neither carry the passage bit.
int sea_areas_compatible(int a, int b);
// 1 when a bridgehead counter stands in the hex.
int hex_has_bridgehead(int col, int row);
// Clears the outline of every unit on the map, redrawing each hex that had one.
void clear_unit_marks();

}  // namespace game
