// The movement planner: how an area is classified, the order of its blocks over two majors,
// the minor sub-turn, and the air advance and exploitation it ends with.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "ai/operations/air_advance.h"
#include "ai/operations/exploitation.h"
#include "ai/operations/front_lists.h"
#include "ai/operations/movement_planner.h"
#include "ai/operations/routing_fixture.h"
#include "ai/strategy/areas.h"
#include "ai/strategy/goals.h"
#include "ai/strategy/state.h"
#include "data/geometry.h"
#include "data/plans.h"
#include "data/state.h"
#include "play/state.h"

namespace game {
namespace {

using namespace testing_support;

// The infantry list of one area (the other areas' runs empty).
void set_area_list(int area, const std::vector<std::pair<int, int>>& hexes) {
  iops_cols.fill(0);
  iops_rows.fill(0);
  aops_cols.fill(0);
  aops_rows.fill(0);
  mops_cols.fill(0);
  mops_rows.fill(0);
  std::size_t i = 0;
  for (int a = 1; a <= 42; ++a) {
    if (a == area) {
      for (const auto& [c, r] : hexes) {
        iops_cols[i] = static_cast<std::uint8_t>(c);
        iops_rows[i] = static_cast<std::uint8_t>(r);
        ++i;
      }
    }
    iops_cols[i] = iops_rows[i] = 255;
    aops_cols[static_cast<std::size_t>(a - 1)] = aops_rows[static_cast<std::size_t>(a - 1)] = 255;
    mops_cols[static_cast<std::size_t>(a - 1)] = mops_rows[static_cast<std::size_t>(a - 1)] = 255;
    ++i;
  }
}

class MovementPlanner : public routing_test {
 public:
  void SetUp() override {
    routing_test::SetUp();
    scene();
  }
  void TearDown() override {
    set_area_list(0, {});
    allied_goals = {};
    axis_goals = {};
    allied_goal_count = axis_goal_count = 0;
    routing_test::TearDown();
  }
  // France's key hex Paris (13,14) on the West and Mediterranean fronts; the French hex (24,14)
  // with a French unit is the area's first list hex, its neighbours follow.
  void scene() {
    for (auto& n : nation_table) n.front_options = {option_attrition, option_attrition, option_attrition};
    land(13, 14, france);
    hex_map[13][14].terrain |= static_cast<std::uint32_t>(front_med) << 12;
    land(24, 14, france);
    put(24, 14, france, infantry, 0);
    nation_table[italy].relations[germany] = relation_allied;
    nation_table[germany].relations[italy] = relation_allied;
    std::vector<std::pair<int, int>> hexes{{24, 14}};
    for (int d = 1; d <= 6; ++d) {
      int c = 24;
      int r = 14;
      step_hex(c, r, d);
      hexes.emplace_back(c, r);
    }
    for (int c = 18; c <= 22; ++c) {
      hexes.emplace_back(c, 14);
      hexes.emplace_back(c, 15);
    }
    set_area_list(1, hexes);
    axis_goals = {};
    axis_goals[1].rank = 1;
    axis_goals[1].posture = 2;
    axis_goals[1].kind = 1;
    axis_goal_count = 1;
  }
};

TEST_F(MovementPlanner, ClassifyArea) {
  struct classify_case {
    const char* name;
    std::function<void(routing_test&)> build;
    int side, area, expected;
  };
  const auto german_unit = [](routing_test& t) { t.put(20, 14, germany, t.infantry, 1); };
  const classify_case cases[] = {
      {"posture 0 is left alone",
       [&](routing_test& t) {
         german_unit(t);
         axis_goals[1].posture = 0;
       },
       2, 1, 0},
      {"conquer, may attack: offensive", german_unit, 2, 1, 1},
      {"defend: defensive", [&](routing_test& t) {
         german_unit(t);
         axis_goals[1].kind = 0;
       },
       2, 1, 2},
      {"an Offensive option on the key hex's fronts: offensive whatever the goal",
       [&](routing_test& t) {
         german_unit(t);
         axis_goals[1].kind = 0;
         nation_table[germany].front_options = {option_attrition, option_offensive, option_attrition};
       },
       2, 1, 1},
      {"no committed unit on the list: left alone",
       [](routing_test& t) { t.put(30, 14, germany, t.infantry, 1); }, 2, 1, 0},
      {"1942 turn 12: only areas 4, 41 and 42",
       [&](routing_test& t) {
         german_unit(t);
         scenario = 2;
         turn_number = 12;
       },
       2, 1, 0},
      {"Italy may not attack France at peace: defensive",
       [](routing_test& t) {
         t.put(20, 14, italy, t.infantry, 1);
         nation_table[italy].relations[france] = 0;
         nation_table[france].relations[italy] = 0;
         nation_table[germany].front_options = {option_attrition, option_attrition, option_attrition};
         nation_table[italy].front_options = {option_attrition, option_attrition, option_attrition};
       },
       2, 1, 2},
      {"Italy takes no part on turn 2",
       [](routing_test& t) {
         t.put(20, 14, italy, t.infantry, 1);
         turn_number = 2;
       },
       2, 1, 0},
      {"the Allies' area 39 on turn 2: defensive",
       [](routing_test&) {
         phasing_side = 1;
         turn_number = 2;
         allied_goals[39].rank = 1;
         allied_goals[39].posture = 1;
         allied_goal_count = 1;
       },
       1, 39, 2},
  };
  for (const classify_case& c : cases) {
    SCOPED_TRACE(c.name);
    base_map();
    scene();
    allied_goals = {};
    allied_goal_count = 0;
    c.build(*this);
    EXPECT_EQ(ai_classify_area(c.area, c.side), c.expected);
  }
}

// The hex a posted plan started from: the first click of each plan (the clicks come in
// runs that end with the deselecting click on the hex where the unit stopped).
std::vector<std::string> plan_starts() {
  std::vector<std::string> starts;
  bool next_is_start = true;
  std::string previous;
  for (const std::string& c : clicks) {
    if (next_is_start) {
      starts.push_back(c);
      next_is_start = false;
    } else if (c == previous) {
      next_is_start = true;
    }
    previous = c;
  }
  return starts;
}

TEST_F(MovementPlanner, EachBlockRunsForEveryMajorBeforeTheNext) {
  axis_goals[1].kind = 0;  // defensive
  nation_table[germany].front_options = {option_attrition, option_attrition, option_attrition};
  nation_table[italy].front_options = {option_attrition, option_attrition, option_attrition};
  put(19, 14, germany, armor, 1);
  put(20, 14, germany, infantry, 1);
  put(19, 15, italy, armor, 1);
  put(20, 15, italy, infantry, 1);
  ASSERT_EQ(ai_classify_area(1, 2), 2);
  ai_move_defensive(1, 2);
  // Front-line infantry of both majors, then front-line armour of both.
  const std::vector<std::string> starts = plan_starts();
  ASSERT_GE(starts.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(starts.begin(), starts.begin() + 4),
            (std::vector<std::string>{"20,14", "20,15", "19,14", "19,15"}));
  EXPECT_EQ(held, nullptr);
}

// Attack support beside two Polish hexes one apart: in a spaced offensive (Poland on the
// Axis's turn 2) the second target is skipped and its German neighbour gets no armour; on
// a later turn Poland is an active minor's area and both targets get it.
TEST_F(MovementPlanner, AttackSupportIsSpacedOnlyInASpacedArea) {
  struct spacing_case {
    const char* name;
    int turn;
    bool second_supported;
  };
  const spacing_case cases[] = {{"turn 2: spaced", 2, false}, {"turn 3: not spaced", 3, true}};
  for (const spacing_case& c : cases) {
    SCOPED_TRACE(c.name);
    base_map();
    turn_number = c.turn;
    war(germany, 15);
    int key_col = 0;
    int key_row = 0;
    ai_target_hex(15, key_col, key_row);
    ASSERT_GE(key_col, 0);
    land(key_col, key_row, 15);
    // H1 - H2 in a line; G1 beside H1 away from H2, G2 beside H2 away from H1.
    int h2c = 24, h2r = 14, g1c = 24, g1r = 14, g2c = 24, g2r = 14;
    step_hex(h2c, h2r, 2);
    step_hex(g1c, g1r, 5);
    g2c = h2c;
    g2r = h2r;
    step_hex(g2c, g2r, 2);
    land(24, 14, 15);
    land(h2c, h2r, 15);
    put(24, 14, 15, infantry, 0);
    put(h2c, h2r, 15, infantry, 0);
    put(g1c, g1r, germany, infantry, 15);
    put(g2c, g2r, germany, infantry, 15);
    // One armour unit within reach of each target's neighbour.
    put(21, 14, germany, armor, 15);
    put(28, 14, germany, armor, 15);
    set_area_list(15, {{24, 14}, {h2c, h2r}, {g1c, g1r}, {g2c, g2r}, {21, 14}, {28, 14}});
    axis_goals = {};
    axis_goals[15].rank = 1;
    axis_goals[15].posture = 2;
    axis_goals[15].kind = 1;
    axis_goal_count = 1;
    ai_move_offensive(15, 2);
    EXPECT_EQ(hex_has_armor(g2c, g2r) != 0, c.second_supported);
    EXPECT_NE(hex_has_armor(g1c, g1r), 0);
    EXPECT_EQ(held, nullptr);
  }
}

TEST_F(MovementPlanner, PlanMovementWalksTheRankedAreasAndTheMinorSubTurn) {
  unit_node* u = put(20, 14, germany, infantry, 1);
  ai_plan_movement();
  EXPECT_NE(u->moved, 0);
  EXPECT_FALSE(stands_at(u, 20, 14));
  EXPECT_EQ(held, nullptr);

  // In a minor's sub-turn only its own units move, and only into its own hexes.
  base_map();
  scene();
  nation_table[16].setup_order = 2;
  nation_table[16].status = status_minor_ally;
  std::vector<std::pair<int, int>> minor_hexes{{22, 16}, {21, 16}, {24, 16}, {23, 16}, {20, 16}};
  for (const auto& [c, r] : minor_hexes) land(c, r, 16);
  land(23, 16, germany);  // listed but not Rumanian
  set_area_list(16, minor_hexes);
  unit_node* minor = put(20, 16, 16, infantry, 16);
  unit_node* german = put(20, 14, germany, infantry, 1);
  work_buffer_kind = 4;
  move_combat_work.minor_turn = 1;
  move_combat_work.minor_list[0] = 16;
  move_combat_work.minor_index = 0;
  move_combat_work.minor_count = 1;
  ai_plan_movement();
  EXPECT_TRUE(stands_at(german, 20, 14));
  EXPECT_EQ(german->moved, 0);
  EXPECT_TRUE(stands_at(minor, 22, 16) || stands_at(minor, 21, 16));
  move_combat_work = {};
  work_buffer_kind = 0;
}

using AirAndExploitation = MovementPlanner;

TEST_F(AirAndExploitation, AirBasesByRule) {
  struct air_case {
    const char* name;
    std::function<void(routing_test&, unit_node*)> build;
    int defensive;
    int base_col;  // 0: stays where it is
  };
  // Bases: (16,14) far from the enemy, (21,14) within 4 of the French unit; the key hex
  // (23,14) is held and faces the enemy. Posture 1: the distance from the key hex is not asked.
  const air_case cases[] = {
      {"defensive: the first acceptable base", [](routing_test&, unit_node*) {}, 1, 16},
      {"offensive, unused: a base within 4 of enemy units",
       [](routing_test&, unit_node*) {
         nation_table[germany].front_options = {option_offensive, option_offensive, option_offensive};
       },
       0, 21},
      {"offensive, used: any base",
       [](routing_test&, unit_node* plane) {
         nation_table[germany].front_options = {option_offensive, option_offensive, option_offensive};
         plane->used = 1;
       },
       0, 16},
      {"on a Pass front facing the enemy it stays",
       [](routing_test& t, unit_node*) {
         nation_table[germany].front_options = {option_pass, option_pass, option_pass};
         int c = 19;
         int r = 14;
         step_hex(c, r, 1);
         land(c, r, france);
         t.put(c, r, france, t.infantry, 0);
       },
       1, 0},
      {"French air after Paris falls: French hexes only",
       [](routing_test&, unit_node* plane) {
         plane->nation = plane->nationality = france;
         plane->axis_goal = 0;
         plane->allied_goal = 1;
         phasing_side = 1;
         for (int c = 14; c <= 23; ++c) land(c, 14, germany, france);
         land(21, 14, france);
         land(24, 14, germany);
         hex_map[24][14].units->nation = germany;
         land(13, 14, germany);
       },
       1, 21},
  };
  for (const air_case& c : cases) {
    SCOPED_TRACE(c.name);
    base_map();
    scene();
    nation_table[germany].front_options = {option_attrition, option_attrition, option_attrition};
    axis_goals[1].posture = 1;
    allied_goals[1].posture = 1;
    land(23, 14, germany);
    hex_map[16][14].terrain |= terrain_city;
    hex_map[21][14].terrain |= terrain_city;
    unit_node* plane = put(19, 14, germany, air, 1, kind_air);
    c.build(*this, plane);
    const hex_list bases{{23, 14}, {16, 14}, {21, 14}};
    hex_map[21][14].terrain |= terrain_city;
    hex_map[16][14].terrain |= terrain_city;
    advance_air(1, plane->nation, bases.cols.data(), bases.rows.data(), bases.count, c.defensive);
    if (c.base_col == 0) {
      EXPECT_TRUE(stands_at(plane, 19, 14));
      EXPECT_EQ(plane->moved, 0);
      EXPECT_TRUE(clicks.empty());
    } else {
      EXPECT_TRUE(stands_at(plane, c.base_col, 14));
      EXPECT_NE(plane->moved, 0);
    }
  }
}

TEST_F(AirAndExploitation, NoRefinementFromMalta) {
  int col = 19;
  int row = 32;
  put(18, 31, britain, air, 1, kind_air);
  refine_air_base(britain, col, row, 1, 18, 31);
  EXPECT_EQ(col, 19);
  EXPECT_EQ(row, 32);
}

TEST_F(AirAndExploitation, RefinementKeepsBritishAirOutOfFranceBeforeTurn12) {
  // Allied land with one German hex (28,14); the key hex of area 39 is (26,15). Of the hexes
  // with air room within 8 of the chosen base (20,14), the French city (19,14) is nearer the
  // key than the British city (16,14), both more than 4 from the enemy.
  for (int c = 2; c <= 40; ++c) {
    for (int r = 11; r <= 18; ++r) land(c, r, britain);
  }
  land(28, 14, germany);
  land(19, 14, france);
  nation_table[britain].relations[france] = relation_allied;
  hex_map[19][14].terrain |= terrain_city;
  hex_map[16][14].terrain |= terrain_city;
  phasing_side = 1;
  put(12, 14, britain, air, 39, kind_air);
  for (const auto& [turn, expected] : {std::pair{5, 16}, std::pair{12, 19}}) {
    SCOPED_TRACE(turn);
    turn_number = turn;
    int col = 20;
    int row = 14;
    refine_air_base(britain, col, row, 39, 12, 14);
    EXPECT_EQ(row, 14);
    EXPECT_EQ(col, expected);
  }
}

TEST_F(AirAndExploitation, ExploitersByMissionUseAndSupply) {
  struct exploit_case {
    const char* name;
    int mission, used, supply;
    bool moves;
    bool marked;  // marked done where it stands (a used unit is not even taken)
  };
  const exploit_case cases[] = {
      {"broken through", 3, 0, supply_combat_first, true, true},
      {"no mission", 0, 0, supply_combat_first, false, true},
      {"landed invader", mission_landed, 0, supply_combat_first, false, true},
      {"used", 3, 1, supply_combat_first, false, false},
      {"supplied: it did not break through", 3, 0, supply_supplied, false, true},
  };
  for (const exploit_case& c : cases) {
    SCOPED_TRACE(c.name);
    base_map();
    scene();
    unit_node* u = put(20, 14, germany, armor, 1);
    u->mission = static_cast<std::int16_t>(c.mission);
    u->used = static_cast<std::uint8_t>(c.used);
    u->supply = static_cast<std::uint8_t>(c.supply);
    const hex_list list{{24, 14}, {23, 14}, {22, 14}, {21, 14}, {20, 14}};
    exploit_from_hex(20, 14, 1, germany, list.cols.data(), list.rows.data(), list.count);
    EXPECT_EQ(stands_at(u, 20, 14), !c.moves);
    EXPECT_EQ(u->moved != 0, c.marked);
    EXPECT_EQ(c.moves, !clicks.empty());
  }
}

TEST_F(AirAndExploitation, TheSecondExploiterJoinsTheFirstAndDropsAWaypoint) {
  // Two exploiters at (22,14): the first (the top one) goes on beside the French hex at
  // (24,14); the second steps into the hex of the first, stays there with room, and is
  // deselected there.
  unit_node* second = put(22, 14, germany, armor, 1);
  unit_node* first = put(22, 14, germany, armor, 1);
  for (unit_node* u : {first, second}) {
    u->mission = 3;
    u->supply = supply_combat_first;
  }
  const hex_list list{{24, 14}, {23, 14}, {22, 14}};
  exploit_from_hex(22, 14, 1, germany, list.cols.data(), list.rows.data(), list.count);
  EXPECT_TRUE(stands_at(first, 23, 14));
  EXPECT_TRUE(stands_at(second, 23, 14));
  EXPECT_EQ(clicks, (std::vector<std::string>{"22,14", "23,14", "23,14", "22,14", "23,14", "23,14"}));
  EXPECT_EQ(held, nullptr);
  EXPECT_EQ(hold_if_room, 0);

  // A joined exploiter that goes on is deselected where its onward move ends. (22,14) holds
  // two: the first is sent to the key hex (21,14); the second joins the exploiter standing
  // beside the French hex, then goes on to the key hex from there.
  base_map();
  scene();
  clicks.clear();
  unit_node* beside = put(23, 14, germany, armor, 1);
  unit_node* joining = put(22, 14, germany, armor, 1);
  unit_node* sent_first = put(22, 14, germany, armor, 1);
  for (unit_node* u : {beside, joining, sent_first}) {
    u->mission = 3;
    u->supply = supply_combat_first;
  }
  beside->moved = 1;
  const hex_list on{{21, 14}, {24, 14}, {23, 14}, {22, 14}};
  exploit_from_hex(22, 14, 1, germany, on.cols.data(), on.rows.data(), on.count);
  EXPECT_TRUE(stands_at(sent_first, 21, 14));
  EXPECT_TRUE(stands_at(joining, 21, 14));
  EXPECT_EQ(held, nullptr);
  EXPECT_EQ(joining->selected, 0);

  // drop_first_waypoint shifts the waypoints.
  move_plan = new_unit_plan();
  for (int i = 0; i < 7; ++i) move_plan->waypoints[static_cast<std::size_t>(i)] = {10 + i, 5};
  drop_first_waypoint();
  EXPECT_EQ(move_plan->waypoints[0].col, 11);
  EXPECT_EQ(move_plan->waypoints[5].col, 16);
  EXPECT_EQ(move_plan->waypoints[6].col, 0);
  release_move_plan();
}

}  // namespace
}  // namespace game
