// The year start: Strategic Warfare resolved, the BRP base calculation, the purchase of
// Strategic Warfare factors, and the Soviet surrender and garrison tests.
#include <gtest/gtest.h>

#include <string>

#include "data/brp_books.h"
#include "data/saved_globals.h"
#include "data/teardown.h"
#include "data/state.h"
#include "economy_fixture.h"
#include "play/phases.h"
#include "play/state.h"
#include "play/year_start.h"
#include "ui/state.h"

namespace game {
namespace {

using testing_support::economy;
using testing_support::economy_test;
using testing_support::screen;

// Puts every test on the same footing: the majors at war and the hexes (29,3) and (34,7) belonging
// to and held by nation 4. The base calculation moves 15 BRPs for each of these two hexes when
// another major holds it, so a test that changes them must put them back before it expects plain
// figures.
class YearStart : public economy_test {
 protected:
  void SetUp() override {
    economy_test::SetUp();
    majors_at_war();
    set_hex(29, 3, 4, 4);
    set_hex(34, 7, 4, 4);
  }

  // Takes the major's number from 1 and shifts it to the array's count from 0. The base cases
  // below index the array directly, so their sw_brp_loss[1] is the loss of nation 2.
  static int loss(int major) { return sw_brp_loss[static_cast<std::size_t>(major - 1)]; }
};

// ---- Strategic Warfare resolution.

struct sw_case {
  const char* name;
  int turn;
  int subs, asw, sac, interceptors;
  bool britain_conquered;
  int us_share;  // the Axis's answer to the chooser of the United States' share
  int subs_after, asw_after;
  int britain_loss, us_loss, germany_loss;
  // True where the loss is open to sharing between Britain and the United States, so that exactly
  // one chooser must have opened.
  bool us_chooser;
};

TEST_F(YearStart, StrategicWarfareResolvesByTheYearsMultiplier) {
  // Each submarine left after the ASW costs 3 BRPs. With eight in 1943, 5 ASW stop 7 and the one
  // left costs 3; the answer 1 puts 1 on the United States and leaves 2 to Britain. The quartering
  // after turn 24 truncates before the multiplication: 6 submarines left give 6 / 4 = 1, hence 3
  // BRPs, where 18 / 4 would give 4.
  const sw_case cases[] = {
      // 1943, x 1.5: 5 ASW stop 7 submarines (7.5 truncated); the ASW lose 6 / 1.5.
      {"1943 seven subs", 16, 7, 5, 0, 0, false, 0, 0, 1, 0, 0, 0, false},
      {"1943 eight subs", 16, 8, 5, 0, 0, false, 1, 1, 0, 2, 1, 0, true},
      {"1943 six subs", 16, 6, 5, 0, 0, false, 0, 0, 1, 0, 0, 0, false},
      // Turn 28: back to x 1; losses quartered after turn 24; SAC without a removal.
      {"turn 28", 28, 10, 4, 10, 2, false, 2, 6, 0, 1, 2, 4, true},
      {"turn 25 quartered", 25, 10, 2, 0, 0, false, 0, 6, 0, 3, 0, 0, true},
      // Britain conquered: nothing before 1943, all on the United States from 1943.
      {"1942 Britain conquered", 12, 5, 0, 0, 0, true, 0, 5, 0, 0, 0, 0, false},
      {"1943 Britain conquered", 16, 5, 0, 0, 0, true, 0, 5, 0, 0, 15, 0, false},
      {"1941 Britain pays", 8, 4, 1, 0, 0, false, 0, 3, 0, 9, 0, 0, false},
  };
  for (const sw_case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the fixture's record of choosers, answers and loops starts afresh here. The loss array
    // is not cleared, so a zero expected in one case also shows that the resolution overwrites the
    // figures of the case before: six submarines follow eight, which left losses of 2 and 1.
    economy = {};
    economy.numbers = {c.us_share};
    turn_number = c.turn;
    sw_submarines = c.subs;
    sw_asw = c.asw;
    sw_sac = c.sac;
    sw_interceptors = c.interceptors;
    nation(2).status = c.britain_conquered ? status_conquered : status_normal;
    nation(5).air_left = 40;  // d below 5: nothing to remove
    resolve_strategic_warfare();
    EXPECT_EQ(sw_submarines, c.subs_after);
    EXPECT_EQ(sw_asw, c.asw_after);
    EXPECT_EQ(loss(2), c.britain_loss);
    EXPECT_EQ(loss(3), c.us_loss);
    EXPECT_EQ(loss(5), c.germany_loss);
    EXPECT_EQ(economy.choosers.size(), c.us_chooser ? 1u : 0u);
    EXPECT_EQ(economy.loops, 0);
  }
}

// With no ASW set against them, 3 submarines cost 9 BRPs. The chooser is closed by one Done key
// with nothing moved to the United States, so Britain bears all 9.
TEST_F(YearStart, TheComputerAxisClosesTheChooserOfTheUnitedStatesShare) {
  computer_sides = 2;
  turn_number = 16;
  sw_submarines = 3;
  resolve_strategic_warfare();
  EXPECT_EQ(economy.done_keys, 1);
  EXPECT_EQ(loss(2), 9);
  EXPECT_EQ(loss(3), 0);
}

// The SAC result by d = 30 - (air factors left to build + removed by SAC).
struct sac_case {
  const char* name;
  int turn;
  int air_left;
  int removed_before;
  int german_air_on_map;
  int removed_after;
  // Starts at 0 in each case and rises by the factors really removed, so it ends equal to
  // removed_after, also when the removal stops short at 3.
  int interceptors_after;
  int to_remove_after;
  int loops;
};

TEST_F(YearStart, BombingRemovesGermanAirFactorsByTheAllowanceLeft) {
  // A removal is worth 5 factors. With d = 30 - 20 = 10 they must come from counters on the map,
  // through a nested loop; with d = 30 - 25 = 5 they come off air_left without one; with d = 30 -
  // 27 = 3 nothing is removed and the missing 5 - 3 = 2 are noted. The turn 27 row has d = 30, so
  // the turn alone is what prevents its removal.
  const sac_case cases[] = {
      {"d 10: a 5-factor unit picked", 16, 20, 0, 5, 5, 5, 5, 1},
      {"d 5: taken from the allowance", 16, 25, 0, 5, 5, 5, 0, 0},
      {"d 3: the shortfall noted", 16, 27, 0, 5, 0, 0, 2, 0},
      {"d 10 with 3 on the map: ends short", 16, 20, 0, 3, 3, 3, 2, 1},
      {"d 10 with nothing on the map: no step", 16, 20, 0, 0, 0, 0, 5, 0},
      {"turn 27: no removal", 27, 0, 0, 5, 0, 0, 0, 0},
  };
  for (const sac_case& c : cases) {
    SCOPED_TRACE(c.name);
    economy = {};
    economy.answer_maximum = true;
    // Cases that take nothing from the map leave their air unit standing, and the next case would
    // find it beside its own.
    free_unit_list(hex_map[20][10].units);
    if (c.german_air_on_map > 0) put_unit(20, 10, kind_air, c.german_air_on_map, 5, 5, 1);
    turn_number = c.turn;
    sw_sac = 10;
    sw_interceptors = 0;
    sac_air_removed = c.removed_before;
    sac_air_to_remove = 0;
    nation(5).air_left = static_cast<std::uint8_t>(c.air_left);
    phase = phase_year_start;
    step = 0;
    // Plays the part of the person clicking while the resolution waits in its own loop. The loop
    // runs under phase_after_setup, and quit_flag is what ends it. Five clicks at most keep a
    // removal that never finishes from hanging the test.
    economy.nested_loop = [] {
      EXPECT_EQ(phase, phase_after_setup);
      for (int i = 0; i < 5 && quit_flag == 0; ++i) click_remove_air_factors(0, 20, 10, 1);
    };
    resolve_strategic_warfare();
    EXPECT_EQ(sac_air_removed, c.removed_after);
    EXPECT_EQ(sw_interceptors, c.interceptors_after);
    EXPECT_EQ(sac_air_to_remove, c.to_remove_after);
    EXPECT_EQ(economy.loops, c.loops);
    // The resolution borrows the phase and quit_flag for its loop and must hand both back: a
    // quit_flag left set would end the next loop at once, and a pending count would leave a
    // removal open.
    EXPECT_EQ(phase, phase_year_start);
    EXPECT_EQ(quit_flag, 0);
    EXPECT_EQ(sac_factors_pending, 0);
  }
}

TEST_F(YearStart, TheAllowanceNeverWrapsAndTheRemovedFactorsComeBack) {
  turn_number = 16;
  nation(5).air_left = 2;
  sac_air_removed = 23;  // d = 5
  sw_sac = 4;
  resolve_strategic_warfare();
  // Five factors are due but the allowance holds 2, so it stops at 0; in an unsigned byte 2 - 5
  // would become 253. The removed count still rises by the full 5, from 23 to 28, which is why 5
  // can come back below.
  EXPECT_EQ(nation(5).air_left, 0);
  EXPECT_EQ(sac_air_removed, 28);
  // A year later the interceptors win: 5 factors come back.
  sw_sac = 0;
  sw_interceptors = 3;
  resolve_strategic_warfare();
  EXPECT_EQ(sac_air_removed, 23);
  EXPECT_EQ(nation(5).air_left, 5);
}

// The phase of the removal and a pending count do not suffice: at step 0 the click must open no
// chooser, leave the stack alone and not set quit_flag.
TEST_F(YearStart, AClickOutsideTheRemovalDoesNothing) {
  put_unit(20, 10, kind_air, 5, 5, 5, 1);
  phase = phase_after_setup;
  step = 0;
  sac_factors_pending = 5;
  click_remove_air_factors(0, 20, 10, 1);
  EXPECT_TRUE(economy.choosers.empty());
  EXPECT_NE(hex_map[20][10].units, nullptr);
  EXPECT_EQ(quit_flag, 0);
}

// ---- The base calculation.

struct base_expect {
  int nation;
  int base;
  int total;
};
struct base_case {
  const char* name;
  int turn;
  // A plain function pointer, so the lambdas capture nothing and work on the globals. It runs
  // after the common reset and needs to set just what its case changes.
  void (*arrange)();
  std::vector<base_expect> expected;
};

void majors_figures(int base, int total, int rate) {
  for (int n = 1; n <= major_count; ++n) {
    nation_table[static_cast<std::size_t>(n)].brp_base = static_cast<std::int16_t>(base);
    nation_table[static_cast<std::size_t>(n)].brp_total = static_cast<std::int16_t>(total);
    nation_table[static_cast<std::size_t>(n)].growth_rate = static_cast<std::uint8_t>(rate);
  }
}

TEST_F(YearStart, TheBaseCalculationOfEveryMajor) {
  // The new total is the base plus growth and conquests. In 1940, 80 less a deficit of 10 leaves
  // 70, whose 50 percent is 35: total 135 on an unchanged base of 100. From 1941 the growth enters
  // the base as well, so 80 gives 40 and both figures become 140.
  const base_case cases[] = {
      {"1940: the base stays, growth on the total after the deficit", 4,
       [] {
         majors_figures(100, 80, 50);
         sw_brp_loss[1] = 10;
       },
       {{2, 100, 135}, {5, 100, 140}}},
      {"1941: the base grows", 8, [] { majors_figures(100, 80, 50); }, {{2, 140, 140}}},
      {"a negative total is carried and the deficit comes off the base", 8,
       [] {
         majors_figures(100, 80, 50);
         // No growth comes from a negative total. The deficit of 5 lowers the base to 95, and the
         // carried -10 then makes the total 85; the deficit is not taken a second time.
         nation_table[2].brp_total = -10;
         sw_brp_loss[1] = 5;
       },
       {{2, 95, 85}}},
      {"the United States before turn 16", 12,
       [] {
         majors_figures(100, 80, 50);
         // Ignored before turn 16: both figures stay as they were. From turn 16 the same loss
         // counts, and 80 - 30 = 50 grows by 25 to give 125.
         sw_brp_loss[2] = 30;
       },
       {{3, 100, 80}}},
      {"the United States from turn 16", 16,
       [] {
         majors_figures(100, 80, 50);
         sw_brp_loss[2] = 30;
       },
       {{3, 125, 125}}},
      {"a total below 0 ends at 0", 8,
       [] {
         majors_figures(10, -50, 0);
         // The base falls to 10 - 20 = -10 and may stay negative; the total would be -60 and is
         // raised to 0.
         sw_brp_loss[5] = 20;
       },
       {{6, -10, 0}}},
      {"excluded and counted conquests of 1942", 16,
       [] {
         scenario = 2;
         majors_figures(100, 100, 0);
         // Both conquests are worth 20, yet the total rises by 20 and not 40: one of the two is
         // left out of the count in this scenario.
         for (int j : {1, 8}) {
           nation_table[static_cast<std::size_t>(j)].status = status_conquered;
           nation_table[static_cast<std::size_t>(j)].controller = 5;
           nation_table[static_cast<std::size_t>(j)].brp_base = 20;
         }
       },
       {{5, 100, 120}}},
      {"a minor in recapture state 3 counts for its protector only", 16,
       [] {
         majors_figures(100, 100, 0);
         nation_table[9].status = status_conquered;
         nation_table[9].controller = 5;
         nation_table[9].brp_base = 12;
         minor_recapture_state[9] = 3;
         minor_protector[9] = 2;
       },
       {{2, 100, 112}, {5, 100, 100}}},
      {"Leningrad German and Moscow Italian", 16,
       [] {
         // Each hex is worth 15 to its holder and costs nation 4 the same, so losing both takes
         // its total from 100 to 70 while its base stays.
         majors_figures(100, 100, 0);
         set_hex(29, 3, 4, 5);
         set_hex(34, 7, 4, 6);
       },
       {{4, 100, 70}, {5, 100, 115}, {6, 100, 115}}},
      {"a conquered major counts half", 16,
       [] {
         majors_figures(100, 100, 0);
         nation_table[1].status = status_conquered;
         nation_table[1].controller = 6;
         // An odd figure shows the truncation: half of 31 counts as 15.
         nation_table[1].brp_base = 31;
       },
       {{6, 100, 115}}},
  };
  for (const base_case& c : cases) {
    SCOPED_TRACE(c.name);
    scenario = 1;
    turn_number = c.turn;
    sw_brp_loss = {};
    minor_recapture_state = {};
    minor_protector = {};
    // Clearing the status is enough to retire earlier conquests. Their brp_base figures remain in
    // the table, but a nation of normal status adds nothing to anyone.
    for (nation_record& n : nation_table) {
      n.status = status_normal;
      n.controller = 0;
      n.conqueror = 0;
    }
    set_hex(29, 3, 4, 4);
    set_hex(34, 7, 4, 4);
    c.arrange();
    year_start_base();
    for (const base_expect& e : c.expected) {
      EXPECT_EQ(nation(e.nation).brp_base, e.base) << "major " << e.nation;
      EXPECT_EQ(nation(e.nation).brp_total, e.total) << "major " << e.nation;
    }
  }
}

TEST_F(YearStart, CountedConquestsNameTheirConquerorAndOpenTheirRecapture) {
  turn_number = 16;
  majors_figures(100, 100, 0);
  nation(8).status = status_conquered;
  nation(8).controller = 5;
  nation(8).brp_base = 20;
  // A stale conqueror on a nation that is not conquered, which the calculation must clear.
  nation(7).conqueror = 3;
  year_start_base();
  EXPECT_EQ(nation(8).conqueror, 5);
  EXPECT_EQ(nation(7).conqueror, 0);
  EXPECT_EQ(minor_recapture_state[8], 1);
}

TEST_F(YearStart, ACooperativeConquestGivesNoMoreThanTheGiverHolds) {
  // Nation 9 controlled by Germany with one city each for Germany and Italy.
  nation(9).status = status_conquered;
  nation(9).controller = 5;
  nation(9).held_from_start = 1;
  nation(9).brp_base = 30;
  set_hex(10, 10, 9, 5);
  set_hex(10, 12, 9, 6);
  hex_map[10][10].terrain |= terrain_city;
  hex_map[10][12].terrain |= terrain_port;
  // The conquest is worth 30 but the giver holds 12, so 12 is the most the chooser may offer; the
  // maximum answer then empties nation 5 without taking it below 0.
  nation(5).brp_total = 12;
  nation(6).brp_total = 0;
  economy.answer_maximum = true;
  int first = 0;
  int second = 0;
  ASSERT_EQ(find_cooperative_conquest(9, &first, &second), 1);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(second, 6);
  // Opened after the totals are set by hand, so that the balance check at the end sees the
  // transfer and not the test's own changes.
  open_brp_books();
  divide_cooperative_conquests();
  ASSERT_EQ(economy.choosers.size(), 1u);
  EXPECT_EQ(economy.choosers[0].maximum, 12);
  EXPECT_EQ(nation(5).brp_total, 0);
  EXPECT_EQ(nation(6).brp_total, 12);
  expect_books_balance();
}

// ---- The purchase.

TEST_F(YearStart, ThePurchaseLimitsAndCostsOfFortyFiveBRPs) {
  scenario = 1;
  turn_number = 8;
  nation(5).brp_total = 45;
  nation(2).brp_total = 45;
  open_brp_books();
  phase = phase_year_start;
  start_sw_purchase();
  EXPECT_EQ(step, 1);
  EXPECT_EQ(sw_purchase_nation, 5);
  EXPECT_EQ(sw_purchase_limit, 2);
  EXPECT_EQ(sw_purchase_brps_left(), 4);
  on_sw_button(1, 1);
  on_sw_button(3, 1);
  on_sw_button(3, 1);  // over the limit of both kinds together
  EXPECT_EQ(sw_bought_interceptors, 1);
  EXPECT_EQ(sw_bought_submarines, 1);
  EXPECT_EQ(nation(5).brp_total, 41);
  on_sw_button(2, 1);
  on_sw_button(2, 1);  // nothing left to take back
  EXPECT_EQ(nation(5).brp_total, 43);
  end_step(phase, step);  // Germany's Done: the submarine goes to the Murmansk chooser
  ASSERT_EQ(economy.choosers.size(), 1u);
  EXPECT_EQ(economy.choosers[0].maximum, 1);
  EXPECT_EQ(sw_purchase_nation, 2);
  EXPECT_EQ(sw_purchase_limit, 1);
  on_sw_button(1, 1);
  on_sw_button(1, 1);
  EXPECT_EQ(sw_bought_asw, 1);
  EXPECT_EQ(nation(2).brp_total, 42);
  economy.numbers = {0};
  end_step(phase, step);  // before turn 12 Britain ends the purchase
  EXPECT_EQ(sw_asw, 1);
  EXPECT_EQ(sw_submarines, 1);
  EXPECT_EQ(sw_interceptors, 0);
  EXPECT_EQ(nation(5).spending_limit, 21);
  EXPECT_EQ(nation(2).spending_limit, 21);
  EXPECT_EQ(phase, phase_player_turn);
  expect_books_balance();
  // The books show the net cost: the interceptor bought and returned cancels out, leaving the 2
  // BRPs of one submarine.
  EXPECT_EQ(booked_brps(5, brp_cause::sw_purchase), -2);
  EXPECT_EQ(booked_brps(2, brp_cause::sw_purchase), -3);
}

TEST_F(YearStart, ThePurchaseOrderSkipsAConqueredBritainAndAddsTheUnitedStatesFromTurnTwelve) {
  struct order_case {
    int turn;
    bool britain_conquered;
    std::vector<int> buyers;
  };
  const order_case cases[] = {
      {8, false, {5, 2}}, {12, false, {5, 2, 3}}, {16, true, {5, 3}}, {8, true, {5}}};
  for (const order_case& c : cases) {
    SCOPED_TRACE(c.turn);
    turn_number = c.turn;
    nation(2).status = c.britain_conquered ? status_conquered : status_normal;
    for (int n : {2, 3, 5}) nation(n).brp_total = 90;
    phase = phase_year_start;
    step = 0;
    start_sw_purchase();
    std::vector<int> buyers;
    // The longest order has three buyers; the bound of 4 lets a purchase that fails to end show up
    // as a wrong list instead of an endless loop.
    for (int i = 0; i < 4 && phase == phase_year_start; ++i) {
      buyers.push_back(sw_purchase_nation);
      on_sw_button(1, 1);
      end_step(phase, step);
    }
    EXPECT_EQ(buyers, c.buyers);
    EXPECT_EQ(phase, phase_player_turn);
  }
}

TEST_F(YearStart, ReassignedSubmarinesAreCountedOnce) {
  turn_number = 8;
  nation(5).brp_total = 100;
  // With Britain conquered and the turn before 12, Germany is the sole buyer, so one Done finishes
  // the whole purchase.
  nation(2).status = status_conquered;
  sw_submarines = 4;
  murmansk_convoy = 2;
  phase = phase_year_start;
  start_sw_purchase();
  on_sw_button(3, 1);  // one more submarine
  economy.numbers = {3};
  end_step(phase, step);
  ASSERT_FALSE(economy.choosers.empty());
  EXPECT_EQ(economy.choosers[0].title, "2 sub-factors reassigned from Murmansk to Germany");
  // 4 submarines, 2 back from Murmansk and 1 bought make 7. The answer 3 leaves 4, so the two
  // figures below still add up to 7.
  EXPECT_EQ(economy.choosers[0].maximum, 7);
  EXPECT_EQ(murmansk_convoy, 3);
  EXPECT_EQ(sw_submarines, 4);
}

// ---- The Soviet tests.

struct surrender_case {
  const char* name;
  int soviet_on_map;     // Soviet factors on the map outside Soviet hexes
  int soviet_in_russia;  // Soviet factors in Soviet hexes
  int axis_in_russia;
  int result;
  int needed;            // the query's figure
};

TEST_F(YearStart, TheSurrenderQueryComparesTheRatioExactly) {
  // Surrender needs fewer than 50 Soviet factors on the map and at least 1.5 Axis factors to each
  // Soviet one in Russia. The figure returned is two thirds of the Axis factors less the Soviet
  // ones there: 66 gives 44 - 40 = 4, and 3 against none gives 2. Cases that refuse surrender end
  // with the 1 that was passed in.
  const surrender_case cases[] = {
      {"fifty factors on the map", 2, 48, 100, 0, 1},
      {"forty-nine at exactly 1.5", 1, 48, 72, 1, 0},
      {"just below 1.5", 1, 48, 71, 0, 1},
      {"the factors to build", 0, 40, 66, 1, 4},
      {"no Axis factors", 0, 10, 0, 0, 1},
      {"no Soviet factors left in Russia", 5, 0, 3, 1, 2},
  };
  for (const surrender_case& c : cases) {
    SCOPED_TRACE(c.name);
    free_unit_list(hex_map[40][10].units);
    free_unit_list(hex_map[10][10].units);
    set_hex(40, 10, 4, 4);
    // Held by Germany, so Soviet factors here count towards the 50 on the map but not in the
    // ratio.
    set_hex(10, 10, 5, 5);
    if (c.soviet_in_russia > 0) put_unit(40, 10, kind_ground, c.soviet_in_russia, 4, 4);
    if (c.axis_in_russia > 0) put_unit(40, 10, kind_ground, c.axis_in_russia, 5, 5);
    if (c.soviet_on_map > 0) put_unit(10, 10, kind_air, c.soviet_on_map, 4, 4);
    phasing_side = 1;
    int needed = 1;
    // Passing a pointer makes this a query: it reports the figure and puts no question to the
    // player, unlike the calls with nullptr in the next test.
    EXPECT_EQ(check_soviet_surrender(&needed), c.result);
    EXPECT_EQ(needed, c.needed);
    EXPECT_TRUE(screen.questions.empty());
  }
}

TEST_F(YearStart, TheSurrenderOfferIsMadeOnce) {
  set_hex(40, 10, 4, 4);
  put_unit(40, 10, kind_ground, 10, 4, 4);
  put_unit(40, 10, kind_ground, 30, 5, 5);
  phasing_side = 1;
  screen.answer_yes = true;
  EXPECT_EQ(check_soviet_surrender(nullptr), 1);
  EXPECT_EQ(soviet_surrender_asked, 4);
  ASSERT_EQ(screen.questions.size(), 1u);
  // The board still meets the conditions at 30 to 10; the mark left by the first offer is what
  // makes this 0. Setting it back to 0 below allows a new offer.
  EXPECT_EQ(check_soviet_surrender(nullptr), 0);
  EXPECT_EQ(screen.questions.size(), 1u);
  // A computer Axis accepts outside the 1939 scenario, without a question.
  soviet_surrender_asked = 0;
  computer_sides = 2;
  scenario = 2;
  EXPECT_EQ(check_soviet_surrender(nullptr), 1);
  EXPECT_EQ(screen.questions.size(), 1u);
}

TEST_F(YearStart, TheGarrisonRuleNeedsAConqueredUssr) {
  set_hex(40, 10, 4, 5);
  hex_map[40][10].terrain |= terrain_objective;
  nation(4).setup_order = 2;
  nation(4).controller = 5;
  nation(4).slots[3] = nullptr;
  unit_node* garrison = new_unit_node();
  garrison->kind = kind_ground;
  garrison->nationality = 4;
  garrison->type_rec = type_of(1);
  nation(4).slots[3] = garrison;
  nation(5).brp_total = 100;
  // Not conquered: nothing, whatever the alignment says.
  EXPECT_EQ(check_russian_garrison(), 0);
  EXPECT_EQ(nation(5).brp_total, 100);
  nation(4).status = status_conquered;
  turn_number = 17;
  EXPECT_EQ(check_russian_garrison(), 1);
  EXPECT_EQ(nation(5).brp_total, 85);
  // The very node from the slot now stands on the map, moved and not copied, and its nationality
  // has become 0.
  ASSERT_EQ(hex_map[40][10].units, garrison);
  EXPECT_EQ(garrison->nationality, 0);
  // Once per game turn.
  EXPECT_EQ(check_russian_garrison(), 1);
  EXPECT_EQ(nation(5).brp_total, 85);
  ASSERT_FALSE(screen.messages.empty());
  EXPECT_EQ(screen.messages[0], "Russian Garrison does not have 30 ground units, -15 BRPs");
}

TEST_F(YearStart, ComputerPurchaseAmountsStopInTheLastPurchaseOfEachScenario) {
  scenario = 2;
  turn_number = 20;
  // Starting at -1 makes an amount that is never written pull the sum below 0.
  int subs = -1, interceptors = -1, sac = -1, asw = -1;
  ai_axis_sw_builds(&subs, &interceptors);
  ai_allied_sw_builds(&sac, &asw, nullptr);
  EXPECT_EQ(subs + interceptors + sac + asw, 0);
  turn_number = 16;
  nation(5).brp_total = 100;
  nation(2).brp_total = 90;
  nation(3).brp_total = 90;
  ai_axis_sw_builds(&subs, &interceptors);
  // A tenth of 100 allows 10 BRPs at 2 a factor. The split is left open, but submarines must take
  // all that the interceptors leave. The Allies have 9 + 9 = 18 BRPs at 3 a factor.
  EXPECT_LE(2 * interceptors, 10);
  EXPECT_EQ(subs, (10 - 2 * interceptors) / 2);
  ai_allied_sw_builds(&sac, &asw, nullptr);
  EXPECT_LE(3 * (asw + sac), 18);
}

}  // namespace
}  // namespace game
