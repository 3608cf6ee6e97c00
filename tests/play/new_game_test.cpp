// A new game of every scenario set up by hand on the default data set: a small script of
// placements meets each nation's set-up restrictions, the rest of every force pool is placed
// wherever the rules take it, all by clicks and Done keys posted to the event loop, until
// play reaches the first game turn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/counters.h"
#include "data/file_hooks.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/setup_script.h"
#include "play/install.h"
#include "play/phases.h"
#include "play/placement.h"
#include "play/setup.h"
#include "play/state.h"
#include "new_game_setup.h"
#include "play_fixture.h"
#include "ui/event_loop.h"
#include "ui/state.h"

namespace game {
namespace {

using testing_support::play_test;
using testing_support::screen;
using testing_support::new_game_setup;

class NewGame : public play_test, public new_game_setup {
 protected:
  void SetUp() override {
    play_test::SetUp();
    install_play_hooks();
    clear_event_queue();
    load_hex_map();
    load_counters();
  }
  void TearDown() override {
    clear_event_queue();
    ui_hooks = ui_hook_table{};
    play_test::TearDown();
  }

};

TEST_F(NewGame, EveryScenarioIsSetUpByHandAndPlayBegins) {
  struct start {
    int scenario, phase, step;
  };
  for (const start& s : {start{1, 4, 1}, start{2, 10, 1}, start{3, 10, 1}, start{4, 4, 1}}) {
    SCOPED_TRACE(testing::Message() << "scenario " << s.scenario);
    clean_state();
    screen = {};
    load_hex_map();
    load_counters();
    nations_done.clear();
    set_up_scenario(s.scenario);
    // Every listed nation came to the palette (the 1942 United States goes to its box unseen)
    // and has counters on the map.
    EXPECT_EQ(static_cast<int>(nations_done.size()), setup_list_count - (s.scenario == 2 ? 1 : 0));
    for (int n : nations_done) EXPECT_GT(counters_on_map(n), 0) << "nation " << n;
    if (s.scenario == 2) {
      EXPECT_GT(counters_on_map(3), 0);
    }
    EXPECT_EQ(phase, s.phase);
    EXPECT_EQ(step, s.step);
    EXPECT_EQ(saved_phase, 0);
    EXPECT_EQ(build_work_active, 0);
    EXPECT_NE(std::find(screen.messages.begin(), screen.messages.end(),
                        "Setup is now complete, and play will commence"),
              screen.messages.end());
  }
}

TEST_F(NewGame, BothSidesSetUpFromTheScriptsTheySaved) {
  set_up_scenario(1);
  ASSERT_EQ(phase, 4);
  int on_map[nation_count] = {};
  for (int n = 1; n < nation_count; ++n) on_map[n] = counters_on_map(n);
  ASSERT_TRUE(write_setup_script("script0.139", 2, "Axis test set-up"));
  ASSERT_TRUE(write_setup_script("script0.239", 1, "Allied test set-up"));

  clean_state();
  screen = {};
  load_hex_map();
  load_counters();
  setup_script_sides = 3;
  set_up_scenario(1, false);
  setup_script_sides = 0;
  EXPECT_EQ(phase, 4);
  EXPECT_EQ(step, 1);
  for (int n = 1; n < nation_count; ++n) EXPECT_EQ(counters_on_map(n), on_map[n]) << "nation " << n;
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The 1942 set-up activates its minor allies without a word: the activations see the
// silent flag, the state of play is never set to a stand-in value, and the flag is down after.
std::vector<std::pair<int, int>> activations_seen;  // (silent_activation, phase) per call
void (*plain_activation)(int, int) = nullptr;

TEST_F(NewGame, The1942MinorAlliesAreActivatedSilently) {
  clean_state();
  screen = {};
  load_hex_map();
  load_counters();
  activations_seen.clear();
  plain_activation = file_hooks.activate_minor_ally;
  file_hooks.activate_minor_ally = [](int minor, int major) {
    activations_seen.emplace_back(silent_activation, phase);
    plain_activation(minor, major);
  };
  scenario = 2;
  start_setup_phase();
  file_hooks.activate_minor_ally = plain_activation;
  ASSERT_EQ(activations_seen.size(), 5u);  // Hungary, Finland, Bulgaria, Rumania; Free French
  for (auto [silent, phase_then] : activations_seen) {
    EXPECT_EQ(silent, 1);
    EXPECT_GE(phase_then, 0);
    EXPECT_LT(phase_then, 100);
  }
  EXPECT_EQ(silent_activation, 0);
}

}  // namespace
}  // namespace game
