// The Murmansk movement: forced departures from the box, the submarine and ASW choosers,
// and the step in which German units move between Norway and the box.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/messages.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"
#include "economy_fixture.h"
#include "play/murmansk.h"
#include "play/phases.h"

namespace game {
namespace {

using testing_support::economy;
using testing_support::economy_test;
using testing_support::screen;

// Drives the forced departures, choosers and box step through do_murmansk_movement and hex clicks,
// then reads the result from the unit lists and from what economy and screen recorded. The box is
// hex (5, 1), and control of (18, 2) governs it: once that hex is lost, German units have to
// leave. A person places a forced unit by clicks delivered inside economy.nested_loop, while the
// computer places it without any loop. A call of do_murmansk_movement moves step on, so a test
// that calls it again first restores phase_movement and step 0.
constexpr int britain = 2, germany = 5, norway = 14;

// SetUp leaves (18, 2) Norwegian but in German hands, so the box starts open; a test of forced
// departures has to call lose_the_hold before it moves anything.
class Murmansk : public economy_test {
 protected:
  void SetUp() override {
    economy_test::SetUp();
    majors_at_war();
    turn_number = 13;
    phase = phase_movement;
    step = 0;
    nation(norway).setup_order = 0;
    set_hex(18, 2, norway, germany);
  }
  static void lose_the_hold() { set_hex(18, 2, norway, britain); }
  // Gives an empty string when nothing was refused, so a missing refusal shows up as a failed
  // comparison instead of a call of back() on an empty vector.
  static std::string last_refusal() { return screen.refusals.empty() ? "" : screen.refusals.back(); }
  // Static because the case table calls it from lambdas without captures, which is what a plain
  // function pointer such as arrange can hold.
  static void german_port(int col, int row) {
    set_hex(col, row, germany, germany);
    // Adds the port bit to the terrain and leaves the hex's other terrain bits as they are.
    hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)].terrain |= terrain_port;
  }
};

TEST_F(Murmansk, AFleetForcedOutOfTheBoxNeedsAGermanPortWithRoom) {
  struct case_row {
    const char* name;
    void (*arrange)();  // the refused destination is (20, 20)
    int error;
  };
  const case_row cases[] = {
      {"not German", [] { set_hex(20, 20, britain, britain); }, 63},
      {"not a port", [] { set_hex(20, 20, germany, germany); }, 61},
      {"no room for all its factors",
       [] {
         german_port(20, 20);
         put_unit(20, 20, kind_naval, 30, germany, germany);
       },
       64},
  };
  for (const case_row& c : cases) {
    SCOPED_TRACE(c.name);
    // The hexes keep their units from one row to the next: the 30 factors at (20, 20), the fleet
    // that landed at (22, 20) and the air unit left in the box. Without this the next row would
    // start with occupied hexes.
    for (auto [col, row] : {std::pair{20, 20}, std::pair{22, 20}, std::pair{5, 1}}) {
      free_unit_list(hex_map[col][row].units);
    }
    economy = {};
    screen.refusals.clear();
    phase = phase_movement;
    step = 0;
    phasing_side = 1;
    lose_the_hold();
    c.arrange();
    german_port(22, 20);
    unit_node* fleet = put_unit(5, 1, kind_naval, 9, germany, germany);
    put_unit(5, 1, kind_air, 5, germany, germany);  // the air unit stays in an Allied turn
    // Runs in place of the nested event loop. The phase must still be phase_murmansk_naval after
    // the refused click, because the fleet is waiting for another destination; the second click
    // places it.
    economy.nested_loop = [] {
      EXPECT_EQ(phase, phase_murmansk_naval);
      dispatch_hex_click(0, 20, 20, 1);
      EXPECT_EQ(phase, phase_murmansk_naval);
      dispatch_hex_click(0, 22, 20, 1);
    };
    do_murmansk_movement();
    EXPECT_EQ(last_refusal(), get_error_text(c.error));
    // The fleet must be the same node, relinked from the box to the port, and no longer selected.
    EXPECT_EQ(hex_map[22][20].units, fleet);
    EXPECT_EQ(fleet->selected, 0);
    EXPECT_EQ(economy.loops, 1);
    ASSERT_NE(hex_map[5][1].units, nullptr);
    EXPECT_EQ(hex_map[5][1].units->kind, kind_air);
    EXPECT_EQ(quit_flag, 0);
    EXPECT_EQ(phase, phase_movement);
    EXPECT_EQ(step, 1);  // on to fleet movement
  }
}

TEST_F(Murmansk, AUnitWithNowhereToGoReturnsToItsPool) {
  lose_the_hold();
  phasing_side = 2;
  set_hex(20, 20, britain, britain);
  // The last argument is the force pool slot. No German port is arranged and the clicked hex is
  // British, so the fleet must end at the head of slot 10.
  unit_node* fleet = put_unit(5, 1, kind_naval, 9, germany, germany, 10);
  economy.nested_loop = [] { dispatch_hex_click(0, 20, 20, 1); };
  do_murmansk_movement();
  EXPECT_EQ(hex_map[5][1].units, nullptr);
  EXPECT_EQ(nation(germany).slots[10], fleet);
  ASSERT_FALSE(screen.messages.empty());
  EXPECT_EQ(screen.messages.back(), "No room: unit returns to the force pool");
  EXPECT_EQ(phase, phase_movement);
}

TEST_F(Murmansk, AComputerAxisPlacesEachUnitInTheFirstLegalHex) {
  computer_sides = 2;
  phasing_side = 2;
  lose_the_hold();
  // Both ports would take the fleet. It must land at (21, 20) although (30, 10) has the lower row
  // and was made first, so the search runs by column before row.
  german_port(30, 10);
  german_port(21, 20);
  set_hex(25, 25, germany, germany);
  hex_map[25][25].terrain |= terrain_city;
  put_unit(5, 1, kind_naval, 9, germany, germany);
  put_unit(5, 1, kind_air, 5, germany, germany);
  put_unit(5, 1, kind_air, 4, germany, germany);
  do_murmansk_movement();
  EXPECT_EQ(economy.loops, 0);
  EXPECT_EQ(hex_map[5][1].units, nullptr);
  ASSERT_NE(hex_map[21][20].units, nullptr);
  EXPECT_EQ(hex_map[21][20].units->kind, kind_naval);
  // Room for one air unit at the city: the other goes back to its pool.
  ASSERT_NE(hex_map[25][25].units, nullptr);
  EXPECT_EQ(hex_map[25][25].units->next, nullptr);
  EXPECT_EQ(phase, phase_movement);
}

TEST_F(Murmansk, GermanAirStaysInTheBoxInAnAlliedTurnAndLeavesInTheAxisTurn) {
  lose_the_hold();
  unit_node* air = put_unit(5, 1, kind_air, 5, germany, germany);
  phasing_side = 1;
  do_murmansk_movement();
  EXPECT_EQ(hex_map[5][1].units, air);
  EXPECT_EQ(economy.loops, 0);
  // The Allied call has already moved the step on, so the movement phase is set back to its start
  // before the same air unit is tried in an Axis turn.
  phase = phase_movement;
  step = 0;
  phasing_side = 2;
  set_hex(20, 20, britain, britain);
  set_hex(22, 20, germany, germany);  // no air capacity
  set_hex(24, 20, germany, germany);
  hex_map[24][20].terrain |= terrain_city;
  // Air units are checked for the hex's holder first and its capacity next: the British hex gives
  // 66, the German hex without a city gives 67, and the German city accepts the unit.
  economy.nested_loop = [] {
    EXPECT_EQ(phase, phase_murmansk_air);
    dispatch_hex_click(0, 20, 20, 1);
    EXPECT_EQ(screen.refusals.back(), get_error_text(66));
    dispatch_hex_click(0, 22, 20, 1);
    EXPECT_EQ(screen.refusals.back(), get_error_text(67));
    dispatch_hex_click(0, 24, 20, 1);
  };
  do_murmansk_movement();
  EXPECT_EQ(economy.loops, 1);
  EXPECT_EQ(hex_map[24][20].units, air);
}

TEST_F(Murmansk, TheChoosersAndTheStepOfTheBoxByTurnAndSide) {
  struct case_row {
    const char* name;
    int turn;
    int side;
    bool ussr_conquered;
    int submarines, in_box, asw, asw_in_box;
    int choosers;
    int step_after;
  };
  // Turns 16 and 24 both open a year, yet the Allies get a chooser only at 16. For the Axis, turn
  // 16 brings two choosers and turn 17 one, and both stop at step 8, where units move to and from
  // the box. Step 1 means that the box step was passed over.
  const case_row cases[] = {
      {"Allies, first turn of a year", 16, 1, false, 0, 0, 0, 3, 1, 1},
      {"Allies, from turn 24 no chooser", 24, 1, false, 0, 0, 0, 3, 0, 1},
      {"Axis, first turn of a year: both choosers, then the box step", 16, 2, false, 4, 2, 0, 0, 2, 8},
      {"Axis, another turn: only the chooser that sends", 17, 2, false, 4, 2, 0, 0, 1, 8},
      {"U.S.S.R. conquered: nothing", 16, 2, true, 4, 2, 0, 0, 0, 1},
  };
  for (const case_row& c : cases) {
    SCOPED_TRACE(c.name);
    economy = {};
    phase = phase_movement;
    step = 0;
    turn_number = c.turn;
    phasing_side = c.side;
    nation(4).status = c.ussr_conquered ? status_conquered : status_normal;
    sw_submarines = c.submarines;
    murmansk_convoy = c.in_box;
    sw_asw = c.asw;
    murmansk_asw = c.asw_in_box;
    // Frees the fleet of the previous row, so that each row has exactly one fleet of 9 factors at
    // (18, 2) and the expected step depends on turn, side and conquest alone.
    free_unit_list(hex_map[18][2].units);
    put_unit(18, 2, kind_naval, 9, germany, germany);
    do_murmansk_movement();
    EXPECT_EQ(static_cast<int>(economy.choosers.size()), c.choosers);
    EXPECT_EQ(step, c.step_after);
  }
}

TEST_F(Murmansk, TheComputerClosesTheChoosersWithDone) {
  // The sides are bits, 1 for the Allies and 2 for the Axis, so 3 gives both to the computer.
  computer_sides = 3;
  turn_number = 16;
  phasing_side = 1;
  murmansk_asw = 2;
  do_murmansk_movement();
  EXPECT_EQ(economy.done_keys, 1);
  phase = phase_movement;
  step = 0;
  phasing_side = 2;
  sw_submarines = 3;
  murmansk_convoy = 1;
  put_unit(18, 2, kind_naval, 9, germany, germany);
  do_murmansk_movement();
  // The count runs on from the Allied call: 1 there plus 3 here makes 4.
  EXPECT_EQ(economy.done_keys, 4);  // two choosers and the box step
}

TEST_F(Murmansk, MovesBetweenNorwayAndTheBox) {
  phase = phase_movement;
  step = 8;
  // These hexes separate owner from controller: (21, 3) is Norwegian but British held, while (22,
  // 3) is German held but belongs to nation 9. Only (23, 3) is made a port.
  set_hex(20, 3, norway, germany);
  set_hex(21, 3, norway, britain);
  set_hex(22, 3, 9, germany);
  set_hex(23, 3, norway, germany);
  hex_map[23][3].terrain |= terrain_port;
  put_unit(22, 3, kind_naval, 9, germany, germany);
  put_unit(20, 3, kind_ground, 3, germany, germany);
  struct click_row {
    const char* name;
    int col, row;
    int error;  // 0: accepted
  };
  const click_row clicks[] = {
      {"an empty hex", 30, 30, 71},
      {"a hex outside Norway", 22, 3, 73},
      {"a ground unit", 20, 3, 74},
  };
  for (const click_row& c : clicks) {
    SCOPED_TRACE(c.name);
    click_place_from_murmansk(0, c.col, c.row, 1);
    EXPECT_EQ(last_refusal(), get_error_text(c.error));
  }
  // A fleet in Norway enters the box.
  unit_node* fleet = put_unit(23, 3, kind_naval, 9, germany, germany);
  // One click is enough to send a unit into the box; the way out takes two, one on the box to
  // select and one on the destination.
  click_place_from_murmansk(0, 23, 3, 1);
  ASSERT_EQ(hex_map[5][1].units, fleet);
  // Out again: select it in the box, then refusals that deselect it, then a Norwegian port.
  const click_row out[] = {
      {"outside Norway", 22, 3, 68},
      {"Norway held by Britain", 21, 3, 69},
      {"no room", 20, 3, 70},
  };
  for (const click_row& c : out) {
    SCOPED_TRACE(c.name);
    // The box has to be clicked again for each row, since a refusal drops the selection but leaves
    // the fleet in the box.
    click_place_from_murmansk(0, 5, 1, 1);
    EXPECT_EQ(fleet->selected, 1);
    click_place_from_murmansk(0, c.col, c.row, 1);
    EXPECT_EQ(last_refusal(), get_error_text(c.error));
    EXPECT_EQ(fleet->selected, 0);
    EXPECT_EQ(hex_map[5][1].units, fleet);
  }
  click_place_from_murmansk(0, 5, 1, 1);
  click_place_from_murmansk(0, 23, 3, 1);
  EXPECT_EQ(hex_map[23][3].units, fleet);
  EXPECT_EQ(fleet->selected, 0);
  // Without (18, 2) in Axis hands the box is closed.
  lose_the_hold();
  // This same click on the same fleet was accepted above, so the refusal comes from the loss of
  // (18, 2) alone.
  click_place_from_murmansk(0, 23, 3, 1);
  EXPECT_EQ(last_refusal(), get_error_text(72));
}

}  // namespace
}  // namespace game
