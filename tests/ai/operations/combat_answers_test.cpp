// Who answers the losses of a combat: the side that removes them, in its own handler's call,
// once, and only when the computer plays it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/operations/combat_answers.h"
#include "ai/operations/defence_fixture.h"
#include "ai/operations/loss_choice.h"
#include "ai/operations/step_dispatch.h"
#include "ui/hooks.h"

namespace game::testing_support {
namespace {

std::vector<std::string> clicks;

class combat_answers_test : public defence_test {
 protected:
  void SetUp() override {
    defence_test::SetUp();
    saved_ui = ui_hooks;
    clicks.clear();
    // The rules' side of a loss click: the click is recorded and the loss taken.
    ui_hooks.dispatch_hex_click = [](int, int col, int row, int) {
      clicks.push_back(std::to_string(col) + "," + std::to_string(row));
      combat_record& r = *move_combat_work.combat;
      if (--r.factors_to_remove <= 0) r.casualties_pending = 0;
    };
  }
  void TearDown() override {
    ui_hooks = saved_ui;
    defence_test::TearDown();
  }
  ui_hook_table saved_ui{};
};

TEST_F(combat_answers_test, TheRemoverAnswersOnceAndOnlyWhenTheComputerPlaysIt) {
  struct answer_case {
    int computer;  // computer_sides: 1 Allies, 2 Axis, 3 both
    int remover;   // removing_side: 1 the defender, 2 the attacker
    int the_step;
    std::vector<std::string> expected;
  };
  // Germany (Axis) attacks the French hex (12,12) from (11,12).
  const std::vector<answer_case> cases{
      {3, 1, 10, {"12,12"}}, {3, 2, 10, {"11,12"}}, {3, 1, 18, {"12,12"}}, {3, 2, 18, {"11,12"}},
      {1, 1, 10, {"12,12"}}, {1, 2, 10, {}},        {1, 1, 18, {"12,12"}}, {1, 2, 18, {}},
      {2, 1, 10, {}},        {2, 2, 10, {"11,12"}}, {2, 1, 18, {}},        {2, 2, 18, {"11,12"}},
  };
  for (const answer_case& c : cases) {
    SCOPED_TRACE("computer " + std::to_string(c.computer) + " remover " + std::to_string(c.remover) +
                 " step " + std::to_string(c.the_step));
    clear_counters();
    reset_loss_choice();
    clicks.clear();
    put(12, 12, 1, kind_ground, 1, 1, 1);
    put(11, 12, 5, kind_ground, 1, 1, 1);
    put(11, 13, 5, kind_ground, 1, 1, 1);
    combat->col = combat->row = 12;
    combat->casualties_pending = 1;
    combat->removing_side = static_cast<std::uint8_t>(c.remover);
    combat->factors_to_remove = 1;
    step = c.the_step;
    computer_sides = c.computer;
    run_ai_step();
    EXPECT_EQ(clicks, c.expected);
    // Nothing else was posted for the loss state (no Done of the attacker's step).
    EXPECT_EQ(event_queue, nullptr);
  }
}

TEST_F(combat_answers_test, AFiveFactorAirUnitOwedThreeIsPaidWithoutTheChooser) {
  // The computer defender owes 3 factors and has only a 5-factor air counter in the hex:
  // the exchange rule takes 3 of its factors, and the combat does not wait for a chooser.
  computer_sides = 1;
  put(12, 12, 1, kind_air, 0, 5, 1);
  combat->col = combat->row = 12;
  combat->casualties_pending = 1;
  combat->removing_side = 1;
  combat->factors_to_remove = 3;
  ASSERT_EQ(ai_take_combat_loss(1), 1);
  EXPECT_EQ(queued_events(), std::vector<std::string>{"hex 12,12"});
}

}  // namespace
}  // namespace game::testing_support
