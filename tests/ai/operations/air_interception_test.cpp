// The interception of defensive air support the enemy has flown: planned interceptors fly
// against the air unit of their plan, only while they can still reach its hex.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/operations/air_missions.h"
#include "ai/operations/defence_fixture.h"
#include "combat/state.h"
#include "data/plans.h"
#include "ui/hooks.h"

namespace game::testing_support {
namespace {

std::vector<std::string> flights;

class air_interception_test : public defence_test {
 protected:
  void SetUp() override {
    defence_test::SetUp();
    saved_ui = ui_hooks;
    flights.clear();
    ui_hooks.dispatch_hex_click = [](int, int col, int row, int) {
      flights.push_back(std::to_string(col) + "," + std::to_string(row));
    };
    step = 5;
    phasing_side = 2;
    for (int c = 8; c <= 22; ++c) {
      for (int r = 8; r <= 22; ++r) control(c, r, 5);
    }
    control(12, 12, 1);
  }
  void TearDown() override {
    ui_hooks = saved_ui;
    defence_test::TearDown();
  }
  // A German air unit planned against the French air based at (14,14).
  unit_node* interceptor(int col, int row) {
    unit_node* u = put(col, row, 5, kind_air, 0, 1);
    u->plan = new_unit_plan();
    u->plan->kind = plan_air_interception;
    u->plan->waypoints[0] = {14, 14};
    u->plan->waypoints[1] = {12, 12};
    return u;
  }
  ui_hook_table saved_ui{};
};

TEST_F(air_interception_test, PlannedInterceptorsWithinReachFlyOncePerEnemyFactor) {
  put(12, 12, 1, kind_ground, 1, 2);
  unit_node* das = put(12, 12, 1, kind_air, 0, 2);
  das->mission = mission_ground_support;
  das->col = 14;
  das->row = 14;
  unit_node* near = interceptor(13, 12);
  unit_node* also_near = interceptor(12, 13);
  unit_node* third = interceptor(11, 12);
  unit_node* far = interceptor(16, 16);
  ai_air_interceptions();
  // Two enemy factors: two interceptors, each its hex and then the DAS hex; the far one and
  // the one beyond the count keep their plans.
  ASSERT_EQ(flights.size(), 4u);
  EXPECT_EQ(flights[1], "12,12");
  EXPECT_EQ(flights[3], "12,12");
  int flown = 0;
  for (const unit_node* u : {near, also_near, third}) flown += u->plan == nullptr ? 1 : 0;
  EXPECT_EQ(flown, 2);
  EXPECT_NE(far->plan, nullptr);
  for (const std::string& f : flights) EXPECT_NE(f, "16,16");
}

TEST_F(air_interception_test, NoDefensiveSupportFlownNothingFlies) {
  put(12, 12, 1, kind_ground, 1, 2);
  unit_node* idle = put(12, 12, 1, kind_air, 0, 2);
  idle->col = 14;
  idle->row = 14;
  interceptor(13, 12);
  ai_air_interceptions();
  EXPECT_TRUE(flights.empty());
}

TEST_F(air_interception_test, TheStepScansLeaveOutTheMapEdgesTheyDoNotCover) {
  // Interception looks at columns 1..50 and rows 1..39, counter-air reinforcement at columns
  // 0..49 and every row; the air that reinforces is found anywhere within 4 hexes. A case the
  // scan leaves out is flown when its hex is handed over directly, so only the scan is missing.
  enum routine { interception, counter_air };
  struct edge_case {
    const char* name;
    routine kind;
    int col, row;            // the enemy DAS, or the counter-air already flown
    int from_col, from_row;  // the interceptor, or the unit that joins the counter-air
    bool scanned;
  };
  const std::vector<edge_case> cases{
      {"DAS in column 1", interception, 1, 14, 3, 14, true},
      {"DAS in column 0", interception, 0, 14, 2, 14, false},
      {"DAS in row 1", interception, 12, 1, 12, 3, true},
      {"DAS in row 0", interception, 12, 0, 12, 2, false},
      {"DAS in column 50", interception, 50, 14, 48, 14, true},
      {"counter-air in column 49", counter_air, 49, 14, 46, 14, true},
      {"counter-air in column 50", counter_air, 50, 14, 47, 14, false},
      {"counter-air in column 0", counter_air, 0, 14, 2, 14, true},
      {"counter-air in row 0", counter_air, 12, 0, 12, 2, true},
      {"joined from column 50", counter_air, 47, 14, 50, 14, true},
      {"joined from row 0", counter_air, 12, 2, 12, 0, true},
  };
  nation_table[5].front_options = {option_offensive, option_offensive, option_offensive};
  for (const edge_case& e : cases) {
    SCOPED_TRACE(e.name);
    clear_counters();
    flights.clear();
    for (int c = std::max(e.col - 4, 0); c <= std::min(e.col + 4, 50); ++c) {
      for (int r = std::max(e.row - 4, 0); r <= std::min(e.row + 4, 39); ++r) {
        hex_map[c][r].terrain = static_cast<std::uint32_t>(landform_clear) << 28 |
                                static_cast<std::uint32_t>(front_west) << 12 | 0x3F;
        control(c, r, 5);
      }
    }
    control(e.col, e.row, 1);
    if (e.kind == interception) {
      unit_node* das = put(e.col, e.row, 1, kind_air, 0, 1);
      das->mission = mission_ground_support;
      das->col = 14;
      das->row = 14;
      interceptor(e.from_col, e.from_row);
      ai_air_interceptions();
    } else {
      put(e.col, e.row, 1, kind_ground, class_infantry, 2);
      unit_node* flown = put(e.col, e.row, 5, kind_air, 0, 1);
      flown->mission = mission_counter_air;
      flown->axis_goal = 20;
      put(e.from_col, e.from_row, 5, kind_air, 0, 1);
      ai_move_air_missions();
    }
    const std::vector<std::string> flight{
        std::to_string(e.from_col) + "," + std::to_string(e.from_row),
        std::to_string(e.col) + "," + std::to_string(e.row)};
    EXPECT_EQ(flights, e.scanned ? flight : std::vector<std::string>{});
    if (!e.scanned) {
      if (e.kind == interception) {
        intercept_around(e.col, e.row, 14, 14, 1);
      } else {
        reinforce_counter_air(e.col, e.row);
      }
      EXPECT_EQ(flights, flight) << "handed over directly";
    }
    ai_mission_mode = 0;
  }
}

}  // namespace
}  // namespace game::testing_support
