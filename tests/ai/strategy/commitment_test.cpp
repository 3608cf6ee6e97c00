// Committing units to goals, counting enemies against them, sweeping and marking.
#include <gtest/gtest.h>

#include "ai/strategy/commitment.h"
#include "ai/strategy/state.h"
#include "data/geometry.h"
#include "data/memory.h"
#include "data/plans.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"

namespace game {
namespace {

// Checks how map and pool counters are committed to goals, how enemy strength is counted against a
// goal and how leftover units are swept up. The fixture clears the shared game state and lays a
// small block of clear land; tests stack counters on it with put() or link those from make() into
// pool slots. The functions under test write marks on the units and tallies on the goals, and some
// expectations rest on marks left by an earlier call, so the order of calls within a test matters.
class GoalCommitment : public ::testing::Test {
 protected:
  void SetUp() override {
    free_all_game_data();
    allied_goals = {};
    axis_goals = {};
    turn_number = 5;
    axis_strategy = 5;
    for (int n : {1, 2, 3, 4}) nation(n).setup_order = 1;
    for (int n : {5, 6}) nation(n).setup_order = 2;
    for (int c = 8; c <= 14; ++c) {
      for (int r = 8; r <= 14; ++r) {
        set_hex_landform(hex_map[c][r], landform_clear);
        hex_map[c][r].terrain |= 0x3F;  // land on every side
      }
    }
  }
  void TearDown() override { free_all_game_data(); }
  static nation_record& nation(int n) { return nation_table[static_cast<std::size_t>(n)]; }
  counter_type types[4][10];  // by kind index and factors
  counter_type& type(int kind, int cls, int factors) {
    // Class isn't part of the index, so two counters with the same kind index and factors share a
    // record and the later class wins. A test that mixes infantry and armour has to give them
    // different factors.
    counter_type& t = types[kind == kind_air ? 1 : kind == kind_airbase ? 2 : 0][factors];
    t.factors = static_cast<std::int16_t>(factors);
    t.ground_class = static_cast<std::int16_t>(cls);
    return t;
  }
  unit_node* make(int kind, int cls, int factors, int nationality) {
    unit_node* u = new_record<unit_node>(12);
    u->kind = static_cast<std::uint8_t>(kind);
    u->nationality = static_cast<std::uint8_t>(nationality);
    u->nation = u->nationality;
    u->type_rec = &type(kind, cls, factors);
    return u;
  }
  // Puts the counter at the bottom of the stack, so stacks read top-down as written.
  unit_node* put(int col, int row, int kind, int cls, int factors, int nationality) {
    unit_node* u = make(kind, cls, factors, nationality);
    unit_node** at = &hex_map[col][row].units;
    while (*at != nullptr) at = &(*at)->next;
    *at = u;
    return u;
  }
};

TEST_F(GoalCommitment, AirStopsAtHalfTheTargetCountedFromTheGoalsAirTally) {
  unit_node* a = put(10, 10, kind_air, 0, 3, 5);
  unit_node* b = put(10, 10, kind_air, 0, 3, 5);
  unit_node* c = put(10, 10, kind_air, 0, 3, 5);
  int total = 0;
  // The air limit is 5. After the first counter the tally is 3, so the second still goes in; at 6
  // the hex stops and the third stays free. The return is 1 for two counters taken, so it tells
  // whether anything was committed, not how many.
  EXPECT_EQ(commit_hex_units(10, 10, 7, total, 5, 2, 10, 0), 1);
  EXPECT_EQ(total, 6);  // stopped at 6 >= 10 / 2 although the total is below the target
  EXPECT_EQ(a->axis_goal, 7);
  EXPECT_EQ(b->axis_goal, 7);
  EXPECT_EQ(c->axis_goal, 0);
  EXPECT_EQ(axis_goals[7].air, 6);
  // A goal already holding half the target in the air takes nothing more.
  axis_goals[8].air = 5;
  // With total back at 0, it is the goal's own air tally of 5 that ends the commitment.
  total = 0;
  EXPECT_EQ(commit_hex_units(10, 10, 8, total, 5, 2, 10, 0), 0);
  EXPECT_EQ(c->axis_goal, 0);
}

TEST_F(GoalCommitment, EnemyTallies) {
  unit_node* own = put(10, 10, kind_ground, class_infantry, 2, 2);
  unit_node* other = put(10, 10, kind_ground, class_infantry, 3, 2);
  unit_node* armor = put(10, 10, kind_ground, class_armor, 4, 2);
  own->axis_goal = 7;
  other->axis_goal = 8;
  int sum = 0;
  tally_hex_units(10, 10, 1, 7, sum, 2);
  EXPECT_EQ(sum, 6);  // counted again for its own goal; another goal's unit is skipped
  EXPECT_EQ(armor->axis_goal, 7);
  // Unmarked again, or the armour tally would pass it over like the five-factor unit below, which
  // already carries goal 7. The sum is therefore 4 and not 9.
  armor->axis_goal = 0;
  own->allied_goal = 0;
  put(10, 10, kind_ground, class_armor, 5, 2)->axis_goal = 7;
  sum = 0;
  tally_hex_armor(10, 10, 1, 7, sum, 2);
  EXPECT_EQ(sum, 4);  // armour: unmarked units only
  sum = 0;
  // Column 51 lies outside the 0 to 50 that the sweeps below cover, and it must add nothing.
  tally_hex_units(51, 10, 1, 7, sum, 2);
  EXPECT_EQ(sum, 0);
}

TEST_F(GoalCommitment, TheEarlySovietRuleEndsTheHex) {
  struct row {
    const char* name;
    int turn;
    bool france_conquered;
    int strategy, expected;
  };
  const row rows[] = {
      {"turn 5, France standing", 5, false, 6, 0},
      {"turn 5, strategy 5 with France fallen", 5, true, 5, 0},
      {"turn 5, France fallen, strategy 6", 5, true, 6, 7},
      {"turn 10", 10, false, 5, 7},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    free_all_game_data();
    for (int n : {1, 2, 3, 4}) nation(n).setup_order = 1;
    if (r.france_conquered) nation(1).status = status_conquered;
    turn_number = r.turn;
    axis_strategy = r.strategy;
    // Stack order decides the result. While the rule holds, the count ends at the Soviet unit and
    // the British 3 beneath it is lost too, giving 0 and not 3; otherwise both count, 4 + 3 = 7.
    put(11, 11, kind_ground, class_infantry, 4, 4);  // the Soviet unit on top
    put(11, 11, kind_ground, class_infantry, 3, 2);
    int sum = 0;
    tally_hex_units(11, 11, 1, 9, sum, 2);
    EXPECT_EQ(sum, r.expected);
    free_all_game_data();
  }
}

TEST_F(GoalCommitment, PoolCountersBySize) {
  for (int nation_number : {4, 2}) {
    for (int f : {3, 1, 2}) {
      unit_node* u = make(kind_ground, class_infantry, f, nation_number);
      u->next = nation(nation_number).slots[static_cast<std::size_t>(f)];
      nation(nation_number).slots[static_cast<std::size_t>(f)] = u;
    }
  }
  struct row {
    int nation, turn, expected;
  };
  const row rows[] = {{4, 12, 1}, {4, 19, 2}, {4, 20, 3}, {2, 12, 3}};
  // Marks stay from row to row, so the order of the rows matters. The Soviet pool gives its 1,
  // then 2 as the smallest left, then the remaining 3, while Britain gives its 3 at once on turn
  // 12.
  for (const row& r : rows) {
    turn_number = r.turn;
    EXPECT_EQ(mark_pool_unit(r.nation, 6, class_infantry, 1, 3), r.expected) << r.nation << " " << r.turn;
  }
  EXPECT_EQ(mark_pool_unit(4, 6, class_infantry, 1, 3), 0);  // every counter taken
  nation(4).slots[1]->displaced_enemy = 1;
  clear_pool_goal_marks();
  for (int n : {2, 4}) {
    for (const unit_node* head : nation(n).slots) {
      for (const unit_node* u = head; u != nullptr; u = u->next) {
        EXPECT_EQ(u->allied_goal, 0);
        EXPECT_EQ(u->displaced_enemy, 0u);
      }
    }
  }
}

TEST_F(GoalCommitment, AnEngagedHexTakesTheEnemysGoal) {
  nation(2).relations[5] = 1;
  nation(5).relations[2] = 1;
  set_hex_controller(hex_map[10][10], 2);
  unit_node* british = put(10, 10, kind_ground, class_infantry, 2, 2);
  int col = 10;
  int row = 10;
  step_hex(col, row, 2);  // east
  unit_node* german = put(col, row, kind_ground, class_infantry, 3, 5);
  german->allied_goal = 7;  // counted against goal 7
  // The call asks for goal 3, but the adjacent German unit already counts against 7, so the
  // British unit and its 2 factors go to 7.
  mark_hex_if_engaged(10, 10, 1, 3);
  EXPECT_EQ(british->allied_goal, 7);
  EXPECT_EQ(allied_goals[7].infantry, 2);
  EXPECT_EQ(allied_goals[3].infantry, 0);
  // A hex held by the other side is left alone.
  british->allied_goal = 0;
  set_hex_controller(hex_map[10][10], 5);
  mark_hex_if_engaged(10, 10, 1, 3);
  EXPECT_EQ(british->allied_goal, 0);
}

TEST_F(GoalCommitment, AirbasesAndMarkersAreNeverTaken) {
  unit_node* base = put(12, 12, kind_airbase, 0, 0, 5);
  unit_node* marker = put(12, 12, kind_construction, 0, 0, 5);
  unit_node* air = put(12, 12, kind_air, 0, 2, 5);
  int total = 0;
  // A target of 100 is out of reach here, so it can't be what leaves the airbase and the marker
  // uncommitted.
  commit_units_in_box(4, 12, 13, 12, 13, 5, total, 100, 2, 0);
  EXPECT_EQ(total, 2);
  EXPECT_EQ(air->axis_goal, 4);
  EXPECT_EQ(base->axis_goal, 0);
  EXPECT_EQ(marker->axis_goal, 0);
  mark_hex_units_for_goal(12, 12, 5, 2);
  major_flags flags;
  // The sweep covers the map for goal 6. The air unit already has goal 4, so it is neither moved
  // nor counted again, and that goal's tally stays at 2.
  count_stray_units(6, 0, 50, 0, 39, 2, flags, 0);
  EXPECT_EQ(base->axis_goal, 0);
  EXPECT_EQ(marker->axis_goal, 0);
  EXPECT_EQ(axis_goals[4].air, 2);
  EXPECT_EQ(axis_goals[6].air, 0);
}

TEST_F(GoalCommitment, RedeploymentPlansReplaceTheOldChain) {
  unit_node* u = put(12, 12, kind_ground, class_infantry, 3, 5);
  u->plan = new_unit_plan();
  u->plan->next = new_unit_plan();
  int total = 0;
  // One 3-factor unit meets the target of 3. Its chain of two plans has to give way to a single
  // plan of kind 19 with nothing behind it.
  commit_units_in_box(4, 12, 13, 12, 13, 5, total, 3, 2, class_infantry);
  ASSERT_NE(u->plan, nullptr);
  EXPECT_EQ(u->plan->kind, 19);
  EXPECT_EQ(u->plan->next, nullptr);
  EXPECT_EQ(axis_goals[4].infantry, 3);
  // The Axis's turn-2 plan for goal 15 in a region hex.
  turn_number = 2;
  set_hex_flags(hex_map[11][11], flag_region);
  unit_node* v = put(11, 11, kind_ground, class_infantry, 2, 5);
  total = 0;
  commit_hex_units(11, 11, 15, total, 5, 2, 10, class_infantry);
  ASSERT_NE(v->plan, nullptr);
  EXPECT_EQ(v->plan->kind, 19);
}

TEST_F(GoalCommitment, SweepsRaiseTheMajorsFlags) {
  nation(6).setup_order = 2;
  unit_node* italian = put(10, 10, kind_ground, class_infantry, 2, 6);
  italian->nation = 5;  // controlled by Germany
  put(10, 10, kind_ground, class_armor, 4, 5);
  major_flags flags;
  count_stray_units(0, 0, 50, 0, 39, 2, flags, 0);
  // The armour alone would raise Germany's flag; Italy's staying 0 shows that an Italian counter
  // counts for the nation that controls it.
  EXPECT_EQ(flags.germany, 1);
  EXPECT_EQ(flags.italy, 0);
  EXPECT_EQ(axis_goals[0].infantry, 2);
  EXPECT_EQ(axis_goals[0].armor, 4);
  clear_unit_goals(2);
  EXPECT_EQ(italian->axis_goal, 0);
}

}  // namespace
}  // namespace game
