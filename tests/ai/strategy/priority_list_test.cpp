// The operations that edit a side's priority list, their arithmetic on listed and unlisted
// goals, and the ranked list the planners walk.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "ai/strategy/goals.h"
#include "ai/strategy/state.h"

namespace game {
namespace {

// Areas 10..14 ranked 5..1 (10 on top); 20 and 21 unlisted.
constexpr std::array<int, 6> watched = {10, 11, 12, 13, 14, 20};

// Areas 10 to 14 get kinds 0, 1, 0, 1, 0 from the loop, then area 12 is changed to kind 1 and
// first_call 0. It is the one listed goal with that pair, so a copy of its fields can be
// recognised. The whole table is reset first because it outlives each test.
void set_up_list(int side) {
  goals_of(side) = {};
  for (int i = 0; i < 5; ++i) {
    ai_goal& g = goals_of(side)[static_cast<std::size_t>(10 + i)];
    g.rank = 5 - i;
    g.kind = i % 2;
    g.first_call = 1;
  }
  goals_of(side)[12].kind = 1;
  goals_of(side)[12].first_call = 0;
  // The count is stored apart from the ranks, so it has to be set to match the five goals ranked
  // above.
  goal_count_of(side) = 5;
}

// One operation applied to a fresh five-goal list. A rank of 0 in the expected array means that
// the area is not listed.
struct list_case {
  const char* name;
  std::function<void(int)> op;
  std::array<int, 6> ranks;  // of areas 10, 11, 12, 13, 14, 20
  int count;
  bool valid;  // the ranks stay 1..count, each once
};

// The rows separate two ways for an unlisted goal to enter. Inserting grows the count to 6 and
// drops no goal, while moving or placing keeps it at 5, so the goal that held rank 1 falls to 0. A
// placed goal lands directly beside its reference: area 10 (rank 5) placed above area 13 (rank 2)
// takes 3, while areas 11 and 12 rise to 5 and 4.
TEST(PriorityListOps, EachOperationOnListedUnlistedAndBoundaryGoals) {
  const list_case cases[] = {
      {"insert at top", [](int s) { insert_goal_at_top(s, 20, 1, 1); }, {5, 4, 3, 2, 1, 6}, 6, true},
      {"append at bottom", [](int s) { append_goal_at_bottom(s, 20, 0, 0); }, {6, 5, 4, 3, 2, 1}, 6, true},
      {"remove a middle goal", [](int s) { remove_goal(s, 12); }, {4, 3, 0, 2, 1, 0}, 4, true},
      {"remove the top goal", [](int s) { remove_goal(s, 10); }, {0, 4, 3, 2, 1, 0}, 4, true},
      {"remove the bottom goal", [](int s) { remove_goal(s, 14); }, {4, 3, 2, 1, 0, 0}, 4, true},
      {"remove an unlisted goal does nothing", [](int s) { remove_goal(s, 20); }, {5, 4, 3, 2, 1, 0}, 5, true},
      {"move to top", [](int s) { move_goal_to_top(s, 13); }, {4, 3, 2, 5, 1, 0}, 5, true},
      {"move the top goal to top", [](int s) { move_goal_to_top(s, 10); }, {5, 4, 3, 2, 1, 0}, 5, true},
      {"move an unlisted goal to top pushes the lowest out",
       [](int s) { move_goal_to_top(s, 20); }, {4, 3, 2, 1, 0, 5}, 5, true},
      {"move to bottom", [](int s) { move_goal_to_bottom(s, 11); }, {5, 1, 4, 3, 2, 0}, 5, true},
      {"move the bottom goal to bottom", [](int s) { move_goal_to_bottom(s, 14); }, {5, 4, 3, 2, 1, 0}, 5, true},
      {"place a lower goal above", [](int s) { place_goal_above(s, 14, 11); }, {5, 3, 2, 1, 4, 0}, 5, true},
      {"place a higher goal above moves it down", [](int s) { place_goal_above(s, 10, 13); },
       {3, 5, 4, 2, 1, 0}, 5, true},
      {"place above the top goal", [](int s) { place_goal_above(s, 12, 10); }, {4, 3, 5, 2, 1, 0}, 5, true},
      {"place an unlisted goal above pushes the lowest out",
       [](int s) { place_goal_above(s, 20, 12); }, {5, 4, 2, 1, 0, 3}, 5, true},
      {"place above an unlisted goal goes to the bottom",
       [](int s) { place_goal_above(s, 11, 21); }, {5, 1, 4, 3, 2, 0}, 5, true},
      {"place below", [](int s) { place_goal_below(s, 14, 11); }, {5, 4, 2, 1, 3, 0}, 5, true},
      {"place an unlisted goal below pushes the lowest out",
       [](int s) { place_goal_below(s, 20, 11); }, {5, 4, 2, 1, 0, 3}, 5, true},
      {"place below a lower goal does nothing", [](int s) { place_goal_below(s, 10, 11); },
       {5, 4, 3, 2, 1, 0}, 5, true},
      {"insert below", [](int s) { insert_goal_below(s, 20, 12); }, {6, 5, 4, 2, 1, 3}, 6, true},
      {"insert below the bottom goal", [](int s) { insert_goal_below(s, 20, 14); }, {6, 5, 4, 3, 2, 1}, 6, true},
      {"insert below the top goal", [](int s) { insert_goal_below(s, 20, 10); }, {6, 4, 3, 2, 1, 5}, 6, true},
      {"insert below an unlisted goal appends at the bottom",
       [](int s) { insert_goal_below(s, 20, 21); }, {6, 5, 4, 3, 2, 1}, 6, true},
      {"raise an unlisted goal", [](int s) { raise_or_insert_goal(s, 20); }, {5, 4, 3, 2, 1, 6}, 6, true},
      {"raise a listed goal", [](int s) { raise_or_insert_goal(s, 13); }, {4, 3, 2, 5, 1, 0}, 5, true},
      {"swap", [](int s) { swap_goal_ranks(s, 10, 14); }, {1, 4, 3, 2, 5, 0}, 5, true},
      {"swap with an unlisted goal", [](int s) { swap_goal_ranks(s, 14, 20); }, {5, 4, 3, 2, 0, 1}, 5, true},
  };
  for (int side : {1, 2}) {
    for (const list_case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (side == 1 ? " (Allied)" : " (Axis)"));
      // The list is rebuilt before every operation, so no row depends on the result of the row
      // before it.
      set_up_list(side);
      c.op(side);
      // Only the six watched areas are compared. Area 21 serves as an unlisted reference and its
      // rank is not read here.
      std::array<int, 6> ranks{};
      for (std::size_t i = 0; i < watched.size(); ++i) {
        ranks[i] = goals_of(side)[static_cast<std::size_t>(watched[i])].rank;
      }
      EXPECT_EQ(ranks, c.ranks);
      EXPECT_EQ(goal_count_of(side), c.count);
      EXPECT_EQ(goal_ranks_valid(side), c.valid);
    }
  }
}

// Both sides get the same list, so an operation that wrote to the wrong side's table would show up
// in the Axis checks.
TEST(PriorityListOps, KindsFirstCallsAndTheOtherSide) {
  set_up_list(1);
  set_up_list(2);
  insert_goal_below(1, 20, 12);  // copies area 12's Conquer and first_call 0
  EXPECT_EQ(allied_goals[20].kind, 1);
  EXPECT_EQ(allied_goals[20].first_call, 0);
  EXPECT_EQ(axis_goals[20].rank, 0);  // the Axis list is untouched
  EXPECT_EQ(axis_goal_count, 5);
  // Area 12 had kind 1 before this call, so the 0 read afterwards shows that removal resets the
  // kind as well as the rank.
  remove_goal(1, 12);
  EXPECT_EQ(allied_goals[12].kind, 0);
  EXPECT_EQ(allied_goals[12].first_call, 0);
  // Areas 10 and 11 start with kinds 0 and 1. Exchanging whole entries instead of ranks alone
  // would reverse the two values.
  swap_goal_ranks(2, 10, 11);  // kind and first_call stay with their areas
  EXPECT_EQ(axis_goals[10].kind, 0);
  EXPECT_EQ(axis_goals[11].kind, 1);
}

TEST(PriorityListOps, ClearingLeavesTheCountTalliesAndPostures) {
  set_up_list(1);
  // Non-zero values go into fields that clearing must keep, both in entry 0 and in a listed area.
  allied_goals[0].infantry = 7;
  allied_goals[11].armor = 4;
  allied_goals[11].posture = 3;
  clear_goal_ranks(1);
  // Clearing does not touch the count, so ranks and count disagree until the caller brings them
  // back into step.
  EXPECT_EQ(allied_goal_count, 5);
  EXPECT_EQ(allied_goals[0].infantry, 7);
  EXPECT_EQ(allied_goals[11].armor, 4);
  EXPECT_EQ(allied_goals[11].posture, 3);
  // The loop starts at 1, so entry 0 is checked for its infantry tally alone.
  for (int a = 1; a < nation_count; ++a) {
    EXPECT_EQ(allied_goals[static_cast<std::size_t>(a)].rank, 0);
    EXPECT_EQ(allied_goals[static_cast<std::size_t>(a)].kind, 0);
    EXPECT_EQ(allied_goals[static_cast<std::size_t>(a)].first_call, 0);
  }
  // A count with no goal ranked is a broken list.
  EXPECT_FALSE(goal_ranks_valid(1));
}

// The ranked list is 1-based: a goal goes to entry count - rank + 1. After the move area 12 has
// rank 2, so it stands at 5 - 2 + 1 = 4.
TEST(PriorityListOps, TheRankedListRunsFromTheTop) {
  set_up_list(2);
  move_goal_to_top(2, 13);
  ranked_list list;
  ASSERT_EQ(ranked_goal(2, list), 5);
  const int expected[] = {13, 10, 11, 12, 14};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list[static_cast<std::size_t>(i + 1)].area, expected[i]);
  EXPECT_EQ(list[4].kind, 1);  // area 12 is a Conquer goal
  EXPECT_EQ(list[6].area, 0);  // nothing beyond the count
}

TEST(PriorityListOps, ACountLargerThanTheListWritesAndGivesNothingPastIt) {
  // A count far above the areas there are: nothing is written past the list, and the count
  // handed back, which callers read entries up to, stays within it.
  set_up_list(1);
  // With a count of 100 the entry is 100 - rank + 1, which gives the 1 and the 81 noted below.
  // Areas 12 to 14 keep ranks 3 to 1 and would fall on entries 98 to 100.
  goal_count_of(1) = 100;
  goals_of(1)[10].rank = 100;  // would be entry 1
  goals_of(1)[11].rank = 20;   // would be entry 81, past the list
  ranked_list list;
  // Entry 0 is not used for a goal, so the highest count a caller can safely read up to is the
  // size less one.
  EXPECT_EQ(ranked_goal(1, list), static_cast<int>(list.size()) - 1);
  EXPECT_EQ(list[1].area, 10);
  for (std::size_t i = 2; i < list.size(); ++i) EXPECT_NE(list[i].area, 11) << i;
  // The lists are global, so the oversized count is replaced before another test can meet it.
  set_up_list(1);
}

TEST(PriorityListOps, FrontOptionDefaultsAndDeclarationPlans) {
  // The 9 is a marker: an entry that still holds it after the call was not written by the
  // defaults.
  for (auto& n : ai_front_options) n[0] = n[1] = n[2] = 9;
  init_ai_front_options();
  EXPECT_EQ(ai_front_options[5][0], 3);
  EXPECT_EQ(ai_front_options[1][0], 2);
  EXPECT_EQ(ai_front_options[1][2], 3);
  EXPECT_EQ(ai_front_options[3][0], 2);
  EXPECT_EQ(ai_front_options[3][2], 2);
  EXPECT_EQ(ai_front_options[6][0], 2);
  EXPECT_EQ(ai_front_options[40][1], 3);
  for (int n : {0, 41, 42}) EXPECT_EQ(ai_front_options[n][0], 9);

  clear_dow_plan(2);
  // The targets run from 7 to 18. Entry 9 must hold 7 + 9 = 16; if the extra calls overwrote the
  // last entry, it would hold 18.
  for (int i = 0; i < 12; ++i) plan_dow(2, 5, 7 + i);
  EXPECT_EQ(axis_dow_plan[0].target, 7);
  EXPECT_EQ(axis_dow_plan[9].target, 16);  // the eleventh and twelfth are ignored
  EXPECT_EQ(allied_dow_plan[0].declarer, 0);
}

}  // namespace
}  // namespace game
