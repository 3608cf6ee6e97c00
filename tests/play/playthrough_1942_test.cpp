// The 1942 scenario played at one screen from its opening purchase to the year start of
// turn 16, headless, by clicks and Done keys posted to the event loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "data/brp_books.h"
#include "data/counters.h"
#include "data/hex_map.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/diplomacy.h"
#include "play/grants.h"
#include "play/hooks.h"
#include "play/install.h"
#include "play/new_game_setup.h"
#include "play/phases.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "play/war.h"
#include "play/year_start.h"
#include "play/play_fixture.h"
#include "ui/event_loop.h"
#include "ui/game_screen.h"
#include "ui/state.h"

namespace game {
namespace {

using testing_support::new_game_setup;
using testing_support::play_test;
using testing_support::screen;

class Playthrough1942 : public play_test, public new_game_setup {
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
    set_work_buffer(0);
    ui_hooks = ui_hook_table{};
    play_test::TearDown();
  }
};

// Two people play the 1942 scenario from its opening purchase to the year start of turn 16:
// every purchase by clicks on the panel's buttons and Done keys, the choosers answered
// through the screen table, Done keys through turns 12 to 15, an Allied grant step with a
// convoy escorted by American fleets and a lend-lease grant, the delivery at the next Allied
// grant step, and the BRP books balanced after every player turn and at the year start.
std::deque<int> playthrough_numbers;
std::vector<std::string> playthrough_choosers;

void expect_books() {
  std::string why;
  EXPECT_TRUE(brp_books_balance(why)) << why;
}

// The centre of a plus or minus button of the purchase panel (window 4 at (125, 366)).
void click_sw_button(int button) {
  const int x = 125 + (button <= 2 ? 99 : 204) + 10;
  const int y = 366 + (button % 2 == 1 ? 17 : 41) + 10;
  post_mouse_click(1, 1, x, y);
}

TEST_F(Playthrough1942, FromItsOpeningPurchaseToTheYearStartOfTurn16) {
  playthrough_numbers.clear();
  playthrough_choosers.clear();
  play_ui.choose_number = [](const char* title, const char*, int maximum) {
    playthrough_choosers.emplace_back(title);
    int k = 0;
    if (!playthrough_numbers.empty()) {
      k = playthrough_numbers.front();
      playthrough_numbers.pop_front();
    }
    return std::min(k, maximum);
  };
  static unsigned char grid_column = 1;
  play_ui.choose_grid_one = [](int, int, unsigned char* selection, const char* const*, const char* const*,
                               const char*) { selection[0] = grid_column; };
  play_ui.wait_key_or_click = [] {};
  play_ui.announce_fall = [](const char*, int, int, int) {};
  open_hex_panel();
  set_up_scenario(2);
  ASSERT_EQ(phase, phase_year_start);
  ASSERT_EQ(step, 1);
  ASSERT_EQ(sw_purchase_nation, 5);
  expect_books();

  // Germany: one interceptor and two submarines, one of them into the Murmansk box.
  const int german = nation_table[5].brp_total;
  click_sw_button(1);
  click_sw_button(3);
  click_sw_button(3);
  run_queue();
  EXPECT_EQ(sw_bought_interceptors, 1);
  EXPECT_EQ(sw_bought_submarines, 2);
  EXPECT_EQ(nation_table[5].brp_total, german - 6);
  const int subs_before = sw_submarines;
  const int box_before = murmansk_convoy;
  playthrough_numbers = {1};
  post_key('d', 0x20);
  run_queue();
  EXPECT_EQ(sw_purchase_nation, 2);
  EXPECT_EQ(murmansk_convoy, 1);
  EXPECT_EQ(sw_bought_submarines, subs_before + box_before + 2 - 1);
  // Britain: one ASW and one SAC factor; the United States one ASW factor.
  const int british = nation_table[2].brp_total;
  click_sw_button(1);
  click_sw_button(3);
  post_key('d', 0x20);
  run_queue();
  EXPECT_EQ(nation_table[2].brp_total, british - 6);
  EXPECT_EQ(sw_purchase_nation, 3);
  const int american = nation_table[3].brp_total;
  click_sw_button(1);
  playthrough_numbers = {1};
  const int asw_before = sw_asw;
  post_key('d', 0x20);
  run_queue();
  EXPECT_EQ(nation_table[3].brp_total, american - 3);
  EXPECT_EQ(sw_asw, asw_before + 1 - 1);  // Britain's factor joined the pool before
  EXPECT_EQ(murmansk_asw, 1);
  EXPECT_EQ(nation_table[5].spending_limit, nation_table[5].brp_total / 2);
  EXPECT_EQ(phase, phase_player_turn);
  expect_books();

  // Done keys through the game turns; movement and combat end at once, as their least forms
  // do. The set-up's alliances made the United States and the U.S.S.R. allies through Britain.
  play_hooks.end_fleet_movement = [] {
    check_conquests();
    start_build_phase();
  };
  EXPECT_EQ(nation_table[3].relations[4] & relation_mask, relation_allied);
  // The end of each redeployment is confirmed, with its removals; other questions as set.
  play_ui.ask_yes_no = [](const char* q) {
    screen.questions.emplace_back(q);
    const std::string text = q;
    return text == "Have you finished the SR of all units?" ||
           text == "There are overstacked units that will be removed. Continue?" ||
           text == "There are air factors that are not in a city or airbase. Continue?" ||
           text == "Units are unsupplied and will be eliminated. OK?" || screen.answer_yes;
  };
  static int waits = 0;
  play_ui.wait_key_or_click = [] { ++waits; };
  bool granted = false;
  int turns_checked = 0;
  int last_turn_checked = -1;
  const int us_base = nation_table[3].brp_base;
  for (int guard = 0; guard < 600 && !(turn_number == 16 && phase == phase_year_start); ++guard) {
    const int player_turn = turn_number * 2 + phasing_side;
    if (phase == phase_player_turn && step == 1 && player_turn != last_turn_checked) {
      SCOPED_TRACE(testing::Message() << "player turn " << turn_number << "/" << phasing_side);
      expect_books();
      last_turn_checked = player_turn;
      ++turns_checked;
    }
    if (phase == phase_construction && step == 2 && phasing_side == 1 && !granted) {
      granted = true;
      SCOPED_TRACE("the Allied grant step");
      draw_grant_list();
      auto flag_x = [](int nation) {
        for (int k = 0; k < grant_work.count; ++k) {
          if (grant_work.nations[static_cast<std::size_t>(k)] == nation) return flag_panel_offset + 125 + 70 * k + 25;
        }
        return -1;
      };
      ASSERT_GT(flag_x(3), 0);
      ASSERT_GT(flag_x(4), 0);
      // The United States sends 20 BRPs by convoy, escorted by two of its fleets in the box.
      grid_column = 2;
      playthrough_numbers = {20};
      post_mouse_click(1, 1, flag_x(3), 390);
      post_mouse_click(1, 1, flag_x(4), 390);
      run_queue();
      ASSERT_EQ(grant_work.state, 2) << (screen.messages.empty() ? "" : screen.messages.back()) << " / "
                                     << (screen.prompts.empty() ? "" : screen.prompts.back()) << " / "
                                     << (screen.refusals.empty() ? "" : screen.refusals.back());
      post_hex_click(0, 2);
      post_hex_click(0, 2);
      run_queue();
      EXPECT_EQ(grant_work.fleets_needed, 0);
      EXPECT_EQ(stack_size(4, 1), 2);
      EXPECT_EQ(srs_left[3], 8);
      const int american_before_convoy = nation_table[3].brp_total;
      playthrough_numbers = {0};
      post_key('d', 0x20);
      run_queue();
      EXPECT_EQ(convoy_pending, 1);
      EXPECT_EQ(nation_table[3].brp_total, american_before_convoy - 20);
      expect_books();
      // Britain opens the Persian route and sends 10 BRPs of lend-lease.
      grid_column = 1;
      screen.answer_yes = true;
      playthrough_numbers = {10};
      const int british_before_grant = nation_table[2].brp_total;
      post_mouse_click(1, 1, flag_x(2), 390);
      post_mouse_click(1, 1, flag_x(4), 390);
      run_queue();
      screen.answer_yes = false;
      ASSERT_EQ(grant_work.state, 1);
      EXPECT_EQ(persian_route, 2);
      bool lent = false;
      for (int c = 0; c <= 16 && !lent; ++c) {
        for (int r = 0; r <= 12 && !lent; ++r) {
          const unit_node* u = hex_map[c][r].units;
          if (hex_owner(hex_map[c][r]) != 2 || u == nullptr || u->kind != kind_naval || u->nation != 2 ||
              u->used != 0 || u->type_rec == nullptr || u->type_rec->factors != 9) {
            continue;
          }
          post_hex_click(c, r);
          run_queue();
          lent = true;
        }
      }
      ASSERT_TRUE(lent);
      EXPECT_EQ(murmansk_grants[0], 10);
      EXPECT_EQ(nation_table[2].brp_total, british_before_grant - 35);
      expect_books();
      // Done: the convoy sails and reports; the escorts go home.
      const int soviet = nation_table[4].brp_total;
      post_key('d', 0x20);
      run_queue();
      EXPECT_EQ(phase, phase_redeployment);
      EXPECT_EQ(stack_size(4, 1), 0);
      const bool reported = std::any_of(screen.messages.begin(), screen.messages.end(), [](const std::string& m) {
        return m.find("BRPs arrived in the U.S.S.R.") != std::string::npos || m == "No BRPs made it to Russia";
      });
      EXPECT_TRUE(reported);
      EXPECT_GE(nation_table[4].brp_total, soviet);
      expect_books();
      continue;
    }
    post_key('d', 0x20);
    run_queue();
  }
  ASSERT_EQ(turn_number, 16);
  ASSERT_EQ(phase, phase_year_start);
  ASSERT_EQ(step, 1);
  EXPECT_TRUE(granted);
  EXPECT_GE(turns_checked, 7);  // every player turn from the Axis's first of turn 12 on
  // The lend-lease reached the U.S.S.R. at the next Allied grant step, through Persia.
  EXPECT_NE(std::find(screen.messages.begin(), screen.messages.end(), "Russia receives 10 BRPS from Lend Lease"),
            screen.messages.end());
  EXPECT_EQ(murmansk_grants[0] + murmansk_grants[1], 0);
  // The year start of turn 16 showed its panel and calculated the United States' base too.
  EXPECT_EQ(waits, 1);
  if (nation_table[3].growth_rate > 0) {
    EXPECT_GT(nation_table[3].brp_base, us_base);
  }
  expect_books();
  // Its purchase, again by clicks and Done keys.
  playthrough_numbers = {0, 0, 0};
  click_sw_button(1);
  post_key('d', 0x20);
  run_queue();
  EXPECT_EQ(sw_purchase_nation, 2);
  click_sw_button(3);
  post_key('d', 0x20);
  run_queue();
  EXPECT_EQ(sw_purchase_nation, 3);
  click_sw_button(1);
  post_key('d', 0x20);
  run_queue();
  EXPECT_EQ(phase, phase_player_turn);
  EXPECT_EQ(turn_number, 16);
  expect_books();
}

}  // namespace
}  // namespace game
