// Whether a hex is exposed: to a landing or an airborne drop of the other side, or to enemy
// ground units as a front hex.
#pragma once

namespace game {

// 1 when a replacement ground counter stands in the hex.
int hex_has_class3_ground(int col, int row);
// 1 for a port with an airborne ground counter not of the side within 6 hexes.
int airborne_threat_near(int col, int row, int side);
// 1 when a 9-factor fleet of the side is in the hex.
int hex_has_full_fleet(int side, int col, int row);
// 1 when the other side could land in the hex or drop on it.
int hex_under_threat(int col, int row, int side);
// hex_under_threat for the phasing side; nation and goal are not read.
int hex_is_threatened(int col, int row, int nation, int goal);
// 1 for a hex facing the enemy of the goal.
int is_front_hex(int col, int row, int nation, int goal);
// A front hex with an open neighbour toward the enemy.
int is_open_front_hex(int col, int row, int nation, int goal);
// 1 when a neighbour is hostile for the goal or next to an enemy unit.
int is_near_front_hex(int col, int row, int nation, int goal);

}  // namespace game
