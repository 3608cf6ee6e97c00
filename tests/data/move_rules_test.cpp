// The movement and combat rule queries: relations and options, friendly hexes, crossings,
// zones of control and the sea areas.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/geometry.h"
#include "data/memory.h"
#include "data/rules.h"
#include "data/shared_rules.h"
#include "data_fixture.h"

namespace game {
namespace {

using testing_support::data_test;

void set_relation(int a, int b, int r) {
  nation_table[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(r);
  nation_table[static_cast<std::size_t>(b)].relations[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(r);
}
void set_war(int a, int b) { set_relation(a, b, relation_at_war); }
nation_record& at(int n) { return nation_table[static_cast<std::size_t>(n)]; }

class MoveRules : public data_test {
 protected:
  void SetUp() override {
    data_test::SetUp();
    hex_map = {};
    for (nation_record& n : nation_table) n = nation_record{};
    for (int c = 10; c <= 20; ++c) {
      for (int r = 10; r <= 20; ++r) set_hex_landform(hex_map[c][r], landform_clear);
    }
    for (int n : {1, 2, 3, 4}) at(n).setup_order = 1;
    for (int n : {5, 6}) at(n).setup_order = 2;
  }
  unit_node* put(int col, int row, int kind, int nation, int ground_class = class_infantry) {
    types.push_back(std::make_unique<counter_type>());
    types.back()->ground_class = static_cast<std::int16_t>(ground_class);
    types.back()->factors = 3;
    unit_node* u = new_record<unit_node>(12);
    u->kind = static_cast<std::uint8_t>(kind);
    u->nation = u->nationality = static_cast<std::uint8_t>(nation);
    u->type_rec = types.back().get();
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
    return u;
  }
  static void control(int col, int row, int nation) { set_hex_controller(hex_map[col][row], nation); }
  // Opens side d of the hex (and the matching side of its neighbour) as land.
  static void land_side(int col, int row, int d) {
    hex_map[col][row].terrain |= 1u << (d - 1);
    int c = col;
    int r = row;
    step_hex(c, r, d);
    const int back = d + 3 > 6 ? d - 3 : d + 3;
    hex_map[c][r].terrain |= 1u << (back - 1);
  }
  std::vector<std::unique_ptr<counter_type>> types;
};

TEST_F(MoveRules, SeaAreasCompatible) {
  struct row {
    int a, b, expected;
  } const cases[] = {
      {1, 1, 1},    {2, 2, 1},    {1, 2, 0},    {1, 4, 0},  {10, 10, 1}, {10, 2, 0},  {2, 10, 0},
      {9, 1, 0},    {6, 14, 1},   {3, 2, 1},    {11, 3, 0}, {11, 10, 1}, {12, 4, 1},  {0, 0, 1},
      {0, 1, 0},    {8, 2, 0},
  };
  for (const row& c : cases) {
    EXPECT_EQ(sea_areas_compatible(c.a, c.b), c.expected) << c.a << " " << c.b;
    EXPECT_EQ(sea_areas_compatible(c.b, c.a), c.expected) << c.b << " " << c.a;
  }
}

// Mask bit West selects the option at index 1, East index 0, the Mediterranean index 2.
TEST_F(MoveRules, FrontMaskSelectsTheOptionOfItsFront) {
  at(5).front_options = {option_offensive, option_pass, option_attrition};  // East, West, Med
  EXPECT_EQ(front_is_pass(5, front_west), 1);
  EXPECT_EQ(front_is_pass(5, front_east), 0);
  EXPECT_EQ(nation_has_offensive(5, front_east), 1);
  EXPECT_EQ(nation_has_offensive(5, front_west | front_med), 0);
  EXPECT_EQ(front_is_attrition(5, front_med), 1);
  EXPECT_EQ(front_is_attrition(5, front_med | front_east), 0);
  EXPECT_EQ(front_is_attrition(5, 0), 1);
  EXPECT_EQ(front_is_pass(5, 0), 1);
}

TEST_F(MoveRules, NationsAtWarOnlyBetweenRealNations) {
  for (int n : {0, 42}) set_war(5, n);
  set_war(5, 1);
  set_war(41, 5);
  EXPECT_EQ(nations_at_war(5, 1), 1);
  EXPECT_EQ(nations_at_war(41, 5), 1);
  EXPECT_EQ(nations_at_war(5, 0), 0);
  EXPECT_EQ(nations_at_war(5, 42), 0);
  EXPECT_EQ(nations_at_war(5, 5), 0);
  // One side's nibble alone is not war.
  at(2).relations[6] = relation_at_war;
  EXPECT_EQ(nations_at_war(2, 6), 0);
  put(12, 12, kind_ground, 42);
  EXPECT_EQ(hex_has_enemy_unit(5, 12, 12), 1);
  EXPECT_EQ(hex_has_enemy_ground(5, 12, 12), 0);
}

// Each rule of the friendly-hex test, in its order.
TEST_F(MoveRules, FriendlyHexRuleByRule) {
  struct row {
    const char* what;
    int nation, controller;
    void (*arrange)();
    int expected;
  } const cases[] = {
      {"own hex", 5, 5, [] {}, 1},
      {"an ally's hex", 6, 5, [] { set_relation(6, 5, relation_allied); }, 1},
      {"a neutral's hex", 5, 20, [] {}, 0},
      {"an Axis minor ally's hex", 6, 12, [] {}, 1},
      {"an Axis minor ally alone at war with the U.S.S.R.", 5, 10, [] { set_war(10, 4); }, 0},
      {"the same after the Soviet conquest, for Germany", 5, 10,
       [] {
         set_war(10, 4);
         at(4).status = status_conquered;
       },
       1},
      {"the same after the Soviet conquest, for Italy", 6, 10,
       [] {
         set_war(10, 4);
         at(4).status = status_conquered;
       },
       0},
      {"an Axis minor ally with Germany also at war", 6, 10,
       [] {
         set_war(10, 4);
         set_war(5, 4);
       },
       1},
      // Vichy France is an Axis minor ally: Italy's own rule decides only once the U.S.S.R. fell.
      {"Vichy France for Italy while the U.S.S.R. stands", 6, 40, [] {}, 1},
      {"Vichy France for Italy, not allied with Germany", 6, 40, [] { at(4).status = status_conquered; }, 0},
      {"Vichy France for Italy allied with Germany", 6, 40,
       [] {
         at(4).status = status_conquered;
         at(5).relations[6] = relation_allied;
       },
       1},
      {"Vichy France for Germany", 5, 40, [] {}, 1},
      {"Germany for a conquered Italy", 6, 5, [] { at(6).status = status_conquered; }, 1},
      {"an Allied associate sharing an enemy with Britain", 2, 25,
       [] {
         at(25).setup_order = 5;
         set_war(25, 5);
         set_war(2, 5);
       },
       1},
      {"an Allied associate for France not allied with Britain", 1, 25,
       [] {
         at(25).setup_order = 5;
         set_war(25, 5);
         set_war(1, 5);
       },
       0},
      {"an Axis associate sharing an enemy", 5, 26,
       [] {
         at(26).setup_order = 7;
         set_war(26, 2);
         set_war(5, 2);
       },
       1},
      {"an Axis associate with no common enemy", 5, 26, [] { at(26).setup_order = 7; }, 0},
  };
  for (const row& c : cases) {
    for (nation_record& n : nation_table) n.relations = {}, n.status = 0;
    for (int n = 7; n < nation_count; ++n) at(n).setup_order = 0;
    c.arrange();
    control(12, 12, c.controller);
    EXPECT_EQ(is_friendly_hex(c.nation, 12, 12), c.expected) << c.what;
  }
}

// A crossing hex: passage out through the crossing needs a friendly controller here and a
// friendly hex across one of its crossings, unless the side is the second ocean set's only.
TEST_F(MoveRules, CrossingHexsides) {
  hex_record& h = hex_map[12][12];
  const int east = 2;
  h.terrain |= 1u << (6 + east - 1);  // a crossing toward the east
  control(12, 12, 5);
  control(13, 12, 1);
  set_war(5, 1);
  EXPECT_EQ(is_crossing_hexside(12, 12, east), 1);
  EXPECT_EQ(may_cross_hexside(12, 12, 5, east), 0);  // the far side is enemy
  control(13, 12, 5);
  EXPECT_EQ(may_cross_hexside(12, 12, 5, east), 1);
  control(12, 12, 1);  // the crossing hex itself is enemy: refused though the far side is friendly
  EXPECT_EQ(may_cross_hexside(12, 12, 5, east), 0);
  // Entering across the opposite side, which is in the second ocean set only, is free.
  const int west = 5;
  h.control |= 1u << (22 + west - 1);
  EXPECT_EQ(may_cross_hexside(12, 12, 5, east), 1);
  h.control |= 1u << (16 + west - 1);
  EXPECT_EQ(may_cross_hexside(12, 12, 5, east), 0);
  // A hex without crossings is always passable.
  EXPECT_EQ(may_cross_hexside(15, 15, 5, east), 1);
}

// Enemy armour across a land side puts a hex in the zone of control of its controller's
// enemies; a Fortress stands outside every zone.
TEST_F(MoveRules, ArmourZoneOfControlAndTheFortress) {
  set_war(5, 4);
  control(12, 12, 5);
  put(13, 12, kind_ground, 4, class_armor);
  EXPECT_EQ(hex_in_enemy_zoc(12, 12), 0);  // no land side toward it yet
  land_side(12, 12, 2);
  EXPECT_EQ(enemy_armor_over_hexside(5, 12, 12, 2), 1);
  EXPECT_EQ(hex_in_enemy_zoc(12, 12), 1);
  for (int d = 1; d <= 6; ++d) {
    land_side(12, 12, d);
    int c = 12;
    int r = 12;
    step_hex(c, r, d);
    put(c, r, kind_ground, 4, class_armor);
  }
  set_hex_landform(hex_map[12][12], landform_fortress);
  EXPECT_EQ(hex_in_enemy_zoc(12, 12), 0);
  for (int d = 1; d <= 6; ++d) EXPECT_EQ(enemy_armor_over_hexside(5, 12, 12, d), 0);
  // Infantry makes no zone.
  set_hex_landform(hex_map[15][15], landform_clear);
  land_side(15, 15, 2);
  put(16, 15, kind_ground, 4, class_infantry);
  control(15, 15, 5);
  EXPECT_EQ(hex_in_enemy_zoc(15, 15), 0);
}

TEST_F(MoveRules, AttackGroupMovedIsNeverAboveSix) {
  unit_node* a = put(12, 12, kind_ground, 5);
  unit_node* b = put(12, 12, kind_ground, 5);
  a->mission = b->mission = 7;
  a->moved = 8;
  b->moved = 9;
  int moved = 0;
  EXPECT_EQ(attack_group_moved(12, 12, 7, moved), 1);
  EXPECT_EQ(moved, 6);
  b->moved = 2;
  attack_group_moved(12, 12, 7, moved);
  EXPECT_EQ(moved, 2);
  EXPECT_EQ(attack_group_moved(12, 12, 8, moved), 0);
}

// A minor's units act in the hex when, toward some major, no per-turn flag stands, or one
// stands while that major's unit is in a hex the minor owns.
TEST_F(MoveRules, MinorMayActInHex) {
  set_hex_owner(hex_map[12][12], 20);
  for (int i = 1; i <= 6; ++i) at(20).relations[static_cast<std::size_t>(i)] = relation_at_war | relation_declared_this_turn;
  EXPECT_EQ(minor_may_act_in_hex(20, 12, 12), 0);
  put(12, 12, kind_ground, 5);
  EXPECT_EQ(minor_may_act_in_hex(20, 12, 12), 1);
  set_hex_owner(hex_map[12][12], 21);
  EXPECT_EQ(minor_may_act_in_hex(20, 12, 12), 0);
  at(20).relations[3] = relation_none;
  EXPECT_EQ(minor_may_act_in_hex(20, 12, 12), 1);
  EXPECT_EQ(minor_may_act_in_hex(5, 12, 12), 1);
}

}  // namespace
}  // namespace game
