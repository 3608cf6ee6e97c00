// Placement at the set-up and in construction: every refusal, payment and taking back,
// fleets built over a year, force-pool counters, the US box and the set-up restrictions.
#include <gtest/gtest.h>

#include <string>

#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/messages.h"
#include "data/rules.h"
#include "platform/video.h"
#include "play/phases.h"
#include "play/placement.h"
#include "play/setup.h"
#include "play_fixture.h"

namespace game {
namespace {

using testing_support::play_test;
using testing_support::screen;
using testing_support::type_spec;

// Slots of every test group of a major.
enum test_slot : int {
  // The values are positions in major_types below: add_pool_counter looks a template up by slot,
  // so both lists must keep the same order.
  infantry = 0,   // 3 factors
  armor = 1,      // 4 factors
  airborne = 2,   // 2 factors
  air5 = 3,
  air2 = 4,
  air3 = 5,
  fleet9 = 6,
  fleet4 = 7,
};

// Entry i is the template of slot i. The factors matter to the sums in the tests: costs,
// allowances and the six-factor capital check are computed from them.
const std::vector<type_spec> major_types = {
    {kind_ground, 3, class_infantry}, {kind_ground, 4, class_armor}, {kind_ground, 2, class_airborne},
    {kind_air, 5}, {kind_air, 2}, {kind_air, 3}, {kind_naval, 9}, {kind_naval, 4}};

// Fixture that plays one nation at the counter palette. The usual order in a test is pool() to
// stock the force pool, at_palette() to enter the phase, pick() to choose a cell and click() to
// act on a hex; the results are then read from the hex stack, the pool and the recorded messages.
class Placement : public play_test {
 public:
  // Table-driven tests also call this themselves, after clean_state(), to start a row from fresh
  // data. The map is loaded before the groups and before find_hex, which reads it. Groups 7 and 8
  // are deliberately short, with two types and one, so that a slot past a group's end can be
  // tested.
  void SetUp() override {
    play_test::SetUp();
    load_hex_map();
    for (int g = 1; g <= 6; ++g) make_group(g, major_types);
    make_group(7, {{kind_ground, 1, class_infantry}, {kind_naval, 2}});
    make_group(8, {{kind_ground, 2, class_infantry}});
    nation_table[1].setup_order = 1;
    nation_table[2].setup_order = 1;
    nation_table[4].setup_order = 1;
    nation_table[5].setup_order = 2;
    nation_table[6].setup_order = 2;
    scenario = 1;
    turn_number = 2;
    // A German land hex without port or city, a German port, a French hex.
    plain = find_hex(5, false);
    // Differs from plain in having room for fleets and airbases, so naval tests click here and
    // tests of a missing port click plain.
    port = find_hex(5, true);
    french = find_hex(1, false);
  }

  struct hex {
    int col = -1, row = -1;
  };
  // Scans column by column and returns the first match, so a given map gives the same hex on each
  // run. The nation must both own and control the hex; ocean and capital hexes are passed over.
  // Finding nothing is reported as a failure and yields the default {-1, -1}.
  static hex find_hex(int nation, bool want_port) {
    for (int c = 0; c < map_cols; ++c) {
      for (int r = 0; r < map_rows; ++r) {
        const hex_record& h = hex_map[c][r];
        if (is_valid_hex(c, r) == 0 || hex_owner(h) != nation || hex_controller(h) != nation) continue;
        if (hex_landform(h) == landform_ocean || (h.terrain & terrain_capital) != 0) continue;
        const bool is_port = (h.terrain & terrain_port) != 0;
        const bool city = (h.terrain & (terrain_city | terrain_dual_city)) != 0;
        // A wanted port may also be a city, but a hex wanted without a port must have no city
        // either: a city would bring air room, and plain has to refuse air counters.
        if (is_port == want_port && (want_port || !city)) return {c, r};
      }
    }
    ADD_FAILURE() << "no hex of nation " << nation;
    return {};
  }

  // The nation at the palette of the given phase, with counters in its pool.
  static void at_palette(int nation, int with_phase) {
    // The palette reads its nation from build_work, so the whole record is rebuilt with a list of
    // one nation. setup_order is copied here, which is why tests set it in nation_table
    // beforehand. Counters may still be added to the pool afterwards, because pick() refreshes the
    // cells again.
    phase = with_phase;
    step = with_phase == phase_construction ? 1 : 0;
    build_work = {};
    build_work.list[0] = {static_cast<std::int16_t>(nation), static_cast<std::int16_t>(nation_table[static_cast<std::size_t>(nation)].setup_order)};
    build_work.count = 1;
    build_work.nation = nation;
    build_work.record = &nation_table[static_cast<std::size_t>(nation)];
    refresh_palette_after_change();
  }
  // A failed ASSERT inside a helper leaves the helper and not the test, so a counter that could
  // not be made shows up as a recorded failure while the caller goes on.
  static void pool(int nation, int slot, int count) {
    for (int i = 0; i < count; ++i) ASSERT_NE(add_pool_counter(nation, slot), nullptr);
  }
  // Picks the palette cell of the slot (through the air-factor choice for air).
  static bool pick(int slot) {
    // The cells are rebuilt first, since the pool or the allowances may have changed after the
    // last refresh.
    refresh_palette_after_change();
    for (int i = 0; i < build_work.cell_count; ++i) {
      // The air cell is skipped even when it shows the wanted slot: selecting it opens the choice
      // of air factors instead of picking a counter.
      if (build_work.cell_slots[static_cast<std::size_t>(i)] == slot && i != build_work.air_cell) {
        select_palette_cell(4, i);
        return true;
      }
    }
    // Without an air cell the slot is not on offer, and the caller's ASSERT_TRUE reports it.
    // Otherwise the air cell is selected and the search runs again over the cells this leaves, now
    // with the air counters by factor.
    if (build_work.air_cell == no_cell) return false;
    select_palette_cell(4, build_work.air_cell);
    for (int i = 0; i < build_work.cell_count; ++i) {
      if (build_work.cell_slots[static_cast<std::size_t>(i)] == slot) {
        select_palette_cell(4, i);
        return true;
      }
    }
    return false;
  }
  static void click(hex h) { dispatch_hex_click(1, h.col, h.row, 1); }
  // Head of the hex's linked stack, null when the hex is empty. A counter placed later lies in
  // front of the earlier ones.
  static const unit_node* top(hex h) { return hex_map[h.col][h.row].units; }
  static void set_controller(hex h, int nation) { set_hex_controller(hex_map[h.col][h.row], nation); }

  hex plain, port, french;
};

TEST_F(Placement, ASetUpPlacementTakesTheCounterAndItsAllowance) {
  // Two counters, so that the first placement leaves one behind and the second empties the slot;
  // the pick behaves differently in the two cases.
  pool(5, infantry, 2);
  pool(5, air5, 1);
  nation_table[5].air_left = 5;
  at_palette(5, phase_setup);
  ASSERT_TRUE(pick(infantry));
  click(plain);
  ASSERT_NE(top(plain), nullptr);
  EXPECT_EQ(top(plain)->type, infantry);
  EXPECT_EQ(slot_size(5, infantry), 1);
  // selected_cell counts from 1: the infantry cell has index 0 and reads as 1, while 0 means that
  // nothing is picked.
  EXPECT_EQ(build_work.selected_cell, 1);  // the slot is not empty: the pick stays
  // No new pick is needed here, because the first one is still held. Taking the last counter then
  // drops it.
  click(plain);
  EXPECT_EQ(slot_size(5, infantry), 0);
  EXPECT_EQ(build_work.selected_cell, 0);
  // Air at the port city: the allowance goes down by the counter's factors.
  const hex berlin{20, 11};
  ASSERT_TRUE(pick(air5));
  click(berlin);
  // The allowance of 5 minus the counter's 5 factors leaves 0.
  EXPECT_EQ(nation_table[5].air_left, 0);
  EXPECT_EQ(top(berlin)->type, air5);
  EXPECT_EQ(build_work.air_cell, no_cell);  // nothing left to offer
}

// A refusal can show itself in three ways: a prompt, a bad-click text or plain silence. Each row
// names both texts, so an unexpected message fails as well as a missing one.
TEST_F(Placement, RefusalsOfTheSetUp) {
  struct refusal {
    const char* what;
    int nation, slot;
    int col, row;       // -1: the plain German hex
    int controller;     // given to the hex first (0 keep)
    const char* prompt; // "" silent
    const char* bad;    // bad-click text, "" none
  };
  const refusal cases[] = {
      {"Quattara Depression", 5, infantry, 29, 39, 5, "", "You may not set up in the Quattara Depression"},
      {"no air room", 5, air5, -1, 0, 0, "Aborted: Air Stacking Limit", ""},
      {"no naval room", 5, fleet9, -1, 0, 0, "Aborted: Naval Stacking Limit", ""},
      {"not the nation's hex", 5, infantry, -1, 0, 1, "", ""},
      {"only naval and air at (5,1)", 5, infantry, 5, 1, 5, "", ""},
  };
  for (const refusal& c : cases) {
    SCOPED_TRACE(c.what);
    // One fixture object serves the whole table, so the state is torn down and rebuilt by hand;
    // otherwise a row would inherit the controllers and pools of the row before it.
    clean_state();
    SetUp();
    pool(c.nation, c.slot, 1);
    // The allowances cover the 5-factor air counter and the 9-factor fleet. Both are therefore
    // offered by the palette, and it is the hex that refuses them.
    nation_table[5].air_left = 5;
    nation_table[5].naval_left = 9;
    at_palette(c.nation, phase_setup);
    const hex h = c.col < 0 ? plain : hex{c.col, c.row};
    if (c.controller != 0) set_controller(h, c.controller);
    // Cleared as late as possible, so that back() below can report just what the pick and the
    // click produced.
    screen.prompts.clear();
    screen.refusals.clear();
    ASSERT_TRUE(pick(c.slot));
    click(h);
    EXPECT_EQ(top(h), nullptr);
    // A refused counter must still be in the pool, not lost between pool and map.
    EXPECT_EQ(slot_size(c.nation, c.slot), 1);
    EXPECT_EQ(screen.prompts.empty() ? "" : screen.prompts.back(), std::string(c.prompt));
    EXPECT_EQ(screen.refusals.empty() ? "" : screen.refusals.back(), std::string(c.bad));
  }
}

TEST_F(Placement, StackingAirbasesAndTheRegionAreRefused) {
  pool(5, infantry, 3);
  pool(5, airborne, 1);
  at_palette(5, phase_setup);
  ASSERT_TRUE(pick(infantry));
  click(plain);
  click(plain);
  click(plain);
  // Two infantry fill the hex and the third click leaves the stack unchanged. The third counter
  // stays in the pool, which lets infantry be picked again at the end of this test.
  EXPECT_EQ(stack_size(plain.col, plain.row), 2);
  EXPECT_EQ(screen.prompts.back(), "Aborted: Ground Stacking Limit");
  ASSERT_TRUE(pick(airborne));  // airborne units do not count against the limit
  click(plain);
  EXPECT_EQ(stack_size(plain.col, plain.row), 3);

  // A second airbase in one hex.
  for (int i = 0; i < 2; ++i) {
    // The test groups have no airbase template, so the airbases are built by hand. They hang in
    // the nation's own airbases list and not in slots, yet the palette offers them under
    // airbase_slot.
    unit_node* base = new_unit_node();
    base->kind = kind_airbase;
    base->type = airbase_slot;
    base->nationality = base->nation = 5;
    base->next = nation_table[5].airbases;
    nation_table[5].airbases = base;
  }
  ASSERT_TRUE(pick(airbase_slot));
  click(port);
  ASSERT_TRUE(pick(airbase_slot));
  click(port);
  // The second click is refused, so one airbase remains. The counters differ from ground units
  // here: it is the presence of another airbase that counts, not the number of units.
  EXPECT_EQ(stack_size(port.col, port.row), 1);
  EXPECT_EQ(screen.prompts.back(), "Aborted: Airbase already present");

  // Germany may not set up in the region of the 1939 start.
  set_hex_flags(hex_map[french.col][french.row], flag_region);
  // Control goes to Germany first, so that the region flag is what refuses the click and not the
  // French ownership of the hex.
  set_controller(french, 5);
  ASSERT_TRUE(pick(infantry));
  click(french);
  EXPECT_EQ(top(french), nullptr);
}

TEST_F(Placement, SetUpOnlyPlacesOfTheFreeFrenchAndFinland) {
  scenario = 3;
  // Neither nation has a set-up order in the fixture, and at_palette copies the order into the
  // palette's list.
  nation_table[41].setup_order = 1;
  nation_table[10].setup_order = 2;
  pool(41, 0, 1);
  pool(10, 0, 1);
  at_palette(41, phase_setup);
  set_controller(french, 41);
  ASSERT_TRUE(pick(0));
  // The French hex is simply the first one on the map. The check is made if it lies off the
  // Mediterranean front, where the rule applies; on that front the placement would be legal.
  if ((land_fronts(hex_map[french.col][french.row]) & front_med) == 0) {
    click(french);
    EXPECT_EQ(screen.prompts.back(), "Free French must be setup on the Mediterranean Front");
    EXPECT_EQ(top(french), nullptr);
  }
  at_palette(10, phase_setup);
  // Control of the hex is not enough for this nation: it now holds plain, but the hex is still
  // German by ownership.
  set_controller(plain, 10);
  ASSERT_TRUE(pick(0));
  click(plain);
  EXPECT_EQ(screen.prompts.back(), "Finnish units must be set up in Finland.");
  EXPECT_EQ(top(plain), nullptr);
}

// Adds what building needs to the set-up fixture: a turn, a phasing side, money and spare markers
// for fleets under construction. The round 100 BRPs make the sums easy to follow, as in 100 - 8 =
// 92 for an armour counter.
class Construction : public Placement {
 public:
  // The hex a table row clicks. It starts as plain, and a row's arrange step may point it
  // elsewhere.
  hex target;
  void SetUp() override {
    Placement::SetUp();
    turn_number = 6;
    phasing_side = 2;
    nation_table[5].brp_total = 100;
    nation_table[5].spending_limit = 100;
    make_construction_spares(3);
  }
};

// Each row sets up an otherwise possible build and spoils it in one respect. Afterwards the map,
// the pool and the money must be as before, whether the refusal has a text or not.
TEST_F(Construction, RefusalsWithTheirTexts) {
  struct refusal {
    const char* what;
    int nation, slot;
    // A plain function pointer takes lambdas without captures, so the fixture is handed in as an
    // argument.
    void (*arrange)(Construction&);
    const char* prompt;
    const char* bad;
  };
  const refusal cases[] = {
      {"another nation's country", 5, infantry,
       [](Construction& t) { t.target = t.french; t.set_controller(t.french, 5); },
       "You can only build in your own country", ""},
      {"Free French outside Britain", 41, 0,
       [](Construction& t) { t.target = t.french; t.set_controller(t.french, 41); },
       "Free French must be constructed in Britain", ""},
      {"a controller of another alignment", 5, infantry,
       [](Construction& t) {
         // Nation 12 is given a status and a controlling major before it receives the hex. Germany
         // still owns plain, so the own-country rule is met and the controller of the hex decides.
         nation_table[12].status = status_minor_ally;
         nation_table[12].controller = 5;
         nation_table[12].setup_order = 4;
         t.set_controller(t.plain, 12);
       },
       "You must control the hex you are building in", ""},
      {"an enemy zone of control", 5, infantry,
       [](Construction& t) {
         // Soviet armour at war with Germany across a land side of the hex.
         nation_table[4].relations[5] = relation_at_war;
         // Relations are stored per direction, so war is entered on both sides.
         nation_table[5].relations[4] = relation_at_war;
         const hex_record& h = hex_map[t.plain.col][t.plain.row];
         // Looks for the first land side of the hex and puts the tank just across it. A neighbour
         // reached over another kind of side would not serve to show a zone of control.
         for (int d = 1; d <= 6; ++d) {
           if (!has_side(land_sides(h), d)) continue;
           int c = t.plain.col, r = t.plain.row;
           step_hex(c, r, d);
           unit_node* tank = add_pool_counter(4, armor);
           // add_pool_counter puts the new counter at the head of its slot list. It has to be
           // unlinked before it goes to the map, or its one next pointer would belong to two
           // lists.
           nation_table[4].slots[armor] = tank->next;
           tank->nation = 4;
           tank->next = hex_map[c][r].units;
           hex_map[c][r].units = tank;
           break;
         }
       },
       "", "You cannot build in an enemy ZOC"},
      {"conquered this turn", 5, infantry,
       [](Construction& t) {
         // The USSR held it when the turn began; a fortress flag stands beside it.
         hex_map[t.plain.col][t.plain.row].start_control = 4u | (1u << 6);
         // Germany controls the hex now; what matters is who held it at the start of the turn and
         // that this nation is an enemy.
         nation_table[4].relations[5] = relation_at_war;
         nation_table[5].relations[4] = relation_at_war;
       },
       "You cannot build in a hex conquered this turn", ""},
      {"a minor's fleet", 20, 1,
       [](Construction& t) {
         // Everything else the build needs is granted: an ally's status, an order, supply, a port
         // of its own and 9 naval factors for a 2-factor fleet. What remains is the rule against
         // minors' fleets.
         nation_table[20].status = status_minor_ally;
         nation_table[20].controller = 5;
         nation_table[20].setup_order = 2;
         nation_table[20].naval_left = 9;
         nation_table[20].relations[5] = relation_allied;  // in supply through the German sources
         t.target = t.port;
         t.set_controller(t.port, 20);
         set_hex_owner(hex_map[t.port.col][t.port.row], 20);
       },
       "", "Minor countries can not rebuild naval units."},
      {"fewer than 9 factors of losses", 5, fleet4,
       [](Construction& t) { nation_table[5].naval_left = 4; t.target = t.port; }, "",
       "You must have 9 factors of losses before you may rebuild fleets"},
      {"not a 9-factor fleet", 5, fleet4,
       [](Construction& t) { nation_table[5].naval_left = 9; t.target = t.port; },
       "You must build 9-factor fleets", ""},
      {"not enough BRPs", 5, armor, [](Construction&) { nation_table[5].brp_total = 7; }, "",
       "You do not have enough spendable BRPs to build this unit"},
      {"over the spending limit", 5, armor,
       [](Construction&) { nation_table[5].spent = 95; }, "",
       "You do not have enough spendable BRPs to build this unit"},
      {"a naval counter away from a port", 5, fleet9,
       [](Construction&) { nation_table[5].naval_left = 9; }, "", ""},  // silent
  };
  for (const refusal& c : cases) {
    SCOPED_TRACE(c.what);
    clean_state();
    // A virtual call: the construction version runs, so money and spare markers are renewed for
    // the row too.
    SetUp();
    target = plain;
    pool(c.nation, c.slot, 1);
    // Runs before at_palette, which copies the set-up order that some rows assign here.
    c.arrange(*this);
    at_palette(c.nation, phase_construction);
    screen.prompts.clear();
    screen.refusals.clear();
    ASSERT_TRUE(pick(c.slot));
    click(target);
    EXPECT_EQ(top(target), nullptr);
    EXPECT_EQ(slot_size(c.nation, c.slot), 1);
    // One row starts with 95 already spent: a 4-factor armour counter costs 8, and 95 + 8 = 103 is
    // over the limit of 100. The refusal must leave the 95 alone. The row with 7 BRPs misses the
    // same cost of 8 by one.
    EXPECT_EQ(nation_table[5].spent, c.nation == 5 && std::string(c.what) == "over the spending limit" ? 95 : 0);
    EXPECT_EQ(screen.prompts.empty() ? "" : screen.prompts.back(), std::string(c.prompt));
    EXPECT_EQ(screen.refusals.empty() ? "" : screen.refusals.back(), std::string(c.bad));
  }
}

TEST_F(Construction, MaltaAndAngloFrenchCooperation) {
  phasing_side = 1;
  nation_table[2].brp_total = nation_table[2].spending_limit = 100;
  nation_table[1].brp_total = nation_table[1].spending_limit = 100;
  pool(2, infantry, 1);
  at_palette(2, phase_construction);
  // Makes sure that the refusal below is not about ownership: Malta is British and
  // British-controlled, and still does not count as the home country for building.
  ASSERT_EQ(hex_owner(hex_map[malta_col][malta_row]), 2);
  set_hex_controller(hex_map[malta_col][malta_row], 2);
  ASSERT_TRUE(pick(infantry));
  click({malta_col, malta_row});
  EXPECT_EQ(screen.prompts.back(), "You must build in your country only");
  EXPECT_EQ(slot_size(2, infantry), 1);

  // A British unit in a French hex bars French building there before 1942.
  unit_node* british = new_unit_node();
  british->kind = kind_ground;
  british->nationality = british->nation = 2;
  // The unit goes straight onto the map, past the placement rules, because its presence in the
  // French hex is the condition under test.
  hex_map[french.col][french.row].units = british;
  pool(1, infantry, 1);
  at_palette(1, phase_construction);
  ASSERT_TRUE(pick(infantry));
  click(french);
  EXPECT_EQ(screen.prompts.back(), "You must build within Anglo-French Cooperation restrictions");
  EXPECT_EQ(slot_size(1, infantry), 1);
}

TEST_F(Construction, PaymentAndTakingBackInTheSameStep) {
  pool(5, armor, 1);
  at_palette(5, phase_construction);
  ASSERT_TRUE(pick(armor));
  click(plain);
  ASSERT_NE(top(plain), nullptr);
  // Armour costs 2 BRPs a factor: 4 factors make 8, and 100 - 8 = 92. The same 8 is counted
  // against the spending limit.
  EXPECT_EQ(nation_table[5].brp_total, 92);
  EXPECT_EQ(nation_table[5].spent, 8);
  // While the counter stands on the map its col field carries this mark. It is what tells a
  // counter of the current step, which may be taken back, from an older one.
  EXPECT_EQ(top(plain)->col, built_this_step);
  // Placing the last armour counter emptied the slot and dropped the pick, which turns the next
  // click into a taking back.
  click(plain);  // no pick: the counter comes back and is refunded
  EXPECT_EQ(top(plain), nullptr);
  EXPECT_EQ(slot_size(5, armor), 1);
  EXPECT_EQ(nation_table[5].brp_total, 100);
  EXPECT_EQ(nation_table[5].spent, 0);

  // A counter set up earlier cannot be taken back.
  unit_node* old = new_unit_node();
  old->kind = kind_ground;
  old->nationality = old->nation = 5;
  hex_map[plain.col][plain.row].units = old;
  click(plain);
  EXPECT_EQ(top(plain), old);
}

TEST_F(Construction, ACounterBuiltInAnEarlierStepStaysAndIsNotRefunded) {
  pool(5, armor, 2);
  nation_table[5].naval_left = 9;
  pool(5, fleet9, 1);
  // With no ready fleet the 9-factor counter goes under construction instead of onto the map as a
  // fleet.
  ready_fleets[5] = 0;
  at_palette(5, phase_construction);
  ASSERT_TRUE(pick(armor));
  click(plain);
  ASSERT_TRUE(pick(fleet9));
  click(port);  // under construction for a year
  // The armour costs 8 and the fleet 9 x 3 = 27, so 100 - 35 = 65.
  ASSERT_EQ(nation_table[5].brp_total, 65);
  for (int t = 7; t <= 10; ++t) {  // the next construction steps, the fleet completing in the last
    SCOPED_TRACE(t);
    turn_number = t;
    phase = 7;
    // Entering the construction step anew ends the right to take back what was built before. On
    // turn 10, four turns after the build on turn 6, this call also completes the fleet.
    start_build_phase();
    ASSERT_EQ(phase, phase_construction);
    // Without a pick both clicks are attempts to take a counter back. One armour counter is still
    // in the pool, so a held pick could place it instead.
    build_work.selected_cell = 0;
    click(plain);
    click(port);
    ASSERT_NE(top(plain), nullptr);
    EXPECT_EQ(top(plain)->type, armor);
    EXPECT_EQ(nation_table[5].brp_total, 65);
  }
  ASSERT_NE(top(port), nullptr);
  EXPECT_EQ(top(port)->kind, kind_naval);
  // Taking a finished fleet back would raise this to 1; 0 shows that the clicks left the fleet
  // alone.
  EXPECT_EQ(ready_fleets[5], 0);
}

TEST_F(Construction, AMinorsNewUnitIsPaidAndRefundedByItsMajor) {
  nation_table[12].status = status_minor_ally;
  nation_table[12].controller = 5;
  nation_table[12].setup_order = 2;
  // Allied with its major, it draws supply from the German sources.
  nation_table[12].relations[5] = relation_allied;
  // The second direction of the alliance, as relations are kept separately for each side.
  nation_table[5].relations[12] = relation_allied;
  // Control and ownership both pass to the minor, since a build needs a controlled hex within the
  // nation's own country.
  set_controller(plain, 12);
  set_hex_owner(hex_map[plain.col][plain.row], 12);
  pool(12, 0, 1);
  at_palette(12, phase_construction);
  ASSERT_TRUE(pick(0));
  click(plain);
  ASSERT_NE(top(plain), nullptr);
  // The minor's infantry has 2 factors at 1 BRP each. The major pays: 100 - 2 = 98, and the taking
  // back returns the same 2 to it.
  EXPECT_EQ(nation_table[5].brp_total, 98);
  EXPECT_EQ(nation_table[5].spent, 2);
  click(plain);
  EXPECT_EQ(nation_table[5].brp_total, 100);
  EXPECT_EQ(nation_table[5].spent, 0);
}

TEST_F(Construction, SiberianTransferBuildsThreeFreeOnTurnTwelve) {
  phasing_side = 1;
  turn_number = 12;
  // The offer is a question to the player; the test screen is told to answer yes.
  screen.answer_yes = true;
  offer_siberian_transfer();
  ASSERT_EQ(siberian_transfer, 1);
  nation_table[4].brp_total = nation_table[4].spending_limit = 100;
  pool(4, infantry, 4);
  at_palette(4, phase_construction);
  std::vector<hex> used;
  // Walks along row 10 for four Soviet hexes. A different hex for each counter keeps the stacking
  // limit out of the test and lets the counters be taken back one by one.
  for (int c = 0; c < map_cols && used.size() < 4; ++c) {
    const hex h{c, 10};
    if (hex_owner(hex_map[c][10]) != 4 || hex_controller(hex_map[c][10]) != 4) continue;
    ASSERT_TRUE(pick(infantry));
    click(h);
    ASSERT_NE(top(h), nullptr);
    used.push_back(h);
  }
  ASSERT_EQ(used.size(), 4u);
  // The free builds are counted up to 3. The fourth infantry pays the normal price of 3 factors x
  // 1 BRP.
  EXPECT_EQ(siberian_builds, 3);
  EXPECT_EQ(nation_table[4].spent, 3);  // the fourth is charged
  // Taken back, the charged counter is refunded and a free one gives its free build back:
  // nothing is gained.
  build_work.selected_cell = 0;
  // The fourth counter goes back first: its 3 BRPs return and the count of free builds stays at 3.
  click(used[3]);
  EXPECT_EQ(nation_table[4].spent, 0);
  EXPECT_EQ(nation_table[4].brp_total, 100);
  click(used[0]);
  EXPECT_EQ(nation_table[4].spent, 0);
  EXPECT_EQ(nation_table[4].brp_total, 100);
  // Taking back a free counter lowers the count from 3 to 2 and pays nothing. A refund here would
  // turn free builds into money.
  EXPECT_EQ(siberian_builds, 2);
  ASSERT_TRUE(pick(infantry));
  click(used[0]);  // free again
  EXPECT_EQ(siberian_builds, 3);
  EXPECT_EQ(nation_table[4].brp_total, 100);
}

TEST_F(Construction, NewAirUnitsAreMarkedUntilCombined) {
  // The city is used because plain has no air room and would refuse the counter.
  const hex berlin{20, 11};
  pool(5, air2, 1);
  nation_table[5].air_left = 5;
  at_palette(5, phase_construction);
  ASSERT_TRUE(pick(air2));
  click(berlin);
  ASSERT_NE(top(berlin), nullptr);
  EXPECT_EQ(top(berlin)->moved, 63);
  EXPECT_EQ(top(berlin)->used, 111);
  // The allowance of 5 falls by the 2 factors built.
  EXPECT_EQ(nation_table[5].air_left, 3);
  // A 3 beside a German 2 finds its partner; an Italian 2 is no partner.
  EXPECT_EQ(find_air_partner(berlin.col, berlin.row, 3, 5), 1);
  // The return value just says whether a partner exists; the counter found is left in
  // combine_pair. Here 3 + 2 makes a 5-factor counter.
  EXPECT_EQ(combine_pair[0], top(berlin));
  EXPECT_EQ(find_air_partner(berlin.col, berlin.row, 3, 6), 0);
  EXPECT_EQ(find_air_partner(berlin.col, berlin.row, 5, 6), 1);
}

TEST_F(Construction, AFleetBuiltWithoutReadyFleetsComesAYearLater) {
  // Enough for two 9-factor fleets, which are built one turn apart to show that their clocks are
  // separate.
  nation_table[5].naval_left = 18;
  pool(5, fleet9, 2);
  ready_fleets[5] = 0;
  at_palette(5, phase_construction);
  ASSERT_TRUE(pick(fleet9));
  click(port);
  EXPECT_EQ(screen.prompts.back(), "Note: this Fleet will take one year to become operational");
  ASSERT_NE(top(port), nullptr);
  EXPECT_EQ(top(port)->kind, kind_construction);
  EXPECT_EQ(top(port)->type_rec->stage, 0);
  // The fleet is paid in full at the start: 100 - 27 = 73.
  EXPECT_EQ(nation_table[5].brp_total, 73);
  ASSERT_NE(pending_builds, nullptr);
  // Built on turn 6 and due four turns later, on turn 10.
  EXPECT_EQ(pending_builds->turn, 10);
  // A second fleet in the same hex one turn later.
  turn_number = 7;
  at_palette(5, phase_construction);
  ASSERT_TRUE(pick(fleet9));
  click(port);
  EXPECT_EQ(stack_size(port.col, port.row), 2);

  // Lists the hex as numbers: the stage of a marker, or 9 for a counter that is no longer one,
  // such as a finished fleet. Sorting makes the comparison independent of the order in the stack.
  auto stages = [this] {
    std::vector<int> s;
    for (const unit_node* u = top(port); u != nullptr; u = u->next) {
      s.push_back(u->kind == kind_construction ? u->type_rec->stage : 9);
    }
    std::sort(s.begin(), s.end());
    return s;
  };
  turn_number = 8;
  // The stage is the number of turns since the build: 8 - 6 = 2 for the first fleet and 8 - 7 = 1
  // for the second.
  advance_constructions(5);
  EXPECT_EQ(stages(), (std::vector<int>{1, 2}));  // each marker by its own build turn
  turn_number = 9;
  // One turn on, the stages are 9 - 6 = 3 and 9 - 7 = 2.
  advance_constructions(5);
  EXPECT_EQ(stages(), (std::vector<int>{2, 3}));
  // Germany builds nothing on turn 10: the construction step still brings the fleet.
  turn_number = 10;
  // No allowance and no counters are left, so the palette has nothing to offer. Completion must
  // not depend on there being something to build.
  nation_table[5].naval_left = 0;
  for (unit_node*& slot : nation_table[5].slots) free_unit_list(slot);
  // No U.S.S.R. in this game: the step's end asks for no Soviet surrender.
  nation_table[4].setup_order = 0;
  phase = 7;
  start_build_phase();
  EXPECT_EQ(stages(), (std::vector<int>{3, 9}));
  int pending = 0;
  for (const pending_build* b = pending_builds; b != nullptr; b = b->next) ++pending;
  // The first build is done and gone from the list; the second, due on turn 11, is still waiting.
  EXPECT_EQ(pending, 1);
  turn_number = 12;  // a missed turn does not lose the second one
  // Turn 12 is past the due turn 11, so completion has to accept a later turn and not just the
  // exact one.
  advance_constructions(5);
  EXPECT_EQ(stages(), (std::vector<int>{9, 9}));
  EXPECT_EQ(pending_builds, nullptr);
}

// Two fleets built in one port on turns 6 and 7; the first one's marker is lost. The second
// fleet keeps its own marker and its own pace, the first goes back to the pool.
TEST_F(Construction, TwoFleetsInOnePortEachFollowTheirOwnMarker) {
  nation_table[5].naval_left = 18;
  pool(5, fleet9, 2);
  ready_fleets[5] = 0;
  at_palette(5, phase_construction);
  ASSERT_TRUE(pick(fleet9));
  click(port);
  // New builds are put at the head of pending_builds, so the head right after a click is the
  // record of that click.
  const pending_build* first = pending_builds;
  ASSERT_NE(first, nullptr);
  unit_node* first_marker = hex_map[port.col][port.row].units;
  EXPECT_EQ(first->marker, first_marker);
  turn_number = 7;
  at_palette(5, phase_construction);
  ASSERT_TRUE(pick(fleet9));
  click(port);
  const pending_build* second = pending_builds;
  ASSERT_NE(second, first);
  unit_node* second_marker = hex_map[port.col][port.row].units;
  EXPECT_EQ(second->marker, second_marker);
  // Confirms the layout the next lines rely on: the newer marker lies directly on the older one.
  ASSERT_EQ(second_marker->next, first_marker);
  second_marker->next = first_marker->next;  // the first marker is lost
  // The marker becomes spare again while the first build's record still points to it. The loss
  // must therefore be found by looking in the hex, not by testing the pointer for null.
  first_marker->next = construction_pool;
  construction_pool = first_marker;

  turn_number = 8;
  advance_constructions(5);
  // The first record has been removed from behind the second without disturbing it.
  ASSERT_EQ(pending_builds, second);
  EXPECT_EQ(pending_builds->next, nullptr);
  // Built on turn 7, so due on 7 + 4 = 11.
  EXPECT_EQ(second->turn, 11);
  EXPECT_EQ(top(port), second_marker);
  EXPECT_EQ(second_marker->type_rec->stage, 1);  // a year from turn 7, not from turn 6
  EXPECT_EQ(slot_size(5, fleet9), 1);            // the first fleet is back in the pool
  // Both fleets used up the 18 factors; the one that returns gives its 9 back.
  EXPECT_EQ(nation_table[5].naval_left, 9);

  // The lost marker, spare again, becomes a third build's own: the second build's link
  // stays with its marker.
  at_palette(5, phase_construction);
  ASSERT_TRUE(pick(fleet9));
  click(port);
  // Spares are taken from the head of the list, where the lost marker was put last, so this build
  // receives exactly that one.
  EXPECT_EQ(pending_builds->marker, first_marker);
  EXPECT_EQ(second->marker, second_marker);
}

TEST_F(Construction, AFleetWithNoSpareMarkerIsRefusedBeforePayment) {
  nation_table[5].naval_left = 9;
  pool(5, fleet9, 1);
  ready_fleets[5] = 0;
  at_palette(5, phase_construction);
  // Hides the spare markers for the one click; the head is kept so that the list can be restored
  // afterwards.
  unit_node* const markers = construction_pool;
  construction_pool = nullptr;
  ASSERT_TRUE(pick(fleet9));
  click(port);
  construction_pool = markers;
  EXPECT_EQ(top(port), nullptr);
  EXPECT_EQ(slot_size(5, fleet9), 1);
  // The check for a marker has to come before the payment, or the refusal would have cost 27 BRPs
  // and 9 naval factors.
  EXPECT_EQ(nation_table[5].brp_total, 100);
  EXPECT_EQ(nation_table[5].naval_left, 9);
  EXPECT_EQ(pending_builds, nullptr);
  EXPECT_EQ(screen.prompts.back(), "No more fleets can be under construction");
}

TEST_F(Construction, AFleetWithReadyFleetsIsPlacedAtOnce) {
  nation_table[5].naval_left = 9;
  pool(5, fleet9, 1);
  ready_fleets[5] = 1;
  at_palette(5, phase_construction);
  ASSERT_TRUE(pick(fleet9));
  click(port);
  ASSERT_NE(top(port), nullptr);
  EXPECT_EQ(top(port)->kind, kind_naval);
  // Placing the fleet at once uses up the one ready fleet.
  EXPECT_EQ(ready_fleets[5], 0);
  EXPECT_EQ(nation_table[5].naval_left, 0);
  click(port);  // taken back: the fleet may be placed at once again
  EXPECT_EQ(ready_fleets[5], 1);
  EXPECT_EQ(nation_table[5].naval_left, 9);
}

TEST_F(Construction, AFleetWhoseMarkerWasLostReturnsToThePool) {
  nation_table[5].naval_left = 9;
  pool(5, fleet9, 1);
  at_palette(5, phase_construction);
  ASSERT_TRUE(pick(fleet9));
  click(port);
  unit_node* marker = hex_map[port.col][port.row].units;
  // Unlinks the marker as if it had been removed in play; the pending build keeps its record of
  // it.
  hex_map[port.col][port.row].units = marker->next;
  marker->next = construction_pool;
  construction_pool = marker;
  // Two turns before the fleet is due on turn 10: the loss is noticed on the next advance and not
  // first at completion.
  turn_number = 8;
  advance_constructions(5);
  EXPECT_EQ(pending_builds, nullptr);
  EXPECT_EQ(slot_size(5, fleet9), 1);
  EXPECT_EQ(nation_table[5].naval_left, 9);
}

// The row's factors show which group a nation draws from. Rows with made set to false cover a type
// past the end of the group and nation numbers at both ends of the range, where null must come
// back.
TEST_F(Placement, PoolCountersJoinTheirNationsCounterGroup) {
  struct group_case {
    int nation, type;
    bool made;
    int factors;
  };
  const group_case cases[] = {
      {5, armor, true, 4},  {10, 0, true, 2},   // Finland: the minor allies' group
      {41, infantry, true, 3},                  // the Free French: France's group
      {20, 0, true, 1},     {20, 1, true, 2},  {20, 2, false, 0},  // past the group's types
      {12, 1, false, 0},    {0, 0, false, 0},  {43, 0, false, 0},
  };
  for (const group_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "nation " << c.nation << " type " << c.type);
    const unit_node* u = add_pool_counter(c.nation, c.type);
    EXPECT_EQ(u != nullptr, c.made);
    // The checks below read through the pointer, so a refused counter ends the row here.
    if (u == nullptr) continue;
    EXPECT_EQ(u->type_rec->factors, c.factors);
    EXPECT_EQ(u->nationality, c.nation);
    // The new counter becomes the head of its slot list; other tests rely on this when they unlink
    // it.
    EXPECT_EQ(nation_table[static_cast<std::size_t>(c.nation)].slots[static_cast<std::size_t>(c.type)], u);
  }
  // The price per factor depends on the kind: armour 4 x 2 = 8, airborne 2 x 3 = 6, air 3 x 3 = 9,
  // naval 9 x 3 = 27. No counter costs nothing.
  EXPECT_EQ(build_cost(add_pool_counter(5, armor)), 8);
  EXPECT_EQ(build_cost(add_pool_counter(5, airborne)), 6);
  EXPECT_EQ(build_cost(add_pool_counter(5, air3)), 9);
  EXPECT_EQ(build_cost(add_pool_counter(5, fleet9)), 27);
  EXPECT_EQ(build_cost(nullptr), 0);
}

TEST_F(Placement, TheUsBoxTakesWholeCountersAndKeepsTheRest) {
  pool(3, infantry, 2);
  pool(3, armor, 1);
  pool(3, air5, 3);
  pool(3, fleet9, 1);
  nation_table[3].air_left = 12;   // two 5s; 2 factors stay to build
  nation_table[3].naval_left = 27;  // three fleets asked, one in the pool
  place_us_box_units();
  // The box is spread over several hexes by kind: infantry at (0, 0), armour at (1, 0), air at (1,
  // 2) and fleets at (0, 2).
  EXPECT_EQ(stack_size(0, 0), 2);
  EXPECT_EQ(stack_size(1, 0), 1);
  EXPECT_EQ(stack_size(1, 2), 2);
  EXPECT_EQ(slot_size(3, air5), 1);
  EXPECT_EQ(nation_table[3].air_left, 2);
  EXPECT_EQ(stack_size(0, 2), 1);
  // The pool runs out before the allowance does: one fleet is placed, 27 - 9 = 18, and the rest
  // stays available.
  EXPECT_EQ(nation_table[3].naval_left, 18);
}

TEST_F(Placement, PoolAdditionsArriveOnceAndClampTheAllowances) {
  pool_addition& set = pool_additions[5][1];
  // An addition carries ready-made counters, which are joined to the one already in the pool: 1 +
  // 2 = 3.
  set.slots[infantry] = make_stack(5, 5, infantry, 2);
  set.air = 3;
  set.naval = 9;
  nation_table[5].setup_air = 5;  // a smaller new allowance never wraps
  nation_table[5].air_left = 1;
  pool(5, infantry, 1);
  add_pool_addition(5, 1);
  EXPECT_EQ(slot_size(5, infantry), 3);
  // The new allowance of 3 is 2 below the old 5, but just 1 factor is left to take away, so the
  // result stops at 0.
  EXPECT_EQ(nation_table[5].air_left, 0);
  EXPECT_EQ(nation_table[5].naval_left, 9);
  EXPECT_EQ(ready_fleets[5], 9);
  // The first call uses the addition up. A repeated call must add neither counters nor ready
  // fleets.
  add_pool_addition(5, 1);
  EXPECT_EQ(slot_size(5, infantry), 3);
  EXPECT_EQ(ready_fleets[5], 9);
}

TEST_F(Placement, NationNamesAreWholeLinesCutToTheField) {
  load_nation_names();
  EXPECT_STREQ(nation_name(1), "France");
  EXPECT_STREQ(nation_name(33), "Lebanon-Syria");
  EXPECT_STREQ(nation_adjectives[33].data(), "Lebanese-Syrian");
  EXPECT_STREQ(nation_name(42), "Nobody");
  EXPECT_STREQ(nation_name(0), "");
}

// Puts counters straight onto the map, without palette or placement rules, because the restriction
// checks look at where units stand and not at how they got there.
class Restrictions : public Placement {
 protected:
  // A counter of a slot beyond the test groups' templates: the counts look at the slot only.
  static void put_bare(int nationality, int slot, int col, int row) {
    unit_node* u = new_unit_node();
    u->kind = kind_air;
    u->type = static_cast<std::uint8_t>(slot);
    u->nationality = u->nation = static_cast<std::uint8_t>(nationality);
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
  }
  static void put(int nationality, int slot, int col, int row) {
    // Takes the template from the nation's own counter group, so the factors are right for checks
    // that add them up; put_bare leaves them out.
    unit_node* u = make_stack(nationality, nation_counter_group(nationality), slot, 1);
    ASSERT_NE(u, nullptr);
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
  }
};

TEST_F(Restrictions, EachScenarioNamesWhatIsMissing) {
  struct restriction_case {
    const char* what;
    int scenario, nation;
    void (*arrange)();
    // Read together with the check below: -1 means the set-up must pass, 0 a refusal known by its
    // quoted text, and a number above 0 a refusal whose text comes from get_error_text.
    int error;            // numbered refusal, 0 none
    const char* prompt;   // quoted refusal, "" none
  };
  // Requirements are checked one after another and the first missing one is named. The rows for
  // 1942 Britain follow this: each adds what the row before lacked, until the last one passes.
  const restriction_case cases[] = {
      {"France without a colonial garrison", 1, 1, [] {}, 164, ""},
      {"Britain without Malta", 4, 2, [] {}, 166, ""},
      {"Britain with Malta but without Gibraltar", 1, 2,
       [] { put(2, 2, malta_col, malta_row); put(2, air5, malta_col, malta_row); }, 167, ""},
      {"the U.S.S.R. without Leningrad", 1, 4, [] {}, 171, ""},
      {"Germany too weak in the east", 1, 5, [] {}, 176, ""},
      {"Italy without Albania", 1, 6, [] {}, 174, ""},
      {"1942 Britain without Syria", 2, 2, [] {}, 0, "Restriction: One 1-3 infantry unit must be setup in Syria"},
      {"1942 Britain with Syria, without two infantry in North Africa", 2, 2,
       [] { put(2, 2, 36, 33); put(2, 0, 30, 38); }, 0,
       "Restriction: Two 3-4 infantry units must be setup in Egypt"},
      {"1942 Britain with the infantry (one in Libya), without air in Egypt", 2, 2,
       [] { put(2, 2, 36, 33); put(2, 0, 30, 38); put(2, 0, 21, 36); put_bare(2, 9, 21, 36); }, 0,
       "Restriction: One 5-factor air unit must be setup in Egypt"},
      {"1942 Britain complete", 2, 2,
       [] { put(2, 2, 36, 33); put(2, 0, 30, 38); put(2, 0, 21, 36); put_bare(2, 9, 30, 38); }, -1, ""},
      {"1942 U.S.S.R. with weak capitals", 2, 4, [] {}, 202, ""},
      {"1942 Vichy without a colony", 2, 40, [] {},
       0, "Restriction:One 2-3 infantry unit must be setup in Morroco,Tunisia, or Algeria"},
      {"1944 Britain in the Mediterranean", 3, 2, [] {}, 0,
       "Restriction: At least 3 3-4 infantry must be setup in the Mediterrenean"},
      {"1944 Germany has no restriction", 3, 5, [] {}, -1, ""},
  };
  for (const restriction_case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the stacks is enough between rows, as a row changes nothing but counters on the map
    // and the scenario.
    for (auto& column : hex_map) {
      for (hex_record& h : column) free_unit_list(h.units);
    }
    scenario = c.scenario;
    screen.prompts.clear();
    screen.refusals.clear();
    c.arrange();
    const int refused = check_setup_restrictions(c.nation);
    EXPECT_EQ(refused, c.error >= 0 ? 1 : 0);
    if (c.error > 0) {
      ASSERT_FALSE(screen.refusals.empty());
      EXPECT_EQ(screen.refusals.back(), get_error_text(c.error));
    }
    if (*c.prompt != 0) {
      ASSERT_FALSE(screen.prompts.empty());
      EXPECT_EQ(screen.prompts.back(), c.prompt);
    }
  }
}

TEST_F(Restrictions, TheSovietCapitalsPassWithSixFactorsEach) {
  EXPECT_EQ(soviet_capitals_weak(), 1);
  // Two infantry of 3 factors give the first capital its 6, but the other is still empty, so the
  // answer stays 1.
  put(4, infantry, 34, 7);
  put(4, infantry, 34, 7);
  EXPECT_EQ(soviet_capitals_weak(), 1);
  put(4, infantry, 29, 3);
  int c = 29;
  int r = 3;
  // The second capital's 6 factors are split over two hexes, 3 in (29, 3) and 3 in its neighbour,
  // so the count must take in both.
  step_hex(c, r, 2);
  put(4, infantry, c, r);
  EXPECT_EQ(soviet_capitals_weak(), 0);
}

TEST_F(Placement, PaletteClicksHitTheVisibleCells) {
  struct hit {
    int x, y, cells, first_visible, want;
  };
  // Cells are 30 pixels wide and 50 apart: the first covers x 225 to 254, the second starts at
  // 275, and y runs from 392 to 421. The index is the visible position plus the scroll: x 275 is
  // position 1, and with cell 3 first in view this gives 3 - 1 + 1 = 3.
  const hit cases[] = {
      {225, 392, 6, 1, 0},    {254, 421, 6, 1, 0},    {255, 400, 6, 1, no_cell},  // the gap
      {275, 400, 6, 1, 1},    {375, 400, 6, 1, 3},    {425, 400, 6, 1, no_cell},  // past four
      {275, 400, 6, 3, 3},    {325, 400, 2, 1, no_cell},                           // past the cells
      {230, 391, 6, 1, no_cell}, {230, 422, 6, 1, no_cell}, {224, 400, 6, 1, no_cell},
  };
  for (const hit& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << "," << c.y << ") of " << c.cells);
    // The scroll position is shared state that palette_cell_at reads; it counts from 1, while the
    // returned index counts from 0.
    palette_selection = c.first_visible;
    EXPECT_EQ(palette_cell_at(c.x, c.y, c.cells), c.want);
  }
}

TEST_F(Placement, PickingACellOutOfViewScrollsToIt) {
  for (int slot : {infantry, armor, airborne}) pool(5, slot, 1);
  pool(5, fleet9, 1);
  pool(5, fleet4, 1);
  nation_table[5].naval_left = 4;   // the fleet cell offers the counter that fits: the 4
  nation_table[5].air_left = 5;
  pool(5, air5, 1);
  at_palette(5, phase_setup);
  ASSERT_EQ(build_work.cell_count, 5);  // three ground, air, fleet
  EXPECT_EQ(build_work.cell_slots[static_cast<std::size_t>(build_work.naval_cell)], fleet4);
  select_palette_cell(4, build_work.naval_cell);
  // Four cells fit in view. The fleet is the fifth, so the view moves on to cells 2 to 5; picking
  // index 0 then brings it back to 1.
  EXPECT_EQ(palette_selection, 2);
  EXPECT_EQ(build_work.chosen_factors, 4);
  select_palette_cell(4, 0);
  EXPECT_EQ(palette_selection, 1);
  // The second button drops the pick.
  click_build_panel(4, 0, 0, 2);
  EXPECT_EQ(build_work.selected_cell, 0);
}

TEST_F(Placement, ThePaletteIsDrawnInItsPanel) {
  platform::video_set_mode(platform::video_mode::game_16);
  pool(5, infantry, 2);
  at_palette(5, phase_construction);
  // The name is filled in by hand, as load_nation_names is not called in this test.
  nation_names[5] = {'G', 'e', 'r', 'm', 'a', 'n', 'y'};
  select_palette_cell(4, 0);
  draw_build_panel();
  // The page holds one byte per pixel in rows of 640, so the pixel (x, y) is at y * 640 + x.
  const std::uint8_t* page = platform::video_page_data(platform::video_page());
  EXPECT_EQ(page[370 * 640 + 410], 7);  // the panel's ground
  EXPECT_EQ(page[395 * 640 + 227], 0);  // the first cell's box
}

TEST_F(Construction, TheUnitedStatesBuildsIntoItsBoxOnThePick) {
  turn_number = 13;
  phasing_side = 1;
  // The base fixture gives this nation no set-up order, and at_palette needs one.
  nation_table[3].setup_order = 1;
  nation_table[3].brp_total = nation_table[3].spending_limit = 100;
  pool(3, armor, 1);
  at_palette(3, phase_construction);
  // No hex is clicked in this test: the pick itself must place the counter in the box and charge
  // for it.
  ASSERT_TRUE(pick(armor));
  ASSERT_NE(hex_map[1][0].units, nullptr);  // the armour slot of the box
  EXPECT_EQ(hex_map[1][0].units->type, armor);
  EXPECT_EQ(nation_table[3].spent, 8);
}

TEST_F(Placement, UnitedStatesCountersStayInTheBoxBefore1942) {
  turn_number = 2;
  unit_node* u = add_pool_counter(3, infantry);
  // The slot held this one counter, so clearing its head detaches it; otherwise it would be in the
  // pool and on the map at once.
  nation_table[3].slots[infantry] = nullptr;
  hex_map[0][0].units = u;
  at_palette(3, phase_setup);
  // Nothing is picked, so the click would take the counter back if the rule on the box did not
  // stop it.
  click({0, 0});
  EXPECT_EQ(hex_map[0][0].units, u);
  EXPECT_EQ(screen.refusals.back(), "US units must start in the US Box");
}

}  // namespace
}  // namespace game
