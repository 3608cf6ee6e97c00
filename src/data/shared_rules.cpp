// Front-option and supply-source queries shared by the path search and later rules.
#include "data/shared_rules.h"

#include "data/hooks.h"
#include "data/geometry.h"
#include "data/path_search.h"
#include "data/rules.h"
#include "data/state.h"

namespace game {
int front_is_pass(int nation, int front_mask) {
  if (nation < 0 || nation >= nation_count) return 0;
  const auto& options = nation_table[static_cast<std::size_t>(nation)].front_options;
  // The option array is East, West, Mediterranean; the mask bits are 1 West, 2 East, 4 Med.
  if ((front_mask & front_west) && options[1] != option_pass) return 0;
  if ((front_mask & front_east) && options[0] != option_pass) return 0;
  if ((front_mask & front_med) && options[2] != option_pass) return 0;
  return 1;
}

int enemy_adjacent_on_pass_front(int nation, int col, int row, int crossings) {
  const hex_record& hex = hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
  const int sides = land_sides(hex) | (crossings ? crossing_sides(hex) : 0);
  for (int d = 1; d <= 6; ++d) {
    if (!has_side(sides, d)) continue;
    int c = col;
    int r = row;
    step_hex(c, r, d);
    if (!is_valid_hex(c, r)) continue;
    const hex_record& next = hex_map[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
    if (!front_is_pass(nation, land_fronts(next))) continue;
    for (const unit_node* u = next.units; u; u = u->next) {
      if (mutually_at_war(u->nation, nation)) return 1;
    }
  }
  return 0;
}

int enemy_adjacent_pass_land(int nation, int col, int row) {
  return enemy_adjacent_on_pass_front(nation, col, row, 0);
}

int is_allowed_supply_source(int col, int row, int nation) {
  if (nation != 1 || turn_number >= 12) return 1;
  if (get_side(hex_controller(hex_map[13][14])) == 2) return 1;
  return (col == 13 && row == 14) || (col == 15 && row == 29) || (col == 35 && row == 33);
}

namespace {

const nation_record& nation_rec(int n) { return nation_table[static_cast<std::size_t>(n)]; }
int relation_toward(int a, int b) {
  return nation_rec(a).relations[static_cast<std::size_t>(b)] & relation_mask;
}
// The Axis minor allies of the rules: Hungary, Romania, Bulgaria, Finland and Vichy France.
bool axis_minor_ally_nation(int n) { return n == 8 || n == 10 || n == 12 || n == 16 || n == 40; }

}  // namespace

int is_friendly_hex(int n, int col, int row) {
  if (n < 0 || n >= nation_count || !is_map_position(col, row)) return 0;
  const int k = hex_controller(hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)]);
  if (k >= nation_count) return 0;
  if (k == n || relation_toward(n, k) == relation_allied) return 1;
  const int alignment = nation_rec(n).setup_order;
  const bool ussr_conquered = nation_rec(4).status == status_conquered;
  if (alignment == 2 && axis_minor_ally_nation(k)) {
    if (!ussr_conquered) return mutually_at_war(k, 4) && !mutually_at_war(5, 4) ? 0 : 1;
  }
  if (n == 6 && k == 40) return relation_toward(5, 6) == relation_allied ? 1 : 0;
  if (n == 5 && k == 40) return 1;
  if (n == 6 && nation_rec(6).status == status_conquered && k == 5) return 1;
  const int k_alignment = nation_rec(k).setup_order;
  if (alignment == 1 && k_alignment == 5 && (n == 2 || relation_toward(n, 2) == relation_allied) &&
      common_enemy(n, k)) {
    return 1;
  }
  if (alignment == 2 && k_alignment == 7 && common_enemy(n, k)) return 1;
  if (n == 5 && axis_minor_ally_nation(k) && ussr_conquered) return 1;
  return 0;
}

int hex_has_naval_unit(int col, int row) {
  if (!is_map_position(col, row)) return 0;
  for (const unit_node* u = hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)].units; u;
       u = u->next) {
    if (u->kind == kind_naval) return 1;
  }
  return 0;
}

int hex_has_marked_unit(int col, int row) {
  if (!is_map_position(col, row)) return 0;
  for (const unit_node* u = hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)].units; u;
       u = u->next) {
    if (u->selected != 0) return 1;
  }
  return 0;
}

}  // namespace game

namespace game {

int nations_at_war(int a, int b) {
  if (a == b || a < 1 || a > 41 || b < 1 || b > 41) return 0;
  return mutually_at_war(a, b) ? 1 : 0;
}

int sea_areas_compatible(int a, int b) {
  if (a == b) return 1;
  const int shared = a & b & (front_west | front_east | front_med);
  if (shared == 0) return 0;
  if ((shared & front_med) != 0) return 1;
  return ((a & front_extra) != 0) == ((b & front_extra) != 0) ? 1 : 0;
}

int hex_has_bridgehead(int col, int row) {
  if (!is_map_position(col, row)) return 0;
  for (const unit_node* u = hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)].units; u;
       u = u->next) {
    if (u->kind == kind_bridgehead) return 1;
  }
  return 0;
}

void clear_unit_marks() {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      bool changed = false;
      for (unit_node* u = hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)].units; u;
           u = u->next) {
        if (u->selected != 0) {
          u->selected = 0;
          changed = true;
        }
      }
      if (changed) data_hooks.redraw_hex(col, row);
    }
  }
}

}  // namespace game
