// The handicaps of the computer levels on a fixture nation table.
#include "ai/strategy/computer_levels.h"

#include <gtest/gtest.h>

#include <array>

#include "play/play_fixture.h"
#include "ui/state.h"

namespace game {
namespace {

using testing_support::play_test;

// Applies the computer levels to six majors with known figures and compares growth, BRPs, spending
// limit, air and naval allowances and the counters added to the pool. The fixture builds the
// nation table, a test sets allied_level and axis_level and calls apply_computer_level, and the
// figures are read back as plain values and compared whole. Because the handicaps change the table
// in place, TearDown and SetUp have to run between two applications that aren't meant to add up.
struct major_figures {
  int growth, base, total, limit, air, naval;
  std::array<int, 6> slots;  // counters added per pool slot
  bool operator==(const major_figures&) const = default;
};

// Every major starts alike (Germany with a BRP total near the top of its range) with six
// empty pool slots of its own counter group.
class ComputerLevels : public play_test {
 protected:
  void SetUp() override {
    play_test::SetUp();
    for (int g = 1; g <= 6; ++g) {
      // The order of these entries gives the slot numbers 0 to 5 that the expected counts refer
      // to, so the first count is for 3-factor ground units and the last for naval ones.
      make_group(g, {{kind_ground, 3},
                     {kind_ground, 2},
                     {kind_ground, 4},
                     {kind_ground, 6},
                     {kind_air, 5},
                     {kind_naval, 9}});
    }
    for (int n = 1; n <= 6; ++n) {
      nation_record& r = nation_table[static_cast<std::size_t>(n)];
      r.growth_rate = 90;
      r.brp_base = 45;
      // Doubling 20,000 gives 40,000, so Axis level 8 drives Germany's total into the stop at
      // 32,767.
      r.brp_total = n == 5 ? 20000 : 35;
      r.spending_limit = 10;
      r.air_left = 20;
      // Close enough to 255 to reach the stop: 9 and 18 more give 239 and 248, while 27 more would
      // be 257 and shows up as 255, as for nation 2 at levels 5/2.
      r.naval_left = 230;
    }
    // The levels are globals, so they go back to 0 here and in TearDown; a test has to set its own
    // after SetUp.
    allied_level = axis_level = 0;
  }
  void TearDown() override {
    allied_level = axis_level = 0;
    play_test::TearDown();
  }
  static major_figures figures(int n) {
    const nation_record& r = nation_table[static_cast<std::size_t>(n)];
    major_figures f{r.growth_rate, r.brp_base,   r.brp_total, r.spending_limit,
                    r.air_left,    r.naval_left, {}};
    // The slots start empty, so their size now is the number of counters added.
    for (int s = 0; s < 6; ++s) f.slots[static_cast<std::size_t>(s)] = slot_size(n, s);
    return f;
  }
  static std::array<major_figures, 6> all_figures() {
    std::array<major_figures, 6> out{};
    for (int n = 1; n <= 6; ++n) out[static_cast<std::size_t>(n - 1)] = figures(n);
    return out;
  }
};

// The majors a row changes; every other major keeps the fixture's figures. Products are
// truncated (90 x 0.7 and 45 x 1.4 give 62), bytes stop at 255 and BRP figures at 32,767.
TEST_F(ComputerLevels, EachRowChangesExactlyItsFields) {
  struct row {
    int allied, axis, nation;
    major_figures expected;
  };
  // When both sides have a level, the Allied one is applied first and each step is truncated. For
  // nation 1 at 5/2 the base goes 45 x 1.2 = 54, then 54 x 1.1 = 59.4, kept as 59; the other order
  // would give 49 and then 58. Its total stays at 42, since Axis level 2 leaves the total and
  // limit of nations 1 to 4 alone, whereas Allied level 4 raises them to 38 and 11.
  static const row rows[] = {
      {1, 0, 1, {72, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {1, 0, 2, {72, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {1, 0, 3, {72, 27, 21, 6, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {1, 0, 4, {72, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {1, 0, 5, {108, 54, 24000, 12, 25, 239, {7, 0, 0, 1, 0, 3}}},
      {1, 0, 6, {108, 54, 42, 12, 25, 239, {1, 1, 0, 0, 0, 0}}},
      {2, 0, 1, {81, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {2, 0, 2, {81, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {2, 0, 3, {81, 36, 28, 8, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {2, 0, 4, {81, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {2, 0, 5, {99, 49, 22000, 11, 25, 230, {5, 0, 0, 0, 0, 1}}},
      {2, 0, 6, {99, 49, 38, 11, 20, 239, {0, 0, 0, 0, 0, 0}}},
      {4, 0, 1, {99, 49, 38, 11, 20, 230, {2, 1, 1, 0, 0, 0}}},
      {4, 0, 2, {99, 49, 38, 11, 20, 239, {1, 0, 0, 0, 1, 0}}},
      {4, 0, 3, {99, 49, 38, 11, 20, 239, {3, 0, 0, 0, 0, 0}}},
      {4, 0, 4, {99, 49, 38, 11, 20, 230, {3, 0, 0, 1, 1, 0}}},
      {4, 0, 5, {81, 38, 17000, 8, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {4, 0, 6, {81, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {5, 0, 1, {108, 54, 42, 12, 25, 230, {3, 2, 1, 0, 0, 0}}},
      {5, 0, 2, {108, 54, 42, 12, 25, 248, {2, 0, 0, 0, 1, 0}}},
      {5, 0, 3, {108, 54, 42, 12, 30, 239, {3, 0, 1, 1, 0, 0}}},
      {5, 0, 4, {108, 54, 42, 12, 25, 230, {5, 0, 0, 1, 2, 0}}},
      {5, 0, 5, {72, 31, 14000, 7, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {5, 0, 6, {72, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {7, 0, 1, {125, 62, 49, 14, 30, 230, {6, 4, 2, 0, 0, 0}}},
      {7, 0, 2, {125, 62, 49, 14, 30, 255, {4, 0, 0, 0, 2, 0}}},
      {7, 0, 3, {125, 62, 49, 14, 40, 248, {6, 0, 2, 2, 0, 0}}},
      {7, 0, 4, {125, 62, 49, 14, 30, 230, {10, 0, 0, 2, 4, 0}}},
      {7, 0, 5, {54, 31, 14000, 7, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {7, 0, 6, {54, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {8, 0, 1, {180, 90, 70, 20, 40, 230, {12, 8, 4, 0, 0, 0}}},
      {8, 0, 2, {180, 90, 70, 20, 60, 255, {16, 0, 0, 0, 8, 0}}},
      {8, 0, 3, {180, 90, 70, 20, 60, 255, {12, 0, 4, 4, 0, 0}}},
      {8, 0, 4, {180, 90, 70, 20, 40, 230, {20, 0, 0, 4, 8, 0}}},
      {8, 0, 5, {0, 45, 20000, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {8, 0, 6, {0, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {0, 1, 1, {108, 54, 42, 12, 25, 230, {3, 2, 1, 0, 0, 0}}},
      {0, 1, 2, {108, 54, 42, 12, 25, 248, {2, 0, 0, 0, 1, 0}}},
      {0, 1, 3, {108, 54, 42, 12, 30, 239, {3, 0, 1, 1, 0, 0}}},
      {0, 1, 4, {108, 54, 42, 12, 25, 230, {5, 0, 0, 1, 2, 0}}},
      {0, 1, 5, {72, 31, 14000, 7, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {0, 1, 6, {72, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {0, 2, 1, {99, 49, 35, 10, 20, 230, {2, 1, 1, 0, 0, 0}}},
      {0, 2, 2, {99, 49, 35, 10, 20, 239, {1, 0, 0, 0, 1, 0}}},
      {0, 2, 3, {99, 49, 35, 10, 20, 239, {3, 0, 0, 0, 0, 0}}},
      {0, 2, 4, {99, 49, 35, 10, 20, 230, {3, 0, 0, 1, 1, 0}}},
      {0, 2, 5, {81, 38, 17000, 8, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {0, 2, 6, {81, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {0, 4, 1, {81, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {0, 4, 2, {81, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {0, 4, 3, {81, 36, 28, 8, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {0, 4, 4, {81, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {0, 4, 5, {99, 49, 22000, 11, 25, 230, {5, 0, 0, 0, 0, 1}}},
      {0, 4, 6, {99, 49, 38, 11, 20, 239, {0, 0, 0, 0, 0, 0}}},
      {0, 5, 1, {72, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {0, 5, 2, {72, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {0, 5, 3, {72, 27, 21, 6, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {0, 5, 4, {72, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {0, 5, 5, {108, 54, 24000, 12, 25, 239, {7, 0, 0, 1, 0, 3}}},
      {0, 5, 6, {108, 54, 42, 12, 25, 239, {1, 1, 0, 0, 0, 0}}},
      {0, 7, 1, {54, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {0, 7, 2, {54, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {0, 7, 3, {54, 27, 21, 6, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {0, 7, 4, {54, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {0, 7, 5, {125, 62, 28000, 14, 30, 248, {14, 0, 0, 2, 0, 6}}},
      {0, 7, 6, {125, 62, 49, 14, 30, 248, {2, 2, 0, 0, 0, 0}}},
      {0, 8, 1, {0, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {0, 8, 2, {0, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {0, 8, 3, {0, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {0, 8, 4, {0, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {0, 8, 5, {180, 90, 32767, 20, 40, 255, {28, 0, 0, 4, 0, 12}}},
      {0, 8, 6, {180, 90, 70, 20, 60, 248, {8, 8, 0, 0, 0, 0}}},
      {5, 2, 1, {118, 59, 42, 12, 25, 230, {5, 3, 2, 0, 0, 0}}},
      {5, 2, 2, {118, 59, 42, 12, 25, 255, {3, 0, 0, 0, 2, 0}}},
      {5, 2, 3, {118, 59, 42, 12, 30, 248, {6, 0, 1, 1, 0, 0}}},
      {5, 2, 4, {118, 59, 42, 12, 25, 230, {8, 0, 0, 2, 3, 0}}},
      {5, 2, 5, {64, 26, 11900, 5, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {5, 2, 6, {64, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {1, 5, 1, {57, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {1, 5, 2, {57, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {1, 5, 3, {57, 16, 12, 3, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {1, 5, 4, {57, 45, 35, 10, 20, 230, {0, 0, 0, 0, 0, 0}}},
      {1, 5, 5, {129, 64, 28800, 14, 30, 248, {14, 0, 0, 2, 0, 6}}},
      {1, 5, 6, {129, 64, 50, 14, 30, 248, {2, 2, 0, 0, 0, 0}}},
  };
  // Indexed by nation number minus one. These figures must match what SetUp writes, or the nations
  // without a row would fail.
  const major_figures untouched[] = {
      {90, 45, 35, 10, 20, 230, {}},    {90, 45, 35, 10, 20, 230, {}},
      {90, 45, 35, 10, 20, 230, {}},    {90, 45, 35, 10, 20, 230, {}},
      {90, 45, 20000, 10, 20, 230, {}}, {90, 45, 35, 10, 20, 230, {}}};
  // 0/0 and 3/3 have no rows in the table, so all six majors must come out unchanged. Level 6 is
  // left to the last test, where the economy menus come in.
  static constexpr int levels[][2] = {{0, 0}, {3, 3}, {1, 0}, {2, 0}, {4, 0}, {5, 0},
                                      {7, 0}, {8, 0}, {0, 1}, {0, 2}, {0, 4}, {0, 5},
                                      {0, 7}, {0, 8}, {5, 2}, {1, 5}};
  for (const auto& lv : levels) {
    // Without a fresh table the handicaps would compound: a second run of Allied level 1 would
    // take nation 1's growth from 72 to 57 instead of from 90 to 72.
    TearDown();
    SetUp();
    allied_level = lv[0];
    axis_level = lv[1];
    apply_computer_level();
    for (int n = 1; n <= 6; ++n) {
      major_figures want = untouched[n - 1];
      for (const row& r : rows) {
        if (r.allied == lv[0] && r.axis == lv[1] && r.nation == n) want = r.expected;
      }
      EXPECT_TRUE(figures(n) == want) << "levels " << lv[0] << "/" << lv[1] << " nation " << n;
    }
  }
}

TEST_F(ComputerLevels, AlliedNoviceEqualsAxisDifficult) {
  allied_level = 1;
  apply_computer_level();
  // A copy by value, so it survives the reset that follows. SetUp also puts allied_level back to
  // 0, so the second run has only the Axis level.
  const auto allied_one = all_figures();
  TearDown();
  SetUp();
  axis_level = 5;
  apply_computer_level();
  EXPECT_TRUE(all_figures() == allied_one);
}

// With no person at the screen the economy menus take their defaults and change nothing.
TEST_F(ComputerLevels, ExpertWithNoHumanSideLeavesTheEconomy) {
  // The value 3 gives both sides to the computer. It has to be set before the call, so that level
  // 6 on either side finds nobody to ask.
  computer_sides = 3;
  allied_level = axis_level = 6;
  const auto before = all_figures();
  apply_computer_level();
  EXPECT_TRUE(all_figures() == before);
}

}  // namespace
}  // namespace game
