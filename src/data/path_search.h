// Hex path search: best-first search over the grid with seven path kinds, the supply-source
// distances, the wrappers the rules ask, and the computer opponent's short move planner.
#pragma once

#include <cstdint>
#include <span>

#include "data/hex_bitmap.h"
#include "data/records.h"

namespace game {

// Path kinds of find_path.
enum path_kind : int {
  path_land_move = 1,   // the planner's ground move (only through plan_ai_move)
  path_supply = 2,      // friendly land path; targetless: to the nearest supply source
  path_safe = 3,        // as supply, never entering a hex next to an enemy unit
  path_range8 = 4,      // air and naval range, 8 hexes
  path_range4 = 5,      // the short range, 4 hexes
  path_range6 = 6,      // airborne range, 6 hexes
  path_redeploy8 = 7,   // strategic redeployment, 8 hexes through non-hostile hexes
};

// One node of a search. Costs are ints: a long supply path plus the 100 of "no source"
// would overflow a byte and break the open list's order.
struct path_node {
  std::uint8_t col = 0;
  std::uint8_t row = 0;
  int g = 0;                     // steps from the start
  int h = 0;                     // estimate of the steps left
  int f = 0;                     // g + h; 0 for the start node
  path_node* parent = nullptr;   // the node it was reached from; null at the start
  path_node* link = nullptr;     // next node of its list
};

// The expanded nodes of the current search, newest first. The nodes waiting to be expanded
// sit in a queue by f (the newest of equal f first). A search's nodes come from a pool:
// free_search_lists releases them all after every query, and a node found by find_path
// stays valid until then.
extern path_node* path_closed_list;

// A node of its own (copy_path's), released with free_path_copy.
path_node* new_path_node(int col, int row, int g, int h, int f, path_node* parent);
void free_search_lists();

// The end node of a path from (col, row) to (col2, row2), or null; kind 2 with both target
// coordinates negative looks for the nearest supply source. The caller frees the lists.
path_node* find_path(int nation, int nation2, int col, int row, int col2, int row2, int kind);

int supply_path_exists(int nation, int nation2, int col, int row);
path_node* find_supply_path(int nation, int nation2, int col, int row);  // caller owns it
int friendly_path_exists(int nation, int nation2, int col, int row, int col2, int row2);
int safe_path_exists(int nation, int nation2, int col, int row, int col2, int row2);
int move_path_exists(int nation, int nation2, int col, int row, int col2, int row2, int short_range);
int path_within6_exists(int nation, int nation2, int col, int row, int col2, int row2);
int path_within8_exists(int nation, int nation2, int col, int row, int col2, int row2);

// A copy of the path ending at `end`: a chain through `parent` from the end back to the
// start, owned by the caller (free_path_copy).
path_node* copy_path(const path_node* end);
void free_path_copy(path_node* path);

// The computer opponent's planned move of at most `max_depth` steps (clamped to 6, the
// plan's seven waypoints) within `budget` movement points, or null. The plan is new.
unit_plan* plan_ai_move(int nation, int nation2, int col, int row, int col2, int row2,
                        int budget, std::span<const int> preferred_cols,
                        std::span<const int> preferred_rows, int preferred_count,
                        int max_depth);

// Queries the rules share with the search.
int common_enemy(int a, int b);
int is_friendly_nation(int nation, int other, int wide);
int is_same_or_allied(int nation, int other);
int is_axis_associable(int nation);
int is_foreign_hex(int nation, int col, int row);
int path_end_ok(int col, int row, int nation, int nation2, int kind);
int path_step_cost(int col, int row, int col2, int row2, int direction, int nation,
                   int nation2, int kind);
int enemy_armor_across(int nation, int col, int row, int direction);
int enemy_armor_adjacent(int nation, int col, int row);
int enemy_armor_beside(int nation, int col, int row, int direction);
int supply_source_distance(int nation, int nation2, int col, int row);
int nearer_source_distance(int nation, int best, int col, int row, int source_col,
                           int source_row);
int hex_distance_checked(int col, int row, int col2, int row2);

// The computer opponent's own range searches use the same maps.
hex_bitmap* alloc_search_map();  // cleared; fatal 95 when memory is exhausted
void mark_search_map(hex_bitmap* map, int col, int row);
int test_search_map(const hex_bitmap* map, int col, int row);
void free_search_map(hex_bitmap* map);

}  // namespace game
