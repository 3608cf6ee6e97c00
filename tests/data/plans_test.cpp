// The life cycle of the computer's unit plans.
#include <gtest/gtest.h>

#include "data/memory.h"
#include "data/plans.h"
#include "data_fixture.h"

namespace game {
namespace {

using testing_support::data_test;

// Builds chains of unit plans with chain_of() and checks that fresh records are zero, that a copy
// shares no record with its source, and that freeing a plan leaves the unit's pointer null. A
// loose chain is released with free_plan_chain(), while one hung on a unit is released through
// that unit.
class Plans : public data_test {};

unit_plan* chain_of(int records) {
  unit_plan* first = nullptr;
  // Counts down and puts each record in front of the last, so chain_of(3) gives kinds 1, 2, 3 from
  // the head.
  for (int i = records; i >= 1; --i) {
    unit_plan* plan = new_unit_plan();
    plan->kind = static_cast<std::uint8_t>(i);
    plan->waypoints[0] = {i, 10 + i};
    plan->waypoints[6] = {30 + i, 39};
    plan->next = first;
    first = plan;
  }
  return first;
}

TEST_F(Plans, NewRecordsAreZero) {
  unit_plan* plan = new_unit_plan();
  EXPECT_EQ(plan->kind, 0);
  EXPECT_EQ(plan->next, nullptr);
  for (const plan_waypoint& w : plan->waypoints) {
    EXPECT_EQ(w.col, 0);
    EXPECT_EQ(w.row, 0);
  }
  free_plan_chain(plan);
}

TEST_F(Plans, CopyIsDeepAndInOrder) {
  unit_plan* source = chain_of(3);
  unit_plan* copy = copy_plan_chain(source);
  const unit_plan* s = source;
  const unit_plan* c = copy;
  for (int i = 1; i <= 3; ++i, s = s->next, c = c->next) {
    SCOPED_TRACE(i);
    ASSERT_NE(c, nullptr);
    // A different address shows a new record; a shared pointer would pass the value checks below.
    EXPECT_NE(c, s);
    EXPECT_EQ(c->kind, i);
    EXPECT_EQ(c->waypoints[0].col, i);
    EXPECT_EQ(c->waypoints[0].row, 10 + i);
    EXPECT_EQ(c->waypoints[6].col, 30 + i);
  }
  EXPECT_EQ(c, nullptr);
  free_plan_chain(copy);
  EXPECT_EQ(source->next->next->kind, 3);  // the source is untouched
  free_plan_chain(source);
  EXPECT_EQ(copy_plan_chain(nullptr), nullptr);
}

TEST_F(Plans, FreeingClearsThePointers) {
  unit_node* unit = new_record<unit_node>(12);
  free_unit_plan(unit);  // no plan: nothing happens
  free_unit_plan(nullptr);
  unit->plan = chain_of(2);
  free_unit_plan(unit);
  EXPECT_EQ(unit->plan, nullptr);

  unit->plan = chain_of(3);
  // free_all_unit_plans() takes no unit, so both units are linked to a hex for it to find.
  hex_map[50][39].units = unit;
  unit_node* second = new_record<unit_node>(12);
  second->plan = chain_of(1);
  unit->next = second;
  free_all_unit_plans();
  EXPECT_EQ(unit->plan, nullptr);
  EXPECT_EQ(second->plan, nullptr);
}

}  // namespace
}  // namespace game
