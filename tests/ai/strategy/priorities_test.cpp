// The two sides' strategies and priority lists on small map fixtures: situation in, strategy
// and the top of the list out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/strategy/goals.h"
#include "ai/strategy/priorities.h"
#include "ai/strategy/state.h"
#include "data/memory.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "ui/state.h"

namespace game {
namespace {

// Builds a small map by hand: nations are given a side, single hexes an owner, controller and
// front, and counters a strength. The tests then run the strategy choice and the list update and
// read the result through top() and rank().
class priorities_test : public ::testing::Test {
 protected:
  void SetUp() override {
    free_all_game_data();
    allied_goals = {};
    axis_goals = {};
    allied_goal_count = 0;
    axis_goal_count = 0;
    ussr_may_declare = 0;
    siberian_transfer = 0;
    debug_mode = 0;
    for (int n : {1, 2, 3, 4}) align(n, 1);
    for (int n : {5, 6}) align(n, 2);
    // Berlin held by Germany, so that the capital rule stays out of the way.
    land(20, 11, 5, 5, front_east);
  }
  // SetUp does not touch the two computer kinds, so they are put back here before another test
  // runs.
  void TearDown() override {
    free_all_game_data();
    allied_ai_kind = 0;
    axis_ai_kind = 0;
  }
  static nation_record& nation(int n) { return nation_table[static_cast<std::size_t>(n)]; }
  // The field setup_order carries the side here: 1 for the Allies, 2 for the Axis, 0 for none.
  static void align(int n, int a) { nation(n).setup_order = static_cast<std::uint8_t>(a); }
  // The relation is stored once with each nation, so both entries are set to keep the table
  // symmetric.
  static void war(int a, int b) {
    nation(a).relations[static_cast<std::size_t>(b)] = 1;
    nation(b).relations[static_cast<std::size_t>(a)] = 1;
  }
  // Sets the status and the controller but leaves the side as it was; a test that needs a change
  // of side calls align() too.
  static void conquer(int n, int by) {
    nation(n).status = status_conquered;
    nation(n).controller = static_cast<std::uint8_t>(by);
  }
  static void land(int col, int row, int owner, int controller, int fronts) {
    hex_record& h = hex_map[col][row];
    set_hex_landform(h, landform_clear);
    set_hex_owner(h, owner);
    set_hex_controller(h, controller);
    // The fronts are a four-bit field at bits 12 to 15. It is cleared first so that laying the
    // same hex again replaces the old fronts instead of merging with them, while landform, owner
    // and controller are kept.
    h.terrain = (h.terrain & ~(0xFu << 12)) | (static_cast<std::uint32_t>(fronts) << 12);
  }
  std::vector<counter_type> types;
  // Adds an infantry counter at the head of the hex's list. Counters of equal strength share one
  // type record from a static table, which outlives the test that placed them; factors indexes
  // that table and must stay within 0 to 19.
  void put(int col, int row, int nationality, int factors) {
    static counter_type kinds[20];
    counter_type& t = kinds[factors];
    t.factors = static_cast<std::int16_t>(factors);
    t.ground_class = class_infantry;
    unit_node* u = new_record<unit_node>(12);
    u->kind = kind_ground;
    u->nationality = static_cast<std::uint8_t>(nationality);
    u->nation = u->nationality;
    u->type_rec = &t;
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
  }
  // The area on top of the side's list.
  static int top(int side) {
    ranked_list list;
    ranked_goal(side, list);
    // Entry 1 is the top of the list; entry 0 is not a place in it.
    return list[1].area;
  }
  // A larger rank stands nearer the top, 1 is the bottom place, and 0 means the area is not
  // listed.
  static int rank(int side, int area) { return goals_of(side)[static_cast<std::size_t>(area)].rank; }
};

using AlliedPriorities = priorities_test;
using AxisPriorities = priorities_test;

TEST_F(AlliedPriorities, StrategyChoiceAndReChoice) {
  struct row {
    const char* name;
    int scenario, turn, kind, before;
    bool soviet_war, gibraltar_axis;
    int expected;
  };
  // The strategy before differs from the expected one in each row except the two meant to keep it,
  // so a call that did nothing would fail the others. The campaign rows also show precedence:
  // Axis-held Gibraltar beats the Soviet-German war at turn 5, but from turn 12 the turn decides
  // and gives 2.
  const row rows[] = {
      {"1939", 1, 5, 3, 4, false, false, 1},
      {"1942 before turn 20", 2, 16, 3, 1, false, false, 2},
      {"1942 from turn 20", 2, 20, 3, 1, false, false, 4},
      {"1944", 3, 21, 1, 1, false, false, 4},
      {"campaign: no test applies, the last strategy stays", 4, 5, 3, 2, false, false, 2},
      {"campaign: the Soviet-German war with France standing", 4, 5, 3, 1, true, false, 2},
      {"campaign: Gibraltar held by the Axis overrides", 4, 5, 3, 4, true, true, 1},
      {"campaign: from turn 12", 4, 12, 3, 1, false, true, 2},
      {"campaign: from turn 20", 4, 20, 3, 1, false, false, 4},
      {"kind 6 in the campaign keeps its strategy", 4, 20, 6, 2, false, false, 2},
      {"kind 6 in 1942", 2, 20, 6, 1, false, false, 2},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Wipes the war and the Gibraltar hex of the row before, and with them the sides, which
    // therefore have to be set again.
    free_all_game_data();
    for (int n : {1, 2, 3, 4}) align(n, 1);
    for (int n : {5, 6}) align(n, 2);
    scenario = r.scenario;
    turn_number = r.turn;
    allied_ai_kind = r.kind;
    allied_strategy = r.before;
    if (r.soviet_war) war(4, 5);
    // Gibraltar keeps its owner, 25, in both cases; only the controller changes, and that is what
    // the rule looks at.
    land(4, 26, 25, r.gibraltar_axis ? 5 : 2, front_med);
    rechoose_allied_strategy();
    EXPECT_EQ(allied_strategy, r.expected);
  }
  allied_ai_kind = 3;
  scenario = 4;
  // The first choice starts from no strategy at all, whereas the re-choice above may leave an
  // earlier one standing.
  allied_strategy = 0;
  choose_allied_strategy();
  EXPECT_EQ(allied_strategy, 1);
}

TEST_F(AlliedPriorities, OnlyKindsOneAndThreeKeepAList) {
  scenario = 1;
  turn_number = 5;
  for (int kind : {0, 6}) {
    allied_ai_kind = kind;
    allied_strategy = 1;
    // A leftover rank is planted so that the update has something to clear; with an empty list the
    // check below would pass even if nothing were done.
    allied_goals[7].rank = 1;
    update_allied_priorities();
    for (int a = 1; a < nation_count; ++a) EXPECT_EQ(rank(1, a), 0) << a;
  }
  allied_ai_kind = 3;
  update_allied_priorities();
  EXPECT_GT(allied_goal_count, 0);
  EXPECT_TRUE(goal_ranks_valid(1));
}

TEST_F(AlliedPriorities, TheMediterraneanPurgeAndBritainsHomeThreat) {
  scenario = 1;
  turn_number = 5;
  allied_ai_kind = 3;
  allied_strategy = 1;
  land(19, 32, 36, 2, front_med);  // Malta British, so area 36 stays a listed Defend goal
  land(10, 8, 2, 2, front_west);   // a hex of Britain
  // Area 30 supplies the hex on the Mediterranean front where the Allied unit is placed or left
  // out.
  land(33, 38, 30, 30, front_med);
  // Germany and Italy well held, so that neither becomes an Allied goal of its own.
  land(21, 11, 5, 5, front_east);
  put(21, 11, 5, 3);
  land(20, 25, 6, 6, front_med);
  put(20, 25, 6, 7);
  struct row {
    const char* name;
    bool allied_in_med;
    int british, axis_in_britain;
    bool med_listed;
    int top;
  };
  // The last two rows bracket the limit for Britain: 16 factors against 1 lifts area 2 to the top,
  // 15 against 1 leaves area 1 there.
  const row rows[] = {
      {"no Allied unit on the Mediterranean front", false, 0, 0, false, 1},
      {"an Allied unit on the Mediterranean front", true, 0, 0, true, 1},
      {"Britain 16 against 1 goes to the top", true, 16, 1, true, 2},
      {"Britain 15 against 1 does not", true, 15, 1, true, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // The four combinations of these columns and rows include the two hexes that change from row
    // to row, 10,8 and 33,38. The garrisons of Germany and Italy lie elsewhere and stay in place.
    for (int col : {10, 33}) {
      for (int row : {8, 38}) {
        while (hex_map[col][row].units != nullptr) {
          unit_node* u = hex_map[col][row].units;
          // The head is unlinked before it is freed, so the hex does not point at a released
          // record.
          hex_map[col][row].units = u->next;
          free_record(u);
        }
      }
    }
    if (r.allied_in_med) put(33, 38, 2, 1);
    if (r.british > 0) put(10, 8, 2, r.british);
    if (r.axis_in_britain > 0) put(10, 8, 5, r.axis_in_britain);
    update_allied_priorities();
    EXPECT_TRUE(goal_ranks_valid(1));
    EXPECT_EQ(rank(1, 30) > 0, r.med_listed);
    EXPECT_EQ(rank(1, 36) > 0, r.med_listed);
    EXPECT_EQ(top(1), r.top);
    if (r.top == 2) {
      // Britain belongs to the Allies, yet under threat it is listed as a Conquer goal, kind 1,
      // and not as a Defend goal, kind 0.
      EXPECT_EQ(allied_goals[2].kind, 1);
      EXPECT_EQ(allied_goals[2].first_call, 1);
    }
  }
}

TEST_F(AlliedPriorities, WonGoalsDropToTheBottomAndTheRuleEnds) {
  scenario = 4;
  turn_number = 5;
  allied_ai_kind = 3;
  allied_strategy = 2;  // list E
  // Giving these areas to the Allied side is what turns them into goals already won.
  for (int n : {39, 35, 29, 30, 15}) align(n, 1);
  land(33, 38, 30, 30, front_med);
  put(33, 38, 2, 1);  // keeps the Mediterranean areas listed
  update_allied_priorities();  // ends: a moved goal is marked and not examined again
  ASSERT_TRUE(goal_ranks_valid(1));
  // Met from the top down: 39, then 30, then 35, each pushed below the one before.
  EXPECT_LT(rank(1, 35), rank(1, 30));
  // Each won goal goes to the very bottom when it is met, so the first one met, 39, ends highest
  // of the three and the last, 35, lowest.
  EXPECT_LT(rank(1, 30), rank(1, 39));
  for (int a : {39, 30, 35}) {
    EXPECT_EQ(allied_goals[static_cast<std::size_t>(a)].kind, 0) << a;
    EXPECT_EQ(allied_goals[static_cast<std::size_t>(a)].first_call, 0) << a;
  }
  // Area 15 is on the Allied side as well but is not moved down; it ends above the three and at
  // the top of the list.
  EXPECT_LT(rank(1, 39), rank(1, 15));
  EXPECT_EQ(top(1), 15);
  // With strategy 1 a won goal stays where it stands as a Defend goal.
  allied_strategy = 1;
  update_allied_priorities();
  EXPECT_EQ(allied_goals[39].kind, 0);
  // The update builds the goals afresh: the first_call of 39, which was 0 under strategy 2, is 1
  // again.
  EXPECT_EQ(allied_goals[39].first_call, 1);
}

TEST_F(AxisPriorities, StrategyAndTopOfTheList) {
  align(15, 1);
  struct row {
    const char* name;
    int scenario, turn;
    bool paris_axis, france_conquered;
    int strategy, top;
  };
  // Turns 11 and 12 stand on either side of the limit at which area 3 takes the top in 1939. Paris
  // in Axis hands changes the list but not the strategy; the conquest of France changes both.
  const row rows[] = {
      {"1939, France standing: strategy 5, list A", 1, 5, false, false, 5, 15},
      {"Paris held by the Axis: list B", 1, 5, true, false, 5, 20},
      {"1939 from turn 12: area 3 on top", 1, 12, false, false, 5, 3},
      {"1939 turn 11: not yet", 1, 11, false, false, 5, 15},
      {"France conquered: strategy 6, list G", 1, 8, true, true, 6, 20},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    scenario = r.scenario;
    turn_number = r.turn;
    axis_ai_kind = 3;
    axis_strategy = 5;
    // Clears a conquest from an earlier row, as the board is not wiped between rows here.
    nation(1).status = 0;
    if (r.france_conquered) conquer(1, 5);
    land(13, 14, 1, r.paris_axis ? 5 : 1, front_west);
    // The strategy is settled first because the update picks its list by it.
    rechoose_axis_strategy();
    EXPECT_EQ(axis_strategy, r.strategy);
    update_axis_priorities();
    EXPECT_TRUE(goal_ranks_valid(2));
    EXPECT_EQ(top(2), r.top);
  }
  // The Axis's first turn: nothing is re-chosen.
  scenario = 1;
  turn_number = 2;
  axis_strategy = 5;
  // The same conquest led to strategy 6 at turn 8, so keeping 5 here is due to the turn alone.
  conquer(1, 5);
  rechoose_axis_strategy();
  EXPECT_EQ(axis_strategy, 5);
}

TEST_F(AxisPriorities, TheFallOfTheSovietUnionUnderStrategyThree) {
  scenario = 3;
  turn_number = 24;
  axis_ai_kind = 3;
  axis_strategy = 3;
  conquer(4, 5);
  update_axis_priorities();
  EXPECT_TRUE(goal_ranks_valid(2));
  EXPECT_EQ(rank(2, 42), 1);
  // The two areas take the bottom places, 42 last and 41 just above it.
  EXPECT_EQ(rank(2, 41), 2);
  EXPECT_EQ(axis_goals[41].first_call, 0);
}

TEST_F(AxisPriorities, GermanyFallenBeforeTurnTwentyEndsTheGame) {
  // In this style the child process starts the test program anew and runs this test up to the exit
  // statement, instead of continuing from a fork of the present process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  platform::platform_config config;
  const char* data = std::getenv("IV_DATA_DIR");
  config.data_dir = data != nullptr ? data : "";
  config.user_dir = std::filesystem::temp_directory_path().string();
  // The headless backend lets the platform start without a display.
  config.headless = true;
  platform::platform_init_with(config, platform::headless_backend());
  scenario = 4;
  axis_ai_kind = 3;
  axis_strategy = 5;
  conquer(5, 2);
  turn_number = 19;
  // The game ends as a normal exit with code 0, not as a fatal error with 255; the empty pattern
  // accepts whatever is printed. The exit happens in the child, so the test goes on here.
  EXPECT_EXIT(update_axis_priorities(), testing::ExitedWithCode(0), "");
  turn_number = 20;
  // One turn later the same conquest no longer ends the game: the call returns and leaves a valid
  // list.
  update_axis_priorities();
  EXPECT_TRUE(goal_ranks_valid(2));
}

}  // namespace
}  // namespace game
