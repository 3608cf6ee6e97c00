// A game turn of 1939 played by the computer on both sides, headless on the default data set:
// after a set-up by hand, every step the computer answers is entered by its dispatcher and
// ended by the input it posts, and nothing waits for a person until the next game turn.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "ai/operations/step_dispatch.h"
#include "ai/strategy/state.h"
#include "data/file_hooks.h"
#include "data/hooks.h"
#include "data/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "play/new_game_setup.h"
#include "play/phases.h"
#include "play/year_start.h"
#include "play/play_fixture.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "program_fixture.h"
#include "program_hooks.h"
#include "ui/event_loop.h"
#include "ui/game_screen.h"
#include "ui/game_start.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace game {
namespace {

using testing_support::new_game_setup;
using testing_support::program_play_test;

std::set<std::pair<int, int>> dispatched_steps;
// While set, a game that ends the process fails the test instead of passing it by status 0.
bool process_guard = false;
void fail_on_process_end() {
  if (!process_guard) return;
  std::fprintf(stderr, "the game ended the process at %d.%d turn %d\n", phase, step, turn_number);
  std::_Exit(1);
}
int waits_for_person = 0;

void record_and_run(ai_routine routine, int nation) {
  dispatched_steps.emplace(phase, step);
  run_ai_routine(routine, nation);
}

class computer_turn : public program_play_test, public new_game_setup {
 protected:
  void SetUp() override {
    program_play_test::SetUp();
    dispatched_steps.clear();
    waits_for_person = 0;
  }
};

TEST_F(computer_turn, ComputerTurnUnattended) {
  ASSERT_TRUE(prepare_game(start_new_game, nullptr, 1, 0, 0, 0, 0, 0));
  set_up_scenario(1, true, false);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(phase, phase_player_turn);
  ASSERT_EQ(step, 1);
  ASSERT_EQ(turn_number, 2);

  // From here on nobody plays: the screen's own dialogs, both sides computer-played, and
  // every "Waiting for user input!!!" counted.
  reset_play_ui();
  install_program_hooks();
  computer_sides = 3;
  allied_ai_kind = axis_ai_kind = 1;
  data_hooks.bad_click = [](const char* text) {
    if (std::string(text) == "Waiting for user input!!!") ++waits_for_person;
  };
  platform::headless_set_idle_hook(nullptr);
  ai_routine_runner = record_and_run;
  // Germany's opening war on Poland must be followed by an attack, or the game ends; the
  // computer's attack planner is not built yet, so the declaration stands as followed.
  nation_table[5].relations[15] &= static_cast<std::uint8_t>(~relation_declared_this_turn);
  process_guard = true;
  platform::process_add_shutdown(fail_on_process_end);
  ai_step_pending = 1;

  auto moment = [] {
    return std::make_tuple(phase, step, turn_number, phasing_side, build_work.nation, front_option_work.index,
                           move_combat_work.minor_index, work_buffer_kind);
  };
  auto last = moment();
  std::int64_t last_change = platform::headless_now_ms();
  bool lamp = false;
  int passes = 0;
  std::set<std::pair<int, int>> entered_steps;
  while (turn_number < 3 && quit_flag == 0 && passes++ < 200000) {
    event_loop_pass(lamp);
    entered_steps.emplace(phase, step);
    if (moment() != last) {
      last = moment();
      last_change = platform::headless_now_ms();
    }
    ASSERT_LT(platform::headless_now_ms() - last_change, 60000)
        << "no progress at " << phase << "." << step << " turn " << turn_number << " side " << phasing_side;
    ASSERT_EQ(waits_for_person, 0) << "at " << phase << "." << step << " turn " << turn_number;
  }
  EXPECT_EQ(turn_number, 3);
  // Every step the game stood in that the dispatcher has a row for was answered by it, and
  // the steps of a player turn were among them.
  for (auto [ph, st] : entered_steps) {
    if (ai_step_has_row(ph, st)) {
      EXPECT_TRUE(dispatched_steps.count({ph, st})) << ph << "." << st;
    }
  }
  for (auto [ph, st] : {std::pair{4, 1}, std::pair{4, 3}, std::pair{4, 4}, std::pair{6, 1}, std::pair{6, 4},
                        std::pair{6, 5}, std::pair{7, 1}, std::pair{7, 4}, std::pair{7, 5}, std::pair{7, 10},
                        std::pair{8, 1}, std::pair{9, 1}, std::pair{11, 1}}) {
    EXPECT_TRUE(dispatched_steps.count({ph, st})) << ph << "." << st;
  }
  EXPECT_EQ(event_queue, nullptr);
  process_guard = false;
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The button of window 4 under a screen point (0 none).
int panel_button_at(int x, int y) {
  const window_record* w = find_window(4);
  if (w == nullptr) return 0;
  for (const button_record* b = w->buttons; b != nullptr; b = b->next) {
    if (x >= w->x1 + b->x1 && x <= w->x1 + b->x2 && y >= w->y1 + b->y1 && y <= w->y1 + b->y2) return b->id;
  }
  return 0;
}

TEST_F(computer_turn, TheComputersFixedPointsLandOnTheirControls) {
  ASSERT_TRUE(prepare_game(start_new_game, nullptr, 1, 0, 0, 0, 0, 0));
  set_up_scenario(1, true, false);
  ASSERT_FALSE(HasFatalFailure());
  // The front options of the first nation: the grid's cell (front row, option column).
  for (int guard = 0; !(phase == 4 && step == 3) && guard < 10; ++guard) {
    post_key('d', 0x20);
    run_queue();
  }
  ASSERT_EQ(phase, 4);
  ASSERT_EQ(step, 3);
  const int rows[] = {411, 434, 451};
  const int columns[] = {161, 220, 286};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      EXPECT_EQ(panel_button_at(columns[column], rows[row]), row * 3 + column + 1) << row << " " << column;
    }
  }
  // The Strategic Warfare purchase panel (the grid gone, as at a year start): the plus
  // buttons of its two items.
  for (int id = 1; id <= 9; ++id) remove_button(4, id);
  start_sw_purchase();
  std::string where;
  if (const window_record* w = find_window(4)) {
    where = "window " + std::to_string(w->x1) + "," + std::to_string(w->y1);
    for (const button_record* b = w->buttons; b != nullptr; b = b->next) {
      where += " [" + std::to_string(b->id) + ": " + std::to_string(b->x1) + "," + std::to_string(b->y1) + "]";
    }
  }
  EXPECT_EQ(panel_button_at(235, 393), 1) << where;
  EXPECT_EQ(panel_button_at(341, 393), 3);
}

}  // namespace
}  // namespace game
