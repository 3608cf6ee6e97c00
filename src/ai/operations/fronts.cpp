// The fronts of a nation: fixed tables.
#include "ai/operations/fronts.h"

#include "data/geometry.h"
#include "data/records.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"

namespace game {

namespace {

// Nation lookups come from fixed switches, with nation_table consulted only for nation 1, while
// the contact test scans a hex's six neighbours on the live map. Nothing here changes game state.
bool conquered(int nation) {
  return nation_table[static_cast<std::size_t>(nation)].status == status_conquered;
}

}  // namespace

int get_nation_fronts(int nation) {
  switch (nation) {
    // Both nations must be conquered to get 5, which is bits 1 and 4 together; with one conquered
    // the answer stays 1.
    case 1: return conquered(1) && conquered(40) ? 5 : 1;
    case 2: case 9: case 22: case 24: case 38: return 1;
    case 4: case 16: case 18: case 39: return 2;
    case 5: case 14: return 3;
    case 6: case 11: case 17: case 20: case 23: case 28: case 29: case 30: case 31: case 33:
    case 36: case 37: case 40: return 4;
    case 19: return 6;
    case 25: return 5;
    default: return 0;
  }
}

int uses_east_line_a(int nation) {
  switch (nation) {
    case 4: case 5: case 14: case 18: case 39: return 1;
    default: return 0;
  }
}

// Nation 4 is also in uses_east_line_a, so the two answers do not exclude each other.
int uses_east_line_b(int nation) {
  switch (nation) {
    case 4: case 16: case 19: return 1;
    default: return 0;
  }
}

}  // namespace game

namespace game {

int in_contact_with_enemy_major(int col, int row) {
  if (is_valid_hex(col, row) == 0) return 0;
  const int enemy_alignment = phasing_side == 2 ? 1 : 2;
  const hex_record& hex = hex_map[col][row];
  for (int d = 1; d <= 6; ++d) {
    if (!has_side(land_sides(hex), d) && is_crossing_hexside(col, row, d) == 0) continue;
    int c = col;
    int r = row;
    // step_hex moves c and r in place, so each direction starts from fresh copies of the centre
    // hex.
    step_hex(c, r, d);
    if (is_valid_hex(c, r) == 0) continue;
    const hex_record& next = hex_map[c][r];
    if (hex_controller(next) == 4 && ussr_may_declare == 0) continue;
    for (const unit_node* u = next.units; u != nullptr; u = u->next) {
      // The nation_count test must come before nation_table is indexed below.
      if (u->kind != kind_ground || u->nationality == 15 || u->nation >= nation_count) continue;
      if (nation_table[u->nation].setup_order == enemy_alignment) return 1;
    }
  }
  return 0;
}

}  // namespace game
