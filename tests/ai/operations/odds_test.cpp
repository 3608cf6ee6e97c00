// The odds arithmetic of the computer's attacks and naval interceptions.
#include <gtest/gtest.h>

#include "ai/operations/attack_on_hex.h"
#include "ai/operations/invasions.h"

namespace game {
namespace {

struct strength_case {
  int odds_class;
  int defence;
  int strength;
};

TEST(StrengthForOdds, SmallestAttackThatReachesEachClass) {
  const strength_case cases[] = {
      {0, 7, 2},  {1, 7, 3},  {2, 7, 4},  {3, 7, 7},   {4, 7, 14}, {5, 7, 21},
      {6, 7, 28}, {7, 7, 35}, {8, 7, 1000}, {-1, 7, 1000},
      // the rounding upwards of the weak odds: 1:4 against 8 needs 2, against 9 needs 3
      {0, 8, 2},  {0, 9, 3},  {1, 9, 3},  {2, 9, 5},
      {0, 0, 0},  {3, 0, 0},  {5, 0, 0},
  };
  for (const strength_case& c : cases) {
    EXPECT_EQ(strength_for_odds(c.odds_class, c.defence), c.strength)
        << "class " << c.odds_class << " against " << c.defence;
  }
}

struct naval_case {
  int a;
  int b;
  int odds;
};

TEST(NavalOddsClass, RatioClassesForTheStrongerSide) {
  const naval_case cases[] = {
      {10, 6, 1},  // 1.667 is below the 1.67 limit
      {10, 5, 3},  {13, 10, 0}, {20, 7, 3}, {4, 10, -3}, {5, 5, 0}, {5, 0, 5}, {0, 5, -5},
      {133, 100, 1}, {167, 100, 2}, {4, 1, 5}, {399, 100, 4}, {3, 10, -4},
  };
  for (const naval_case& c : cases) {
    EXPECT_EQ(odds_class(c.a, c.b), c.odds) << c.a << " against " << c.b;
  }
}

}  // namespace
}  // namespace game
