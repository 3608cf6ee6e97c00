// The computer opponent's area queries.
#include "ai/strategy/area_queries.h"

#include <algorithm>

#include "ai/operations/sea_zones.h"
#include "ai/strategy/areas.h"
#include "data/shared_rules.h"
#include "data/geometry.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/war.h"

namespace game {

namespace {

// Answers the computer's questions about nations and areas by reading the map, the nation table
// and the sea-zone totals; the code here changes none of them. An area is first reduced to its key
// hex, whose fronts, controller and owner then decide where a nation may serve. One bounded walk
// over the map does the counting for the three ground-strength sums, which differ only in the
// hexes and units they admit. The relation and conquest tests check nation numbers before
// indexing, so a number outside the table gives false.
const nation_record& nation_of(int n) { return nation_table[static_cast<std::size_t>(n)]; }
bool is_nation(int n) { return n >= 0 && n < nation_count; }

int hex_owner_at(int col, int row) { return hex_owner(hex_map[col][row]); }

bool in_area(const hex_record& hex, int area) {
  return hex_owner(hex) == area || (area == 39 && (hex_flags(hex) & flag_region) != 0);
}

// The sum of the ground factors of the hexes the test admits and the units the other admits.
template <typename HexTest, typename UnitTest>
int sum_ground(int col0, int col1, int row0, int row1, HexTest hex_ok, UnitTest unit_ok) {
  int sum = 0;
  // The upper bounds are exclusive and all four are clamped, so a box hanging over the map edge
  // counts only its part on the map, and an inverted box gives 0.
  col0 = std::max(col0, 0);
  row0 = std::max(row0, 0);
  col1 = std::min(col1, map_cols);
  row1 = std::min(row1, map_rows);
  for (int col = col0; col < col1; ++col) {
    for (int row = row0; row < row1; ++row) {
      const hex_record& hex = hex_map[col][row];
      if (!hex_ok(hex, row)) continue;
      for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
        if (u->kind == kind_ground && u->type_rec != nullptr && unit_ok(*u)) {
          sum += u->type_rec->factors;
        }
      }
    }
  }
  return sum;
}

// The key hex's word, or null when the area has none on the map.
const hex_record* key_hex_of(int area) {
  // The position must be known to lie on the map before its validity is asked and before it
  // indexes hex_map, so the order of the two tests matters.
  int col = -1;
  int row = -1;
  ai_target_hex(area, col, row);
  if (!is_map_position(col, row) || is_valid_hex(col, row) == 0) return nullptr;
  return &hex_map[col][row];
}

// The -1 for an area without a key hex is no nation number, so a comparison such as the one with 2
// in may_operate_in_nation simply fails.
int key_controller(int area) {
  const hex_record* h = key_hex_of(area);
  return h == nullptr ? -1 : hex_controller(*h);
}

int key_owner(int area) {
  const hex_record* h = key_hex_of(area);
  return h == nullptr ? -1 : hex_owner(*h);
}

}  // namespace

bool ai_at_war(int a, int b) { return is_nation(a) && is_nation(b) && mutually_at_war(a, b); }

// Only the first nation's entry for the other is read, so swapping the arguments consults a
// different table entry.
bool ai_allied_with(int nation, int other) {
  if (!is_nation(nation) || !is_nation(other)) return false;
  return (nation_of(nation).relations[static_cast<std::size_t>(other)] & relation_mask) == 2;
}

bool ai_conquered(int nation) { return is_nation(nation) && nation_of(nation).status == status_conquered; }

int ai_alignment(int nation) { return is_nation(nation) ? nation_of(nation).setup_order : 0; }

int get_target_hex_fronts(int area) {
  const hex_record* h = key_hex_of(area);
  // The fronts are the four bits from bit 12 up: a terrain word of 0x5000 gives 5, West plus
  // Mediterranean.
  return h == nullptr ? 0 : static_cast<int>((h->terrain >> 12) & 0xF);
}

int may_operate_in_nation(int nation, int area) {
  // This comes first, so a nation of alignment 0 is refused even its own area.
  if (!is_nation(nation) || ai_alignment(nation) == 0) return 0;
  if (area == 0 || (area == nation && area != 41)) return 1;
  const int fronts = get_target_hex_fronts(area);
  const bool west = (fronts & front_west) != 0;
  const bool east = (fronts & front_east) != 0;
  const bool med = (fronts & front_med) != 0;
  const int owner = key_owner(area);
  // Shared by nations 1, 2 and 41. While 4 and 5 are at war, areas 8 and 16 are closed whatever
  // their fronts; otherwise a West or Mediterranean front is enough.
  auto british_rule = [&] {
    if (ai_at_war(4, 5) && (area == 8 || area == 16)) return 0;
    return west || med ? 1 : 0;
  };
  switch (nation) {
    case 1: {
      if (key_controller(area) == 2) {
        for (int a : {2, 23, 25, 30, 31, 32, 36}) {
          if (a == area) return 0;
        }
      }
      return british_rule();
    }
    case 2:
    case 41: return british_rule();
    // An area on the Mediterranean front alone opens to 3 once 2 is conquered; with fronts 5 the
    // West bit is enough by itself.
    case 3: return west || (med && ai_conquered(2)) ? 1 : 0;
    case 4:
      if (east || owner == 16) return 1;
      if (get_area_side(15) == 1 && ai_at_war(4, 5) && (area == 5 || area == 12)) return 1;
      if (ai_at_war(4, 5) && area == 8) return 1;
      return 0;
    case 5:
      // These limits hold only while 6 has no alliance with 5 in its own entry: a Mediterranean
      // area not owned by 16 then needs 6 conquered, and area 40 needs 1 or 6 conquered.
      if (!ai_allied_with(6, 5)) {
        if (med && owner != 16 && !ai_conquered(6)) return 0;
        if (area == 40 && !ai_conquered(1) && !ai_conquered(6)) return 0;
      }
      return 1;
    case 6:
      // Ownership by 16 refuses before the area 40 exception, which ignores the fronts while 1 is
      // unconquered.
      if (owner == 16) return 0;
      if (area == 40 && !ai_conquered(1)) return 1;
      if (area == 20 && !ai_conquered(20)) return 0;
      return med ? 1 : 0;
    case 8: return area == 8 || area == 11 || area == 20 ? 1 : 0;
    case 10: return area == 4 || area == 10 || area == 41 ? 1 : 0;
    case 12:
    case 16: {
      const int own = nation;
      for (int a : {3, 4, own, 20, 39, 41, 42}) {
        if (a == area) return 1;
      }
      return 0;
    }
    case 40: {
      if (ai_allied_with(40, 5) || ai_allied_with(40, 6) || area == 40) return 1;
      if (is_nation(owner) && nation_of(owner).controller == 40) return 1;
      return 0;
    }
    default: return 0;
  }
}

int get_effective_nation(int area) {
  int n = area;
  switch (area) {
    case 36: n = hex_owner_at(19, 32); break;
    case 25: n = hex_owner_at(4, 26); break;
    case 42: n = hex_owner_at(34, 7); break;
    case 41: n = hex_owner_at(29, 3); break;
    case 23: n = hex_owner_at(34, 32); break;
    case 3: n = 4; break;
    case 40:
      if (!ai_conquered(1)) n = 1;
      break;
    case 30:
      if (phasing_side == 1) n = 29;
      break;
    default: break;
  }
  // A hex owner outside the table is handed back as it is, because the tests below index the
  // table.
  if (!is_nation(n)) return n;
  // Conquest is tested before the two rules after it and followed one step only: area 3 becomes 4,
  // and a conquered 4 becomes its controller, with no further look at that controller.
  if (ai_conquered(n)) return nation_of(n).controller;
  if (n == 39 && ai_at_war(4, 39)) return 4;
  if (is_axis_minor_ally(n) != 0 && ai_allied_with(n, 5)) return 5;
  return n;
}

int ai_may_target_nation(int nation) {
  // A nonzero flag grants every number, even 4 itself; the checks below count only while it is 0.
  if (ussr_may_declare != 0) return 1;
  if (nation == 4 || !is_nation(nation)) return 0;
  if ((nation_of(4).relations[static_cast<std::size_t>(nation)] & relation_mask) == 2) return 0;
  if (borders_russia(nation) == 0) return 0;
  if (has_axis_garrison(nation) != 0) return 0;
  return 1;
}

int ai_may_attack_nation(int nation, int target) {
  if (target == 39 && (get_area_side(39) == 0 || ai_at_war(nation, 39))) return 0;
  if ((target == 21 || target == 26) && get_area_side(target) == 0) return 0;
  if (target == 1 && nation == 6 && !ai_at_war(6, 1) && !ai_conquered(1)) return 0;
  return 1;
}

int get_min_defence_level(int area) {
  const bool axis_phasing = phasing_side == 2;
  // Each side has four consecutive totals: entries 0 to 3 for side 1, entries 4 to 7 for side 2.
  const int base = 4 * (other_side(phasing_side) - 1);
  auto e = [&](int k) { return sea_zone_factors[static_cast<std::size_t>(base + k)]; };
  const int e0 = e(0);
  const int e1 = e(1);
  const int e2 = e(2);
  const int e3 = e(3);
  const int area15 = ussr_may_declare != 0 ? 3 : 18;
  const int area17 = e2 / 9 + e3 / 9;
  switch (area) {
    // Each quotient is rounded down by itself: with e2 = 13, e3 = 11 and the Axis phasing, this is
    // 2 + 1 + 9 = 12, while dividing the sum would give 13.
    case 1: return e2 / 6 + e3 / 6 + (axis_phasing ? 9 : 6);
    case 2: return axis_phasing ? e2 / 6 + 3 : e2 / 3 + 12;
    case 4: return ai_conquered(4) && axis_phasing ? 45 : 0;
    case 5: return turn_number == 2 ? 16 : e2 / 6 + e0 / 6 + 6;
    case 6: return turn_number == 2 ? 14 : e3 / 6 + (axis_phasing ? 4 : 3);
    case 7: return axis_phasing ? 3 : area15;
    case 8: return 2;
    case 9: return 3;
    case 10: return ussr_may_declare != 0 ? 2 : 3;
    case 11: return axis_phasing ? e3 / 9 : area15;
    case 12: return 1;
    case 13: return axis_phasing ? 3 : area17;
    case 14: return e2 / 9 + e0 / 9;
    case 15: return area15;
    case 16: return ussr_may_declare != 0 ? 3 : e1 / 9 + 1;
    case 17: return area17;
    case 18: return e0 / 9;
    case 19: return e1 / 9 + e3 / 9;
    case 20: return e3 / 9;
    case 23: return e3 / 18;
    case 25: return e2 / 12 + e3 / 12;
    case 28: return e3 / 12;
    case 29: return e3 / 9 + 2;
    case 30: return e3 / 9 + 3;
    case 31: return e3 / 12;
    case 32: return 1;
    case 33: return e3 / 12;
    case 35: return 1;
    case 36: return e3 / 12 + (axis_phasing ? 1 : 2);
    case 37: return e3 / 12;
    case 38: return e2 / 12;
    case 40: return e3 / 9;
    case 41: return ai_conquered(4) ? 0 : 3;
    case 42: return ai_conquered(4) ? 0 : 2;
    default: return 0;
  }
}

int sum_side_ground_in_fronts(int front_mask, int side) {
  return sum_ground(
      1, map_cols, 1, map_rows, [&](const hex_record& h, int) { return (land_fronts(h) & front_mask) != 0; },
      [&](const unit_node& u) { return get_side(u.nationality) == side; });
}

// Rows below 12 are left out for area 2, as in sum_side_ground_in_area; the two must agree if
// their totals are to be compared.
int sum_nation_ground_in_area(int area, int nation) {
  return sum_ground(
      1, map_cols, 1, map_rows,
      [&](const hex_record& h, int row) { return in_area(h, area) && !(area == 2 && row > 12); },
      [&](const unit_node& u) { return u.nation == nation; });
}

// The lower bounds are raised to 1 here because the shared walk would admit column 0 and row 0.
int sum_aligned_ground_in_box(int col0, int col1, int row0, int row1, int alignment) {
  return sum_ground(
      std::max(col0, 1), col1, std::max(row0, 1), row1, [](const hex_record&, int) { return true; },
      [&](const unit_node& u) { return ai_alignment(u.nationality) == alignment; });
}

}  // namespace game
