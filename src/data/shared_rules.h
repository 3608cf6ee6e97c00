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

// 1 if side d of the hex is a crossing (stand-in until the movement queries land here).
int is_crossing_hexside(int col, int row, int direction);

// Stand-ins until the movement queries land here: an Offensive option on a masked front
// (bit 1 West, 2 East, 4 Mediterranean); a minor may act in the hex (least: yes); the hex is
// friendly to the nation (least: its own or an ally's); the hex is in an enemy zone of
// control (least: no).
int nation_has_offensive(int nation, int front_mask);
int minor_may_act_in_hex(int nation, int col, int row);
int is_friendly_hex(int nation, int col, int row);
int hex_in_enemy_zoc(int col, int row);
// Stand-ins (least: none): an Allied western port exists; one without enemy ground next to it.
int allied_west_port_exists();
int allied_west_port_clear();

}  // namespace game
