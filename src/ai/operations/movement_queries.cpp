// Hex predicates of the computer's movement and attack planning.
#include "ai/operations/movement_queries.h"

#include "ai/operations/fronts.h"
#include "ai/strategy/areas.h"
#include "data/geometry.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/shared_rules.h"
#include "data/state.h"

namespace game {

constinit std::int32_t ai_all_targets = 0;

namespace {

// The goal mark a side's plan gives a counter: the Axis mark for side 2, else the Allied one.
int side_mark(const unit_node& u, int side) { return side == 2 ? u.axis_goal : u.allied_goal; }

// A mark that names an area acting together with the area.
bool mark_serves_area(int mark, int area) {
  return mark > 0 && mark < nation_count && nations_cooperate(mark, area) != 0;
}

// A ground counter at war with the nation whose mark (of the side read) ties it to the area.
bool hex_holds_target(const hex_record& hex, int nation, int mark_side, int area) {
  for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
    if (u->kind != kind_ground || nations_at_war(u->nation, nation) == 0) continue;
    if (ai_all_targets == 1 || mark_serves_area(side_mark(*u, mark_side), area)) return true;
  }
  return false;
}

int hostile_neighbour(int nation, int col, int row, int use_crossings, int area, int mark_side) {
  if (is_valid_hex(col, row) == 0) return 0;
  const int sides = land_sides(hex_map[col][row]);
  for (int d = 1; d <= 6; ++d) {
    if (!has_side(sides, d) && (use_crossings == 0 || is_crossing_hexside(col, row, d) == 0)) {
      continue;
    }
    int c = col;
    int r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) == 0) continue;
    const hex_record& next = hex_map[c][r];
    if (are_enemies(hex_controller(next), nation, area) != 0) return 1;
    if (hex_holds_target(next, nation, mark_side, area)) return 1;
  }
  return 0;
}

}  // namespace

int is_hostile_hex(int nation, int col, int row, int area) {
  if (col < 0 || col >= map_cols || row < 0 || row >= map_rows) return 0;
  const hex_record& hex = hex_map[col][row];
  if (are_enemies(hex_controller(hex), nation, area) != 0) return 1;
  const int own_side = get_side(nation);
  for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
    if (nations_at_war(u->nation, nation) == 0 || u->kind != kind_ground) continue;
    if (hex_owner(hex) != area && ai_all_targets != 1 &&
        !mark_serves_area(side_mark(*u, own_side), area)) {
      continue;
    }
    if (u->nation > major_count) {
      // A minor's counter away from a home it no longer holds counts only at the front.
      int key_col = 0;
      int key_row = 0;
      ai_target_hex(u->nationality, key_col, key_row);
      const bool key_on_map = key_col >= 0 && key_col < map_cols && key_row >= 0 && key_row < map_rows;
      if (!key_on_map || hex_controller(hex_map[key_col][key_row]) != u->nation) {
        if (in_contact_with_enemy_major(col, row) == 0) continue;
      }
    }
    if (u->nationality == 40 && nations_at_war(40, nation) == 0) continue;
    return 1;
  }
  return 0;
}

int has_hostile_neighbour(int nation, int col, int row, int use_crossings, int area) {
  return hostile_neighbour(nation, col, row, use_crossings, area, get_side(nation));
}

int has_hostile_neighbour_rev(int nation, int col, int row, int use_crossings, int area) {
  return hostile_neighbour(nation, col, row, use_crossings, area, other_side(get_side(nation)));
}

}  // namespace game
