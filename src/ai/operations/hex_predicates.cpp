// Small hex predicates of the computer opponent.
#include "ai/operations/hex_predicates.h"

#include "ai/operations/fronts.h"
#include "data/geometry.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/shared_rules.h"
#include "data/state.h"

namespace game {

namespace {

constexpr int east_front = 2;
constexpr int second_east_line = 8;

// The neighbour across direction d when that side is a land hexside or a crossing and the
// neighbour is a valid hex.
bool land_neighbour(int col, int row, int d, int& c, int& r) {
  if (!has_side(land_sides(hex_map[col][row]), d) && is_crossing_hexside(col, row, d) == 0) {
    return false;
  }
  c = col;
  r = row;
  step_hex(c, r, d);
  return is_valid_hex(c, r) != 0;
}

}  // namespace

int is_island_or_beach_hex(int col, int row) {
  if (col == 4 && row == 26) return 1;
  if (!is_map_position(col, row)) return 0;
  const int form = hex_landform(hex_map[col][row]);
  return form == landform_island || form == landform_beach || form == landform_island_fort ? 1 : 0;
}

int effective_side(int nation) {
  const int side = get_side(nation);
  if (side == 0 && is_axis_minor_ally(nation) != 0) return 2;
  return side;
}

int is_axis_home_area(int area) { return area == 5 || area == 6 ? 1 : 0; }

int on_nation_water_front(int col, int row, int nation) {
  if (!is_map_position(col, row)) return 0;
  const int water = water_fronts(hex_map[col][row]);
  const int fronts = get_nation_fronts(nation);
  if ((water & fronts) == 0) return 0;
  // The Eastern lines matter only when East is among the fronts the hex shares with the
  // nation: a North Sea port of an East-and-West nation passes on its West bit.
  if ((water & fronts & east_front) == 0) return 1;
  const bool line_a = (water & east_front) != 0 && (water & second_east_line) == 0;
  const bool line_b = (water & east_front) != 0 && (water & second_east_line) != 0;
  const bool uses_a = uses_east_line_a(nation) != 0;
  const bool uses_b = uses_east_line_b(nation) != 0;
  // A nation on both lines (the Soviet Union) may use either.
  if (uses_a && uses_b) return line_a || line_b ? 1 : 0;
  if (uses_a && !line_a) return 0;
  if (uses_b && !line_b) return 0;
  return 1;
}

int side_naval_factors_in_hex(int side, int col, int row) {
  if (!is_map_position(col, row)) return 0;
  int sum = 0;
  for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    if (u->kind != kind_naval || u->type_rec == nullptr) continue;
    if (get_side(u->nation) != side) continue;
    sum += u->type_rec->factors;
  }
  return sum;
}

int hex_borders_enemy_major(int side, int col, int row) {
  if (is_valid_hex(col, row) == 0) return 0;
  for (int d = 1; d <= 6; ++d) {
    int c = 0;
    int r = 0;
    if (!land_neighbour(col, row, d, c, r)) continue;
    const int controller = hex_controller(hex_map[c][r]);
    if (controller < 1 || controller > 6) continue;
    if (get_side(controller) == other_side(side)) return 1;
  }
  return 0;
}

int hex_near_enemy_major(int side, int col, int row) {
  if (is_valid_hex(col, row) == 0) return 0;
  for (int d = 1; d <= 6; ++d) {
    int c = 0;
    int r = 0;
    if (!land_neighbour(col, row, d, c, r)) continue;
    if (hex_controller(hex_map[c][r]) > 6) continue;
    if (hex_borders_enemy_major(side, c, r) != 0) return 1;
  }
  return 0;
}

int allied_contact_barred(int col, int row, int nation) {
  const bool western = nation >= 1 && nation <= 3;
  if (!western && nation != 4) return 0;
  for (int c = col - 2; c <= col + 2; ++c) {
    for (int r = row - 2; r <= row + 2; ++r) {
      if (is_valid_hex(c, r) == 0 || hex_distance(col, row, c, r) > 2) continue;
      if (get_side(hex_controller(hex_map[c][r])) != 1) continue;
      for (const unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) {
        if (western ? u->nation == 4 : u->nation >= 1 && u->nation <= 3) return 1;
      }
    }
  }
  return 0;
}

}  // namespace game
