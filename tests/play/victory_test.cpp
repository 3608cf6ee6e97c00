// Victory levels, the end test and the end of the game.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/saved_globals.h"
#include "data/state.h"
#include "play/setup.h"
#include "play/victory.h"
#include "play_fixture.h"
#include "ui/status_figures.h"

namespace game {
namespace {

using testing_support::play_test;

// The tests write turns, conquests and hex controllers straight into the shared globals, then
// check the resulting victory level, the objectives flag or the way the process ends. Levels run
// from 0, Allied Decisive, to 6, Axis Decisive, and 3 is the middle one that prints nothing. The
// setup wipes the nation records, so a test that counts objectives by side must first give its
// nations a setup_order. Calls that finish the game exit the process; they run under EXPECT_EXIT
// in a child process, so the test's own globals stay as they were for the next check.
class victory : public play_test {
 protected:
  void SetUp() override {
    play_test::SetUp();
    siberian_transfer = 0;
    axis_objectives_flag = 0;
    for (nation_record& n : nation_table) n = nation_record{};
  }
  // Only adds conquests; nations conquered earlier stay so, which is why the table tests reset
  // every status themselves.
  static void conquer(std::initializer_list<int> nations) {
    for (int n : nations) nation_table[static_cast<std::size_t>(n)].status = status_conquered;
  }
};

// In the 1939 rows, 24 Axis and 14 Allied objectives balance at level 3. One more for the Axis
// gives 4 and three more give 6, while 26 against 16 is a surplus of 2 on each side and returns to
// 3. An Axis shortfall is not held against it: 20 against 16 gives 1, the same level that 24
// against 16 reaches in the end_game test below. The 1942 rows balance at 13 against 25.
TEST_F(victory, TheObjectiveScenariosCountMarginsOverTheirThresholds) {
  struct row {
    int scenario, axis, allied, level;
  } rows[] = {
      {1, 27, 14, 6}, {1, 24, 24, 0}, {1, 26, 16, 3}, {1, 25, 14, 4}, {1, 24, 14, 3}, {1, 20, 16, 1},
      {2, 13, 25, 3}, {2, 15, 25, 5}, {2, 13, 29, 0}, {2, 14, 27, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.scenario << ": " << r.axis << "/" << r.allied);
    const int level = r.scenario == 1 ? victory_level_1939(r.axis, r.allied) : victory_level_1942(r.axis, r.allied);
    EXPECT_EQ(level, r.level);
  }
}

TEST_F(victory, The1944LevelReadsTheTurnUnlessTheAlliesAreConquered) {
  // The table goes from 2 on turn 25 straight to 4 on turn 26, so no turn here yields the middle
  // level. It stops rising at 6 on turn 28.
  const int levels[] = {0, 1, 2, 4, 5, 6, 6};  // turns 23 .. 29
  for (int t = 23; t <= 29; ++t) {
    turn_number = t;
    EXPECT_EQ(victory_level_1944(), levels[t - 23]) << "turn " << t;
  }
  // A game ended early by the conquest of France, Britain and the U.S.S.R. is the Axis'.
  turn_number = 22;
  conquer({1, 2, 4});
  EXPECT_EQ(victory_level_1944(), 6);
}

// The level function can change turn_number: with the transfer set, turn 22 becomes 23 and the
// result is level 1. Each row therefore sets the turn again and checks it afterwards. When both
// sides meet a conquest condition on turn 21, the Axis defeat decides and the level is 0.
TEST_F(victory, TheCampaignWeighsTheConquestsAndTheTurn) {
  struct row {
    const char* what;
    std::vector<int> conquered;
    int turn, transfer, flag;
    int level, turn_after;
  } rows[] = {
      {"Germany and Italy by turn 21", {5, 6}, 21, 0, 0, 0, 21},
      {"the same on turn 22 with the transfer", {5, 6}, 22, 1, 0, 1, 23},
      {"the same on turn 24", {5, 6}, 24, 0, 0, 2, 24},
      {"two Allied majors", {1, 2}, 20, 0, 0, 5, 20},
      {"three Allied majors", {1, 3, 4}, 20, 0, 0, 6, 20},
      {"all four Allied majors", {1, 2, 3, 4}, 20, 0, 0, 6, 20},
      {"the objectives flag only", {}, 20, 0, 1, 4, 20},
      {"nothing", {}, 27, 0, 0, 3, 27},
      {"both sides, early", {1, 2, 5, 6}, 21, 0, 0, 0, 21},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    for (nation_record& n : nation_table) n.status = status_normal;
    for (int n : r.conquered) nation_table[static_cast<std::size_t>(n)].status = status_conquered;
    turn_number = r.turn;
    siberian_transfer = r.transfer;
    axis_objectives_flag = r.flag;
    EXPECT_EQ(victory_level_campaign(), r.level);
    EXPECT_EQ(turn_number, r.turn_after);
  }
}

TEST_F(victory, TheObjectiveFlagIsSetFrom28AxisObjectives) {
  // Without this, hexes controlled by nation 5 would not count for the Axis, because the setup
  // cleared its record.
  nation_table[5].setup_order = 2;
  for (int i = 0; i < 28; ++i) {
    hex_map[static_cast<std::size_t>(i)][5].terrain |= terrain_objective;
    // Hex 0 starts with controller 0, so 27 of the 28 objectives count, one short of setting the
    // flag. Giving it to nation 5 below brings the count to exactly 28.
    set_hex_controller(hex_map[static_cast<std::size_t>(i)][5], i == 0 ? 0 : 5);
  }
  EXPECT_EQ(check_axis_objective_flag(), 27);
  EXPECT_EQ(axis_objectives_flag, 0);
  set_hex_controller(hex_map[0][5], 5);
  EXPECT_EQ(check_axis_objective_flag(), 28);
  EXPECT_EQ(axis_objectives_flag, 1);
  set_hex_controller(hex_map[0][5], 0);
  check_axis_objective_flag();
  EXPECT_EQ(axis_objectives_flag, 1);  // never cleared
}

// A turn's second player turn is the one where phasing_side differs from initiative_side. Conquest
// ends the game even in the first player turn and needs both 5 and 6, or 1, 2 and 4 together. Turn
// 28 ends it after the second player turn although last_turn is 30.
TEST_F(victory, TheGameEndsOnAConquestOrAfterTheLastTurnsSecondPlayerTurn) {
  struct row {
    const char* what;
    std::vector<int> conquered;
    int turn, last, phasing, initiative;
    bool ends;
  } rows[] = {
      {"Axis conquered", {5, 6}, 8, 15, 1, 1, true},
      {"Allies conquered", {1, 2, 4}, 8, 15, 2, 2, true},
      {"Germany alone", {5}, 8, 15, 1, 2, false},
      {"France and Britain", {1, 2}, 8, 15, 1, 2, false},
      {"last turn, first player turn", {}, 15, 15, 2, 2, false},
      {"last turn, second player turn", {}, 15, 15, 1, 2, true},
      {"turn 28, second player turn", {}, 28, 30, 2, 1, true},
      {"turn 28, first player turn", {}, 28, 30, 1, 1, false},
      {"before the last turn", {}, 14, 15, 1, 2, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    for (nation_record& n : nation_table) n.status = status_normal;
    for (int n : r.conquered) nation_table[static_cast<std::size_t>(n)].status = status_conquered;
    turn_number = r.turn;
    last_turn = r.last;
    phasing_side = r.phasing;
    initiative_side = r.initiative;
    if (r.ends) {
      // The empty pattern accepts any error output, so only the exit status of 0 is checked.
      EXPECT_EXIT(check_game_end(), testing::ExitedWithCode(0), "");
    } else {
      EXPECT_EQ(check_game_end(), 0);
    }
  }
}

// EXPECT_EXIT matches its pattern against the child's error output, so the screen text is sent
// there. The brackets mark where each text starts and ends, which lets a pattern demand the whole
// text.
void print_to_stderr(int, int, const char* text) { std::fprintf(stderr, "[%s]\n", text); }

TEST_F(victory, TheEndOfTheGameShowsTheLevelAndEndsWithStatusZero) {
  load_nation_names();
  // Objectives: 27 Axis, 14 Allied in the 1939 scenario: Axis Decisive.
  nation_table[2].setup_order = 1;
  nation_table[5].setup_order = 2;
  // The 41 hexes are the 27 Axis and 14 Allied objectives together: columns 0 to 26 go to nation
  // 5, the rest to nation 2.
  for (int i = 0; i < 41; ++i) {
    hex_record& hex = hex_map[static_cast<std::size_t>(i)][7];
    hex.terrain |= terrain_objective;
    set_hex_controller(hex, i < 27 ? 5 : 2);
  }
  scenario = 1;
  play_ui.print_text = print_to_stderr;
  EXPECT_EXIT(end_game(), testing::ExitedWithCode(0), "\\[Game Over\\].*\\[Axis Decisive Victory\\]");
  // 24 Axis and 17 Allied is an Allied Decisive victory; with the transfer one Allied
  // objective is not counted, and it is Tactical.
  for (int i = 24; i < 27; ++i) set_hex_controller(hex_map[static_cast<std::size_t>(i)][7], 2);
  EXPECT_EXIT(end_game(), testing::ExitedWithCode(0), "\\[Game Over: Allied Decisive Victory\\]");
  // The count becomes 24 against 16, which moves the result from level 0 to level 1.
  siberian_transfer = 1;
  EXPECT_EXIT(end_game(), testing::ExitedWithCode(0), "\\[Game Over: Allied Tactical Victory\\]");
}

TEST_F(victory, EachLevelHasItsScreenTexts) {
  // Being static, the list can be used by the lambda below without a capture. It is emptied before
  // each level so that texts do not pile up.
  static std::vector<std::string> printed;
  play_ui.print_text = [](int x, int y, const char* text) {
    printed.push_back(std::to_string(x) + "," + std::to_string(y) + " " + text);
  };
  const std::vector<std::vector<std::string>> expected = {
      {"170,200 Game Over: Allied Decisive Victory"},
      {"170,200 Game Over: Allied Tactical Victory"},
      {"170,200 Game Over: Allied Marginal Victory"},
      {},
      {"250,195 Game Over", "215,215 Axis Marginal Victory"},
      {"250,195 Game Over", "215,215 Axis Tactical Victory"},
      {"250,195 Game Over", "215,215 Axis Decisive Victory"},
  };
  for (int level = 0; level < victory_level_count; ++level) {
    printed.clear();
    show_game_over(level);
    EXPECT_EQ(printed, expected[static_cast<std::size_t>(level)]) << "level " << level;
  }
}

TEST_F(victory, OnlyAnAlliedBridgeheadTakesAnAxisHeldObjective) {
  nation_table[2].setup_order = 1;
  nation_table[5].setup_order = 2;
  // Returns a pointer into the global map, so put() can add a unit to the very hex just prepared.
  auto objective = [](int col, int controller) {
    hex_record& hex = hex_map[static_cast<std::size_t>(col)][3];
    hex.terrain |= terrain_objective;
    set_hex_controller(hex, controller);
    return &hex;
  };
  auto put = [](hex_record* hex, int kind, int nationality) {
    unit_node* u = new_unit_node();
    u->kind = static_cast<std::uint8_t>(kind);
    u->nationality = static_cast<std::uint8_t>(nationality);
    u->next = hex->units;
    hex->units = u;
  };
  objective(1, 2);                                      // British
  put(objective(2, 5), kind_bridgehead, 0);             // German, an Allied bridgehead in it
  put(objective(3, 5), kind_ground, 0);                 // German, a neutral garrison in it
  put(objective(4, 40), kind_bridgehead, 0);            // Vichy, an Allied bridgehead
  put(objective(5, 5), kind_bridgehead, 1);             // German, an Axis bridgehead
  objective(6, 20);                                     // a minor's: neither side
  // The Allies hold hex 1 and take hexes 2 and 4 through their bridgeheads. Hexes 3 and 5 stay
  // with the Axis, as a neutral ground unit or the Axis' own bridgehead changes nothing, and hex 6
  // counts for nobody.
  EXPECT_EQ(count_objectives(1), 3);
  EXPECT_EQ(count_objectives(2), 2);
  for (int c = 2; c <= 5; ++c) free_unit_list(hex_map[static_cast<std::size_t>(c)][3].units);
}

}  // namespace
}  // namespace game
