// Counts of the counters in a hex and the British replacement hexes.
#include "ai/operations/hex_counts.h"

#include <gtest/gtest.h>

#include "data/records.h"
#include "data/state.h"

namespace game {
namespace {

// A stack built from local records, unlinked from the map when the test ends.
class hex_counts_test : public ::testing::Test {
 protected:
  // The map holds plain pointers into this fixture's nodes, so it is emptied before the fixture is
  // destroyed. Nothing is freed, because no counter here comes from the heap.
  void TearDown() override { hex_map = {}; }

  // Links the next unused node on top of the hex's stack, so the last push is the first counter
  // met. A test can push at most eight, the size of nodes.
  unit_node* push(int col, int row, int kind, counter_type* type) {
    unit_node& u = nodes[used++];
    u.kind = static_cast<std::uint8_t>(kind);
    u.type_rec = type;
    u.next = hex_map[col][row].units;
    hex_map[col][row].units = &u;
    return &u;
  }

  std::array<unit_node, 8> nodes{};
  std::size_t used = 0;
  counter_type fleet3{}, fleet9{}, army{};
};

// The two fleets give 3 + 9 = 12. The three army counters carry 4 factors each, so a sum that
// ignored the kind would give 24. An empty hex and columns just off either side of the map, -1 and
// map_cols, count as 0.
TEST_F(hex_counts_test, GroundCountAndNavalSumSkipOtherKinds) {
  fleet3.factors = 3;
  fleet9.factors = 9;
  army.factors = 4;
  push(8, 8, kind_ground, &army);
  push(8, 8, kind_naval, &fleet3);
  push(8, 8, kind_air, &army);
  push(8, 8, kind_ground, &army);
  push(8, 8, kind_naval, &fleet9);
  EXPECT_EQ(count_ground_units(8, 8), 2);
  EXPECT_EQ(naval_factors_in_hex(8, 8), 12) << "ground and air factors are not naval";
  EXPECT_EQ(count_ground_units(8, 9), 0);
  EXPECT_EQ(naval_factors_in_hex(8, 9), 0);
  EXPECT_EQ(count_ground_units(-1, 3), 0);
  EXPECT_EQ(naval_factors_in_hex(map_cols, 0), 0);
}

TEST_F(hex_counts_test, NavalSumIsZeroInTheBoxAndAtTheFixedHex) {
  fleet9.factors = 9;
  push(5, 1, kind_naval, &fleet9);
  push(20, 4, kind_naval, &fleet9);
  set_hex_owner(hex_map[20][4], 3);
  // The same fleet one row further down is counted in full, which shows that the zero at (20,4)
  // does not come from the counter.
  push(20, 5, kind_naval, &fleet9);
  set_hex_owner(hex_map[20][5], 2);
  EXPECT_EQ(naval_factors_in_hex(5, 1), 0);
  EXPECT_EQ(naval_factors_in_hex(20, 4), 0) << "the US Box, whatever it holds";
  EXPECT_EQ(naval_factors_in_hex(20, 5), 9);
}

TEST(BritishReplacementHexes, ExactlyTheTwelve) {
  static constexpr int hexes[][2] = {{11, 11}, {13, 1},  {13, 9},  {10, 10}, {12, 5}, {12, 11},
                                     {10, 11}, {13, 10}, {14, 10}, {13, 2},  {13, 6}, {12, 6}};
  // Adding up the results over the whole map gives 12, and each listed hex is accepted below, so
  // together the checks rule out a thirteenth hex.
  int accepted = 0;
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) accepted += is_british_replacement_hex(col, row);
  }
  EXPECT_EQ(accepted, 12);
  for (const auto& h : hexes)
    EXPECT_EQ(is_british_replacement_hex(h[0], h[1]), 1) << h[0] << "," << h[1];
  EXPECT_EQ(is_british_replacement_hex(11, 10), 0);
}

}  // namespace
}  // namespace game
