// Hex filling of the computer's movement: fillers, ring walkers and special steps.
#include "ai/operations/hex_fillers.h"

#include <algorithm>
#include <array>
#include <span>

#include "ai/operations/front_lists.h"
#include "ai/operations/movement_queries.h"
#include "ai/operations/unit_routing.h"
#include "ai/strategy/threats.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/path_search.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/shared_rules.h"
#include "data/state.h"

namespace game {

// Puts the computer's units into chosen hexes one at a time, by marking a unit already there or by
// routing one in and posting its move plan. The usual order is a may_fill_hex check with 0, a
// search in the hex itself, a second check with 1, and then a route from the caller's hex list.
// Counters are passed by reference, so successive steps draw on the same supply of units. The ring
// walkers gather hexes around a centre, keep the listed ones and run the filler picked by mode on
// each. A found route stays pending as shared state until it is posted or released.
constinit std::int32_t area30_hold_a = 0;
constinit std::int32_t area30_hold_b = 0;

namespace {

// Borrowed view of the caller's parallel column and row arrays: entry i of both makes one hex.
// Nothing is copied, so the arrays must outlive the call.
struct candidates {
  const std::int32_t* cols;
  const std::int32_t* rows;
  int count;
};

// A nation number outside the table reads as status_normal, so callers may pass a number they have
// not checked.
int status_of(int nation) {
  return nation >= 0 && nation < nation_count ? static_cast<int>(nation_table[static_cast<std::size_t>(nation)].status)
                                              : static_cast<int>(status_normal);
}

// Side 2 reads the Axis mark and every other value the Allied one. The result is compared with
// area numbers to see where the unit is committed.
int side_mark(const unit_node& u, int side) { return side == 2 ? u.axis_goal : u.allied_goal; }

// A unit without a type record gets class 0 instead of a null dereference.
int class_of(const unit_node& u) { return u.type_rec != nullptr ? u.type_rec->ground_class : 0; }

void show_hex(int col, int row) { data_hooks.make_hex_visible(col, row); }

// A unit found in the hex taken in place; shown when asked.
bool mark_found(int col, int row, int nation, int area, int ground_class, int& counter, bool shown) {
  unit_node* u = find_unit_in_hex(col, row, nation, area, ground_class);
  if (u == nullptr) return false;
  // Marking uses up the unit for later searches, which is what lets the loops that call this move
  // on to the next one.
  mark_in_place(u);
  if (shown) show_hex(col, row);
  --counter;
  return true;
}

// A minor's unit under a major goes only into its own country, unless it is a minor ally.
bool minor_may_enter(const unit_node* u, int nation, int col, int row) {
  // The tests are alternatives: a major's own unit passes on the first, and a minor's unit passes
  // on the second only where the hex owner equals its nationality.
  return u->nationality == nation || hex_owner(hex_map[col][row]) == u->nationality ||
         status_of(u->nationality) == status_minor_ally;
}

// The value none means no unit was found, refused means one was found but the minor rule barred
// it. Only posted has changed the counter.
enum class route_result { none, refused, posted };

// A unit of the class routed into the hex and its plan posted.
route_result route_in(int col, int row, int area, int nation, const candidates& list, int ground_class,
                      int& counter, bool minor_test) {
  // A successful search leaves a move plan pending, so each path below must either post it or
  // release it.
  unit_node* u = find_and_route_unit(col, row, ground_class, list.cols, list.rows, list.count, area, nation);
  if (u == nullptr) return route_result::none;
  if (minor_test && !minor_may_enter(u, nation, col, row)) {
    // Without the release, the plan of the barred unit would still be pending when the next search
    // starts.
    release_move_plan();
    return route_result::refused;
  }
  post_move_plan();
  --counter;
  return route_result::posted;
}

// The loop fillers: units of the class until the hex may take no more or the counter is
// spent. Each pass takes a unit that no search takes again (marked, moved, or marked in place
// by post_move_plan when the rules refused it), so the loop ends.
void fill_loop(int col, int row, int area, int nation, const candidates& list, int& counter,
               int ground_class, bool shown, bool room_test) {
  // The check with 0 opens the pass for both ways of filling; the check with 1 is asked only when
  // a unit has to come from another hex.
  while (counter > 0 && may_fill_hex(col, row, nation, area, 0) != 0) {
    // Units already in the hex are used up first, since they need no route. The jump back tests
    // the counter and the hex again before the next one.
    if (mark_found(col, row, nation, area, ground_class, counter, shown)) continue;
    if (may_fill_hex(col, row, nation, area, 1) == 0) return;
    if (room_test && hex_fill_room(col, row, nation) == 0) return;
    // A refusal ends the loop as well: the refused unit was not marked, so another pass could find
    // it again without end.
    if (route_in(col, row, area, nation, list, ground_class, counter, true) != route_result::posted) return;
  }
}

// Ring hexes gathered around a centre.
struct ring {
  // Eighteen slots fit the largest ring: on a hex grid the rings at distance 1, 2 and 3 hold 6, 12
  // and 18 hexes.
  std::array<int, 18> cols{};
  std::array<int, 18> rows{};
  int n = 0;

  bool has(int c, int r) const {
    for (int i = 0; i < n; ++i) {
      if (cols[static_cast<std::size_t>(i)] == c && rows[static_cast<std::size_t>(i)] == r) return true;
    }
    return false;
  }
  void add(int c, int r) {
    // Duplicates are dropped because neighbouring inner hexes share outer ones, and a hex listed
    // twice would be filled twice. An entry beyond the eighteenth is ignored.
    if (n >= 18 || has(c, r)) return;
    cols[static_cast<std::size_t>(n)] = c;
    rows[static_cast<std::size_t>(n)] = r;
    ++n;
  }
};

// The hexes at exactly `distance` (1..3) from the centre reached step by step.
ring gather_ring(int col, int row, int use_crossings, int distance) {
  ring inner;
  int nc[6];
  int nr[6];
  const int k = connected_neighbours(col, row, use_crossings, nc, nr);
  for (int i = 0; i < k; ++i) inner.add(nc[i], nr[i]);
  // Each round grows the ring by one step from the hexes reached so far. With distance 1 the loop
  // does not run and the direct neighbours are the result.
  for (int d = 2; d <= distance; ++d) {
    ring outer;
    for (int i = 0; i < inner.n; ++i) {
      data_hooks.animate_turn_indicator();
      int oc[6];
      int orow[6];
      const int m = connected_neighbours(inner.cols[static_cast<std::size_t>(i)],
                                         inner.rows[static_cast<std::size_t>(i)], use_crossings, oc, orow);
      for (int j = 0; j < m; ++j) {
        // Neighbours of a hex at distance 1 lie at distance 0, 1 or 2 from the centre, and only
        // those at 2 are kept for d = 2. A hex at the right distance but with no connected way
        // through the inner ring is left out.
        if (hex_distance(col, row, oc[j], orow[j]) == d) outer.add(oc[j], orow[j]);
      }
    }
    inner = outer;
  }
  return inner;
}

ring listed_ring(int col, int row, int use_crossings, int distance, const candidates& list) {
  ring r = gather_ring(col, row, use_crossings, distance);
  // The filter works directly on the ring's arrays and count, so the walkers later see only hexes
  // that are also in the caller's list.
  filter_by_list(r.n, r.cols.data(), r.rows.data(), list.cols, list.rows, list.count);
  return r;
}

bool is_place_hex(int col, int row, int nation) {
  // The flags are joined into one mask, so a single matching terrain bit is enough. An airbase is
  // not part of the terrain bits and is asked for separately.
  constexpr std::uint32_t places = terrain_capital | terrain_objective | terrain_port | terrain_city |
                                   terrain_dual_city | terrain_dual_port;
  return (hex_map[col][row].terrain & places) != 0 || hex_has_airbase(col, row, nation) != 0;
}

void thin_out(int col, int row, int area, int nation, const candidates& list, int& counter, int ground_class) {
  // The fixed number of passes bounds the work even when routes keep failing. With a limit of 2
  // and four units counted, two must leave before the stacking test ends the loop.
  for (int pass = 0; pass < 5; ++pass) {
    if (mutually_at_war(hex_controller(hex_map[col][row]), nation)) return;
    if (stacking_unit_count(col, row) <= ground_stack_limit(nation, col, row)) return;
    unit_node* u = find_unit_in_hex(col, row, nation, area, ground_class);
    if (u == nullptr) return;
    bring_unit_to_top(u, col, row);
    // A unit with no route onward stays and costs nothing; only a posted move lowers the counter.
    if (route_unit_forward(u, col, row, list.cols, list.rows, list.count, area, nation) != 0) {
      post_move_plan();
      --counter;
    }
  }
}

void advance_one(int col, int row, int area, int nation, const candidates& list, int& counter, int ground_class) {
  // A hex that already holds a moved ground unit is skipped, which limits the advance to one unit
  // a hex. This first check passes 0 as the area, while the check before routing passes the real
  // one.
  if (may_fill_hex(col, row, nation, 0, 0) == 0 || hex_has_moved_ground(col, row) != 0) return;
  if (mark_found(col, row, nation, area, ground_class, counter, true)) return;
  if (may_fill_hex(col, row, nation, area, 1) == 0 || hex_fill_room(col, row, nation) == 0) return;
  route_in(col, row, area, nation, list, ground_class, counter, false);
}

// One of the two area-30 hexes: one unit a movement step.
void hold_area30_hex(int col, int row, int nation, const candidates& list, int& inf, int& arm,
                     std::int32_t& held) {
  // The held count belongs to the caller and outlives this call, so a later call in the same step
  // finds 1 and does nothing. Each pass either raises it or returns.
  while (held < 1 && may_fill_hex(col, row, nation, 30, 0) != 0) {
    if (mark_found(col, row, nation, 30, class_infantry, inf, true) ||
        mark_found(col, row, nation, 30, class_armor, arm, true)) {
      ++held;
      continue;
    }
    if (may_fill_hex(col, row, nation, 30, 1) == 0) return;
    // Armour is tried only if no infantry could be posted, and only the counter of the class that
    // moved is lowered.
    if (route_in(col, row, 30, nation, list, class_infantry, inf, false) == route_result::posted ||
        route_in(col, row, 30, nation, list, class_armor, arm, false) == route_result::posted) {
      ++held;
      continue;
    }
    return;
  }
}

}  // namespace

int has_adjacent_moved_armor(int col, int row, int area, int side) {
  int nc[6];
  int nr[6];
  const int k = connected_neighbours(col, row, 1, nc, nr);
  for (int i = 0; i < k; ++i) {
    const hex_record& hex = hex_map[nc[i]][nr[i]];
    if (get_side(hex_controller(hex)) != side) continue;
    for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
      // Only armour that has already moved counts; a tank unit still waiting for its move does not
      // satisfy the caller.
      if (u->kind != kind_ground || class_of(*u) != class_armor || u->moved == 0) continue;
      if (get_side(u->nation) != side) continue;
      const int mark = side_mark(*u, side);
      // A mark of 0 or less is no commitment. The mark need not equal the area, as it is enough
      // that nations_cooperate accepts the pair.
      if (mark > 0 && nations_cooperate(mark, area) != 0) return 1;
    }
  }
  return 0;
}

int borders_manned_front_hex(int nation, int col, int row, int use_crossings, int area, int armour_only) {
  int nc[6];
  int nr[6];
  const int k = connected_neighbours(col, row, use_crossings, nc, nr);
  int result = 0;
  // This is global state that narrows the unit searches below. The loop therefore stops through
  // its condition and not by an early return, so that the reset after it is always reached.
  moved_units_only = 1;
  for (int i = 0; i < k && result == 0; ++i) {
    const unit_node* u = nullptr;
    // Infantry is looked for first, except in hexes of owner 4 or when only armour counts; the
    // armour search then serves as the fallback.
    if (hex_owner(hex_map[nc[i]][nr[i]]) != 4 && armour_only == 0) {
      u = find_unit_in_hex(nc[i], nr[i], nation, area, class_infantry);
    }
    if (u == nullptr) u = find_unit_in_hex(nc[i], nr[i], nation, area, class_armor);
    // The neighbour must itself touch a hostile hex; a moved unit standing further back does not
    // make a front.
    if (u != nullptr && has_hostile_neighbour(nation, nc[i], nr[i], 1, area) != 0) result = 1;
  }
  moved_units_only = 0;
  return result;
}

void fill_hex_one_infantry(int col, int row, int area, int nation, const std::int32_t* cols,
                           const std::int32_t* rows, int count, int& counter, int allow_moved) {
  if (may_fill_hex(col, row, nation, area, 0) == 0) return;
  // Ring 1 passes 1 here, so a hex with moved armour can still receive infantry. Rings 2 and 3
  // pass 0, and there any moved ground unit closes the hex.
  if (allow_moved == 0 && hex_has_moved_ground(col, row) != 0) return;
  // Moved infantry closes the hex whatever allow_moved says, which keeps this filler to one
  // infantry unit a hex.
  if (hex_has_moved_infantry(col, row) != 0) return;
  if (mark_found(col, row, nation, area, class_infantry, counter, true)) return;
  if (may_fill_hex(col, row, nation, area, 1) == 0 || hex_fill_room(col, row, nation) == 0) return;
  route_in(col, row, area, nation, {cols, rows, count}, class_infantry, counter, true);
}

void move_infantry_out(int col, int row, int area, int nation, const std::int32_t* cols,
                       const std::int32_t* rows, int count) {
  unit_node* u = find_unit_in_hex(col, row, nation, area, class_infantry);
  if (u == nullptr) return;
  // The unit is raised in the stack before its route is sought, so the stacking order changes even
  // when no route is found. No counter is touched, because the unit leaves without filling
  // anything.
  bring_unit_to_top(u, col, row);
  if (route_unit_forward(u, col, row, cols, rows, count, area, nation) != 0) post_move_plan();
}

void fill_hex_attack_support(int centre_col, int centre_row, int col, int row, int area, int nation,
                             const std::int32_t* cols, const std::int32_t* rows, int count, int& counter) {
  if (may_fill_hex(col, row, nation, area, 0) == 0) return;
  // Armour joins only where infantry already stands, except on turn 2 outside area 15. On turn 2
  // with area 14 an empty hex passes; with area 15 it does not.
  if (hex_has_infantry(col, row) == 0 && !(turn_number == 2 && area != 15)) return;
  // The search runs around the centre and not around this hex, so moved armour beside the centre
  // also closes the remaining hexes of the ring.
  if (has_adjacent_moved_armor(centre_col, centre_row, area, get_side(nation)) != 0) return;
  if (mark_found(col, row, nation, area, class_armor, counter, true)) return;
  // This is a trial: infantry is sent away only once armour is known to have a route here. The
  // plan is then released, and route_in searches afresh after the stack has changed.
  if (find_and_route_unit(col, row, class_armor, cols, rows, count, area, nation) == nullptr) return;
  release_move_plan();
  move_infantry_out(col, row, area, nation, cols, rows, count);
  // The infantry may have found no way out, so the hex is asked again before armour is brought in.
  if (may_fill_hex(col, row, nation, area, 1) == 0) return;
  route_in(col, row, area, nation, {cols, rows, count}, class_armor, counter, true);
}

void fill_hex_infantry(int col, int row, int area, int nation, const std::int32_t* cols,
                       const std::int32_t* rows, int count, int& counter) {
  // Fills without showing the hex and without asking hex_fill_room; may_fill_hex and the counter
  // alone limit the number.
  fill_loop(col, row, area, nation, {cols, rows, count}, counter, class_infantry, false, false);
}

void fill_hex_armor_and_move(int col, int row, int area, int nation, const std::int32_t* cols,
                             const std::int32_t* rows, int count, int& counter) {
  if (may_fill_hex(col, row, nation, area, 0) != 0 && hex_has_moved_ground(col, row) == 0) {
    // The result is ignored on purpose of the flow: one unit can be marked here and another routed
    // in below, taking a counter of 10 down to 8 in one call.
    mark_found(col, row, nation, area, class_armor, counter, true);
  }
  if (may_fill_hex(col, row, nation, area, 1) != 0 && hex_fill_room(col, row, nation) != 0) {
    route_in(col, row, area, nation, {cols, rows, count}, class_armor, counter, true);
  }
}

void fill_hex_armor_shown(int col, int row, int area, int nation, const std::int32_t* cols,
                          const std::int32_t* rows, int count, int& counter) {
  // Both flags are set: marked units are shown on the map, and routing stops when hex_fill_room
  // reports 0.
  fill_loop(col, row, area, nation, {cols, rows, count}, counter, class_armor, true, true);
}

void fill_hex_armor(int col, int row, int area, int nation, const std::int32_t* cols,
                    const std::int32_t* rows, int count, int& counter) {
  // Works like fill_hex_armor_shown, room test included, but leaves the map view alone when it
  // marks a unit.
  fill_loop(col, row, area, nation, {cols, rows, count}, counter, class_armor, false, true);
}

void fill_hex_one_armor(int col, int row, int area, int nation, const std::int32_t* cols,
                        const std::int32_t* rows, int count, int& counter) {
  // Any moved ground unit, not just armour, closes the hex to this filler.
  if (may_fill_hex(col, row, nation, area, 0) == 0 || hex_has_moved_ground(col, row) != 0) return;
  if (mark_found(col, row, nation, area, class_armor, counter, true)) return;
  if (may_fill_hex(col, row, nation, area, 1) == 0) return;
  route_in(col, row, area, nation, {cols, rows, count}, class_armor, counter, true);
}

void fill_ring1(int nation, int col, int row, int use_crossings, int area, const std::int32_t* cols,
                const std::int32_t* rows, int count, int& counter, int mode) {
  // Unknown modes leave before the ring is gathered, so the default branch below can stand for
  // mode 7 alone.
  if (mode < 1 || mode > 7) return;
  const ring r = listed_ring(col, row, use_crossings, 1, {cols, rows, count});
  for (int i = 0; i < r.n; ++i) {
    const int c = r.cols[static_cast<std::size_t>(i)];
    const int w = r.rows[static_cast<std::size_t>(i)];
    data_hooks.animate_turn_indicator();
    switch (mode) {
      case 1: fill_hex_one_infantry(c, w, area, nation, cols, rows, count, counter, 1); break;
      // Mode 2 needs the centre as well as the ring hex, because it looks for armour that has
      // already moved up beside the centre.
      case 2: fill_hex_attack_support(col, row, c, w, area, nation, cols, rows, count, counter); break;
      case 3: fill_hex_infantry(c, w, area, nation, cols, rows, count, counter); break;
      case 4: fill_hex_armor_and_move(c, w, area, nation, cols, rows, count, counter); break;
      case 5: fill_hex_armor_shown(c, w, area, nation, cols, rows, count, counter); break;
      case 6: fill_hex_armor(c, w, area, nation, cols, rows, count, counter); break;
      default: fill_hex_one_armor(c, w, area, nation, cols, rows, count, counter); break;
    }
  }
}

void fill_ring2(int nation, int col, int row, int use_crossings, int area, const std::int32_t* cols,
                const std::int32_t* rows, int count, int& counter, int mode) {
  // Only these modes work at distance 2, which leaves mode 6 for the default branch.
  if (mode != 1 && mode != 3 && mode != 4 && mode != 6) return;
  const ring r = listed_ring(col, row, use_crossings, 2, {cols, rows, count});
  for (int i = 0; i < r.n; ++i) {
    const int c = r.cols[static_cast<std::size_t>(i)];
    const int w = r.rows[static_cast<std::size_t>(i)];
    switch (mode) {
      case 1:
        data_hooks.animate_turn_indicator();
        fill_hex_one_infantry(c, w, area, nation, cols, rows, count, counter, 0);
        break;
      case 3: fill_hex_infantry(c, w, area, nation, cols, rows, count, counter); break;
      case 4:
        data_hooks.animate_turn_indicator();
        fill_hex_armor_and_move(c, w, area, nation, cols, rows, count, counter);
        break;
      default: fill_hex_armor(c, w, area, nation, cols, rows, count, counter); break;
    }
  }
}

void fill_ring3(int nation, int col, int row, int use_crossings, int area, const std::int32_t* cols,
                const std::int32_t* rows, int count, int& counter, int mode) {
  // At distance 3 just modes 1 and 4 are accepted, so the else branch below means mode 4.
  if (mode != 1 && mode != 4) return;
  const ring r = listed_ring(col, row, use_crossings, 3, {cols, rows, count});
  for (int i = 0; i < r.n; ++i) {
    const int c = r.cols[static_cast<std::size_t>(i)];
    const int w = r.rows[static_cast<std::size_t>(i)];
    data_hooks.animate_turn_indicator();
    if (mode == 1) fill_hex_one_infantry(c, w, area, nation, cols, rows, count, counter, 0);
    else fill_hex_armor_and_move(c, w, area, nation, cols, rows, count, counter);
  }
}

// Gives every walker and mode pair the common ring_step signature, so a caller can hold them as
// plain function pointers. The argument order changes on the way: the wrapper takes the area
// before the nation, the walker takes the nation first, then the hex, the crossings flag fixed at
// 1, and the area.
#define RING_WRAPPER(name, walker, mode)                                                        \
  void name(int col, int row, int area, int nation, const std::int32_t* cols,                   \
            const std::int32_t* rows, int count, int& counter) {                                \
    if (is_hostile_hex(nation, col, row, area) == 0) return;                                    \
    walker(nation, col, row, 1, area, cols, rows, count, counter, mode);                         \
  }
// Each pair must be one the walker accepts; a mode it rejects would give a wrapper that silently
// does nothing.
RING_WRAPPER(fill_ring1_mode1, fill_ring1, 1)
RING_WRAPPER(fill_ring1_mode2, fill_ring1, 2)
RING_WRAPPER(fill_ring1_mode3, fill_ring1, 3)
RING_WRAPPER(fill_ring1_mode4, fill_ring1, 4)
RING_WRAPPER(fill_ring1_mode6, fill_ring1, 6)
RING_WRAPPER(fill_ring1_mode7, fill_ring1, 7)
RING_WRAPPER(fill_ring2_mode1, fill_ring2, 1)
RING_WRAPPER(fill_ring2_mode3, fill_ring2, 3)
RING_WRAPPER(fill_ring2_mode4, fill_ring2, 4)
RING_WRAPPER(fill_ring2_mode6, fill_ring2, 6)
RING_WRAPPER(fill_ring3_mode1, fill_ring3, 1)
RING_WRAPPER(fill_ring3_mode4, fill_ring3, 4)
#undef RING_WRAPPER

void move_to_capital(int col, int row, int area, int nation, const std::int32_t* cols,
                     const std::int32_t* rows, int count, int& inf, int& arm) {
  if (is_valid_hex(col, row) == 0) return;
  int wanted = ground_stack_limit(nation, col, row);
  // For these areas the target becomes 0, so none of the four loops below runs.
  if (area == 3 || area == 39 ||
      (area >= 0 && area < nation_count && nation_table[static_cast<std::size_t>(area)].held_from_start != 0)) {
    wanted = 0;
  } else if (scenario == 3 && area > 6 && status_of(area) == status_conquered) {
    wanted = 1;
  }
  const candidates list{cols, rows, count};
  // One count runs through all four loops. With a target of 2, one infantry and one armour unit
  // marked in place leave nothing to route in.
  int i = 0;
  // The order of the tests matters: mark_found changes the unit and the counter, so it must come
  // last, after the target and the hex have been checked.
  while (i < wanted && may_fill_hex(col, row, nation, area, 0) != 0 &&
         mark_found(col, row, nation, area, class_infantry, inf, true)) {
    ++i;
  }
  while (i < wanted && may_fill_hex(col, row, nation, area, 0) != 0 &&
         mark_found(col, row, nation, area, class_armor, arm, true)) {
    ++i;
  }
  // Routing starts only after both classes in the hex have been used, again infantry before
  // armour. The minor rule is not applied here.
  while (i < wanted && may_fill_hex(col, row, nation, area, 1) != 0 &&
         route_in(col, row, area, nation, list, class_infantry, inf, false) == route_result::posted) {
    ++i;
  }
  while (i < wanted && may_fill_hex(col, row, nation, area, 1) != 0 &&
         route_in(col, row, area, nation, list, class_armor, arm, false) == route_result::posted) {
    ++i;
  }
}

void hold_area30_hexes(int nation, const std::int32_t* cols, const std::int32_t* rows, int count,
                       int& inf, int& arm, std::int32_t& hold_a, std::int32_t& hold_b) {
  const candidates list{cols, rows, count};
  // Both hexes draw on the same counters, so (18,34) is served before (26,36) when units are
  // short.
  hold_area30_hex(18, 34, nation, list, inf, arm, hold_a);
  hold_area30_hex(26, 36, nation, list, inf, arm, hold_b);
}

void protect_beach_hex(int col, int row, int area, int nation, const std::int32_t* cols,
                       const std::int32_t* rows, int count, int& inf) {
  // All three conditions are asked again after each unit, so the filling ends as soon as a moved
  // ground unit stands here or the threat is gone.
  while (may_fill_hex(col, row, nation, area, 0) != 0 && hex_has_moved_ground(col, row) == 0 &&
         hex_under_threat(col, row, phasing_side) != 0) {
    if (mark_found(col, row, nation, area, class_infantry, inf, true)) continue;
    if (may_fill_hex(col, row, nation, area, 1) == 0) return;
    if (route_in(col, row, area, nation, {cols, rows, count}, class_infantry, inf, false) != route_result::posted) {
      return;
    }
  }
}

void advance_one_infantry(int col, int row, int area, int nation, const std::int32_t* cols,
                          const std::int32_t* rows, int count, int& counter) {
  advance_one(col, row, area, nation, {cols, rows, count}, counter, class_infantry);
}

void advance_one_armor(int col, int row, int area, int nation, const std::int32_t* cols,
                       const std::int32_t* rows, int count, int& counter) {
  advance_one(col, row, area, nation, {cols, rows, count}, counter, class_armor);
}

void move_stacked_armor(int col, int row, int area, int nation, const std::int32_t* cols,
                        const std::int32_t* rows, int count, int& arm) {
  if (is_valid_hex(col, row) == 0) return;
  const hex_record& hex = hex_map[col][row];
  if (mutually_at_war(hex_controller(hex), nation) || hex_has_moved_ground(col, row) != 0) return;
  // Armour in a bridgehead stays, and without a hostile neighbour there is no front stack to
  // split.
  if (hex_has_bridgehead(col, row) != 0 || has_hostile_neighbour(nation, col, row, 1, area) == 0) return;
  const int side = get_side(nation);
  int armour = 0;
  // Counting stops at two, since it only matters whether more than one is committed here. A lone
  // armour unit stays; of two, one is sent on.
  for (const unit_node* u = hex.units; u != nullptr && armour < 2; u = u->next) {
    if (u->kind == kind_ground && class_of(*u) == class_armor && get_side(u->nation) == side &&
        side_mark(*u, phasing_side) == area) {
      ++armour;
    }
  }
  if (armour < 2) return;
  unit_node* u = find_unit_in_hex(col, row, nation, area, class_armor);
  if (u == nullptr) return;
  bring_unit_to_top(u, col, row);
  if (route_unit_forward(u, col, row, cols, rows, count, area, nation) != 0) {
    post_move_plan();
    --arm;
  }
}

void thin_out_armor(int col, int row, int area, int nation, const std::int32_t* cols,
                    const std::int32_t* rows, int count, int& counter) {
  // The validity check belongs here because thin_out indexes hex_map at once.
  if (is_valid_hex(col, row) != 0) thin_out(col, row, area, nation, {cols, rows, count}, counter, class_armor);
}

void thin_out_infantry(int col, int row, int area, int nation, const std::int32_t* cols,
                       const std::int32_t* rows, int count, int& counter) {
  if (is_valid_hex(col, row) != 0) thin_out(col, row, area, nation, {cols, rows, count}, counter, class_infantry);
}

void move_paratrooper(int col, int row, int area, int nation, const std::int32_t* cols,
                      const std::int32_t* rows, int count) {
  unit_node* u = find_unit_in_hex(col, row, nation, area, class_airborne);
  if (u == nullptr) return;
  // A paratrooper already on a place hex outside enemy zones of control is left where it is.
  if (hex_in_enemy_zoc(col, row) == 0 && is_place_hex(col, row, nation)) return;
  bring_unit_to_top(u, col, row);
  const int factor = u->type_rec != nullptr ? u->type_rec->movement : 0;
  // Movement already spent is taken off and the rest capped at 6: a factor of 8 with 0 spent gives
  // 6, a factor of 4 with 1 spent gives 3.
  const int allowance = std::min(factor - u->moved, 6);
  // The first pass accepts only place hexes, the second any hex that meets the other tests. If the
  // first pass finds no path, the second still gets its own try.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < count; ++i) {
      const int c = cols[i];
      const int r = rows[i];
      if (may_fill_hex(c, r, nation, area, 0) == 0 || unit_may_use_hex(u, c, r) == 0) continue;
      if (has_adjacent_enemy_ground(nation, c, r, 1) != 0) continue;
      if (pass == 0 && !is_place_hex(c, r, nation)) continue;
      // Any pending plan is released before move_plan is overwritten below.
      release_move_plan();
      const std::span<const int> list_cols(cols, static_cast<std::size_t>(count));
      const std::span<const int> list_rows(rows, static_cast<std::size_t>(count));
      move_plan = plan_ai_move(u->nation, u->nationality, col, row, c, r, allowance, list_cols, list_rows,
                               count, allowance);
      if (move_plan != nullptr) {
        post_move_plan();
        return;
      }
      break;  // only the pass's first acceptable hex is tried
    }
  }
}

void place_exploiter(int col, int row, int area, int nation, const std::int32_t* cols,
                     const std::int32_t* rows, int count, int& arm, int armour_only, int& budget) {
  while (budget > 0 && may_fill_hex(col, row, nation, 0, 0) != 0 &&
         borders_manned_front_hex(nation, col, row, 1, area, armour_only) != 0) {
    // A throwaway counter for the two helpers, which would otherwise lower the real one
    // themselves; arm and budget are lowered once below, whichever way the unit was found.
    int spent = 0;
    if (!mark_found(col, row, nation, area, class_armor, spent, true)) {
      if (may_fill_hex(col, row, nation, 0, 1) == 0) return;
      if (route_in(col, row, area, nation, {cols, rows, count}, class_armor, spent, false) != route_result::posted) {
        return;
      }
    }
    --arm;
    --budget;
  }
}

void move_in_exploiters(int col, int row, int area, int nation, const std::int32_t* cols,
                        const std::int32_t* rows, int count, int& arm) {
  if (is_hostile_hex(nation, col, row, area) == 0) return;
  const int side = get_side(nation);
  ring second;
  int nc[6];
  int nr[6];
  const int k = connected_neighbours(col, row, 1, nc, nr);
  for (int i = 0; i < k; ++i) {
    // The way in must lead through a neighbour controlled by the nation's own side, a test that
    // gather_ring does not make.
    if (get_side(hex_controller(hex_map[nc[i]][nr[i]])) != side) continue;
    int oc[6];
    int orow[6];
    const int m = connected_neighbours(nc[i], nr[i], 1, oc, orow);
    for (int j = 0; j < m; ++j) {
      if (hex_distance(col, row, oc[j], orow[j]) == 2) second.add(oc[j], orow[j]);
    }
  }
  filter_by_list(second.n, second.cols.data(), second.rows.data(), cols, rows, count);
  // The budget spans all hexes and both passes: if three units go in during the first, two remain
  // for the second.
  int budget = 5;
  // Hexes behind a front held by armour are served first; the second pass also accepts a front
  // held by infantry.
  for (int armour_only = 1; armour_only >= 0; --armour_only) {
    for (int i = 0; i < second.n; ++i) {
      place_exploiter(second.cols[static_cast<std::size_t>(i)], second.rows[static_cast<std::size_t>(i)], area,
                      nation, cols, rows, count, arm, armour_only, budget);
    }
  }
}

}  // namespace game
