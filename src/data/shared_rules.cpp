// Front-option and supply-source queries shared by the path search and later rules.
#include "data/shared_rules.h"

#include <algorithm>

#include "data/geometry.h"
#include "data/hooks.h"
#include "data/path_search.h"
#include "data/rules.h"
#include "data/state.h"

namespace game {
// Answers yes-or-no and counting questions about hexes, nations and counters by reading the shared
// map and nation table. Most hex queries fetch the hex through one bounds-checked lookup and walk
// its counter stack with a small test, so a position off the map usually gives a plain answer
// instead of a bad access. Neighbour queries first build a mask of passable sides, then look
// across each one. Nothing here moves counters; apart from clearing selection marks, the functions
// leave the map and nation table as they are.
int front_is_pass(int nation, int front_mask) {
  if (nation < 0 || nation >= nation_count) return 0;
  const auto& options = nation_table[static_cast<std::size_t>(nation)].front_options;
  // The option array is East, West, Mediterranean; the mask bits are 1 West, 2 East, 4 Med.
  if ((front_mask & front_west) && options[1] != option_pass) return 0;
  // Mask 6 is East plus Mediterranean, so options[0] and options[2] must both be pass and
  // options[1] is not looked at.
  if ((front_mask & front_east) && options[0] != option_pass) return 0;
  if ((front_mask & front_med) && options[2] != option_pass) return 0;
  // A mask with none of the three bits also ends here and counts as pass.
  return 1;
}

// Looks across each land side, and each crossing side if `crossings` is not 0, for a counter at
// war with the nation. The position must be on the map, as it is used as an index directly.
int enemy_adjacent_on_pass_front(int nation, int col, int row, int crossings) {
  const hex_record& hex = hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
  const int sides = land_sides(hex) | (crossings ? crossing_sides(hex) : 0);
  for (int d = 1; d <= 6; ++d) {
    if (!has_side(sides, d)) continue;
    // step_hex changes its arguments, so each direction starts from fresh copies.
    int c = col;
    int r = row;
    step_hex(c, r, d);
    if (!is_valid_hex(c, r)) continue;
    const hex_record& next = hex_map[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
    // The fronts are those of the neighbour, not of the hex asked about, which matters along a
    // front boundary.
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

// Limits nation 1 to three source hexes through turn 11; other nations, and turns from 12 on, are
// not limited.
int is_allowed_supply_source(int col, int row, int nation) {
  if (nation != 1 || turn_number >= 12) return 1;
  // Once side 2 controls hex (13, 14), the limit is lifted early.
  if (get_side(hex_controller(hex_map[13][14])) == 2) return 1;
  return (col == 13 && row == 14) || (col == 15 && row == 29) || (col == 35 && row == 33);
}

}  // namespace game

// The movement and combat queries.
namespace game {

namespace {

// Null for a position off the map; callers test it and choose their own answer for that case.
const hex_record* hex_ptr(int col, int row) {
  if (!is_map_position(col, row)) return nullptr;
  return &hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

nation_record& nation_ref(int n) { return nation_table[static_cast<std::size_t>(n)]; }

// Reads a's record only, so the order of the arguments matters. The mask removes flag bits stored
// in the same value, and a bad nation number gives relation_none.
int relation_toward(int a, int b) {
  if (a < 0 || a >= nation_count || b < 0 || b >= nation_count) return relation_none;
  return nation_ref(a).relations[static_cast<std::size_t>(b)] & relation_mask;
}

int alignment_of(int n) { return n >= 0 && n < nation_count ? nation_ref(n).setup_order : 0; }

// Stops at the first counter that passes the test. An empty hex and a position off the map both
// give 0.
template <class Take>
int any_unit(int col, int row, Take take) {
  const hex_record* hex = hex_ptr(col, row);
  if (hex == nullptr) return 0;
  for (const unit_node* u = hex->units; u != nullptr; u = u->next) {
    if (take(*u)) return 1;
  }
  return 0;
}

// The neighbour across side d when it is a valid hex.
bool neighbour(int col, int row, int d, int& c, int& r) {
  // c and r are set even when the result is false, so callers use them only after a true one.
  c = col;
  r = row;
  step_hex(c, r, d);
  return is_valid_hex(c, r) != 0;
}

int unit_factors(const unit_node& u) { return u.type_rec != nullptr ? u.type_rec->factors : 0; }

// The mask bits and the option array are ordered differently: West is index 1, East 0, and
// anything else falls to index 2.
int option_for_mask_bit(int bit) { return bit == front_west ? 1 : (bit == front_east ? 0 : 2); }

}  // namespace

// Narrower than mutually_at_war: a nation is not at war with itself here, and numbers outside
// 1..41, such as 42, give 0.
int nations_at_war(int a, int b) {
  if (a == b || a < 1 || a > 41 || b < 1 || b > 41) return 0;
  return mutually_at_war(a, b) ? 1 : 0;
}

// Equal masks match at once, even when both are 0. A shared Mediterranean bit is enough by itself.
// With only West or East shared, front_extra must be set in both or in neither: West against West
// plus front_extra gives 0.
int sea_areas_compatible(int a, int b) {
  if (a == b) return 1;
  const int shared = a & b & (front_west | front_east | front_med);
  if (shared == 0) return 0;
  if (shared & front_med) return 1;
  return ((a & front_extra) != 0) == ((b & front_extra) != 0) ? 1 : 0;
}

int hex_has_bridgehead(int col, int row) {
  return any_unit(col, row, [](const unit_node& u) { return u.kind == kind_bridgehead; });
}

void clear_unit_marks() {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      bool cleared = false;
      for (unit_node* u = hex_map[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].units; u; u = u->next) {
        if (u->selected != 0) {
          u->selected = 0;
          cleared = true;
        }
      }
      // Redraws a hex once, after its whole stack is done, and only if a mark was removed.
      if (cleared) data_hooks.redraw_hex(c, r);
    }
  }
}

// The rules are tried in order and the first that applies decides, so moving one can change the
// answer. A position off the map or an unknown controller is not friendly.
int is_friendly_hex(int n, int col, int row) {
  const hex_record* hex = hex_ptr(col, row);
  if (hex == nullptr || n < 0 || n >= nation_count) return 0;
  const int k = hex_controller(*hex);
  if (k >= nation_count) return 0;
  if (k == n || relation_toward(n, k) == relation_allied) return 1;
  const int alignment = alignment_of(n);
  const bool ussr_conquered = nation_ref(4).status == status_conquered;
  if (alignment == 2 && is_axis_minor_ally(k) && !ussr_conquered) {
    // This branch always returns, so the later rules are not reached for such a pair. The hex is
    // unfriendly only when its controller is at war with nation 4 and nation 5 is not.
    return mutually_at_war(k, 4) && !mutually_at_war(5, 4) ? 0 : 1;
  }
  if (n == 6 && k == 40) return relation_toward(5, 6) == relation_allied ? 1 : 0;
  if (n == 5 && k == 40) return 1;
  if (n == 6 && nation_ref(6).status == status_conquered && k == 5) return 1;
  const int k_alignment = alignment_of(k);
  // Needs all of it: alignment 1 against 5, n being nation 2 or allied to it, and an enemy in
  // common.
  if (alignment == 1 && k_alignment == 5 && (n == 2 || relation_toward(n, 2) == relation_allied) &&
      common_enemy(n, k)) {
    return 1;
  }
  if (alignment == 2 && k_alignment == 7 && common_enemy(n, k)) return 1;
  // Covers what the earlier branch leaves out once nation 4 is conquered, but for nation 5 alone.
  if (n == 5 && is_axis_minor_ally(k) && ussr_conquered) return 1;
  return 0;
}

int hex_has_naval_unit(int col, int row) {
  return any_unit(col, row, [](const unit_node& u) { return u.kind == kind_naval; });
}

int hex_has_marked_unit(int col, int row) {
  return any_unit(col, row, [](const unit_node& u) { return u.selected != 0; });
}

int unit_at_war_with(const unit_node* unit, int nation) {
  return unit != nullptr && mutually_at_war(unit->nation, nation) ? 1 : 0;
}

// One matching front is enough, so a mask without front bits gives 0. In front_is_attrition each
// named front must match, and such a mask gives 1.
int nation_has_offensive(int nation, int front_mask) {
  if (nation < 0 || nation >= nation_count) return 0;
  const auto& options = nation_ref(nation).front_options;
  for (int bit : {front_west, front_east, front_med}) {
    if ((front_mask & bit) && options[static_cast<std::size_t>(option_for_mask_bit(bit))] == option_offensive) {
      return 1;
    }
  }
  return 0;
}

int front_is_attrition(int nation, int front_mask) {
  if (nation < 0 || nation >= nation_count) return 0;
  const auto& options = nation_ref(nation).front_options;
  for (int bit : {front_west, front_east, front_med}) {
    if ((front_mask & bit) && options[static_cast<std::size_t>(option_for_mask_bit(bit))] != option_attrition) {
      return 0;
    }
  }
  return 1;
}

int is_axis_minor_ally(int nation) {
  return nation == 8 || nation == 10 || nation == 12 || nation == 16 || nation == 40 ? 1 : 0;
}

// Major nations pass at once. A minor passes as soon as one major is found toward which neither
// flag is set, so it is refused only if each major has a flag and the exception below fails for
// each.
int minor_may_act_in_hex(int nation, int col, int row) {
  if (nation <= major_count) return 1;
  if (nation >= nation_count) return 0;
  const hex_record* hex = hex_ptr(col, row);
  constexpr int flags = relation_declared_this_turn | relation_secondary_war;
  for (int i = 1; i <= major_count; ++i) {
    if ((nation_ref(nation).relations[static_cast<std::size_t>(i)] & flags) == 0) return 1;
    // The exception: in a hex the minor owns, a counter with that major's nationality lets it act
    // despite the flags.
    if (hex != nullptr && hex_owner(*hex) == nation &&
        any_unit(col, row, [i](const unit_node& u) { return u.nationality == i; })) {
      return 1;
    }
  }
  return 0;
}

int may_enter_enemy_hex(int col, int row, int nation) {
  const hex_record* hex = hex_ptr(col, row);
  if (hex == nullptr) return 0;
  // Judged by the start controller, so a change of control since then does not alter the answer.
  const int k = hex_start_controller(*hex);
  if (k >= nation_count) return 0;
  if (get_side(k) == get_side(nation)) return 0;
  if (is_axis_minor_ally(k) && nation == 5) return 0;
  return relation_toward(nation, k) != relation_allied && minor_ally_hex_ok(col, row, nation) ? 1 : 0;
}

// Steps through a fixed list of ten hexes, with i from 0 to 9; i = 3 gives (28, 3). Another index
// leaves col and row unchanged.
void get_finland_zone_hex(int i, int& col, int& row) {
  static constexpr int zone[10][2] = {{30, 0}, {29, 1}, {29, 2}, {28, 3}, {27, 3},
                                      {26, 3}, {25, 3}, {25, 2}, {25, 1}, {25, 0}};
  if (i < 0 || i > 9) return;
  col = zone[i][0];
  row = zone[i][1];
}

int count_hex_ground_units(int col, int row) {
  const hex_record* hex = hex_ptr(col, row);
  int n = 0;
  for (const unit_node* u = hex != nullptr ? hex->units : nullptr; u; u = u->next) n += u->kind == kind_ground;
  return n;
}

// Counts selected counters of any kind except airborne ground units and those with
// mission_dropped. Exactly one gives 0, two or more give 1.
int hex_has_two_attackers(int col, int row) {
  const hex_record* hex = hex_ptr(col, row);
  int n = 0;
  for (const unit_node* u = hex != nullptr ? hex->units : nullptr; u; u = u->next) {
    const bool airborne = u->kind == kind_ground && u->type_rec != nullptr && u->type_rec->ground_class == class_airborne;
    if (u->selected != 0 && u->mission != mission_dropped && !airborne) ++n;
  }
  return n > 1 ? 1 : 0;
}

// Goes through nations_at_war and so inherits its limit to nations 1..41, unlike the queries that
// call mutually_at_war directly.
int hex_has_enemy_of_kind(int nation, int col, int row, int kind) {
  return any_unit(col, row, [=](const unit_node& u) { return u.kind == kind && nations_at_war(u.nation, nation); });
}

int hex_has_enemy_ground(int nation, int col, int row) { return hex_has_enemy_of_kind(nation, col, row, kind_ground); }

int hex_has_enemy_unit(int nation, int col, int row) {
  return any_unit(col, row, [=](const unit_node& u) { return mutually_at_war(u.nation, nation); });
}

int hex_has_enemy_das(int nation, int col, int row) {
  return any_unit(col, row, [=](const unit_node& u) {
    return u.kind == kind_air && u.mission == mission_ground_support && mutually_at_war(u.nation, nation);
  });
}

int hex_has_idle_enemy_ground(int nation, int col, int row) {
  return any_unit(col, row, [=](const unit_node& u) {
    return u.kind == kind_ground && u.used == 0 && mutually_at_war(u.nation, nation);
  });
}

int hex_has_enemy_fleet9(int nation, int col, int row) {
  return any_unit(col, row, [=](const unit_node& u) {
    return u.kind == kind_naval && unit_factors(u) == 9 && mutually_at_war(u.nation, nation);
  });
}

// Counts from 1 at the top of the stack, which leaves 0 to mean the counter is not in this hex.
int unit_position_in_hex(const unit_node* node, int col, int row) {
  const hex_record* hex = hex_ptr(col, row);
  int i = 1;
  for (const unit_node* u = hex != nullptr ? hex->units : nullptr; u; u = u->next, ++i) {
    if (u == node) return i;
  }
  return 0;
}

int attack_group_moved(int col, int row, int mission, int& moved) {
  const hex_record* hex = hex_ptr(col, row);
  int found = 0;
  // Starts at 6 and only goes down: counters with moved 4 and 2 give 2. With no match it stays 6,
  // so the return value tells whether it means anything.
  moved = 6;
  for (const unit_node* u = hex != nullptr ? hex->units : nullptr; u; u = u->next) {
    if (u->kind != kind_ground || u->mission != mission) continue;
    found = 1;
    if (u->moved < moved) moved = u->moved;
  }
  return found;
}

// Searches column by column and reports the first hex that matches; col and row keep their values
// when none does.
int find_fleet_group(int& col, int& row, int key) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (any_unit(c, r, [key](const unit_node& u) { return u.kind == kind_naval && u.moved == key; })) {
        col = c;
        row = r;
        return 1;
      }
    }
  }
  return 0;
}

int is_crossing_hexside(int col, int row, int direction) {
  const hex_record* hex = hex_ptr(col, row);
  return hex != nullptr && has_side(crossing_sides(*hex), direction) ? 1 : 0;
}

// Free when the hex has no crossing sides. Otherwise, unless the sea-side exception applies, the
// nation or an ally must control both this hex and a neighbour across one of its crossings.
int may_cross_hexside(int col, int row, int nation, int direction) {
  const hex_record* hex = hex_ptr(col, row);
  if (hex == nullptr) return 0;
  const int crossings = crossing_sides(*hex);
  if (crossings == 0) return 1;
  // Sides run from 1 to 6, so the opposite is three away: 2 gives 5, and 5 gives 2 because 8 is
  // past the end.
  const int opposite = direction + 3 > 6 ? direction - 3 : direction + 3;
  if (has_side(ocean_sides2(*hex), opposite) && !has_side(ocean_sides(*hex), opposite)) return 1;
  if (!is_same_or_allied(nation, hex_controller(*hex))) return 0;
  for (int d = 1; d <= 6; ++d) {
    int c = 0;
    int r = 0;
    // Any crossing of the hex will do, not just the one in `direction`.
    if (!has_side(crossings, d) || !neighbour(col, row, d, c, r)) continue;
    if (is_same_or_allied(nation, hex_controller(*hex_ptr(c, r)))) return 1;
  }
  return 0;
}

int enemy_armor_over_hexside(int nation, int col, int row, int direction) {
  const hex_record* hex = hex_ptr(col, row);
  // A fortress hex is exempt whatever stands next to it.
  if (hex == nullptr || !has_side(land_sides(*hex), direction) || hex_landform(*hex) == landform_fortress) return 0;
  int c = col;
  int r = row;
  step_hex(c, r, direction);
  // The stepped position needs no test of its own, as any_unit answers 0 off the map.
  return any_unit(c, r, [nation](const unit_node& u) {
    return u.kind == kind_ground && u.type_rec != nullptr && u.type_rec->ground_class == class_armor &&
           mutually_at_war(u.nation, nation);
  });
}

// Takes the view of the hex's controller, so a change of control can change the result with no
// counter moved.
int hex_in_enemy_zoc(int col, int row) {
  const hex_record* hex = hex_ptr(col, row);
  if (hex == nullptr) return 0;
  const int controller = hex_controller(*hex);
  for (int d = 1; d <= 6; ++d) {
    if (enemy_armor_over_hexside(controller, col, row, d)) return 1;
  }
  return 0;
}

namespace {
// The neighbour walk behind the adjacency queries; each passes its own test for the counters. A
// `crossings` other than 0 adds the crossing sides to the land sides.
template <class Take>
int enemy_across(int col, int row, int crossings, Take take) {
  const hex_record* hex = hex_ptr(col, row);
  if (hex == nullptr) return 0;
  const int sides = land_sides(*hex) | (crossings != 0 ? crossing_sides(*hex) : 0);
  for (int d = 1; d <= 6; ++d) {
    int c = 0;
    int r = 0;
    if (has_side(sides, d) && neighbour(col, row, d, c, r) && any_unit(c, r, take)) return 1;
  }
  return 0;
}
}  // namespace

int enemy_adjacent(int nation, int col, int row, int crossings) {
  return enemy_across(col, row, crossings, [nation](const unit_node& u) { return mutually_at_war(u.nation, nation); });
}

int enemy_adjacent_marked(int nation, int col, int row, int crossings) {
  return enemy_across(col, row, crossings, [nation](const unit_node& u) {
    return u.kind == kind_ground && u.selected != 0 && mutually_at_war(u.nation, nation);
  });
}

int hex_neighbours_clear(int, int, int) { return 1; }

int has_adjacent_enemy_ground(int nation, int col, int row, int all_sides) {
  return enemy_across(col, row, all_sides, [nation](const unit_node& u) {
    return u.kind == kind_ground && nations_at_war(u.nation, nation);
  });
}

int enemy_air_within_4(int nation, int col, int row) {
  // The square is cut off at the map edges, so column 2 scans 0 to 6. The distance test then drops
  // its corners, and the centre hex itself is included.
  for (int c = std::max(0, col - 4); c <= std::min(map_cols - 1, col + 4); ++c) {
    for (int r = std::max(0, row - 4); r <= std::min(map_rows - 1, row + 4); ++r) {
      if (hex_distance(col, row, c, r) > 4) continue;
      if (any_unit(c, r, [nation](const unit_node& u) { return u.kind == kind_air && mutually_at_war(u.nation, nation); })) {
        return 1;
      }
    }
  }
  return 0;
}

// Gives 1 when no counter at war with the hex's controller is within 4 hexes, and also for a
// position off the map.
int bridgehead_far_from_enemy(int col, int row) {
  const hex_record* hex = hex_ptr(col, row);
  if (hex == nullptr) return 1;
  const int controller = hex_controller(*hex);
  const int owner = hex_owner(*hex);
  for (int c = std::max(0, col - 4); c <= std::min(map_cols - 1, col + 4); ++c) {
    for (int r = std::max(0, row - 4); r <= std::min(map_rows - 1, row + 4); ++r) {
      if (!is_valid_hex(c, r) || hex_distance(col, row, c, r) > 4) continue;
      const hex_record& other = *hex_ptr(c, r);
      if (hex_landform(other) == landform_ocean) continue;
      // Between owners 1 and 2 the other's hexes are ignored in both directions, even with an
      // enemy counter in them.
      if (owner == 1 && hex_owner(other) == 2) continue;
      if (owner == 2 && hex_owner(other) == 1) continue;
      if (any_unit(c, r, [controller](const unit_node& u) { return mutually_at_war(u.nation, controller); })) return 0;
    }
  }
  return 1;
}

// Each comparison adds 0 or 1: 5 is West plus Mediterranean and gives 2. front_extra is not
// counted.
int sea_area_count(int nibble) {
  return ((nibble & front_west) != 0) + ((nibble & front_east) != 0) + ((nibble & front_med) != 0);
}

int enemy_fleet_in_sea_area(int nibble, int nation) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      // The cheap mask test comes first, so stacks in unrelated waters are not walked.
      if (!sea_areas_compatible(water_fronts(*hex_ptr(c, r)), nibble)) continue;
      if (any_unit(c, r, [nation](const unit_node& u) { return u.kind == kind_naval && mutually_at_war(u.nation, nation); })) {
        return 1;
      }
    }
  }
  return 0;
}

namespace {
// The box is recognised by its owner, nation 3, and not by coordinates.
bool in_us_box(int col, int row) {
  const hex_record* hex = hex_ptr(col, row);
  return hex != nullptr && hex_owner(*hex) == 3;
}
}  // namespace

int on_same_sea_front(int col, int row, int col2, int row2) {
  const hex_record* a = hex_ptr(col, row);
  const hex_record* b = hex_ptr(col2, row2);
  if (a == nullptr || b == nullptr) return 0;
  // A box hex counts as lying on the West front, whichever of the two positions it is.
  if (in_us_box(col, row) && (water_fronts(*b) & front_west)) return 1;
  if (in_us_box(col2, row2) && (water_fronts(*a) & front_west)) return 1;
  return sea_areas_compatible(water_fronts(*a), water_fronts(*b));
}

// Links a box hex with a fixed set of edge hexes, in either order. In column 4, rows 0 to 9 and
// row 15 qualify, while row 12 does not.
int us_box_edge_link(int col, int row, int col2, int row2) {
  auto edge = [](int c, int r) {
    return (c == 4 && r == 15) || (c == 4 && r < 10) || (c == 0 && r > 5) || (r == 11 && c >= 0 && c <= 3);
  };
  if (in_us_box(col, row)) return edge(col2, row2) ? 1 : 0;
  if (in_us_box(col2, row2)) return edge(col, row) ? 1 : 0;
  return 0;
}

namespace {
// Scans for a port on a West land front whose controller has alignment 1 or is allied to nation 3.
// With `clear` set, a port with enemy ground units next to it, crossings included, is passed over
// and the search goes on.
int allied_west_port(bool clear) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      const hex_record& hex = *hex_ptr(c, r);
      if (!(land_fronts(hex) & front_west) || !(hex.terrain & terrain_port)) continue;
      const int k = hex_controller(hex);
      if (k >= nation_count || !(alignment_of(k) == 1 || relation_toward(k, 3) == relation_allied)) continue;
      if (clear && has_adjacent_enemy_ground(k, c, r, 1)) continue;
      return 1;
    }
  }
  return 0;
}
}  // namespace

int allied_west_port_exists() { return allied_west_port(false); }
int allied_west_port_clear() { return allied_west_port(true); }

// Only redraws; the mission of the counters stays as it is, so a second call redraws the same
// hexes.
void redraw_transported_hexes() {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (any_unit(c, r, [](const unit_node& u) { return u.mission == mission_transported; })) data_hooks.redraw_hex(c, r);
    }
  }
}

}  // namespace game
