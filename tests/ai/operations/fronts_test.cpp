// The fronts of a nation as the computer's sea planning reads them.
#include "ai/operations/fronts.h"

#include <gtest/gtest.h>

#include "data/state.h"
#include "data/teardown.h"

namespace game {
namespace {

// The table is read while no nation is conquered, since the answer for nation 1 depends on the
// statuses changed afterwards. Numbers without fronts, such as 0, 3, 15, 41 and 42, must give zero
// from all three functions.
TEST(NationFronts, FixedTablesAndFranceAfterBothFalls) {
  free_all_game_data();
  struct expected {
    int nation, fronts, line_a, line_b;
  };
  static constexpr expected table[] = {
      {1, 1, 0, 0},  {2, 1, 0, 0},  {4, 2, 1, 1},  {5, 3, 1, 0},  {6, 4, 0, 0},  {14, 3, 1, 0},
      {16, 2, 0, 1}, {18, 2, 1, 0}, {19, 6, 0, 1}, {25, 5, 0, 0}, {39, 2, 1, 0}, {40, 4, 0, 0},
      {15, 0, 0, 0}, {0, 0, 0, 0},  {41, 0, 0, 0}, {42, 0, 0, 0}, {3, 0, 0, 0},
  };
  for (const expected& e : table) {
    EXPECT_EQ(get_nation_fronts(e.nation), e.fronts) << "nation " << e.nation;
    EXPECT_EQ(uses_east_line_a(e.nation), e.line_a) << "nation " << e.nation;
    EXPECT_EQ(uses_east_line_b(e.nation), e.line_b) << "nation " << e.nation;
  }
  // These two steps build on each other: conquering nation 1 alone leaves its result at 1, and
  // only the added conquest of nation 40 turns it into 5.
  nation_table[1].status = status_conquered;
  EXPECT_EQ(get_nation_fronts(1), 1) << "Vichy France still stands";
  nation_table[40].status = status_conquered;
  EXPECT_EQ(get_nation_fronts(1), 5) << "both have fallen: West and Mediterranean";
  free_all_game_data();
}

}  // namespace
}  // namespace game
