// The unit plans module's map-wide test and the developer's plan line of the hex panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/operations/ops_fixture.h"
#include "ai/operations/unit_plans.h"
#include "data/hex_map.h"
#include "data/plans.h"
#include "ui/panels.h"

namespace game::testing_support {
namespace {

// Checks two helpers apart from any full turn: the search of the map for a marked air counter, and
// the text made from a unit's plan. The first test puts one counter on a cleaned map for each
// case, while the second needs no map because the plan is built locally and passed straight in.
class unit_plans_test : public ops_test {};

TEST_F(unit_plans_test, AMarkedAirCounterIsFoundAnywhereOnTheMap) {
  struct marked_case {
    int kind;
    int selected;
    int expected;
  };
  for (const marked_case& c : std::vector<marked_case>{{kind_ground, 1, 0}, {kind_air, 0, 0}, {kind_air, 2, 0},
                                                        {kind_air, 1, 1}}) {
    clean_state();
    unit_node* u = new_unit_node();
    u->kind = static_cast<std::uint8_t>(c.kind);
    u->selected = static_cast<std::uint8_t>(c.selected);
    // The hex lies far from the map's origin, so a search that covered just the first columns or
    // rows would miss it. The case with selected at 2 shows that a nonzero value is not enough:
    // the mark must be 1.
    hex_map[50][39].units = u;
    EXPECT_EQ(any_marked_air_unit(), c.expected) << c.kind << " " << c.selected;
  }
}

TEST_F(unit_plans_test, ThePanelNamesTheFirstOrderOfThePlan) {
  struct line_case {
    int kind;
    std::string expected;
  };
  for (const line_case& c : std::vector<line_case>{{plan_exploitation, "P:Exp(12,7)"},
                                                   {plan_redeployment, "P:SR"},
                                                   {plan_air_interception, "P:Inter(12,7)"},
                                                   {plan_attack, "P:Grd(12,7)"},
                                                   {plan_route, "P:Grd(12,7)"}}) {
    unit_plan plan{};
    plan.kind = static_cast<std::uint8_t>(c.kind);
    plan.waypoints[0] = {12, 7};
    // A second waypoint shows that the line prints the first one, (12,7), and not the end of the
    // plan.
    plan.waypoints[1] = {13, 7};
    EXPECT_EQ(plan_line(plan), c.expected);
  }
}

}  // namespace
}  // namespace game::testing_support
