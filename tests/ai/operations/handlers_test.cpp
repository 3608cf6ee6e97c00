// The step handlers: their endings, the once-per-turn build planning, the Strategic Warfare
// amounts, the overstack and German air removals, and the message reader.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ai/operations/handlers.h"
#include "ai/operations/loss_choice.h"
#include "ai/operations/messages.h"
#include "ai/operations/ops_fixture.h"
#include "data/hex_map.h"
#include "data/plans.h"
#include "data/teardown.h"
#include "play/phases.h"

namespace game::testing_support {
namespace {

class handlers_test : public ops_test {
 protected:
  void SetUp() override {
    ops_test::SetUp();
    saved_ui = ui_hooks;
    ai_builds_done = {};
    ai_sac_wanted = ai_asw_wanted = 0;
  }
  void TearDown() override {
    ui_hooks = saved_ui;
    ops_test::TearDown();
  }
  ui_hook_table saved_ui{};

  // A counter of the given kind, class and factors on top of the hex.
  static unit_node* put(int col, int row, int kind, int unit_class, int factors, int nationality = 1,
                        int selected = 0) {
    hex_map[col][row].terrain = static_cast<std::uint32_t>(landform_clear) << 28;
    auto* type = new counter_type{};
    types.emplace_back(type);
    type->ground_class = static_cast<std::int16_t>(unit_class);
    type->factors = static_cast<std::int16_t>(factors);
    unit_node* u = new_unit_node();
    u->kind = static_cast<std::uint8_t>(kind);
    u->nationality = u->nation = static_cast<std::uint8_t>(nationality);
    u->type_rec = type;
    u->selected = static_cast<std::uint8_t>(selected);
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
    return u;
  }
  static inline std::vector<std::unique_ptr<counter_type>> types;
};

TEST_F(handlers_test, HandlersEndTheirStepsAsTheTableSays) {
  struct ending_case {
    const char* name;
    void (*handler)();
    std::vector<std::string> normal;
    std::vector<std::string> developer;
  };
  const std::vector<ending_case> cases{
      {"declarations", ai_axis_declare_war, {"key d"}, {}},
      {"fleet moves: Done then yes", ai_allied_skip_fleet_moves, {"key d", "key y"}, {}},
      {"movement: Done then yes", ai_axis_movement, {"key d", "key y"}, {}},
      {"offensive missions: Done then yes", ai_allied_offensive_missions, {"key d", "key y"}, {}},
      {"redeployment: Done then yes", ai_axis_redeploy, {"key d", "key y"}, {}},
      {"interception", ai_allied_intercept, {"key d"}, {}},
      {"murmansk: the movement code posts its own Done", ai_axis_murmansk_step, {}, {}},
      {"seized italian factors: answered at the rule site", ai_italian_fleet_seizure, {}, {}},
      {"suez fleet: answered at the rule site", ai_suez_blockade_step, {}, {}},
      {"end of redeployment", ai_allied_end_sr, {"key d"}, {}},
      {"attrition fronts: Ok", ai_accept_attrition_fronts, {"key o"}, {"key o"}},
  };
  play_ui.show_message = [](const char*) {};
  for (const ending_case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int developer : {0, 1}) {
      clear_event_queue();
      debug_mode = developer;
      c.handler();
      EXPECT_EQ(queued_events(), developer != 0 ? c.developer : c.normal);
    }
  }
  debug_mode = 0;
}

TEST_F(handlers_test, RefusedFrontOptionsGiveUpOneOffensiveAtATime) {
  play_ui.show_message = [](const char*) {};
  turn_number = 9;
  phasing_side = 1;
  // Britain's choice as the rules keep it after the refused Done: offensives in the East
  // and the Mediterranean.
  auto& picked = nation_table[2].front_options;
  ai_options_britain();
  clear_event_queue();
  picked = {option_offensive, option_pass, option_offensive};
  ai_options_britain();
  EXPECT_EQ(queued_events(), (std::vector<std::string>{"click 161,411", "click 220,434", "click 220,451", "key d"}));
  clear_event_queue();
  ai_options_britain();
  EXPECT_EQ(queued_events(), (std::vector<std::string>{"click 220,411", "click 220,434", "click 220,451", "key d"}))
      << "both offensives given up";
  // A new player turn asks for the plan's choice again.
  clear_event_queue();
  turn_number = 10;
  ai_options_britain();
  EXPECT_EQ(queued_events().back(), "key d");
  EXPECT_EQ(queued_events().size(), 1u) << "the plan holds no option in this fixture";
}

TEST_F(handlers_test, BuildPlanningRunsOncePerSideAndTurn) {
  unit_node* marker = put(10, 10, kind_ground, 1, 3);
  auto plan_again = [&] { marker->plan = new_unit_plan(); };
  turn_number = 5;
  // The Allies built this turn; the Axis still plans (its plans are freed first).
  ai_builds_done[1] = 5;
  plan_again();
  ai_build_units_germany();
  EXPECT_EQ(marker->plan, nullptr);
  EXPECT_TRUE(builds_done_this_turn(2));
  // Italy, in the same step, uses that plan.
  plan_again();
  ai_build_units_italy();
  EXPECT_NE(marker->plan, nullptr);
  free_unit_plan(marker);
  // A mark left from an earlier turn counts as clear (a side switched on by Q/W, or whose
  // movement a person played).
  ai_builds_done[1] = 3;
  plan_again();
  ai_build_units_britain();
  EXPECT_EQ(marker->plan, nullptr);
  EXPECT_TRUE(builds_done_this_turn(1));
  // Movement clears only its own side's mark.
  ai_allied_movement();
  EXPECT_FALSE(builds_done_this_turn(1));
  EXPECT_TRUE(builds_done_this_turn(2));
  // The grant step updates the priorities only when the side has not planned this turn.
  ai_axis_grants();
  EXPECT_TRUE(builds_done_this_turn(2));
  ai_allied_grants();
  EXPECT_TRUE(builds_done_this_turn(1));
}

TEST_F(handlers_test, BritainBuysWithinATenthOfItsBrpsSacFirst) {
  struct amounts_case {
    int brps, sac_wanted, asw_wanted;
    int sac, asw, sac_left, asw_left;
  };
  for (const amounts_case& c : std::vector<amounts_case>{
           {95, 2, 5, 2, 1, 0, 4},
           {95, 5, 5, 3, 0, 2, 5},
           {95, 0, 2, 0, 2, 0, 0},
           {29, 4, 4, 0, 0, 4, 4},
           {-10, 1, 1, 0, 0, 1, 1},
       }) {
    SCOPED_TRACE(c.brps);
    std::int32_t sac_wanted = c.sac_wanted, asw_wanted = c.asw_wanted;
    int sac = -1, asw = -1;
    britain_sw_amounts(c.brps, sac_wanted, asw_wanted, sac, asw);
    EXPECT_EQ(sac, c.sac);
    EXPECT_EQ(asw, c.asw);
    EXPECT_EQ(sac_wanted, c.sac_left);
    EXPECT_EQ(asw_wanted, c.asw_left);
  }
  // The United States buys what Britain left: ASW first on the panel, then SAC.
  ai_asw_wanted = 1;
  ai_sac_wanted = 2;
  ai_us_buy_sw();
  EXPECT_EQ(queued_events(),
            (std::vector<std::string>{"click 235,393", "click 341,393", "click 341,393", "key d"}));
}

// The purchase screen of a buyer whose side was handed to the computer while it stood open
// is answered by that buyer's purchase, once: not when the rules already asked the computer
// for this buyer this turn, not for a person's buyer, not outside the purchase step.
TEST_F(handlers_test, APurchaseScreenHandedOverOpenIsAnsweredOnce) {
  struct buyer_case {
    const char* what;
    int the_step, buyer, sides;
    void (*asked_before)();  // the rules' call for a buyer earlier (null none)
    int asked_turn;          // the turn of that call
    bool answers;
  };
  const buyer_case cases[] = {
      {"germany handed over", 1, 5, 2, nullptr, 0, true},
      {"germany asked by the rules", 1, 5, 2, ai_axis_buy_sw, 8, false},
      {"germany asked last year", 1, 5, 2, ai_axis_buy_sw, 4, true},
      {"britain after germany was asked", 1, 2, 3, ai_axis_buy_sw, 8, true},
      {"britain asked by the rules", 1, 2, 1, ai_britain_buy_sw, 8, false},
      {"the united states handed over", 1, 3, 1, nullptr, 0, true},
      {"germany is a person's", 1, 5, 1, nullptr, 0, false},
      {"britain is a person's", 1, 2, 2, nullptr, 0, false},
      {"before the purchase step", 0, 5, 2, nullptr, 0, false},
  };
  for (const buyer_case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_handler_state();
    phase = phase_year_start;
    computer_sides = c.sides;
    if (c.asked_before != nullptr) {
      turn_number = c.asked_turn;
      c.asked_before();
    }
    clear_event_queue();
    turn_number = 8;
    step = c.the_step;
    sw_purchase_nation = static_cast<std::uint8_t>(c.buyer);
    ai_answer_sw_purchase();
    const std::vector<std::string> posted = queued_events();
    if (c.answers) {
      ASSERT_FALSE(posted.empty());
      EXPECT_EQ(posted.back(), "key d");
    } else {
      EXPECT_TRUE(posted.empty());
    }
    clear_event_queue();
    // Answered once: the step asked for again posts nothing more.
    ai_answer_sw_purchase();
    EXPECT_EQ(event_queue, nullptr);
  }
  reset_handler_state();
}

TEST_F(handlers_test, OverstackRemovalRaisesTheFirstCounterOfTheLossOrder) {
  int factors = -1;
  const std::vector<std::array<int, 2>> expected{{3, 1}, {1, 1}, {1, 2}, {1, 3}, {2, 2},
                                                 {2, 3}, {4, 2}, {2, 4}, {4, 3}, {2, 5}};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(base_loss_order(i, &factors), expected[static_cast<std::size_t>(i)][0]);
    EXPECT_EQ(factors, expected[static_cast<std::size_t>(i)][1]);
  }
  factors = 5;
  EXPECT_EQ(base_loss_order(10, &factors), 0);
  EXPECT_EQ(factors, 5);

  // Nothing selected: nothing posted.
  put(7, 9, kind_ground, 3, 1);
  ai_eliminate_overstacked();
  EXPECT_TRUE(queued_events().empty());

  // In (12,8): a selected 3-factor infantry, an unselected replacement, a selected
  // replacement, a selected naval counter of class 3 and 1 factor on top.
  put(12, 8, kind_ground, 1, 3, 1, 1);
  put(12, 8, kind_ground, 3, 1, 1, 0);
  unit_node* replacement = put(12, 8, kind_ground, 3, 1, 1, 1);
  put(12, 8, kind_naval, 3, 1, 1, 1);
  put(12, 8, kind_ground, 2, 4, 1, 0);
  ai_eliminate_overstacked();
  EXPECT_EQ(hex_map[12][8].units, replacement);
  EXPECT_EQ(queued_events(), std::vector<std::string>{"hex 12,8"});

  // Only a selected 5-factor air counter: the last try finds it.
  clear_event_queue();
  unit_node* air = put(14, 3, kind_air, 0, 5, 1, 1);
  put(14, 3, kind_ground, 2, 5, 1, 0);
  ai_remove_marked_unit(14, 3);
  EXPECT_EQ(hex_map[14][3].units, air);

  // A marked counter of a size the order does not list: the smallest marked one.
  unit_node* small = put(16, 3, kind_ground, 2, 6, 1, 1);
  put(16, 3, kind_ground, 1, 7, 1, 1);
  ai_remove_marked_unit(16, 3);
  EXPECT_EQ(hex_map[16][3].units, small);
}

TEST_F(handlers_test, OverstackRemovalPassesOverSelectedFleetsElsewhere) {
  // A fleet keeps its selection mark in a port to the west; the marked stack is further on.
  put(5, 5, kind_naval, 0, 9, 1, 1);
  put(20, 20, kind_ground, 1, 3, 1, 1);
  ai_eliminate_overstacked();
  EXPECT_EQ(queued_events(), std::vector<std::string>{"hex 20,20"});
}

// A stand-in for the removal step's click: takes at most what is due from the top German air
// counter, exchanging a counter it only partly removes for a new smaller one, and ends the
// step (quit_flag) when nothing is due or no German air is left.
int removal_clicks = 0;
void removal_click(int, int col, int row, int) {
  ++removal_clicks;
  unit_node* top = hex_map[col][row].units;
  if (top == nullptr || top->kind != kind_air || top->nationality != 5) return;
  const int factors = top->type_rec->factors;
  const int taken = std::min(factors, sac_factors_pending);
  hex_map[col][row].units = top->next;
  top->next = nullptr;
  static counter_type smaller{};
  if (taken < factors) {
    smaller.factors = static_cast<std::int16_t>(factors - taken);
    unit_node* rest = new_unit_node();
    rest->kind = kind_air;
    rest->nationality = rest->nation = 5;
    rest->type_rec = &smaller;
    rest->next = hex_map[col][row].units;
    hex_map[col][row].units = rest;
  }
  free_unit(top);
  sac_factors_pending -= taken;
  bool left = false;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      for (const unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) {
        left = left || (u->kind == kind_air && u->nationality == 5);
      }
    }
  }
  if (sac_factors_pending <= 0 || !left) quit_flag = 1;
}

TEST_F(handlers_test, GermanAirRemovalStopsWhenTheRuleIsDoneOrNoAirIsLeft) {
  ui_hooks.dispatch_hex_click = removal_click;
  phase = phase_after_setup;
  struct removal_case {
    const char* name;
    std::vector<std::array<int, 3>> air;  // col, row, factors
    int due;
    int clicks;
    int pending_after;
  };
  for (const removal_case& c : std::vector<removal_case>{
           {"3 and 4 factors met in that order", {{5, 5, 3}, {6, 2, 4}}, 5, 2, 0},
           {"only 2 and 1 factors on the map", {{8, 8, 2}, {9, 1, 1}}, 5, 2, 2},
           {"a counter the removal breaks down", {{4, 4, 4}, {4, 6, 2}}, 3, 1, 0},
           {"two counters in one hex", {{4, 4, 1}, {4, 4, 1}, {7, 7, 3}}, 5, 3, 0},
       }) {
    SCOPED_TRACE(c.name);
    clean_state();
    phase = phase_after_setup;
    computer_sides = 2;
    for (const auto& [col, row, factors] : c.air) put(col, row, kind_air, 0, factors, 5);
    put(4, 4, kind_ground, 1, 3, 5);
    sac_factors_pending = c.due;
    removal_clicks = 0;
    quit_flag = 0;
    ai_remove_german_air();
    EXPECT_EQ(removal_clicks, c.clicks);
    EXPECT_EQ(sac_factors_pending, c.pending_after);
    EXPECT_EQ(ai_driven, 0);
    EXPECT_EQ(event_queue, nullptr);
    quit_flag = 0;
  }
}

TEST_F(handlers_test, MessagesAreReadByWholeLinesAndOnlyInDeveloperMode) {
  char buffer[ai_message_size];
  // No file in the data directory of this test: the notice, and nothing shown outside
  // developer mode.
  const std::filesystem::path dir = std::filesystem::path(user_dir) / "data";
  std::filesystem::create_directories(dir);
  platform::platform_shutdown();
  platform::platform_config config;
  config.data_dir = dir.string();
  config.user_dir = user_dir;
  config.headless = true;
  platform::platform_init_with(config, platform::headless_backend());
  read_ai_message(3, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "Could not open 'aimess.txt' for ai message 3\n");
  std::vector<std::string> shown;
  static std::vector<std::string>* sink = nullptr;
  sink = &shown;
  play_ui.show_message = [](const char* t) { sink->emplace_back(t); };
  show_ai_message(3);
  EXPECT_TRUE(shown.empty());

  const std::string long_line(120, 'x');
  std::ofstream(dir / "aimess.txt", std::ios::binary)
      << "first\n" << "second with CR\r\n" << long_line << "\n" << "last";
  struct read_case {
    int number;
    std::string expected;
  };
  for (const read_case& c : std::vector<read_case>{
           {0, "Illegal ai message number 0\n"},
           {-2, "Illegal ai message number -2\n"},
           {1, "first"},
           {2, "second with CR"},
           {3, std::string(89, 'x')},
           {4, "last"},
           {5, "No ai message 5: 'aimess.txt' ends after 4 lines\n"},
       }) {
    SCOPED_TRACE(c.number);
    read_ai_message(c.number, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), c.expected);
  }
  // The message after a long line is not shifted by it.
  debug_mode = 1;
  show_ai_message(4);
  debug_mode = 0;
  EXPECT_EQ(shown, std::vector<std::string>{"last"});
}

}  // namespace
}  // namespace game::testing_support
