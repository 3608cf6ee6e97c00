// The computer's answers in attrition, played against the attrition rules themselves: who
// answers each sub-step, the units the defender gives up, the retreat hexes in their pass
// order, the modes of the attacker's hex choice, and the answers that must not stall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/operations/attrition.h"
#include "ai/operations/defence_fixture.h"
#include "ai/operations/loss_choice.h"
#include "ai/operations/step_dispatch.h"
#include "ai/strategy/state.h"
#include "combat/attrition.h"
#include "data/geometry.h"
#include "ui/hooks.h"

namespace game::testing_support {
namespace {

int answers_seen = 0;
bool attrition_over = false;

class attrition_answers_test : public defence_test {
 protected:
  void SetUp() override {
    defence_test::SetUp();
    saved_ui = ui_hooks;
    saved_after = after_attrition;
    reset_loss_choice();
    answers_seen = 0;
    attrition_over = false;
    // The rules of attrition take the computer's clicks and Done.
    ui_hooks.dispatch_hex_click = [](int kind, int col, int row, int button) {
      ++answers_seen;
      click_attrition(kind, col, row, button);
    };
    ui_hooks.press_done = [](int, int) {
      ++answers_seen;
      do_attrition_step();
    };
    after_attrition = [] { attrition_over = true; };
    for (int c = 8; c <= 22; ++c) {
      for (int r = 8; r <= 22; ++r) {
        hex_map[c][r].terrain |= static_cast<std::uint32_t>(front_west) << 12;
        control(c, r, c <= 11 ? 5 : 1);
      }
    }
    step = 20;
    phasing_side = 2;
    auto& work = move_combat_work;
    work.attrition_count = 1;
    work.attrition_index = 0;
    work.attrition_entries[0] = {5, 1, 1};
  }
  void TearDown() override {
    ui_hooks = saved_ui;
    after_attrition = saved_after;
    defence_test::TearDown();
  }

  // Germans in column 11 against the French in column 12.
  unit_node* german(int col, int row, int unit_class = class_infantry, int factors = 3) {
    return put(col, row, 5, kind_ground, unit_class, factors, 1);
  }
  unit_node* french(int col, int row, int unit_class = class_infantry, int factors = 1) {
    return put(col, row, 1, kind_ground, unit_class, factors);
  }

    // The computer answers until it asks for nothing more; fails past the bound.
  void answer(int bound = 200) {
    ai_step_pending = 1;
    int calls = 0;
    while (ai_step_pending != 0 && calls++ < bound) run_ai_step();
    ASSERT_LT(calls, bound) << "no end at sub-step " << move_combat_work.attrition_substep;
  }

  ui_hook_table saved_ui{};
  void (*saved_after)() = nullptr;
};

TEST_F(attrition_answers_test, EachSubStepIsAnsweredByItsOwnSide) {
  struct who {
    int substep;
    int computer;
    bool answers;
  };
  for (const who& w : {who{1, 2, true}, who{1, 1, false}, who{2, 1, true}, who{2, 2, false}, who{3, 2, true},
                       who{3, 1, false}, who{4, 1, true}, who{4, 2, false}, who{5, 2, true}, who{5, 1, false}}) {
    SCOPED_TRACE("sub-step " + std::to_string(w.substep) + " computer " + std::to_string(w.computer));
    clear_counters();
    answers_seen = 0;
    german(11, 12);
    french(12, 12);
    if (w.substep == 4) hex_map[12][12].marks = 1;
    move_combat_work.attrition_index = 0;
    move_combat_work.attrition_substep = w.substep;
    move_combat_work.units_lost = w.substep == 2 ? 1 : 0;
    move_combat_work.selected_unit = nullptr;
    computer_sides = w.computer;
    ai_step_pending = 1;
    run_ai_step();
    EXPECT_EQ(answers_seen > 0, w.answers);
  }
}

TEST_F(attrition_answers_test, TheDefenderGivesUpItsSmallestUnitsUntilTheLossIsPaid) {
  computer_sides = 1;
  german(11, 12);
  german(11, 13);
  unit_node* big = french(12, 12, class_infantry, 3);
  french(12, 12, class_infantry, 1);
  french(12, 13, class_replacement, 1);
  move_combat_work.attrition_substep = 2;
  move_combat_work.units_lost = 2;
  answer();
  EXPECT_EQ(move_combat_work.units_lost, 0);
  EXPECT_EQ(hex_map[12][12].units, big);
  EXPECT_EQ(big->next, nullptr);
  EXPECT_EQ(hex_map[12][13].units, nullptr);
  EXPECT_TRUE(attrition_over);
}

TEST_F(attrition_answers_test, ARetreatTakesTheBestNeighbourOfItsPasses) {
  // The French unit in (15,15) retreats; each case leaves a different best neighbour.
  struct retreat_case {
    const char* name;
    std::vector<std::pair<int, int>> french_stacks;  // neighbours holding a French unit
    std::vector<std::pair<int, int>> water;          // neighbours mostly water-sided
    std::vector<std::pair<int, int>> marked;         // neighbours marked themselves
    std::pair<int, int> expected;
  };
  int c1 = 15, r1 = 15, c2 = 15, r2 = 15, c3 = 15, r3 = 15;
  step_hex(c1, r1, 1);
  step_hex(c2, r2, 2);
  step_hex(c3, r3, 3);
  std::vector<std::pair<int, int>> all;
  for (int d = 1; d <= 6; ++d) {
    int c = 15, r = 15;
    step_hex(c, r, d);
    all.emplace_back(c, r);
  }
  const std::vector<retreat_case> cases{
      {"an empty land hex first", {}, {}, {}, {c1, r1}},
      {"an empty hex before a friendly stack", {{c1, r1}}, {}, {}, {c2, r2}},
      {"a water-sided empty hex after a stack with room", {{c1, r1}}, {{c2, r2}, {c3, r3}}, {all[3], all[4], all[5]}, {c1, r1}},
      {"a marked hex never", {}, {}, all, {-1, -1}},
  };
  for (const retreat_case& rc : cases) {
    SCOPED_TRACE(rc.name);
    clear_counters();
    for (auto [c, r] : all) hex_map[c][r].terrain |= 0x3F;
    french(15, 15);
    for (auto [c, r] : rc.french_stacks) french(c, r);
    for (auto [c, r] : rc.water) hex_map[c][r].terrain &= ~0x3Fu;
    for (auto [c, r] : rc.marked) hex_map[c][r].marks = 1;
    int col = -1, row = -1;
    find_retreat_hex(1, 15, 15, &col, &row);
    EXPECT_EQ(std::make_pair(col, row), rc.expected);
  }
}

TEST_F(attrition_answers_test, TheHexChoiceModesLookAtTheAttackersNextDoor) {
  // (12,12) is French; its German neighbour (11,12) holds selected units.
  struct mode_case {
    int selected_units;
    int mode;
    int acceptable;
  };
  for (const mode_case& m : {mode_case{1, 1, 1}, mode_case{2, 1, 0}, mode_case{1, 2, 1}, mode_case{2, 2, 0},
                             mode_case{1, 3, 0}, mode_case{0, 3, 1}}) {
    SCOPED_TRACE(std::to_string(m.selected_units) + " selected, mode " + std::to_string(m.mode));
    clear_counters();
    french(12, 12);
    for (int i = 0; i < m.selected_units; ++i) german(11, 12);
    EXPECT_EQ(attrition_hex_acceptable(12, 12, m.mode), m.acceptable);
  }
}

TEST_F(attrition_answers_test, ARefusedRetreatEndsInDoneAndTheUnitIsLost) {
  // Every way out of the marked hex is either marked or a French hex that an enemy unit
  // stands in: the rules refuse that retreat, the computer posts Done, the unit is destroyed.
  computer_sides = 1;
  german(11, 15);
  unit_node* trapped = french(15, 15);
  hex_map[15][15].marks = 1;
  for (int d = 1; d <= 6; ++d) {
    int c = 15, r = 15;
    step_hex(c, r, d);
    if (d <= 2) {
      put(c, r, 5, kind_ground, class_infantry, 1);
    } else {
      hex_map[c][r].marks = 1;
    }
  }
  move_combat_work.attrition_substep = 4;
  answer();
  EXPECT_EQ(move_combat_work.attrition_substep, 5);
  for (const unit_node* u = hex_map[15][15].units; u != nullptr; u = u->next) EXPECT_NE(u, trapped);
}

TEST_F(attrition_answers_test, AHexNoAttackerCouldEnterIsNotChosen) {
  // The only German unit next to (12,12) is an airborne unit of long range, which may not
  // advance: the attacker gives up the choice rather than leave a marked hex empty.
  computer_sides = 2;
  axis_goals[1].rank = 1;
  axis_goal_count = 1;
  const auto saved_i = iops_cols;
  const auto saved_a = aops_cols;
  const auto saved_m = mops_cols;
  const auto saved_ir = iops_rows;
  iops_cols[0] = 12;
  iops_rows[0] = 12;
  iops_cols[1] = aops_cols[0] = mops_cols[0] = hex_list_end;
  auto* para = german(11, 12, class_airborne, 3);
  para->type_rec->movement = 6;
  french(12, 12);
  move_combat_work.attrition_substep = 3;
  move_combat_work.hexes_lost = 1;
  ai_choose_attrition_hex();
  EXPECT_EQ(queued_events(), std::vector<std::string>{"key d"});
  // An infantry unit beside it could enter: the hex is chosen.
  clear_event_queue();
  german(11, 12);
  ai_choose_attrition_hex();
  EXPECT_EQ(queued_events(), std::vector<std::string>{"hex 12,12"});
  iops_cols = saved_i;
  iops_rows = saved_ir;
  aops_cols = saved_a;
  mops_cols = saved_m;
  axis_goals = {};
  axis_goal_count = 0;
}

}  // namespace
}  // namespace game::testing_support
