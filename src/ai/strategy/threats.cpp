// Threat and front tests of single hexes.
#include "ai/strategy/threats.h"

#include "ai/operations/hex_predicates.h"
#include "ai/operations/sea_zones.h"
#include "data/geometry.h"
#include "data/rules.h"
#include "data/state.h"

namespace game {

namespace {

// Answers yes-or-no questions about one hex by walking its unit chain, its neighbours and the
// sea-zone counts. The front tests build on hex_under_threat, which itself combines the airborne
// and fleet tests, and on any_land_neighbour, which applies a condition across passable hexsides.
// The public tests return 0 for a position off the map before they index hex_map. The sea-zone
// counts must be current when a threat is asked for, as nothing here refreshes them.
bool on_map(int col, int row) { return is_map_position(col, row) && is_valid_hex(col, row) != 0; }

// Directions whose hexside is a land hexside or a crossing.
bool land_or_crossing(const hex_record& hex, int d) {
  return has_side(land_sides(hex), d) || has_side(crossing_sides(hex), d);
}

bool has_ground(const hex_record& hex) {
  for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground) return true;
  }
  return false;
}

// Calls f(neighbour col, row) for the valid neighbours across land or crossing hexsides, until
// it returns true; returns whether it did.
template <typename F>
bool any_land_neighbour(int col, int row, F f) {
  // Indexes the map unchecked, so callers must have tested the position first.
  const hex_record& hex = hex_map[col][row];
  for (int d = 1; d <= 6; ++d) {
    if (!land_or_crossing(hex, d)) continue;
    // step_hex moves the position it is given, so each direction starts from a fresh copy.
    int c = col;
    int r = row;
    step_hex(c, r, d);
    if (on_map(c, r) && f(c, r)) return true;
  }
  return false;
}

// Judges by who controls the hex, not by the units standing in it.
bool hostile_for(int col, int row, int nation, int goal) {
  return are_enemies(hex_controller(hex_map[col][row]), nation, goal) != 0;
}

}  // namespace

int hex_has_class3_ground(int col, int row) {
  if (!is_map_position(col, row)) return 0;
  for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground && u->type_rec != nullptr && u->type_rec->ground_class == class_replacement) {
      return 1;
    }
  }
  return 0;
}

int airborne_threat_near(int col, int row, int side) {
  if (!is_map_position(col, row) || (hex_map[col][row].terrain & terrain_port) == 0) return 0;
  for (int c = col - 6; c <= col + 6; ++c) {
    for (int r = row - 6; r <= row + 6; ++r) {
      // The loops cover a 13 by 13 square, whose corners can lie farther than 6 hexes away, so the
      // true distance is tested as well.
      if (!on_map(c, r) || hex_distance(col, row, c, r) > 6) continue;
      for (const unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) {
        if (u->kind == kind_ground && u->type_rec != nullptr &&
            u->type_rec->ground_class == class_airborne && get_side(u->nation) != side) {
          return 1;
        }
      }
    }
  }
  return 0;
}

int hex_has_full_fleet(int side, int col, int row) {
  if (!is_map_position(col, row)) return 0;
  for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    // One counter must have exactly 9 factors; fleets of 5 and 4 in the same hex don't add up to a
    // full one.
    if (u->kind == kind_naval && u->type_rec != nullptr && u->type_rec->factors == 9 &&
        get_side(u->nation) == side) {
      return 1;
    }
  }
  return 0;
}

int hex_under_threat(int col, int row, int side) {
  if (!is_map_position(col, row)) return 0;
  const bool coast = is_island_or_beach_hex(col, row) != 0;
  const bool airborne = airborne_threat_near(col, row, side) != 0;
  if (!coast && !airborne) return 0;
  // A full fleet of the side rules out the threat only when no airborne unit is in reach.
  if (coast && !airborne && hex_has_full_fleet(side, col, row) != 0) return 0;
  // The enemy's fleets in the waters the hex borders; the first empty one ends the test.
  const int enemy = 4 * (other_side(side) - 1);
  auto zone = [&](int k) { return sea_zone_factors[static_cast<std::size_t>(enemy + k)]; };
  const int w = water_fronts(hex_map[col][row]);
  // A hex on both the west and Mediterranean fronts needs enemy factors in both zones to count as
  // threatened. The eastern front reads zone 1 when front_extra is also set, otherwise zone 0.
  if ((w & front_west) != 0 && zone(2) == 0) return 0;
  if ((w & front_med) != 0 && zone(3) == 0) return 0;
  if ((w & front_east) != 0 && (w & front_extra) != 0 && zone(1) == 0) return 0;
  if ((w & front_east) != 0 && (w & front_extra) == 0 && zone(0) == 0) return 0;
  return 1;
}

int hex_is_threatened(int col, int row, int, int) { return hex_under_threat(col, row, phasing_side); }

int is_front_hex(int col, int row, int nation, int goal) {
  if (!on_map(col, row)) return 0;
  if (hex_adjacent_to_enemy(nation, col, row, 0) != 0) return 1;
  // Landings and drops make a front hex only while side 2 is phasing; for the other side just
  // enemy units and hostile neighbours count.
  if (phasing_side == 2 && hex_under_threat(col, row, phasing_side) != 0) return 1;
  return any_land_neighbour(col, row, [&](int c, int r) { return hostile_for(c, r, nation, goal); }) ? 1 : 0;
}

int is_open_front_hex(int col, int row, int nation, int goal) {
  if (!on_map(col, row)) return 0;
  if (hex_adjacent_to_enemy(nation, col, row, 0) != 0) return 1;
  if (phasing_side == 2 && hex_under_threat(col, row, phasing_side) != 0) return 1;
  // An occupied hex counts only hostile neighbours without ground units. An empty one also counts
  // an empty neighbour that lies next to an enemy, since neither hex then blocks the way.
  const bool empty_here = !has_ground(hex_map[col][row]);
  return any_land_neighbour(col, row, [&](int c, int r) {
           if (has_ground(hex_map[c][r])) return false;
           if (hostile_for(c, r, nation, goal)) return true;
           return empty_here && hex_adjacent_to_enemy(nation, c, r, 0) != 0;
         })
             ? 1
             : 0;
}

// Looks one hex farther than is_front_hex, through neighbours that touch an enemy, but tests
// neither the hex's own contact with enemy units nor landings and drops.
int is_near_front_hex(int col, int row, int nation, int goal) {
  if (!on_map(col, row)) return 0;
  return any_land_neighbour(col, row, [&](int c, int r) {
           return hostile_for(c, r, nation, goal) || hex_adjacent_to_enemy(nation, c, r, 0) != 0;
         })
             ? 1
             : 0;
}

}  // namespace game
