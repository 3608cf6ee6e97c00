// Land combat: the results table, the odds, the terrain multiplier, the resolution with its
// caps, exchanges and further rolls, and the eliminations.
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/combat_phase_fixture.h"
#include "combat/land_combat.h"
#include "data/saved_globals.h"

namespace game {
namespace {

using testing_support::combat_phase_test;
using testing_support::screen;

constexpr int C = 20, R = 20;  // the attacked hex

// The attacked hex starts owned and held by nation 1, with nation 5 at war against it and side 2
// phasing, so side 2 is the attacker wherever a result names a side. Tests add the units and the
// factors in the record themselves.
class land_combat_test : public combat_phase_test {
 protected:
  void SetUp() override {
    combat_phase_test::SetUp();
    war(1, 5);
    at(1).setup_order = 1;
    at(5).setup_order = 2;
    phasing_side = 2;
    set_hex_controller(hex_map[C][R], 1);
    set_hex_owner(hex_map[C][R], 1);
    record.col = C;
    record.row = R;
    // A mask with bit d - 1 for direction d: 1 is an attack across side 1, which fits units put at
    // beside(1), while units at beside(4) need 1u << 3.
    record.directions = 1;
  }
  // The neighbour of the attacked hex in direction d.
  static std::pair<int, int> beside(int d) {
    int c = C, r = R;
    step_hex(c, r, d);
    return {c, r};
  }
  static bool shown(const std::string& text) {
    return std::find(screen.messages.begin(), screen.messages.end(), text) != screen.messages.end();
  }
  // A German attacker of the given factors beside the hex and a French defender in it.
  unit_node* set_up_attack(int attack, int defence) {
    const auto [c, r] = beside(1);
    unit_node* attacker = put(c, r, kind_ground, 5, attack);
    // Elimination goes by this mark: a unit beside the hex without it survives a lost attack.
    attacker->selected = 1;
    put(C, R, kind_ground, 1, defence);
    record.attack_ground = attack;
    record.defence_ground = defence;
    return attacker;
  }
};

TEST_F(land_combat_test, every_cell_of_the_results_table) {
  // Rows are dice 1 to 6, columns run from the worst odds to the best. Code 1 eliminates the
  // attacker, 2 the defender, 3 is an exchange, and 4, 5 and 6 lead to further rolls in the tests
  // below. At 2:1, column 4, a die of 4 gives code 5.
  const std::uint8_t expected[6][8] = {
      {3, 3, 3, 3, 3, 3, 3, 3}, {1, 3, 3, 4, 6, 6, 7, 2}, {1, 1, 4, 4, 6, 7, 2, 2},
      {1, 1, 1, 3, 5, 2, 2, 2}, {1, 1, 1, 1, 2, 2, 2, 2}, {1, 1, 1, 2, 2, 2, 2, 2},
  };
  for (int d = 1; d <= 6; ++d) {
    for (int column = 0; column < 8; ++column) {
      fix_draws({die(d)});
      EXPECT_EQ(roll_crt(column), expected[d - 1][column]) << "die " << d << " column " << column;
    }
  }
}

TEST_F(land_combat_test, odds_columns_at_their_boundaries) {
  struct odds_case {
    int attack, defence, column;
  };
  // Both sides of the boundaries are tried: 49:100 stays in column 1 while 1:2 opens column 2.
  // From 5:1 up everything shares column 7, and below 1:4 the answer is 8, one past the last
  // column of the table, where no die is rolled.
  const odds_case cases[] = {
      {24, 100, 8}, {1, 4, 0}, {32, 100, 0}, {1, 3, 1}, {49, 100, 1}, {1, 2, 2}, {99, 100, 2},
      {1, 1, 3},    {199, 100, 3}, {2, 1, 4}, {299, 100, 4}, {3, 1, 5}, {4, 1, 6}, {499, 100, 6},
      {5, 1, 7},    {60, 1, 7},
  };
  for (const odds_case& c : cases) {
    EXPECT_EQ(odds_column(static_cast<float>(c.attack) / static_cast<float>(c.defence)), c.column)
        << c.attack << ":" << c.defence;
  }
}

TEST_F(land_combat_test, defence_multiplier_by_terrain_sides_landings_and_winter) {
  struct multiplier_case {
    const char* what;
    int landform;
    int rivers, crossings, directions;
    bool invader, dropped, winter_taken;
    int multiplier, bridgehead;
  };
  // Clear ground doubles the defence. A river adds one if all attacked sides are crossed:
  // directions 3 means sides 1 and 2, so a river on side 1 alone leaves 2, and a crossing on side
  // 2 makes it 3. A drop takes that extra one away but still sets the bridgehead, and a fortress
  // stays at 4 across a river.
  const multiplier_case cases[] = {
      {"clear", landform_clear, 0, 0, 1, false, false, false, 2, 0},
      {"clear across a river", landform_clear, 1, 0, 1, false, false, false, 3, 1},
      {"clear, one side not crossed", landform_clear, 1, 0, 3, false, false, false, 2, 0},
      {"clear across river and crossing", landform_clear, 1, 2, 3, false, false, false, 3, 1},
      {"clear across a river, airborne dropped", landform_clear, 1, 0, 1, false, true, false, 2, 1},
      {"from inside with a drop only", landform_clear, 0, 0, 0, false, true, false, 2, 1},
      {"from inside with invaders", landform_clear, 0, 0, 0, true, false, false, 3, 1},
      {"invaders and a drop", landform_clear, 0, 0, 0, true, true, false, 3, 1},
      {"mountain", landform_mountain, 0, 0, 1, false, false, false, 3, 0},
      {"beach", landform_beach, 0, 0, 1, false, false, false, 2, 0},
      {"beach with invaders", landform_beach, 0, 0, 1, true, false, false, 3, 1},
      {"island with invaders", landform_island, 0, 0, 1, true, false, false, 3, 1},
      {"swamp", landform_swamp, 0, 0, 1, false, false, false, 3, 0},
      {"fortress", landform_fortress, 0, 0, 1, false, false, false, 4, 0},
      {"fortress across a river", landform_fortress, 1, 0, 1, false, false, false, 4, 1},
      {"island fort", landform_island_fort, 0, 0, 1, false, false, false, 4, 0},
      {"quattera", landform_quattera, 0, 0, 1, false, false, false, 2, 0},
      {"ocean", landform_ocean, 0, 0, 1, false, false, false, 1, 0},
      {"winter, Soviet hex held by another", landform_clear, 0, 0, 1, false, false, true, 1, 0},
      {"winter across a river", landform_clear, 1, 0, 1, false, false, true, 3, 1},
  };
  for (const multiplier_case& c : cases) {
    hex_record& hex = hex_map[C][R];
    free_unit_list(hex.units);
    hex.terrain = 0;
    set_hex_landform(hex, c.landform);
    // The cases give plain side masks, bit 0 for side 1; the shifts place them in the terrain
    // word, rivers from bit 16 and crossings from bit 6.
    hex.terrain |= static_cast<std::uint32_t>(c.rivers) << 16;
    hex.terrain |= static_cast<std::uint32_t>(c.crossings) << 6;
    russian_winter = c.winter_taken ? 1 : 0;
    set_hex_owner(hex, c.winter_taken ? 4 : 1);
    set_hex_controller(hex, c.winter_taken ? 5 : 1);
    if (c.invader) {
      unit_node* u = put(C, R, kind_ground, 5);
      u->mission = mission_landed;
      u->selected = 1;
    }
    if (c.dropped) put(C, R, kind_ground, 5, 2, class_airborne)->mission = mission_dropped;
    // The start value 7 is neither expected result, so the check also proves that a 0 is written
    // and not just left standing.
    bridgehead_attack = 7;
    EXPECT_EQ(defense_multiplier(C, R, c.directions), c.multiplier) << c.what;
    EXPECT_EQ(bridgehead_attack, c.bridgehead) << c.what;
  }
  // Soviet hex still Soviet-held: no winter effect.
  free_unit_list(hex_map[C][R].units);
  russian_winter = 1;
  // The last case left a river on side 1, which would lift the result to 3.
  hex_map[C][R].terrain = 0;
  set_hex_landform(hex_map[C][R], landform_clear);
  set_hex_owner(hex_map[C][R], 4);
  set_hex_controller(hex_map[C][R], 4);
  EXPECT_EQ(defense_multiplier(C, R, 1), 2);
}

TEST_F(land_combat_test, every_side_crossable_by_river_or_crossing) {
  hex_map[C][R].terrain |= (1u << 16) | (2u << 6);  // side 1 river, side 2 crossing
  // An empty mask has no side that could fail, so it counts as crossable. Mask 7 fails because
  // side 3 has neither river nor crossing.
  EXPECT_EQ(all_sides_crossable(C, R, 0), 1);
  EXPECT_EQ(all_sides_crossable(C, R, 3), 1);
  EXPECT_EQ(all_sides_crossable(C, R, 7), 0);
}

TEST_F(land_combat_test, support_is_capped_and_bombardment_counts_in_the_odds_only) {
  const auto [c, r] = beside(1);
  unit_node* attacker = set_up_attack(3, 2);
  at(5).relations[1] |= relation_declared_this_turn;
  record.ground_support = 10;  // capped at 9
  record.das = 10;             // capped at 6
  record.bombardment = 2;
  int attack = 0, defence = 0, column = 0;
  ASSERT_TRUE(combat_odds(attack, defence, column));
  // 3 + 9 + 2 make 14, and 2 x 2 + 6 make 10, as terrain multiplies the ground factors and not the
  // air support. Without the caps it would be 15 against 14, still column 3, so these sums and not
  // the column prove the caps.
  EXPECT_EQ(attack, 14);
  EXPECT_EQ(defence, 10);
  EXPECT_EQ(column, 3);
  fix_draws({die(6), explosion()});
  EXPECT_EQ(resolve_land_attack(), 1);
  EXPECT_EQ(record.attack_strength, 14);
  EXPECT_EQ(record.defence_strength, 10);
  EXPECT_EQ(record.defence_plain, 8);
  EXPECT_TRUE(shown("Defender Eliminated"));
  EXPECT_TRUE(in_hex(attacker, c, r));
  EXPECT_EQ(count_units(C, R), 0);
  EXPECT_NE(hex_flags(hex_map[C][R]) & flag_attacked, 0);
  EXPECT_EQ(at(5).relations[1] & relation_declared_this_turn, 0) << "the attack realises the declaration";
}

TEST_F(land_combat_test, exchanges_compare_without_bombardment) {
  struct exchange_case {
    int ground, bombardment, defence, landform;
    const char* message;
    int removing_side, factors;
  };
  // A die of 1 gives an exchange in all three: 12 against 3 x 2 on column 4, 4 + 4 against 6 on
  // column 3, and 5 + 1 against 7 x 3, about 0.29, on column 0. There the bombardment makes the
  // roll possible, since 5 against 21 is below 1:4.
  const exchange_case cases[] = {
      {12, 0, 3, landform_clear, "Exchange: Defender Lost All, Attacker Lost 6", 2, 6},
      {4, 4, 3, landform_clear, "Exchange: Both Eliminated", 0, 0},
      {5, 1, 7, landform_mountain, "Exchange: Defender Lost 6, Attacker Lost All", 1, 5},
  };
  for (const exchange_case& e : cases) {
    free_unit_list(hex_map[C][R].units);
    const auto [c, r] = beside(1);
    free_unit_list(hex_map[c][r].units);
    screen.messages.clear();
    screen.prompts.clear();
    // This also wipes the position and directions, so they are set again, and set_up_attack must
    // come later or its factors would be lost.
    record = {};
    record.col = C;
    record.row = R;
    record.directions = 1;
    set_hex_landform(hex_map[C][R], e.landform);
    set_up_attack(e.ground, e.defence);
    record.bombardment = e.bombardment;
    fix_draws({die(1), explosion()});
    EXPECT_EQ(resolve_land_attack(), 0) << e.message;
    EXPECT_TRUE(shown(e.message)) << e.message;
    // Side 0 means that nobody has to choose: both stacks are gone at once. Otherwise side 2 is
    // the attacker and 1 the defender.
    if (e.removing_side != 0) {
      EXPECT_EQ(record.casualties_pending, 1) << e.message;
      EXPECT_EQ(record.removing_side, e.removing_side) << e.message;
      EXPECT_EQ(record.factors_to_remove, e.factors) << e.message;
    } else {
      EXPECT_EQ(record.casualties_pending, 0);
      EXPECT_EQ(count_units(C, R), 0);
      EXPECT_EQ(count_units(c, r), 0);
    }
  }
}

TEST_F(land_combat_test, no_roll_beyond_the_table) {
  // With this on, a roll posts a message, so finding none proves that the result came without a
  // die.
  show_die_rolls = 1;
  set_up_attack(1, 3);  // 1 against 6
  EXPECT_EQ(resolve_land_attack(), 0);
  EXPECT_TRUE(shown("Attacker Eliminated"));
  EXPECT_EQ(std::count_if(screen.messages.begin(), screen.messages.end(),
                          [](const std::string& m) { return m.rfind("I Rolled", 0) == 0; }),
            0);
  EXPECT_EQ(eliminated.size(), 1u);

  // No defence: the defender falls without a roll; air units alone are left to the advance.
  screen.messages.clear();
  // Eliminated units have left the map for this list, so freeing the units of a hex does not reach
  // them.
  for (unit_node*& u : eliminated) free_unit(u);
  eliminated.clear();
  free_unit_list(hex_map[C][R].units);
  put(C, R, kind_air, 1, 5);
  const auto [c, r] = beside(1);
  put(c, r, kind_ground, 5, 2)->selected = 1;
  record.attack_ground = 2;
  // This total decides, not the stack: an air unit of 5 stands in the hex, yet the attack succeeds
  // without a message and the unit stays.
  record.defence_ground = 0;
  EXPECT_EQ(resolve_land_attack(), 1);
  EXPECT_FALSE(shown("Defender Eliminated"));
  EXPECT_EQ(count_units(C, R), 1);
  show_die_rolls = 0;
}

TEST_F(land_combat_test, no_attack_strength_does_nothing_but_mark_the_hex) {
  put(C, R, kind_ground, 1, 3);
  record.defence_ground = 3;
  EXPECT_EQ(resolve_land_attack(), 0);
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(screen.messages.empty());
  EXPECT_NE(hex_flags(hex_map[C][R]) & flag_attacked, 0);
}

TEST_F(land_combat_test, dropped_airborne_join_the_attack) {
  put(C, R, kind_ground, 1, 2);
  unit_node* para = put(C, R, kind_ground, 5, 4, class_airborne);
  para->mission = mission_dropped;
  // Nobody attacks across a side, so the drop is the entire attack; the resolution itself has to
  // add its 4 factors and select the unit.
  record.directions = 0;
  record.defence_ground = 2;
  EXPECT_EQ(dropped_airborne_factors(C, R), 4);
  EXPECT_EQ(dropped_airborne_factors(60, 60), 0);
  fix_draws({die(5), explosion()});
  resolve_land_attack();  // 4 against 2 x 2: 1:1, die 5
  EXPECT_EQ(record.attack_ground, 4);
  EXPECT_EQ(para->selected, 1);
}

TEST_F(land_combat_test, further_rolls_alternate_and_mirror_the_defenders_roll) {
  struct chain_case {
    const char* what;
    int attack, defence;
    std::vector<int> dice;
    const char* last_message;
    int result;
  };
  // 4 against 4 x 2 is 1:2; die 3 there gives a roll at reversed odds, the defender's at 1:1.
  const chain_case cases[] = {
      {"defender's raw 2 mirrored", 4, 4, {3, 6}, "Attacker Eliminated", 0},
      {"defender's raw 1 mirrored", 4, 4, {3, 5}, "Defender Eliminated", 1},
      {"defender rolls again, attacker's 1", 4, 4, {3, 2, 5}, "Attacker Eliminated", 0},
      {"three rollers", 4, 4, {3, 2, 3, 6}, "Attacker Eliminated", 0},
      {"code 5: the defender's 1 on column 3", 8, 2, {4, 5}, "Defender Eliminated", 1},
  };
  for (const chain_case& k : cases) {
    free_unit_list(hex_map[C][R].units);
    const auto [c, r] = beside(1);
    free_unit_list(hex_map[c][r].units);
    screen.messages.clear();
    record = {};
    record.col = C;
    record.row = R;
    record.directions = 1;
    set_up_attack(k.attack, k.defence);
    std::vector<std::pair<int, int>> draws;
    for (int d : k.dice) {
      // Draws are used up in order, so a die without its explosion() would shift the ones after
      // it.
      draws.push_back(die(d));
      draws.push_back(explosion());
    }
    fix_draws(draws);
    EXPECT_EQ(resolve_land_attack(), k.result) << k.what;
    ASSERT_FALSE(screen.messages.empty()) << k.what;
    EXPECT_EQ(screen.messages.back(), k.last_message) << k.what;
    EXPECT_EQ(screen.messages.size(), 1u) << k.what;
  }
}

TEST_F(land_combat_test, exchange_by_a_further_roll_names_the_factors_to_remove) {
  // 8 against 2 x 2 is 2:1; die 3 rolls again on column 2 for the defender, whose 3 gives
  // reversed odds to the attacker at 2:1, whose 1 is an exchange.
  set_up_attack(8, 2);
  // The codes on the way are 6, 4 and 3. The attacker then loses 2, the defender's factors before
  // doubling, whereas the first-roll exchange of 12 against 3 above costs the doubled 6.
  fix_draws({die(3), explosion(), die(3), explosion(), die(1), explosion()});
  EXPECT_EQ(resolve_land_attack(), 0);
  ASSERT_FALSE(screen.messages.empty());
  EXPECT_EQ(screen.messages.back(), "Exchange: Defender Lost All, Attacker Lost 2");
  EXPECT_EQ(record.removing_side, 2);
  EXPECT_EQ(record.factors_to_remove, 2);
  ASSERT_FALSE(screen.prompts.empty());
  EXPECT_EQ(screen.prompts.back(), "Attacker: Select 2 factors' worth of red-outlined units to eliminate");
}

TEST_F(land_combat_test, defenders_eliminated_are_ground_units_and_their_air_support) {
  unit_node* ground = put(C, R, kind_ground, 1, 3);
  unit_node* based_air = put(C, R, kind_air, 1, 4);
  unit_node* das = put(C, R, kind_air, 1, 5);
  das->mission = mission_ground_support;
  unit_node* fleet = put(C, R, kind_naval, 1, 9);
  unit_node* base = put(C, R, kind_airbase, 1, 0);
  unit_node* invader = put(C, R, kind_ground, 5, 2);
  // Starting from 1 shows that the 5 factors of the lost air unit are added and not stored over
  // the old value.
  at(1).air_left = 1;
  eliminate_defenders(C, R);
  EXPECT_TRUE(was_eliminated(ground));
  EXPECT_TRUE(was_eliminated(das));
  EXPECT_TRUE(in_hex(based_air, C, R));
  EXPECT_TRUE(in_hex(fleet, C, R));
  EXPECT_TRUE(in_hex(base, C, R));
  EXPECT_TRUE(in_hex(invader, C, R));
  EXPECT_EQ(at(1).air_left, 6);
}

TEST_F(land_combat_test, attackers_eliminated_are_the_selected_and_their_ground_support) {
  const auto [c, r] = beside(4);
  unit_node* selected = put(c, r, kind_ground, 5, 3);
  selected->selected = 1;
  unit_node* idle = put(c, r, kind_ground, 5, 3);
  unit_node* support = put(C, R, kind_air, 5, 4);
  support->mission = mission_ground_support;
  unit_node* defender = put(C, R, kind_ground, 1, 2);
  // The record still names side 1 while the selected unit stands on side 4, so attackers are found
  // by their mark and not by the mask.
  eliminate_attackers(C, R);
  EXPECT_TRUE(was_eliminated(selected));
  EXPECT_TRUE(was_eliminated(support));
  EXPECT_TRUE(in_hex(idle, c, r));
  EXPECT_TRUE(in_hex(defender, C, R));
  EXPECT_EQ(at(5).air_left, 4);

  // Released attackers lose their mark and, after a resolved attack, have acted.
  idle->selected = 1;
  record.directions = 1u << 3;
  release_attackers(C, R, 1);
  EXPECT_EQ(idle->selected, 0);
  EXPECT_EQ(idle->used, 1);
}

TEST_F(land_combat_test, finnish_factors_count_twice_at_single_strength) {
  russian_winter = 1;
  set_hex_owner(hex_map[C][R], 4);
  // Owner 4 with another holder in winter brings the multiplier down to 1. The 3 Finnish factors
  // then count again, 3 + 3 = 6, so 6 attackers get 1:1, column 3, instead of 2:1, column 4.
  set_hex_controller(hex_map[C][R], 10);
  war(5, 10);
  put(C, R, kind_ground, 10, 3);
  const auto [c, r] = beside(1);
  put(c, r, kind_ground, 4, 6)->selected = 1;
  war(4, 10);
  record.attack_ground = 6;
  record.defence_ground = 3;
  EXPECT_EQ(finnish_ground_factors(C, R), 3);
  int attack = 0, defence = 0, column = 0;
  ASSERT_TRUE(combat_odds(attack, defence, column));
  EXPECT_EQ(defence, 6);
  EXPECT_EQ(column, 3);
}

}  // namespace
}  // namespace game
