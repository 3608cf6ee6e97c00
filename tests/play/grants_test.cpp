// BRP grants: the choice of granter, recipient, method and amount, the fleets that carry a
// grant, lend-lease under way, the Murmansk convoy, and the BRP books through all of them.
#include <gtest/gtest.h>

#include <string>

#include "data/brp_books.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/messages.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "economy_fixture.h"
#include "play/grants.h"
#include "play/phases.h"
#include "play/state.h"
#include "ui/game_screen.h"
#include "ui/state.h"

namespace game {
namespace {

using testing_support::economy;
using testing_support::economy_test;
using testing_support::screen;

// These numbers index nation(), srs_left and pool_additions, and stand as owner and controller in
// set_hex, so the tables and expected texts below depend on them; "major 6" in a balance message
// is Italy.
constexpr int france = 1, britain = 2, usa = 3, ussr = 4, germany = 5, italy = 6;

// A test arranges the globals, calls begin(), then clicks flags and fleets as a player would.
// Amounts are answered from economy.numbers and the method from economy.grid_choice, while
// economy.choosers, screen.refusals and screen.prompts record what was asked or shown.
class Grants : public economy_test {
 protected:
  // The books are opened last because they must start from the totals written here; a total
  // changed afterwards without an entry makes the balance check fail. A base of 100 makes half the
  // base 50 in the limits tested below.
  void SetUp() override {
    economy_test::SetUp();
    majors_at_war();
    turn_number = 16;
    phasing_side = 1;
    for (int n = 1; n <= major_count; ++n) {
      nation(n).brp_base = 100;
      nation(n).brp_total = 100;
      nation(n).spending_limit = 100;
    }
    // Britain's home port with a 9-factor fleet, the U.S.S.R. holding Leningrad.
    set_hex(10, 10, britain, britain);
    // set_hex alone does not make a port. The bit is added here so that fleets clicked at (10, 10)
    // are accepted, and the "not a port" case relies on its absence elsewhere.
    hex_map[10][10].terrain |= terrain_port;
    set_hex(29, 3, ussr, ussr);
    set_hex(34, 7, ussr, ussr);
    persian_route = britain;  // the route is paid for unless a test says otherwise
    open_brp_books();
  }

  // Must run before any click, since click_flag looks the nation up in the list kept by
  // grant_work. Starting the step also settles lend-lease already under way, so whatever a test
  // sets before this call can be changed by it.
  static void begin() {
    phase = phase_construction;
    start_grant_step();
    draw_grant_list();
  }
  // Turns a nation into the screen position of its flag: flags stand 70 pixels apart, so the third
  // (k = 2) is clicked at flag_panel_offset + 285. A nation absent from the list fails the test
  // without a click, but the test runs on.
  static void click_flag(int n) {
    for (int k = 0; k < grant_work.count; ++k) {
      if (grant_work.nations[static_cast<std::size_t>(k)] == n) {
        click_brp_grant(flag_panel_offset + 125 + 70 * k + 20, 390);
        return;
      }
    }
    ADD_FAILURE() << "no flag of nation " << n;
  }
  // The second click carries the grant on through method and amount. An overland grant is complete
  // on return, a sea grant waits in state 1 for its fleets and a convoy in state 2 for its
  // escorts.
  static void grant(int granter, int recipient) {
    click_flag(granter);
    click_flag(recipient);
  }
  // The defaults suit the home port and the 9 factors a grant fleet must have. The hex itself is
  // left alone, so a caller choosing another place has to give Britain that hex with set_hex.
  static unit_node* british_fleet(int col = 10, int row = 10, int factors = 9) {
    return put_unit(col, row, kind_naval, factors, britain, britain, 10);
  }
  // Calling back() on an empty container is undefined, so the empty case is tested first. Lists
  // are not cleared between clicks: a test expecting the same refusal twice must clear them or it
  // would read the old one.
  static std::string last_refusal() { return screen.refusals.empty() ? "" : screen.refusals.back(); }
  static std::string last_prompt() { return screen.prompts.empty() ? "" : screen.prompts.back(); }
};

// Relations are stored for each direction, so both are cleared to leave Germany and Italy without
// each other. start_grant_step is called directly because it moves on to redeployment by itself
// and leaves no grant list to draw.
TEST_F(Grants, ASideWithOneEligibleMajorSkipsTheStep) {
  phasing_side = 2;
  nation(italy).relations[germany] = 0;
  nation(germany).relations[italy] = 0;
  phase = phase_construction;
  start_grant_step();
  EXPECT_EQ(phase, phase_redeployment);
  EXPECT_EQ(step, 1);
  EXPECT_EQ(grant_work_active, 0);
  EXPECT_EQ(work_buffer_kind, 6);  // the grants' record gave way to the redeployment's
}

// arrange is a plain function pointer, so its lambdas capture nothing and can work on globals
// alone. A recipient of 0 ends the case after the click on the granter.
struct refusal_case {
  const char* name;
  int turn;
  int granter;
  int recipient;
  void (*arrange)();
  int error;              // error line expected, 0 none
  int granter_after;      // the granter still chosen afterwards
};

TEST_F(Grants, TheChoiceOfGranterAndRecipientIsRefusedInOrder) {
  // With a base of 100, 51 granted is over half and refused, while exactly 50 still lets Britain
  // be chosen. The 16 in France's record is grant_bit(britain): having granted to Britain, France
  // may not receive from it.
  const refusal_case cases[] = {
      {"France before 1942", 10, france, 0, [] {}, 52, 0},
      {"the United States before 1942", 10, usa, 0, [] {}, 52, 0},
      {"half the base granted already", 16, britain, 0, [] { pool_additions[britain][0].granted = 51; }, 53, 0},
      {"the U.S.S.R. grants nothing", 16, ussr, 0, [] {}, 54, 0},
      {"the recipient granted to the granter", 16, britain, france,
       [] { pool_additions[france][0].grant_recipients = 16; }, 55, 0},
      {"a recipient that is not allied drops the granter", 16, britain, france,
       [] { nation_table[britain].relations[france] = relation_at_war; }, 0, 0},
      {"half the base exactly: chosen", 16, britain, 0, [] { pool_additions[britain][0].granted = 50; }, 0, britain},
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.name);
    economy = {};
    screen.refusals.clear();
    // Records, relations and turn are put back for each case, or the war between Britain and
    // France and the amounts granted would carry over into the next one.
    pool_additions = {};
    majors_at_war();
    turn_number = c.turn;
    c.arrange();
    begin();
    click_flag(c.granter);
    if (c.recipient != 0) click_flag(c.recipient);
    if (c.error != 0) {
      EXPECT_EQ(last_refusal(), get_error_text(c.error));
    } else {
      EXPECT_TRUE(screen.refusals.empty());
    }
    EXPECT_EQ(grant_work.granter, c.granter_after);
    EXPECT_TRUE(economy.choosers.empty());
    // The cases stop in the middle of the step without end_step, so its record and active flag are
    // dropped by hand before the next begin().
    set_work_buffer(0);
    grant_work_active = 0;
  }
}

struct maximum_case {
  const char* name;
  int recipient;
  int method;  // grid column for a grant to the U.S.S.R.
  void (*arrange)();
  int maximum;  // 0: refused before the chooser
};

TEST_F(Grants, TheMaximumOfAGrant) {
  // The smallest limit wins: 50 - 35 = 15 from the base, 12 from the total, 100 - 93 = 7 from
  // spending. The 6 under way in the lend-lease case are France's, yet Britain's maximum falls to
  // 20 - 6 = 14, so the twenty is shared by the granters.
  const maximum_case cases[] = {
      {"forty a pair", france, 1, [] {}, 40},
      {"half the base less what was granted", france, 1, [] { pool_additions[britain][0].granted = 35; }, 15},
      {"the total", france, 1, [] { nation_table[britain].brp_total = 12; }, 12},
      {"the spending limit", france, 1, [] { nation_table[britain].spent = 93; }, 7},
      {"lend-lease: twenty less what is under way", ussr, 1,
       [] {
         murmansk_grants[0] = 6;
         nation_table[france].pending_grant = 6;
       },
       14},
      {"a total below 0 is refused before the chooser", france, 1, [] { nation_table[britain].brp_total = -5; }, 0},
  };
  for (const maximum_case& c : cases) {
    SCOPED_TRACE(c.name);
    economy = {};
    screen.prompts.clear();
    pool_additions = {};
    murmansk_grants = {0, 0};
    for (int n = 1; n <= major_count; ++n) {
      nation(n).brp_total = 100;
      nation(n).spent = 0;
      nation(n).pending_grant = 0;
    }
    // The old fleet is removed first, otherwise the fleets of earlier cases would pile up in the
    // port.
    free_unit_list(hex_map[10][10].units);
    british_fleet();
    economy.grid_choice = c.method;
    begin();
    // Unlike in the refusal test, this comes after begin(): with the route cut, starting the step
    // would freeze the lend-lease and move the 6 out of murmansk_grants[0] before the maximum is
    // worked out.
    c.arrange();
    grant(britain, c.recipient);
    if (c.maximum > 0) {
      ASSERT_EQ(economy.choosers.size(), 1u);
      EXPECT_EQ(economy.choosers[0].maximum, c.maximum);
    } else {
      EXPECT_TRUE(economy.choosers.empty());
      EXPECT_EQ(last_prompt(), get_mess_text(31));
      // The granter is dropped as well, so the player starts again from the first flag.
      EXPECT_EQ(grant_work.granter, 0);
    }
    set_work_buffer(0);
    grant_work_active = 0;
  }
}

TEST_F(Grants, RedeploymentsOfGrantsBySeaAndOverland) {
  struct sr_case {
    const char* name;
    int amount;
    int srs;
    int fleets_needed;  // 0: refused for want of redeployments
  };
  // A fleet carries up to 20 BRPs, so 21 needs a second one. Nothing is charged before the fleets
  // are chosen, which is why the totals need no reset between these cases.
  const sr_case cases[] = {
      {"twenty by sea needs two", 20, 2, 1},
      {"twenty by sea refused with one", 20, 1, 0},
      {"twenty-one by sea needs two fleets", 21, 2, 2},
  };
  for (const sr_case& c : cases) {
    SCOPED_TRACE(c.name);
    economy = {};
    economy.numbers = {c.amount};
    srs_left[britain] = c.srs;
    begin();
    grant(britain, france);
    EXPECT_EQ(grant_work.fleets_needed, c.fleets_needed);
    EXPECT_EQ(grant_work.state, c.fleets_needed > 0 ? 1 : 0);
    if (c.fleets_needed == 0) {
      EXPECT_EQ(last_prompt(), get_mess_text(34));
    }
    set_work_buffer(0);
    grant_work_active = 0;
  }
  // A sea grant of 20 costs one redeployment and its fleet's turn.
  economy = {};
  economy.numbers = {20};
  srs_left[britain] = 2;
  unit_node* fleet = british_fleet();
  begin();
  grant(britain, france);
  // The single fleet needed completes the grant, and this click moves the BRPs: 100 - 20 = 80 for
  // Britain and 100 + 20 = 120 for France.
  click_grant_fleet(0, 10, 10, 1);
  EXPECT_EQ(srs_left[britain], 1);
  EXPECT_EQ(fleet->used, 10);
  EXPECT_EQ(nation(britain).brp_total, 80);
  EXPECT_EQ(nation(france).brp_total, 120);
  EXPECT_EQ(pool_additions[britain][0].grant_recipients, grant_bit(france));
  EXPECT_EQ(grant_work.state, 0);
  expect_books_balance();
}

// No fleet is clicked here: once the amount is given, grant() has already moved the BRPs and taken
// the redeployments, one for each twenty or part of it, so two for 21.
TEST_F(Grants, AnOverlandGrantOfTwentyOneCostsTwoRedeployments) {
  load_hex_map();
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      // Giving all land to Germany leaves an unbroken friendly way between the two countries.
      // Validity is tested before the landform so that positions off the map are passed over.
      if (is_valid_hex(col, row) != 0 && hex_landform(hex_map[col][row]) != landform_ocean) {
        set_hex_controller(hex_map[col][row], germany);
      }
    }
  }
  phasing_side = 2;
  economy.numbers = {21};
  open_brp_books();
  begin();
  grant(germany, italy);
  EXPECT_EQ(srs_left[germany], 7);
  EXPECT_EQ(nation(germany).brp_total, 79);
  EXPECT_EQ(nation(italy).brp_total, 121);
  EXPECT_EQ(grant_work.granted[static_cast<std::size_t>(grant_pair_index(germany, italy))], 21);
  // The index depends on direction, so what Germany grants Italy is counted apart from what Italy
  // grants Germany.
  EXPECT_EQ(grant_pair_index(germany, italy), 17);
  EXPECT_EQ(grant_pair_index(italy, germany), 20);
  expect_books_balance();
}

// A null question means that a plain refusal is expected, with nothing asked of the player.
struct fleet_case {
  const char* name;
  int granter;
  void (*arrange)();  // the fleet clicked stands at (20, 20)
  int error;          // error line, 0 none
  const char* question;
  int fleets_needed_after;
};

TEST_F(Grants, FleetClicksOfASeaGrant) {
  // The cases also fix the order of the tests. The first has no fleet at all and still gets 57, so
  // the hex is judged before its units; the six-factor and used fleets stand in hexes without a
  // port and get 60, so the port is tested after them.
  const fleet_case cases[] = {
      {"a hex not friendly to the granter", britain, [] { set_hex(20, 20, germany, germany); }, 57, nullptr, 1},
      {"the United States outside its own hexes", usa,
       [] {
         set_hex(20, 20, britain, britain);
         put_unit(20, 20, kind_naval, 9, usa, usa);
       },
       58, nullptr, 1},
      {"a British fleet in a French port", britain,
       [] {
         set_hex(20, 20, france, france);
         put_unit(20, 20, kind_naval, 9, britain, britain);
       },
       59, nullptr, 1},
      {"Gibraltar's fleet", britain,
       [] {
         set_hex(4, 26, britain, britain);
         put_unit(4, 26, kind_naval, 9, britain, britain);
       },
       59, nullptr, 1},
      {"a six-factor fleet, not aborted", britain,
       [] {
         set_hex(20, 20, britain, britain);
         put_unit(20, 20, kind_naval, 6, britain, britain);
       },
       60, "Only a 9 factor fleet may be used. Abort grant?", 1},
      {"a fleet used this turn, not aborted", britain,
       [] {
         set_hex(20, 20, britain, britain);
         put_unit(20, 20, kind_naval, 9, britain, britain)->used = 10;
       },
       60, "This fleet has already been used. Abort grant?", 1},
      {"not a port", britain,
       [] {
         set_hex(20, 20, britain, britain);
         put_unit(20, 20, kind_naval, 9, britain, britain);
       },
       61, nullptr, 1},
  };
  for (const fleet_case& c : cases) {
    SCOPED_TRACE(c.name);
    economy = {};
    economy.numbers = {10};
    screen.refusals.clear();
    screen.questions.clear();
    for (auto [col, row] : {std::pair{20, 20}, std::pair{4, 26}}) {
      free_unit_list(hex_map[col][row].units);
      // The units are freed before the hex is overwritten, since clearing the hex first would lose
      // the pointer to them. Both hexes are emptied because the click below goes to (4, 26)
      // whenever a unit stands there.
      hex_map[col][row] = {};
    }
    c.arrange();
    begin();
    grant(c.granter, france);
    ASSERT_EQ(grant_work.state, 1);
    const int col = hex_map[4][26].units != nullptr ? 4 : 20;
    const int row = hex_map[4][26].units != nullptr ? 26 : 20;
    click_grant_fleet(0, col, row, 1);
    EXPECT_EQ(last_refusal(), get_error_text(c.error));
    if (c.question != nullptr) {
      ASSERT_EQ(screen.questions.size(), 1u);
      EXPECT_EQ(screen.questions[0], c.question);
    }
    // A refused click leaves the grant waiting: one fleet is still needed and none is held, so the
    // player can try another.
    EXPECT_EQ(grant_work.fleets_needed, c.fleets_needed_after);
    EXPECT_EQ(grant_work.fleet, nullptr);
    set_work_buffer(0);
    grant_work_active = 0;
  }
}

// Error 59 is reached from both sides: a British fleet in a French hex, then a French fleet in a
// British one. Neither click ends the grant or costs a redeployment.
TEST_F(Grants, EveryFleetClickPassesTheOwnershipTest) {
  economy.numbers = {10};
  set_hex(20, 20, france, france);
  put_unit(20, 20, kind_naval, 9, britain, britain);
  set_hex(22, 20, britain, britain);  // a British hex with a French fleet
  put_unit(22, 20, kind_naval, 9, france, france);
  begin();
  grant(britain, france);
  click_grant_fleet(0, 20, 20, 1);
  EXPECT_EQ(last_refusal(), get_error_text(59));
  // Without this the second check could pass on the refusal left by the first click.
  screen.refusals.clear();
  click_grant_fleet(0, 22, 20, 1);
  EXPECT_EQ(last_refusal(), get_error_text(59));
  EXPECT_EQ(grant_work.state, 1);
  EXPECT_EQ(srs_left[britain], 7);
}

class Convoy : public Grants {
 protected:
  // The convoy route and the escorts of a 30-BRP convoy grant by Britain, then Done.
  void SetUp() override {
    Grants::SetUp();
    // Loading the map replaces the hexes prepared by Grants::SetUp, so the home port and the
    // Soviet hexes have to be set again afterwards.
    load_hex_map();
    set_hex(10, 10, britain, britain);
    hex_map[10][10].terrain |= terrain_port;
    set_hex(29, 3, ussr, ussr);
    set_hex(34, 7, ussr, ussr);
  }
};

TEST_F(Convoy, TheRouteIsOpenOnTheDefaultMap) {
  EXPECT_EQ(convoy_route_open(29, 3), 1);
  // Control of the destination is enough to close the route, even with the rest of the map
  // unchanged.
  set_hex_controller(hex_map[29][3], germany);
  EXPECT_EQ(convoy_route_open(29, 3), 0);
}

// Thirty BRPs need two escorts at 20 each. A chosen escort moves to the box at (4, 1) and costs a
// redeployment at once, but the BRPs are not charged until Done, so an abort has just the fleet
// and the redeployment to give back.
TEST_F(Convoy, AConvoyGrantWithItsEscortsAbortedOrSailed) {
  economy.numbers = {30, 0};
  economy.grid_choice = 2;
  unit_node* first = british_fleet();
  unit_node* second = british_fleet(11, 10);
  set_hex(11, 10, britain, britain);
  begin();
  grant(britain, ussr);
  ASSERT_EQ(grant_work.state, 2);
  ASSERT_EQ(grant_work.fleets_needed, 2);
  click_grant_fleet(0, 10, 10, 1);
  EXPECT_EQ(hex_map[4][1].units, first);
  EXPECT_EQ(srs_left[britain], 6);
  EXPECT_EQ(last_prompt(), get_mess_text(39));
  // A used fleet: Yes aborts the grant, the first escort goes home, its redeployment back.
  second->used = 10;
  screen.answer_yes = true;
  click_grant_fleet(0, 11, 10, 1);
  EXPECT_EQ(hex_map[4][1].units, nullptr);
  EXPECT_EQ(hex_map[10][10].units, first);
  EXPECT_EQ(srs_left[britain], 7);
  EXPECT_EQ(grant_work.state, 0);
  EXPECT_EQ(nation(britain).brp_total, 100);
  // Done ends the step with nothing charged and no convoy.
  end_step(phase, step);
  EXPECT_EQ(phase, phase_redeployment);
  EXPECT_EQ(nation(ussr).brp_total, 100);
  expect_books_balance();
}

TEST_F(Convoy, TheConvoyArithmeticAgainstAnEmptyBoxAndAFoundConvoy) {
  struct convoy_case {
    const char* name;
    int axis_fleet;  // German naval factors in the box
    bool found;      // the first die must find the convoy
    int arrived;
  };
  // In the second case 27 German factors meet two 9-factor escorts: 27 / 18 = 1.5, which
  // convoy_column puts in column 4. Four submarines are left in both cases, but they sink 4 BRPs
  // each instead of 3 once the convoy is found.
  const convoy_case cases[] = {
      // 10 submarines against 4 ASW in 1943: 6 stopped, 4 left, 12 BRPs lost.
      {"an empty box", 0, false, 18},
      // Column 4 found: 30 - 9 = 21, then (1 + 3) x 4 = 16 lost.
      {"found by a strong box", 27, true, 5},
  };
  for (const convoy_case& c : cases) {
    SCOPED_TRACE(c.name);
    economy = {};
    economy.numbers = {30, 0};
    economy.grid_choice = 2;
    // Besides the two home ports this empties the German box at (5, 1) and the escorts' box at (4,
    // 1), so that no fleet of an earlier case alters the ratio.
    for (auto [col, row] : {std::pair{10, 10}, std::pair{11, 10}, std::pair{5, 1}, std::pair{4, 1}}) {
      free_unit_list(hex_map[col][row].units);
    }
    nation(britain).brp_total = 100;
    nation(ussr).brp_total = 100;
    srs_left[britain] = 7;
    pool_additions = {};
    set_hex(11, 10, britain, britain);
    british_fleet();
    british_fleet(11, 10);
    if (c.axis_fleet > 0) put_unit(5, 1, kind_naval, c.axis_fleet, germany, germany);
    murmansk_convoy = 10;
    murmansk_asw = 4;
    sw_asw = 0;
    // Reopened after the totals are put back to 100, because those assignments were not booked.
    open_brp_books();
    begin();
    grant(britain, ussr);
    click_grant_fleet(0, 10, 10, 1);
    click_grant_fleet(0, 11, 10, 1);
    ASSERT_EQ(grant_work.fleets_needed, 0);
    // Leaving the step takes two calls: this one charges Britain the 30 BRPs and leaves the convoy
    // pending, the next one sails it.
    end_step(phase, step);  // the convoy grant is charged
    EXPECT_EQ(convoy_pending, 1);
    EXPECT_EQ(nation(britain).brp_total, 70);
    // The first die decides whether the Axis finds the convoy: a seed that gives 1..4
    // for a found convoy.
    std::uint32_t seed = 1;
    // Seeds are tried from 1 upwards until the first die is 4 or less; when the box is empty the
    // first seed will do.
    for (;; ++seed) {
      seed_random(seed);
      const int d = random_below(6) + 1;
      if (!c.found || d <= 4) break;
    }
    // The trial roll used up the first number, so the generator is seeded again to let the
    // convoy's own first die repeat it.
    seed_random(seed);
    end_step(phase, step);  // the step ends: the convoy sails
    EXPECT_EQ(nation(ussr).brp_total, 100 + c.arrived);
    EXPECT_EQ(murmansk_convoy, 4);
    EXPECT_EQ(murmansk_asw, 0);
    EXPECT_EQ(hex_map[10][10].units->used, 10);
    EXPECT_EQ(hex_map[4][1].units, nullptr);
    expect_books_balance();
    EXPECT_EQ(phase, phase_redeployment);
  }
}

TEST_F(Grants, ALentFreeFrenchEscortChargesBritainAndAMinorsFleetIsRefused) {
  // The convoy route is not needed to show the escort rule: the grant is in state 2 directly.
  begin();
  grant_work.granter = britain;
  grant_work.recipient = ussr;
  grant_work.state = 2;
  grant_work.fleets_needed = 1;
  grant_amount = 10;
  set_hex(20, 20, britain, britain);
  // The fleet is of nation 41 but controlled by Britain, so the redeployment comes out of
  // Britain's allowance: 7 becomes 6.
  unit_node* free_french = put_unit(20, 20, kind_naval, 9, 41, britain);
  click_grant_fleet(0, 20, 20, 1);
  EXPECT_EQ(hex_map[4][1].units, free_french);
  EXPECT_EQ(srs_left[britain], 6);
  // A further escort of a minor country controlled by itself is refused.
  set_hex(21, 20, britain, britain);
  // The front sits in the top bits of the control word. It is ORed in to keep the ownership that
  // set_hex has just stored there.
  hex_map[21][20].control |= static_cast<std::uint32_t>(front_west) << 28;
  nation(britain).relations[22] = relation_allied;
  put_unit(21, 20, kind_naval, 9, 22, 22);
  click_grant_fleet(0, 21, 20, 1);
  EXPECT_EQ(last_prompt(), get_mess_text(37));
  EXPECT_EQ(hex_map[4][1].units, free_french);
  // Done with every escort chosen charges the grant; the end of the step sails the convoy
  // and sends the escort home.
  end_step(phase, step);
  EXPECT_EQ(nation(britain).brp_total, 90);
  end_step(phase, step);
  EXPECT_EQ(nation(ussr).brp_total, 110);
  EXPECT_EQ(hex_map[20][20].units, free_french);
  EXPECT_EQ(free_french->used, 10);
  expect_books_balance();
}

TEST_F(Grants, LendLeaseChargedFrozenDeliveredAndRecalled) {
  economy.numbers = {15};
  british_fleet();
  begin();
  grant(britain, ussr);
  click_grant_fleet(0, 10, 10, 1);
  // Lend-lease leaves the granter at once but does not reach the U.S.S.R. yet: the 15 are held as
  // under way, and the books have to count them there to balance.
  EXPECT_EQ(murmansk_grants[0], 15);
  EXPECT_EQ(nation(britain).pending_grant, 15);
  EXPECT_EQ(nation(britain).brp_total, 85);
  expect_books_balance();
  end_step(phase, step);

  // The route is cut at the next Allied grant step: the BRPs are frozen and kept.
  phase = phase_construction;
  begin();
  EXPECT_EQ(murmansk_grants[0], 0);
  EXPECT_EQ(murmansk_grants[1], 15);
  expect_books_balance();
  economy.numbers = {5};
  // The first fleet has been used for the earlier grant and would raise the abort question, so a
  // fresh one takes its place.
  free_unit_list(hex_map[10][10].units);
  british_fleet();
  grant(britain, ussr);
  click_grant_fleet(0, 10, 10, 1);
  EXPECT_EQ(murmansk_grants[0], 5);
  expect_books_balance();
  end_step(phase, step);

  // The route open again: everything under way arrives.
  set_hex(43, 28, 26, britain);
  set_hex(42, 20, ussr, ussr);
  phase = phase_construction;
  begin();
  EXPECT_EQ(nation(ussr).brp_total, 120);
  EXPECT_EQ(nation(britain).pending_grant, 0);
  EXPECT_EQ(murmansk_grants[0] + murmansk_grants[1], 0);
  EXPECT_EQ(srs_left[britain], 4);  // one for each grant, one for the delivery
  expect_books_balance();
  end_step(phase, step);

  // A grant recalled comes back to its granter.
  economy.numbers = {7};
  free_unit_list(hex_map[10][10].units);
  british_fleet();
  phase = phase_construction;
  // Returning the hex to nation 26 cuts the route again. Britain stands at 100 - 15 - 5 = 80, so
  // the grant of 7 takes it to 73 and the recall back to 80.
  set_hex(43, 28, 26, 26);
  begin();
  grant(britain, ussr);
  click_grant_fleet(0, 10, 10, 1);
  EXPECT_EQ(nation(britain).brp_total, 73);
  recall_grants();
  EXPECT_EQ(nation(britain).brp_total, 80);
  EXPECT_EQ(murmansk_grants[0], 0);
  expect_books_balance();

  // A total changed behind the books is found, with the major named.
  nation(italy).brp_total += 3;
  std::string why;
  EXPECT_FALSE(brp_books_balance(why));
  EXPECT_NE(why.find("major 6"), std::string::npos) << why;
}

// Opening the route is charged as soon as the player agrees, before any fleet is chosen. The total
// is therefore 100 - 25 = 75, with the 10 BRPs of the grant itself still waiting in
// lend_lease_amount.
TEST_F(Grants, ThePersianRouteIsBoughtForTwentyFiveBRPs) {
  persian_route = 0;
  set_hex(43, 28, 26, 26);
  set_hex(44, 28, 26, 26);
  economy.numbers = {10};
  british_fleet();
  screen.answer_yes = true;
  begin();
  grant(britain, ussr);
  EXPECT_EQ(persian_route, britain);
  EXPECT_EQ(hex_controller(hex_map[43][28]), britain);
  EXPECT_EQ(nation(britain).brp_total, 75);
  EXPECT_EQ(nation(britain).spent, 25);
  EXPECT_EQ(booked_brps(britain, brp_cause::persian_route), -25);
  EXPECT_EQ(lend_lease_amount, 10);
  // Too poor to open it: refused, nothing charged.
  set_work_buffer(0);
  persian_route = 0;
  // Twenty is less than the 25 the route costs. France gets a fleet of its own below so that the
  // refusal cannot come from the lack of one.
  nation(france).brp_total = 20;
  set_hex(11, 12, france, france);
  put_unit(11, 12, kind_naval, 9, france, france);
  begin();
  grant(france, ussr);
  EXPECT_EQ(nation(france).brp_total, 20);
  EXPECT_EQ(grant_work.granter, 0);
}

// Each major has its own bit, so a set of recipients fits in one number, and 7 gives none. In the
// ratio table the lower edge belongs to the higher column: 1.49 is still column 3, 1.5 is already
// 4.
TEST_F(Grants, SmallTests) {
  const std::pair<int, int> bits[] = {{1, 4}, {2, 16}, {3, 8}, {4, 32}, {5, 1}, {6, 2}, {7, 0}};
  for (auto [n, bit] : bits) EXPECT_EQ(grant_bit(n), bit) << n;
  const std::pair<double, int> columns[] = {{0.0, 0}, {0.33, 0}, {0.34, 1}, {0.5, 2}, {0.99, 2},
                                            {1.0, 3}, {1.49, 3}, {1.5, 4}, {999999.0, 4}};
  for (auto [ratio, column] : columns) EXPECT_EQ(convoy_column(ratio), column) << ratio;
  EXPECT_EQ(lacks_fleet_in_country(britain), 1);
  british_fleet();
  EXPECT_EQ(lacks_fleet_in_country(britain), 0);
}

// The 4 is France's bit. As it outlives the yearly reset, France, once it has received from
// Britain, stays barred from granting back in later years, while the amount granted starts again
// from 0.
TEST_F(Grants, TheYearsRecordsAreResetAndTheRecipientsOnlyAtSetUp) {
  pool_additions[britain][0].granted = 30;
  pool_additions[britain][0].grant_recipients = 4;
  reset_grant_records(0);
  EXPECT_EQ(pool_additions[britain][0].granted, 0);
  EXPECT_EQ(pool_additions[britain][0].grant_recipients, 4);
  reset_grant_records(1);
  EXPECT_EQ(pool_additions[britain][0].grant_recipients, 0);
}

// Each city pays whoever controls it: 100 + 10 for Germany, 100 + 120 for Italy. The 130 taken
// exceed the Soviet total of 100, which ends at 0 and not below, and the cities' own holdings are
// emptied so they cannot be taken twice.
TEST_F(Grants, CapturedSovietCitiesTakeTheirHeldBRPs) {
  leningrad_brps = 10;
  moscow_brps = 120;
  set_hex(29, 3, ussr, germany);
  set_hex(34, 7, ussr, italy);
  capture_russian_brps();
  EXPECT_EQ(nation(germany).brp_total, 110);
  EXPECT_EQ(nation(italy).brp_total, 220);
  EXPECT_EQ(nation(ussr).brp_total, 0);
  EXPECT_EQ(leningrad_brps + moscow_brps, 0);
}

}  // namespace
}  // namespace game
