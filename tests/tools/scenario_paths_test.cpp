// The path search on the four scenario maps answers as a plain best-first search does: a
// sorted open list, one node per allocation, each step's cost asked of path_step_cost. Random
// pairs of hexes, every path kind and the targetless supply search.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "data/counters.h"
#include "data/file_hooks.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/path_search.h"
#include "data/records.h"
#include "data/saved_globals.h"
#include "data/scenario.h"
#include "data/state.h"
#include "data/teardown.h"
#include "map_dataset.h"
#include "scenario_dataset.h"

namespace game::dataset {
namespace {

using hex_path = std::vector<std::pair<int, int>>;

struct plain_node {
  int col;
  int row;
  int g;
  int f;
  int parent;
};

int limit_of(int kind) { return kind == path_range4 ? 4 : kind == path_range6 ? 6 : 8; }

// The search as first written: the open list kept sorted by f with the newest of equal f
// first, every node on its own. Returns the path from the start, empty when none.
hex_path plain_find_path(int a, int b, int col, int row, int col2, int row2, int kind) {
  const bool targetless = kind == path_supply && col2 < 0 && row2 < 0;
  const bool range = kind >= path_range8 && kind <= path_redeploy8;
  if (!on_search_map(col, row)) return {};
  if (!targetless && !path_end_ok(col2, row2, a, a, kind)) return {};
  auto estimate = [&](int c, int r) {
    return targetless ? supply_source_distance(a, b, c, r) : hex_distance_checked(c, r, col2, row2);
  };
  std::vector<plain_node> nodes;
  std::vector<int> open;  // indexes into nodes, sorted by f, newest of equal f first
  auto insert = [&](int index) {
    std::size_t at = 0;
    while (at < open.size() && nodes[static_cast<std::size_t>(open[at])].f < nodes[static_cast<std::size_t>(index)].f) ++at;
    open.insert(open.begin() + static_cast<std::ptrdiff_t>(at), index);
  };
  auto path_to = [&](int index) {
    hex_path path;
    for (int i = index; i >= 0; i = nodes[static_cast<std::size_t>(i)].parent) {
      path.insert(path.begin(), {nodes[static_cast<std::size_t>(i)].col, nodes[static_cast<std::size_t>(i)].row});
    }
    return path;
  };
  const int h = estimate(col, row);
  nodes.push_back({col, row, 0, 0, -1});
  insert(0);
  if (h == 0 && !(targetless && supply_start_not_source)) return path_to(0);
  if (range && h > limit_of(kind)) return {};
  hex_bitmap* map = range ? range_search_map : barred_hexes;
  mark_search_map(map, col, row);
  while (!open.empty()) {
    const int current = open.front();
    open.erase(open.begin());
    for (int d = 1; d <= 6; ++d) {
      const plain_node here = nodes[static_cast<std::size_t>(current)];
      int c = here.col;
      int r = here.row;
      step_hex(c, r, d);
      if (!on_search_map(c, r)) continue;
      const int cost = path_step_cost(here.col, here.row, c, r, d, a, a, kind);
      if (cost == 0) continue;
      const int nh = estimate(c, r);
      if (cost > 1) {
        if (current != 0) continue;
        if (nh == 0 && enemy_armor_beside(a, col, row, d)) continue;
      }
      const int g = here.g + 1;
      if (range && nh != 0 && g + nh > limit_of(kind)) continue;
      nodes.push_back({c, r, g, g + nh, current});
      const int index = static_cast<int>(nodes.size()) - 1;
      mark_search_map(map, c, r);
      insert(index);
      if (nh == 0) return path_to(index);
    }
  }
  return {};
}

hex_path found_path(int a, int b, int col, int row, int col2, int row2, int kind) {
  hex_path path;
  for (const path_node* p = find_path(a, b, col, row, col2, row2, kind); p; p = p->parent) {
    path.insert(path.begin(), {p->col, p->row});
  }
  free_search_lists();
  return path;
}

void load_from_data_set(int code) {
  reset_file_hooks();
  free_all_game_data();
  setup_script_sides = 0;
  phase = 1;
  scenario = code;
  load_hex_map();
  load_counters();
  load_scenario();
}

TEST(ScenarioPaths, SearchAnswersAsThePlainSearchOnRandomPairs) {
  for (const scenario_info& s : scenarios) {
    SCOPED_TRACE(s.file);
    mapcheck::with_data_set([&] {
      load_from_data_set(s.code);
      std::mt19937 random(static_cast<unsigned>(s.code) * 7919u);
      std::vector<std::pair<int, int>> hexes;
      for (int col = 0; col < map_cols; ++col) {
        for (int row = 0; row < map_rows; ++row) {
          if (on_search_map(col, row)) hexes.emplace_back(col, row);
        }
      }
      ASSERT_FALSE(hexes.empty());
      const int kinds[] = {path_supply, path_safe, path_range8, path_range4, path_range6,
                           path_redeploy8};
      int found = 0;
      int compared = 0;
      auto controller_of = [](std::pair<int, int> h) {
        return hex_controller(hex_map[static_cast<std::size_t>(h.first)][static_cast<std::size_t>(h.second)]);
      };
      for (int i = 0; i < 1200; ++i) {
        const auto [col, row] = hexes[random() % hexes.size()];
        const int controller = controller_of({col, row});
        // Half the targets are held by the start's controller, so that the searches also
        // cross long friendly stretches rather than stop at a foreign target.
        std::pair<int, int> target = hexes[random() % hexes.size()];
        for (int tries = 0; i % 2 == 0 && tries < 200 && controller_of(target) != controller; ++tries) {
          target = hexes[random() % hexes.size()];
        }
        const auto [col2, row2] = target;
        const int a = controller >= 1 && controller <= 6 ? controller : 1 + static_cast<int>(random() % 6);
        const int kind = kinds[i % 6];
        const bool targetless = kind == path_supply && i % 12 == 0;
        const int tc = targetless ? -1 : col2;
        const int tr = targetless ? -1 : row2;
        SCOPED_TRACE(testing::Message() << "nation " << a << " kind " << kind << " from " << col
                                        << "," << row << " to " << tc << "," << tr);
        barred_hexes = alloc_search_map();
        range_search_map = alloc_search_map();
        const hex_path expected = plain_find_path(a, a, col, row, tc, tr, kind);
        *barred_hexes = {};
        *range_search_map = {};
        const hex_path got = found_path(a, a, col, row, tc, tr, kind);
        free_search_map(barred_hexes);
        free_search_map(range_search_map);
        barred_hexes = nullptr;
        range_search_map = nullptr;
        ASSERT_EQ(got, expected);
        found += got.empty() ? 0 : 1;
        ++compared;
      }
      // The pairs must exercise both answers.
      EXPECT_GT(found, 200);
      EXPECT_LT(found, compared);
    });
  }
}

}  // namespace
}  // namespace game::dataset
