// Unit search and routing of the computer's movement: which unit a search takes and in what
// order, which hexes may take more units, the room a filler leaves, the forward route and
// the clicks a move plan becomes.
#include <gtest/gtest.h>

#include <functional>

#include "ai/operations/routing_fixture.h"
#include "ai/operations/setup_placement.h"
#include "data/plans.h"
#include "data/state.h"
#include "play/state.h"

namespace game {
namespace {

using namespace testing_support;

using UnitRouting = routing_test;

// Exercises how the computer picks a unit, routes it and turns the route into clicks, on a small
// map that base_map lays out afresh for each table case. Searches and forward routing leave their
// result in the shared move_plan, which post_move_plan then turns into clicks and clears. Switches
// such as hold_if_room, moved_units_only and ai_driven are globals too, so the tests set them
// before a call and put them back afterwards. Most cases come in pairs that differ in one
// condition, which shows what that condition decides.
constexpr int area = 1;  // the goal area the German units serve

// Walks the waypoints up to the first with column 0, which ends a plan shorter than the array. A
// plan through columns 20, 21 and 22 gives 22; an empty plan gives a zeroed waypoint, and a full
// array gives its last element.
plan_waypoint last_waypoint(const unit_plan* plan) {
  plan_waypoint last{};
  for (const plan_waypoint& w : plan->waypoints) {
    if (w.col == 0) break;
    last = w;
  }
  return last;
}

// Each case fills the list and the map through its build function, then asks for an infantry unit
// of goal 1 to go to (20,14). Column 0 in found_col stands for no unit, and then no plan may be
// left either.
TEST_F(UnitRouting, SearchTakesTheListBackwardsWithinSixHexes) {
  struct search_case {
    const char* name;
    std::function<void(routing_test&, hex_list&)> build;
    int found_col;  // 0: none found
    int found_row;
  };
  // The target is (20,14); list hexes lie along row 14.
  const search_case cases[] = {
      {"the last listed unit is tried first",
       [](routing_test& t, hex_list& l) {
         // Both hexes are two away from the target, so distance cannot decide between them and the
         // result shows the order of the search.
         l = {{18, 14}, {22, 14}};
         t.put(18, 14, germany, t.infantry, area);
         t.put(22, 14, germany, t.infantry, area);
       },
       22, 14},
      {"seven hexes away is never taken",
       [](routing_test& t, hex_list& l) {
         // Movement is raised to 9 so that the unit could cover the seven hexes from column 13 to
         // column 20; what refuses it is the limit of six.
         t.infantry.movement = 9;
         l = {{13, 14}};
         t.put(13, 14, germany, t.infantry, area);
       },
       0, 0},
      {"six hexes away with six to move is taken",
       [](routing_test& t, hex_list& l) {
         t.infantry.movement = 9;
         l = {{14, 14}};
         t.put(14, 14, germany, t.infantry, area);
       },
       14, 14},
      {"a unit of another goal is left",
       [](routing_test& t, hex_list& l) {
         l = {{18, 14}};
         t.put(18, 14, germany, t.infantry, 30);
       },
       0, 0},
      {"an unsupplied, a used or a moved unit is left",
       [](routing_test& t, hex_list& l) {
         // Each unit fails for one reason of its own and stands in its own hex, so a search that
         // ignored any of the three conditions would return a unit here.
         l = {{18, 14}, {19, 14}, {21, 14}};
         t.put(18, 14, germany, t.infantry, area)->supply = supply_unsupplied;
         t.put(19, 14, germany, t.infantry, area)->used = 1;
         t.put(21, 14, germany, t.infantry, area)->moved = 1;
       },
       0, 0},
      {"a unit of the other class is left",
       [](routing_test& t, hex_list& l) {
         l = {{18, 14}};
         t.put(18, 14, germany, t.armor, area);
       },
       0, 0},
      {"a Pass-front unit facing the enemy stays",
       [](routing_test& t, hex_list& l) {
         // All three fronts are set to Pass, so the outcome does not depend on which front the hex
         // belongs to. The next case drops the French neighbour and the same unit goes.
         nation_table[germany].front_options = {option_pass, option_pass, option_pass};
         l = {{18, 14}};
         t.put(18, 14, germany, t.infantry, area);
         land(17, 14, france);
         t.put(17, 14, france, t.infantry, 0);
       },
       0, 0},
      {"a Pass-front unit with no enemy beside it goes",
       [](routing_test& t, hex_list& l) {
         nation_table[germany].front_options = {option_pass, option_pass, option_pass};
         l = {{18, 14}};
         t.put(18, 14, germany, t.infantry, area);
       },
       18, 14},
  };
  for (const search_case& c : cases) {
    SCOPED_TRACE(c.name);
    base_map();
    // Two cases raise the movement of the shared infantry type to 9, so it goes back to 3 before
    // each build. Three is enough for the two hexes from (18,14) to the target.
    infantry.movement = 3;
    hex_list list{};
    c.build(*this, list);
    unit_node* u = find_and_route_unit(20, 14, class_infantry, list.cols.data(), list.rows.data(),
                                       list.count, area, germany);
    if (c.found_col == 0) {
      EXPECT_EQ(u, nullptr);
      EXPECT_EQ(move_plan, nullptr);
      continue;
    }
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(hex_map[c.found_col][c.found_row].units, u);  // brought to the top
    ASSERT_NE(move_plan, nullptr);
    EXPECT_EQ(move_plan->waypoints[0].col, c.found_col);
    EXPECT_EQ(last_waypoint(move_plan).col, 20);
    EXPECT_EQ(last_waypoint(move_plan).row, 14);
  }
}

TEST_F(UnitRouting, AUnitAlreadyInTheHexIsMarkedAndTheSearchGoesOn) {
  // The list is read backwards, so the target hex itself is visited first. Its unit has nowhere to
  // go and gets moved set to 1, and the search continues to (18,14).
  const hex_list list{{18, 14}, {20, 14}};
  unit_node* there = put(20, 14, germany, infantry, area);
  unit_node* near = put(18, 14, germany, infantry, area);
  EXPECT_EQ(find_and_route_unit(20, 14, class_infantry, list.cols.data(), list.rows.data(), list.count,
                                area, germany),
            near);
  EXPECT_EQ(there->moved, 1);
  EXPECT_EQ(near->moved, 0);
  // Searched again, the marked unit is passed over: only the one that can move in is found.
  release_move_plan();
  // The search itself left this unit's moved at 0, so the mark is set by hand to rule it out. With
  // both units marked the second search has nothing to take.
  near->moved = 1;
  EXPECT_EQ(find_and_route_unit(20, 14, class_infantry, list.cols.data(), list.rows.data(), list.count,
                                area, germany),
            nullptr);
  // With moved_units_only set the search takes the marked units instead.
  moved_units_only = 1;
  EXPECT_EQ(find_unit_in_hex(20, 14, germany, area, class_infantry), there);
  moved_units_only = 0;
  EXPECT_EQ(find_unit_in_hex(20, 14, germany, area, class_infantry), nullptr);
}

// Each case gives the nation, hex, area and strictness of the question. An area of 0 asks about no
// particular goal, which lifts the refusal caused by a unit committed elsewhere.
TEST_F(UnitRouting, MayFillHexByRule) {
  struct fill_case {
    const char* name;
    std::function<void(routing_test&)> build;
    int nation, col, row, area, strict, expected;
  };
  const fill_case cases[] = {
      {"an own empty hex", [](routing_test&) {}, germany, 20, 14, area, 1, 1},
      {"a minor outside its own country",
       [](routing_test&) { nation_table[16].setup_order = 2; }, 16, 20, 14, area, 0, 0},
      {"a minor in its own country",
       [](routing_test&) {
         nation_table[16].setup_order = 2;
         land(20, 14, 16);
       },
       16, 20, 14, area, 0, 1},
      {"a hex of an ally that is not allied",
       [](routing_test&) { land(20, 14, italy); }, germany, 20, 14, area, 0, 0},
      {"a hex of an allied nation",
       [](routing_test&) {
         land(20, 14, italy);
         nation_table[germany].relations[italy] = relation_allied;
       },
       germany, 20, 14, area, 0, 1},
      {"a Pass-front hex facing the enemy",
       [](routing_test& t) {
         nation_table[germany].front_options = {option_pass, option_pass, option_pass};
         land(21, 14, france);
         t.put(21, 14, france, t.infantry, 0);
       },
       germany, 20, 14, area, 0, 0},
      {"an enemy ground unit in the hex",
       [](routing_test& t) { t.put(20, 14, france, t.infantry, 0); }, germany, 20, 14, area, 0, 0},
      {"a full hex, strict",
       [](routing_test& t) {
         // Two ground units make the hex full. The strict question refuses it, and the same stack
         // passes in the next case, where strict is 0.
         t.put(20, 14, germany, t.infantry, area);
         t.put(20, 14, germany, t.infantry, area);
       },
       germany, 20, 14, area, 1, 0},
      {"a full hex, not strict",
       [](routing_test& t) {
         t.put(20, 14, germany, t.infantry, area);
         t.put(20, 14, germany, t.infantry, area);
       },
       germany, 20, 14, area, 0, 1},
      {"a full hex with two moved units",
       [](routing_test& t) {
         // Unlike the unmoved pair above, these two block the hex even when strict is 0. The
         // values 1 and 2 show that moved counts here when it is nonzero, not just when it is 1.
         t.put(20, 14, germany, t.infantry, area)->moved = 1;
         t.put(20, 14, germany, t.infantry, area)->moved = 2;
       },
       germany, 20, 14, area, 0, 0},
      {"a bridgehead with two units and no enemy beside it",
       [](routing_test& t) {
         // The bridgehead counter lies in the same unit list as the two infantry. With nothing
         // hostile beside it the hex takes no more, and the French unit added in the next case
         // turns the answer to 1.
         t.put(20, 14, germany, t.infantry, 0, kind_bridgehead);
         t.put(20, 14, germany, t.infantry, area);
         t.put(20, 14, germany, t.infantry, area);
       },
       germany, 20, 14, area, 0, 0},
      {"a bridgehead with two units facing the enemy",
       [](routing_test& t) {
         t.put(20, 14, germany, t.infantry, 0, kind_bridgehead);
         t.put(20, 14, germany, t.infantry, area);
         t.put(20, 14, germany, t.infantry, area);
         land(21, 14, france);
         t.put(21, 14, france, t.infantry, 0);
       },
       germany, 20, 14, area, 0, 1},
      {"a unit committed to another area",
       [](routing_test& t) { t.put(20, 14, germany, t.infantry, 30); }, germany, 20, 14, area, 0, 0},
      {"a unit committed to another area, no area asked",
       [](routing_test& t) { t.put(20, 14, germany, t.infantry, 30); }, germany, 20, 14, 0, 0, 1},
      {"London with two moved British units",
       [](routing_test& t) {
         phasing_side = 1;
         land(12, 10, britain);
         // Both units must have moved for the refusal: the next case leaves the second one unmoved
         // and the hex may be filled again.
         t.put(12, 10, britain, t.infantry, 2)->moved = 1;
         t.put(12, 10, britain, t.infantry, 2)->moved = 1;
       },
       britain, 12, 10, 2, 0, 0},
      {"London with one moved British unit",
       [](routing_test& t) {
         phasing_side = 1;
         land(12, 10, britain);
         t.put(12, 10, britain, t.infantry, 2)->moved = 1;
         t.put(12, 10, britain, t.infantry, 2);
       },
       britain, 12, 10, 2, 0, 1},
      {"a French hex near a Soviet unit",
       [](routing_test& t) {
         phasing_side = 1;
         nation_table[4].setup_order = 1;
         land(20, 14, france);
         // The Soviet unit is two hexes from (20,14), not beside it, so the refusal reaches
         // further than the neighbouring hexes.
         land(22, 14, 4);
         t.put(22, 14, 4, t.infantry, 0);
       },
       france, 20, 14, area, 0, 0},
      {"(13,12) while it holds a unit",
       [](routing_test& t) {
         phasing_side = 1;
         land(13, 12, britain);
         // One unit is enough to close this hex, although strict is 0 and an ordinary hex would
         // still accept more.
         t.put(13, 12, britain, t.infantry, 2);
       },
       britain, 13, 12, 2, 0, 0},
      {"a minor's hex at war only with the other side's major",
       [](routing_test&) {
         land(20, 14, 20, germany);
         war(20, 1);
         // The relation is cleared in both directions so that Italy is not at war with nation 1,
         // the one nation that 20 is fighting. The next case asks for Germany with that relation
         // untouched, and the hex may be filled.
         nation_table[italy].relations[france] = 0;
         nation_table[france].relations[italy] = 0;
       },
       italy, 20, 14, area, 0, 0},
      {"a minor's hex at war with the nation's own enemy",
       [](routing_test&) {
         land(20, 14, 20, germany);
         war(20, 1);
       },
       germany, 20, 14, area, 0, 1},
  };
  for (const fill_case& c : cases) {
    SCOPED_TRACE(c.name);
    base_map();
    c.build(*this);
    EXPECT_EQ(may_fill_hex(c.col, c.row, c.nation, c.area, c.strict), c.expected);
  }
}

// The answers show which units use up the room a filler may take. One infantry brings it from 1 to
// 0, an airborne unit leaves it at 1, and a replacement uses it up unless the hex faces the enemy
// or is a beach.
TEST_F(UnitRouting, FillRoomLeavesOnePlaceFree) {
  struct room_case {
    const char* name;
    std::function<void(routing_test&)> build;
    int armour_fill, expected;
  };
  const room_case cases[] = {
      {"an empty hex", [](routing_test&) {}, 0, 1},
      {"one infantry", [](routing_test& t) { t.put(20, 14, germany, t.infantry, area); }, 0, 0},
      {"an airborne unit does not count", [](routing_test& t) { t.put(20, 14, germany, t.airborne, area); }, 0, 1},
      {"one armour", [](routing_test& t) { t.put(20, 14, germany, t.armor, area); }, 0, 0},
      {"one armour while armour fills", [](routing_test& t) { t.put(20, 14, germany, t.armor, area); }, 1, 1},
      {"a replacement behind the front", [](routing_test& t) { t.put(20, 14, germany, t.replacement, area); }, 0, 0},
      {"a replacement facing the enemy",
       [](routing_test& t) {
         t.put(20, 14, germany, t.replacement, area);
         land(21, 14, france);
         t.put(21, 14, france, t.infantry, 0);
       },
       0, 1},
      {"a replacement on a beach",
       [](routing_test& t) {
         t.put(20, 14, germany, t.replacement, area);
         set_hex_landform(hex_map[20][14], landform_beach);
       },
       0, 1},
  };
  for (const room_case& c : cases) {
    SCOPED_TRACE(c.name);
    base_map();
    c.build(*this);
    // Set for each case, so the one case with armour filling cannot affect those after it; the
    // last case leaves it at 0.
    ai_armour_fill = c.armour_fill;
    EXPECT_EQ(hex_fill_room(20, 14, germany), c.expected);
  }
}

// The enemy neighbour alone leaves the allowance at 4. Only when the river lies on the side facing
// that enemy does it rise to 7.
TEST_F(UnitRouting, StackAllowanceGrowsBehindARiverFacingTheEnemy) {
  EXPECT_EQ(ground_stack_allowance(germany, 20, 14), 4);
  land(21, 14, france);
  put(21, 14, france, infantry, 0);
  EXPECT_EQ(ground_stack_allowance(germany, 20, 14), 4);
  // River sides start at bit 16, so direction 2 is bit 17. The bit is added with OR to keep the
  // landform and the rest of the terrain word.
  hex_map[20][14].terrain |= 1u << (16 + 1);  // a river on the east side (direction 2)
  EXPECT_EQ(ground_stack_allowance(germany, 20, 14), 7);
}

// A result of 0 means that the unit stays and 1 that a plan was made, so dest_col matters only
// with 1.
TEST_F(UnitRouting, ForwardRouteKeyHexThenHostileNeighboursThenTheList) {
  // Key hex (20,14); (24,14) is French with a French unit; (23,14) and (22,14) are listed.
  struct forward_case {
    const char* name;
    int unit_col;
    bool key_full;
    int hold;
    int result;
    int dest_col;
  };
  const forward_case cases[] = {
      {"on the key hex with room it stays", 20, false, 0, 0, 0},
      {"elsewhere it goes to the key hex", 21, false, 0, 1, 20},
      {"the key hex full: beside the hostile hex", 21, true, 0, 1, 23},
      {"beside the hostile hex, no hold: on along the list", 23, true, 0, 1, 22},
      {"beside the hostile hex with room, hold: it stays", 23, true, 1, 0, 0},
  };
  for (const forward_case& c : cases) {
    SCOPED_TRACE(c.name);
    base_map();
    land(24, 14, france);
    put(24, 14, france, infantry, 0);
    if (c.key_full) {
      // Two infantry fill the key hex and force the route on to its next choice. From column 21
      // that is column 23, the listed neighbour of the hostile hex at column 24.
      put(20, 14, germany, infantry, area);
      put(20, 14, germany, infantry, area);
    }
    const hex_list list{{20, 14}, {24, 14}, {23, 14}, {22, 14}};
    unit_node* u = put(c.unit_col, 14, germany, armor, area);
    // With the unit already at column 23, this switch alone decides: 0 sends it on to column 22,
    // the next entry in the list, and 1 keeps it where it is.
    hold_if_room = c.hold;
    EXPECT_EQ(route_unit_forward(u, c.unit_col, 14, list.cols.data(), list.rows.data(), list.count, area,
                                 germany),
              c.result);
    if (c.result == 1) {
      ASSERT_NE(move_plan, nullptr);
      EXPECT_EQ(move_plan->waypoints[0].col, c.unit_col);
      EXPECT_EQ(last_waypoint(move_plan).col, c.dest_col);
    }
    // The switch is a global, so it is cleared to keep a held case from changing later routing.
    hold_if_room = 0;
  }
}

TEST_F(UnitRouting, PostedPlanClicksEachWaypointAndDeselectsWhereTheUnitStands) {
  unit_node* u = put(20, 14, germany, infantry, area);
  move_plan = new_unit_plan();
  move_plan->waypoints[0] = {20, 14};
  move_plan->waypoints[1] = {21, 14};
  move_plan->waypoints[2] = {22, 14};
  ai_driven = 0;
  post_move_plan();
  // Three waypoints give four clicks. The last click repeats (22,14), where the unit now stands,
  // and deselects it.
  EXPECT_EQ(clicks, (std::vector<std::string>{"20,14", "21,14", "22,14", "22,14"}));
  EXPECT_TRUE(stands_at(u, 22, 14));
  EXPECT_EQ(u->selected, 0);
  EXPECT_EQ(move_plan, nullptr);
  EXPECT_EQ(ai_driven, 0);
  EXPECT_EQ(ai_step_pending, 0);

  // Seven waypoints at most; an outer computer-driven loop stays computer-driven.
  base_map();
  u = put(10, 14, germany, infantry, area);
  // Columns 10 to 16 are six steps, more than the usual movement of 3. The change is made in the
  // type record shared with the fixture's infantry, which is why the test sets that back to 3 at
  // the end.
  u->type_rec->movement = 9;
  move_plan = new_unit_plan();
  for (int i = 0; i < 7; ++i) move_plan->waypoints[static_cast<std::size_t>(i)] = {10 + i, 14};
  ai_driven = 1;
  post_move_plan();
  // Seven waypoint clicks and the closing click that deselects make eight.
  EXPECT_EQ(clicks.size(), 8u);
  EXPECT_TRUE(stands_at(u, 16, 14));
  EXPECT_EQ(ai_driven, 1);
  ai_driven = 0;
  infantry.movement = 3;
}

TEST_F(UnitRouting, AMoveStoppedOnTheWayLeavesNoUnitSelected) {
  // The rules refuse every step: the unit stays selected in its own hex, not at the last
  // waypoint. It is deselected there and taken in place, and the next plan moves its own unit.
  refuse_moves = true;
  unit_node* first = put(20, 14, germany, infantry, area);
  unit_node* second = put(18, 16, germany, infantry, area);
  move_plan = new_unit_plan();
  move_plan->waypoints[0] = {20, 14};
  move_plan->waypoints[1] = {21, 14};
  move_plan->waypoints[2] = {22, 14};
  post_move_plan();
  // The last click goes to (20,14), where the unit really is, and not to the final waypoint
  // (22,14). A click there would leave it selected.
  EXPECT_EQ(clicks, (std::vector<std::string>{"20,14", "21,14", "22,14", "20,14"}));
  EXPECT_EQ(first->selected, 0);
  EXPECT_EQ(first->moved, 1);  // no search takes it again
  EXPECT_EQ(held, nullptr);

  refuse_moves = false;
  clicks.clear();
  move_plan = new_unit_plan();
  move_plan->waypoints[0] = {18, 16};
  move_plan->waypoints[1] = {19, 16};
  post_move_plan();
  EXPECT_TRUE(stands_at(second, 19, 16));
  // The first unit must not have moved, which shows that the clicks of the second plan acted on
  // the second unit alone.
  EXPECT_TRUE(stands_at(first, 20, 14));
  EXPECT_EQ(second->selected, 0);
}

// The last argument chooses what is counted. With 0 the infantry, the armour and the air unit
// count once each, while the replacement and the airborne unit do not; with 1 only units that have
// a plan count, and the planned replacement then counts as infantry.
TEST_F(UnitRouting, AreaForcesCountTheCommittedUnits) {
  put(20, 14, germany, infantry, area);
  put(20, 14, germany, armor, area)->plan = new_unit_plan();
  put(20, 14, germany, replacement, area)->plan = new_unit_plan();
  put(20, 14, germany, airborne, area);
  put(20, 14, germany, air, area, kind_air);
  put(20, 14, germany, infantry, 30);  // another goal
  put(20, 14, italy, infantry, area);  // another nation
  int inf = 0;
  int arm = 0;
  int air_count = 0;
  count_area_forces(20, 14, area, inf, arm, air_count, germany, 0);
  EXPECT_EQ(inf, 1);
  EXPECT_EQ(arm, 1);
  EXPECT_EQ(air_count, 1);
  // The counts are returned through these variables, so they start again at zero to keep the first
  // call's numbers out of the second check.
  inf = arm = air_count = 0;
  count_area_forces(20, 14, area, inf, arm, air_count, germany, 1);
  EXPECT_EQ(inf, 1);  // the planned replacement
  EXPECT_EQ(arm, 1);
  EXPECT_EQ(air_count, 0);
}

}  // namespace
}  // namespace game
