// A new game of each scenario with both sides played by the computer, headless on the
// default data set, from the game start the main menu runs: every nation is set up by its
// script through posted input, every force pool ends empty, and play goes on unattended up
// to the first strategic redeployment step.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ai/operations/step_dispatch.h"
#include "ai/strategy/state.h"
#include "data/file_hooks.h"
#include "data/hooks.h"
#include "data/saved_globals.h"
#include "data/rules.h"
#include "data/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "play/phases.h"
#include "play/setup.h"
#include "play/play_fixture.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "process_guard.h"
#include "program_fixture.h"
#include "program_hooks.h"
#include "ui/event_loop.h"
#include "ui/game_screen.h"
#include "ui/game_start.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace game {
namespace {

using testing_support::program_play_test;

std::vector<std::string> setup_routines;  // the routines run in the initial set-up
std::vector<std::string> refusals;         // refused clicks of the set-up
std::vector<std::string> unplaced;         // the set-up's notices of a pool not emptied
int waits_for_person = 0;

// The set-up click of the game, wrapped: a click of the initial set-up that leaves the pool
// of the nation at the palette as it was is a refused placement.
void (*game_hex_click)(int, int, int, int) = nullptr;
int pool_size(int nation) {
  const nation_record& record = nation_table[static_cast<std::size_t>(nation)];
  int n = record.air_left + record.naval_left;
  for (const unit_node* u = record.airbases; u != nullptr; u = u->next) ++n;
  for (const unit_node* u : record.slots) {
    for (; u != nullptr; u = u->next) ++n;
  }
  return n;
}
int setup_clicks = 0;  // the set-up clicks carried out
void checked_hex_click(int kind, int col, int row, int button) {
  if (phase == phase_setup) ++setup_clicks;
  const bool setting_up = phase == phase_setup && build_work_active != 0;
  const int nation = build_work.nation;
  const int before = setting_up ? pool_size(nation) : 0;
  game_hex_click(kind, col, row, button);
  if (setting_up && phase == phase_setup && build_work.nation == nation && pool_size(nation) == before) {
    refusals.push_back("nation " + std::to_string(nation) + " at " + std::to_string(col) + "," + std::to_string(row));
  }
}

// The redeployments each side's computer steps of phase 9 used (the allowances are reset as
// the step ends, so they are read around the step's own routines).
std::array<int, 3> srs_used{};
int all_srs() {
  int n = 0;
  for (int m = 1; m <= major_count; ++m) n += srs_left[static_cast<std::size_t>(m)];
  return n;
}

std::vector<std::string> minor_routines;  // the routines run in step 4.2, with the turn

void record_and_run(ai_routine routine, int nation) {
  if (phase == phase_player_turn && step == 2) {
    minor_routines.push_back(std::string(ai_routine_name(routine)) + "(" + std::to_string(nation) + ") turn " +
                             std::to_string(turn_number));
  }
  if (phase == phase_redeployment && (phasing_side == 1 || phasing_side == 2)) {
    const int side = phasing_side;
    const int before = all_srs();
    run_ai_routine(routine, nation);
    if (phase == phase_redeployment) srs_used[static_cast<std::size_t>(side)] += before - all_srs();
    return;
  }
  if (phase == phase_setup || phase == phase_italian_fleet) {
    setup_routines.push_back(std::string(ai_routine_name(routine)) + "(" + std::to_string(nation) + ")");
  }
  run_ai_routine(routine, nation);
}

// The set-up, checked as soon as it ends (a failure is reported at once, before play goes on).
void check_setup(int scen, const std::vector<int>& listed) {
  std::string all;
  for (const std::string& r : setup_routines) all += r + " ";
  SCOPED_TRACE(all);
  EXPECT_EQ(unplaced, std::vector<std::string>{}) << "pools not emptied by the set-up";
  EXPECT_GT(setup_clicks, 50) << "the counters were placed by clicks";
  // Every listed nation was set up by a script of its own.
  for (int n : listed) {
    bool ran = false;
    for (const std::string& r : setup_routines) ran = ran || r.find("(" + std::to_string(n) + ")") != std::string::npos;
    EXPECT_TRUE(ran || (scen == 2 && n == 3)) << "nation " << n << " set up without its script";
  }
  EXPECT_EQ(refusals, std::vector<std::string>{}) << "refused set-up placements";
  // Every nation of the set-up ran its own script, once; none needed the leftover placer.
  std::set<std::string> once;
  for (const std::string& r : setup_routines) {
    EXPECT_EQ(r.find("ai_place_leftover_units"), std::string::npos) << r;
    EXPECT_TRUE(once.insert(r).second) << r << " ran twice";
  }
  EXPECT_NE(all.find(scen == 2 ? "ai_setup_britain(2)" : "ai_setup_germany(5)"), std::string::npos);
  // The 1944 Italian fleet is placed by the computer too (its phase ends on an accepted click).
  EXPECT_EQ(all.find("ai_place_italian_fleet") != std::string::npos, scen == 3);
  std::fflush(stdout);
}

class ComputerSetUpGame : public program_play_test, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    program_play_test::SetUp();
    setup_routines.clear();
    minor_routines.clear();
    refusals.clear();
    unplaced.clear();
    setup_clicks = 0;
    waits_for_person = 0;
  }
  void TearDown() override {
    testing_support::process_guard = false;
    program_play_test::TearDown();
  }
  // A new game of the scenario, both sides computer-played, with every set-up click,
  // refusal, notice and computer routine watched.
  static void start_watched_game(int scen) {
    reset_play_ui();
    install_program_hooks();
    data_hooks.bad_click = [](const char* text) {
      if (std::string(text) == "Waiting for user input!!!") {
        ++waits_for_person;
      } else if (phase == phase_setup) {
        refusals.emplace_back(text);
      }
    };
    // A Done that passes with factors no counter takes, or by the leftover placer giving up,
    // says so on the prompt line: the pool was not emptied.
    data_hooks.show_prompt = [](const char* text) {
      const std::string t = text;
      if (phase == phase_setup && (t.find("factors left") != std::string::npos || t == "nothing placeable left")) {
        unplaced.push_back(nation_name(build_work.nation) + std::string(": ") + t);
      }
    };
    platform::headless_set_idle_hook(nullptr);
    ai_routine_runner = record_and_run;
    testing_support::guard_process_end();
    game_hex_click = ui_hooks.dispatch_hex_click;
    EXPECT_NE(game_hex_click, nullptr);
    ui_hooks.dispatch_hex_click = checked_hex_click;
    EXPECT_TRUE(prepare_game(start_new_game, nullptr, scen, 3, 1, 1, 0, 0));
    EXPECT_EQ(phase, phase_setup);
    ai_step_pending = 1;
  }
};

TEST_P(ComputerSetUpGame, EveryNationByItsScriptThenPlayToTheFirstRedeployment) {
  const int scen = GetParam();
  start_watched_game(scen);
  ASSERT_FALSE(HasFailure());
  std::vector<int> listed;  // the nations of the set-up list
  for (int i = 0; i < build_work.count; ++i) listed.push_back(build_work.list[static_cast<std::size_t>(i)].nation);

  auto moment = [] {
    return std::make_tuple(phase, step, turn_number, phasing_side, build_work.nation, build_work.index,
                           front_option_work.index, move_combat_work.minor_index, work_buffer_kind);
  };
  auto last = moment();
  std::int64_t last_change = platform::headless_now_ms();
  bool lamp = false;
  bool setup_checked = false;
  int passes = 0;
  // Each side's first redeployment step: entered, then left by the side's own Done, with
  // the redeployments it used.
  int in_sr = 0;
  std::array<bool, 3> sr_done{};
  srs_used = {};
  while (!(sr_done[1] && sr_done[2]) && quit_flag == 0 && passes++ < 400000) {
    event_loop_pass(lamp);
    if (phase == phase_redeployment && in_sr == 0 && (phasing_side == 1 || phasing_side == 2)) {
      in_sr = phasing_side;
    } else if (phase != phase_redeployment && in_sr != 0) {
      sr_done[static_cast<std::size_t>(in_sr)] = true;
      in_sr = 0;
    }
    // A placement may open a nested phase (12); the set-up is over once play has started.
    if (!setup_checked && phase >= phase_after_setup && phase <= phase_final_supply) {
      setup_checked = true;
      check_setup(scen, listed);
      // Germany's opening war on Poland must be followed by an attack, or the game ends; the
      // computer's attack planner does not plan one yet, so the declaration stands as followed.
      nation_table[5].relations[15] &= static_cast<std::uint8_t>(~relation_declared_this_turn);
    }
    if (moment() != last) {
      last = moment();
      last_change = platform::headless_now_ms();
    }
    ASSERT_LT(platform::headless_now_ms() - last_change, 60000)
        << "no progress at " << phase << "." << step << " turn " << turn_number << " side " << phasing_side
        << " nation " << build_work.nation << " after " << [] {
             std::string all;
             for (const std::string& r : setup_routines) all += r + " ";
             return all;
           }() << " refused " << refusals.size() << " " << (refusals.empty() ? "" : refusals.back())
        << " step due " << int(ai_step_pending) << " queue " << (event_queue != nullptr) << " dialog " << dialog_kind;
    ASSERT_EQ(waits_for_person, 0) << "at " << phase << "." << step << " turn " << turn_number;
  }
  ASSERT_LT(passes, 400000) << "at " << phase << "." << step;
  EXPECT_TRUE(setup_checked);
  EXPECT_TRUE(sr_done[1] && sr_done[2]);
  EXPECT_GT(srs_used[1], 0) << "the Allies redeployed";
  EXPECT_GT(srs_used[2], 0) << "the Axis redeployed";
}

// More counters in Poland's pool than its hexes hold: its script leaves counters, a second
// computer step places what fits with the leftover placer, a third finds nothing placeable
// and Done passes; the set-up goes on. Without that the set-up asks for Poland's script again
// and again, which the bound of dispatches turns into a failure.
TEST_F(ComputerSetUpGame, AScriptLeavingCountersEndsByTheLeftoverPlacer) {
  start_watched_game(1);
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(build_work.nation, 15);
  for (int k = 0; k < 150; ++k) ASSERT_NE(add_pool_counter(15, 8), nullptr);
  bool lamp = false;
  int passes = 0;
  while (phase == phase_setup && build_work.nation == 15 && passes++ < 5000) {
    event_loop_pass(lamp);
    ASSERT_LT(setup_routines.size(), 10u) << "Poland's set-up does not end at " << phase << "." << step;
  }
  EXPECT_NE(build_work.nation, 15) << "Poland's set-up ended";
  EXPECT_EQ(setup_routines, (std::vector<std::string>{"ai_setup_nation15(15)", "ai_place_leftover_units(15)",
                                                      "ai_place_leftover_units(15)"}));
  ASSERT_EQ(unplaced.size(), 1u);
  EXPECT_NE(unplaced[0].find("nothing placeable left"), std::string::npos);
  EXPECT_EQ(build_work.ai_nothing_placeable, 0) << "the pass is used once";
}

// Play goes on for two years of 1939: every minor activated on the way is set up in its step
// 4.2 by the computer side it joins, by its script and, for what the script leaves, the
// leftover placer, and the step ends by itself.
TEST_F(ComputerSetUpGame, MinorsActivatedInPlayAreSetUpByTheComputer) {
  start_watched_game(1);
  ASSERT_FALSE(HasFailure());
  bool lamp = false;
  int passes = 0;
  std::int64_t last_change = platform::headless_now_ms();
  auto last = std::make_tuple(phase, step, turn_number, phasing_side, build_work.nation, work_buffer_kind);
  bool was_in_minor_setup = false;
  int minor_setups = 0;
  // Under the sanitizers the game is cut short after the first minor's activation (turn 3),
  // unless the long tests are asked for.
  int last_turn = 10;
#ifdef WARGAME_SANITIZED
  if (std::getenv("WARGAME_LONG_TESTS") == nullptr) last_turn = 4;
#endif
  while (turn_number < last_turn && quit_flag == 0 && passes++ < 2000000) {
    event_loop_pass(lamp);
    if (phase >= phase_after_setup && phase <= phase_final_supply) {
      nation_table[5].relations[15] &= static_cast<std::uint8_t>(~relation_declared_this_turn);
    }
    const bool in_minor_setup = phase == phase_player_turn && step == 2;
    if (in_minor_setup && !was_in_minor_setup) ++minor_setups;
    was_in_minor_setup = in_minor_setup;
    const auto now = std::make_tuple(phase, step, turn_number, phasing_side, build_work.nation, work_buffer_kind);
    if (now != last) {
      last = now;
      last_change = platform::headless_now_ms();
    }
    ASSERT_LT(platform::headless_now_ms() - last_change, 60000)
        << "no progress at " << phase << "." << step << " turn " << turn_number << " nation " << build_work.nation;
    ASSERT_EQ(waits_for_person, 0) << "at " << phase << "." << step << " turn " << turn_number;
  }
  std::string all;
  for (const std::string& r : minor_routines) all += r + "; ";
  SCOPED_TRACE(all);
  EXPECT_EQ(turn_number, last_turn);
  EXPECT_GT(minor_setups, 0) << "a minor was activated";
  EXPECT_FALSE(minor_routines.empty());
  EXPECT_EQ(unplaced, std::vector<std::string>{});
  if (last_turn < 10) return;
  // In turn 9 the minors that join the Axis are set up by the Axis scripts.
  for (int minor : {8, 10, 12, 16}) {
    const std::string script = "ai_setup_minor_" + std::to_string(minor) + "_axis(" + std::to_string(minor) + ") turn 9";
    EXPECT_NE(all.find(script), std::string::npos) << script;
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ComputerSetUpGame, testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace game
