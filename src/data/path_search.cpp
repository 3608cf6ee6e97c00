// Hex path search: one best-first search with seven path kinds, its wrappers, the supply
// source distances and the computer opponent's recursive move planner.
#include "data/path_search.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "data/geometry.h"
#include "data/hooks.h"
#include "data/memory.h"
#include "data/messages.h"
#include "data/plans.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"

namespace game {

// Answers whether and how one hex can be reached from another, and plans moves for the computer
// opponent. The wrappers call find_path, which takes nodes from a shared pool, keeps waiting ones
// in buckets and moves expanded ones to this closed list. Its result points into the pool, so it
// lasts only until free_search_lists, which must run before the next search starts;
// find_supply_path copies the route first. As this state is global, searches cannot nest.
// plan_ai_move instead runs a depth-first planner that shares the step rules of path_step_cost.
constinit path_node* path_closed_list = nullptr;

namespace {

// The distance when no source serves. It lies above any real one: on the 51 by 40 map
// hex_distance_checked gives at most 50 + 39 = 89.
constexpr int no_source = 100;

struct hex_pos {
  int col;
  int row;
};

// The fixed supply sources, in the order tested.
constexpr std::array<hex_pos, 20> fixed_sources = {{
    {13, 14}, {12, 10}, {20, 11}, {18, 24}, {34, 7}, {15, 12}, {26, 24}, {20, 8}, {26, 3},
    {26, 29}, {23, 18}, {15, 10}, {20, 2},  {25, 12}, {28, 22}, {6, 21}, {24, 4}, {33, 26},
    {23, 21}, {12, 17},
}};

// The position is not checked here; callers test it with on_search_map first or take it from a hex
// already accepted.
hex_record& hex_at(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

const nation_record& nation_at(int n) { return nation_table[static_cast<std::size_t>(n)]; }

bool valid_nation(int n) { return n >= 0 && n < nation_count; }

// Reads only a's entry for b, so the order of the arguments matters wherever the two nations'
// entries differ. The mask drops the other bits kept in the same entry.
int relation_of(int a, int b) {
  if (!valid_nation(a) || !valid_nation(b)) return 0;
  return nation_at(a).relations[static_cast<std::size_t>(b)] & relation_mask;
}

int alignment_of(int n) { return valid_nation(n) ? nation_at(n).setup_order : 0; }

int status_of(int n) { return valid_nation(n) ? nation_at(n).status : 0; }

bool region_hex(const hex_record& hex) { return (hex_flags(hex) & flag_region) != 0; }

// Both kind tests compare numbers, so they depend on the order in which the path kinds are
// numbered; a new kind put between the bounds joins the group.
bool is_range_kind(int kind) { return kind >= path_range8 && kind <= path_redeploy8; }
bool is_land_kind(int kind) { return kind >= path_land_move && kind <= path_safe; }

int range_limit(int kind) {
  switch (kind) {
    case path_range4: return 4;
    case path_range6: return 6;
    default: return 8;
  }
}

// The map a kind marks its generated hexes in.
hex_bitmap* kind_map(int kind) { return is_range_kind(kind) ? range_search_map : barred_hexes; }

// The map a kind tests before a step: kind 1 tests the range map although find_path marks
// the barred map for it; kind 1 runs only through the planner, which owns the range map.
const hex_bitmap* step_test_map(int kind) {
  return (kind == path_land_move || is_range_kind(kind)) ? range_search_map : barred_hexes;
}

// A null map counts as having nothing marked.
bool marked(const hex_bitmap* map, int col, int row) { return map && hex_bit(*map, col, row); }

bool ground_enemy_in_hex(int nation, int col, int row) {
  for (const unit_node* u = hex_at(col, row).units; u; u = u->next) {
    if (u->kind == kind_ground && mutually_at_war(u->nation, nation)) return true;
  }
  return false;
}

// The neighbour of every hex in each direction 1..6, or no_neighbour off the grid. The grid
// never changes, so the table is made once; whether the neighbour is on the search map (its
// landform among others, which a new map changes) is asked of path_end_ok at every step.
constexpr std::uint16_t no_neighbour = 0xFFFF;
using neighbour_row = std::array<std::uint16_t, 7>;
using neighbour_grid = std::array<std::array<neighbour_row, map_rows>, map_cols>;

// The table is built on the first call and kept for the life of the program.
const neighbour_grid& neighbours() {
  static const neighbour_grid* table = [] {
    auto* grid = new neighbour_grid{};
    for (int col = 0; col < map_cols; ++col) {
      for (int row = 0; row < map_rows; ++row) {
        neighbour_row& out = (*grid)[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
        // Directions run from 1 to 6; slot 0 is filled so that a direction can index the row
        // directly.
        out[0] = no_neighbour;
        for (int d = 1; d <= 6; ++d) {
          int c = col;
          int r = row;
          step_hex(c, r, d);
          // Odd rows are one hex shorter: they have no column 50.
          const bool on_grid = is_map_position(c, r) && !((r & 1) != 0 && c == 50);
          // Column in the low byte, row in the high byte: (12, 17) becomes 12 + 17 * 256 = 4364.
          // No real position can equal no_neighbour, as columns end at 50.
          out[static_cast<std::size_t>(d)] = on_grid ? static_cast<std::uint16_t>(c | (r << 8)) : no_neighbour;
        }
      }
    }
    return grid;
  }();
  return *table;
}

// Nodes of the searches come from a pool that free_search_lists empties at once: a search
// of the whole map makes a node per hex, and a block of the pool serves many searches.
// A search makes at most one node per hex (every generated hex is marked), so the blocks
// are never all in use; they are kept for the program's life in a plain table.
constexpr std::size_t pool_block = 512;
// 2040 hexes / 512 gives 3 full blocks, and 2 more make 5 blocks or 2560 nodes, enough for one
// node per hex.
constexpr std::size_t pool_block_count = (map_cols * map_rows) / pool_block + 2;
std::array<path_node*, pool_block_count> pool_blocks{};
std::size_t pool_used = 0;

// Hands out the next pool slot: with pool_used at 513 that is slot 1 of block 1. Blocks are
// allocated when first reached. A reused slot still holds values of an earlier search, so the
// fields are written anew.
path_node* pooled_node(int col, int row, int g, int h, int f, path_node* parent) {
  const std::size_t block = pool_used / pool_block;
  // Reached when searches follow one another without free_search_lists in between, since pool_used
  // then keeps growing.
  if (block >= pool_block_count) fatal_crit(93);
  if (pool_blocks[block] == nullptr) pool_blocks[block] = new_records<path_node>(pool_block, 93);
  path_node* node = &pool_blocks[block][pool_used % pool_block];
  ++pool_used;
  node->col = static_cast<std::uint8_t>(col);
  node->row = static_cast<std::uint8_t>(row);
  node->g = g;
  node->h = h;
  node->f = f;
  node->parent = parent;
  node->link = nullptr;
  return node;
}

// Nodes waiting to be expanded, one stack per f (costs are small integers): the lowest f
// first and, among equal f, the newest first.
std::vector<path_node*> open_buckets;
// No waiting node has an f below this, so take_open can start its scan here.
std::size_t open_lowest = 0;
std::size_t open_count = 0;

void insert_open(path_node* node) {
  // A negative f shares bucket 0, as it cannot be an index.
  const auto f = static_cast<std::size_t>(std::max(node->f, 0));
  if (f >= open_buckets.size()) open_buckets.resize(f + 64, nullptr);
  node->link = open_buckets[f];
  open_buckets[f] = node;
  // A new node may have a lower f than those waiting, so the mark must be able to move down again.
  if (open_count == 0 || f < open_lowest) open_lowest = f;
  ++open_count;
}

// Scans upwards from open_lowest. The scan needs no upper bound because a nonzero open_count means
// that some bucket at or above the mark holds a node.
path_node* take_open() {
  if (open_count == 0) return nullptr;
  while (open_buckets[open_lowest] == nullptr) ++open_lowest;
  path_node* node = open_buckets[open_lowest];
  open_buckets[open_lowest] = node->link;
  --open_count;
  return node;
}

// Whether a search may end in a hex, asked once per hex and search: 0 not asked, 1 yes,
// 2 no. The answer depends only on the hex and the nations, which a search never changes.
std::array<std::array<std::uint8_t, map_rows>, map_cols> end_ok_cache;

// The range wrappers search with a map of their own and give back the caller's.
int range_search(int a, int b, int col, int row, int col2, int row2, int kind) {
  hex_bitmap* outer = range_search_map;
  // A fresh map, so marks of an enclosing or earlier search do not bar hexes in this one.
  range_search_map = alloc_search_map();
  const path_node* found = find_path(a, b, col, row, col2, row2, kind);
  const int result = found ? 1 : 0;
  free_search_lists();
  free_search_map(range_search_map);
  // free_search_map makes only its own copy of the pointer null, so the global must be set again
  // here or it would point at released memory.
  range_search_map = outer;
  return result;
}

// Searches with the caller's barred_hexes, which must exist. The hexes find_path marks stay marked
// afterwards, so a second search on the same map treats them as barred.
int land_search(int a, int b, int col, int row, int col2, int row2, int kind) {
  const int result = find_path(a, b, col, row, col2, row2, kind) ? 1 : 0;
  free_search_lists();
  return result;
}

// The planner's recursive step over the current path.
struct planner {
  int a;
  int b;
  int target_col;
  int target_row;
  // Parallel lists: entry p of both makes one preferred hex, and only the first preferred_count
  // entries are used.
  std::span<const int> preferred_cols;
  std::span<const int> preferred_rows;
  int preferred_count;
  int max_depth;
  // The route so far, with the start hex first. extend uses it as a stack and leaves the full
  // route in it on success.
  std::vector<hex_pos> path;

  bool on_path(int col, int row) const {
    return std::any_of(path.begin(), path.end(),
                       [&](const hex_pos& p) { return p.col == col && p.row == row; });
  }

  bool is_target(int col, int row) const { return col == target_col && row == target_row; }

  struct candidate {
    int col;
    int row;
    int cost;
  };

  // Preferred hexes held by the side opposite the phasing side first, then the other
  // preferred hexes, each in the order of the preferred list; then the rest in order.
  std::vector<candidate> order_candidates(const std::vector<candidate>& found) const {
    std::vector<candidate> ordered;
    // Keeps a candidate from being added twice when the preferred list repeats a hex or the last
    // loop gathers the rest.
    std::vector<bool> taken(found.size(), false);
    const int enemy_side = other_side(phasing_side);
    for (int pass = 0; pass < 2; ++pass) {
      for (int p = 0; p < preferred_count; ++p) {
        const int pc = preferred_cols[static_cast<std::size_t>(p)];
        const int pr = preferred_rows[static_cast<std::size_t>(p)];
        for (std::size_t i = 0; i < found.size(); ++i) {
          if (taken[i] || found[i].col != pc || found[i].row != pr) continue;
          const bool enemy_held = get_side(hex_controller(hex_at(pc, pr))) == enemy_side;
          // Pass 0 takes only hexes held by the enemy side, pass 1 only the others.
          if (enemy_held != (pass == 0)) continue;
          taken[i] = true;
          ordered.push_back(found[i]);
        }
      }
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
      if (!taken[i]) ordered.push_back(found[i]);
    }
    return ordered;
  }

  // Depth-first step from the end of the path with `left` movement to spend. It returns the first
  // route that fits in candidate order, which need not be the shortest.
  bool extend(int left) {
    // The path counts the start hex, so max_depth is the number of steps: with 3, a path of 3
    // hexes may still grow to 4, and one of 4 may not.
    if (static_cast<int>(path.size()) > max_depth) return false;
    const hex_pos last = path.back();
    const hex_record& hex = hex_at(last.col, last.row);
    const int sides = land_sides(hex) | crossing_sides(hex);
    std::vector<candidate> found;
    for (int d = 1; d <= 6; ++d) {
      if (!has_side(sides, d)) continue;
      int c = last.col;
      int r = last.row;
      step_hex(c, r, d);
      if (!on_search_map(c, r)) continue;
      // With the shortcut on, a target next to the path is taken without asking path_step_cost, so
      // neither the entry rules nor the remaining budget can refuse this last step.
      if (is_target(c, r) && plan_target_shortcut) {
        path.push_back({c, r});
        return true;
      }
      // A route never walks back over its own hexes: that would spend steps on a loop.
      if (on_path(c, r)) continue;
      const int cost = path_step_cost(last.col, last.row, c, r, d, a, b, path_land_move);
      if (cost != 0) found.push_back({c, r, cost});
    }
    for (const candidate& next : order_candidates(found)) {
      const int rest = left - next.cost;
      // Every step costs at least 1, so a remainder below the straight distance cannot reach the
      // target: with 5 left, a step of cost 3 leaves 2, and a hex 3 away from the target is
      // dropped.
      if (rest < 0 || rest < hex_distance_checked(next.col, next.row, target_col, target_row)) {
        continue;
      }
      path.push_back({next.col, next.row});
      if (is_target(next.col, next.row) || extend(rest)) return true;
      // Undoes the step after a dead end, so the next candidate starts from the same path.
      path.pop_back();
    }
    return false;
  }
};

}  // namespace

// Walks diagonally towards the target until the row or the column agrees, then adds the straight
// remainder. (10, 5) to (14, 5) shares a row and gives 4 at once. Terrain and units play no part.
int hex_distance_checked(int col, int row, int col2, int row2) {
  int distance = 0;
  int diagonals = 0;
  for (;;) {
    if (row == row2) return distance + std::abs(col2 - col);
    if (col == col2) return distance + std::abs(row2 - row);
    // Guards against a walk that never lines up, as positions off the map could cause; on a map of
    // 40 rows the limit is not reached.
    if (++diagonals > 50) fatal_crit(94);
    if (row < row2) {
      step_hex(col, row, col < col2 ? 3 : 4);
    } else {
      step_hex(col, row, col < col2 ? 1 : 6);
    }
    ++distance;
  }
}

// Allocates a node of its own, unlike pooled_node, so it outlives free_search_lists and must be
// released singly, as free_path_copy does.
path_node* new_path_node(int col, int row, int g, int h, int f, path_node* parent) {
  auto* node = new_record<path_node>(93);
  node->col = static_cast<std::uint8_t>(col);
  node->row = static_cast<std::uint8_t>(row);
  node->g = g;
  node->h = h;
  node->f = f;
  node->parent = parent;
  node->link = nullptr;
  return node;
}

// Ends a search and makes every pooled node invalid, including the path find_path returned. The
// memory blocks themselves are kept for the next search.
void free_search_lists() {
  // When no node is waiting, take_open has already emptied each bucket, so the fill is needed only
  // after a search that stopped early.
  if (open_count != 0) std::fill(open_buckets.begin(), open_buckets.end(), nullptr);
  open_count = 0;
  open_lowest = 0;
  path_closed_list = nullptr;
  pool_used = 0;
}

hex_bitmap* alloc_search_map() {
  return new_record<hex_bitmap>(95);
}

void mark_search_map(hex_bitmap* map, int col, int row) {
  if (map) set_hex_bit(*map, col, row);
}

int test_search_map(const hex_bitmap* map, int col, int row) { return marked(map, col, row); }

void free_search_map(hex_bitmap* map) { free_record(map); }

int common_enemy(int a, int b) {
  for (int n = 0; n < nation_count; ++n) {
    if (mutually_at_war(n, a) && mutually_at_war(n, b)) return 1;
  }
  return 0;
}

int is_same_or_allied(int nation, int other) {
  return nation == other || relation_of(nation, other) == relation_allied;
}

// Only the seven numbers listed can pass, and not when conquered or at war with nation 5. Nation
// 40 must also control hex (12, 17), and 17 and 19 must be allied with nation 5.
int is_axis_associable(int n) {
  switch (n) {
    case 8: case 10: case 12: case 16: case 17: case 19: case 40: break;
    default: return 0;
  }
  if (status_of(n) == status_conquered || mutually_at_war(n, 5)) return 0;
  if (n == 40 && hex_controller(hex_at(12, 17)) != 40) return 0;
  if ((n == 17 || n == 19) && relation_of(5, n) != relation_allied) return 0;
  return 1;
}

// Not symmetric: the associable nations count as friends only when a is 5, or is 6 while allied
// with 5. `wide` adds pairs with setup orders 1 and 5 or 2 and 7, in that order, if they share an
// enemy.
int is_friendly_nation(int a, int b, int wide) {
  if (a == b || relation_of(a, b) == relation_allied) return 1;
  if (a == 5 && is_axis_associable(b)) return 1;
  if (a == 6 && relation_of(6, 5) == relation_allied && is_axis_associable(b)) return 1;
  if (wide) {
    const bool allied_pair = alignment_of(a) == 1 && alignment_of(b) == 5;
    const bool axis_pair = alignment_of(a) == 2 && alignment_of(b) == 7;
    if ((allied_pair || axis_pair) && common_enemy(a, b)) return 1;
  }
  return 0;
}

// Tells whether a must stay out of a hex because it belongs to someone neither friendly nor
// hostile. Land of an enemy is not foreign, since war opens it, and neither is a hex without an
// owner. The tests run in order, so an earlier answer overrides a later one.
int is_foreign_hex(int a, int col, int row) {
  const hex_record& hex = hex_at(col, row);
  const int owner = hex_owner(hex);
  if (owner == 0) return 0;
  const int c = hex_controller(hex);
  const bool region = region_hex(hex);
  // A region hex also counts as enemy land when nation 39 is at war with a, whoever controls it.
  const bool at_war = relation_of(c, a) == relation_at_war || (region && mutually_at_war(39, a));
  if (at_war) return 0;
  if (ussr_may_declare == 0 && region && owner == 16 && a == 5 && !mutually_at_war(4, 5)) {
    return 1;
  }
  if (is_friendly_nation(a, c, 1)) return 0;
  if (a != 5) return 1;
  if (is_axis_associable(c)) return 0;
  if (owner == 15 && region) {
    return (mutually_at_war(39, 4) || nation_at(39).controller == 4) ? 1 : 0;
  }
  return 1;
}

// Decides whether a may stand in a hex. find_path asks it for the goal and for the hexes on the
// way, so a refusal closes the hex to the whole route, not just as an end point.
int path_end_ok(int col, int row, int a, int a2, int kind) {
  if (!on_search_map(col, row)) return 0;
  const hex_record& hex = hex_at(col, row);
  const int c = hex_controller(hex);
  if (a2 == 4 && !region_hex(hex) && hex_owner(hex) == 15 && status_of(15) != status_conquered &&
      !mutually_at_war(4, 5)) {
    return 0;
  }
  // Redeployment has its own test for foreign hexes in the switch below, and nation 42 is exempt
  // altogether.
  if (is_foreign_hex(a, col, row) && kind != path_redeploy8 && a != 42) return 0;
  if (is_land_kind(kind) && ground_enemy_in_hex(a, col, row)) return 0;
  switch (kind) {
    case path_land_move:
      // Nations above 6 are held to narrower ground: a minor ally to what minor_ally_hex_ok
      // allows, others to hexes owned by a. The planner passes its second nation as a2, while
      // find_path passes a twice.
      if (a2 > 6) {
        if (status_of(a2) == status_minor_ally) {
          if (!minor_ally_hex_ok(col, row, a2)) return 0;
        } else if (hex_owner(hex) != a) {
          return 0;
        }
      }
      // On a pass front, outside phase 1, a hex is closed if its controller is at war with a or an
      // enemy is adjacent on that front.
      if (front_is_pass(a, land_fronts(hex)) && phase != 1 &&
          (mutually_at_war(c, a) || enemy_adjacent_on_pass_front(a, col, row, 0))) {
        return 0;
      }
      return 1;
    case path_supply:
      return is_friendly_nation(a, c, 0);
    case path_safe:
      if (hex_adjacent_to_enemy(a, col, row, 0)) return 0;
      return is_friendly_nation(a, c, 0);
    // A foreign hex is accepted only if one of bits 16 to 27 of its control word is set; one whose
    // controller is at war with a is refused in either case.
    case path_redeploy8: {
      const bool ocean = (hex.control & 0x0FFF0000u) != 0;
      return !mutually_at_war(c, a) && (!is_foreign_hex(a, col, row) || ocean);
    }
    // The other range kinds have no rule beyond the common tests above.
    default:
      return 1;
  }
}

// Looks over one side of the hex for armour at war with a. The side must be a land side, one found
// only in crossing_sides does not count, and a fortress hex is never threatened.
int enemy_armor_across(int a, int col, int row, int d) {
  const hex_record& hex = hex_at(col, row);
  if (!has_side(land_sides(hex), d) || hex_landform(hex) == landform_fortress) return 0;
  int c = col;
  int r = row;
  step_hex(c, r, d);
  if (!on_search_map(c, r)) return 0;
  for (const unit_node* u = hex_at(c, r).units; u; u = u->next) {
    if (u->kind == kind_ground && u->type_rec && u->type_rec->ground_class == class_armor &&
        mutually_at_war(u->nation, a)) {
      return 1;
    }
  }
  return 0;
}

int enemy_armor_adjacent(int a, int col, int row) {
  for (int d = 1; d <= 6; ++d) {
    if (enemy_armor_across(a, col, row, d)) return 1;
  }
  return 0;
}

// Tests the two directions flanking d, wrapping round the hex: for d = 1 these are 2 and 6, for d
// = 6 they are 1 and 5.
int enemy_armor_beside(int a, int col, int row, int d) {
  const int next = d == 6 ? 1 : d + 1;
  const int previous = d == 1 ? 6 : d - 1;
  return enemy_armor_across(a, col, row, next) || enemy_armor_across(a, col, row, previous);
}

// Cost of one step, with 0 for a refused one. find_path applies the same rules inline with its
// caches, so a change to the rules must be made in both places.
int path_step_cost(int col, int row, int col2, int row2, int d, int a, int a2, int kind) {
  int c = col;
  int r = row;
  step_hex(c, r, d);
  // The direction must really lead to the second hex; otherwise the step is refused.
  if (c != col2 || r != row2) return 0;
  const hex_record& hex = hex_at(col, row);
  if (is_land_kind(kind) && !has_side(land_sides(hex) | crossing_sides(hex), d)) return 0;
  if (!on_search_map(col2, row2)) return 0;
  if (marked(step_test_map(kind), col2, row2)) return 0;
  if (!path_end_ok(col2, row2, a, a2, kind)) return 0;
  if (is_land_kind(kind)) return enemy_armor_adjacent(a, col, row) ? 3 : 1;
  return 1;
}

// Returns the smaller of `best` and the distance to the source at (sc, sr). A source that may not
// be used leaves `best` as it was, so calls can be chained.
int nearer_source_distance(int a, int best, int col, int row, int sc, int sr) {
  if (best == 0) return 0;
  if (!on_search_map(sc, sr)) return best;
  const int c = hex_controller(hex_at(sc, sr));
  if (!is_friendly_nation(a, c, 0)) return best;
  if (!is_allowed_supply_source(sc, sr, a)) return best;
  // Nation 4 draws only on sources it controls itself, and no other nation may use those.
  if ((c == 4) != (a == 4)) return best;
  return std::min(best, hex_distance_checked(sc, sr, col, row));
}

// Distance from a hex to the nearest usable source, 0 on a source and 100 when there is none.
// find_path uses it as the estimate of a search without a target.
int supply_source_distance(int a, int b, int col, int row) {
  int r = no_source;
  for (const hex_pos& s : fixed_sources) {
    if (r == 0) break;
    if (s.col == 34 && s.row == 7 && a != 4) continue;
    if (s.col == 12 && s.row == 17 && (vichy_state == 0 || vichy_state == 1)) continue;
    r = nearer_source_distance(a, r, col, row, s.col, s.row);
  }
  // For nation 4 the whole east edge is a source, whoever controls it: from column 44 it is 6
  // away.
  if (a == 4) r = std::min(r, 50 - col);
  if ((extra_source_flags & 1) && excluded_extra_source != 1) {
    r = nearer_source_distance(a, r, col, row, 24, 9);
  }
  if ((extra_source_flags & 2) && excluded_extra_source != 2) {
    r = nearer_source_distance(a, r, col, row, 23, 26);
  }
  const int owner = hex_owner(hex_at(col, row));
  const bool africa = (owner >= 28 && owner <= 34) || owner == 37 || owner == 38;
  if (africa) {
    auto french = [](int n) { return n == 1 || n == 40 || n == 41; };
    if (french(a)) {
      r = nearer_source_distance(a, r, col, row, 15, 29);
      r = nearer_source_distance(a, r, col, row, 35, 33);
    }
    // The second nation's sources are judged by its own rights, so they can serve a even where a
    // could not use them.
    if (french(b)) {
      r = nearer_source_distance(b, r, col, row, 15, 29);
      r = nearer_source_distance(b, r, col, row, 35, 33);
    }
    if (alignment_of(a) == 1) {
      r = nearer_source_distance(a, r, col, row, 31, 37);
      r = nearer_source_distance(a, r, col, row, 33, 37);
      r = nearer_source_distance(a, r, col, row, 33, 38);
    } else if (alignment_of(a) == 2) {
      const int before = r;
      r = nearer_source_distance(a, r, col, row, 18, 34);
      r = nearer_source_distance(a, r, col, row, 26, 36);
      // Set only when a port is strictly nearer than every source tried before, and not cleared
      // here. A search asks this for each hex it estimates, so the flag does not prove that the
      // route found ends at a port.
      if (r < before) africa_port_used = 1;
    }
  }
  return r;
}

// Best-first search by steps taken plus estimated steps left. It returns the end node, whose
// parent links lead back to the start, or null. The caller must call free_search_lists after
// either result, since even a failed search leaves nodes behind. Negative target coordinates with
// the supply kind mean "any source".
path_node* find_path(int a, int b, int col, int row, int col2, int row2, int kind) {
  data_hooks.animate_turn_indicator();
  const bool targetless = kind == path_supply && col2 < 0 && row2 < 0;
  const bool range = is_range_kind(kind);
  if (range && !range_search_map) fatal_crit(99);
  if (is_land_kind(kind) && !barred_hexes) fatal_crit(100);
  if (!on_search_map(col, row)) return nullptr;
  // A goal that may not be entered is refused before any node is made.
  if (!targetless && !path_end_ok(col2, row2, a, a, kind)) return nullptr;

  auto estimate = [&](int c, int r) {
    return targetless ? supply_source_distance(a, b, c, r) : hex_distance_checked(c, r, col2, row2);
  };
  const int h = estimate(col, row);
  path_node* start = pooled_node(col, row, 0, h, 0, nullptr);
  insert_open(start);
  // Already at the goal: a path of one node, returned before any hex is marked.
  // supply_start_not_source forces a supply search to look for another source instead.
  if (h == 0 && !(targetless && supply_start_not_source)) return start;
  if (range && h > range_limit(kind)) return nullptr;
  hex_bitmap* map = kind_map(kind);
  const hex_bitmap* test_map = step_test_map(kind);
  const bool land_kind = is_land_kind(kind);
  // The start is marked so that no route comes back through it.
  mark_search_map(map, col, row);
  // The answers depend on the nation and the kind, so those of the last search must not be reused.
  for (auto& cache_col : end_ok_cache) cache_col.fill(0);
  const neighbour_grid& table = neighbours();

  path_node* found = nullptr;
  bool found_by_armor_step = false;
  while (!found) {
    path_node* current = take_open();
    if (!current) break;
    // The link that chained the node in its bucket now chains it in the closed list; take_open has
    // already unhooked it.
    current->link = path_closed_list;
    path_closed_list = current;
    const hex_record& here = hex_at(current->col, current->row);
    const int sides = land_sides(here) | crossing_sides(here);
    const neighbour_row& next = table[current->col][current->row];
    int armor_here = -1;  // whether enemy armour stands next to this hex, asked when needed
    for (int d = 1; d <= 6 && !found; ++d) {
      const std::uint16_t packed = next[static_cast<std::size_t>(d)];
      if (packed == no_neighbour) continue;
      const int c = packed & 0xFF;
      const int r = packed >> 8;
      // The step's cost as path_step_cost gives it: 0 refused, 3 out of a hex next to
      // enemy armour on land, else 1.
      if (land_kind && !has_side(sides, d)) continue;
      if (marked(test_map, c, r)) continue;
      std::uint8_t& end_ok = end_ok_cache[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
      if (end_ok == 0) end_ok = path_end_ok(c, r, a, a, kind) ? 1 : 2;
      if (end_ok == 2) continue;
      int cost = 1;
      if (land_kind) {
        // Looks at all six sides at most once per expanded hex, and only if a land step gets this
        // far.
        if (armor_here < 0) armor_here = enemy_armor_adjacent(a, current->col, current->row);
        if (armor_here) cost = 3;
      }
      const int nh = estimate(c, r);
      if (cost > 1) {
        // A step out of a hex next to enemy armour is taken only from the start, and not
        // into a source that armour flanks.
        if (current != start) continue;
        if (nh == 0 && enemy_armor_beside(a, col, row, d)) continue;
      }
      const bool reached = nh == 0;
      // g counts steps, not cost: a step of cost 3 also adds 1, so armour restricts a route but
      // does not lengthen it.
      const int g = current->g + 1;
      const int f = g + nh;
      // With a limit of 4, a hex 3 steps out and still 2 from the goal has f = 5 and is dropped.
      if (range && !reached && f > range_limit(kind)) continue;
      path_node* node = pooled_node(c, r, g, nh, f, current);
      // Marked when generated, not when expanded, so a hex gets one node at most. The first route
      // to it stands, and the pool cannot overflow within one search.
      mark_search_map(map, c, r);
      insert_open(node);
      if (reached) {
        found = node;
        found_by_armor_step = cost == 3 && current == start;
      }
    }
  }
  // Adds the route to path_hexes for nations below 7. A source entered straight from a start next
  // to enemy armour still counts as found but leaves no trace there.
  if (found && kind == path_supply && path_hexes && a < 7 && !found_by_armor_step) {
    for (const path_node* p = found; p; p = p->parent) set_hex_bit(*path_hexes, p->col, p->row);
  }
  return found;
}

int supply_path_exists(int a, int b, int col, int row) {
  return land_search(a, b, col, row, -1, -1, path_supply);
}

// Copies the chain from the end node back to the start, so the first copy is the end hex. In the
// copy, link and parent both point to the next node. A null path gives null.
path_node* copy_path(const path_node* end) {
  path_node* first = nullptr;
  path_node* last = nullptr;
  for (const path_node* p = end; p; p = p->parent) {
    path_node* copy = new_path_node(p->col, p->row, p->g, p->h, p->f, nullptr);
    if (last) {
      last->parent = copy;
      last->link = copy;
    } else {
      first = copy;
    }
    last = copy;
  }
  return first;
}

void free_path_copy(path_node* path) {
  while (path) {
    // Read before the release, because free_record overwrites the node with 0x55.
    path_node* next = path->parent;
    free_record(path);
    path = next;
  }
}

// The copy must be made before free_search_lists gives the pooled nodes up for reuse. The caller
// owns it and releases it with free_path_copy.
path_node* find_supply_path(int a, int b, int col, int row) {
  path_node* copy = copy_path(find_path(a, b, col, row, -1, -1, path_supply));
  free_search_lists();
  return copy;
}

int friendly_path_exists(int a, int b, int col, int row, int col2, int row2) {
  return land_search(a, b, col, row, col2, row2, path_supply);
}

int safe_path_exists(int a, int b, int col, int row, int col2, int row2) {
  return land_search(a, b, col, row, col2, row2, path_safe);
}

int move_path_exists(int a, int b, int col, int row, int col2, int row2, int short_range) {
  return range_search(a, b, col, row, col2, row2, short_range ? path_range4 : path_range8);
}

int path_within6_exists(int a, int b, int col, int row, int col2, int row2) {
  return range_search(a, b, col, row, col2, row2, path_range6);
}

int path_within8_exists(int a, int b, int col, int row, int col2, int row2) {
  // Uses the redeployment kind rather than path_range8: the limit is also 8, but path_end_ok
  // applies its own rules to foreign and enemy hexes.
  return range_search(a, b, col, row, col2, row2, path_redeploy8);
}

// Returns a new plan holding the route, or null when the target is the start, lies beyond the
// budget, cannot be reached, or the start is pinned on a pass front.
unit_plan* plan_ai_move(int a, int b, int col, int row, int col2, int row2, int budget,
                        std::span<const int> preferred_cols, std::span<const int> preferred_rows,
                        int preferred_count, int max_depth) {
  if (hex_distance_checked(col, row, col2, row2) > budget) return nullptr;
  if (col == col2 && row == row2) return nullptr;
  const int start_fronts = land_fronts(hex_at(col, row));
  if (front_is_pass(a, start_fronts) && enemy_adjacent_on_pass_front(a, col, row, 0)) {
    return nullptr;
  }
  // Never reads past the shorter of the two lists, and a negative count becomes 0.
  const int count = std::clamp(preferred_count, 0,
                               static_cast<int>(std::min(preferred_cols.size(), preferred_rows.size())));
  // The path starts with the unit's own hex. Limiting the depth to plan_waypoint_count - 1 steps
  // leaves room for that hex among the waypoints.
  planner plan{a, b, col2, row2, preferred_cols, preferred_rows, count,
               std::clamp(max_depth, 0, plan_waypoint_count - 1), {{col, row}}};
  hex_bitmap* outer = range_search_map;
  // path_step_cost tests this map for land moves. The planner marks nothing in it, so an empty one
  // keeps the marks of an outer search from refusing steps.
  range_search_map = alloc_search_map();
  const bool ok = plan.extend(budget);
  free_search_map(range_search_map);
  range_search_map = outer;
  if (!ok) return nullptr;
  unit_plan* result = new_unit_plan();
  // Waypoint 0 is the start hex; entries after the route keep what new_unit_plan put there.
  for (std::size_t i = 0; i < plan.path.size() && i < result->waypoints.size(); ++i) {
    result->waypoints[i] = {plan.path[i].col, plan.path[i].row};
  }
  return result;
}

}  // namespace game
