// The computer's strategic redeployments by sea.
#include "ai/operations/sea_routes.h"

#include <cstddef>
#include <vector>

#include "ai/operations/hex_predicates.h"
#include "ai/operations/input.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/redeploy.h"
#include "play/state.h"
#include "play/supply.h"
#include "ui/event_loop.h"

namespace game {

namespace {

// Finds a sea route as a chain of an embarkation hex, if need be the transit port, and a port of
// arrival, then posts the clicks that carry the redeployment out. The searches read hex lists
// built by full map scans and held in one shared cache, whose parts are rebuilt when their
// arguments change. Outside a cache scope each search drops that cache first; inside one it lasts
// until forget_sea_routes, which must therefore follow a change of the map. ai_sr_by_sea tries the
// direct route before the one through the transit port.
struct hex_pos {
  int col = 0;
  int row = 0;
};

const hex_record& hex_at(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

bool is_port(int col, int row) { return (hex_at(col, row).terrain & terrain_port) != 0; }

// What the scans keep while a cache scope is open. Each part remembers the arguments it was
// made for and is rebuilt when they differ.
struct route_cache {
  // Nesting depth of the open scopes; at 0, begin_search empties the cache.
  int scopes = 0;

  // The ports that pass the port test, each with its "no enemy ground next to it" flag.
  bool have_ports = false;
  int port_nation = 0, port_area = 0, port_side = 0, port_nationality = 0;
  std::vector<hex_pos> ports;
  // Runs parallel to ports: quiet[i] belongs to ports[i], so both are cleared and filled together.
  std::vector<bool> quiet;

  // The embarkation hexes of a start: escort fleet, port test, overland path from the start.
  bool have_embarks = false;
  int embark_col = 0, embark_row = 0, embark_nation = 0, embark_area = 0, embark_side = 0, embark_nationality = 0;
  std::vector<hex_pos> embarks;

  // The overland tests from a destination to each port (-1 not made yet).
  bool have_reach = false;
  int reach_col = 0, reach_row = 0, reach_nation = 0, reach_nationality = 0;
  std::vector<signed char> reach;
};

route_cache cache;

void forget_all() {
  // The depth is carried over the reset, so that the destructors of scopes still open count down
  // from the right number.
  const int scopes = cache.scopes;
  cache = route_cache{};
  cache.scopes = scopes;
}

// Outside a scope every search starts afresh.
void begin_search() {
  if (cache.scopes == 0) forget_all();
}

const std::vector<hex_pos>& serving_ports(int nation, int area, int side, int nationality) {
  if (!cache.have_ports || cache.port_nation != nation || cache.port_area != area || cache.port_side != side ||
      cache.port_nationality != nationality) {
    cache.ports.clear();
    cache.quiet.clear();
    // reach is indexed by position in ports, so a rebuilt port list makes its answers meaningless
    // even when the new list has the same length.
    cache.have_reach = false;
    for (int col = 0; col < map_cols; ++col) {
      for (int row = 0; row < map_rows; ++row) {
        // The terrain bit comes first, so the longer rule test runs for port hexes alone.
        if (!is_port(col, row) || sea_sr_port_ok(col, row, nation, area, side, nationality) == 0) continue;
        cache.ports.push_back({col, row});
        cache.quiet.push_back(has_adjacent_enemy_ground(nation, col, row, 0) == 0);
      }
    }
    cache.have_ports = true;
    cache.port_nation = nation;
    cache.port_area = area;
    cache.port_side = side;
    cache.port_nationality = nationality;
  }
  return cache.ports;
}

const std::vector<hex_pos>& embark_hexes(int col, int row, int nation, int area, int side, int nationality) {
  if (!cache.have_embarks || cache.embark_col != col || cache.embark_row != row || cache.embark_nation != nation ||
      cache.embark_area != area || cache.embark_side != side || cache.embark_nationality != nationality) {
    cache.embarks.clear();
    for (int c = 0; c < map_cols; ++c) {
      for (int r = 0; r < map_rows; ++r) {
        if (has_escort_fleet(nation, c, r) == 0) continue;
        if (sea_sr_port_ok(c, r, nation, area, side, nationality) == 0) continue;
        // The overland search comes last, so it is made just for hexes that have already passed
        // the fleet and port tests.
        if (has_safe_path_between(col, row, c, r, nation, nationality) == 0) continue;
        cache.embarks.push_back({c, r});
      }
    }
    cache.have_embarks = true;
    cache.embark_col = col;
    cache.embark_row = row;
    cache.embark_nation = nation;
    cache.embark_area = area;
    cache.embark_side = side;
    cache.embark_nationality = nationality;
  }
  return cache.embarks;
}

// 1 when the destination is reached overland from port i of the serving ports.
bool reaches(std::size_t i, int to_col, int to_row, int nation, int nationality) {
  // Needs serving_ports to have run first, since i is an index into cache.ports. Area and side are
  // not compared here because a port list rebuilt for another area or side has already cleared
  // have_reach.
  if (!cache.have_reach || cache.reach_col != to_col || cache.reach_row != to_row || cache.reach_nation != nation ||
      cache.reach_nationality != nationality || cache.reach.size() != cache.ports.size()) {
    cache.reach.assign(cache.ports.size(), -1);
    cache.have_reach = true;
    cache.reach_col = to_col;
    cache.reach_row = to_row;
    cache.reach_nation = nation;
    cache.reach_nationality = nationality;
  }
  // Made at first need: a port that the quiet or leg test drops costs no path search, and a port
  // reached from several embarkation hexes is searched once.
  if (cache.reach[i] < 0) {
    const hex_pos p = cache.ports[i];
    cache.reach[i] = has_safe_path_between(to_col, to_row, p.col, p.row, nation, nationality) != 0 ? 1 : 0;
  }
  return cache.reach[i] != 0;
}

// The first serving port, quiet when asked, with a leg from (col, row) and the destination
// reached from it.
bool first_arrival_port(int col, int row, bool quiet_only, int nation, int to_col, int to_row, int area, int side,
                        int nationality, hex_pos& out) {
  const std::vector<hex_pos>& ports = serving_ports(nation, area, side, nationality);
  for (std::size_t i = 0; i < ports.size(); ++i) {
    // The direct searches ask for quiet ports; the leg out of the transit port accepts any serving
    // port.
    if (quiet_only && !cache.quiet[i]) continue;
    if (sea_sr_leg_ok(nation, col, row, ports[i].col, ports[i].row) == 0) continue;
    if (!reaches(i, to_col, to_row, nation, nationality)) continue;
    out = ports[i];
    return true;
  }
  return false;
}

}  // namespace

sea_route_cache_scope::sea_route_cache_scope() {
  // Only the outermost scope empties the cache. With two nested scopes the depth goes 0, 1, 2, and
  // the inner one leaves alone what the outer one has gathered.
  if (cache.scopes++ == 0) forget_all();
}

sea_route_cache_scope::~sea_route_cache_scope() {
  if (--cache.scopes == 0) forget_all();
}

void forget_sea_routes() { forget_all(); }

int sea_sr_port_ok(int col, int row, int nation, int area, int side, int nationality) {
  data_hooks.animate_turn_indicator();
  // Must come before hex_at, which indexes the map without a check of its own.
  if (is_valid_hex(col, row) == 0) return 0;
  const hex_record& hex = hex_at(col, row);
  if (effective_side(hex_controller(hex)) != side) return 0;
  if (hex_adjacent_to_enemy(nation, col, row, 0) != 0) return 0;
  const int owner = hex_owner(hex);
  // With side 2 phasing, area 15 conquered and ussr_may_declare still 0, a hex that 15 does not
  // own is refused unless nations 5 and 4 are mutually at war.
  if (phasing_side == 2 && area == 15 && nation_table[15].status == status_conquered && ussr_may_declare == 0 &&
      owner != 15 && !mutually_at_war(5, 4)) {
    return 0;
  }
  if (phasing_side == 2 && turn_number == 2 && (hex_flags(hex) & flag_region) != 0 && owner == 15) return 0;
  if (nationality > major_count && minor_ally_hex_ok(col, row, nationality) == 0) return 0;
  if ((nation == 1 || nation == 2) && anglo_french_allows(col, row, nation) == 0) return 0;
  return hex_always_ok(col, row, nation) != 0 ? 1 : 0;
}

int sea_sr_leg_ok(int, int col, int row, int col2, int row2) {
  if (!is_map_position(col, row) || !is_map_position(col2, row2)) return 0;
  const hex_record& a = hex_at(col, row);
  const hex_record& b = hex_at(col2, row2);
  // A hex owned by nation 3 and a hex with a west front are linked in both directions, which lets
  // the leg past a refusal by sr_front_change_allowed; the sea areas must still be compatible.
  const bool box_link = (hex_owner(a) == 3 && (water_fronts(b) & front_west) != 0) ||
                        (hex_owner(b) == 3 && (water_fronts(a) & front_west) != 0);
  if (sr_front_change_allowed(col, row, col2, row2) == 0 && !box_link) return 0;
  // The two ends are read differently, the first through its front nibble and the second through
  // its water fronts, so keep the order of the arguments when calling.
  return sea_areas_compatible(sr_front_nibble(col, row), water_fronts(b));
}

int find_debark_port(int embark_col, int embark_row, int nation, int& debark_col, int& debark_row, int to_col,
                     int to_row, int area, int side, int nationality) {
  begin_search();
  hex_pos port;
  if (!first_arrival_port(embark_col, embark_row, true, nation, to_col, to_row, area, side, nationality, port)) return 0;
  debark_col = port.col;
  debark_row = port.row;
  return 1;
}

int find_sea_route(int col, int row, int to_col, int to_row, int nation, int& embark_col, int& embark_row,
                   int& debark_col, int& debark_row, int area, int side, int nationality) {
  begin_search();
  // The embarkation hex is the outer choice: the first one in map order with any port of arrival
  // wins, even if a later pair would be shorter. The loop walks the cached vector itself, so
  // nothing inside it may empty the cache; first_arrival_port touches only the port and reach
  // parts.
  for (const hex_pos e : embark_hexes(col, row, nation, area, side, nationality)) {
    hex_pos port;
    if (!first_arrival_port(e.col, e.row, true, nation, to_col, to_row, area, side, nationality, port)) continue;
    embark_col = e.col;
    embark_row = e.row;
    debark_col = port.col;
    debark_row = port.row;
    return 1;
  }
  return 0;
}

int find_transit_route(int col, int row, int to_col, int to_row, int nation, int& embark_col, int& embark_row,
                       int& transit_c, int& transit_r, int& debark_col, int& debark_row, int area, int side,
                       int nationality) {
  begin_search();
  // None of these tests depends on the embarkation hex, so a failure here ends the search before
  // the map is scanned. The destination itself needs an allowed leg with the transit port, in
  // addition to the port of arrival found later.
  if (has_escort_fleet(nation, transit_col, transit_row) == 0 ||
      sea_sr_port_ok(transit_col, transit_row, nation, area, side, nationality) == 0 ||
      sea_sr_leg_ok(nation, to_col, to_row, transit_col, transit_row) == 0) {
    return 0;
  }
  // Points into cache.embarks and stays valid until the end, since first_arrival_port rebuilds
  // only ports and reach.
  const hex_pos* embark = nullptr;
  for (const hex_pos& e : embark_hexes(col, row, nation, area, side, nationality)) {
    if (sea_sr_leg_ok(nation, e.col, e.row, transit_col, transit_row) != 0) {
      // One hex is enough: the second leg starts at the transit port, so another embarkation hex
      // could not change its outcome.
      embark = &e;
      break;
    }
  }
  if (embark == nullptr) return 0;
  hex_pos port;
  if (!first_arrival_port(transit_col, transit_row, false, nation, to_col, to_row, area, side, nationality, port)) {
    return 0;
  }
  embark_col = embark->col;
  embark_row = embark->row;
  transit_c = transit_col;
  transit_r = transit_row;
  debark_col = port.col;
  debark_row = port.row;
  return 1;
}

int ai_sr_by_sea(int col, int row, int nation, int to_col, int to_row, int area, int, int unit_class, int,
                 int nationality) {
  if (col == to_col && row == to_row) return 0;
  const int side = phasing_side;
  int ec = 0, er = 0, tc = 0, tr = 0, dc = 0, dr = 0;
  bool transit = false;
  if (find_sea_route(col, row, to_col, to_row, nation, ec, er, dc, dr, area, side, nationality) == 0) {
    if (find_transit_route(col, row, to_col, to_row, nation, ec, er, tc, tr, dc, dr, area, side, nationality) == 0) {
      return 0;
    }
    transit = true;
  }
  ai_driven_scope driven;
  ai_sr_mode = 3;
  post_hex_click(col, row);
  run_posted_events();
  rotate_stack(col, row);
  post_hex_click(ec, er);
  post_yes_no_key(1);
  // The queue is run before the mode changes, so the start and embarkation clicks are handled
  // under mode 3 and the transit click under 99. Mode 3 comes back only after that click has been
  // carried out, ready for the arrival clicks.
  if (transit) {
    run_posted_events();
    ai_sr_mode = 99;
    post_hex_click(tc, tr);
    post_yes_no_key(1);
    run_posted_events();
    ai_sr_mode = 3;
  }
  post_hex_click(dc, dr);
  post_hex_click(to_col, to_row);
  if (unit_class == 0) post_yes_no_key(0);
  run_posted_events();
  forget_sea_routes();
  return 1;
}

// Unlike forget_all, this also sets the scope depth back to 0.
void reset_sea_routes() { cache = route_cache{}; }

}  // namespace game
