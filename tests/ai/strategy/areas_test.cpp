// The computer's side of an area and ground strengths in it, and how they reach the rules.
#include <gtest/gtest.h>

#include "ai/strategy/areas.h"
#include "ai/strategy/state.h"
#include "data/hooks.h"
#include "data/memory.h"
#include "data/rules.h"
#include "data/state.h"
#include "data/teardown.h"

namespace game {
namespace {

class Areas : public ::testing::Test {
 protected:
  void SetUp() override {
    free_all_game_data();
    axis_goals = {};
  }
  void TearDown() override {
    free_all_game_data();
    reset_data_hooks();
  }
  void war(int a, int b) {
    nation_table[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] = 1;
    nation_table[static_cast<std::size_t>(b)].relations[static_cast<std::size_t>(a)] = 1;
  }
  counter_type infantry{nullptr, 3, 3, class_infantry, 0, 0};
  void put(int col, int row, int nationality) {
    unit_node* u = new_record<unit_node>(12);
    u->kind = kind_ground;
    u->nationality = static_cast<std::uint8_t>(nationality);
    u->nation = u->nationality;
    u->type_rec = &infantry;
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
  }
};

TEST_F(Areas, SideOfAnArea) {
  nation_table[9].setup_order = 0;
  EXPECT_EQ(get_area_side(9), 0);
  war(9, 2);
  EXPECT_EQ(get_area_side(9), 2);   // at war with an Allied major
  war(9, 5);
  EXPECT_EQ(get_area_side(9), 1);   // at war with Germany as well: that test wins
  nation_table[12].setup_order = 0;
  EXPECT_EQ(get_area_side(12), 2);  // joins the Axis
  // A conquered nation takes its controller's alignment.
  nation_table[15].status = status_conquered;
  nation_table[15].controller = 5;
  nation_table[5].setup_order = 2;
  war(15, 5);
  EXPECT_EQ(get_area_side(15), 2);
  // Areas given by the controller of a fixed hex.
  set_hex_controller(hex_map[19][32], 2);
  nation_table[2].setup_order = 1;
  EXPECT_EQ(get_area_side(36), 1);
  // Area 3: the seven hexes must agree.
  const int hexes[7][2] = {{31, 9}, {34, 14}, {33, 16}, {39, 13}, {42, 17}, {37, 20}, {42, 20}};
  nation_table[4].setup_order = 1;
  for (const auto& h : hexes) set_hex_controller(hex_map[h[0]][h[1]], 4);
  EXPECT_EQ(get_area_side(3), 1);
  set_hex_controller(hex_map[42][20], 5);
  EXPECT_EQ(get_area_side(3), 0);
  EXPECT_EQ(get_area_side(43), 0);
}

TEST_F(Areas, GroundStrengthOfASideInAnArea) {
  nation_table[5].setup_order = 2;
  nation_table[2].setup_order = 1;
  for (int row : {0, 5, 12, 13}) set_hex_owner(hex_map[10][row], 2);
  set_hex_owner(hex_map[0][8], 2);
  put(10, 0, 2);   // row 0 is never counted
  put(0, 8, 2);    // nor is column 0
  put(10, 5, 2);
  put(10, 12, 5);
  put(10, 13, 2);  // area 2 counts rows 1..12 only
  EXPECT_EQ(sum_side_ground_in_area(2, 1), 3);
  EXPECT_EQ(sum_side_ground_in_area(2, 2), 3);
  set_hex_flags(hex_map[30][30], flag_region);
  put(30, 30, 5);
  EXPECT_EQ(sum_side_ground_in_area(39, 2), 3);
}

TEST_F(Areas, TheRulesAskTheStrategyOnceInstalled) {
  nation_table[5].setup_order = 2;
  nation_table[6].setup_order = 1;  // Italy counted Allied by the computer: sides differ
  EXPECT_EQ(nations_cooperate(5, 6), 0);  // least hooks: every area side is 0
  install_strategy_hooks();
  EXPECT_EQ(nations_cooperate(5, 6), 1);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The fixed key hexes win over the capital table; other areas take their capital.
TEST(KeyHexes, FixedHexElseCapital) {
  struct expected {
    int area, col, row;
  };
  static constexpr expected table[] = {
      {36, 19, 32}, {23, 34, 32}, {3, 36, 15}, {41, 29, 3}, {42, 34, 7}, {39, 26, 15},
      {1, 13, 14},  {40, 12, 17}, {13, 15, 10}, {4, 34, 7}, {0, -1, -1}, {27, 38, 36},
  };
  for (const expected& e : table) {
    int col = 99, row = 99;
    ai_target_hex(e.area, col, row);
    EXPECT_EQ(col, e.col) << "area " << e.area;
    EXPECT_EQ(row, e.row) << "area " << e.area;
  }
}

}  // namespace
}  // namespace game
