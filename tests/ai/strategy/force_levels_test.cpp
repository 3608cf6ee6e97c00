// The enemy at the ranked goals and the force levels: the level formulas and their worked
// values, the floors, the fixed per-area values and the shared-out count of enemy counters.
#include <gtest/gtest.h>

#include <vector>

#include "ai/operations/sea_zones.h"
#include "ai/strategy/areas.h"
#include "ai/strategy/force_levels.h"
#include "ai/strategy/state.h"
#include "data/memory.h"
#include "data/state.h"
#include "data/teardown.h"

namespace game {
namespace {

class ForceLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    free_all_game_data();
    allied_goals = {};
    axis_goals = {};
    allied_goal_count = 0;
    axis_goal_count = 0;
    sea_zone_factors = {};
    phasing_side = 1;
    turn_number = 4;
    for (int n : {1, 2, 3, 4}) nation_table[static_cast<std::size_t>(n)].setup_order = 1;
    for (int n : {5, 6}) nation_table[static_cast<std::size_t>(n)].setup_order = 2;
    clear_lists();
  }
  void TearDown() override {
    for (auto& column : hex_map) {
      for (hex_record& h : column) h.units = nullptr;
    }
    for (unit_node* u : made) free_record(u);
    clear_lists();
    free_all_game_data();
  }
  static void clear_lists() {
    iops_cols.fill(hex_list_end);
    iops_rows.fill(hex_list_end);
    aops_cols.fill(hex_list_end);
    aops_rows.fill(hex_list_end);
    mops_cols.fill(hex_list_end);
    mops_rows.fill(hex_list_end);
  }
  // Infantry-list runs of areas 1..42: the given hexes for the named areas, none elsewhere.
  static void set_infantry_runs(const std::vector<std::pair<int, std::vector<std::pair<int, int>>>>& runs) {
    std::size_t i = 0;
    for (int area = 1; area < nation_count; ++area) {
      for (const auto& [a, hexes] : runs) {
        if (a != area) continue;
        for (const auto& [c, r] : hexes) {
          iops_cols[i] = static_cast<std::uint8_t>(c);
          iops_rows[i] = static_cast<std::uint8_t>(r);
          ++i;
        }
      }
      iops_cols[i] = hex_list_end;
      iops_rows[i] = hex_list_end;
      ++i;
    }
  }
  void rank(std::array<ai_goal, nation_count>& goals, std::int32_t& count,
            std::initializer_list<int> top_first, int kind) {
    count = static_cast<std::int32_t>(top_first.size());
    int r = count;
    for (int area : top_first) {
      goals[static_cast<std::size_t>(area)].rank = r--;
      goals[static_cast<std::size_t>(area)].kind = kind;
    }
  }
  unit_node* put(int col, int row, int nationality, std::uint8_t kind, counter_type* type) {
    unit_node* u = new_record<unit_node>(12);
    made.push_back(u);
    u->kind = kind;
    u->nationality = static_cast<std::uint8_t>(nationality);
    u->nation = u->nationality;
    u->type_rec = type;
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
    return u;
  }
  counter_type infantry{nullptr, 3, 3, class_infantry, 0, 0};
  counter_type air4{nullptr, 4, 4, 0, 0, 0};
  std::vector<unit_node*> made;
};

TEST_F(ForceLevels, AttackAndNormalLevelsByEnemyGround) {
  struct row {
    int g;
    std::array<int, 3> ba, na;  // infantry, armour, air (A = 0)
  };
  const row rows[] = {
      {0, {0, 0, 0}, {0, 0, 0}},         {1, {6, 0, 6}, {4, 0, 4}},
      {2, {10, 0, 6}, {8, 0, 4}},        {3, {14, 0, 6}, {12, 0, 4}},
      {4, {10, 8, 6}, {9, 7, 4}},        {5, {14, 8, 6}, {9, 7, 4}},
      {6, {14, 10, 6}, {9, 7, 4}},       {10, {14, 10, 6}, {9, 7, 4}},
      {11, {14, 10, 7}, {9, 7, 4}},      {20, {24, 18, 12}, {16, 12, 8}},
      {50, {55, 41, 27}, {36, 27, 18}},  {100, {100, 75, 50}, {66, 50, 33}},
      {200, {179, 134, 89}, {119, 89, 59}},
  };
  for (const row& r : rows) {
    std::int32_t ba[3] = {};
    std::int32_t na[3] = {};
    const std::int32_t g = r.g;
    const std::int32_t a = 0;
    set_attack_levels(5, g, a, ba[0], ba[1], ba[2]);
    set_normal_levels(5, g, a, na[0], na[1], na[2]);
    EXPECT_EQ((std::array<int, 3>{ba[0], ba[1], ba[2]}), r.ba) << "G " << r.g;
    EXPECT_EQ((std::array<int, 3>{na[0], na[1], na[2]}), r.na) << "G " << r.g;
  }
  // Air adds the enemy air to the scaled value.
  std::int32_t inf = 0;
  std::int32_t arm = 0;
  std::int32_t air = 0;
  set_attack_levels(5, 100, 7, inf, arm, air);
  EXPECT_EQ(air, 57);
  set_normal_levels(5, 3, 7, inf, arm, air);
  EXPECT_EQ(air, 11);
}

TEST_F(ForceLevels, FloorsAndFixedValues) {
  // An Allied area with enemy air only: the air floor gives the attack levels that air.
  nation_table[9].setup_order = 1;
  rank(allied_goals, allied_goal_count, {9, 21}, 1);
  enemy_forces enemy{};
  enemy[9] = {0, 5};
  force_levels levels{};
  compute_allied_force_levels(enemy, levels);
  EXPECT_EQ(levels[9].ba[slot_air], 5);
  EXPECT_EQ(levels[9].na[slot_air], 5);
  EXPECT_EQ(levels[9].nd[slot_air], 5);
  EXPECT_EQ(levels[9].md[slot_infantry], 3);
  EXPECT_EQ(levels[9].na[slot_infantry], 3);  // raised to the minimum defence
  // Area 21 while it belongs to no side: the fixed 4, and no defence wanted.
  EXPECT_EQ(levels[21].ba[slot_infantry], 4);
  EXPECT_EQ(levels[21].na[slot_infantry], 4);
  EXPECT_EQ(levels[21].nd[slot_infantry], 0);
  EXPECT_EQ(levels[21].md[slot_infantry], 0);

  // The Axis on neutral area 14: the normal-attack infantry keeps its computed value, the
  // named slots take the fixed ones.
  phasing_side = 2;
  rank(axis_goals, axis_goal_count, {14}, 1);
  enemy[14] = {20, 0};
  compute_axis_force_levels(enemy, levels);
  EXPECT_EQ(levels[14].na[slot_infantry], 16);
  EXPECT_EQ(levels[14].na[slot_air], 5);
  EXPECT_EQ(levels[14].na[slot_airborne], 3);
  EXPECT_EQ(levels[14].ba, (level_slots{3, 18, 9, 9, 3}));
  EXPECT_EQ(levels[14].nd[slot_infantry], 0);
  EXPECT_EQ(levels[14].md[slot_infantry], 0);
}

TEST_F(ForceLevels, AnEnemyCounterCountsForTheHigherGoalOnly) {
  nation_table[20].setup_order = 1;
  nation_table[22].setup_order = 1;
  set_infantry_runs({{20, {{25, 25}}}, {22, {{25, 25}, {26, 26}}}});
  unit_node* german = put(25, 25, 5, kind_ground, &infantry);
  put(26, 26, 5, kind_ground, &infantry);
  struct row {
    std::initializer_list<int> top_first;
    int ground20, ground22, mark;
  };
  const row rows[] = {{{20, 22}, 3, 3, 20}, {{22, 20}, 0, 6, 22}};
  for (const row& r : rows) {
    for (unit_node* u : made) u->allied_goal = 0;
    allied_goals = {};
    rank(allied_goals, allied_goal_count, r.top_first, 1);
    enemy_forces enemy{};
    report_allied_enemy_forces(enemy);
    EXPECT_EQ(enemy[20].ground, r.ground20);
    EXPECT_EQ(enemy[22].ground, r.ground22);
    EXPECT_EQ(german->allied_goal, r.mark);
  }
  // Unranked, or belonging to no side: nothing is counted.
  nation_table[22].setup_order = 0;
  std::int32_t g = 0;
  std::int32_t a = 0;
  for (unit_node* u : made) u->allied_goal = 0;
  add_allied_enemy_forces(22, g, a);
  EXPECT_EQ(g, 0);
  add_allied_enemy_forces(30, g, a);
  EXPECT_EQ(g, 0);
}

TEST_F(ForceLevels, AirAndAirborneAroundTheKeyHex) {
  // German air 6 hexes from the Soviet key hex: counted for a Defend goal, not for Conquer.
  nation_table[4].setup_order = 1;
  int col = 0;
  int row = 0;
  ai_target_hex(4, col, row);
  ASSERT_GE(col, 0);
  for (auto& column : hex_map) {
    for (hex_record& h : column) h.terrain = static_cast<std::uint32_t>(landform_clear) << 28;
  }
  put(col, row + 6, 5, kind_air, &air4);
  struct row_case {
    int kind, air;
  };
  for (const row_case& r : {row_case{0, 4}, row_case{1, 0}}) {
    for (unit_node* u : made) u->allied_goal = 0;
    allied_goals = {};
    rank(allied_goals, allied_goal_count, {4}, r.kind);
    enemy_forces enemy{};
    report_allied_enemy_forces(enemy);
    EXPECT_EQ(enemy[4].air, r.air) << "kind " << r.kind;
  }
}

}  // namespace
}  // namespace game
