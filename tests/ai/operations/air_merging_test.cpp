// Merging one-factor air counters: the sizes made, the goals that may merge, the US Box, and a
// pool without the counter of the size wanted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/operations/air_missions.h"
#include "ai/operations/defence_fixture.h"
#include "data/hex_map.h"
#include "data/teardown.h"

namespace game::testing_support {
namespace {

class air_merging_test : public defence_test {
 protected:
  // A one-factor German air counter in the hex with the goal area.
  unit_node* air(int col, int row, int goal) {
    unit_node* u = put(col, row, 5, kind_air, 0, 1);
    u->axis_goal = static_cast<std::int16_t>(goal);
    return u;
  }
  // A pool counter of the given air factors in its own slot.
  void pool_air(int slot, int factors) {
    unit_node* u = put(0, 0, 5, kind_air, 0, factors);
    hex_map[0][0].units = u->next;
    u->type = static_cast<std::uint8_t>(slot);
    u->next = nation_table[5].slots[static_cast<std::size_t>(slot)];
    nation_table[5].slots[static_cast<std::size_t>(slot)] = u;
  }
  // The air factors of the hex's counters, top first.
  static std::vector<int> air_sizes(int col, int row) {
    std::vector<int> sizes;
    for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
      if (u->kind == kind_air) sizes.push_back(u->type_rec->factors);
    }
    return sizes;
  }
};

TEST_F(air_merging_test, OneFactorCountersBecomeTheLargestPoolCounterTheyMake) {
  struct merge_case {
    const char* name;
    std::vector<int> goals;  // one counter per goal area, in (12,12)
    bool box;                // the hex belongs to the US Box
    std::vector<int> pool;   // air sizes the pool holds
    std::vector<int> after;  // sorted air sizes in the hex afterwards
  };
  const std::vector<merge_case> cases{
      {"four make a three and keep one", {5, 5, 5, 5}, false, {2, 3, 5}, {1, 3}},
      {"six make a five and keep one", {5, 5, 5, 5, 5, 5}, false, {2, 3, 5}, {1, 5}},
      {"two make a two", {5, 5}, false, {2, 3, 5}, {2}},
      {"two of different goals stay apart", {5, 1}, false, {2, 3, 5}, {1, 1}},
      {"in the US Box any goals merge once a pair serves one", {5, 5, 1}, true, {2, 3, 5}, {3}},
      {"without a three in the pool four make a two and keep two", {5, 5, 5, 5}, false, {2, 5}, {1, 1, 2}},
      {"without any counter to take nothing merges", {5, 5, 5}, false, {}, {1, 1, 1}},
  };
  for (const merge_case& m : cases) {
    SCOPED_TRACE(m.name);
    clear_counters();
    for (unit_node*& slot : nation_table[5].slots) free_unit_list(slot);
    phasing_side = 2;
    if (m.box) {
      set_hex_owner(hex_map[12][12], 3);
    } else {
      set_hex_owner(hex_map[12][12], 5);
    }
    for (int goal : m.goals) air(12, 12, goal);
    int slot = 1;
    for (int size : m.pool) pool_air(slot++, size);
    ai_merge_air_units();
    std::vector<int> sizes = air_sizes(12, 12);
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, m.after);
  }
}

TEST_F(air_merging_test, TheNewCounterCarriesTheStateOfTheCountersItReplaces) {
  phasing_side = 2;
  set_hex_owner(hex_map[12][12], 5);
  unit_node* a = air(12, 12, 5);
  air(12, 12, 5);
  a->used = 1;
  hex_map[12][12].units->used = 1;
  pool_air(1, 2);
  ASSERT_EQ(merge_air_units_in_hex(5, 12, 12), 1);
  const unit_node* top = hex_map[12][12].units;
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->type_rec->factors, 2);
  EXPECT_EQ(top->used, 1);
  EXPECT_EQ(top->axis_goal, 5);
  EXPECT_EQ(top->next, nullptr);
}

}  // namespace
}  // namespace game::testing_support
