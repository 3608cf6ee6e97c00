// A 1939 game on the default data set with the Allies at level 5 and the Axis at level 2,
// played by the computer on both sides for two years, headless: every construction step of
// a computer side ends with its own Done, the counters it builds leave the force pools
// through posted picks that the rules charge, and the set-up's figures follow the levels.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ai/operations/step_dispatch.h"
#include "ai/strategy/allied_turn_plan.h"
#include "ai/strategy/axis_turn_plan.h"
#include "ai/strategy/computer_levels.h"
#include "ai/strategy/priorities.h"
#include "data/file_hooks.h"
#include "data/hooks.h"
#include "data/state.h"
#include "platform/headless.h"
#include "play/new_game_setup.h"
#include "play/phases.h"
#include "play/play_fixture.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "process_guard.h"
#include "program_fixture.h"
#include "program_hooks.h"
#include "ui/event_loop.h"
#include "ui/game_screen.h"
#include "ui/game_start.h"
#include "ui/state.h"

namespace game {
namespace {

using testing_support::new_game_setup;
using testing_support::program_play_test;

int waits_for_person = 0;

// The figures of the majors that the levels change: BRPs, growth, allowances, pools.
using figures = std::vector<int>;
figures major_figures() {
  figures out;
  for (int n = 1; n <= 6; ++n) {
    const nation_record& r = nation_table[static_cast<std::size_t>(n)];
    for (int v : {int{r.brp_total}, int{r.brp_base}, int{r.spending_limit}, int{r.growth_rate}, int{r.air_left},
                  int{r.naval_left}}) {
      out.push_back(v);
    }
    for (const unit_node* head : r.slots) {
      int count = 0;
      for (const unit_node* u = head; u != nullptr; u = u->next) ++count;
      out.push_back(count);
    }
  }
  return out;
}

// Every routine as the dispatcher runs it; then Germany's war on Poland stands as followed
// by an attack: this test is about construction, and a game without that attack ends.
void run_then_keep_poland_war(ai_routine routine, int nation) {
  run_ai_routine(routine, nation);
  nation_table[5].relations[15] &= static_cast<std::uint8_t>(~relation_declared_this_turn);
}

std::set<const unit_node*> pool_of(int nation) {
  std::set<const unit_node*> out;
  for (const unit_node* head : nation_table[static_cast<std::size_t>(nation)].slots) {
    for (const unit_node* u = head; u != nullptr; u = u->next) out.insert(u);
  }
  return out;
}

class ComputerBuildsGame : public program_play_test, public new_game_setup {
 protected:
  void SetUp() override {
    program_play_test::SetUp();
    waits_for_person = 0;
  }
  // A new 1939 game at the two levels, set up by posted clicks.
  void new_game(int allied, int axis) {
    ASSERT_TRUE(prepare_game(start_new_game, nullptr, 1, 0, axis, allied, 0, 0));
    set_up_scenario(1, true, false);
  }
};

TEST_F(ComputerBuildsGame, TwoYearsOfComputerConstruction) {
  // Spring 1939 (turn 2) to the start of 1941 (turn 10).
  constexpr int last_turn = 10;
  // The reference: the set-up at level 3, which changes nothing, with the two levels' rows
  // applied afterwards.
  new_game(3, 3);
  ASSERT_FALSE(HasFatalFailure());
  allied_level = 5;
  axis_level = 2;
  apply_computer_level();
  const figures expected = major_figures();

  clean_state();
  reset_hooks();
  install_program_hooks();
  new_game(5, 2);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(turn_number, 2);
  EXPECT_EQ(major_figures(), expected);

  reset_play_ui();
  install_program_hooks();
  computer_sides = 3;
  allied_ai_kind = ai_kind_for_level(5);
  axis_ai_kind = ai_kind_for_level(2);
  // What the set-up scripts of computer sides do: the opening strategies, lists and plans.
  choose_allied_strategy();
  init_allied_priorities();
  plan_allied_opening();
  choose_axis_strategy();
  init_axis_priorities();
  plan_axis_opening();
  data_hooks.bad_click = [](const char* text) {
    if (std::string(text) == "Waiting for user input!!!") ++waits_for_person;
  };
  // The year start's pages wait for a key of the person at the screen: pressed here, and
  // only there, so that any other wait still stalls the test.
  platform::headless_set_idle_hook([] {
    if (phase == 10) platform::headless_push_key(' ', 0x39);
  });
  ai_routine_runner = run_then_keep_poland_war;
  testing_support::guard_process_end();
  ai_step_pending = 1;

  std::array<int, 7> placed{};
  int construction_steps = 0;
  int passes_in_step = 0;
  std::tuple<int, int, int, int> step_key{};
  int passes = 0;
  bool lamp = false;
  auto moment = [] {
    return std::make_tuple(phase, step, turn_number, phasing_side, build_work.nation, front_option_work.index,
                           move_combat_work.minor_index, work_buffer_kind);
  };
  auto last = moment();
  int unchanged = 0;
  while (turn_number < last_turn && quit_flag == 0 && passes++ < 400000) {
    const bool building = phase == phase_construction && step == 1 && build_work_active != 0;
    const int nation = build_work.nation;
    const int payer = nation > 6 ? nation_table[static_cast<std::size_t>(nation)].controller : nation;
    std::set<const unit_node*> before;
    int spent_before = 0;
    if (building && nation >= 1 && nation < nation_count) {
      before = pool_of(nation);
      spent_before = nation_table[static_cast<std::size_t>(payer)].spent;
      const auto key = std::make_tuple(turn_number, phasing_side, nation, 0);
      if (key != step_key) {
        step_key = key;
        passes_in_step = 0;
        ++construction_steps;
      }
      ASSERT_LT(++passes_in_step, 5000) << "construction of nation " << nation << " turn " << turn_number
                                        << " does not end";
    }
    event_loop_pass(lamp);
    if (!before.empty()) {
      const std::set<const unit_node*> after = pool_of(nation);
      int cost = 0;
      int left = 0;
      for (const unit_node* u : before) {
        if (after.count(u) != 0) continue;
        ++left;
        cost += build_cost(u);
      }
      if (left > 0) {
        if (nation <= 6) placed[static_cast<std::size_t>(nation)] += left;
        // Soviet counters may be free under the Siberian transfer; every other one is charged.
        if (nation != 4) {
          EXPECT_EQ(nation_table[static_cast<std::size_t>(payer)].spent - spent_before, cost)
              << "nation " << nation << " turn " << turn_number;
        }
      }
    }
    ASSERT_EQ(waits_for_person, 0) << "at " << phase << "." << step << " turn " << turn_number;
    if (moment() != last) {
      last = moment();
      unchanged = 0;
    }
    ASSERT_LT(++unchanged, 20000) << "no progress at " << phase << "." << step << " turn " << turn_number
                                  << " side " << phasing_side;
  }
  testing_support::process_guard = false;
  ai_routine_runner = run_ai_routine;
  EXPECT_EQ(turn_number, last_turn);
  EXPECT_GT(construction_steps, 0);
  for (int m : {1, 2, 4, 5, 6}) EXPECT_GT(placed[static_cast<std::size_t>(m)], 0) << "major " << m;
  // The United States buy nothing before turn 12.
  EXPECT_EQ(placed[3], 0);
}

}  // namespace
}  // namespace game
