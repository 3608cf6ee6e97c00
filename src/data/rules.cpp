// Rule queries: sides, relations, stacking, factor sums, capitals.
#include "data/rules.h"

#include <algorithm>
#include <array>

#include "data/geometry.h"
#include "data/hooks.h"
#include "data/state.h"

namespace game {

namespace {

// Answers yes-or-no and counting questions about nations, hexes and stacks from the shared map,
// nation table, phase, turn and scenario, without changing the map or the table. Small guarded
// lookups come first: a bad nation number reads as an empty record and a position off the map as a
// null hex. The relation queries build on masked relation codes and nation status, with some
// answers taken from the data hooks. Factor and room queries walk a unit list through one summing
// template, and room is capacity less that sum.
bool is_nation(int n) { return n >= 0 && n < nation_count; }

// The nation's record; an empty one for a number outside 0..42.
const nation_record& nation_at(int n) {
  static const nation_record none{};
  return is_nation(n) ? nation_table[static_cast<std::size_t>(n)] : none;
}

int status_of(int n) { return nation_at(n).status; }

// Reads only a's entry about b, so the result can differ from relation_of(b, a). The mask drops
// the flag bits: a stored 0x11, war declared this turn, comes back as 1.
int relation_of(int a, int b) {
  if (!is_nation(a) || !is_nation(b)) return relation_none;
  return nation_table[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] &
         relation_mask;
}

// Each of a and b is x or y.
bool pair_is(int a, int b, int x, int y) { return (a == x && b == y) || (a == y && b == x); }

bool area_sides_differ(int a, int b) { return data_hooks.get_area_side(a) != data_hooks.get_area_side(b); }

bool is_one_of(int n, std::initializer_list<int> set) {
  return std::find(set.begin(), set.end(), n) != set.end();
}

const hex_record* hex_at(int col, int row) {
  return is_map_position(col, row) ? &hex_map[col][row] : nullptr;
}

bool hex_is(int col, int row, int c, int r) { return col == c && row == r; }

bool any_unit_of_kind(int col, int row, int kind) {
  const hex_record* hex = hex_at(col, row);
  if (hex == nullptr) return false;
  for (const unit_node* u = hex->units; u != nullptr; u = u->next) {
    if (u->kind == kind) return true;
  }
  return false;
}

// A unit without a type record counts as zero factors, so the sums can take any list.
int factors_of(const unit_node* unit) { return unit->type_rec != nullptr ? unit->type_rec->factors : 0; }

// The ten hexes of the Finnish zone.
constexpr std::array<std::array<int, 2>, 10> finnish_zone = {{
    {30, 0}, {29, 1}, {29, 2}, {28, 3}, {27, 3}, {26, 3}, {25, 3}, {25, 2}, {25, 1}, {25, 0},
}};

int distance_to_finnish_zone(int col, int row) {
  int best = 1000;
  for (const auto& hex : finnish_zone) best = std::min(best, hex_distance(hex[0], hex[1], col, row));
  return best;
}

struct capital {
  int nation, col, row;
};
constexpr std::array<capital, 29> capitals = {{
    {1, 13, 14},  {2, 12, 10},  {3, 0, 0},    {4, 34, 7},   {5, 20, 11},  {6, 18, 24},
    {7, 15, 12},  {8, 26, 24},  {9, 20, 8},   {10, 26, 3},  {11, 26, 29}, {12, 23, 18},
    {13, 15, 10}, {14, 20, 2},  {15, 25, 12}, {16, 28, 22}, {17, 6, 21},  {18, 24, 4},
    {19, 33, 26}, {20, 23, 21}, {21, 16, 14}, {22, 9, 7},   {24, 2, 21},  {30, 32, 38},
    {31, 36, 36}, {32, 37, 36}, {33, 36, 33}, {36, 15, 10}, {40, 12, 17},
}};

// Scans a 25 by 25 box around the hex and drops its corners beyond distance 12; 100 means nothing
// was found within 12. Enmity is judged by the hex's controller, not by the units in it: with
// units_only the hex must also hold some unit, whoever owns that unit.
int distance_to_enemy(int nation, int col, int row, bool units_only) {
  int best = 100;
  for (int i = col - 12; i <= col + 12; ++i) {
    for (int j = row - 12; j <= row + 12; ++j) {
      // The box can reach past the map edge, so this test must come before hex_map is indexed.
      if (!is_valid_hex(i, j)) continue;
      data_hooks.animate_turn_indicator();
      const int d = hex_distance(i, j, col, row);
      if (d > 12 || d >= best) continue;
      const hex_record& hex = hex_map[i][j];
      if (units_only && hex.units == nullptr) continue;
      if (mutually_at_war(hex_controller(hex), nation)) best = d;
    }
  }
  return best;
}

template <class Take>
int sum_factors(const unit_node* list, Take take) {
  int sum = 0;
  for (const unit_node* u = list; u != nullptr; u = u->next) {
    if (take(*u)) sum += factors_of(u);
  }
  return sum;
}

bool any_mission(const unit_node* list, int mission) {
  for (const unit_node* u = list; u != nullptr; u = u->next) {
    if (u->mission == mission) return true;
  }
  return false;
}

// Picks the pool slot whose first unit has the most factors without exceeding the request; units
// further down a slot are not looked at. If slots 1 to 4 start with 3, 4, 5 and 4 factors and 4
// are wanted, slot 4 wins, because an equal later slot replaces the earlier one.
int find_substitute(int nation, int factors, int kind) {
  if (!is_nation(nation)) return no_substitute;
  int best_slot = no_substitute;
  int best = 0;
  const nation_record& record = nation_table[static_cast<std::size_t>(nation)];
  for (int slot = 0; slot < pool_slot_count; ++slot) {
    const unit_node* first = record.slots[static_cast<std::size_t>(slot)];
    if (first == nullptr || first->kind != kind) continue;
    const int f = factors_of(first);
    if (f <= factors && f >= best) {
      best = f;
      best_slot = slot;
    }
  }
  // A unit of zero factors can pass the loop's test, but it is not accepted as a substitute.
  return best > 0 ? best_slot : no_substitute;
}

}  // namespace

// The side comes from the alignment, not from status or controller. An alignment outside 1..8, or
// a bad nation number, gives 0 for no side.
int get_side(int nation) {
  switch (nation_at(nation).setup_order) {
    case 1: case 3: case 5: case 6: return 1;
    case 2: case 4: case 7: case 8: return 2;
    default: return 0;
  }
}

// Any value but 2 gives 2, so side 0 also has 2 as its opposite.
int other_side(int side) { return side == 2 ? 1 : 2; }

// Both records must say at war; an entry on one side alone is not enough.
bool mutually_at_war(int a, int b) {
  return relation_of(a, b) == relation_at_war && relation_of(b, a) == relation_at_war;
}

// Each test below can only grant cooperation, and 0 is what remains when none matches. Most pairs
// are matched in either order, and the area-side hook is asked only after the pair itself has
// matched.
int nations_cooperate(int a, int b) {
  if (a == b) return 1;
  if (status_of(a) == status_intervened && get_side(a) == phasing_side) return 1;
  if (status_of(b) == status_intervened && get_side(a) == phasing_side) return 1;
  if (pair_is(a, b, 4, 39)) return 1;
  // Here it is a difference of the computer's area sides that lets two nations act together.
  for (const auto& p : {std::array{4, 10}, std::array{16, 39}, std::array{41, 10}, std::array{39, 10}}) {
    if (pair_is(a, b, p[0], p[1]) && area_sides_differ(a, b)) return 1;
  }
  if (pair_is(a, b, 15, 39) && status_of(15) == status_conquered && status_of(39) == status_conquered) {
    return 1;
  }
  for (const auto& p : {std::array{15, 5}, std::array{1, 5}}) {
    if (pair_is(a, b, p[0], p[1]) && area_sides_differ(a, b)) return 1;
  }
  for (const auto& p : {std::array{1, 7}, std::array{5, 7}}) {
    if (pair_is(a, b, p[0], p[1]) && status_of(7) == status_conquered && area_sides_differ(a, b)) {
      return 1;
    }
  }
  for (const auto& p : {std::array{6, 5}, std::array{6, 40}}) {
    if (pair_is(a, b, p[0], p[1]) && area_sides_differ(a, b)) return 1;
  }
  // The goal priorities decide which partner nation 21 gets. With priorities 1, 2, 3 for goals 1,
  // 7, 21 the pair 7 and 21 may qualify; with 2, 1, 3 it is 1 and 21. Equal priorities of 1 and 7
  // satisfy neither test.
  const int p1 = data_hooks.axis_goal_priority(1);
  const int p7 = data_hooks.axis_goal_priority(7);
  const int p21 = data_hooks.axis_goal_priority(21);
  const bool west_free = status_of(1) != status_conquered && status_of(21) != status_conquered;
  // Hex (15, 12) is nation 7's entry in the capitals table, so 7 must still control its capital.
  if (pair_is(a, b, 7, 21) && p21 > p7 && p7 > p1 && west_free && hex_controller(hex_map[15][12]) == 7) {
    return 1;
  }
  if (pair_is(a, b, 1, 21) && p21 > p1 && p7 < p1 && west_free) return 1;
  if (pair_is(a, b, 1, 40) && status_of(1) != status_conquered) return 1;
  const std::initializer_list<int> west_allies = {3, 4, 41, 42};
  if (is_one_of(a, west_allies) && is_one_of(b, west_allies)) return 1;
  return 0;
}

// Returns 1 when the hex is allowed. The limits bind only nations 1 and 2, through turn 11, and
// end as soon as either is conquered; a position off the map is not refused here.
int anglo_french_allows(int col, int row, int nation) {
  if (nation != 1 && nation != 2) return 1;
  if (status_of(1) == status_conquered || status_of(2) == status_conquered) return 1;
  if (turn_number > 11) return 1;
  const hex_record* hex = hex_at(col, row);
  if (hex == nullptr) return 1;
  const int partner = nation == 1 ? 2 : 1;
  if (nation == 2) {
    if (hex_controller(*hex) == 1 && hex_landform(*hex) == landform_fortress) return 0;
    if (nation_at(1).setup_order == 1 &&
        (hex_is(col, row, 13, 14) || hex_is(col, row, 13, 21) || hex_is(col, row, 12, 17))) {
      return 0;
    }
  } else {
    // Nation 1 is kept out of hexes owned by 2 and out of those of a nation that was held from the
    // start and is controlled by 2.
    const int owner = hex_owner(*hex);
    if (owner == 2) return 0;
    if (nation_at(owner).held_from_start != 0 && nation_at(owner).controller == 2) return 0;
  }
  // One unit of any kind under the partner's control closes the hex; nationality is not looked at.
  for (const unit_node* u = hex->units; u != nullptr; u = u->next) {
    if (u->nation == partner) return 0;
  }
  return 1;
}

// Nations outside the six listed are not restricted, even off the map, while the six get 0 there.
// In phases 6, 7 and 9 the wider in-play rule applies; in other phases a nation has its own hexes
// plus what the scenario adds.
int minor_ally_hex_ok(int col, int row, int nation) {
  if (!is_one_of(nation, {8, 10, 12, 16, 17, 19})) return 1;
  const hex_record* hex = hex_at(col, row);
  if (hex == nullptr) return 0;
  const int owner = hex_owner(*hex);
  const bool region = (hex_flags(*hex) & flag_region) != 0;
  const bool med_front = (land_fronts(*hex) & front_med) != 0;
  const bool in_play = phase == 6 || phase == 7 || phase == 9;
  const bool early_scenario = scenario == 1 || scenario == 4;  // 1939 and the campaign
  auto in_play_rule = [&]() -> bool {
    switch (nation) {
      case 8:
        return is_one_of(owner, {8, 11, 20}) || hex_is(col, row, 29, 25) ||
               hex_is(col, row, 28, 25) || hex_is(col, row, 28, 26);
      case 10: return owner == 10 || distance_to_finnish_zone(col, row) <= 7;
      case 12: return is_one_of(owner, {4, 12, 15, 20}) || region;
      case 16: return is_one_of(owner, {4, 16, 20}) || region;
      case 17: return region || med_front || owner == 4;
      // The list test at the top lets only nation 19 reach this default.
      default: return med_front || owner == 4;  // 19
    }
  };
  if (in_play) return in_play_rule() ? 1 : 0;
  switch (nation) {
    case 8:
      if (owner == 8) return 1;
      return !early_scenario && in_play_rule() ? 1 : 0;
    case 10:
      if (owner == 10) return 1;
      if (scenario == 2) return hex_is(col, row, 31, 0) || hex_is(col, row, 30, 1) ? 1 : 0;
      // Stricter than the in-play rule: a hex 7 away from the zone is refused here but accepted in
      // phases 6, 7 and 9.
      if (scenario == 3) return distance_to_finnish_zone(col, row) < 7 ? 1 : 0;
      return 0;
    case 12:
      if (owner == 12) return 1;
      if (early_scenario) return 0;
      return is_one_of(owner, {4, 15, 20}) || (region && owner != 16) ? 1 : 0;
    case 16:
      if (owner == 16) return 1;
      if (early_scenario) return 0;
      return owner == 4 || owner == 20 || region ? 1 : 0;
    case 17: return owner == 17 ? 1 : 0;
    default: return owner == 19 ? 1 : 0;  // 19
  }
}

// The order of a and b matters. With no mutual war and a not conquered, a 4 against b 5 fails the
// nation test on turn 2, while a 5 against b 4 passes it. A pair already mutually at war skips the
// first group and can get 1 only from the later tests.
int are_enemies(int a, int b, int c) {
  if (!mutually_at_war(a, b) && status_of(a) != status_conquered) {
    if (a == c && c > 6 && get_side(a) != get_side(b)) return 1;
    if ((b == 5 || b == 6) && (is_one_of(a, {1, 2, 3}) || (a == 4 && turn_number != 2))) return 1;
    if ((a == 5 || a == 6) && b >= 1 && b <= 4) return 1;
  }
  if (b == 4) {
    if (is_one_of(a, {16, 12, 8})) return 1;
    if (a == 10 && turn_number != 2 && allied_ai_kind == 3) return 1;
    if (a == 15 && relation_of(4, 15) != relation_allied) return 1;
  }
  // Side 2 needs strictly more than double side 1's ground total in area 5: 20 against 10 fails,
  // 21 against 10 passes.
  if (status_of(1) != status_conquered && (b == 1 || b == 2) && (a == 21 || a == 7) &&
      relation_of(2, a) != relation_allied && relation_of(1, a) != relation_allied &&
      data_hooks.sum_side_ground_in_area(5, 2) > 2 * data_hooks.sum_side_ground_in_area(5, 1)) {
    return 1;
  }
  if (scenario == 2 && phase == 1 && a == 4) return 1;
  return 0;
}

// Looks only across land sides, and across crossing sides too when crossings is nonzero. Any kind
// of unit counts, an airbase included, if its controlling nation is mutually at war with the given
// one.
int hex_adjacent_to_enemy(int nation, int col, int row, int crossings) {
  const hex_record* hex = hex_at(col, row);
  if (hex == nullptr) return 0;
  for (int d = 1; d <= 6; ++d) {
    if (!has_side(land_sides(*hex), d) && !(crossings != 0 && has_side(crossing_sides(*hex), d))) {
      continue;
    }
    // step_hex moves the coordinates it is given, so each direction starts from a fresh copy.
    int c = col, r = row;
    step_hex(c, r, d);
    if (!on_search_map(c, r)) continue;
    for (const unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) {
      if (mutually_at_war(u->nation, nation)) return 1;
    }
  }
  return 0;
}

// Hexes owned by nation 3 act as one box: a ground unit in any of them answers for all.
int hex_has_ground_unit(int col, int row) {
  const hex_record* hex = hex_at(col, row);
  if (hex == nullptr) return 0;
  if (hex_owner(*hex) == 3) return us_box_has_ground_unit();
  return any_unit_of_kind(col, row, kind_ground) ? 1 : 0;
}

int us_box_has_ground_unit() {
  for (int col = 0; col <= 4; ++col) {
    for (int row = 0; row <= 4; ++row) {
      if (hex_owner(hex_map[col][row]) == 3 && any_unit_of_kind(col, row, kind_ground)) return 1;
    }
  }
  return 0;
}

int hex_always_ok(int, int, int) { return 1; }

int dist_to_enemy_hex(int nation, int col, int row) { return distance_to_enemy(nation, col, row, false); }

int dist_to_enemy_units(int nation, int col, int row) {
  return distance_to_enemy(nation, col, row, true);
}

int stack_strength(const unit_node* list) {
  return sum_factors(list, [](const unit_node& u) {
    return u.kind == kind_ground || u.kind == kind_air || u.kind == kind_naval;
  });
}

int ground_factors_unmarked(int, const unit_node* list) {
  return sum_factors(list, [](const unit_node& u) {
    return u.kind == kind_ground && u.mission != mission_dropped && u.mission != mission_landed;
  });
}

// Complements air_factors_at_war: each ground-support air unit falls into exactly one of the two
// sums. For nation 15, a war between the unit's nation and 39 counts as its own.
int air_factors_not_at_war(int nation, const unit_node* list) {
  return sum_factors(list, [nation](const unit_node& u) {
    return u.kind == kind_air && u.mission == mission_ground_support &&
           !mutually_at_war(u.nation, nation) && !(nation == 15 && mutually_at_war(u.nation, 39));
  });
}

int air_factors_at_war(int nation, const unit_node* list) {
  return sum_factors(list, [nation](const unit_node& u) {
    return u.kind == kind_air && u.mission == mission_ground_support &&
           (mutually_at_war(u.nation, nation) || (nation == 15 && mutually_at_war(u.nation, 39)));
  });
}

// Once any unit is on ground support, only such units count; otherwise those that have not acted
// do. Kind is not tested, so the caller must pass a list of air units.
int intercept_air_factors(const unit_node* list) {
  if (any_mission(list, mission_ground_support)) {
    return sum_factors(list, [](const unit_node& u) { return u.mission == mission_ground_support; });
  }
  return sum_factors(list, [](const unit_node& u) { return u.used == 0; });
}

// Same choice as intercept_air_factors, except that without ground support the whole list counts,
// including units that have acted.
int committed_air_factors(const unit_node* list) {
  if (any_mission(list, mission_ground_support)) {
    return sum_factors(list, [](const unit_node& u) { return u.mission == mission_ground_support; });
  }
  return sum_factors(list, [](const unit_node&) { return true; });
}

int air_factors_in_hex(int col, int row) {
  const hex_record* hex = hex_at(col, row);
  if (hex == nullptr) return 0;
  return sum_factors(hex->units, [](const unit_node& u) { return u.kind == kind_air; });
}

int find_naval_substitute(int nation, int factors) { return find_substitute(nation, factors, kind_naval); }

int find_air_substitute(int nation, int factors) { return find_substitute(nation, factors, kind_air); }

int hex_has_airbase(int col, int row, int) { return any_unit_of_kind(col, row, kind_airbase) ? 1 : 0; }

// Each source adds 5, so a hex with both city flags and an airbase holds 15. The two special cases
// return before any of these are added.
int air_capacity(int col, int row, int nation) {
  const hex_record* hex = hex_at(col, row);
  if (hex == nullptr) return 0;
  if (hex_owner(*hex) == 3) return 400;
  if (hex_is(col, row, 19, 32)) return 5;
  int capacity = 0;
  if ((hex->terrain & terrain_city) != 0) capacity += 5;
  if ((hex->terrain & terrain_dual_city) != 0) capacity += 5;
  if (hex_has_airbase(col, row, nation)) capacity += 5;
  return capacity;
}

// Never negative: with capacity 15, 12 factors leave 3 and 17 leave 0. Hex (5, 1) reports 400
// whatever already stands there.
int air_room(int col, int row, int nation) {
  if (hex_is(col, row, 5, 1)) return 400;
  return std::max(0, air_capacity(col, row, nation) - air_factors_in_hex(col, row));
}

// Both port flags together give 72. Only naval factors use up the room.
int naval_room(int col, int row) {
  if (hex_is(col, row, 5, 1)) return 400;
  const hex_record* hex = hex_at(col, row);
  if (hex == nullptr) return 0;
  int capacity = 0;
  if (hex_owner(*hex) == 3) {
    capacity = 400;
  } else if (hex_is(col, row, 19, 32) || hex_is(col, row, 34, 32) || hex_is(col, row, 26, 32)) {
    capacity = 9;
  } else {
    if ((hex->terrain & terrain_port) != 0) capacity += 36;
    if ((hex->terrain & terrain_dual_port) != 0) capacity += 36;
  }
  const int naval = sum_factors(hex->units, [](const unit_node& u) { return u.kind == kind_naval; });
  return std::max(0, capacity - naval);
}

int ground_stack_limit(int, int col, int row) {
  const hex_record* hex = hex_at(col, row);
  if (hex == nullptr) return 0;
  if (hex_owner(*hex) == 3) return 99;
  // Tested before the (12, 10) case, so a bridgehead raises the limit to 5 there as well.
  if (any_unit_of_kind(col, row, kind_bridgehead)) return 5;
  if (hex_is(col, row, 12, 10)) {
    bool foreign_ground = false;
    for (const unit_node* u = hex->units; u != nullptr; u = u->next) {
      if (u->kind == kind_ground && u->nationality != 2) foreign_ground = true;
    }
    if (!foreign_ground) return 3;  // London takes a third British unit
  }
  return 2;
}

// Airborne units and units of nationality 0 take no stacking space; a ground unit without a type
// record still counts.
int stacking_unit_count(int col, int row) {
  const hex_record* hex = hex_at(col, row);
  if (hex == nullptr) return 0;
  int count = 0;
  for (const unit_node* u = hex->units; u != nullptr; u = u->next) {
    const bool airborne = u->type_rec != nullptr && u->type_rec->ground_class == class_airborne;
    if (u->kind == kind_ground && !airborne && u->nationality != 0) ++count;
  }
  return count;
}

// 0 means room is left, 1 exactly full, 2 overstacked: with a limit of 2, counts of 1, 2 and 3
// give 0, 1 and 2. Off the map both numbers are 0, which reads as full.
int ground_stack_state(int nation, int col, int row) {
  const int limit = ground_stack_limit(nation, col, row);
  const int count = stacking_unit_count(col, row);
  if (limit > count) return 0;
  return limit == count ? 1 : 2;
}

// Goes by owner, not controller, so a capital in enemy hands still counts. Nation 40 is answered
// without a scan.
bool has_own_capital_hex(int nation) {
  if (nation == 40) return true;
  for (const auto& column : hex_map) {
    for (const hex_record& hex : column) {
      if (hex_owner(hex) == nation && (hex.terrain & terrain_capital) != 0) return true;
    }
  }
  return false;
}

// Reads the fixed table, not the map. A nation with no entry, such as 23, leaves (-1, -1), which
// the caller must test before indexing the map.
void get_capital_hex(int nation, int& col, int& row) {
  col = -1;
  row = -1;
  for (const capital& c : capitals) {
    if (c.nation == nation) {
      col = c.col;
      row = c.row;
      return;
    }
  }
}

}  // namespace game
