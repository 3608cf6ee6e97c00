// The computer's executors of drops, boardings and attacks when the rules refuse what they
// post: each ends, frees the plan it could not carry out, and posts nothing the rules would
// misread. A stalled executor fails the test by its alarm instead of hanging it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <vector>

#include "ai/operations/attack_planner.h"
#include "ai/operations/attackers.h"
#include "ai/operations/invasions.h"
#include "ai/operations/ops_fixture.h"
#include "data/hex_map.h"
#include "data/plans.h"

namespace game::testing_support {
namespace {

class attack_stalls : public ops_test, protected test_counters {
 protected:
  void SetUp() override {
    ops_test::SetUp();
    alarm(20);
  }
  void TearDown() override {
    alarm(0);
    ops_test::TearDown();
  }

  static void land(int col, int row) {
    hex_map[col][row].terrain = static_cast<std::uint32_t>(landform_clear) << 28 | 0x3F;
  }
};

TEST_F(attack_stalls, RefusedDropFreesItsPlanAndEnds) {
  // No drop step is under way: every click is refused and the unit stays unmoved.
  for (int s : {9, 17}) {
    SCOPED_TRACE(s);
    phase = 7;
    step = s;
    land(10, 10);
    land(12, 10);
    unit_node* airborne = counter(10, 10, kind_ground, 3, class_airborne);
    airborne->plan = new_attack_plan(12, 10);
    ai_execute_airborne_orders();
    EXPECT_EQ(airborne->plan, nullptr);
    EXPECT_EQ(airborne->moved, 0);
    EXPECT_EQ(event_queue, nullptr);
  }
}

TEST_F(attack_stalls, RefusedBoardingIsTriedOnce) {
  phase = 7;
  step = 1;
  land(10, 10);
  land(14, 10);
  unit_node* a = counter(10, 10, kind_ground, 3, class_infantry);
  unit_node* b = counter(10, 10, kind_ground, 2, class_armor);
  a->plan = new_attack_plan(14, 10);
  b->plan = new_exploitation_plan(14, 10);
  load_invasion(10, 10, 14, 10);
  // Neither boarded; each was clicked once and the loader ended.
  EXPECT_EQ(a->moved, 0);
  EXPECT_EQ(b->moved, 0);
  EXPECT_EQ(event_queue, nullptr);
}

TEST_F(attack_stalls, RefusedTargetPostsNoAttackerClicks) {
  phase = 7;
  step = 10;
  land(10, 10);
  land(11, 10);
  unit_node* attacker = counter(11, 10, kind_ground, 4, class_infantry);
  attacker->plan = new_attack_plan(10, 10);
  // The target click is not taken (no combat record names the hex).
  EXPECT_EQ(execute_ground_attack(10, 10), 0);
  EXPECT_EQ(attacker->plan, nullptr);
  EXPECT_EQ(attacker->selected, 0);
  EXPECT_EQ(event_queue, nullptr);
  // The walk never sends the same hex again in this combat step.
  EXPECT_EQ(attack_planned_on_hex(10, 10), 0);
  clear_sent_attacks();
}

}  // namespace
}  // namespace game::testing_support
