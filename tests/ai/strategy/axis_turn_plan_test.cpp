// The Axis turn plan on small fixtures: the opening plan of the first Axis turn, the
// opening rules, the declaration costs, the Russian winter and the Italian West condition.
#include <gtest/gtest.h>

#include <vector>

#include "ai/operations/sea_zones.h"
#include "ai/strategy/areas.h"
#include "ai/strategy/axis_turn_plan.h"
#include "ai/strategy/goals.h"
#include "ai/strategy/spending_limits.h"
#include "ai/strategy/state.h"
#include "data/memory.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"

namespace game {
namespace {

// Runs the Axis planner on a bare board and reads its decisions from the globals it fills:
// axis_goals for postures and forces, axis_dow_plan for declarations, ai_front_options for the
// fronts and ai_spending_limit for what is left to spend. The planner changes these in place, so a
// test that loops over cases resets what the last case left before it plans again. Attack cases go
// through attack_fixture, which sets up one goal, one unit and the strength levels that the unit
// meets.
class AxisTurnPlan : public ::testing::Test {
 protected:
  void SetUp() override {
    free_all_game_data();
    axis_goals = {};
    axis_goal_count = 0;
    sea_zone_factors = {};
    // Filled with end marks, these lists hold no hex for any area until a test writes one.
    iops_cols.fill(hex_list_end);
    iops_rows.fill(hex_list_end);
    aops_cols.fill(hex_list_end);
    aops_rows.fill(hex_list_end);
    mops_cols.fill(hex_list_end);
    mops_rows.fill(hex_list_end);
    for (auto& column : hex_map) {
      // The landform sits in the top bits of the terrain word. The plain assignment also clears
      // the front bits, which attack_fixture relies on when it adds its own.
      for (hex_record& h : column) h.terrain = static_cast<std::uint32_t>(landform_clear) << 28;
    }
    for (int n : {1, 2, 3, 4}) nation_table[static_cast<std::size_t>(n)].setup_order = 1;
    for (int n : {5, 6}) nation_table[static_cast<std::size_t>(n)].setup_order = 2;
    // Every major starts with a limit of 100, so the cost of a decision can be read off directly:
    // 65 left means that 35 was spent.
    for (int n = 1; n <= major_count; ++n) {
      nation_table[static_cast<std::size_t>(n)].brp_total = 100;
      nation_table[static_cast<std::size_t>(n)].spending_limit = 100;
      ai_spending_limit[static_cast<std::size_t>(n)] = 100;
    }
    scenario = 1;
    turn_number = 5;
    phasing_side = 2;
    russian_winter = 0;
    axis_ai_kind = 1;
  }
  void TearDown() override {
    // Units are taken off the map before they are freed, so that free_all_game_data meets no freed
    // node there. The list in made is needed because attack_fixture drops units from their hex
    // without freeing them.
    for (auto& column : hex_map) {
      for (hex_record& h : column) h.units = nullptr;
    }
    for (unit_node* u : made) free_record(u);
    free_all_game_data();
  }
  void war(int a, int b, bool on = true) {
    nation_table[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] = on ? 1 : 0;
    nation_table[static_cast<std::size_t>(b)].relations[static_cast<std::size_t>(a)] = on ? 1 : 0;
  }
  // The areas' lists lie one behind another, each closed by an end mark, so an area is found by
  // counting marks. For area 4, entries 0 to 2 are the marks of areas 1 to 3, entry 3 is the hex
  // and entry 4 its own mark.
  static void infantry_hex(int area, int col, int row) {
    std::size_t i = 0;
    for (int a = 1; a < nation_count; ++a) {
      if (a == area) {
        iops_cols[i] = static_cast<std::uint8_t>(col);
        iops_rows[i] = static_cast<std::uint8_t>(row);
        ++i;
      }
      iops_cols[i] = hex_list_end;
      iops_rows[i] = hex_list_end;
      ++i;
    }
  }
  // A Conquer goal whose key hex lies on the given land fronts, one unit in its one
  // infantry hex, levels that the unit meets for a best attack.
  void attack_fixture(int area, int nationality, int fronts) {
    axis_goals = {};
    axis_goal_count = 1;
    axis_goals[static_cast<std::size_t>(area)] = {};
    axis_goals[static_cast<std::size_t>(area)].rank = 1;
    axis_goals[static_cast<std::size_t>(area)].kind = 1;
    axis_goals[static_cast<std::size_t>(area)].first_call = 1;
    int col = 0;
    int row = 0;
    ai_target_hex(area, col, row);
    ASSERT_GE(col, 0);
    // The front bits are added, not replaced: a second call in the same test with other fronts
    // would keep the earlier ones as well.
    hex_map[col][row].terrain |= static_cast<std::uint32_t>(fronts) << 12;
    infantry_hex(area, 30, 30);
    // Drops the unit of the previous case; with two in the hex the next case would start with
    // double strength. The old one stays in made for TearDown.
    hex_map[30][30].units = nullptr;
    put(30, 30, nationality);
    levels = {};
    // Just the first of the five levels is above zero, so a single infantry counter is enough for
    // both kinds of attack.
    levels[static_cast<std::size_t>(area)].ba = {3, 0, 0, 0, 0};
    levels[static_cast<std::size_t>(area)].na = {3, 0, 0, 0, 0};
    // The previous case has spent from these limits and may have left a declaration, so both are
    // put back before the next plan.
    for (int n = 1; n <= major_count; ++n) ai_spending_limit[static_cast<std::size_t>(n)] = 100;
    clear_axis_plan();
  }
  unit_node* put(int col, int row, int nationality) {
    unit_node* u = new_record<unit_node>(12);
    made.push_back(u);
    u->kind = kind_ground;
    u->nationality = static_cast<std::uint8_t>(nationality);
    u->nation = u->nationality;
    u->type_rec = &infantry6;
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
    return u;
  }
  counter_type infantry6{nullptr, 6, 3, class_infantry, 0, 0};
  force_levels levels{};
  std::vector<unit_node*> made;
};

TEST_F(AxisTurnPlan, FirstAxisTurnFollowsTheOpeningPlan) {
  struct row {
    int scenario, area, posture, infantry, armor, air, turn;
  };
  const row rows[] = {{1, 15, 3, 9, 16, 20, 2}, {4, 15, 3, 9, 16, 20, 2}, {2, 42, 4, 30, 28, 0, 12}};
  for (const row& r : rows) {
    scenario = r.scenario;
    axis_goals = {};
    plan_axis_opening();
    // The turn is set between the two calls so that plan_axis_turn meets the scenario's first Axis
    // turn. Goals are read after it, so a plan computed anew would show up in the numbers.
    turn_number = r.turn;
    plan_axis_turn();  // the first Axis turn: nothing is computed
    const ai_goal& g = axis_goals[static_cast<std::size_t>(r.area)];
    EXPECT_EQ(g.posture, r.posture) << "scenario " << r.scenario;
    EXPECT_EQ(g.infantry, r.infantry);
    EXPECT_EQ(g.armor, r.armor);
    EXPECT_EQ(g.air, r.air);
    // The first index is the nation, the second the front: 0 for East, 1 for West.
    EXPECT_EQ(ai_front_options[5][0], 1);
    EXPECT_EQ(ai_front_options[6][1], 2);
  }
  // A human-played or 1944 Axis gets no opening plan.
  axis_goals = {};
  scenario = 3;
  plan_axis_opening();
  EXPECT_EQ(axis_goals[15].posture, 0);
}

TEST_F(AxisTurnPlan, OpeningRules) {
  struct row {
    const char* what;
    bool at_war_with_france, france_conquered;
    int turn, minors_alignment;
    dow_entry dow;
    int italy_limit, area39_infantry, area39_air;
  };
  // Italy's declaration costs 35, which leaves 65 of its 100; an empty entry expects declarer and
  // target 0, meaning none planned. On turn 9 area 39 is given 13 infantry and 2 air while nations
  // 12 and 16 have alignment 0, and nothing once they are aligned.
  const row rows[] = {
      {"Italy declares on France", false, false, 5, 2, {6, 1}, 65, 0, 0},
      {"already at war", true, false, 5, 2, {}, 100, 0, 0},
      {"France conquered", false, true, 5, 2, {}, 100, 0, 0},
      {"turn 9 with 12 and 16 neutral", true, false, 9, 0, {}, 100, 13, 2},
      {"turn 9 with 12 and 16 aligned", true, false, 9, 2, {}, 100, 0, 0},
  };
  for (const row& r : rows) {
    axis_goals = {};
    axis_goal_count = 0;
    // Passing the flag also clears the war that an earlier row has set.
    war(6, 1, r.at_war_with_france);
    nation_table[1].status = r.france_conquered ? status_conquered : status_normal;
    nation_table[12].setup_order = static_cast<std::uint8_t>(r.minors_alignment);
    nation_table[16].setup_order = static_cast<std::uint8_t>(r.minors_alignment);
    turn_number = r.turn;
    ai_spending_limit[6] = 100;
    clear_axis_plan();
    // With no goals, no enemy forces and no levels given, what appears in the plan comes from the
    // opening rules themselves.
    plan_axis_forces(enemy_forces{}, force_levels{});
    EXPECT_EQ(axis_dow_plan[0].declarer, r.dow.declarer) << r.what;
    EXPECT_EQ(axis_dow_plan[0].target, r.dow.target) << r.what;
    EXPECT_EQ(ai_spending_limit[6], r.italy_limit) << r.what;
    EXPECT_EQ(axis_goals[39].infantry, r.area39_infantry) << r.what;
    EXPECT_EQ(axis_goals[39].air, r.area39_air) << r.what;
  }
}

TEST_F(AxisTurnPlan, DeclarationsAndTheRussianWinter) {
  war(6, 1);  // no Italian declaration on France in the way
  struct row {
    const char* what;
    int attacker, winter;
    dow_entry dow;
    int east_option, limit_left;
  };
  // Both rows pay 35 for the declaration, 100 to 65. Without winter the East offensive, option 1,
  // takes another 15 and leaves 50; in winter the option is 3 and the 15 stays unspent. Posture
  // and declaration are the same in both.
  const row rows[] = {
      {"Germany on the USSR: 35 and an East offensive", 5, 0, {5, 4}, 1, 50},
      {"Russian winter: no East offensive", 5, 1, {5, 4}, 3, 65},
  };
  for (const row& r : rows) {
    russian_winter = r.winter;
    attack_fixture(4, r.attacker, front_east);
    plan_axis_forces(enemy_forces{}, levels);
    EXPECT_EQ(axis_goals[4].posture, 4) << r.what;
    EXPECT_EQ(axis_dow_plan[0].declarer, r.dow.declarer) << r.what;
    EXPECT_EQ(axis_dow_plan[0].target, r.dow.target) << r.what;
    EXPECT_EQ(ai_front_options[5][0], r.east_option) << r.what;
    EXPECT_EQ(ai_spending_limit[static_cast<std::size_t>(r.attacker)], r.limit_left) << r.what;
  }
}

TEST_F(AxisTurnPlan, ItalianWestCondition) {
  // Italy attacks the French area 40 on the West front.
  struct row {
    const char* what;
    int holder_15_19, holder_15_20;
    int italy_west;
  };
  const row rows[] = {
      {"Axis holds both hexes", 6, 5, 1},
      {"Britain holds (15,19)", 2, 5, 3},
      {"France holds (15,20)", 6, 1, 3},
  };
  // With the war already on, the opening rule has no declaration to plan for Italy, and its limit
  // stays whole.
  war(6, 1);
  for (const row& r : rows) {
    // Option 1 needs both hexes in Axis hands; one Allied holder, at either hex, turns it into 3.
    // The attack itself keeps posture 4 in all three rows.
    set_hex_controller(hex_map[15][19], r.holder_15_19);
    set_hex_controller(hex_map[15][20], r.holder_15_20);
    attack_fixture(40, 6, front_west);
    plan_axis_forces(enemy_forces{}, levels);
    EXPECT_EQ(axis_goals[40].posture, 4) << r.what;
    EXPECT_EQ(ai_front_options[6][1], r.italy_west) << r.what;
  }
}

}  // namespace
}  // namespace game
