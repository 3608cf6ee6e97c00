// Goal marks of the counters on the map.
#include <gtest/gtest.h>

#include "ai/operations/goals.h"
#include "data/memory.h"
#include "data/state.h"
#include "data/teardown.h"

namespace game {
namespace {

TEST(GoalMarks, EveryCounterServesTheOwnerOfItsHexExceptOnTheEdge) {
  free_all_game_data();
  set_hex_owner(hex_map[20][11], 5);
  set_hex_owner(hex_map[0][0], 3);
  unit_node* on_map = new_record<unit_node>(12);
  unit_node* below = new_record<unit_node>(12);
  on_map->next = below;
  hex_map[20][11].units = on_map;
  unit_node* in_box = new_record<unit_node>(12);
  hex_map[0][0].units = in_box;
  set_unit_goals_to_area();
  EXPECT_EQ(on_map->allied_goal, 5);
  EXPECT_EQ(on_map->axis_goal, 5);
  EXPECT_EQ(below->axis_goal, 5);
  EXPECT_EQ(in_box->allied_goal, 0);  // column 0 and row 0 keep their marks
  free_all_game_data();
}

}  // namespace
}  // namespace game
