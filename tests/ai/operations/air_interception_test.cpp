// The interception of defensive air support the enemy has flown: planned interceptors fly
// against the air unit of their plan, only while they can still reach its hex.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/operations/air_missions.h"
#include "ai/operations/defence_fixture.h"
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

}  // namespace
}  // namespace game::testing_support
