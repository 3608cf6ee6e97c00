// The orderings of an area's candidate list: the line order in chunks of six behind the fixed
// first hex, the order of the first hex's neighbours (the river bonus and the -100 rule), a
// list that lacks a neighbour or holds nothing, and an area whose lists overflow.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ai/operations/front_lists.h"
#include "ai/operations/routing_fixture.h"
#include "ai/strategy/hex_lists.h"
#include "ai/strategy/state.h"
#include "data/geometry.h"
#include "data/state.h"

namespace game {
namespace {

using namespace testing_support;

using FrontHexOrder = routing_test;

std::vector<std::pair<int, int>> as_pairs(const routing_test::hex_list& l) {
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < l.count; ++i) out.emplace_back(l.cols[static_cast<std::size_t>(i)], l.rows[static_cast<std::size_t>(i)]);
  return out;
}

TEST_F(FrontHexOrder, LineOrderKeepsTheFirstHexAndSortsChunksOfSix) {
  // For the Allies a German hex scores 3 per German infantry in it; the hexes stand apart.
  struct order_case {
    const char* name;
    std::vector<int> units;  // German infantry per list entry
    std::vector<int> order;  // the entries in their new order
  };
  const order_case cases[] = {
      {"one entry", {2}, {0}},
      {"seven: the first fixed, equal scores keep their order", {3, 2, 0, 1, 0, 3, 1}, {0, 2, 4, 3, 6, 1, 5}},
      {"thirteen: each chunk on its own", {1, 2, 0, 1, 0, 3, 1, 0, 0, 2, 1, 3, 0},
       {0, 2, 4, 3, 6, 1, 5, 7, 8, 12, 10, 9, 11}},
  };
  for (const order_case& c : cases) {
    SCOPED_TRACE(c.name);
    base_map();
    hex_list list{};
    std::vector<std::pair<int, int>> hexes;
    for (std::size_t i = 0; i < c.units.size(); ++i) {
      const int col = 4 + 2 * static_cast<int>(i % 7) + (i >= 7 ? 1 : 0);
      const int row = i >= 7 ? 16 : 12;
      hexes.emplace_back(col, row);
      list.cols[i] = col;
      list.rows[i] = row;
      for (int k = 0; k < c.units[i]; ++k) put(col, row, germany, infantry, 0);
    }
    list.count = static_cast<int>(c.units.size());
    order_front_hexes(list.cols.data(), list.rows.data(), list.count, 1);
    std::vector<std::pair<int, int>> expected;
    for (int i : c.order) expected.push_back(hexes[static_cast<std::size_t>(i)]);
    EXPECT_EQ(as_pairs(list), expected);
  }
}

TEST_F(FrontHexOrder, FirstHexNeighboursTakeTheirOwnPositions) {
  int ec = 20, er = 14, wc = 20, wr = 14, nec = 20, ner = 14;
  step_hex(ec, er, 2);
  step_hex(wc, wr, 5);
  step_hex(nec, ner, 1);
  struct neighbour_case {
    const char* name;
    int east_units, west_units, own_units;
    bool river_east, north_east_listed;
    std::vector<std::pair<int, int>> expected;
  };
  const std::vector<neighbour_case> cases{
      {"by score, into the neighbours' positions", 2, 1, 0, false, false,
       {{20, 14}, {5, 5}, {wc, wr}, {6, 6}, {ec, er}}},
      {"already in order", 1, 2, 0, false, false, {{20, 14}, {5, 5}, {ec, er}, {6, 6}, {wc, wr}}},
      {"a river toward a neighbour adds the first hex's own factors", 1, 2, 2, true, false,
       {{20, 14}, {5, 5}, {wc, wr}, {6, 6}, {ec, er}}},
      {"a scored neighbour beside an empty one of its controller goes first", 2, 1, 0, false, true,
       {{20, 14}, {5, 5}, {ec, er}, {6, 6}, {nec, ner}, {wc, wr}}},
  };
  for (const neighbour_case& c : cases) {
    SCOPED_TRACE(c.name);
    base_map();
    for (int k = 0; k < c.east_units; ++k) put(ec, er, germany, infantry, 0);
    for (int k = 0; k < c.west_units; ++k) put(wc, wr, germany, infantry, 0);
    for (int k = 0; k < c.own_units; ++k) put(20, 14, germany, infantry, 0);
    if (c.river_east) hex_map[20][14].terrain |= 1u << (16 + 1);
    // The other neighbours have no land side toward the first hex, so only these count.
    for (int d : {1, 3, 4, 6}) {
      if (d == 1 && c.north_east_listed) continue;
      hex_map[20][14].terrain &= ~(1u << (d - 1));
    }
    hex_list list = c.north_east_listed ? hex_list{{20, 14}, {5, 5}, {ec, er}, {6, 6}, {wc, wr}, {nec, ner}}
                                        : hex_list{{20, 14}, {5, 5}, {ec, er}, {6, 6}, {wc, wr}};
    testing::internal::CaptureStdout();
    order_first_hex_neighbours(list.cols.data(), list.rows.data(), list.count, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(as_pairs(list), c.expected);
  }
}

TEST_F(FrontHexOrder, AMissingNeighbourIsLoggedAndAnEmptyListLeftAlone) {
  // (20,14) has six land neighbours; the list holds one of them. Outside developer mode no
  // box stops the computer's turn: the fault is logged.
  int ec = 20, er = 14;
  step_hex(ec, er, 2);
  hex_list list{{20, 14}, {ec, er}};
  testing::internal::CaptureStdout();
  order_first_hex_neighbours(list.cols.data(), list.rows.data(), list.count, 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "tmp!=hexes: col 20 row 14\n");
  EXPECT_EQ(as_pairs(list), (std::vector<std::pair<int, int>>{{20, 14}, {ec, er}}));
  // An empty list (an area without hexes) is left as it is.
  hex_list empty{};
  testing::internal::CaptureStdout();
  order_first_hex_neighbours(empty.cols.data(), empty.rows.data(), 0, 1);
  order_front_hexes(empty.cols.data(), empty.rows.data(), 0, 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(empty.cols[0], 0);
}

TEST_F(FrontHexOrder, AnAreaPastTheListSizeIsAFatalDataError) {
  iops_cols.fill(0);
  iops_rows.fill(0);
  std::size_t i = 0;
  for (int c = 2; c <= 40 && i < 601; ++c) {
    for (int r = 0; r < 40 && i < 601; ++r) {
      iops_cols[i] = static_cast<std::uint8_t>(c);
      iops_rows[i] = static_cast<std::uint8_t>(r);
      ++i;
    }
  }
  iops_cols[i] = iops_rows[i] = 255;
  hex_list list{};
  EXPECT_EXIT(get_front_hexes(list.cols.data(), list.rows.data(), 1, list.count), testing::ExitedWithCode(255),
              "");
  iops_cols.fill(0);
  iops_rows.fill(0);
}

}  // namespace
}  // namespace game
