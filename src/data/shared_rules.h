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

// The movement and combat queries over the relations, one hex, its neighbours and the seas.
namespace game {

struct unit_node;

// Relations and front options.
int unit_at_war_with(const unit_node* unit, int nation);  // its controller and the nation
int nation_has_offensive(int nation, int front_mask);     // Offensive on a masked front
int front_is_attrition(int nation, int front_mask);       // Attrition on every one (1 if none)
int is_axis_minor_ally(int nation);                       // 8, 10, 12, 16, 40
// 1 when a minor's units may act in the hex this turn: toward each major in turn, no
// per-turn relation flag, or a flag while a unit of that major stands in the minor's own hex.
int minor_may_act_in_hex(int nation, int col, int row);
// 1 when the hex's controller at the start of movement is one the nation may not enter.
int may_enter_enemy_hex(int col, int row, int nation);
// The hexes of the Finnish zone, i 0..9.
void get_finland_zone_hex(int i, int& col, int& row);

// The contents of one hex.
int count_hex_ground_units(int col, int row);
int hex_has_two_attackers(int col, int row);  // two selected attackers, airborne not counted
int hex_has_enemy_of_kind(int nation, int col, int row, int kind);
int hex_has_enemy_ground(int nation, int col, int row);
int hex_has_enemy_unit(int nation, int col, int row);  // any nation numbers
int hex_has_enemy_das(int nation, int col, int row);   // enemy air on ground support
int hex_has_idle_enemy_ground(int nation, int col, int row);
int hex_has_enemy_fleet9(int nation, int col, int row);
int unit_position_in_hex(const unit_node* node, int col, int row);  // 1-based, 0 absent
// 1 when a ground unit of the attack (mission) is in the hex; moved = the least points used
// among them, never above 6.
int attack_group_moved(int col, int row, int mission, int& moved);
// The first hex (col outer, row inner) with a naval unit whose moved is the key; 0 none.
int find_fleet_group(int& col, int& row, int key);

// The neighbours of one hex.
int is_crossing_hexside(int col, int row, int direction);
// 1 when a unit of the nation may cross out of this hex toward the direction.
int may_cross_hexside(int col, int row, int nation, int direction);
// 1 when enemy armour stands across the land side, unless the hex is a Fortress.
int enemy_armor_over_hexside(int nation, int col, int row, int direction);
// The enemy armour zone of control of the hex's controller.
int hex_in_enemy_zoc(int col, int row);
int enemy_adjacent(int nation, int col, int row, int crossings);
int enemy_adjacent_marked(int nation, int col, int row, int crossings);
int hex_neighbours_clear(int col, int row, int nation);  // no restriction: 1
// 1 when a ground unit at war with the nation stands across a land side (with all_sides
// also across a crossing).
int has_adjacent_enemy_ground(int nation, int col, int row, int all_sides);

// Ranges, sea areas and ports.
int enemy_air_within_4(int nation, int col, int row);
int bridgehead_far_from_enemy(int col, int row);
int sea_area_count(int nibble);
int enemy_fleet_in_sea_area(int nibble, int nation);
int on_same_sea_front(int col, int row, int col2, int row2);
int us_box_edge_link(int col, int row, int col2, int row2);
int allied_west_port_exists();
int allied_west_port_clear();

// Redraws every hex holding a sea-transported unit.
void redraw_transported_hexes();

}  // namespace game
