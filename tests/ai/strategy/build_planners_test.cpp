// The build planners: the purchase loop's sizes, budgets and caps, the fixed fleets, the
// Free French accounts, the postures and the control of Italian air counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/strategy/areas.h"
#include "ai/strategy/build_planners.h"
#include "ai/strategy/spending_limits.h"
#include "ai/strategy/state.h"
#include "data/memory.h"
#include "data/records.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"

namespace game {
namespace {

// Drives the build planners against small hand-made pools and checks which counters they mark,
// what they tally on the goals and how far they lower the spending cap. The fixture resets the
// global game state and gives each major a cap of 100 and no BRPs; a test then adds counters,
// budgets and goals before it calls one purchase step, a whole side's passes or the Italian air
// control. The nation table, goal arrays and map are shared globals, so tests that loop over cases
// call SetUp again for each case.
class BuildPlanFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    free_all_game_data();
    allied_goals = {};
    axis_goals = {};
    allied_goal_count = 0;
    axis_goal_count = 0;
    turn_number = 5;
    scenario = 1;
    ussr_may_declare = 0;
    for (int n : {1, 2, 3, 4, 41}) nation(n).setup_order = 1;
    for (int n : {5, 6, 40}) nation(n).setup_order = 2;
    for (int n : {8, 10, 12, 16}) nation(n).setup_order = 7;
    for (int n = 1; n <= 6; ++n) {
      ai_spending_limit[static_cast<std::size_t>(n)] = 100;
      budget(n, 0);
    }
  }
  void TearDown() override { free_all_game_data(); }

  static nation_record& nation(int n) { return nation_table[static_cast<std::size_t>(n)]; }
  static void budget(int n, int brps) {
    nation(n).brp_total = static_cast<std::int16_t>(brps);
    nation(n).spending_limit = static_cast<std::int16_t>(brps);
    nation(n).spent = 0;
  }

  // The pool counters point into this array through type_rec, so it has to outlive them. Class and
  // factors index it directly and must both stay below 10.
  counter_type types[4][10][10];  // by kind index, class and factors
  // Puts `count` counters of the kind, class and factors in the nation's pool slot.
  void pool(int n, int slot, int kind, int cls, int factors, int count = 1) {
    counter_type& t = types[kind == kind_air ? 1 : kind == kind_naval ? 2 : 0][cls][factors];
    t.factors = static_cast<std::int16_t>(factors);
    t.ground_class = static_cast<std::int16_t>(cls);
    for (int i = 0; i < count; ++i) {
      unit_node* u = new_record<unit_node>(12);
      u->kind = static_cast<std::uint8_t>(kind);
      u->type = static_cast<std::uint8_t>(slot);
      u->nationality = static_cast<std::uint8_t>(n);
      u->nation = u->nationality;
      u->type_rec = &t;
      u->next = nation(n).slots[static_cast<std::size_t>(slot)];
      nation(n).slots[static_cast<std::size_t>(slot)] = u;
    }
  }
  // The factors of the nation's pool counters marked by the side, smallest first.
  static std::vector<int> marked(int n, int side) {
    // Any nonzero goal number counts as marked, whichever goal it is. Sorting makes the result
    // independent of slot and list order.
    std::vector<int> out;
    for (const unit_node* head : nation(n).slots) {
      for (const unit_node* u = head; u != nullptr; u = u->next) {
        if ((side == 2 ? u->axis_goal : u->allied_goal) != 0) out.push_back(u->type_rec->factors);
      }
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  // The nation's key hex becomes a valid hex on the given fronts.
  static void key_hex_fronts(int area, int fronts) {
    int col = 0;
    int row = 0;
    ai_target_hex(area, col, row);
    hex_record& h = hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
    set_hex_landform(h, landform_clear);
    h.terrain |= static_cast<std::uint32_t>(fronts) << 12;
  }
  static void goal(int side, int area, int kind, int rank) {
    // The area number is the index in the side's goal array. The count goes up on each call, so a
    // second call for the same area would overwrite the goal yet count it twice.
    ai_goal& g = (side == 2 ? axis_goals : allied_goals)[static_cast<std::size_t>(area)];
    g.rank = rank;
    g.kind = kind;
    g.first_call = 1;
    (side == 2 ? axis_goal_count : allied_goal_count) += 1;
  }
};

using AlliedBuildPlan = BuildPlanFixture;
using AxisBuildPlan = BuildPlanFixture;

// One purchase step on its own: the sizes it marks, S after it and the payer's cap.
TEST_F(AxisBuildPlan, PurchaseLoopOfBothSidesSizesBudgetsAndCaps) {
  struct pool_entry {
    int kind;
    int cls;
    int factors;
    int count;
  };
  // One case: the state before a single buy call and what it must leave behind. The payer differs
  // from the nation when the purchase goes on another account, as nation 12's does on Germany's.
  struct row {
    std::string what;
    int side;
    int nation;
    int payer;
    int brps;          // the payer's budget
    int planned;       // S before the step
    int target;        // the running sum starts at 0; -1: no sum
    build_purchase p;
    std::vector<pool_entry> counters;
    std::vector<int> sizes;  // marked, smallest first
    int planned_after;
    int turn = 5;
    int air_left = 9;
  };
  // The third value is the BRP cost per factor, so an armour 5 costs 10 and a 4 costs 8. With a
  // budget of 9 the 5 is too dear, one 4 fits, and a second would bring the sum to 16.
  const build_purchase armour54{class_armor, build_5_4, 2, build_tally::armor, build_allowance::none};
  const auto inf = [](build_size_rule r) {
    return build_purchase{class_infantry, r, 1, build_tally::infantry, build_allowance::none};
  };
  const build_purchase replacement{class_replacement, build_1, 1, build_tally::replacement,
                                   build_allowance::none};
  // Air costs 3 BRPs per factor and also draws on the air allowance. In the Vichy row the purchase
  // ends with 17 BRPs and two counters still unused.
  const build_purchase air{0, build_fixed(1, 3), 3, build_tally::air, build_allowance::air};
  // Nine factors at 3 BRPs make 27. Britain's 60 BRPs would pay for two fleets at 54, so the
  // allowance of 9 set in the loop is what stops the second.
  const build_purchase fleet{5, build_fixed(1, 27), 3, build_tally::naval, build_allowance::naval};
  // In build_fixed_lt the second number is added to S and the result must stay below the budget.
  // For France at 5, 0 + 2 and 2 + 2 pass while 4 + 2 fails, leaving S at 4. A running sum is
  // compared with its target before a purchase, so a target of 4 lets sums of 0 and 3 buy and ends
  // at 6.
  const std::vector<row> rows = {
      {"German budget 9: one 4 at 8 BRPs, then 8 + 8 > 9", 2, 5, 5, 9, 0, -1, armour54,
       {{kind_ground, class_armor, 5, 2}, {kind_ground, class_armor, 4, 2}}, {4}, 8},
      {"France budget 5: 2s while S + 2 < 5", 1, 1, 1, 5, 0, -1, inf(build_fixed_lt(2, 2)),
       {{kind_ground, class_infantry, 2, 4}}, {2, 2}, 4},
      {"a later replacement step at 4 < 5 takes one 1", 1, 1, 1, 5, 4, -1, replacement,
       {{kind_ground, class_replacement, 1, 3}}, {1}, 5},
      {"nation 12 on Germany's account one below the budget: a 1", 2, 12, 5, 10, 9, -1, inf(build_2_1),
       {{kind_ground, class_infantry, 2, 2}, {kind_ground, class_infantry, 1, 2}}, {1}, 10},
      {"nation 10 asks for 2 and takes 1s from a pool without 2s", 2, 10, 5, 10, 0, -1,
       inf(build_fixed_lt(2, 0)), {{kind_ground, class_infantry, 1, 2}}, {1, 1}, 2},
      {"the USSR before turn 20 fills its requests smallest first", 1, 4, 4, 3, 0, -1, inf(build_3_2_1),
       {{kind_ground, class_infantry, 3, 1}, {kind_ground, class_infantry, 1, 3}}, {1, 1, 1}, 3},
      {"the USSR from turn 20 takes the largest", 1, 4, 4, 3, 0, -1, inf(build_3_2_1),
       {{kind_ground, class_infantry, 3, 1}, {kind_ground, class_infantry, 1, 3}}, {3}, 3, 20},
      {"Britain takes the largest", 1, 2, 2, 3, 0, -1, inf(build_3_1),
       {{kind_ground, class_infantry, 3, 1}, {kind_ground, class_infantry, 1, 3}}, {3}, 3},
      {"the running sum stops at its target", 1, 2, 2, 20, 0, 4, inf(build_3_1),
       {{kind_ground, class_infantry, 3, 3}}, {3, 3}, 6},
      {"the strict guard: 3 < 6 buys, 6 < 6 does not", 1, 3, 3, 6, 0, -1, inf(build_fixed_lt(3, 3)),
       {{kind_ground, class_infantry, 3, 3}}, {3}, 3},
      {"Vichy's own air allowance ends its air purchases", 2, 40, 5, 20, 0, -1, air,
       {{kind_air, 0, 1, 3}}, {1}, 3, 5, 1},
      {"a fleet costs 27 and nine naval factors of allowance", 1, 2, 2, 60, 0, -1, fleet,
       {{kind_naval, 0, 9, 2}}, {9}, 27},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    SetUp();
    turn_number = r.turn;
    for (const pool_entry& e : r.counters) {
      pool(r.nation, e.factors + (e.kind == kind_air ? 8 : 0), e.kind, e.cls, e.factors, e.count);
    }
    budget(r.payer, r.brps);
    // Germany's allowance is written first so that the row's own value wins when Germany is the
    // buyer. For nation 40 Germany keeps 9 while the buyer has 1, which shows whose allowance
    // counts.
    nation(5).air_left = 9;
    nation(r.nation).air_left = static_cast<std::uint8_t>(r.air_left);
    nation(r.nation).naval_left = 18;
    if (r.nation == 2 && r.p.cls == 5) nation(2).naval_left = 9;
    build_accounts accounts;
    // The side and the budgets have to be in place before take_accounts runs; the S already
    // planned goes in after it.
    accounts.side = r.side;
    accounts.take_accounts();
    EXPECT_EQ(accounts.payer(r.nation), r.payer);
    accounts.planned[static_cast<std::size_t>(r.payer)] = r.planned;
    int sum = 0;
    accounts.buy(r.nation, 7, r.p, r.target >= 0 ? &sum : nullptr, r.target);
    EXPECT_EQ(marked(r.nation, r.side), r.sizes);
    EXPECT_EQ(accounts.planned[static_cast<std::size_t>(r.payer)], r.planned_after);
    EXPECT_EQ(ai_spending_limit[static_cast<std::size_t>(r.payer)], 100 - (r.planned_after - r.planned));
  }
}

TEST_F(AlliedBuildPlan, TheCapEndsPurchasesAndAConqueredMajorHasNoBudget) {
  pool(2, 1, kind_ground, class_infantry, 1, 5);
  budget(2, 20);
  ai_spending_limit[2] = 2;
  build_accounts accounts;
  accounts.side = 1;
  accounts.take_accounts();
  accounts.buy(2, 7, {class_infantry, build_1, 1, build_tally::infantry, build_allowance::none});
  EXPECT_EQ(marked(2, 1), (std::vector<int>{1, 1}));
  EXPECT_EQ(ai_spending_limit[2], 0);

  // Status 2 marks the nation as conquered. It still gets 20 BRPs, so the 0 in its account comes
  // from the status and not from an empty treasury.
  nation(1).status = 2;
  budget(1, 20);
  accounts.take_accounts();
  EXPECT_EQ(accounts.budget[1], 0);
}

TEST_F(AlliedBuildPlan, ChargesTheTurn2BritishFleetWithOrWithoutACounter) {
  for (bool with_fleet : {false, true}) {
    SCOPED_TRACE(with_fleet ? "fleet in the pool" : "no fleet");
    SetUp();
    turn_number = 2;
    if (with_fleet) pool(2, 14, kind_naval, 0, 9);
    run_allied_build_passes(enemy_forces{}, force_levels{});
    // 100 less the 27 of one fleet. Britain's budget is still 0 from SetUp, so the charge doesn't
    // depend on it, and the goal's naval tally takes the nine factors even when there is no
    // counter to mark.
    EXPECT_EQ(ai_spending_limit[2], 73);
    EXPECT_EQ(allied_goals[2].naval, 9);
    EXPECT_EQ(marked(2, 1), with_fleet ? std::vector<int>{9} : std::vector<int>{});
  }
}

TEST_F(AlliedBuildPlan, TalliesFreeFrenchArmourAsInfantryOnBritainsAccount) {
  key_hex_fronts(2, front_west);
  goal(1, 2, 0, 1);
  nation(41).setup_order = 1;
  pool(41, 3, kind_ground, class_armor, 3);
  budget(2, 20);
  run_allied_build_passes(enemy_forces{}, force_levels{});
  EXPECT_EQ(marked(41, 1), std::vector<int>{3});
  EXPECT_EQ(allied_goals[2].infantry, 3);
  EXPECT_EQ(allied_goals[2].armor, 0);
  // Three factors at the armour price of 2 BRPs cost 6, although they are tallied as infantry.
  EXPECT_EQ(ai_spending_limit[2], 94);
}

// A goal whose effective nation the Soviet Union may not target attacks only while the
// plan has no Soviet spending.
TEST_F(AlliedBuildPlan, PosturesWithAndWithoutTheSovietFlag) {
  // Both passes use the same goals, force levels and enemy, and differ only in what the Soviet
  // Union can buy. Posture 4 is the attack; with Soviet spending the goal gets 1.
  for (bool soviet_spending : {false, true}) {
    SCOPED_TRACE(soviet_spending ? "Soviet spending" : "none");
    SetUp();
    goal(1, 4, 0, 2);  // the Soviet Union's own Defend goal, ranked above
    goal(1, 3, 1, 1);
    allied_goals[3].infantry = 5;
    force_levels levels{};
    levels[3].ba[slot_infantry] = 2;
    enemy_forces enemy{};
    enemy[3].ground = 7;
    if (soviet_spending) {
      pool(4, 1, kind_ground, class_infantry, 1);
      budget(4, 10);
    }
    run_allied_build_passes(enemy, levels);
    EXPECT_EQ(allied_goals[3].posture, soviet_spending ? 1 : 4);
  }
}

TEST_F(AxisBuildPlan, GivesConquerGoalsFinalPurchasesToo) {
  goal(2, 5, 1, 1);
  pool(5, 4, kind_ground, class_airborne, 3);
  pool(5, 5, kind_ground, class_armor, 4);
  // Exactly 9 for three airborne factors at 3 BRPs plus 8 for four armour factors at 2. With 16
  // the armour would no longer fit.
  budget(5, 17);
  run_axis_build_passes(enemy_forces{}, force_levels{});
  // Airborne at 9 first, then the armour 5/4 rule at 9 + 8 <= 17.
  EXPECT_EQ(marked(5, 2), (std::vector<int>{3, 4}));
  EXPECT_EQ(axis_goals[5].airborne, 3);
  EXPECT_EQ(axis_goals[5].armor, 4);
  EXPECT_EQ(ai_spending_limit[5], 100 - 17);
}

// In a 1944 game German armour and airborne units in Germany's own hexes serve goal 5 first,
// listed or not.
TEST_F(AxisBuildPlan, The1944GameCommitsGermanArmourAndAirborneAtHomeFirst) {
  for (int which : {3, 1}) {
    SCOPED_TRACE(testing::Message() << "scenario " << which);
    SetUp();
    scenario = which;
    std::size_t i = 0;
    for (int a = 1; a <= 42; ++a) {
      // The areas' hexes lie one after another in two parallel arrays, each area closed by
      // hex_list_end in both. Only area 5 holds a hex: areas 1 to 4 put their ends at 0 to 3, so
      // 25,10 lands at 4 and its own end at 5.
      if (a == 5) {
        mops_cols[i] = 25;
        mops_rows[i++] = 10;
      }
      mops_cols[i] = hex_list_end;
      mops_rows[i++] = hex_list_end;
    }
    counter_type armour{};
    armour.factors = 4;
    armour.ground_class = class_armor;
    counter_type airborne{};
    airborne.factors = 1;
    airborne.ground_class = class_airborne;
    unit_node* a = new_record<unit_node>(12);
    unit_node* b = new_record<unit_node>(12);
    for (unit_node* u : {a, b}) {
      u->kind = kind_ground;
      u->nationality = 5;
      u->nation = 5;
    }
    a->type_rec = &armour;
    b->type_rec = &airborne;
    a->next = b;
    hex_map[25][10].units = a;
    goal(2, 8, 1, 1);  // the only listed goal
    force_levels levels{};
    levels[5].md[slot_infantry] = 10;
    run_axis_build_passes(enemy_forces{}, levels);
    EXPECT_EQ(a->axis_goal, which == 3 ? 5 : 0);
    EXPECT_EQ(b->axis_goal, which == 3 ? 5 : 0);
    // The stack comes off the map before its units are freed, so that the next SetUp doesn't meet
    // pointers to released memory.
    hex_map[25][10].units = nullptr;
    free_record(a);
    free_record(b);
  }
}

TEST_F(AxisBuildPlan, ItalianAirControlInsideAndOutsideNorthAfrica) {
  for (bool allied : {true, false}) {
    SCOPED_TRACE(allied ? "allied" : "not allied");
    SetUp();
    nation(5).relations[6] = allied ? 2 : 0;
    set_hex_owner(hex_map[20][35], 28);  // North Africa
    set_hex_owner(hex_map[25][20], 6);
    unit_node* africa = new_record<unit_node>(12);
    unit_node* italy = new_record<unit_node>(12);
    // Both counters are Italian by nationality; nation is the controller and the field under test.
    // They start with the opposite of the allied result, Germany in Africa and Italy at home, so
    // the allied pass must swap both and the other pass must leave both alone.
    for (unit_node* u : {africa, italy}) {
      u->kind = kind_air;
      u->nationality = 6;
      u->nation = 5;
    }
    italy->nation = 6;
    hex_map[20][35].units = africa;
    hex_map[25][20].units = italy;
    set_italian_air_control();
    EXPECT_EQ(africa->nation, allied ? 6 : 5);
    EXPECT_EQ(italy->nation, allied ? 5 : 6);
  }
}

}  // namespace
}  // namespace game
