// Hex path search on small maps built by the test: each kind's rule, the tie order of the
// open list, unreachable targets and the move planner.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

#include "data_fixture.h"
#include "data/hex_map.h"
#include "data/path_search.h"
#include "data/plans.h"
#include "data/saved_globals.h"
#include "data/state.h"

namespace game {
namespace {

constexpr int germany = 5;
constexpr int britain = 2;

class path_search : public testing_support::data_test {
 protected:
  counter_type armor_type{};
  counter_type infantry_type{};
  void SetUp() override {
    data_test::SetUp();
    hex_map = {};
    nation_table = {};
    phase = 6;
    phasing_side = 2;
    supply_start_not_source = 0;
    extra_source_flags = 0;
    excluded_extra_source = 0;
    plan_target_shortcut = 0;
    vichy_state = 0;
    nation_table[germany].setup_order = 2;
    nation_table[britain].setup_order = 1;
    for (auto& n : nation_table) n.front_options = {option_offensive, option_offensive, option_offensive};
    armor_type.ground_class = class_armor;
    infantry_type.ground_class = class_infantry;
    // A band of clear German land: rows 11..16 have no ragged edge.
    for (int col = 2; col <= 40; ++col) {
      for (int row = 11; row <= 16; ++row) land(col, row, germany);
    }
    barred_hexes = alloc_search_map();
  }

  void TearDown() override {
    free_search_lists();
    free_search_map(barred_hexes);
    barred_hexes = nullptr;
    data_test::TearDown();
  }

  static void land(int col, int row, int controller) {
    hex_record& hex = hex_map[col][row];
    hex.terrain = 0x3F;  // land on every side
    set_hex_landform(hex, landform_clear);
    set_hex_owner(hex, controller);
    set_hex_controller(hex, controller);
  }

  static void war(int a, int b) {
    nation_table[a].relations[b] = relation_at_war;
    nation_table[b].relations[a] = relation_at_war;
  }

  void put(int col, int row, int nation, const counter_type& type) {
    unit_node* u = new_unit_node();
    u->kind = kind_ground;
    u->nation = u->nationality = static_cast<std::uint8_t>(nation);
    u->type_rec = const_cast<counter_type*>(&type);
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
  }

  void clear_barred() { barred_hexes->fill(0); }

  // Bars every hex of the band except the given ones.
  void corridor(std::initializer_list<std::pair<int, int>> open) {
    clear_barred();
    for (int col = 2; col <= 40; ++col) {
      for (int row = 11; row <= 16; ++row) set_hex_bit(*barred_hexes, col, row);
    }
    for (auto [c, r] : open) {
      (*barred_hexes)[hex_bit_byte(c, r)] &= static_cast<std::uint8_t>(~hex_bit_mask(c));
    }
  }

  static std::vector<std::pair<int, int>> hexes_of(const path_node* end) {
    std::vector<std::pair<int, int>> path;
    for (const path_node* p = end; p; p = p->parent) path.insert(path.begin(), {p->col, p->row});
    return path;
  }
};

TEST_F(path_search, StartEqualToTargetIsFoundAtOnce) {
  const path_node* found = find_path(germany, germany, 20, 12, 20, 12, path_supply);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->g, 0);
  EXPECT_EQ(found->parent, nullptr);
}

TEST_F(path_search, AmongEqualCostsTheNewestNodeIsExpandedFirst) {
  // (21,11) lies two steps from (20,12) by way of either (20,11) or (21,12). Both get f = 2;
  // (21,12), generated later (east after north-east), must be expanded first.
  range_search_map = alloc_search_map();
  const path_node* found = find_path(germany, germany, 20, 12, 21, 11, path_range8);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(hexes_of(found), (std::vector<std::pair<int, int>>{{20, 12}, {21, 12}, {21, 11}}));
  free_search_lists();
  free_search_map(range_search_map);
  range_search_map = nullptr;
}

TEST_F(path_search, RangeKindsStopAtTheirLimit) {
  struct range_case {
    int kind;
    int distance;
    bool found;
  };
  const range_case cases[] = {
      {path_range4, 4, true}, {path_range4, 5, false}, {path_range6, 6, true},
      {path_range6, 7, false}, {path_range8, 8, true}, {path_range8, 9, false},
      {path_redeploy8, 8, true}, {path_redeploy8, 9, false},
  };
  for (const range_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " distance " << c.distance);
    range_search_map = alloc_search_map();
    const path_node* found = find_path(germany, germany, 10, 12, 10 + c.distance, 12, c.kind);
    EXPECT_EQ(found != nullptr, c.found);
    if (!c.found) {
      EXPECT_EQ(path_closed_list, nullptr);  // refused before any expansion
    }
    free_search_lists();
    free_search_map(range_search_map);
    range_search_map = nullptr;
  }
  EXPECT_EQ(move_path_exists(germany, germany, 10, 12, 14, 12, 1), 1);
  EXPECT_EQ(move_path_exists(germany, germany, 10, 12, 15, 12, 1), 0);
  EXPECT_EQ(move_path_exists(germany, germany, 10, 12, 15, 12, 0), 1);
  EXPECT_EQ(path_within6_exists(germany, germany, 10, 12, 16, 12), 1);
  EXPECT_EQ(path_within8_exists(germany, germany, 10, 12, 19, 12), 0);
  EXPECT_EQ(range_search_map, nullptr);
}

TEST_F(path_search, SupplyPathsUseOnlyFriendlyHexesAndBarriersMakeTargetsUnreachable) {
  // A British wall across the band at col 15 cuts every friendly route east.
  for (int row = 11; row <= 16; ++row) land(15, row, britain);
  EXPECT_EQ(friendly_path_exists(germany, germany, 10, 12, 20, 12), 0);
  EXPECT_EQ(friendly_path_exists(britain, britain, 15, 11, 15, 16), 1);
  // Allied with Britain, Germany may pass.
  nation_table[germany].relations[britain] = relation_allied;
  clear_barred();
  EXPECT_EQ(friendly_path_exists(germany, germany, 10, 12, 20, 12), 1);
  // Land kinds cross only land or crossing hexsides.
  nation_table[germany].relations[britain] = 0;
  for (int row = 11; row <= 16; ++row) land(15, row, germany);
  for (int row = 11; row <= 16; ++row) hex_map[14][row].terrain &= ~0x3Fu;
  clear_barred();
  EXPECT_EQ(friendly_path_exists(germany, germany, 10, 12, 20, 12), 0);
  clear_barred();
  EXPECT_EQ(friendly_path_exists(germany, germany, 10, 12, 13, 16), 1);
}

TEST_F(path_search, SafePathsNeverEnterAHexNextToAnEnemy) {
  war(germany, britain);
  // A British unit at (20,14) makes its neighbours unsafe; row 11 stays clear of it.
  land(20, 14, britain);
  put(20, 14, britain, infantry_type);
  EXPECT_EQ(safe_path_exists(germany, germany, 10, 12, 30, 12), 1);
  clear_barred();
  EXPECT_EQ(safe_path_exists(germany, germany, 10, 12, 21, 14), 0);  // next to the enemy
  clear_barred();
  EXPECT_EQ(friendly_path_exists(germany, germany, 10, 12, 21, 14), 1);
}

TEST_F(path_search, ALandStepOutOfAHexNextToEnemyArmourIsTakenOnlyFromTheStart) {
  war(germany, britain);
  land(12, 16, britain);
  put(12, 16, britain, armor_type);  // beside (12,15), (13,16), (11,16) and (11,15)
  // Out of the start the step is allowed.
  EXPECT_EQ(friendly_path_exists(germany, germany, 12, 15, 12, 11), 1);
  // The only way from (14,16) to (12,15) leads out of (13,16), next to the armour.
  corridor({{14, 16}, {13, 16}, {12, 15}});
  EXPECT_EQ(friendly_path_exists(germany, germany, 14, 16, 12, 15), 0);
  // Not from a fortress, and not with infantry in place of the armour.
  corridor({{14, 16}, {13, 16}, {12, 15}});
  set_hex_landform(hex_map[13][16], landform_fortress);
  EXPECT_EQ(friendly_path_exists(germany, germany, 14, 16, 12, 15), 1);
  set_hex_landform(hex_map[13][16], landform_clear);
  hex_map[12][16].units->type_rec = &infantry_type;
  corridor({{14, 16}, {13, 16}, {12, 15}});
  EXPECT_EQ(friendly_path_exists(germany, germany, 14, 16, 12, 15), 1);
}

TEST_F(path_search, RedeploymentAvoidsHexesHeldByAnEnemy) {
  war(germany, britain);
  for (int row = 11; row <= 16; ++row) land(15, row, britain);
  EXPECT_EQ(path_within8_exists(germany, germany, 12, 12, 18, 12), 0);
  EXPECT_EQ(path_within8_exists(britain, britain, 15, 11, 15, 16), 1);
}

TEST_F(path_search, TheSovietUnionStaysOutOfPolandUntilAtWarWithGermany) {
  for (int col = 2; col <= 40; ++col) {
    for (int row = 11; row <= 16; ++row) land(col, row, 4);
  }
  nation_table[4].setup_order = 1;
  for (int row = 11; row <= 16; ++row) land(15, row, 15);
  nation_table[15].relations[4] = relation_allied;
  nation_table[4].relations[15] = relation_allied;
  EXPECT_EQ(friendly_path_exists(4, 4, 10, 12, 20, 12), 0);
  war(4, germany);
  clear_barred();
  EXPECT_EQ(friendly_path_exists(4, 4, 10, 12, 20, 12), 1);
}

TEST_F(path_search, TargetlessSupplySearchFindsTheNearestSource) {
  // Berlin (20,11) is a fixed source; Germany holds it.
  const path_node* at_source = find_path(germany, germany, 20, 11, -1, -1, path_supply);
  ASSERT_NE(at_source, nullptr);
  EXPECT_EQ(at_source->g, 0);
  free_search_lists();
  clear_barred();
  supply_start_not_source = 1;
  const path_node* other = find_path(germany, germany, 20, 11, -1, -1, path_supply);
  ASSERT_NE(other, nullptr);  // Brussels (15,12) and the Hague (15,10)...
  EXPECT_FALSE(other->col == 20 && other->row == 11);
  EXPECT_EQ(other->h, 0);
  free_search_lists();
  clear_barred();
  supply_start_not_source = 0;
  EXPECT_EQ(supply_path_exists(germany, germany, 25, 14), 1);
  EXPECT_EQ(supply_source_distance(britain, britain, 25, 14), 100);  // none is British
  path_node* copy = find_supply_path(germany, germany, 22, 11);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->h, 0);  // the copy runs from the source back to the start
  const path_node* last = copy;
  while (last->parent) last = last->parent;
  EXPECT_EQ(last->col, 22);
  EXPECT_EQ(last->row, 11);
  free_path_copy(copy);
}

TEST_F(path_search, AfricanFrenchSourcesCountForEitherNationOfTheSearch) {
  // A hex of French North Africa next to the source (15,29), which France holds. Britain is
  // not allied with France here, so only the second nation of the search can use it.
  constexpr int france = 1;
  land(15, 29, france);
  land(16, 29, 30);
  EXPECT_EQ(supply_source_distance(france, france, 16, 29), 1);
  EXPECT_EQ(supply_source_distance(britain, france, 16, 29), 1);
  EXPECT_EQ(supply_source_distance(britain, britain, 16, 29), 100);
  EXPECT_EQ(supply_source_distance(france, britain, 16, 29), 1);
}

TEST_F(path_search, PlannerFollowsTheRulesAndKeepsWithinSevenWaypoints) {
  const std::array<int, 1> none{};
  unit_plan* plan = plan_ai_move(germany, germany, 10, 12, 13, 12, 3, none, none, 0, 6);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->waypoints[0].col, 10);
  EXPECT_EQ(plan->waypoints[3].col, 13);
  EXPECT_EQ(plan->waypoints[3].row, 12);
  EXPECT_EQ(plan->waypoints[4].col, 0);
  free_plan_chain(plan);
  // Too far for the budget, or the same hex: no plan.
  EXPECT_EQ(plan_ai_move(germany, germany, 10, 12, 14, 12, 3, none, none, 0, 6), nullptr);
  EXPECT_EQ(plan_ai_move(germany, germany, 10, 12, 10, 12, 3, none, none, 0, 6), nullptr);
  // A depth above six is held to six steps: seven waypoints.
  plan = plan_ai_move(germany, germany, 10, 12, 16, 12, 20, none, none, 0, 12);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->waypoints[6].col, 16);
  free_plan_chain(plan);
  EXPECT_EQ(plan_ai_move(germany, germany, 10, 12, 17, 12, 20, none, none, 0, 12), nullptr);
}

TEST_F(path_search, PlannerTriesPreferredHexesFirstAndNeverLoops) {
  // From (20,12) to (21,11): both (20,11) and (21,12) lead there in two steps; unordered,
  // north-east (20,11) comes first. Preferring (21,12) routes through it.
  const std::array<int, 1> cols{21};
  const std::array<int, 1> rows{12};
  unit_plan* plan = plan_ai_move(germany, germany, 20, 12, 21, 11, 2, cols, rows, 1, 6);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->waypoints[1].col, 21);
  EXPECT_EQ(plan->waypoints[1].row, 12);
  free_plan_chain(plan);
  const std::array<int, 1> none{};
  plan = plan_ai_move(germany, germany, 20, 12, 21, 11, 2, none, none, 0, 6);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->waypoints[1].col, 20);
  EXPECT_EQ(plan->waypoints[1].row, 11);
  free_plan_chain(plan);
  // With a generous budget every waypoint of a plan is a different hex.
  plan = plan_ai_move(germany, germany, 20, 12, 23, 12, 12, none, none, 0, 6);
  ASSERT_NE(plan, nullptr);
  for (int i = 0; i < 7; ++i) {
    for (int j = i + 1; j < 7; ++j) {
      const auto& a = plan->waypoints[static_cast<std::size_t>(i)];
      const auto& b = plan->waypoints[static_cast<std::size_t>(j)];
      if (b.col == 0 && b.row == 0) continue;
      EXPECT_FALSE(a.col == b.col && a.row == b.row) << i << " and " << j;
    }
  }
  free_plan_chain(plan);
}

TEST_F(path_search, PlannerKeepsMinorAlliesToTheirHexesAndPassFrontsAwayFromTheEnemy) {
  const std::array<int, 1> none{};
  // Rumania (16) as Germany's minor ally may move only through Rumanian, Soviet or Yugoslav
  // hexes in the movement phase; the German band is closed to it.
  nation_table[16].status = status_minor_ally;
  nation_table[16].controller = germany;
  for (int col = 20; col <= 24; ++col) land(col, 12, 16);
  unit_plan* plan = plan_ai_move(germany, 16, 20, 12, 24, 12, 4, none, none, 0, 6);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->waypoints[2].row, 12);  // straight along its own row
  free_plan_chain(plan);
  land(22, 12, germany);
  EXPECT_EQ(plan_ai_move(germany, 16, 20, 12, 24, 12, 6, none, none, 0, 6), nullptr);
  // On a front where Germany has Pass, a hex next to an enemy may not be entered.
  nation_table[germany].front_options = {option_pass, option_pass, option_pass};
  war(germany, britain);
  land(14, 14, britain);
  put(14, 14, britain, infantry_type);
  // Every hex of the band lies on the West front (a hex without fronts counts as Pass).
  for (int col = 2; col <= 40; ++col) {
    for (int row = 11; row <= 16; ++row) {
      hex_map[col][row].terrain |= static_cast<std::uint32_t>(front_west) << 12;
    }
  }
  for (int row = 11; row <= 16; ++row) {
    if (row != 13) {
      for (int col = 2; col <= 40; ++col) hex_map[col][row].terrain &= ~0x3Fu;
    }
  }
  EXPECT_EQ(plan_ai_move(germany, germany, 11, 13, 15, 13, 6, none, none, 0, 6), nullptr);
  nation_table[germany].front_options = {option_offensive, option_offensive, option_offensive};
  plan = plan_ai_move(germany, germany, 11, 13, 15, 13, 6, none, none, 0, 6);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->waypoints[2].col, 13);
  free_plan_chain(plan);
}

TEST_F(path_search, SupplyPathsAreMarkedWhenAPathMapIsKept) {
  hex_bitmap marks{};
  path_hexes = &marks;
  EXPECT_EQ(supply_path_exists(germany, germany, 22, 11), 1);  // Berlin, two hexes west
  path_hexes = nullptr;
  EXPECT_TRUE(hex_bit(marks, 22, 11));
  EXPECT_TRUE(hex_bit(marks, 21, 11));
  EXPECT_TRUE(hex_bit(marks, 20, 11));
  EXPECT_FALSE(hex_bit(marks, 23, 11));
}

}  // namespace
}  // namespace game
