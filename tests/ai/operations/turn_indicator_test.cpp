// The computer's long scans keep the turn indicator moving. Every step of the indicator
// services the platform (one full service point each on the headless platform), so the
// platform's count of service points tells how often a scan stepped it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "ai/operations/attrition.h"
#include "ai/operations/defence_fixture.h"
#include "ai/operations/defensive_air.h"
#include "ai/strategy/hex_lists.h"
#include "ai/strategy/state.h"
#include "platform/platform.h"

namespace game::testing_support {
namespace {

// Runs four of the computer's scans on a small prepared map and compares the platform's
// full-service count before and after each one with a minimum. SetUp saves the three pairs of
// hex-list arrays before it overwrites their beginnings, and TearDown puts them back; the goals
// and their counts are cleared to zero instead. The map is laid out once, so each scan starts from
// whatever the scans before it left behind.
class turn_indicator_test : public defence_test {
 protected:
  void SetUp() override {
    defence_test::SetUp();
    saved_iops = {iops_cols, iops_rows};
    saved_aops = {aops_cols, aops_rows};
    saved_mops = {mops_cols, mops_rows};
    // Area 1's hex lists: seven French hexes in column 12 facing the Germans in column 11.
    for (int i = 0; i < front_hexes; ++i) {
      iops_cols[static_cast<std::size_t>(i)] = 12;
      iops_rows[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(10 + i);
    }
    // The end marker goes at index 7, right after the seven entries. The other two lists begin
    // with it, so they hold nothing for area 1 and only the first list adds to the steps.
    iops_cols[front_hexes] = aops_cols[0] = mops_cols[0] = hex_list_end;
    // The block is 15 by 15 hexes, so it covers the whole 9 x 9 box about (12,12), which runs from
    // 8 to 16 both ways.
    for (int c = 8; c <= 22; ++c) {
      for (int r = 8; r <= 22; ++r) control(c, r, c <= 11 ? 5 : 1);
    }
    allied_goals[1].rank = axis_goals[1].rank = 1;
    allied_goal_count = axis_goal_count = 1;
  }
  void TearDown() override {
    std::tie(iops_cols, iops_rows) = saved_iops;
    std::tie(aops_cols, aops_rows) = saved_aops;
    std::tie(mops_cols, mops_rows) = saved_mops;
    allied_goals = {};
    axis_goals = {};
    allied_goal_count = axis_goal_count = 0;
    defence_test::TearDown();
  }

  static constexpr int front_hexes = 7;
  std::pair<decltype(iops_cols), decltype(iops_rows)> saved_iops;
  std::pair<decltype(aops_cols), decltype(aops_rows)> saved_aops;
  std::pair<decltype(mops_cols), decltype(mops_rows)> saved_mops;
};

TEST_F(turn_indicator_test, LongScansStepTheTurnIndicator) {
  struct scan_case {
    const char* name;
    std::function<void()> scan;
    int at_least;  // steps of the indicator
  };
  const std::vector<scan_case> cases{
      {"the area's hex list gathered, one step per entry",
       [] {
         std::int32_t cols[candidate_capacity];
         std::int32_t rows[candidate_capacity];
         int count = 0;
         collect_area_hexes(cols, rows, 1, count);
       },
       front_hexes},
      {"the defender's air missions, one step per defended hex",
       [] {
         phasing_side = 2;
         step = 4;
         ai_assign_air_missions();
       },
       front_hexes},
      {"defensive air looked for in a 9 x 9 box, one step per hex",
       [] {
         int assigned = 0;
         plan_das_for_hex(12, 12, 5, &assigned);
       },
       81},
      {"the attrition hex choice, one step per hex refused in each of the four modes",
       [] {
         phasing_side = 2;
         step = 20;
         move_combat_work.attrition_count = 1;
         move_combat_work.attrition_entries[0] = {5, 1, 1};
         move_combat_work.attrition_substep = 3;
         move_combat_work.hexes_lost = 1;
         // Seven listed hexes refused in four modes give the minimum of 28 steps.
         ai_choose_attrition_hex();
       },
       4 * front_hexes},
  };
  for (const scan_case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_counters();
    const std::uint64_t before = platform::platform_statistics().full_services;
    c.scan();
    const std::uint64_t steps = platform::platform_statistics().full_services - before;
    // This is a lower bound, so a scan that services the platform more often than once per hex
    // still passes.
    EXPECT_GE(steps, static_cast<std::uint64_t>(c.at_least));
  }
}

}  // namespace
}  // namespace game::testing_support
