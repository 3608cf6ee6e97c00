// Checks over the built scenario files: their form, turns, counter groups and allowances.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario_dataset.h"

namespace game::dataset {
namespace {

// Every file must load whole: the loader refuses anything it cannot take completely.
TEST(ScenarioForm, EveryFileReadsWithItsRangesAndGroups) {
  const auto& d = data();
  ASSERT_TRUE(d.counters_ok);
  std::array<std::int16_t, 8> sizes{};
  for (std::size_t g = 0; g < 8; ++g) sizes[g] = static_cast<std::int16_t>(d.groups[g].size());
  for (std::size_t i = 0; i < scenarios.size(); ++i) {
    SCOPED_TRACE(scenarios[i].file);
    const auto bytes = read_data_file(scenarios[i].file);
    auto f = std::make_unique<scenario_file>();
    scenario_file_error error;
    ASSERT_TRUE(read_scenario_file(bytes, *f, error))
        << "fatal " << error.fatal << " at '" << error.label << "' of nation " << error.nation
        << ": value " << error.value;
    EXPECT_TRUE(check_scenario_types(*f, sizes, error))
        << "nation " << error.nation << " type " << error.value << " beyond " << error.max;
    // Every nation gets a BRP base; only the majors' growth is ever read.
    EXPECT_EQ(f->brp_count, 42);
    EXPECT_EQ(f->growth_count, 6);
  }
}

TEST(ScenarioForm, StartAndLastTurns) {
  const auto& d = data();
  // The first-turn rules of play and of the computer opponent test these start turns.
  const std::array<int, 4> start = {2, 12, 20, 2};
  for (std::size_t i = 0; i < scenarios.size(); ++i) {
    SCOPED_TRACE(scenarios[i].file);
    ASSERT_TRUE(d.files_ok[i]);
    const auto& f = *d.files[i];
    EXPECT_EQ(f.turn_number, start[i]);
    EXPECT_GT(f.last_turn, f.turn_number);
    EXPECT_LE(f.last_turn, 28) << "the game ends at turn 28 anyway";
  }
}

// Saved games relink counters to their group by nation, so the files must agree.
int relink_group(int nation) {
  if (nation >= 1 && nation <= 6) return nation;
  if (nation == 8 || nation == 10 || nation == 12 || nation == 16) return 8;
  if (nation == 40 || nation == 41) return 1;
  return 7;
}

TEST(ScenarioForm, RecordsUseTheRelinkGroupsAndMinorsHaveNoSets) {
  for_each_record(
      [](const scenario_info&, const scenario_file& f, const scenario_nation_record& rec) {
        EXPECT_EQ(rec.inf_num, relink_group(rec.nation));
        EXPECT_EQ(rec.nation_setup_count, 0);
        if (&rec != &f.nations[0]) {
          EXPECT_LT((&rec - 1)->nation, rec.nation) << "records in ascending nation number";
        }
        if (rec.nation > 6) {
          // A minor's build fields are read and ignored: the data set writes none.
          EXPECT_EQ(rec.builds[0].ntypes, 0);
          EXPECT_EQ(rec.builds[0].air, 0);
          EXPECT_EQ(rec.builds[0].naval, 0);
          EXPECT_EQ(rec.new_sets, 0);
        }
      });
}

// Allowances are totals, and air_left/naval_left are bytes: a later set below an earlier
// one would wrap them. A set arrives only when a game turn after the start begins.
TEST(ScenarioForm, MajorAllowancesGrowAndSetsArrive) {
  for_each_record(
      [](const scenario_info& s, const scenario_file& f, const scenario_nation_record& rec) {
        if (rec.nation > 6) return;
        // A major that is not in the set-up list never receives set 0.
        const bool skip_set0 = rec.nation == 3 && (s.code == 1 || s.code == 4);
        if (skip_set0) {
          EXPECT_EQ(rec.builds[0].ntypes, 0);
          EXPECT_EQ(rec.builds[0].air, 0);
          EXPECT_EQ(rec.builds[0].naval, 0);
        }
        int air = rec.setup_air;
        int naval = rec.setup_naval;
        EXPECT_EQ(naval % 9, 0) << "set-up naval " << naval;
        for (int n = skip_set0 ? 1 : 0; n <= rec.new_sets; ++n) {
          const auto& set = rec.builds[static_cast<std::size_t>(n)];
          SCOPED_TRACE("set " + std::to_string(n));
          EXPECT_LE(set.air, 30) << "above 30 no later set could raise the air";
          if (set.air != 0) {
            EXPECT_GE(set.air, air);
            air = set.air;
          }
          if (set.naval != 0) {
            EXPECT_GE(set.naval, naval);
            EXPECT_EQ(set.naval % 9, 0);
            naval = set.naval;
          }
          if (n > 0) {
            EXPECT_GT(set.arrival_turn, f.turn_number);
            EXPECT_LE(set.arrival_turn, f.last_turn);
            if (n > 1) {
              EXPECT_GT(set.arrival_turn, rec.builds[static_cast<std::size_t>(n - 1)].arrival_turn);
            }
          }
        }
      });
}

}  // namespace
}  // namespace game::dataset
