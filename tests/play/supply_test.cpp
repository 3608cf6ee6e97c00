// Supply: the special sources, the extra sources, the Africa class of a Libyan stack and its
// budget, and the fleet supply runs.
#include <gtest/gtest.h>

#include <string>

#include "data/hex_map.h"
#include "data/messages.h"
#include "data/saved_globals.h"
#include "data/teardown.h"
#include "data/state.h"
#include "play/africa_supply.h"
#include "play/phases.h"
#include "play/placement.h"
#include "play/state.h"
#include "play/supply.h"
#include "play/supply_fixture.h"

namespace game {
namespace {

using testing_support::screen;
using testing_support::supply_fixture;

// Adds the supply globals to the shared fixture. They outlive a test, so both SetUp and TearDown
// return them to the idle state: no extra source lost, no fleet chosen and no destination.
class supply : public supply_fixture {
 protected:
  void SetUp() override {
    supply_fixture::SetUp();
    // With all bits set no extra source has been lost yet; a cleared bit marks one that is gone.
    extra_source_flags = 255;
    supply_fleet = nullptr;
    supply_dest_col = supply_dest_row = 255;
    africa_budget = 0;
  }
  void TearDown() override {
    // A test that stops at a failed assertion may leave the search maps allocated, so they are
    // released here as well.
    free_supply_maps();
    extra_source_flags = 255;
    supply_fleet = nullptr;
    supply_fleet_reset();
    supply_fixture::TearDown();
  }
  static void supply_fleet_reset() {
    supply_dest_col = supply_dest_row = 255;
    move_combat_work = move_combat_work_record{};
  }
};

// Each row is asked twice, once through check_supply with maps allocated by the test and once
// through the wrapper functions without them.
TEST_F(supply, SpecialSourcesAndPlainPathsByTheHexesControllers) {
  struct special_case {
    const char* what;
    int col, row;
    void (*arrange)();
    int nation, nationality, special, expected;
  };
  const special_case cases[] = {
      {"a Fortress for anybody", 10, 10, [] { land(10, 10, 1, 1, landform_fortress); }, 5, 5, 1, 1},
      {"a Fortress without the special sources", 10, 10, [] { land(10, 10, 1, 1, landform_fortress); }, 5, 5, 0, 0},
      {"an Island Fort of an Axis controller", 10, 10, [] { land(10, 10, 6, 6, landform_island_fort); }, 6, 6, 1, 1},
      {"an Allied Island Fort while Britain holds Gibraltar", 10, 10,
       [] {
         land(10, 10, 2, 2, landform_island_fort);
         // Gibraltar alone is enough for the Allied fort. In the next case all three places are
         // under a German controller, and the answer drops to 0.
         land(4, 26, 2, 2);
       },
       2, 2, 1, 1},
      {"an Allied Island Fort with Gibraltar, Suez and Alexandria Axis-held", 10, 10,
       [] {
         land(10, 10, 2, 2, landform_island_fort);
         land(4, 26, 2, 5);
         land(33, 38, 30, 5);
         land(31, 37, 30, 5);
       },
       2, 2, 1, 0},
      {"a hex of the box", 1, 1, [] { land(1, 1, 3); }, 3, 3, 1, 1},
      {"a Greek island", 10, 10, [] { land(10, 10, 11, 11, landform_island); }, 11, 11, 1, 1},
      {"a Greek island for Britain", 10, 10, [] { land(10, 10, 11, 11, landform_island); }, 2, 2, 1, 0},
      {"a Greek hex of the island row", 27, 32, [] { land(27, 32, 11); }, 11, 11, 1, 1},
      {"the hex beside a Greek Athens", 25, 29,
       [] {
         land(25, 29, 11);
         land(26, 29, 11);
       },
       11, 11, 1, 1},
      {"the hex beside a taken Athens", 25, 29,
       [] {
         land(25, 29, 11);
         // Owner 11 with controller 5 is a taken Athens: the neighbouring hex loses its supply
         // although the owner is unchanged.
         land(26, 29, 11, 5);
       },
       11, 11, 1, 0},
      {"off the map", 51, 0, [] {}, 1, 1, 1, 0},
      {"a French hex joined to Paris", 10, 10, [] { land_block(10, 13, 10, 14, 1); }, 1, 1, 0, 1},
      {"a French hex cut off", 10, 10, [] { land(10, 10, 1); }, 1, 1, 1, 0},
  };
  for (const special_case& c : cases) {
    SCOPED_TRACE(c.what);
    hex_map = {};
    c.arrange();
    alloc_supply_maps(1);
    EXPECT_EQ(check_supply(c.col, c.row, c.nation, c.nationality, c.special), c.expected);
    // Freed before the wrappers run, so that they have to manage the maps themselves; the null
    // barred_hexes at the end shows they left nothing allocated.
    free_supply_maps();
    EXPECT_EQ(c.special != 0 ? hex_in_supply_special(c.col, c.row, c.nation, c.nationality)
                             : hex_in_supply(c.col, c.row, c.nation, c.nationality),
              c.expected);
    EXPECT_EQ(barred_hexes, nullptr);
  }
}

TEST_F(supply, EachSearchStartsFromAClearedBarredMap) {
  land_block(10, 13, 10, 14, 1);
  // One allocation serves all three searches, so the clearing has to happen inside check_supply.
  // Otherwise marks left by the first would bar hexes the second and third need.
  alloc_supply_maps(0);
  // The second search crosses the hexes the first one marked.
  EXPECT_EQ(check_supply(10, 10, 1, 1, 0), 1);
  EXPECT_EQ(check_supply(11, 10, 1, 1, 0), 1);
  EXPECT_EQ(check_supply(10, 11, 1, 1, 0), 1);
}

TEST_F(supply, TheGermanExtraSourceIsLostForGoodOnceSuppliedThroughAnother) {
  // This hex is the extra source that bit 0 of extra_source_flags stands for, and (25, 10) beside
  // it draws on it.
  land(24, 9, 5);
  land(25, 10, 5);
  EXPECT_EQ(hex_in_supply(25, 10, 5, 5), 1);  // through the extra source
  update_extra_sources();
  EXPECT_EQ(extra_source_flags, 255);  // (24, 9) reaches no other source
  land_block(20, 24, 8, 9, 5);         // now it reaches (20, 8)
  update_extra_sources();
  // Only bit 0 goes; bit 1, for another source, is untouched.
  EXPECT_EQ(extra_source_flags & 1, 0);
  EXPECT_EQ(extra_source_flags & 2, 2);
  EXPECT_EQ(excluded_extra_source, 0);
  // Cuts the link to (20, 8) again but leaves (24, 9) and (25, 10) joined, as they were when the
  // first check gave 1. The final 0 therefore comes from the lost flag alone.
  for (int c = 20; c <= 23; ++c) {
    for (int r = 8; r <= 9; ++r) hex_map[c][r] = {};
  }
  update_extra_sources();
  EXPECT_EQ(extra_source_flags & 1, 0);  // the lost connection does not bring it back
  EXPECT_EQ(hex_in_supply(25, 10, 5, 5), 0);
}

TEST_F(supply, ALibyanStackGivesTheAfricaClassToGermanUnitsOnly) {
  load_hex_map();
  phasing_side = 2;
  // put() adds on top, so the order of the calls sets the order of the stack. The lent counter
  // goes on last and lies above both, so the search is asked for nation 5 with nationality 6.
  for (bool german_on_top : {false, true}) {
    SCOPED_TRACE(german_on_top ? "German on top" : "Italian on top");
    unit_node* german = nullptr;
    unit_node* italian = nullptr;
    if (german_on_top) {
      italian = put(17, 35, kind_ground, 6);
      german = put(17, 35, kind_ground, 5);
    } else {
      german = put(17, 35, kind_ground, 5);
      italian = put(17, 35, kind_ground, 6);
    }
    unit_node* lent = put(17, 35, kind_ground, 6);
    lent->nation = 5;  // an Italian unit lent to Germany stays in the plain class
    alloc_supply_maps(1);
    // The search reports through this flag that it went by an African port, so it starts from 0 to
    // make the 1 meaningful.
    africa_port_used = 0;
    ASSERT_EQ(check_supply(17, 35, hex_map[17][35].units->nation, hex_map[17][35].units->nationality, 1), 1);
    EXPECT_EQ(africa_port_used, 1);
    // The class is offered to the whole stack, but only the counter with German nationality takes
    // it; the Italian and the lent one are marked plainly supplied.
    mark_stack_supply(17, 35, supply_africa_a);
    free_supply_maps();
    EXPECT_EQ(german->supply, supply_africa_a);
    EXPECT_EQ(italian->supply, supply_supplied);
    EXPECT_EQ(lent->supply, supply_supplied);
    // Both passes use the same hex, so the first stack has to go before the second is built.
    free_unit_list(hex_map[17][35].units);
  }
}

TEST_F(supply, TheAfricaBudgetWithMaltaAlliedAndItalian) {
  load_hex_map();
  phasing_side = 2;
  // The two units make 18 factors, more than the budget of 15, so the player has to choose between
  // them.
  unit_node* big = make(kind_ground, 5, 10);
  unit_node* small = make(kind_ground, 5, 8);
  auto place = [&] {
    big->next = hex_map[17][35].units;
    hex_map[17][35].units = big;
    small->next = hex_map[16][35].units;
    hex_map[16][35].units = small;
  };
  place();
  put(malta_col, malta_row, kind_naval, 2, 3);  // Allied naval factors at Malta
  phase = 6;
  step = 1;
  check_supply_phase();
  ASSERT_EQ(phase, 6);
  ASSERT_EQ(step, 6);
  EXPECT_EQ(africa_budget, 15);
  EXPECT_EQ(screen.prompts.back(), "Select up to 15 factors' worth of purple-outlined units in Africa to put in supply");
  EXPECT_EQ(big->selected, 1);
  EXPECT_EQ(small->selected, 1);
  click_africa_supply(1, 17, 35, 1);
  EXPECT_EQ(big->selected, 0);
  // The 10-factor unit is paid for, 15 to 5. The 8-factor one no longer fits, and its refusal must
  // leave both the selection and the budget alone.
  EXPECT_EQ(africa_budget, 5);
  screen.prompts.clear();
  click_africa_supply(1, 16, 35, 1);  // 8 factors over the 5 left
  EXPECT_EQ(small->selected, 1);
  EXPECT_EQ(africa_budget, 5);
  EXPECT_EQ(screen.prompts.front(), get_mess_text(4));
  screen.answer_yes = false;
  end_africa_supply();
  EXPECT_EQ(screen.questions.back(), "You can supply more German factors in Africa; do you wish to?");
  EXPECT_EQ(big->supply, supply_supplied);
  // Ending the step settles both units: the one paid for becomes supplied, while the one still
  // selected keeps the Africa class.
  EXPECT_EQ(small->supply, supply_africa_a);  // outside the budget for this turn
  EXPECT_EQ(phase, 6);
  EXPECT_EQ(step, 4);

  // With Malta Italian no Africa step is shown and every German unit there is supplied.
  set_hex_controller(hex_map[malta_col][malta_row], 6);
  phase = 6;
  step = 1;
  // Empties the recorded screen and resets its answers, so that nothing from the first half
  // carries over.
  screen = {};
  check_supply_phase();
  EXPECT_EQ(step, 4);
  // The test has not removed the British fleet from Malta; the change of controller is what lifts
  // the limit.
  EXPECT_EQ(big->supply, supply_supplied);
  EXPECT_EQ(small->supply, supply_supplied);
  EXPECT_EQ(africa_budget, 0);
}

TEST_F(supply, ReturningUnitsNeedAFriendlyHexOrNeighbourOrSupply) {
  struct return_case {
    const char* what;
    void (*arrange)();
    int expected;
  };
  const return_case cases[] = {
      {"the nation's own hex", [] { set_hex_controller(hex_map[10][10], 1); }, 1},
      {"an ally's hex next to it", [] { land(11, 10, 2); }, 1},
      {"only neutral land around", [] {}, 0},
      {"a French infantry unit next to it", [] { put(11, 10, kind_ground, 1); }, 1},
      {"only a French airborne unit next to it",
       [] { put(11, 10, kind_ground, 1)->type_rec->ground_class = class_airborne; }, 0},
      {"a Fortress", [] { set_hex_landform(hex_map[10][10], landform_fortress); }, 1},
  };
  for (const return_case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // Nine hexes of a nation that is neither friend nor enemy surround (10, 10). They are laid
    // first so that arrange can overwrite one of them.
    land_block(9, 11, 9, 11, 20);  // a neutral minor's land
    c.arrange();
    EXPECT_EQ(hex_supplied_or_friendly(10, 10, 1, 1), c.expected);
    // The flag has to be back at 0 after the call, or it would affect the next search.
    EXPECT_EQ(supply_start_not_source, 0);
  }
}

// A German port cut off from every source with three unsupplied units along a road from it,
// and a German fleet in supply at (20, 8).
class fleet_runs : public supply {
 protected:
  // Extends the supply set-up to phase 6, step 5. Fleet and port share the West front, so the sea
  // way is open, and units[0] stands in the port itself with the other two along the road.
  void SetUp() override {
    supply::SetUp();
    land(20, 8, 5);
    set_water(20, 8, front_west);
    land_block(26, 28, 13, 13, 5);
    hex_map[26][13].terrain |= terrain_port;
    set_water(26, 13, front_west);
    for (int c = 26; c <= 28; ++c) {
      units[c - 26] = put(c, 13, kind_ground, 5);
      units[c - 26]->supply = supply_unsupplied;
    }
    fleet = put(20, 8, kind_naval, 5, 3);
    // Selected is the outline of a fleet that may still make a run; the tests below see it cleared
    // once the fleet is used up.
    fleet->selected = 1;
    phasing_side = 2;
    phase = 6;
    step = 5;
  }

 public:
  // Public because the refusal lambdas reach these members through a fleet_runs reference, which
  // protected access from a derived test class does not allow.
  unit_node* fleet = nullptr;
  unit_node* units[3] = {};
};

// A run is a fixed series of clicks: the fleet, the destination port, then one unit for each
// factor.
TEST_F(fleet_runs, AFleetSuppliesOneUnitPerFactorAndMayRunAgainWithWhatIsLeft) {
  click_fleet_supply(1, 20, 8, 1);
  ASSERT_EQ(supply_fleet, fleet);
  click_fleet_supply(1, 26, 13, 1);
  ASSERT_EQ(supply_dest_col, 26);
  // Bit 0 of the marks shows the port as the current destination, and it is cleared when the run
  // ends.
  EXPECT_EQ(hex_map[26][13].marks & 1, 1);
  EXPECT_EQ(screen.prompts.back(), "This fleet may supply up to 3 more units; Select each one now");
  click_fleet_supply(1, 27, 13, 1);
  EXPECT_EQ(units[1]->supply, supply_supplied);
  EXPECT_EQ(units[1]->supply_port_col, 26);
  EXPECT_EQ(screen.prompts.back(), "This fleet may supply 2 more units; Select each one now");
  screen.answer_yes = true;
  click_fleet_supply(1, 20, 8, 1);  // the fleet's own hex ends the run
  EXPECT_EQ(screen.questions.back(), "This fleet can supply 2 more units. End its supply run?");
  EXPECT_EQ(supply_fleet, nullptr);
  // One of the 3 factors is spent. The rest is stored on the fleet, which stays selected so that
  // it can be chosen again.
  EXPECT_EQ(fleet->supply_left, 2);
  EXPECT_EQ(fleet->selected, 1);
  EXPECT_EQ(hex_map[26][13].marks & 1, 0);
  // A second run of the same turn carries the two left.
  click_fleet_supply(1, 20, 8, 1);
  click_fleet_supply(1, 26, 13, 1);
  // The new run takes its capacity from what was left over and not from the 3 factors of the
  // counter.
  EXPECT_EQ(move_combat_work.run_capacity, 2);
  // The port is already the destination, so a second click on it means the unit standing there.
  click_fleet_supply(1, 26, 13, 1);
  click_fleet_supply(1, 28, 13, 1);
  EXPECT_EQ(units[0]->supply, supply_supplied);
  EXPECT_EQ(units[2]->supply, supply_supplied);
  EXPECT_EQ(supply_fleet, nullptr);  // used up
  EXPECT_EQ(fleet->selected, 0);
  // Spending the last factor ends the run by itself and marks the fleet as used.
  EXPECT_EQ(fleet->used, 1);
}

TEST_F(fleet_runs, RefusalsLeaveTheRunAsItWas) {
  struct refusal {
    const char* what;
    void (*arrange)(fleet_runs&);
    int col, row;
    const char* text;
  };
  const refusal cases[] = {
      {"a supplied unit", [](fleet_runs& t) { t.units[1]->supply = supply_supplied; }, 27, 13,
       "Select an unsupplied unit!"},
      {"a Soviet unit for a German fleet", [](fleet_runs& t) { t.units[1]->nationality = 4; }, 27, 13,
       "Russo-Allied cooperation prevents the supply of this unit."},
      {"a unit with no road to the port", [](fleet_runs&) {
         // The units are freed before the hex record is cleared, since clearing it drops the only
         // link to their list.
         free_unit_list(hex_map[27][13].units);
         hex_map[27][13] = {};
         land(24, 11, 5);
         put(24, 11, kind_ground, 5)->supply = supply_unsupplied;
       },
       24, 11, "No valid supply route, select another unit"},
  };
  for (const refusal& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.arrange(*this);
    click_fleet_supply(1, 20, 8, 1);
    click_fleet_supply(1, 26, 13, 1);
    click_fleet_supply(1, c.col, c.row, 1);
    ASSERT_FALSE(screen.refusals.empty());
    EXPECT_EQ(screen.refusals.back(), c.text);
    // A refused click costs no factor and keeps the fleet chosen, so the player can go straight on
    // to another unit.
    EXPECT_EQ(move_combat_work.run_left, 3);
    EXPECT_EQ(supply_fleet, fleet);
  }
}

TEST_F(fleet_runs, AFleetWaitingAtGibraltarTakesTheRunOverOnlyWhenFree) {
  struct relay_case {
    const char* what;
    int selected, used, nationality;
    // True only when the waiting fleet is selected, unused and German; each of the other rows
    // changes one of these three.
    bool relayed;
  };
  const relay_case cases[] = {
      {"an outlined unused German fleet", 1, 0, 5, true},
      {"a fleet out of supply", 0, 0, 5, false},
      {"a fleet that has made its run", 1, 1, 5, false},
      {"a fleet of the other side", 1, 0, 2, false},
  };
  for (const relay_case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // The two fleets differ in size, 9 against 4, so a supply_left of 4 after the relay shows that
    // the waiting fleet's factors count.
    fleet->type_rec->factors = 9;
    land(gibraltar_col, gibraltar_row, 2, 5);
    hex_map[gibraltar_col][gibraltar_row].terrain |= terrain_port;
    set_water(gibraltar_col, gibraltar_row, front_west);
    unit_node* waiting = put(gibraltar_col, gibraltar_row, kind_naval, c.nationality, 4);
    waiting->selected = static_cast<std::uint8_t>(c.selected);
    waiting->used = static_cast<std::uint8_t>(c.used);
    // The answer is always yes, so a run that is not handed over was decided by the rules and not
    // by the player.
    screen.answer_yes = true;
    click_fleet_supply(1, 20, 8, 1);
    click_fleet_supply(1, gibraltar_col, gibraltar_row, 1);
    if (c.relayed) {
      EXPECT_EQ(screen.questions.back(), "Do you wish to supply through Gibraltor?");
      EXPECT_EQ(supply_fleet, waiting);
      EXPECT_EQ(waiting->supply_left, 4);
      EXPECT_EQ(fleet->used, 1);
      EXPECT_EQ(fleet->selected, 0);
      // The fleet that takes over starts from Gibraltar with no destination yet, so the player has
      // to select its port next.
      EXPECT_EQ(supply_dest_col, 255);
      EXPECT_EQ(move_combat_work.fleet_col, gibraltar_col);
    } else {
      EXPECT_TRUE(screen.questions.empty());
      EXPECT_EQ(supply_fleet, fleet);
      EXPECT_EQ(supply_dest_col, gibraltar_col);  // Gibraltar is the destination
    }
  }
}

// check_land_supply returns 1 when units are unsupplied and opens the final supply phase, where a
// supplied fleet may still help.
TEST_F(fleet_runs, TheFinalCheckEliminatesWhatStaysUnsupplied) {
  phase = 9;
  step = 1;
  ASSERT_EQ(check_land_supply(), 1);
  EXPECT_EQ(phase, phase_final_supply);
  EXPECT_EQ(fleet->selected, 1);  // in supply: it may still carry supply
  screen.answer_yes = false;
  // A no returns 0 and removes nothing, so the player can go on supplying. Only a yes eliminates
  // the units, and the supplied fleet at (20, 8) stays.
  EXPECT_EQ(eliminate_unsupplied(), 0);
  EXPECT_EQ(screen.questions.back(), "Units are unsupplied and will be eliminated. OK?");
  EXPECT_EQ(count_units(27, 13), 1);
  screen.answer_yes = true;
  EXPECT_EQ(eliminate_unsupplied(), 1);
  EXPECT_EQ(count_units(27, 13), 0);
  EXPECT_EQ(count_units(20, 8), 1);
}

}  // namespace
}  // namespace game
