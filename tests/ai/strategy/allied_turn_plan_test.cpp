// The Allied turn plan on small fixtures: the front-option rules with their spending, the
// declaration order and cost, the attack and defence postures, and the weakest target.
#include <gtest/gtest.h>

#include <vector>

#include "ai/operations/sea_zones.h"
#include "ai/strategy/allied_turn_plan.h"
#include "ai/strategy/goals.h"
#include "ai/strategy/spending_limits.h"
#include "ai/strategy/state.h"
#include "data/memory.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"

namespace game {
namespace {

// Builds a bare map and six nations with round budgets, then runs the Allied planning functions on
// it and reads their decisions from global tables. SetUp first frees all game data and then sets
// each value the tests rely on: clear terrain, empty hex lists, sides and budgets. The helpers add
// a war, a listed hex, a unit or a goal on top of that. Units are owned by the fixture through the
// made list, and the table tests reset whatever a row spends or changes before the next row.
class AlliedTurnPlan : public ::testing::Test {
 protected:
  void SetUp() override {
    free_all_game_data();
    allied_goals = {};
    allied_goal_count = 0;
    sea_zone_factors = {};
    // With the end marker in every entry each area's run is empty, so no area has hexes until
    // infantry_hex writes one.
    iops_cols.fill(hex_list_end);
    iops_rows.fill(hex_list_end);
    aops_cols.fill(hex_list_end);
    aops_rows.fill(hex_list_end);
    mops_cols.fill(hex_list_end);
    mops_rows.fill(hex_list_end);
    for (auto& column : hex_map) {
      // The landform sits in the top four bits of the word. Assigning the whole word also clears
      // every other terrain bit.
      for (hex_record& h : column) h.terrain = static_cast<std::uint32_t>(landform_clear) << 28;
    }
    for (int n : {1, 2, 3, 4}) nation_table[static_cast<std::size_t>(n)].setup_order = 1;
    for (int n : {5, 6}) nation_table[static_cast<std::size_t>(n)].setup_order = 2;
    // With 100 everywhere, what a plan has spent can be read as 100 less the limit that is left.
    for (int n = 1; n <= major_count; ++n) {
      nation_table[static_cast<std::size_t>(n)].brp_total = 100;
      nation_table[static_cast<std::size_t>(n)].spending_limit = 100;
      ai_spending_limit[static_cast<std::size_t>(n)] = 100;
    }
    scenario = 1;
    turn_number = 4;
    phasing_side = 1;
    ussr_may_declare = 0;
    bridgehead_attack = 0;
  }
  void TearDown() override {
    // The hexes let go of their units before the records are freed, so free_all_game_data finds no
    // pointer on the map to a record already released.
    for (auto& column : hex_map) {
      for (hex_record& h : column) h.units = nullptr;
    }
    for (unit_node* u : made) free_record(u);
    free_all_game_data();
  }
  // Relations are stored once for each nation, so a war has to be written in both directions.
  void war(int a, int b) {
    nation_table[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] = 1;
    nation_table[static_cast<std::size_t>(b)].relations[static_cast<std::size_t>(a)] = 1;
  }
  // The area's infantry-list run holds the one hex; every other run is empty.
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
  // The new unit becomes the head of the hex's list. It keeps the pointer to its type, so the type
  // must outlive it, as the fixture's members do.
  unit_node* put(int col, int row, int nationality, counter_type* type) {
    unit_node* u = new_record<unit_node>(12);
    made.push_back(u);
    u->kind = kind_ground;
    u->nationality = static_cast<std::uint8_t>(nationality);
    u->nation = u->nationality;
    u->type_rec = type;
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
    return u;
  }
  // Sets the count to 1 but leaves other goals as they are, so a caller that runs several cases
  // must clear allied_goals first.
  void only_goal(int area, int kind, int first_call) {
    allied_goal_count = 1;
    ai_goal& g = allied_goals[static_cast<std::size_t>(area)];
    g.rank = 1;
    g.kind = kind;
    g.first_call = first_call;
  }
  counter_type infantry6{nullptr, 6, 3, class_infantry, 0, 0};
  counter_type infantry3{nullptr, 3, 3, class_infantry, 0, 0};
  // The index equals the factors, so by_factors[3] is a three-factor infantry and a table row can
  // name a strength directly.
  std::array<counter_type, 10> by_factors = [] {
    std::array<counter_type, 10> types{};
    for (std::size_t f = 0; f < types.size(); ++f) {
      types[f] = {nullptr, static_cast<std::int16_t>(f), 3, class_infantry, 0, 0};
    }
    return types;
  }();
  std::vector<unit_node*> made;
};

TEST_F(AlliedTurnPlan, FrontOptionRules) {
  struct row {
    const char* what;
    int turn, britain_brps, soviet_brps;
    bool france_conquered;
    int britain_west, britain_med, usa_west, france_west;
    // Index 0 is a filler that lets the nation number serve as the index; the checks read 1 to 4.
    std::array<std::int32_t, 5> limits;  // what is left of the caps of majors 1..4
    dow_entry dow;
  };
  const row rows[] = {
      {"1939 turn 12, Britain can pay", 12, 40, 10, false, 1, 1, 2, 2, {0, 100, 70, 100, 100}, {}},
      {"1939 turn 12, Britain cannot", 12, 14, 10, false, 3, 3, 3, 3, {0, 100, 100, 100, 100}, {}},
      {"turn 13, France fallen: the USSR declares", 13, 10, 40, true, 2, 3, 1, 2,
       {0, 100, 100, 85, 65}, {4, 5}},
      {"turn 13, the USSR short of 35", 13, 10, 34, true, 2, 3, 1, 2, {0, 100, 100, 85, 100}, {}},
  };
  for (const row& r : rows) {
    turn_number = r.turn;
    nation_table[2].brp_total = static_cast<std::int16_t>(r.britain_brps);
    nation_table[4].brp_total = static_cast<std::int16_t>(r.soviet_brps);
    nation_table[1].status = r.france_conquered ? status_conquered : status_normal;
    for (int n = 1; n <= 4; ++n) ai_spending_limit[static_cast<std::size_t>(n)] = 100;
    clear_allied_plan();
    // No goals are set and both arguments are empty, so the results come from the front options
    // and the declaration and not from any attack.
    plan_allied_forces(enemy_forces{}, force_levels{});
    EXPECT_EQ(ai_front_options[2][1], r.britain_west) << r.what;
    EXPECT_EQ(ai_front_options[2][2], r.britain_med) << r.what;
    EXPECT_EQ(ai_front_options[3][1], r.usa_west) << r.what;
    EXPECT_EQ(ai_front_options[1][1], r.france_west) << r.what;
    for (int n = 1; n <= 4; ++n) {
      EXPECT_EQ(ai_spending_limit[static_cast<std::size_t>(n)], r.limits[static_cast<std::size_t>(n)])
          << r.what << " nation " << n;
    }
    EXPECT_EQ(allied_dow_plan[0].declarer, r.dow.declarer) << r.what;
    EXPECT_EQ(allied_dow_plan[0].target, r.dow.target) << r.what;
  }
}

// Each row has one goal, one attacker's unit in the goal's listed hex and the same attack levels.
// What varies is the war, the minimum defence, the enemy strength and the attacker, which together
// decide between posture 4 and posture 2.
TEST_F(AlliedTurnPlan, AttacksDeclarationsAndPostures) {
  struct row {
    const char* what;
    int area, kind, attacker, enemy_ground;
    bool at_war;
    int nd, md, posture;
    dow_entry dow;
    int limit_left;  // of the attacker
  };
  const row rows[] = {
      {"Britain on Italy pays 35", 6, 1, 2, 0, false, 0, 0, 4, {2, 6}, 65},
      {"the USA on Italy pays 10", 6, 1, 3, 0, false, 0, 0, 4, {3, 6}, 90},
      {"already at war: no declaration", 6, 1, 2, 0, true, 0, 0, 4, {}, 100},
      {"minimum defence only: no attack", 6, 1, 2, 0, false, 3, 3, 2, {}, 100},
      {"Defend goal attacks in the re-evaluation", 2, 0, 2, 7, false, 1, 1, 4, {}, 100},
      {"Defend goal, too few enemies to attack", 2, 0, 2, 6, false, 1, 1, 2, {}, 100},
  };
  for (const row& r : rows) {
    for (auto& column : hex_map) {
      // This takes the previous row's unit off the map without freeing it; the record stays in
      // made until TearDown.
      for (hex_record& h : column) h.units = nullptr;
    }
    allied_goals = {};
    // Wars and spending from one row would otherwise carry into the next: the first row costs
    // Britain 35, and a later row sets a war with nation 6.
    for (int n = 1; n <= 6; ++n) {
      for (int m = 1; m <= 6; ++m) nation_table[static_cast<std::size_t>(n)].relations[static_cast<std::size_t>(m)] = 0;
      ai_spending_limit[static_cast<std::size_t>(n)] = 100;
    }
    if (r.at_war) war(r.attacker, 6);
    only_goal(r.area, r.kind, 1);
    infantry_hex(r.area, 30, 30);
    put(30, 30, r.attacker, &infantry6);
    clear_allied_plan();
    enemy_forces enemy{};
    enemy[static_cast<std::size_t>(r.area)].ground = r.enemy_ground;
    force_levels levels{};
    force_level& l = levels[static_cast<std::size_t>(r.area)];
    l.ba = {3, 0, 0, 0, 0};
    l.na = {3, 0, 0, 0, 0};
    l.nd[0] = r.nd;
    l.md[0] = r.md;
    plan_allied_forces(enemy, levels);
    EXPECT_EQ(allied_goals[static_cast<std::size_t>(r.area)].posture, r.posture) << r.what;
    EXPECT_EQ(allied_dow_plan[0].declarer, r.dow.declarer) << r.what;
    EXPECT_EQ(allied_dow_plan[0].target, r.dow.target) << r.what;
    EXPECT_EQ(ai_spending_limit[static_cast<std::size_t>(r.attacker)], r.limit_left) << r.what;
  }
}

TEST_F(AlliedTurnPlan, WeakestTarget) {
  struct hex_case {
    int col, row, factors;
  };
  struct row {
    const char* what;
    // Listing a hex here lifts its exclusion and puts one unit of nation 5 with the given factors
    // in it.
    std::vector<hex_case> open;  // every other candidate hex was attacked this phase
    int expected;
  };
  // Area 5 is the answer when nothing beats it, even when no candidate is open. In the last row
  // the strengths are 9, 6 and 3, and the 3 at (10,11) gives area 2.
  const row rows[] = {
      {"every candidate excluded", {}, 5},
      {"an equal score does not win", {{18, 10, 3}, {13, 11, 3}}, 5},
      {"a strictly lower score wins", {{18, 10, 3}, {13, 11, 3}, {13, 12, 2}}, 1},
      {"area 24 only while it is Axis", {{18, 10, 3}, {3, 19, 1}}, 5},
      {"later areas", {{18, 10, 9}, {13, 1, 6}, {10, 11, 3}}, 2},
  };
  const int candidates[][2] = {{18, 10}, {13, 11}, {13, 12}, {11, 13}, {11, 12},
                               {10, 13}, {9, 13},  {9, 17},  {3, 19},  {18, 2},
                               {13, 1},  {13, 9},  {12, 11}, {11, 11}, {10, 11}};
  // Scoring a hex sets the bridgehead-attack flag, as land combat does; the plan puts it back.
  bridgehead_attack = 0;
  for (const row& r : rows) {
    for (const auto& c : candidates) {
      hex_map[c[0]][c[1]].units = nullptr;
      // All fifteen candidates are marked as attacked and emptied before each row, so hexes opened
      // by an earlier row do not compete again.
      set_hex_flags(hex_map[c[0]][c[1]], flag_attacked);
    }
    for (const hex_case& h : r.open) {
      set_hex_flags(hex_map[h.col][h.row], 0);
      put(h.col, h.row, 5, &by_factors[static_cast<std::size_t>(h.factors)]);
    }
    EXPECT_EQ(choose_weakest_target(), r.expected) << r.what;
    EXPECT_EQ(bridgehead_attack, 0) << r.what;
  }
  // The corner units of the United States' hexes are marked for the chosen area.
  set_hex_owner(hex_map[2][3], 3);
  // Both units have the same nation, type and hex owner, so only their position explains why (2,3)
  // is marked and (6,3) is not.
  unit_node* american = put(2, 3, 3, &infantry3);
  unit_node* elsewhere = put(6, 3, 3, &infantry3);
  set_hex_owner(hex_map[6][3], 3);
  mark_corner_units(14);
  EXPECT_EQ(american->allied_goal, 14);
  EXPECT_EQ(elsewhere->allied_goal, 0);
}

// Britain's option becomes 3 only in the first row, where the Soviet option is 3, the war is on
// and nation 15 is not conquered. Each later row changes one of these and the option stays at 2.
TEST_F(AlliedTurnPlan, BritainFollowsTheSovietAttritionInTheEast) {
  struct row {
    bool war_in_east, poland_conquered;
    int soviet_east, britain_east;
  };
  const row rows[] = {{true, false, 3, 3}, {false, false, 3, 2}, {true, true, 3, 2}, {true, false, 1, 2}};
  for (const row& r : rows) {
    nation_table[4].relations[5] = nation_table[5].relations[4] = r.war_in_east ? 1 : 0;
    nation_table[15].status = r.poland_conquered ? status_conquered : status_normal;
    ai_front_options[4][0] = r.soviet_east;
    // Britain starts each row at 2, so a 3 must come from the call and not from the row before.
    ai_front_options[2][0] = 2;
    answer_allied_front_options(2);
    EXPECT_EQ(ai_front_options[2][0], r.britain_east);
  }
}

}  // namespace
}  // namespace game
