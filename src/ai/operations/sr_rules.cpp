// The computer's test of a strategic-redeployment destination and its hex tests.
#include "ai/operations/sr_rules.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "ai/operations/hex_counts.h"
#include "ai/operations/hex_predicates.h"
#include "ai/operations/movement_queries.h"
#include "ai/operations/sea_routes.h"
#include "ai/strategy/hex_lists.h"
#include "ai/strategy/threats.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/redeploy.h"
#include "play/supply.h"

namespace game {

namespace {

// Any one of these bits lets a hex base air or class 4 counters in sr_destination_ok; a hex with
// none of them needs an airbase counter.
constexpr std::uint32_t base_places = terrain_capital | terrain_objective | terrain_port | terrain_city |
                                      terrain_dual_city | terrain_dual_port;
constexpr std::uint32_t terrain_east_land_front = 1u << 13;
constexpr int air_hop_limit = 8;
// Compared with >, so a port already holding 35 naval factors passes and one holding 36 is
// refused.
constexpr int fleet_port_limit = 35;

const hex_record& hex_at(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

int status_of(int nation) { return nation_table[static_cast<std::size_t>(nation)].status; }

bool holds_ground(int col, int row) {
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground) return true;
  }
  return false;
}

bool holds_replacement(int col, int row) {
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground && u->type_rec != nullptr && u->type_rec->ground_class == class_replacement) return true;
  }
  return false;
}

bool holds_airbase(int col, int row) {
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_airbase) return true;
  }
  return false;
}

// Directions 1..6 across a land or crossing hexside onto a valid hex.
template <class Visit>
bool any_counted_neighbour(int col, int row, Visit visit) {
  // Tested before hex_at indexes the map, so callers may pass a position off the map and get
  // false.
  if (!is_map_position(col, row)) return false;
  for (int d = 1; d <= 6; ++d) {
    // A hexside that is neither land nor a crossing is skipped, so hexes that touch only across
    // such a side never reach visit.
    if (!has_side(land_sides(hex_at(col, row)), d) && is_crossing_hexside(col, row, d) == 0) continue;
    int c = col;
    int r = row;
    step_hex(c, r, d);
    // visit sees valid hexes only, which is why the tests passed in can index the map without a
    // check of their own. The walk stops at the first hit.
    if (is_valid_hex(c, r) != 0 && visit(c, r)) return true;
  }
  return false;
}

// Indexes the map unchecked; callers pass neighbours already found valid.
bool hostile_controller(int col, int row, int nation, int area) {
  return are_enemies(hex_controller(hex_at(col, row)), nation, area) != 0;
}

bool axis_home_threat(int col, int row, int area) {
  return phasing_side == 2 && is_axis_home_area(area) != 0 && sr_threatened_hex(col, row) != 0;
}

// Germany's North Africa limit for a move of `factors` German-controlled factors.
bool africa_limit_broken(int nation, int from_col, int from_row, int col, int row, int factors) {
  // Only a move entering North Africa from outside is measured; one that starts there adds nothing
  // to the total. The limit itself may be reached: with a limit of 10 and 8 factors present,
  // moving 2 is allowed (10 < 10 fails) and moving 3 is not (10 < 11).
  return nation == 5 && is_north_africa_hex(col, row) != 0 && is_north_africa_hex(from_col, from_row) == 0 &&
         german_africa_limit() < factors + german_factors_in_africa();
}

bool lent_italian_air(const unit_node* u) {
  // Italian by nationality but controlled by Germany; the two fields differ only while the counter
  // is lent.
  return u != nullptr && u->kind == kind_air && u->nation == 5 && u->nationality == 6;
}

// For land, a safe path is tried first, and only air falls back on plain distance, which ignores
// what lies between. For sea, a direct route is tried before one with a transit leg; the hexes
// found are dropped because only success matters here. Other route values pass untested.
bool route_found(int col, int row, int from_col, int from_row, int nation, int area, int side, int unit_class,
                 int nationality, int route) {
  if (route == sr_route_land) {
    if (has_safe_path_between(col, row, from_col, from_row, nation, nationality) != 0) return true;
    return unit_class == 0 && hex_distance(col, row, from_col, from_row) <= air_hop_limit;
  }
  if (route == sr_route_sea) {
    int ec = 0, er = 0, tc = 0, tr = 0, dc = 0, dr = 0;
    if (find_sea_route(from_col, from_row, col, row, nation, ec, er, dc, dr, area, side, nationality) != 0) return true;
    return find_transit_route(from_col, from_row, col, row, nation, ec, er, tc, tr, dc, dr, area, side, nationality) !=
           0;
  }
  return true;
}

}  // namespace

// Runs as a chain of refusals, the route search coming last, after the tests on the destination
// itself. The numbered groups share nothing except `judged`, which group 19 may change for the
// groups after it.
int sr_destination_ok(int col, int row, int from_col, int from_row, int nation, int area, int side, int mode,
                      int unit_class, int factors, int nationality, int empty_only, int route) {
  data_hooks.show_prompt("");
  // Both ends are checked here because later tests index the map with them directly.
  if (is_valid_hex(col, row) == 0 || !is_map_position(from_col, from_row)) return 0;
  const hex_record& hex = hex_at(col, row);
  const int owner = hex_owner(hex);
  // 1-3: the side's own quiet hex, empty when asked.
  if (effective_side(hex_controller(hex)) != side) return 0;
  if (hex_adjacent_to_enemy(nation, col, row, 0) != 0) return 0;
  // In ground mode a hex with a replacement counter counts as empty, even if other ground counters
  // stand there too.
  if (empty_only != 0 && holds_ground(col, row) && !(mode == sr_mode_ground && holds_replacement(col, row))) return 0;
  // 4-7: room and a base for the class.
  if (unit_class != 0 && unit_class != 4 && unit_class != 5 && ground_stack_state(nation, col, row) != 0) return 0;
  if ((unit_class == 0 || unit_class == 4) && (hex.terrain & base_places) == 0 && !holds_airbase(col, row)) return 0;
  if (unit_class == 0 && air_room(col, row, nation) < factors) return 0;
  if (unit_class == 5 && ((hex.terrain & terrain_port) == 0 || naval_factors_in_hex(col, row) > fleet_port_limit ||
                          naval_room(col, row) < factors)) {
    return 0;
  }
  // 8-14: the Allies' own limits.
  if (side == 1) {
    if (allied_contact_barred(col, row, nation) != 0) return 0;
    if (unit_class == 3 && turn_number >= 12 && hex_has_naval_unit(col, row) != 0) return 0;
  }
  if (nationality == 2 && unit_class == 3 && turn_number < 12 && is_british_replacement_hex(col, row) == 0) return 0;
  if (side == 1) {
    // Distance below 2 covers hex (13, 14) itself and the six around it.
    if (unit_class == 3 && nationality == 1 && hex_distance(col, row, 13, 14) < 2) return 0;
    if (unit_class == 0 && nationality == 2 && turn_number < 12 && owner == 1) return 0;
    if (col == 13 && row == 12 && holds_ground(col, row)) return 0;
    if (turn_number == 2 && nationality == 1 && ((col == 13 && row == 13) || (col == 14 && row == 14))) return 0;
  }
  // 15-16: the Axis and Poland.
  if (side == 2) {
    // All the conditions must hold to refuse: while 15 is conquered, ussr_may_declare is 0 and
    // nations 5 and 4 are not mutually at war, counters committed to area 15 may go only to hexes
    // 15 owns.
    if (status_of(15) == status_conquered && ussr_may_declare == 0 && area == 15 && owner != 15 &&
        !mutually_at_war(5, 4)) {
      return 0;
    }
    if (turn_number == 2 && (hex_flags(hex) & flag_region) != 0 && owner == 15) return 0;
  }
  // 17: airborne keep away from every enemy counter.
  if (mode == sr_mode_airborne) {
    ai_all_targets = 1;
    if (any_counted_neighbour(col, row, [&](int c, int r) { return is_hostile_hex(nation, c, r, area) != 0; })) {
      return 0;
    }
  }
  // 18: a minor's counter.
  if (nationality > major_count && nationality < nation_count) {
    // A minor that is an ally follows its own hex rule; in any other status its counters stay on
    // hexes their own nation owns. Majors are excluded by the range test.
    if (status_of(nationality) == status_minor_ally) {
      if (minor_ally_hex_ok(col, row, nationality) == 0) return 0;
    } else if (owner != nationality) {
      return 0;
    }
  }
  // 19: Germany's North Africa limit; a lent Italian air counter may still go as Italy's.
  int judged = nation;
  // The controller the remaining tests assume. It differs from `nation` only when a German move
  // over the Africa limit can go as Italy's, which takes a lent Italian air counter and an Italian
  // SR left. The counter itself is untouched here.
  if (africa_limit_broken(nation, from_col, from_row, col, row, factors)) {
    if (!(unit_class == 0 && nationality == 6 && srs_left[6] > 0)) return 0;
    judged = 6;
  }
  // 20-21.
  if ((judged == 1 || judged == 2) && anglo_french_allows(col, row, judged) == 0) return 0;
  if (side == 1 && judged != 4 && (hex.terrain & terrain_east_land_front) != 0) return 0;
  // 22: the route.
  return route_found(col, row, from_col, from_row, judged, area, side, unit_class, nationality, route) ? 1 : 0;
}

// Looks only at the first counter in the start hex, so it must be asked while the moving counter
// still heads that list. It repeats the limit test of sr_destination_ok with the counter's own
// factors, so both reach the same answer for that counter.
int africa_hand_back_due(int from_col, int from_row, int col, int row) {
  if (!is_map_position(from_col, from_row) || !is_map_position(col, row)) return 0;
  const unit_node* u = hex_at(from_col, from_row).units;
  // The lent test also rejects an empty hex, so type_rec is read only through a real counter.
  if (!lent_italian_air(u) || u->type_rec == nullptr || srs_left[6] <= 0) return 0;
  return africa_limit_broken(5, from_col, from_row, col, row, u->type_rec->factors) ? 1 : 0;
}

int apply_africa_hand_back(int from_col, int from_row, int col, int row) {
  if (africa_hand_back_due(from_col, from_row, col, row) == 0) return 0;
  // No checks are needed here: a due hand-back has proved the position valid and the list
  // non-empty. Once the nation is 6 the counter is no longer lent, so a second call returns 0.
  hex_map[static_cast<std::size_t>(from_col)][static_cast<std::size_t>(from_row)].units->nation = 6;
  return 1;
}

// Moving 3 factors takes at least 9 naval factors of the phasing side in the port.
int port_can_escort(int col, int row, int area, int factors) {
  if (!is_map_position(col, row)) return 0;
  return side_naval_factors_in_hex(phasing_side, col, row) >= 3 * factors && on_nation_water_front(col, row, area) != 0
             ? 1
             : 0;
}

int sr_threatened_hex(int col, int row) { return hex_under_threat(col, row, phasing_side); }

// A threatened Axis home hex or a hostile-controlled neighbour settles it at once. Failing those,
// a hex without ground counters still counts when a neighbour is adjacent to the enemy, while a
// garrisoned one does not.
int sr_front_hex(int col, int row, int nation, int area) {
  if (!is_map_position(col, row)) return 0;
  if (axis_home_threat(col, row, area)) return 1;
  if (any_counted_neighbour(col, row, [&](int c, int r) { return hostile_controller(c, r, nation, area); })) return 1;
  if (holds_ground(col, row)) return 0;
  return any_counted_neighbour(col, row, [&](int c, int r) { return hex_adjacent_to_enemy(nation, c, r, 0) != 0; })
             ? 1
             : 0;
}

// Applies much the same front test to each neighbour, looking two hexes out in total. A hex that
// itself borders hostile control also returns 1, so this result does not rule out the front line.
int sr_second_line_hex(int col, int row, int nation, int area) {
  return any_counted_neighbour(col, row, [&](int nc, int nr) {
           if (hostile_controller(nc, nr, nation, area) || hex_adjacent_to_enemy(nation, nc, nr, 0) != 0 ||
               axis_home_threat(nc, nr, area)) {
             return true;
           }
           // Mirrors sr_front_hex: adjacency to the enemy one hex further on counts only if this
           // neighbour has no ground counter.
           const bool empty = !holds_ground(nc, nr);
           return any_counted_neighbour(nc, nr, [&](int c, int r) {
             return hostile_controller(c, r, nation, area) || (empty && hex_adjacent_to_enemy(nation, c, r, 0) != 0);
           });
         })
             ? 1
             : 0;
}

int area_has_enemy_island_hex(int area, int side) {
  std::array<std::int32_t, candidate_capacity> cols{};
  std::array<std::int32_t, candidate_capacity> rows{};
  int count = 0;
  collect_area_hexes(cols.data(), rows.data(), area, count);
  for (int i = 0; i < count; ++i) {
    const int c = cols[static_cast<std::size_t>(i)];
    const int r = rows[static_cast<std::size_t>(i)];
    if (!is_map_position(c, r) || is_island_or_beach_hex(c, r) == 0) continue;
    // Control by anyone not on `side` counts, not just by the opposing side.
    if (get_side(hex_controller(hex_at(c, r))) != side) return 1;
  }
  return 0;
}

}  // namespace game
