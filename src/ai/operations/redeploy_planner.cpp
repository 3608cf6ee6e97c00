// The computer's strategic redeployments.
#include "ai/operations/redeploy_planner.h"

#include <cstddef>
#include <initializer_list>

#include "ai/operations/air_missions.h"
#include "ai/operations/front_lists.h"
#include "ai/operations/hex_counts.h"
#include "ai/operations/hex_predicates.h"
#include "ai/operations/input.h"
#include "ai/operations/movement_queries.h"
#include "ai/operations/sea_routes.h"
#include "ai/operations/sr_rules.h"
#include "ai/strategy/areas.h"
#include "ai/strategy/commitment.h"
#include "ai/strategy/goals.h"
#include "ai/strategy/hex_lists.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/plans.h"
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

// Set to 1 by ai_plan_redeployment for its first ranked pass and put back to 0 before the others.
// While it is set, find_sr_unit takes counters from few hexes but may take some without a plan,
// ground counters may not choose their own hex as a destination, and ai_sr_area leaves out the
// airborne and air classes.
constinit std::int32_t sr_first_pass = 0;
// find_sr_unit stores the column it took a counter from, not the next one, so the next call looks
// at that column again from row 0 and finds other counters there. The done mark keeps it from
// returning the same counter twice.
constinit std::int32_t sr_scan_col = 0;
// The first index is the scan: 0 to 3 for the list scans and 4 for the port search of escort_port.
// The second is 1 for the sea route and 0 for the rest. Positions 0 to 3 have a meaning only for
// the list they were made on, so a search over another list must save and clear them.
constinit std::array<std::array<std::int32_t, 2>, 5> sr_list_cursors{};

namespace {

// An air counter may go this many hexes without a safe path; beyond it a move by land needs one.
// choose_air_sr_hex and post_sr_move must use the same limit, or a chosen hex would be refused
// when the clicks are posted.
constexpr int air_hop_limit = 8;
constexpr int used_in_construction = 111;  // counts as not used during the SR phase
// Bounds the walk down one stack in sr_swap_for_italian, where a try that fails has already
// brought its counter to the top and so may have changed the order being walked.
constexpr int swap_stack_limit = 20;

using hex_list = std::array<std::int32_t, candidate_capacity>;

// There is no range check here: the column and row must already be on the map.
hex_record& hex_at(int col, int row) { return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)]; }

// The computer's per-phase mark of a counter it has taken.
bool is_done(const unit_node* u) { return u->displaced_enemy != 0; }
void set_done(unit_node* u, bool done) { u->displaced_enemy = done ? 1 : 0; }

int goal_of(const unit_node* u, int side) { return side == 2 ? u->axis_goal : u->allied_goal; }

// Air is 0 and naval is 5 whatever the type record says. Other kinds take the class of their
// record, and a counter without a record gives 0, the same number as air.
int unit_class_of(const unit_node* u) {
  if (u->kind == kind_air) return 0;
  if (u->kind == kind_naval) return 5;
  return u->type_rec != nullptr ? u->type_rec->ground_class : 0;
}

int factors_of(const unit_node* u) { return u->type_rec != nullptr ? u->type_rec->factors : 0; }

bool conquered(int nation) { return nation_table[static_cast<std::size_t>(nation)].status == status_conquered; }

bool side_major(int nation, int side) { return nation >= 1 && nation <= major_count && get_side(nation) == side; }

bool allied_controlled(int col, int row) { return get_side(hex_controller(hex_at(col, row))) == 1; }

// Compares the position stored in the counter with the hex whose stack holds it. When the two
// differ, the counter is not made a candidate.
bool in_remembered_hex(const unit_node* u, int col, int row) { return u->col == col && u->row == row; }

void give_sr_plan(unit_node* u) {
  // The old plan is freed before the pointer is overwritten, or it would be lost. Having a plan at
  // all is what marks a counter as a candidate for find_sr_unit.
  free_unit_plan(u);
  u->plan = new_sr_plan();
}

// Directions 1..6 across a land or crossing hexside onto a valid hex.
template <class Visit>
bool any_counted_neighbour(int col, int row, Visit visit) {
  for (int d = 1; d <= 6; ++d) {
    // A side that is neither land nor a crossing ends the look in that direction, so an enemy
    // beyond such a side does not count through this walk.
    if (!has_side(land_sides(hex_at(col, row)), d) && is_crossing_hexside(col, row, d) == 0) continue;
    int c = col;
    int r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) != 0 && visit(c, r)) return true;
  }
  return false;
}

// A looser test than hex_safe_for_sr: it looks at the hex and its direct neighbours only, not at
// what lies two steps away.
bool hex_in_contact(int nation, int col, int row, int goal) {
  return hex_adjacent_to_enemy(nation, col, row, 0) != 0 || has_hostile_neighbour(nation, col, row, 0, goal) != 0;
}

// The flags of the majors that may redeploy for the area this phase.
bool mover_flags(int area, int side, std::array<int, 7>& flags) {
  flags.fill(0);
  majors_for_area(side, flags.data(), area);
  bool any = false;
  for (int n = 1; n <= major_count; ++n) {
    // Having no redeployments left clears the flag even when majors_for_area set it, so a true
    // result means that at least one major can still pay for a move.
    if (srs_left[static_cast<std::size_t>(n)] <= 0) flags[static_cast<std::size_t>(n)] = 0;
    // Major 6 is held back on these two turns whatever redeployments it has left.
    if (n == 6 && ((turn_number == 2 && axis_ai_kind == 1) || (turn_number == 12 && scenario == 2))) flags[6] = 0;
    any = any || flags[static_cast<std::size_t>(n)] != 0;
  }
  return any;
}

// A refused destination leaves the counter selected: the click on its start hex, with the
// counter on top, cancels the redeployment so that the next click selects afresh.
void cancel_stale_selection() {
  unit_node* u = sr_record.unit;
  // Nothing is selected when the record holds no counter, and a start hex off the map cannot be
  // clicked. Both cases leave the queue untouched.
  if (u == nullptr || !is_map_position(sr_record.start_col, sr_record.start_row)) return;
  bring_unit_to_top(u, sr_record.start_col, sr_record.start_row);
  post_hex_click(sr_record.start_col, sr_record.start_row);
  run_posted_events();
}

// Carries out what is queued; the map has changed, so what the sea scans keep goes.
void run_moves() {
  // The queue must be run first: only then does sr_record show whether a destination was refused
  // and a counter is still selected.
  run_posted_events();
  cancel_stale_selection();
  forget_sea_routes();
}

void post_two_clicks(unit_node* u, int col, int row, int to_col, int to_row) {
  // The click acts on the top counter of the stack, so the wanted one is raised before anything is
  // posted.
  bring_unit_to_top(u, col, row);
  ai_sr_mode = 5;
  post_hex_click(col, row);
  post_hex_click(to_col, to_row);
  ai_driven_scope driven;
  run_moves();
}

// For every hex whose top counter is the side's major's: safe hexes get their counters free to
// move again, the others lose their plans.
void reset_sr_marks(int side) {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      const unit_node* top = hex_at(col, row).units;
      if (top == nullptr || !side_major(top->nation, side)) continue;
      // The nation and goal of the top counter decide for the whole stack. In a safe hex the done
      // marks are cleared and plans are kept; in an unsafe one the plans go and the done marks
      // stay.
      const bool safe = hex_safe_for_sr(col, row, top->nation, goal_of(top, side)) != 0;
      for (unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
        if (safe) set_done(u, false);
        else free_unit_plan(u);
      }
    }
  }
}

// Used air counters still in their hexes, away from the enemy, become candidates.
void mark_used_air(int side) {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      const unit_node* top = hex_at(col, row).units;
      if (top == nullptr || !side_major(top->nation, side)) continue;
      // Contact is judged once for the stack, from its top counter, before single counters are
      // looked at.
      if (hex_in_contact(top->nation, col, row, goal_of(top, side))) continue;
      for (unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
        if (u->kind == kind_air && u->used != 0 && in_remembered_hex(u, col, row)) give_sr_plan(u);
      }
    }
  }
}

// Every counter still in its hex in a safe hex of the side becomes a candidate.
void mark_sr_candidates(int side) {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      const unit_node* top = hex_at(col, row).units;
      if (top == nullptr || !side_major(top->nation, side)) continue;
      if (hex_safe_for_sr(col, row, top->nation, goal_of(top, side)) == 0) continue;
      for (unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
        // A counter already taken in an earlier pass gets a plan here too, but find_sr_unit still
        // passes over it because of its done mark.
        if (in_remembered_hex(u, col, row)) give_sr_plan(u);
      }
    }
  }
}

unit_node* first_unit(int col, int row, bool (*wanted)(const unit_node*)) {
  for (unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (wanted(u)) return u;
  }
  return nullptr;
}

bool is_airbase(const unit_node* u) { return u->kind == kind_airbase; }
bool is_free_british_fleet(const unit_node* u) { return u->kind == kind_naval && u->nation == 2 && u->used == 0; }

void scripted_move(int col, int row, int to_col, int to_row, bool (*wanted)(const unit_node*)) {
  unit_node* u = first_unit(col, row, wanted);
  if (u != nullptr) post_two_clicks(u, col, row, to_col, to_row);
}

void scripted_moves(int side) {
  if (side == 2 && turn_number == 2) {
    // These two areas are served before the ranked passes and so have first call on the
    // redeployments left.
    ai_sr_area(15, 2);
    ai_sr_area(16, 2);
  }
  if (side == 2 && turn_number == 3) scripted_move(23, 14, 19, 12, is_airbase);
  if (scenario != 4 || side != 1) return;
  if (turn_number == 12) {
    // Three hexes must be in Allied hands: the start, the destination and (4, 26), which the fleet
    // neither leaves nor enters.
    if (allied_controlled(11, 11) && allied_controlled(33, 37) && allied_controlled(4, 26)) {
      scripted_move(11, 11, 33, 37, is_free_british_fleet);
    }
    if (allied_controlled(35, 33) && allied_controlled(15, 29)) scripted_move(35, 33, 15, 29, is_free_british_fleet);
  }
  if (turn_number == 13 && allied_controlled(13, 1) && allied_controlled(33, 37) && allied_controlled(4, 26)) {
    scripted_move(13, 1, 33, 37, is_free_british_fleet);
  }
}

void area_pass(const ranked_list& ranks, int count, int side) {
  // The ranked entries start at index 1. Each area is asked again for movers just before its turn,
  // because the areas ahead of it may have used up the redeployments.
  for (int i = 1; i <= count; ++i) {
    const int area = ranks[static_cast<std::size_t>(i)].area;
    if (sr_area_has_movers(area, side) != 0) ai_sr_area(area, side);
  }
}

// The area's candidate list ordered for the side (areas 41 and 42 use area 4's hexes for the
// Axis, area 30 uses area 29's for the Allies).
int destination_list(int area, int side, hex_list& cols, hex_list& rows) {
  int list_area = area;
  if (side == 2 && (area == 41 || area == 42)) list_area = 4;
  if (side == 1 && area == 30) list_area = 29;
  int count = 0;
  clear_hex_list(cols.data(), rows.data(), count);
  collect_area_hexes(cols.data(), rows.data(), list_area, count);
  order_front_hexes(cols.data(), rows.data(), count, side);
  return count;
}

void reset_class_cursors() {
  // Each class searches the map and the list from the beginning. Without this a class would start
  // where the one before it stopped and miss counters and hexes.
  sr_scan_col = 0;
  for (auto& c : sr_list_cursors) c.fill(0);
}

// Among the hexes within 8 of the destination and near the area's key hex, the one nearest
// the enemy but more than 4 hexes from it; the counter's own hex ends the search when reached
// first.
void choose_air_sr_hex(int col, int row, int& to_col, int& to_row, int nation, int area, int side, int factors,
                       int nationality, int route) {
  // to_col and to_row are read as well as written: on entry they hold the hex chosen from the
  // list, which is the centre of the search, and they keep it when nothing better is found.
  int kc = 0, kr = 0;
  ai_target_hex(area, kc, kr);
  // The test below refuses a distance equal to this number, so hexes up to 4 away from the key hex
  // pass in the listed cases and up to 12 away in all others.
  const int near = (nation == 1 && area == 1) || (nation == 2 && (area == 1 || area == 2)) ? 5 : 13;
  int best_col = -1, best_row = -1, best = 1000;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (is_valid_hex(c, r) == 0 || hex_distance(c, r, to_col, to_row) > air_hop_limit) continue;
      if (hex_distance(c, r, kc, kr) >= near) continue;
      const bool own = c == col && r == row;
      // The counter's own hex skips the destination rules, since staying there brings nothing new
      // into the hex.
      if (!own && sr_destination_ok(c, r, col, row, nation, area, side, sr_mode_air, 0, factors, nationality, 0,
                                    sr_route_none) == 0) {
        continue;
      }
      const int d = dist_to_enemy_hex(nation, c, r);
      // Distances of 9, 6, 3 and 6 met in that order give 9, then 6; 3 is too close to the enemy
      // and the second 6 is no improvement, so the first 6 stands.
      if (d <= 4 || d >= best) continue;
      // The path test comes last, so it is made only for a hex that would become the best so far.
      if (!own && route == sr_route_land && hex_distance(c, r, col, row) > air_hop_limit &&
          has_safe_path_between(c, r, col, row, nation, nationality) == 0) {
        continue;
      }
      best = d;
      best_col = c;
      best_row = r;
      // The own hex gets here only when it beats every hex accepted before it. The search then
      // stops, even if a later hex would be nearer the enemy, and the counter stays.
      if (own) {
        to_col = c;
        to_row = r;
        return;
      }
    }
  }
  if (best_col >= 0) {
    to_col = best_col;
    to_row = best_row;
  }
}

// The search of one counter's destination over the list.
struct destination_search {
  int col, row;
  const std::int32_t* cols;
  const std::int32_t* rows;
  int count;
  int nation, area, side, mode, unit_class, factors, nationality, route;
  bool may_stay;

  bool own(int i) const {
    return cols[static_cast<std::size_t>(i)] == col && rows[static_cast<std::size_t>(i)] == row;
  }
  bool passes(int c, int r, int empty_only) const {
    return sr_destination_ok(c, r, col, row, nation, area, side, mode, unit_class, factors, nationality, empty_only,
                             route) != 0;
  }

  // One resumable scan over the entries the filter keeps.
  template <class Filter>
  bool scan(int k, int empty_only, bool stay_allowed, Filter filter, int& to_col, int& to_row) const {
    // The cursor is a reference into the global table, so a scan moves the shared position
    // although the method is const.
    std::int32_t& cursor = sr_list_cursors[static_cast<std::size_t>(k)][route == sr_route_sea ? 1 : 0];
    const bool stay = may_stay && stay_allowed;
    // Entries before the cursor were passed by for earlier counters, but this counter may be
    // standing in one of them. It then stays there, and the cursor does not move.
    for (int i = 0; i < cursor && i < count; ++i) {
      if (own(i) && stay && filter(i)) {
        to_col = col;
        to_row = row;
        return true;
      }
    }
    for (int i = cursor; i < count; ++i) {
      if (!filter(i)) continue;
      const int c = cols[static_cast<std::size_t>(i)];
      const int r = rows[static_cast<std::size_t>(i)];
      if ((own(i) && stay) || passes(c, r, empty_only)) {
        // The cursor stays on the hex taken, not behind it, so the next counter tries the same hex
        // first and goes on only when the rules refuse it. With the cursor at 2, entry 2 filtered
        // out and entry 3 accepted, the next scan begins at 3.
        cursor = i;
        to_col = c;
        to_row = r;
        return true;
      }
    }
    // Once the list is used up, later counters of the class on this route find nothing in this
    // scan except their own hex.
    cursor = count;
    return false;
  }

  // The last resort of ground counters: a port that can escort them to the area's islands.
  bool escort_port(int& to_col, int& to_row) const {
    if (area_has_enemy_island_hex(area, phasing_side) == 0) return false;
    std::int32_t& cursor = sr_list_cursors[4][route == sr_route_sea ? 1 : 0];
    for (int i = cursor; i < map_cols * map_rows; ++i) {
      // One number covers the whole map, column by column, so a single cursor can resume it. If a
      // column had 10 rows, 23 would be column 2, row 3.
      const int c = i / map_rows;
      const int r = i % map_rows;
      if ((hex_at(c, r).terrain & terrain_port) == 0) continue;
      // The port must be able to escort the counter and also pass the usual destination rules,
      // here without asking for an empty hex.
      if (port_can_escort(c, r, area, factors) == 0 || !passes(c, r, 0)) continue;
      cursor = i;
      to_col = c;
      to_row = r;
      return true;
    }
    cursor = map_cols * map_rows;
    return false;
  }
};

bool in_list(int col, int row, const std::int32_t* cols, const std::int32_t* rows, int count) {
  for (int i = 0; i < count; ++i) {
    if (cols[static_cast<std::size_t>(i)] == col && rows[static_cast<std::size_t>(i)] == row) return true;
  }
  return false;
}

// Compares pointers, not positions, to learn whether a posted move really took the counter out of
// the hex.
bool still_in(const unit_node* u, int col, int row) {
  for (const unit_node* v = hex_at(col, row).units; v != nullptr; v = v->next) {
    if (v == u) return true;
  }
  return false;
}

// A German counter bound for North Africa beyond Germany's limit: an Italian counter of the
// same class goes in its place, and the German counter takes the Italian's goal.
void sr_swap_for_italian(unit_node* german, int gc, int gr, int to_col, int to_row, int area, int mode,
                         int unit_class, int factors, int side) {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      int seen = 0;
      int safe = -1;
      for (unit_node* v = hex_at(col, row).units; v != nullptr && seen < swap_stack_limit; v = v->next, ++seen) {
        if (v->nationality != 6 || (v->kind != kind_ground && v->kind != kind_air)) continue;
        if (unit_class_of(v) != unit_class || v->supply == supply_unsupplied || v->plan != nullptr || is_done(v)) {
          continue;
        }
        if (!in_remembered_hex(v, col, row)) continue;
        // Worked out once for each hex, at the first counter that passes the tests above, and
        // reused for the rest of the stack; -1 means not yet known.
        if (safe < 0) safe = hex_safe_for_sr(col, row, v->nation, v->axis_goal);
        if (safe == 0 || has_safe_path_between(col, row, gc, gr, v->nation, v->nationality) == 0) continue;
        const int old_goal = v->axis_goal;
        // The Italian gets the German's goal before the move is tried, and loses it again below if
        // the move does not happen.
        v->axis_goal = german->axis_goal;
        set_done(v, true);
        bring_unit_to_top(v, col, row);
        ai_sr_by_sea(col, row, v->nation, to_col, to_row, area, mode, unit_class, factors_of(v), v->nationality);
        cancel_stale_selection();
        forget_sea_routes();
        // Still being in the stack means the move failed. The old goal comes back, but the done
        // mark stays, so this counter is not tried again.
        if (still_in(v, col, row)) {
          v->axis_goal = static_cast<std::int16_t>(old_goal);
          continue;
        }
        german->axis_goal = static_cast<std::int16_t>(old_goal);
        hex_list cols{};
        hex_list rows{};
        const int count = destination_list(old_goal, side, cols, rows);
        // The German is sent over the list of another area, while the caller goes on with its own
        // list afterwards. Without saving and restoring, the caller would resume at positions that
        // belong to the wrong list.
        const auto saved = sr_list_cursors;
        for (auto& c : sr_list_cursors) c.fill(0);
        bring_unit_to_top(german, gc, gr);
        int dc = 0, dr = 0;
        // The air mode is passed for every class because it makes one plain scan of the list,
        // without the front and second-line filters. The German is offered a land route only.
        if (choose_sr_destination(gc, gr, cols.data(), rows.data(), count, german->nation, old_goal, side, sr_mode_air,
                                  unit_class, factors, german->nationality, sr_route_land, dc, dr) != 0) {
          // This only queues the clicks; they are carried out by run_moves in ai_sr_area after the
          // return.
          post_sr_move(gc, gr, dc, dr, unit_class);
        }
        sr_list_cursors = saved;
        return;
      }
    }
  }
  // No Italian could take the place, so the German goes by sea itself. It is raised again because
  // the tries above may have followed other work on the stacks.
  bring_unit_to_top(german, gc, gr);
  ai_sr_by_sea(gc, gr, german->nation, to_col, to_row, area, mode, unit_class, factors, german->nationality);
}

int sr_move_next_unit(const std::int32_t* cols, const std::int32_t* rows, int count, int nation, int area, int side,
                      int unit_class, int mode) {
  int col = 0, row = 0;
  // The counter comes back marked done and without a plan, whatever happens next. So 1 from this
  // function means that a counter was used up, not that it moved, and the caller's loop still
  // ends.
  unit_node* u = find_sr_unit(nation, unit_class, area, side, col, row);
  if (u == nullptr) return 0;
  const int factors = factors_of(u);
  const int nationality = u->nationality;
  int to_col = 0, to_row = 0;
  // Land is tried before sea, each with its own list positions, so a hex refused by land can still
  // be taken by sea.
  if (choose_sr_destination(col, row, cols, rows, count, nation, area, side, mode, unit_class, factors, nationality,
                            sr_route_land, to_col, to_row) != 0) {
    post_sr_move(col, row, to_col, to_row, unit_class);
    return 1;
  }
  if (choose_sr_destination(col, row, cols, rows, count, nation, area, side, mode, unit_class, factors, nationality,
                            sr_route_sea, to_col, to_row) == 0) {
    return 1;
  }
  // With a limit of 10 and 8 factors already in Africa, a counter of 3 gives 10 < 11 and is
  // swapped, while one of 2 gives 10 < 10 and goes itself. Italy must have a redeployment left to
  // pay for the replacement.
  if (nation == 5 && area == 30 && srs_left[6] > 0 && !(unit_class == 0 && nationality == 6) &&
      german_africa_limit() < german_factors_in_africa() + factors) {
    sr_swap_for_italian(u, col, row, to_col, to_row, area, mode, unit_class, factors, side);
    return 1;
  }
  // A lent Italian air counter that must go back to Italy goes as Italy's, handed back only
  // when a route is there to post.
  int mover = nation;
  if (africa_hand_back_due(col, row, to_col, to_row) != 0) {
    int ec = 0, er = 0, tc = 0, tr = 0, dc = 0, dr = 0;
    // A direct sea route is looked for first and one with a transit stop only if that fails. Both
    // are asked for nation 6, the owner after the hand-back, and nothing has been changed yet if
    // neither exists.
    if (find_sea_route(col, row, to_col, to_row, 6, ec, er, dc, dr, area, phasing_side, nationality) == 0 &&
        find_transit_route(col, row, to_col, to_row, 6, ec, er, tc, tr, dc, dr, area, phasing_side, nationality) ==
            0) {
      return 1;
    }
    apply_africa_hand_back(col, row, to_col, to_row);
    mover = 6;
  }
  ai_sr_by_sea(col, row, mover, to_col, to_row, area, mode, unit_class, factors, nationality);
  return 1;
}

// False when no counter of the nation could pass find_sr_unit's counter test for the area, so
// that its scans of every class can be left out.
bool may_have_sr_unit(int nation, int area, int side) {
  // The first pass can take counters without a plan, so the plan test is dropped then. A true
  // result is no promise: find_sr_unit also checks the class and the hex.
  const bool first = sr_first_pass != 0;
  for (const auto& column : hex_map) {
    for (const hex_record& h : column) {
      for (const unit_node* u = h.units; u != nullptr; u = u->next) {
        if ((u->kind != kind_ground && u->kind != kind_air) || u->nation != nation || goal_of(u, side) != area) continue;
        if (is_done(u) || u->supply == supply_unsupplied) continue;
        if (u->plan != nullptr || first) return true;
      }
    }
  }
  return false;
}

// The US Box slots in the order their counters leave, with the class and factors reported.
struct box_slot {
  int kind, ground_class, unit_class, factors;
};
// The 0 factors of the air entry are not used: choose_box_unit reads the real factors from the air
// counter it picks.
constexpr box_slot box_order[] = {
    {kind_naval, 0, 5, 9},
    {kind_ground, class_airborne, 4, 3},
    {kind_air, 0, 0, 0},
    {kind_ground, class_armor, 2, 5},
    {kind_ground, class_infantry, 1, 3},
    {kind_ground, class_replacement, 3, 1},
};

unit_node* choose_box_unit(int& unit_class, int& factors, int& col, int& row) {
  for (const box_slot& s : box_order) {
    int c = 0, r = 0;
    get_box_slot(s.kind, s.ground_class, c, r);
    int held = 0;
    for (const unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) ++held;
    // The last fleet stays in its slot until nation 4 is conquered. One fleet held is skipped;
    // with two, one may go.
    if (s.unit_class == 5 && held <= 1 && !conquered(4)) continue;
    for (unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
      if (u->kind == kind_construction || is_done(u)) continue;
      if (u->used != 0 && u->used != used_in_construction) continue;
      unit_class = s.unit_class;
      factors = s.unit_class == 0 ? factors_of(u) : s.factors;
      col = c;
      row = r;
      return u;
    }
  }
  return nullptr;
}

bool box_destination(int target, unit_node* u, int unit_class, int factors, int bc, int br, int& to_col,
                     int& to_row) {
  hex_list cols{};
  hex_list rows{};
  const int count = destination_list(target, 1, cols, rows);
  for (int i = 1; i < count; ++i) {
    const int c = cols[static_cast<std::size_t>(i)];
    const int r = rows[static_cast<std::size_t>(i)];
    // An area's list can hold hexes that belong to another owner, and those are passed over here.
    if (!is_map_position(c, r) || hex_owner(hex_at(c, r)) != target) continue;
    if (sr_destination_ok(c, r, bc, br, 3, target, 1, sr_mode_air, unit_class, factors, u->nationality, 0,
                          sr_route_none) == 0) {
      continue;
    }
    to_col = c;
    to_row = r;
    return true;
  }
  return false;
}

// The box counter just selected goes to France or Britain; false (the counter deselected) when
// neither takes it.
bool sr_box_unit_to_front(unit_node* u, int unit_class, int factors, int bc, int br) {
  // Nation 1 is the first choice unless it is conquered. If only it is conquered, 2 is taken; if
  // both are, the ground sums decide between them.
  int target = 1;
  if (conquered(1) && !conquered(2)) target = 2;
  if (conquered(1) && conquered(2) && sum_side_ground_in_area(2, 2) > sum_side_ground_in_area(1, 2)) target = 2;
  int to_col = 0, to_row = 0;
  bool found = box_destination(target, u, unit_class, factors, bc, br, to_col, to_row);
  const int other = target == 1 ? 2 : 1;
  // The second choice is tried only while unconquered. With 1 conquered and 2 not, the target is 2
  // and there is nothing to fall back on.
  if (!found && !conquered(other)) found = box_destination(other, u, unit_class, factors, bc, br, to_col, to_row);
  if (!found) {
    post_hex_click(bc, br);
    run_moves();
    return false;
  }
  post_hex_click(to_col, to_row);
  // The goal follows the hex really chosen, which may belong to the second choice and not to the
  // first target.
  u->allied_goal = static_cast<std::int16_t>(hex_owner(hex_at(to_col, to_row)));
  free_unit_plan(u);
  ai_sr_mode = 5;
  run_moves();
  return true;
}

}  // namespace

int hex_safe_for_sr(int col, int row, int nation, int goal) {
  if (is_valid_hex(col, row) == 0) return 0;
  if (hex_adjacent_to_enemy(nation, col, row, 0) != 0) return 0;
  // The inner walk starts again from each neighbour, which gives the reach of two steps. Both
  // steps must cross land or crossing sides, and the first bad hex ends the search.
  const bool unsafe = any_counted_neighbour(col, row, [&](int nc, int nr) {
    if (is_hostile_hex(nation, nc, nr, goal) != 0 || hex_adjacent_to_enemy(nation, nc, nr, 0) != 0) return true;
    return any_counted_neighbour(nc, nr, [&](int c, int r) { return is_hostile_hex(nation, c, r, goal) != 0; });
  });
  return unsafe ? 0 : 1;
}

int sr_area_has_movers(int area, int side) {
  // Keeps the area inside the goal table before it is used as an index.
  if (area < 1 || area >= nation_count) return 0;
  if (goals_of(side)[static_cast<std::size_t>(area)].rank <= 0) return 0;
  std::array<int, 7> flags{};
  return mover_flags(area, side, flags) ? 1 : 0;
}

unit_node* find_sr_unit(int nation, int unit_class, int area, int side, int& col, int& row) {
  int kc = -1, kr = -1;
  ai_target_hex(area, kc, kr);
  const int alignment = get_side(nation);
  const bool first = sr_first_pass != 0;
  if (side == 2 && turn_number == 2 && area == 40 && unit_class == 0) return nullptr;
  for (int c = sr_scan_col < 0 ? 0 : sr_scan_col; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      // Only hexes held by the nation's own side are searched.
      if (effective_side(hex_controller(hex_at(c, r))) != alignment) continue;
      // Outside the first pass, counters already in the area's key hex are where they are wanted
      // and stay there.
      if (!first && c == kc && r == kr) continue;
      // The last ground counter in either of these two hexes is not taken away by the Axis; air
      // counters may still leave.
      if (!first && side == 2 && ((c == 18 && r == 34) || (c == 26 && r == 36)) && count_ground_units(c, r) == 1 &&
          unit_class != 0) {
        continue;
      }
      const bool bridgehead = hex_has_bridgehead(c, r) != 0;
      // The first pass thins out crowded bridgeheads and hexes with naval counters: at least 3
      // ground counters must be there, except for class 3, and no enemy may be adjacent.
      if (first) {
        if (!bridgehead && hex_has_naval_unit(c, r) == 0) continue;
        if (count_ground_units(c, r) < 3 && unit_class != 3) continue;
        if (hex_adjacent_to_enemy(nation, c, r, 0) != 0) continue;
      }
      for (unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
        if (u->kind != kind_ground && u->kind != kind_air) continue;
        if (u->nation != nation || u->supply == supply_unsupplied || goal_of(u, side) != area) continue;
        if (unit_class_of(u) != unit_class || is_done(u)) continue;
        // A plan is normally required. In the first pass a counter in a bridgehead, or one of
        // class 3, is taken without it.
        if (u->plan == nullptr && !(first && (bridgehead || unit_class == 3))) continue;
        // Freeing the plan and setting the mark together take the counter out of the search even
        // if its move later fails.
        free_unit_plan(u);
        set_done(u, true);
        bring_unit_to_top(u, c, r);
        sr_scan_col = c;
        col = c;
        row = r;
        return u;
      }
    }
  }
  return nullptr;
}

int choose_sr_destination(int col, int row, const std::int32_t* cols, const std::int32_t* rows, int count,
                          int nation, int area, int side, int mode, int unit_class, int factors, int nationality,
                          int route, int& to_col, int& to_row) {
  const bool listed = in_list(col, row, cols, rows, count);
  // Staying put is an answer for a ground counter only if its hex is on the list and its stack
  // state is not 2. Air and naval counters may always stay as far as this flag goes.
  const bool may_stay =
      (listed && ground_stack_state(nation, col, row) != 2) || unit_class == 0 || unit_class == 5;
  const destination_search s{col,  row,       cols,         rows,    count,       nation, area,
                             side, mode,      unit_class,   factors, nationality, route,  may_stay};
  const bool not_first = sr_first_pass == 0;
  auto every = [](int) { return true; };
  if (mode == sr_mode_air || mode == sr_mode_airborne) {
    // Here staying is allowed in the first pass too, unlike in the ground and replacement scans.
    if (!s.scan(0, 0, true, every, to_col, to_row)) return 0;
    if (unit_class == 0) choose_air_sr_hex(col, row, to_col, to_row, nation, area, side, factors, nationality, route);
    return 1;
  }
  auto threatened = [&](int i) {
    return sr_threatened_hex(cols[static_cast<std::size_t>(i)], rows[static_cast<std::size_t>(i)]) != 0;
  };
  if (mode == sr_mode_replacements) {
    // Nation 2 sends replacements to threatened hexes before any others. The two scans use
    // different cursors, so a hex passed over by the first can still be taken by the second.
    if (nation == 2 && s.scan(0, 1, not_first, threatened, to_col, to_row)) return 1;
    return s.scan(1, 1, not_first, every, to_col, to_row) ? 1 : 0;
  }
  auto front = [&](int i) {
    return sr_front_hex(cols[static_cast<std::size_t>(i)], rows[static_cast<std::size_t>(i)], nation, area) != 0;
  };
  auto second = [&](int i) {
    return sr_second_line_hex(cols[static_cast<std::size_t>(i)], rows[static_cast<std::size_t>(i)], nation, area) !=
           0;
  };
  // The order is the priority: front, second line, threatened, then anything on the list. The
  // first success ends the chain, and the later scans keep their positions.
  if (s.scan(0, 1, not_first, front, to_col, to_row) || s.scan(1, 1, not_first, second, to_col, to_row) ||
      s.scan(2, 1, not_first, threatened, to_col, to_row) || s.scan(3, 1, not_first, every, to_col, to_row)) {
    return 1;
  }
  return s.escort_port(to_col, to_row) ? 1 : 0;
}

void post_sr_move(int col, int row, int to_col, int to_row, int unit_class) {
  if ((col == to_col && row == to_row) || unit_class == 5) return;
  if (!is_map_position(col, row) || !is_map_position(to_col, to_row)) return;
  const unit_node* top = hex_at(col, row).units;
  if (top == nullptr) return;
  const bool hand_back = africa_hand_back_due(col, row, to_col, to_row) != 0;
  // The path is tested for the nation that will own the counter when it moves, so a due hand-back
  // counts as nation 6 already.
  const int nation = hand_back ? 6 : top->nation;
  // An air counter going 8 hexes needs no path; at 9 it does, and ground counters need one at any
  // distance.
  if (has_safe_path_between(col, row, to_col, to_row, nation, top->nationality) == 0 &&
      !(unit_class == 0 && hex_distance(col, row, to_col, to_row) <= air_hop_limit)) {
    return;
  }
  // Done only after all tests have passed, so a counter that does not move does not change hands.
  if (hand_back) apply_africa_hand_back(col, row, to_col, to_row);
  ai_sr_mode = 5;
  post_hex_click(col, row);
  post_hex_click(to_col, to_row);
}

void ai_sr_area(int area, int side) {
  struct class_step {
    int unit_class, mode;
    bool later_passes_only;
  };
  // Classes are served in this order, so when redeployments run short the replacements at the end
  // are the first to go without.
  static constexpr class_step classes[] = {
      {4, sr_mode_airborne, true}, {2, sr_mode_ground, false}, {1, sr_mode_ground, false},
      {0, sr_mode_air, true},      {3, sr_mode_replacements, false},
  };
  data_hooks.show_prompt("");
  ai_step_pending = 0;
  ai_driven_scope driven;
  sea_route_cache_scope routes;
  std::array<int, 7> flags{};
  if (!mover_flags(area, side, flags)) return;
  // The list is made once a major of the area has a counter the search could take.
  hex_list cols{};
  hex_list rows{};
  int count = -1;
  // This is also an order of priority for places: the majors share one list, and those served
  // first fill it first.
  for (const int nation : {2, 1, 3, 4, 5, 6}) {
    if (flags[static_cast<std::size_t>(nation)] == 0 || !may_have_sr_unit(nation, area, side)) continue;
    if (count < 0) count = destination_list(area, side, cols, rows);
    for (const class_step& k : classes) {
      if (k.later_passes_only && sr_first_pass != 0) continue;
      reset_class_cursors();
      // The count is read again before each counter, and run_moves carries out one move before the
      // next is chosen, so every choice sees the map as it now stands.
      while (srs_left[static_cast<std::size_t>(nation)] > 0 &&
             sr_move_next_unit(cols.data(), rows.data(), count, nation, area, side, k.unit_class, k.mode) != 0) {
        run_moves();
      }
    }
  }
}

void ai_plan_redeployment() {
  data_hooks.show_prompt("");
  const int side = phasing_side;
  // The ranking is made once, and all the passes below use it in the same order.
  ranked_list ranks{};
  const int count = ranked_goal(side, ranks);
  sea_route_cache_scope routes;
  const bool axis_turn_2 = side == 2 && turn_number == 2;
  sr_first_pass = 0;
  if (!axis_turn_2) reset_sr_marks(side);
  scripted_moves(side);
  sr_first_pass = 1;
  area_pass(ranks, count, side);
  sr_first_pass = 0;
  area_pass(ranks, count, side);
  // Leftover plans go before new ones are given, so the next pass is not fed by old candidates.
  // The done marks are not cleared here.
  free_all_unit_plans();
  if (!axis_turn_2) mark_used_air(side);
  area_pass(ranks, count, side);
  free_all_unit_plans();
  // The widest set comes last: any counter in a safe hex may use what the earlier passes left
  // over.
  mark_sr_candidates(side);
  area_pass(ranks, count, side);
  ai_sr_mode = 0;
}

void ai_allied_redeploy_late() {
  int ac = 0, ar = 0;
  get_box_slot(kind_air, 0, ac, ar);
  // Pairs of 1-factor US air counters merged while possible (a merge the pool cannot take
  // ends it).
  for (int i = 0; i < pool_slot_count && has_mergeable_air_pair(3, ac, ar) != 0; ++i) {
    if (merge_air_units_in_hex(3, ac, ar) == 0) break;
  }
  ai_driven_scope driven;
  // Each counter is taken once (marked before its click), so the box empties in bounded steps.
  while (units_srd_from_box() < 6 && srs_left[3] > 0) {
    int unit_class = 0, factors = 0, col = 0, row = 0;
    unit_node* u = choose_box_unit(unit_class, factors, col, row);
    if (u == nullptr) break;
    set_done(u, true);
    bring_unit_to_top(u, col, row);
    ai_sr_mode = 5;
    // This click is only queued. sr_box_unit_to_front adds the second one, on the destination or
    // back on the box hex, and then runs both.
    post_hex_click(col, row);
    if (!sr_box_unit_to_front(u, unit_class, factors, col, row)) break;
  }
  ai_sr_mode = 0;
}

}  // namespace game
