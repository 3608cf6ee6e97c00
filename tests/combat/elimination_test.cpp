// Elimination into the pools, losses with breakdown and the whole-nation removals.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "combat/elimination.h"
#include "combat_fixture.h"
#include "data/saved_globals.h"
#include "data/teardown.h"

namespace game {
namespace {

using testing_support::combat_test;

class Elimination : public combat_test {
 protected:
  static std::vector<int> factors_in(int col, int row) {
    std::vector<int> f;
    for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) f.push_back(u->type_rec->factors);
    std::sort(f.begin(), f.end());
    return f;
  }
};

// The loss cases: whole counters smallest first (the later on a tie), then the breakdown of
// the smallest left into the largest pool counters that fit, the rest lost.
TEST_F(Elimination, LossesWithBreakdown) {
  struct row {
    const char* what;
    int kind;
    std::vector<int> stack;  // top first
    std::vector<int> pool;   // one slot each
    int loss;
    std::vector<int> left;   // factors left in the hex, sorted
  } const cases[] = {
      {"9 and 3 lose 4", kind_naval, {9, 3}, {5, 2}, 4, {2, 5}},
      {"two 5s lose 4: the later breaks into a 1", kind_air, {5, 5}, {1, 3}, 4, {1, 5}},
      {"all above 10 take nothing", kind_naval, {12, 14}, {5}, 4, {12, 14}},
      {"no substitute: the surplus is lost", kind_naval, {9}, {}, 4, {}},
      {"an exact loss takes whole counters only", kind_naval, {4, 3, 2}, {1}, 5, {4}},
      {"nothing to lose", kind_naval, {4}, {1}, 0, {4}},
  };
  for (const row& c : cases) {
    free_unit_list(hex_map[12][12].units);
    for (auto& s : at(5).slots) free_unit_list(s);
    std::vector<unit_node*> stack;
    for (auto it = c.stack.rbegin(); it != c.stack.rend(); ++it) stack.push_back(put(12, 12, c.kind, 5, *it, 0, 4, 9));
    for (std::size_t i = 0; i < c.pool.size(); ++i) pool(c.kind, 5, c.pool[i], static_cast<int>(i) + 1);
    if (c.kind == kind_naval) take_naval_factor_losses(&hex_map[12][12].units, c.loss);
    else take_air_factor_losses(&hex_map[12][12].units, c.loss);
    EXPECT_EQ(factors_in(12, 12), c.left) << c.what;
    if (c.what[0] == 't') {
      // The later 5 of the list (the lower in the stack) was the one broken down.
      EXPECT_TRUE(in_hex(stack.back(), 12, 12)) << c.what;
    }
  }
}

TEST_F(Elimination, CountersGoToTheirOwnPools) {
  unit_node* fleet = put(12, 12, kind_naval, 5, 4, 0, 4, 3);
  unit_node* air = put(12, 12, kind_air, 5, 5, 0, 4, 2);
  unit_node* bridgehead = put(12, 12, kind_bridgehead, 1, 0);
  unit_node* marker = put(12, 12, kind_construction, 0, 0);
  at(5).naval_left = 250;
  eliminate_unit_at(&hex_map[12][12].units, 4);  // the fleet, at the bottom
  EXPECT_EQ(at(5).slots[3], fleet);
  EXPECT_EQ(at(5).naval_left, 254);
  eliminate_unit_at(&hex_map[12][12].units, 3);
  EXPECT_EQ(at(5).slots[2], air);
  EXPECT_EQ(at(5).air_left, 5);
  // Both routines file bridgeheads and markers with their spares.
  eliminate_unit(&hex_map[12][12].units, bridgehead);
  EXPECT_EQ(bridgehead_pools[1], bridgehead);
  eliminate_unit(&hex_map[12][12].units, marker);
  EXPECT_EQ(construction_pool, marker);
  EXPECT_EQ(hex_map[12][12].units, nullptr);
  // The allowance clamps at 255 and eliminate_unit leaves it alone.
  unit_node* big = put(12, 12, kind_naval, 5, 9, 0, 4, 4);
  eliminate_unit_at(&hex_map[12][12].units, 1);
  EXPECT_EQ(at(5).naval_left, 255);
  at(5).naval_left = 0;
  unit_node* other = put(12, 12, kind_naval, 5, 9, 0, 4, 4);
  eliminate_unit(&hex_map[12][12].units, other);
  EXPECT_EQ(at(5).naval_left, 0);
  EXPECT_EQ(at(5).slots[4], other);
  EXPECT_EQ(other->next, big);
}

TEST_F(Elimination, TheStateOfAReturnedUnitIsCleared) {
  unit_node* u = put(12, 12, kind_ground, 20, 3);
  u->nation = 5;
  u->moved = 3;
  u->mission = 2;
  u->used = 1;
  u->supply = 1;
  eliminate_unit(&hex_map[12][12].units, u);
  EXPECT_EQ(u->nation, 20);
  EXPECT_EQ(u->moved + u->mission + u->used + u->supply, 0);
  // A minor ally's unit keeps its controller.
  at(21).status = status_minor_ally;
  unit_node* ally = put(12, 12, kind_ground, 21, 3);
  ally->nation = 5;
  eliminate_unit(&hex_map[12][12].units, ally);
  EXPECT_EQ(ally->nation, 5);
}

// A dropped airborne unit returns to its pool when no attack aims at a hex.
TEST_F(Elimination, DroppedAirborneWithoutAnAttackGoesToItsPool) {
  unit_node* para = put(12, 12, kind_ground, 5, 2, class_airborne, 4, 6);
  para->mission = mission_dropped;
  eliminate_unit(&hex_map[12][12].units, para);
  EXPECT_EQ(at(5).slots[6], para);
}

// In the movement phase after the fall of Paris, the eliminated French counter turns Vichy,
// not the first of the list.
TEST_F(Elimination, TheEliminatedFrenchUnitTurnsVichy) {
  at(1).status = status_capital_lost;
  unit_node* french = put(12, 12, kind_ground, 1, 3);
  unit_node* top = put(12, 12, kind_ground, 1, 3);
  eliminate_unit(&hex_map[12][12].units, french);
  EXPECT_EQ(french->nationality, 40);
  EXPECT_EQ(at(40).slots[0], french);
  EXPECT_EQ(top->nationality, 1);
  EXPECT_EQ(hex_map[12][12].units, top);
}

// A Soviet airbase whose capital is not friendly goes east of the Urals, where it is
// supplied; without such a hex one routine leaves it and the other destroys it.
TEST_F(Elimination, SovietAirbaseGoesEastOrStays) {
  own(30, 20, 5);  // Moscow in German hands
  hex_map[30][20].terrain |= terrain_capital;
  set_war(4, 5);
  unit_node* base = put(20, 20, kind_airbase, 4, 0);
  base->type = airbase_slot;
  base->col = 20;
  base->row = 20;
  eliminate_unit_at(&hex_map[20][20].units, 1);
  EXPECT_TRUE(in_hex(base, 20, 20));  // nowhere to go
  eliminate_unit(&hex_map[20][20].units, base);
  EXPECT_EQ(hex_map[20][20].units, nullptr);
  EXPECT_EQ(at(4).airbases, nullptr);
  set_hex_landform(hex_map[49][11], landform_clear);
  own(49, 11, 4);
  unit_node* second = put(20, 20, kind_airbase, 4, 0);
  second->type = airbase_slot;
  second->col = 20;
  second->row = 20;
  second->supply = supply_unsupplied;
  eliminate_unit_at(&hex_map[20][20].units, 1);
  EXPECT_TRUE(in_hex(second, 49, 11));
  EXPECT_EQ(second->supply, supply_supplied);
}

// Italy conquered with a 9-factor fleet and a roll of 3: five factors pass to Germany as pool
// counters, four are lost; every other Italian counter goes to the pool.
TEST_F(Elimination, ItalianFleetPassesPartlyToGermany) {
  unit_node* fleet = put(14, 14, kind_naval, 6, 9, 0, 4, 5);
  unit_node* army = put(15, 15, kind_ground, 6, 3, class_infantry, 4, 0);
  unit_node* bridgehead = put(15, 15, kind_bridgehead, 1, 0);
  bridgehead->nationality = 6;
  pool(kind_naval, 6, 5, 1);
  pool(kind_naval, 6, 2, 2);
  next_die(3);
  remove_nation_units(6);
  EXPECT_EQ(factors_in(14, 14), std::vector<int>{5});
  EXPECT_EQ(hex_map[14][14].units->nation, 5);
  EXPECT_EQ(at(6).slots[5], fleet);
  EXPECT_EQ(at(6).slots[0], army);
  EXPECT_TRUE(in_hex(bridgehead, 15, 15));
}

TEST_F(Elimination, ReduceTopAirUnit) {
  unit_node* a = put(12, 12, kind_air, 5, 5, 0, 4, 3);
  a->moved = 8;
  pool(kind_air, 5, 2, 1);
  at(5).air_left = 1;
  EXPECT_EQ(reduce_top_air_unit(12, 12, 6), 0);  // more than it has
  EXPECT_EQ(reduce_top_air_unit(12, 12, 3), 3);
  ASSERT_NE(hex_map[12][12].units, nullptr);
  EXPECT_EQ(hex_map[12][12].units->type_rec->factors, 2);
  EXPECT_EQ(hex_map[12][12].units->moved, 8);
  EXPECT_EQ(at(5).slots[3], a);
  EXPECT_EQ(at(5).air_left, 4);  // 1 + 5 returned - 2 taken
  EXPECT_EQ(reduce_top_air_unit(12, 12, 1), 2);  // no 1 in the pool: eliminated whole
  EXPECT_EQ(hex_map[12][12].units, nullptr);
}

TEST_F(Elimination, StrandedAndUnsuppliedUnits) {
  own(12, 12, 4);
  set_war(4, 5);
  unit_node* german = put(12, 12, kind_ground, 5, 3);
  unit_node* soviet = put(12, 12, kind_ground, 4, 3);
  remove_stranded_units();
  EXPECT_EQ(at(5).slots[0], german);
  EXPECT_TRUE(in_hex(soviet, 12, 12));
  soviet->supply = supply_unsupplied;
  remove_out_of_supply_units(12, 12);
  EXPECT_EQ(hex_map[12][12].units, nullptr);
}

}  // namespace
}  // namespace game
