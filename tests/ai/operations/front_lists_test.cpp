// The majors that may act in an area and the areas that count as active minors.
#include "ai/operations/front_lists.h"

#include <gtest/gtest.h>

#include <array>

#include "data/records.h"
#include "data/state.h"
#include "data/teardown.h"

namespace game {
namespace {

// Each row is one call to majors_for_area, with the expected array indexed by nation number.
// Nation 3 flips from 0 to 1 between turns 11 and 12, while conquering nation 1 or 5 clears only
// that nation's own slot.
TEST(AreaMajors, MajorsOfASideAndActiveMinors) {
  free_all_game_data();
  for (int n : {1, 2, 3, 4}) nation_table[static_cast<std::size_t>(n)].setup_order = 1;
  for (int n : {5, 6}) nation_table[static_cast<std::size_t>(n)].setup_order = 2;
  struct row {
    const char* what;
    int side, turn, conquered;
    std::array<int, 7> expected;
  };
  static constexpr row rows[] = {
      {"Allies before turn 12", 1, 11, 0, {0, 1, 1, 0, 1, 0, 0}},
      {"Allies from turn 12", 1, 12, 0, {0, 1, 1, 1, 1, 0, 0}},
      {"France conquered", 1, 12, 1, {0, 0, 1, 1, 1, 0, 0}},
      {"Axis", 2, 3, 0, {0, 0, 0, 0, 0, 1, 1}},
      {"Germany conquered", 2, 3, 5, {0, 0, 0, 0, 0, 0, 1}},
  };
  for (const row& e : rows) {
    // Statuses are restored for each row, otherwise the conquest of nation 1 in the third row
    // would still hold in the rows after it.
    for (int n = 1; n <= 6; ++n) nation_table[static_cast<std::size_t>(n)].status = status_normal;
    if (e.conquered != 0) nation_table[static_cast<std::size_t>(e.conquered)].status = status_conquered;
    turn_number = e.turn;
    // The 9s make any slot from 1 to 6 that the call fails to write show up as a mismatch. Slot 0
    // belongs to no nation and is zeroed before the comparison, so its content is not tested.
    std::array<int, 7> flags{9, 9, 9, 9, 9, 9, 9};
    majors_for_area(e.side, flags.data(), 0);
    flags[0] = 0;
    EXPECT_EQ(flags, e.expected) << e.what;
  }
  nation_table[20].status = status_conquered;
  struct minor_row {
    int area, expected;
  };
  static constexpr minor_row minors[] = {{0, 0}, {4, 0}, {6, 0}, {7, 1}, {20, 0}, {23, 0},
                                         {25, 0}, {36, 0}, {40, 1}, {41, 0}, {42, 0}};
  for (const minor_row& m : minors) EXPECT_EQ(is_active_minor_area(m.area), m.expected) << "area " << m.area;
  free_all_game_data();
}

}  // namespace
}  // namespace game
