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
#include "play/war.h"
#include "play_fixture.h"
#include "ui/game_screen.h"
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

namespace game {
namespace {

// The first declarations step of a hotseat 1939 game, by clicks on the flag panel and the
// map: Germany on Denmark, Italy on France, Germany refused on Poland, then Done.
TEST_F(NewGame, The1939DeclarationsOfWarAreMadeFromTheFlagPanel) {
  set_up_scenario(1);
  ASSERT_EQ(phase, 4);
  ASSERT_EQ(step, 1);
  ASSERT_EQ(work_buffer_kind, 2);
  ASSERT_EQ(phasing_side, 2);
  open_hex_panel();
  show_dow_panels();
  ASSERT_EQ(dow_work.flag_count, 2);
  auto flag_x = [](int k) { return flag_panel_offset + 125 + 70 * k + 27; };
  int denmark_col = -1;
  int denmark_row = -1;
  for (int c = 0; c < map_cols && denmark_col < 0; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (hex_owner(hex_map[c][r]) == 9 && is_valid_hex(c, r) != 0) {
        denmark_col = c;
        denmark_row = r;
        break;
      }
    }
  }
  ASSERT_GE(denmark_col, 0);
  nation_record& germany = nation_table[5];
  nation_record& italy = nation_table[6];
  const int german_brps = germany.brp_total;
  const int italian_brps = italy.brp_total;
  screen.answer_yes = true;

  post_mouse_click(1, 1, flag_x(0), 395);
  post_hex_click(denmark_col, denmark_row);
  post_mouse_click(1, 1, flag_x(1), 395);
  post_hex_click(13, 14);  // Paris
  post_mouse_click(1, 1, flag_x(0), 395);
  post_hex_click(25, 12);  // Warsaw
  run_queue();

  EXPECT_EQ(screen.questions,
            (std::vector<std::string>{"Germany declares war on Denmark ?", "Italy declares war on France ?"}));
  ASSERT_FALSE(screen.refusals.empty());
  EXPECT_EQ(screen.refusals.back(), "Poland is already at war!");
  EXPECT_EQ(germany.brp_total, german_brps - 10);
  EXPECT_EQ(germany.spent, 10);
  EXPECT_EQ(italy.brp_total, italian_brps - 35);
  EXPECT_EQ(italy.spent, 35);
  EXPECT_EQ(nation_table[9].setup_order, 6);
  EXPECT_TRUE(mutually_at_war(5, 9));
  EXPECT_NE(germany.relations[9] & relation_declared_this_turn, 0);
  EXPECT_TRUE(mutually_at_war(6, 1));
  EXPECT_EQ(italy.relations[5] & relation_mask, relation_allied);
  EXPECT_TRUE(mutually_at_war(6, 2));
  EXPECT_TRUE(mutually_at_war(6, 15));
  EXPECT_EQ(dow_work.declarer, 5);  // the refusal keeps Germany picked

  post_key('d', 0x20);
  run_queue();
  EXPECT_EQ(phase, 4);
  EXPECT_EQ(step, 2);  // the set-up of the nations that entered the war
  EXPECT_NE(work_buffer_kind, 2);
  EXPECT_EQ(dow_work_active, 0);
}

}  // namespace
}  // namespace game
