// The sea path search of the fleet moves and the posting of its clicks.
#include "ai/operations/naval_paths.h"

#include <array>
#include <utility>

#include "ai/operations/input.h"
#include "data/geometry.h"
#include "data/path_search.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/state.h"
#include "ui/event_loop.h"
#include "ui/state.h"

namespace game {

namespace {

// Also the size of the coordinate buffers: find_naval_path has no length argument, so its callers
// must supply at least this many entries.
constexpr int path_limit = 200;

const hex_record& hex_of(int col, int row) { return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)]; }
// Directions run 1 to 6, so 2 gives 5 and 5 gives 2. 0 means no direction and stays 0.
int opposite(int d) { return d == 0 ? 0 : (d + 3 > 6 ? d - 3 : d + 3); }
int fronts(int col, int row) { return water_fronts(hex_of(col, row)); }

// One instance is shared by all levels of the recursion. The first count entries of cols and rows
// are the path so far; the arrays and the map belong to the caller.
struct search_state {
  int nation = 0;
  int col0 = 0;
  int row0 = 0;
  int col2 = 0;
  int row2 = 0;
  // Direction by which the fleet reached the target hex, set only in a reverse search; 0 puts no
  // condition on the last step.
  int end_dir = 0;
  int* cols = nullptr;
  int* rows = nullptr;
  int count = 0;
  hex_bitmap* map = nullptr;
};

// One step the search may take: the hex, the direction into it, its distance to the target.
struct candidate {
  int col;
  int row;
  int dir;
  int distance;
};

// Nearest first: each later step strictly nearer than the one at a position is exchanged
// into it, so that among equal distances the lower direction generally comes first.
void sort_steps_by_distance(candidate* steps, int n) {
  // With distances 5, 3, 3 for directions 1, 2, 3 the order becomes 2, 3, 1.
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (steps[j].distance < steps[i].distance) std::swap(steps[i], steps[j]);
    }
  }
}

// Depth-first search that tries the step nearest the target first. It returns the first route that
// works, which need not be the shortest.
int search_naval_path(search_state& s, int prev_dir) {
  if (s.count >= path_limit) return 0;
  const int cc = s.cols[s.count - 1];
  const int cr = s.rows[s.count - 1];
  std::array<candidate, 6> list{};
  int n = 0;
  for (int d = 1; d <= 6; ++d) {
    int c = cc;
    int r = cr;
    step_hex(c, r, d);
    if (!is_valid_hex(c, r) || test_search_map(s.map, c, r)) continue;
    // A hex must fit the sea areas of both the start and the target.
    if (!sea_areas_compatible(fronts(c, r), fronts(s.col2, s.row2)) ||
        !sea_areas_compatible(fronts(c, r), fronts(s.col0, s.row0))) {
      continue;
    }
    const bool target = c == s.col2 && r == s.row2;
    // In a reverse search the target is where the fleet stands now, so the last step found is the
    // first it will sail. This checks that step in sailing order: arrived by end_dir, leaving by
    // the opposite of d.
    if (target && s.end_dir != 0 && !naval_step_allowed(c, r, opposite(d), s.end_dir, s.col2, s.row2, s.nation)) continue;
    if (!naval_step_allowed(cc, cr, d, prev_dir, s.col2, s.row2, s.nation)) continue;
    list[static_cast<std::size_t>(n++)] = {c, r, d, hex_distance(c, r, s.col2, s.row2)};
  }
  sort_steps_by_distance(list.data(), n);
  for (int i = 0; i < n; ++i) {
    const candidate& k = list[static_cast<std::size_t>(i)];
    s.cols[s.count] = k.col;
    s.rows[s.count] = k.row;
    ++s.count;
    mark_search_map(s.map, k.col, k.row);
    if (k.col == s.col2 && k.row == s.row2) return 1;
    if (search_naval_path(s, k.dir)) return 1;
    // Only the path entry is taken back. The map mark stays, so a hex that led nowhere is not
    // entered again from another side, which keeps the search bounded.
    --s.count;
  }
  return 0;
}

}  // namespace

int naval_step_allowed(int col, int row, int dir, int prev_dir, int col2, int row2, int nation) {
  // The side of the current hex through which the fleet came in.
  const int back = opposite(prev_dir);
  const int opp = opposite(dir);
  int nc = col;
  int nr = row;
  step_hex(nc, nr, dir);
  if (!is_valid_hex(nc, nr)) return 0;
  const hex_record& here = hex_of(col, row);
  const int a = ocean_sides(here);
  const int b = ocean_sides2(here);
  const bool is_18_9 = col == 18 && row == 9;
  // Without an earlier direction there is no entry side to compare, so leaving through a side of
  // the second set is refused, except from 18,9.
  if (prev_dir == 0 && has_side(b, dir) && !is_18_9) return 0;
  const bool target = nc == col2 && nr == row2;
  // Marked hexes can end a route but not lie along it.
  if (hex_of(nc, nr).marks != 0 && !target) return 0;
  if (!has_side(a, dir) && !has_side(b, dir)) return 0;
  if (!may_cross_hexside(nc, nr, nation, opp) && !target) return 0;
  if (target && has_side(ocean_sides2(hex_of(nc, nr)), opp) && !(nc == 18 && nr == 9)) return 0;
  if (step == 1 && phase != 7 && front_is_pass(nation, water_fronts(here)) && enemy_air_within_4(nation, nc, nr)) {
    return 0;
  }
  // Comes after the general checks but before the side-set rules, so these links are exempt from
  // the latter alone.
  if (us_box_edge_link(col, row, nc, nr)) return 1;
  // Entry and exit may not mix the two sets. If side 1 is in the first and side 4 in the second, a
  // fleet that came in moving in direction 4 entered through side 1 and cannot leave through 4.
  if (has_side(a, back) && has_side(b, dir)) return 0;
  if (has_side(a, dir) && has_side(b, back)) return 0;
  return 1;
}

int find_naval_path(int nation, int col, int row, int col2, int row2, int* cols, int* rows, int& count, int reverse) {
  int prev_dir = 0;
  int end_dir = 0;
  const fleet_move_record* m = work_buffer_kind == 4 ? move_combat_work.fleet_move : nullptr;
  if (m != nullptr && m->length >= 2) {
    // The last path entry is the fleet's present hex, so the one before it gives the direction of
    // arrival. A reverse search starts at the far end, so the direction then applies to its
    // target.
    const auto& h = m->path[static_cast<std::size_t>(m->length - 2)];
    if (reverse == 0) prev_dir = direction_to(h[0], h[1], col, row);
    else end_dir = direction_to(h[0], h[1], col2, row2);
  }
  // Returns before count or the buffers are written, so the caller must initialise count.
  if (hex_distance(col, row, col2, row2) > path_limit || (col == col2 && row == row2)) return 0;
  search_state s;
  s.nation = nation;
  s.col0 = col;
  s.row0 = row;
  s.col2 = col2;
  s.row2 = row2;
  s.end_dir = end_dir;
  s.cols = cols;
  s.rows = rows;
  s.count = 1;
  cols[0] = col;
  rows[0] = row;
  s.map = alloc_search_map();
  // The start is marked too: a dead-end first branch must not lead the path back through it.
  mark_search_map(s.map, col, row);
  const int found = search_naval_path(s, prev_dir);
  free_search_map(s.map);
  count = s.count;
  return found != 0 ? 1 : 0;
}

int post_naval_path_clicks(int nation, int col, int row, int col2, int row2) {
  if (!is_map_position(col, row) || !is_map_position(col2, row2)) return 0;
  if (!sea_areas_compatible(fronts(col, row), fronts(col2, row2))) return 0;
  if (hex_owner(hex_of(col, row)) == 3) {
    post_hex_click(3, 11);
    // The click is processed before the search, which reads the fleet's recorded path.
    run_posted_events();
    col = 3;
    row = 11;
  }
  const bool target_in_box = hex_owner(hex_of(col2, row2)) == 3;
  // The search ends at 3,11, and the box itself is reached by one extra click at the end.
  if (target_in_box) {
    col2 = 3;
    row2 = 11;
  }
  std::array<int, path_limit> forward_cols{};
  std::array<int, path_limit> forward_rows{};
  std::array<int, path_limit> backward_cols{};
  std::array<int, path_limit> backward_rows{};
  int forward_count = 0;
  int backward_count = 0;
  if (!find_naval_path(nation, col, row, col2, row2, forward_cols.data(), forward_rows.data(), forward_count, 0)) {
    return 0;
  }
  if (!find_naval_path(nation, col2, row2, col, row, backward_cols.data(), backward_rows.data(), backward_count, 1)) {
    // A failed reverse search gets the largest possible length, so the forward route is chosen.
    backward_count = path_limit;
  }
  // Searching from each end can give different routes; the shorter is posted, and a tie goes to
  // the forward one.
  const bool forward = forward_count <= backward_count;
  // The start hex needs no click: a route of 5 hexes takes 4 steps, or 5 with the box.
  const int steps = (forward ? forward_count : backward_count) - 1 + (target_in_box ? 1 : 0);
  // The fleet's path has room for a limited number of hexes: a longer route is not posted.
  const fleet_move_record* m = work_buffer_kind == 4 ? move_combat_work.fleet_move : nullptr;
  if (m != nullptr && m->length + steps > fleet_path_size) return 0;
  if (forward) {
    for (int i = 1; i < forward_count; ++i) {
      post_hex_click(forward_cols[static_cast<std::size_t>(i)], forward_rows[static_cast<std::size_t>(i)]);
    }
  } else {
    // This list runs from the target back to the fleet. Its last entry is the fleet's own hex, so
    // posting begins one before it and ends with the target at 0.
    for (int i = backward_count - 2; i >= 0; --i) {
      post_hex_click(backward_cols[static_cast<std::size_t>(i)], backward_rows[static_cast<std::size_t>(i)]);
    }
  }
  if (target_in_box) post_hex_click(0, 1);
  return 1;
}

}  // namespace game
