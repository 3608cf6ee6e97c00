// A 1939 game played by the computer on both sides for two years, headless on the default
// data set, from the computer's own set-up: each computer player turn plans, declares war and
// chooses its front options through the ordinary dialogs, and nothing waits for a person.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>

#include "ai/operations/step_dispatch.h"
#include "ai/strategy/allied_turn_plan.h"
#include "ai/strategy/axis_turn_plan.h"
#include "ai/strategy/state.h"
#include "data/file_hooks.h"
#include "data/hooks.h"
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

int waits_for_person = 0;

class turn_plans_game : public program_play_test, public new_game_setup {
 protected:
  void SetUp() override {
    program_play_test::SetUp();
    waits_for_person = 0;
  }
};

TEST_F(turn_plans_game, TwoYearsOfComputerTurns) {
  // A new game of both computer players: the set-up scripts place every nation and plan the
  // openings.
  reset_play_ui();
  install_program_hooks();
  ASSERT_TRUE(prepare_game(start_new_game, nullptr, 1, 3, 1, 1, 0, 0));
  ASSERT_EQ(phase, phase_setup);
  bool setup_lamp = false;
  // A placement may open a nested phase; the set-up has ended when the first player turn opens.
  ai_step_pending = 1;
  for (int guard = 0; phase != phase_player_turn && guard < 100000; ++guard) event_loop_pass(setup_lamp);
  ASSERT_EQ(turn_number, 2);
  ASSERT_EQ(axis_goals[15].posture, 3) << "the Axis opening planned by Germany's set-up";
  data_hooks.bad_click = [](const char* text) {
    if (std::string(text) == "Waiting for user input!!!") ++waits_for_person;
  };
  platform::headless_set_idle_hook(nullptr);
  ai_step_pending = 1;

  auto moment = [] {
    return std::make_tuple(phase, step, turn_number, phasing_side, build_work.nation,
                           front_option_work.index, move_combat_work.minor_index, work_buffer_kind);
  };
  auto last = moment();
  std::int64_t last_change = platform::headless_now_ms();
  bool lamp = false;
  int passes = 0;
  int option_steps_checked = 0;
  bool in_options = false;
  std::array<std::array<std::int32_t, 3>, 7> planned{};
  while (turn_number < 10 && quit_flag == 0 && passes++ < 2000000) {
    event_loop_pass(lamp);
    const bool options_now = phase == phase_player_turn && step == 3;
    if (options_now && !in_options) {
      for (int m = 1; m <= major_count; ++m) {
        for (int f = 0; f < 3; ++f) planned[static_cast<std::size_t>(m)][static_cast<std::size_t>(f)] = ai_front_options[m][f];
      }
    }
    if (!options_now && in_options) {
      // The options the rules hold for the phasing side's majors are those planned.
      ++option_steps_checked;
      for (int m = 1; m <= major_count; ++m) {
        const nation_record& n = nation_table[static_cast<std::size_t>(m)];
        if (n.setup_order != phasing_side || n.status == status_conquered) continue;
        if (m == 3 && turn_number < 12) continue;
        for (int f = 0; f < 3; ++f) {
          const int plan = planned[static_cast<std::size_t>(m)][static_cast<std::size_t>(f)];
          if (plan == 0) continue;
          EXPECT_EQ(n.front_options[static_cast<std::size_t>(f)], plan)
              << "nation " << m << " front " << f << " turn " << turn_number;
        }
      }
    }
    in_options = options_now;
    if (moment() != last) {
      last = moment();
      last_change = platform::headless_now_ms();
    }
    ASSERT_LT(platform::headless_now_ms() - last_change, 60000)
        << "no progress at " << phase << "." << step << " turn " << turn_number << " side " << phasing_side;
    ASSERT_EQ(waits_for_person, 0) << "at " << phase << "." << step << " turn " << turn_number;
  }
  EXPECT_EQ(turn_number, 10);
  EXPECT_GT(option_steps_checked, 0);
}

}  // namespace
}  // namespace game
