// The first four game turns of 1939 played by the computer on both sides, headless on the default
// data set: in its combat phases the computer designates and resolves its attacks and advances
// after them, and no step of theirs waits for a person.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "ai/operations/goals.h"
#include "ai/operations/invasions.h"
#include "ai/operations/step_dispatch.h"
#include "ai/strategy/allied_turn_plan.h"
#include "ai/strategy/axis_turn_plan.h"
#include "ai/strategy/state.h"
#include "data/file_hooks.h"
#include "data/hooks.h"
#include "data/rules.h"
#include "data/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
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
#include "ui/windows.h"

namespace game {
namespace {

using testing_support::new_game_setup;
using testing_support::program_play_test;

bool attacks_guard = false;
void fail_on_end() {
  if (!attacks_guard) return;
  std::fprintf(stderr, "the game ended the process at %d.%d turn %d\n", phase, step, turn_number);
  std::_Exit(1);
}
int person_waits = 0;

class computer_attacks : public program_play_test, public new_game_setup {
 protected:
  void SetUp() override {
    program_play_test::SetUp();
    person_waits = 0;
  }
};

// What one combat phase of one player turn saw.
struct combat_tally {
  int resolved = 0;   // attacks resolved
  int advanced = 0;   // attacks after which the attacker stood in the hex
  int answered = 0;   // loss questions the harness answered
};

// The first legal click of a loss question: the hex of the side that removes.
void answer_losses(const combat_record& r) {
  if (r.removing_side == 1) {
    post_hex_click(r.col, r.row);
    return;
  }
  for (int d = 1; d <= 6; ++d) {
    int c = r.col, w = r.row;
    step_hex(c, w, d);
    if (!is_map_position(c, w)) continue;
    for (const unit_node* u = hex_map[c][w].units; u != nullptr; u = u->next) {
      if (u->selected != 0) {
        post_hex_click(c, w);
        return;
      }
    }
  }
  post_hex_click(r.col, r.row);
}

TEST_F(computer_attacks, ComputerAttacksPlayThrough) {
  ASSERT_TRUE(prepare_game(start_new_game, nullptr, 1, 0, 0, 0, 0, 0));
  set_up_scenario(1, true, false);
  ASSERT_FALSE(HasFatalFailure());
  const int first_turn = turn_number;
  ASSERT_EQ(first_turn, 2);

  reset_play_ui();
  install_program_hooks();
  computer_sides = 3;
  allied_ai_kind = axis_ai_kind = 1;
  // Both computer players start as the hot keys start them: their strategies and goal lists.
  for (auto hook : {ui_hooks.choose_allied_strategy, ui_hooks.rechoose_allied_strategy,
                    ui_hooks.update_allied_priorities, ui_hooks.choose_axis_strategy,
                    ui_hooks.rechoose_axis_strategy, ui_hooks.update_axis_priorities}) {
    if (hook != nullptr) hook();
  }
  // The set-up was made by hand: the opening plans the computer's set-up would have made.
  plan_allied_opening();
  plan_axis_opening();
  // The hand set-up gave no goal marks; the counters serve the areas they stand in, as after
  // the scenario loader.
  set_unit_goals_to_area();
  data_hooks.bad_click = [](const char* text) {
    if (std::string(text) == "Waiting for user input!!!") ++person_waits;
  };
  // The walk's own watch below finds a game that waits: the platform's limit on the idle time
  // of a finished script (which the unattended dialogs' display times add up to) is off.
  platform::headless_set_idle_hook([] {});
  attacks_guard = true;
  platform::process_add_shutdown(fail_on_end);
  ai_step_pending = 1;

  std::map<std::pair<int, int>, combat_tally> tallies;  // (turn, phasing side)
  auto moment = [] {
    return std::make_tuple(phase, step, turn_number, phasing_side, work_buffer_kind, event_queue != nullptr);
  };
  auto last = moment();
  int still = 0;
  int was_resolved = 0;
  int target_col = 255, target_row = 255;
  const long bound = 200000;
  long passes = 0;
  bool lamp = false;
  // The first four game turns.
  while (turn_number < first_turn + 4 && quit_flag == 0) {
    ASSERT_LT(passes++, bound) << "event bound passed at " << phase << "." << step << " turn " << turn_number;
    event_loop_pass(lamp);
    const combat_record* r = move_combat_work.combat;
    const bool attack_step = phase == phase_combat && (step == 10 || step == 18) && work_buffer_kind == 4;
    if (attack_step && r != nullptr) {
      combat_tally& t = tallies[{turn_number, phasing_side}];
      if (r->resolved != 0 && was_resolved == 0) {
        ++t.resolved;
        target_col = r->col;
        target_row = r->row;
      }
      if (r->resolved != 0 && is_map_position(target_col, target_row) &&
          get_side(hex_controller(hex_map[target_col][target_row])) == phasing_side &&
          hex_map[target_col][target_row].units != nullptr && target_col != 255) {
        ++t.advanced;
        target_col = 255;
      }
      was_resolved = r->resolved;
    }
    if (moment() != last) {
      last = moment();
      still = 0;
      continue;
    }
    if (++still < 2000) continue;
    // A loss question of the combat steps: the loss choice is another module's.
    if (attack_step && r != nullptr && r->casualties_pending != 0 && event_queue == nullptr) {
      ++tallies[{turn_number, phasing_side}].answered;
      answer_losses(*r);
      still = 0;
      continue;
    }
    FAIL() << "no progress at " << phase << "." << step << " turn " << turn_number << " side " << phasing_side;
  }
  EXPECT_EQ(person_waits, 0);
  int resolved = 0, advanced = 0;
  for (const auto& [key, t] : tallies) {
    std::printf("turn %d side %d: %d resolved, %d advanced, %d losses answered\n", key.first, key.second,
                t.resolved, t.advanced, t.answered);
    resolved += t.resolved;
    advanced += t.advanced;
  }
  EXPECT_GT(resolved, 0);
  EXPECT_GT(advanced, 0);
  // Germany attacks in each of its combat phases and advances after them.
  for (int turn = first_turn; turn < first_turn + 4; ++turn) {
    const combat_tally& t = tallies[{turn, 2}];
    EXPECT_GT(t.resolved, 0) << "turn " << turn;
    EXPECT_GT(t.advanced, 0) << "turn " << turn;
  }
  attacks_guard = false;
}

// The invasion executor's click and Ok choose the second entry of the real "Naval Unit
// Mission" dialog as the naval mission rules draw it; the fixed point (315, 243) misses it.
TEST_F(computer_attacks, InvasionClickLandsOnTheSecondMission) {
  ASSERT_TRUE(prepare_game(start_new_game, nullptr, 1, 0, 0, 0, 0, 0));
  reset_play_ui();
  install_program_hooks();
  const char* labels[] = {"Sea Transport", "Invasion/Bombardment"};
  const char* rows[] = {"", "Naval Unit Mission"};
  std::uint8_t selection = 1;
  int x = 0, y = 0;
  naval_invasion_choice_point(x, y);
  post_mouse_click(1, 1, x, y);
  post_key('o', 0);
  ai_driven = 1;
  play_ui.choose_grid_one(2, 1, &selection, labels, rows, "Select Mission for naval unit");
  ai_driven = 0;
  EXPECT_EQ(selection, 2);
  EXPECT_EQ(event_queue, nullptr);
}

}  // namespace
}  // namespace game
