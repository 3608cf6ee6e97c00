// The game's own scenario loader on the built data set: every scenario file loads, and the
// alliances and conquests it sets up are those the scenario checks assume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "data/counters.h"
#include "data/hex_map.h"
#include "data/saved_globals.h"
#include "data/scenario.h"
#include "data/state.h"
#include "data/teardown.h"
#include "map_dataset.h"
#include "scenario_dataset.h"

namespace game::dataset {
namespace {

// The map, the counter definitions and then the scenario, as a new game reads them; no side
// is set up from a script.
void load_scenario_from_data_set(int code) {
  reset_file_hooks();
  free_all_game_data();
  setup_script_sides = 0;
  phase = 1;
  scenario = code;
  load_hex_map();
  load_counters();
  load_scenario();
}

TEST(ScenarioLoader, LoadsEveryBuiltScenarioFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const auto& s : scenarios) {
    SCOPED_TRACE(s.file);
    // A refused file ends the program with the fatal message, which the failure shows.
    EXPECT_EXIT(
        {
          mapcheck::with_data_set([&] { load_scenario_from_data_set(s.code); });
          std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
  }
}

TEST(ScenarioLoader, SetsUpTheAlliancesAndConquestsTheChecksAssume) {
  for (const auto& s : scenarios) {
    SCOPED_TRACE(s.file);
    mapcheck::with_data_set([&] {
      load_scenario_from_data_set(s.code);
      for (const auto& [a, b] : facts(s.code).allied) {
        EXPECT_TRUE(nation_table[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] & relation_allied)
            << "nations " << a << " and " << b << " are not allied after loading";
      }
      for (int n = 1; n <= 41; ++n) {
        const bool listed = std::count(facts(s.code).conquered.begin(), facts(s.code).conquered.end(), n) > 0;
        EXPECT_EQ(nation_table[static_cast<std::size_t>(n)].status == status_conquered, listed)
            << "nation " << n << (listed ? " is not conquered" : " is conquered") << " after loading";
      }
      free_all_game_data();
      reset_file_hooks();
    });
  }
}

int count_nodes(const unit_node* list) {
  int n = 0;
  for (; list != nullptr; list = list->next) ++n;
  return n;
}

// The spare counters the loader makes for every scenario: three airbases a major (France's
// with Vichy France where the set-up conquers France), five bridgeheads a side, 23
// construction markers with their 23 build records.
TEST(ScenarioLoader, MakesTheSpareCounterPools) {
  for (const auto& s : scenarios) {
    SCOPED_TRACE(s.file);
    mapcheck::with_data_set([&] {
      load_scenario_from_data_set(s.code);
      const bool france_conquered = nation_table[1].status == status_conquered;
      for (int n = 1; n <= 6; ++n) {
        const int holder = n == 1 && france_conquered ? 40 : n;
        EXPECT_EQ(count_nodes(nation_table[static_cast<std::size_t>(holder)].airbases), 3)
            << "airbases of major " << n << " with nation " << holder;
      }
      for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(count_nodes(bridgehead_pools[static_cast<std::size_t>(side)]), 5) << "bridgeheads of side " << side + 1;
      }
      EXPECT_EQ(count_nodes(construction_pool), 23) << "construction markers";
      int builds = 0;
      for (const pending_build* b = pending_build_free; b != nullptr; b = b->next) ++builds;
      EXPECT_EQ(builds, 23) << "free build records";
      free_all_game_data();
      reset_file_hooks();
    });
  }
}

}  // namespace
}  // namespace game::dataset
