// Ground and air movement: the move rules in their order, taking a move back, exploitation,
// the air range and the end of the step with its overstack removal.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "combat/movement.h"
#include "combat_fixture.h"
#include "data/hex_map.h"
#include "data/messages.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "play/redeploy.h"

namespace game {
namespace {

using testing_support::beeps;
using testing_support::combat_test;
using testing_support::screen;

// Directions count from 1, so the land side in direction d is terrain bit d - 1, as in the case
// that removes it.
constexpr int east = 2;

// Clicks drive these tests: the first selects the top unit of a hex, one on a neighbour moves it
// there, and one on the hex it stands in ends its move or, later, asks to take it back. The
// fixture makes a block of German hexes around one French hex, (21, 20).
class GroundMove : public combat_test {
 protected:
  void SetUp() override {
    combat_test::SetUp();
    // Land hexes of the Western front, where Germany and France have the Offensive option.
    for (int c = 10; c <= 35; ++c) {
      for (int r = 15; r <= 25; ++r) hex_map[c][r].terrain |= static_cast<std::uint32_t>(front_west) << 12;
    }
    at(5).front_options = at(1).front_options = {option_offensive, option_offensive, option_offensive};
    for (int c = 18; c <= 24; ++c) {
      for (int r = 18; r <= 22; ++r) {
        own(c, r, 5);
        all_land_sides(c, r);
      }
    }
    own(21, 20, 1);
    set_war(5, 1);
    answers = {};
    // A question without an entry is answered no, so a test lists those it wants accepted by their
    // exact text. The map is static because the lambda captures nothing.
    play_ui.ask_yes_no = [](const char* q) {
      screen.questions.emplace_back(q);
      const auto it = answers.find(q);
      return it != answers.end() && it->second;
    };
  }
  static void click(int col, int row) { click_unit_move(0, col, row, 1); }
  static std::string error(int n) { return get_error_text(n); }
  static inline std::map<std::string, bool> answers;
};

// The refusals and costs of one step from (20, 20) east into (21, 20), by situation.
TEST_F(GroundMove, TheRulesOfAStepInTheirOrder) {
  struct row {
    const char* what;
    void (*arrange)(GroundMove&);
    int col, row;              // the clicked hex
    const char* refusal;       // literal text, "" none, "#n" error n
    int beeps;
    int moved;                 // movement points used after the click
    bool entered;              // the unit stands in the clicked hex
  } const cases[] = {
      {"an open enemy hex", [](GroundMove&) {}, 21, 20, "", 0, 1, true},
      {"not adjacent", [](GroundMove&) {}, 23, 20, "", 1, 0, false},
      {"no land side", [](GroundMove&) { hex_map[20][20].terrain &= ~(1u << (east - 1)); }, 21, 20, "", 1, 0, false},
      {"a neutral's hex", [](GroundMove&) { own(21, 20, 20); }, 21, 20, "", 1, 0, false},
      {"enemy ground under a friendly top unit", [](GroundMove& t) {
         t.put(21, 20, kind_ground, 1, 3);
         t.put(21, 20, kind_ground, 5, 2, class_airborne);
       }, 21, 20, "", 1, 0, false},
      {"Italy's enemy without war on Italy", [](GroundMove&) { set_war(6, 1); }, 21, 20,
       "You must DOW Italy to intervene!", 0, 0, false},
      {"Pass into an enemy hex", [](GroundMove&) {
         at(5).front_options = {option_pass, option_pass, option_pass};
       }, 21, 20, "#23", 1, 0, false},
      {"leaving a clear hex next to enemy armour", [](GroundMove& t) {
         // Leaving a clear hex next to enemy armour costs 2 extra, so the step takes 3 of the
         // unit's 4 points.
         own(19, 20, 1);
         t.put(19, 20, kind_ground, 1, 4, class_armor);
       }, 21, 20, "", 0, 3, true},
      {"leaving a fortress next to enemy armour", [](GroundMove& t) {
         own(19, 20, 1);
         t.put(19, 20, kind_ground, 1, 4, class_armor);
         set_hex_landform(hex_map[20][20], landform_fortress);
       }, 21, 20, "", 0, 1, true},
      {"two points left and a cost of 3", [](GroundMove& t) {
         own(19, 20, 1);
         t.put(19, 20, kind_ground, 1, 4, class_armor);
         // This leaves 2 of 4 points, too few for a cost of 3; the refusal must keep moved at 2.
         move_combat_work.selected_unit->moved = 2;
       }, 21, 20, "#26", 0, 2, false},
      {"a minor leaving its country", [](GroundMove&) {
         // Changed after the selection, so the click that picks up the unit still finds a German
         // one.
         unit_node* u = move_combat_work.selected_unit;
         u->nationality = 20;
         set_hex_owner(hex_map[20][20], 20);
       }, 21, 20, "#22", 1, 0, false},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.what);
    hex_map = {};
    // The test framework has already run SetUp once before the body. The cases make their own
    // start and end with TearDown, and the SetUp after the loop leaves a live fixture for the
    // final automatic TearDown.
    SetUp();
    unit_node* u = put(20, 20, kind_ground, 5, 3, class_infantry, 4);
    click(20, 20);
    ASSERT_EQ(move_combat_work.selected_unit, u);
    // This needs the unit already selected, since some cases change it. Refusals and beeps are
    // cleared afterwards so that the step alone is measured.
    c.arrange(*this);
    screen.refusals.clear();
    beeps = 0;
    click(c.col, c.row);
    std::string expected = c.refusal;
    if (!expected.empty() && expected[0] == '#') expected = error(std::stoi(expected.substr(1)));
    EXPECT_EQ(screen.refusals.empty() ? std::string() : screen.refusals.back(), expected);
    EXPECT_EQ(beeps, c.beeps);
    EXPECT_EQ(u->moved, c.moved);
    EXPECT_EQ(in_hex(u, c.col, c.row), c.entered);
    if (c.entered) {
      EXPECT_EQ(hex_controller(hex_map[c.col][c.row]), 5);
    }
    TearDown();
  }
  SetUp();
}

// Two German units enter the same French hex; taking one move back leaves the hex with the
// other, taking the second back gives it to France again.
TEST_F(GroundMove, UndoWithTwoUnitsInOneEnemyHex) {
  unit_node* a = put(20, 20, kind_ground, 5, 3, class_infantry, 4);
  click(20, 20);
  click(21, 20);
  click(21, 20);  // done with it
  unit_node* b = put(22, 20, kind_ground, 5, 3, class_infantry, 4);
  click(22, 20);
  click(21, 20);
  click(21, 20);
  ASSERT_TRUE(in_hex(a, 21, 20));
  ASSERT_TRUE(in_hex(b, 21, 20));
  ASSERT_EQ(hex_controller(hex_map[21][20]), 5);
  answers["This unit has moved but still has movement left, abort?"] = true;
  // A click works on the top unit, so the one to take back is brought up first.
  bring_unit_to_top(a, 21, 20);
  click(21, 20);
  EXPECT_TRUE(in_hex(a, 20, 20));
  EXPECT_EQ(a->moved, 0);
  // The hex was French when a came in, but b still stands there, so it stays German. Although b
  // entered a German hex, its own undo below returns the hex to France, since no German unit is
  // left in it.
  EXPECT_EQ(hex_controller(hex_map[21][20]), 5);
  click(20, 20);  // deselect a
  bring_unit_to_top(b, 21, 20);
  click(21, 20);
  EXPECT_TRUE(in_hex(b, 22, 20));
  EXPECT_EQ(hex_controller(hex_map[21][20]), 1);
}

// A move of more than six hexes is taken back whole, with the fortress it took.
TEST_F(GroundMove, UndoRecordsEveryHexAndTheFortress) {
  for (int c = 18; c <= 30; ++c) {
    own(c, 20, 1);
    all_land_sides(c, 20);
  }
  own(17, 20, 5);
  all_land_sides(17, 20);
  set_hex_landform(hex_map[24][20], landform_fortress);
  // Taken once the owners and the fortress are in place and before the first step, so it shows the
  // state that the undo must bring back.
  snapshot_hex_control();
  unit_node* u = put(17, 20, kind_ground, 5, 3, class_infantry, 12);
  click(17, 20);
  for (int c = 18; c <= 25; ++c) click(c, 20);
  ASSERT_TRUE(in_hex(u, 25, 20));
  EXPECT_EQ(hex_landform(hex_map[24][20]), landform_clear);
  click(25, 20);
  answers["This unit has moved but still has movement left, abort?"] = true;
  click(25, 20);
  EXPECT_TRUE(in_hex(u, 17, 20));
  for (int c = 18; c <= 25; ++c) EXPECT_EQ(hex_controller(hex_map[c][20]), 1) << c;
  EXPECT_EQ(hex_landform(hex_map[24][20]), landform_fortress);
}

TEST_F(GroundMove, AMoveThatDisplacedCannotBeTakenBack) {
  unit_node* enemy_air = put(21, 20, kind_air, 1, 5);
  // With one movement point the step uses up the allowance, and the unit is let go without a
  // closing click. The air unit it met goes to its nation's first slot, and after that the undo is
  // refused with error 9.
  unit_node* u = put(20, 20, kind_ground, 5, 3, class_infantry, 1);
  click(20, 20);
  click(21, 20);
  EXPECT_EQ(at(1).slots[0], enemy_air);
  EXPECT_EQ(u->displaced_enemy, 1u);
  EXPECT_EQ(move_combat_work.selected_unit, nullptr);
  screen.refusals.clear();
  click(21, 20);
  EXPECT_EQ(screen.refusals.back(), error(9));
}

TEST_F(GroundMove, ExploitationTwoStepsThenDone) {
  phase = 7;
  step = 11;
  for (int c = 21; c <= 23; ++c) own(c, 20, 1);
  unit_node* tank = put(20, 20, kind_ground, 5, 4, class_armor, 6);
  tank->mission = 3;
  // The tank starts with points already used. What ends its move here is action_state: at 1 it
  // stays selected, at 2 it is let go and a further click is refused with error 4.
  tank->moved = 2;
  click(20, 20);
  ASSERT_EQ(move_combat_work.selected_unit, tank);
  click(21, 20);
  EXPECT_EQ(tank->action_state, 1);
  EXPECT_EQ(move_combat_work.selected_unit, tank);
  click(22, 20);
  EXPECT_EQ(tank->action_state, 2);
  EXPECT_EQ(move_combat_work.selected_unit, nullptr);
  EXPECT_TRUE(in_hex(tank, 22, 20));
  screen.refusals.clear();
  click(22, 20);
  EXPECT_EQ(screen.refusals.back(), error(4));
  // Exploitation moves take no record for undo.
  EXPECT_TRUE(tank->entered == nullptr || (*tank->entered)[0].previous_controller == 0);
}

TEST_F(GroundMove, AirRangeOfEight) {
  for (int c = 18; c <= 30; ++c) own(c, 20, 5);
  // Both targets are cities, so distance alone tells them apart: 29 - 20 = 9 is refused, 28 - 20 =
  // 8 is flown and uses 8 points.
  for (int c : {28, 29}) hex_map[c][20].terrain |= terrain_city;
  snapshot_hex_control();
  unit_node* air = put(20, 20, kind_air, 5, 5);
  click(20, 20);
  screen.refusals.clear();
  click(29, 20);
  EXPECT_EQ(screen.refusals.back(), error(16));
  EXPECT_TRUE(in_hex(air, 20, 20));
  click(28, 20);
  EXPECT_TRUE(in_hex(air, 28, 20));
  EXPECT_EQ(air->moved, 8);
  // An air unit that staged is asked about, not selected.
  click(28, 20);
  EXPECT_EQ(screen.questions.back(), "This unit has already staged; abort its move?");
  EXPECT_EQ(move_combat_work.selected_unit, nullptr);
}

TEST_F(GroundMove, OverstackRefusedKeepsMovementGoing) {
  // Three ground units are one too many here, as the removal below ends when two are left.
  // Refusing the warning must keep phase 6, step 4 and leave no unit marked.
  for (int i = 0; i < 3; ++i) put(20, 20, kind_ground, 5, 3);
  answers["Have you finished normal ground/air movement?"] = true;
  answers["There are overstacked units that will be removed. Continue?"] = false;
  end_ground_air_movement();
  EXPECT_EQ(phase, 6);
  EXPECT_EQ(step, 4);
  for (const unit_node* u = hex_map[20][20].units; u != nullptr; u = u->next) EXPECT_EQ(u->selected, 0);
  // The nested removal: a click on an outlined unit removes it and ends the removal.
  int col = 0;
  int row = 0;
  ASSERT_EQ(find_overstacked_hex(col, row), 1);
  EXPECT_EQ(col * 100 + row, 2020);
  start_overstack_elimination();
  EXPECT_EQ(phase, 101);
  click_overstack(0, 20, 20, 1);  // nothing outlined: nothing happens
  EXPECT_EQ(stack_size(20, 20), 3);
  // Without this marking the click before did nothing. Now one unit goes, no overstacked hex
  // remains, and the nested phase 101 gives way to phase 6, step 4 again.
  mark_ground_units(20, 20);
  click_overstack(0, 20, 20, 1);
  EXPECT_EQ(stack_size(20, 20), 2);
  EXPECT_EQ(find_overstacked_hex(col, row), 0);
  EXPECT_EQ(phase, 6);
  EXPECT_EQ(step, 4);
}

}  // namespace
}  // namespace game
