// A 1939 game played by the computer on both sides, headless on the default data set: at every
// priority update the side's list holds valid ranks and the strategies follow the situation,
// from the Axis's first step to the Allies' first player turn.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>

#include "ai/operations/step_dispatch.h"
#include "ai/strategy/goals.h"
#include "ai/strategy/state.h"
#include "data/file_hooks.h"
#include "data/hooks.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "platform/headless.h"
#include "play/new_game_setup.h"
#include "play/phases.h"
#include "play/play_fixture.h"
#include "play/state.h"
#include "play/ui_calls.h"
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

struct update_record {
  int allied = 0;
  int axis = 0;
  int axis_after_france = 0;
  std::string fault;
};
update_record updates;

// Runs the routine, then checks the list a priority update has just rebuilt.
void run_and_check(ai_routine routine, int nation) {
  run_ai_routine(routine, nation);
  if (!updates.fault.empty()) return;
  const std::string when = " on turn " + std::to_string(turn_number);
  if (routine == ai_routine::update_allied_priorities) {
    ++updates.allied;
    if (!goal_ranks_valid(1)) updates.fault = "broken Allied ranks" + when;
    if (allied_goal_count <= 0) updates.fault = "empty Allied list" + when;
    if (allied_strategy != 1) updates.fault = "Allied strategy " + std::to_string(allied_strategy) + when;
  } else if (routine == ai_routine::update_axis_priorities) {
    ++updates.axis;
    const bool france_fallen = nation_table[1].status == status_conquered;
    if (france_fallen) ++updates.axis_after_france;
    if (!goal_ranks_valid(2)) updates.fault = "broken Axis ranks" + when;
    if (axis_goal_count <= 0) updates.fault = "empty Axis list" + when;
    // 5 until France falls, 6 from the Axis turn after (an update between the fall and the
    // next re-choice still sees 5).
    const bool fits = france_fallen ? axis_strategy == 5 || axis_strategy == 6 : axis_strategy == 5;
    if (!fits) updates.fault = "Axis strategy " + std::to_string(axis_strategy) + when;
  }
}

class priorities_every_turn : public program_play_test, public new_game_setup {
 protected:
  void SetUp() override {
    program_play_test::SetUp();
    updates = {};
  }
};

TEST_F(priorities_every_turn, BothListsStayValidIntoTheAlliedTurn) {
  ASSERT_TRUE(prepare_game(start_new_game, nullptr, 1, 0, 0, 0, 0, 0));
  set_up_scenario(1, true, false);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(turn_number, 2);

  reset_play_ui();
  install_program_hooks();
  // Q and W: the computer takes both sides, chooses their strategies and lists at once.
  post_key('Q', 0);
  post_key('W', 0);
  run_queue();
  ASSERT_EQ(computer_sides, 3);
  EXPECT_EQ(allied_strategy, 1);
  EXPECT_EQ(axis_strategy, 5);
  EXPECT_TRUE(goal_ranks_valid(1));
  EXPECT_TRUE(goal_ranks_valid(2));
  platform::headless_set_idle_hook(nullptr);
  ai_routine_runner = run_and_check;
  ai_step_pending = 1;

  auto moment = [] {
    return std::make_tuple(phase, step, turn_number, phasing_side, build_work.nation, front_option_work.index,
                           move_combat_work.minor_index, work_buffer_kind);
  };
  auto last = moment();
  std::int64_t last_change = platform::headless_now_ms();
  bool lamp = false;
  int passes = 0;
  std::array<int, 2> first_steps{};
  // The game stands at the Axis's first step.
  ASSERT_EQ(phase, phase_player_turn);
  ASSERT_EQ(step, 1);
  ASSERT_EQ(phasing_side, 2);
  first_steps[1] = 1;
  constexpr int pass_bound = 400000;
  // On until the Allies' first step has been entered and its priority update has run.
  auto allied_turn_planned = [&] { return first_steps[0] >= 1 && updates.allied >= 1; };
  while (!allied_turn_planned() && quit_flag == 0 && passes < pass_bound) {
    // No attack planner plays yet, so Germany's declaration on Poland is never followed by an
    // attack, which would end the game on its first turn: the test keeps the declaration from
    // counting as unrealised.
    nation_table[5].relations[15] &= static_cast<std::uint8_t>(~relation_declared_this_turn);
    event_loop_pass(lamp);
    ++passes;
    ASSERT_TRUE(updates.fault.empty()) << updates.fault;
    if (moment() != last) {
      if (phase == phase_player_turn && step == 1) {
        // The first step of a player turn: both lists valid, the strategies as chosen.
        ++first_steps[static_cast<std::size_t>(phasing_side == 2 ? 1 : 0)];
        EXPECT_TRUE(goal_ranks_valid(1)) << "turn " << turn_number;
        EXPECT_TRUE(goal_ranks_valid(2)) << "turn " << turn_number;
        EXPECT_GT(allied_goal_count, 0);
        EXPECT_GT(axis_goal_count, 0);
        EXPECT_EQ(allied_strategy, 1);
        EXPECT_EQ(axis_strategy, nation_table[1].status == status_conquered ? 6 : 5);
      }
      last = moment();
      last_change = platform::headless_now_ms();
    }
    ASSERT_LT(platform::headless_now_ms() - last_change, 60000)
        << "no progress at " << phase << "." << step << " turn " << turn_number << " side " << phasing_side;
  }
  EXPECT_LT(passes, pass_bound);
  EXPECT_TRUE(allied_turn_planned());
  EXPECT_EQ(turn_number, 2);
  EXPECT_TRUE(goal_ranks_valid(1));
  EXPECT_TRUE(goal_ranks_valid(2));
}

}  // namespace
}  // namespace game
