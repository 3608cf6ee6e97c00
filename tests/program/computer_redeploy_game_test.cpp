// A new game of each scenario with both sides played by the computer, headless on the
// default data set: the first strategic redeployment step of each side is answered by the
// computer, posts redeployments that the SR step carries out, and ends by its own Done.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>

#include "ai/operations/step_dispatch.h"
#include "ai/strategy/state.h"
#include "data/file_hooks.h"
#include "data/hooks.h"
#include "data/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "play/phases.h"
#include "play/play_fixture.h"
#include "play/setup.h"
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

using testing_support::program_play_test;

int waits_for_person = 0;
int redeployments = 0;  // SRs carried out ("... has N SRs left" after each)
int sr_handlers = 0;    // the computer's SR step handler runs
bool process_guard = false;
void fail_on_process_end() {
  if (!process_guard) return;
  std::fprintf(stderr, "the game ended the process at %d.%d turn %d\n", phase, step, turn_number);
  std::_Exit(1);
}

void count_and_run(ai_routine routine, int nation) {
  if (routine == ai_routine::ai_allied_redeploy || routine == ai_routine::ai_axis_redeploy) ++sr_handlers;
  run_ai_routine(routine, nation);
}

class ComputerRedeployGame : public program_play_test, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    program_play_test::SetUp();
    waits_for_person = redeployments = sr_handlers = 0;
  }
  void TearDown() override {
    process_guard = false;
    program_play_test::TearDown();
  }
};

TEST_P(ComputerRedeployGame, EachSidesFirstRedeploymentStepEndsByItself) {
  const int scen = GetParam();
  reset_play_ui();
  install_program_hooks();
  data_hooks.bad_click = [](const char* text) {
    if (std::string(text) == "Waiting for user input!!!") ++waits_for_person;
  };
  data_hooks.show_prompt = [](const char* text) {
    if (phase == phase_redeployment && std::string(text).find("SRs left") != std::string::npos) ++redeployments;
  };
  platform::headless_set_idle_hook(nullptr);
  ai_routine_runner = count_and_run;
  process_guard = true;
  platform::process_add_shutdown(fail_on_process_end);
  ASSERT_TRUE(prepare_game(start_new_game, nullptr, scen, 3, 1, 1, 0, 0));
  ai_step_pending = 1;

  auto moment = [] {
    return std::make_tuple(phase, step, turn_number, phasing_side, build_work.nation, build_work.index,
                           front_option_work.index, move_combat_work.minor_index, work_buffer_kind);
  };
  auto last = moment();
  std::int64_t last_change = platform::headless_now_ms();
  bool lamp = false;
  bool play_started = false;
  int passes = 0;
  // Until both sides have left their first SR step.
  int sides_done = 0;
  int side_in_step = 0;
  int srs_before = 0;
  while (sides_done < 2 && quit_flag == 0 && passes++ < 400000) {
    event_loop_pass(lamp);
    if (!play_started && phase >= phase_after_setup && phase <= phase_final_supply) {
      play_started = true;
      // Germany's opening war on Poland must be followed by an attack, or the game ends.
      nation_table[5].relations[15] &= static_cast<std::uint8_t>(~relation_declared_this_turn);
    }
    const bool in_step = phase == phase_redeployment && step == 1;
    if (in_step && side_in_step == 0) {
      side_in_step = phasing_side;
      srs_before = redeployments;
    } else if (!in_step && side_in_step != 0) {
      EXPECT_GT(redeployments, srs_before) << "side " << side_in_step << " redeployed nothing";
      side_in_step = 0;
      ++sides_done;
    }
    if (moment() != last) {
      last = moment();
      last_change = platform::headless_now_ms();
    }
    ASSERT_LT(platform::headless_now_ms() - last_change, 60000)
        << "no progress at " << phase << "." << step << " turn " << turn_number << " side " << phasing_side;
    ASSERT_EQ(waits_for_person, 0) << "at " << phase << "." << step << " turn " << turn_number;
  }
  ASSERT_LT(passes, 400000) << "at " << phase << "." << step;
  EXPECT_EQ(sides_done, 2);
  EXPECT_EQ(sr_handlers, 2) << "each SR step answered once";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ComputerRedeployGame, testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace game
