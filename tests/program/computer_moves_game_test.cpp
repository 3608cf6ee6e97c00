// Games played by the computer on both sides, headless on the default data set, through two
// game turns from a set-up the computer made: every movement and exploitation step of each
// side is ended by its own Done within a bound, units of both sides are moved by posted
// clicks, no unit stays selected at a step's end, and nothing waits for a person.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "ai/operations/step_dispatch.h"
#include "ai/strategy/state.h"
#include "data/file_hooks.h"
#include "data/hooks.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/state.h"
#include "platform/headless.h"
#include "play/phases.h"
#include "play/play_fixture.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "process_guard.h"
#include "program_fixture.h"
#include "program_hooks.h"
#include "ui/dialogs.h"
#include "ui/event_loop.h"
#include "ui/game_screen.h"
#include "ui/game_start.h"
#include "ui/state.h"

namespace game {
namespace {

using testing_support::program_play_test;

int waits_for_person = 0;
int boxes_in_move_steps = 0;
int idle_calls = 0;

// Where every counter of a side stands, by its address.
std::vector<std::tuple<const unit_node*, int, int>> positions(int side) {
  std::vector<std::tuple<const unit_node*, int, int>> out;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      for (const unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) {
        if ((u->kind == kind_ground || u->kind == kind_air) && get_side(u->nation) == side) out.emplace_back(u, c, r);
      }
    }
  }
  return out;
}

int moved_count(const std::vector<std::tuple<const unit_node*, int, int>>& before) {
  int moved = 0;
  for (const auto& [u, c, r] : before) {
    bool there = false;
    for (const unit_node* v = hex_map[c][r].units; v != nullptr && !there; v = v->next) there = v == u;
    moved += there ? 0 : 1;
  }
  return moved;
}

class computer_moves_game : public program_play_test, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    program_play_test::SetUp();
    waits_for_person = 0;
  }
};

TEST_P(computer_moves_game, BothSidesMoveInTheFirstTwoGameTurns) {
  const int which = GetParam();
  reset_play_ui();
  install_program_hooks();
  // A new game with both sides played by the computer, which sets every nation up itself.
  ASSERT_TRUE(prepare_game(start_new_game, nullptr, which, 3, 1, 1, 0, 0));
  ASSERT_EQ(phase, phase_setup);
  const int first_turn = turn_number;
  data_hooks.bad_click = [](const char* text) {
    if (std::string(text) == "Waiting for user input!!!") ++waits_for_person;
  };
  // A box that waits is answered, and counted when it stands in a movement step.
  boxes_in_move_steps = 0;
  idle_calls = 0;
  platform::headless_set_idle_hook([] {
    if (dialog_kind == dialog_none) return;
    if ((phase == 6 && step == 4) || (phase == 7 && step == 11)) ++boxes_in_move_steps;
    if (++idle_calls > 200) {
      std::fprintf(stderr, "the game waits for input at %d.%d turn %d\n", phase, step, turn_number);
      std::_Exit(1);
    }
    post_key('o', 0);
  });
  testing_support::guard_process_end();
  ai_step_pending = 1;

  std::array<int, 3> moved_by_side{};
  std::array<int, 3> movement_steps{};
  std::array<int, 3> normal_moves{};  // the side's own movement steps (6.4, not a minor's)
  bool in_move_step = false;
  int step_side = 0;
  std::int64_t step_began = 0;
  std::vector<std::tuple<const unit_node*, int, int>> before;
  bool lamp = false;
  int passes = 0;
  const auto moving = [] { return (phase == 6 && step == 4) || (phase == 7 && step == 11); };
  auto moment = [] {
    return std::make_tuple(phase, step, turn_number, phasing_side, build_work.nation, front_option_work.index,
                           move_combat_work.minor_index, work_buffer_kind);
  };
  auto last = moment();
  std::int64_t last_change = platform::headless_now_ms();
  // Two game turns: both sides through their second movement and combat phases (the year
  // start after them waits for a person, not for the computer).
  const auto done = [&] {
    return turn_number > first_turn + 1 ||
           (turn_number == first_turn + 1 && normal_moves[1] >= 2 && normal_moves[2] >= 2 && phase >= 8 &&
            !in_move_step);
  };
  while (!done() && quit_flag == 0 && passes++ < 400000) {
    const bool now = moving();
    if (now && !in_move_step) {
      in_move_step = true;
      step_side = phasing_side;
      if (phase == 6 && !in_minor_subturn()) ++normal_moves[static_cast<std::size_t>(phasing_side)];
      step_began = platform::headless_now_ms();
      before = positions(phasing_side);
    }
    const unit_node* selected = move_combat_work.selected_unit;
    event_loop_pass(lamp);
    if (in_move_step && !moving()) {
      // The step was ended by the side's own Done, with no unit left selected.
      in_move_step = false;
      EXPECT_EQ(selected, nullptr) << "at the end of a movement step, turn " << turn_number;
      moved_by_side[static_cast<std::size_t>(step_side)] += moved_count(before);
      ++movement_steps[static_cast<std::size_t>(step_side)];
    }
    if (in_move_step) {
      ASSERT_LT(platform::headless_now_ms() - step_began, 120000)
          << "a movement step does not end: " << phase << "." << step << " turn " << turn_number;
    }
    if (moment() != last) {
      last = moment();
      last_change = platform::headless_now_ms();
    }
    ASSERT_LT(platform::headless_now_ms() - last_change, 120000)
        << "no progress at " << phase << "." << step << " turn " << turn_number << " side " << phasing_side;
    ASSERT_EQ(waits_for_person, 0) << "at " << phase << "." << step << " turn " << turn_number;
  }
  testing_support::process_guard = false;
  EXPECT_TRUE(done()) << "stopped at " << phase << "." << step << " turn " << turn_number;
  platform::headless_set_idle_hook(nullptr);
  EXPECT_EQ(boxes_in_move_steps, 0);
  EXPECT_GE(movement_steps[1], 2);
  EXPECT_GE(movement_steps[2], 2);
  EXPECT_GT(moved_by_side[1], 0);
  EXPECT_GT(moved_by_side[2], 0);
}

INSTANTIATE_TEST_SUITE_P(scenarios, computer_moves_game, testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace game
