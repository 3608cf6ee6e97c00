// Rule queries: sides, cooperation, minor allies, stacking and room, factor sums, capitals.
#include <gtest/gtest.h>

#include <vector>

#include "data/memory.h"
#include "data/rules.h"
#include "data_fixture.h"

namespace game {
namespace {

using testing_support::data_test;

// Sets up small positions on the hex map and in the nation table, then asks the rule queries about
// them and compares the answers with hand-worked values. Rules::put() stacks counters on a hex,
// set_war() makes two nations enemies in both directions, and hooks replace the computer's
// planning figures. The queries read global state, so within a test the order of the steps
// matters: later checks build on the statuses, wars and counters left by the earlier ones.
void set_war(int a, int b) {
  nation_table[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] = relation_at_war;
  nation_table[static_cast<std::size_t>(b)].relations[static_cast<std::size_t>(a)] = relation_at_war;
}

// Gives the tests a way to place counters whose type record is made to order. The nation defaults
// to 5 and the ground class to 1.
class Rules : public data_test {
 protected:
  // A counter of the given kind and factors on top of a hex.
  unit_node* put(int col, int row, int kind, int factors, int nation = 5, int ground_class = 1) {
    types.push_back(std::make_unique<counter_type>());
    types.back()->factors = static_cast<std::int16_t>(factors);
    types.back()->ground_class = static_cast<std::int16_t>(ground_class);
    unit_node* u = new_record<unit_node>(12);
    u->kind = static_cast<std::uint8_t>(kind);
    u->nation = static_cast<std::uint8_t>(nation);
    u->nationality = static_cast<std::uint8_t>(nation);
    u->type_rec = types.back().get();
    // The new counter goes on top, so a stack reads in the reverse of the order in which it was
    // put down.
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
    return u;
  }
  // Owns the type records behind the raw type_rec pointers. Holding them by unique_ptr keeps their
  // addresses fixed when the vector grows, so counters placed earlier stay valid.
  std::vector<std::unique_ptr<counter_type>> types;
};

TEST_F(Rules, SideFollowsTheAlignment) {
  // Indexed by alignment: for example 3 belongs to side 1 and 4 to side 2, while 0, 9 and 10
  // belong to no side.
  const int expected[] = {0, 1, 2, 1, 2, 1, 1, 2, 2, 0, 0, 255 == 255 ? 0 : 0};
  for (int alignment = 0; alignment <= 10; ++alignment) {
    nation_table[7].setup_order = static_cast<std::uint8_t>(alignment);
    EXPECT_EQ(get_side(7), expected[alignment]) << "alignment " << alignment;
  }
  // Numbers outside the nation range answer side 0.
  EXPECT_EQ(get_side(43), 0);
  EXPECT_EQ(get_side(-1), 0);
  EXPECT_EQ(other_side(1), 2);
  EXPECT_EQ(other_side(2), 1);
  // Side 0 also answers 2, so applying other_side() twice does not bring back a 0.
  EXPECT_EQ(other_side(0), 2);
}

// These arrays stand at namespace scope because the hook lambdas capture nothing and can still
// read them here.
int area_sides[nation_count];
int axis_priorities[nation_count];

// Adds hooks that answer from area_sides and axis_priorities, so a test steers the computer's view
// of an area by writing to the arrays.
class Cooperation : public Rules {
 protected:
  void SetUp() override {
    Rules::SetUp();
    // The arrays outlive a single test, so they are cleared here; otherwise one test's figures
    // would leak into the next.
    for (int& side : area_sides) side = 0;
    for (int& p : axis_priorities) p = 0;
    data_hooks.get_area_side = [](int area) { return area_sides[area]; };
    data_hooks.axis_goal_priority = [](int area) { return axis_priorities[area]; };
  }
};

TEST_F(Cooperation, RulesTakenOneByOne) {
  EXPECT_EQ(nations_cooperate(5, 5), 1);
  EXPECT_EQ(nations_cooperate(4, 39), 1);
  EXPECT_EQ(nations_cooperate(39, 4), 1);
  EXPECT_EQ(nations_cooperate(3, 42), 1);
  EXPECT_EQ(nations_cooperate(41, 4), 1);
  EXPECT_EQ(nations_cooperate(3, 5), 0);
  // Germany and Italy: only while the computer's area sides differ.
  EXPECT_EQ(nations_cooperate(5, 6), 0);
  // Both sides were 0 and therefore equal for the check above; 2 against 1 now differ, and the
  // answer turns to 1 in either argument order.
  area_sides[5] = 2;
  area_sides[6] = 1;
  EXPECT_EQ(nations_cooperate(5, 6), 1);
  EXPECT_EQ(nations_cooperate(6, 5), 1);
  // Belgium with France or Germany: only once Belgium is conquered.
  area_sides[1] = 1;
  // The two areas already differ here, so the 0 that follows is not owed to equal sides but to the
  // status of nation 7.
  area_sides[7] = 2;
  EXPECT_EQ(nations_cooperate(1, 7), 0);
  nation_table[7].status = status_conquered;
  EXPECT_EQ(nations_cooperate(1, 7), 1);
  // Poland and East Europe once both are conquered.
  EXPECT_EQ(nations_cooperate(15, 39), 0);
  nation_table[15].status = status_conquered;
  nation_table[39].status = status_conquered;
  EXPECT_EQ(nations_cooperate(39, 15), 1);
  // France and Vichy France while France stands.
  EXPECT_EQ(nations_cooperate(40, 1), 1);
  nation_table[1].status = status_conquered;
  EXPECT_EQ(nations_cooperate(40, 1), 0);
}

TEST_F(Cooperation, IntervenedNationsActWithThePhasingSide) {
  nation_table[9].status = status_intervened;
  nation_table[9].setup_order = 2;
  nation_table[5].setup_order = 2;
  // Nations 9 and 5 both have setup_order 2, which is side 2, so they match the phasing side until
  // it becomes 1 below.
  phasing_side = 2;
  EXPECT_EQ(nations_cooperate(9, 3), 1);   // rule 2: the side of a is phasing
  EXPECT_EQ(nations_cooperate(5, 9), 1);   // rule 3: b intervened, a's side phasing
  phasing_side = 1;
  EXPECT_EQ(nations_cooperate(9, 3), 0);
  EXPECT_EQ(nations_cooperate(5, 9), 0);
  // Nation 3 now stands on side 1, which is phasing, while 9 is still on side 2.
  nation_table[3].setup_order = 1;
  EXPECT_EQ(nations_cooperate(3, 9), 1);   // rule 3 tests the side of a, not of b
}

TEST_F(Cooperation, BelgiumAndLuxembourgFollowTheAxisPriorities) {
  set_hex_controller(hex_map[15][12], 7);
  // Nation 21 joins the higher ranked of areas 7 and 1: here 5 beats 3, so it goes with nation 7.
  axis_priorities[21] = 9;
  axis_priorities[7] = 5;
  axis_priorities[1] = 3;
  EXPECT_EQ(nations_cooperate(7, 21), 1);
  EXPECT_EQ(nations_cooperate(1, 21), 0);  // area 7 ranks above area 1
  set_hex_controller(hex_map[15][12], 5);
  EXPECT_EQ(nations_cooperate(21, 7), 0);
  // Now 2 ranks below the 3 of area 1, so nation 21 turns to nation 1, although nation 5 still
  // controls hex (15, 12).
  axis_priorities[7] = 2;
  EXPECT_EQ(nations_cooperate(21, 1), 1);
  nation_table[21].status = status_conquered;
  EXPECT_EQ(nations_cooperate(21, 1), 0);
}

TEST_F(Rules, AngloFrenchCooperation) {
  nation_table[1].setup_order = 1;
  set_hex_controller(hex_map[14][14], 1);
  set_hex_landform(hex_map[14][14], landform_fortress);
  set_hex_owner(hex_map[10][10], 2);
  // This hex is owned by nation 30, but it was held from the start under controller 2. It
  // therefore counts as nation 2's and is closed to nation 1.
  set_hex_owner(hex_map[30][38], 30);
  nation_table[30].held_from_start = 1;
  nation_table[30].controller = 2;
  // The hex itself is given no owner; the ground counter of nation 2 alone closes it to nation 1.
  put(20, 20, kind_ground, 2, 2);
  struct case_row {
    int col, row, nation, want;
  };
  // The last two rows are the controls: (25, 25) has nothing of nation 2 on it, and nation 5 is
  // not bound by the rule even at (14, 14).
  const case_row rows[] = {
      {14, 14, 2, 0}, {14, 14, 1, 1}, {13, 14, 2, 0}, {13, 21, 2, 0}, {12, 17, 2, 0},
      {10, 10, 1, 0}, {10, 10, 2, 1}, {30, 38, 1, 0}, {20, 20, 1, 0}, {20, 20, 2, 1},
      {25, 25, 1, 1}, {14, 14, 5, 1},
  };
  for (const case_row& c : rows) {
    SCOPED_TRACE(testing::Message() << "(" << c.col << ", " << c.row << ") nation " << c.nation);
    EXPECT_EQ(anglo_french_allows(c.col, c.row, c.nation), c.want);
  }
  turn_number = 12;
  EXPECT_EQ(anglo_french_allows(14, 14, 2), 1);
  // The turn goes back to 0, so the hex opened next owes it to the conquest of nation 2 and not to
  // the date.
  turn_number = 0;
  nation_table[2].status = status_conquered;
  EXPECT_EQ(anglo_french_allows(10, 10, 1), 1);
}

TEST_F(Rules, MinorAlliesKeepToTheirHexes) {
  set_hex_owner(hex_map[30][20], 4);
  set_hex_owner(hex_map[20][20], 20);
  set_hex_flags(hex_map[24][14], flag_region);
  set_hex_owner(hex_map[24][14], 16);
  // The front is stored from bit 12 of the terrain word upwards. It is ORed in, which gives the
  // right value as long as those bits were zero.
  hex_map[22][28].terrain |= static_cast<std::uint32_t>(front_med) << 12;
  struct case_row {
    int phase, scenario, col, row, nation, want;
  };
  // The same hex often appears with another phase or scenario to show which of them decides.
  // Nation 8 at (20, 20) is refused in phase 1 of scenario 1, but allowed in phase 6 or in
  // scenario 2. The last row repeats the refused setting for nation 5, which the rule leaves
  // alone.
  const case_row rows[] = {
      {6, 1, 20, 20, 8, 1},  {6, 1, 29, 25, 8, 1},  {1, 1, 20, 20, 8, 0},  {1, 2, 20, 20, 8, 1},
      {7, 1, 30, 20, 12, 1}, {9, 1, 24, 14, 12, 1}, {1, 2, 24, 14, 12, 0}, {1, 2, 24, 14, 16, 1},
      {6, 1, 30, 20, 17, 1}, {6, 1, 22, 28, 19, 1}, {1, 1, 22, 28, 19, 0}, {6, 1, 20, 20, 19, 0},
      {6, 1, 30, 6, 10, 1},  {6, 1, 30, 12, 10, 0}, {1, 2, 31, 0, 10, 1},  {1, 2, 30, 2, 10, 0},
      {1, 3, 30, 6, 10, 1},  {1, 3, 35, 3, 10, 0},  {6, 3, 35, 3, 10, 1},  {1, 4, 30, 1, 10, 0},  {1, 1, 20, 20, 5, 1},
  };
  for (const case_row& c : rows) {
    SCOPED_TRACE(testing::Message() << "phase " << c.phase << " scenario " << c.scenario << " ("
                                    << c.col << ", " << c.row << ") nation " << c.nation);
    phase = c.phase;
    scenario = c.scenario;
    EXPECT_EQ(minor_ally_hex_ok(c.col, c.row, c.nation), c.want);
  }
}

TEST_F(Rules, StackingLimitsAndCounts) {
  set_hex_owner(hex_map[1][0], 3);
  put(20, 20, kind_ground, 2);
  put(20, 20, kind_ground, 2);
  EXPECT_EQ(ground_stack_limit(5, 20, 20), 2);
  // The state compares the count with the limit: 0 is below it, 1 is exactly full (2 of 2) and 2
  // is over it (3 of 2).
  EXPECT_EQ(ground_stack_state(5, 20, 20), 1);
  put(20, 20, kind_ground, 1, 5, class_airborne);  // airborne does not count
  put(20, 20, kind_ground, 1, 0);                   // nor do neutral garrisons
  put(20, 20, kind_air, 5);
  EXPECT_EQ(stacking_unit_count(20, 20), 2);
  put(20, 20, kind_ground, 3);
  EXPECT_EQ(ground_stack_state(5, 20, 20), 2);
  // The bridgehead lifts the limit from 2 to 5 and is not counted itself, so the same three
  // counters now leave room.
  put(20, 20, kind_bridgehead, 0);
  EXPECT_EQ(ground_stack_limit(5, 20, 20), 5);
  EXPECT_EQ(ground_stack_state(5, 20, 20), 0);
  EXPECT_EQ(ground_stack_limit(5, 1, 0), 99);
  put(12, 10, kind_ground, 2, 2);
  EXPECT_EQ(ground_stack_limit(2, 12, 10), 3);  // London with British units only
  // One counter of nation 3 in the stack is enough to take the extra place away again.
  put(12, 10, kind_ground, 2, 3);
  EXPECT_EQ(ground_stack_limit(2, 12, 10), 2);
}

TEST_F(Rules, AirAndNavalRoom) {
  hex_map[20][20].terrain |= terrain_city | terrain_dual_city;
  put(20, 20, kind_airbase, 0, 1);
  put(20, 20, kind_air, 4);
  put(20, 20, kind_air, 3);
  // The airbase belongs to nation 1 and the question is asked for nation 5, yet the capacity is
  // the full 15. The air counters use 4 + 3 = 7 of it, which leaves 8.
  EXPECT_EQ(air_capacity(20, 20, 5), 15);
  EXPECT_EQ(air_room(20, 20, 5), 8);
  hex_map[21][21].terrain |= terrain_city;
  put(21, 21, kind_airbase, 0);
  put(21, 21, kind_air, 7);
  // Seven factors leave 3, so a city with an airbase holds 10 when it is not a dual city.
  EXPECT_EQ(air_room(21, 21, 5), 3);
  put(21, 21, kind_air, 5);
  // With 7 + 5 = 12 factors against 10 the difference would be -2, and the answer stops at 0.
  EXPECT_EQ(air_room(21, 21, 5), 0);  // never negative
  EXPECT_EQ(air_room(5, 1, 5), 400);
  EXPECT_EQ(air_capacity(19, 32, 5), 5);
  set_hex_owner(hex_map[1][2], 3);
  EXPECT_EQ(air_capacity(1, 2, 3), 400);

  EXPECT_EQ(naval_room(30, 30), 0);
  hex_map[22][22].terrain |= terrain_port | terrain_dual_port;
  put(22, 22, kind_naval, 9);
  put(22, 22, kind_naval, 31);
  put(22, 22, kind_ground, 6);
  // The fleets use 9 + 31 = 40, which with 32 left makes a capacity of 72. The 6 factors of the
  // ground counter stay out of the sum.
  EXPECT_EQ(naval_room(22, 22), 32);
  EXPECT_EQ(naval_room(34, 32), 9);
  EXPECT_EQ(naval_room(5, 1), 400);
  EXPECT_EQ(naval_room(1, 2), 400);
}

// One mixed stack answers for several sums, so each expected value shows which counters a query
// takes in and which it passes over.
TEST_F(Rules, FactorSums) {
  set_war(5, 2);
  set_war(39, 1);
  unit_node* a = put(20, 20, kind_air, 4, 2);
  a->mission = mission_ground_support;
  unit_node* b = put(20, 20, kind_air, 3, 6);
  b->mission = mission_ground_support;
  unit_node* c = put(20, 20, kind_air, 5, 1);
  c->used = 1;
  unit_node* g = put(20, 20, kind_ground, 6);
  put(20, 20, kind_ground, 2)->mission = mission_dropped;
  put(20, 20, kind_naval, 9);
  put(20, 20, kind_airbase, 0);
  const unit_node* list = hex_map[20][20].units;
  EXPECT_EQ(stack_strength(list), 4 + 3 + 5 + 6 + 2 + 9);
  // The ground counter with 2 factors is marked as dropped and falls out, which leaves the 6.
  EXPECT_EQ(ground_factors_unmarked(0, list), 6);
  EXPECT_EQ(air_factors_at_war(5, list), 4);
  // Counter b supplies the 3. Nation 1 is not at war with 5 either, but counter c has no mission
  // yet and so is left out.
  EXPECT_EQ(air_factors_not_at_war(5, list), 3);
  EXPECT_EQ(air_factors_at_war(15, list), 0);
  c->mission = mission_ground_support;
  EXPECT_EQ(air_factors_at_war(15, list), 5);  // 15 also counts the enemies of 39
  // While air counters carry a mission, their factors are what counts: 4 + 3 + 5.
  EXPECT_EQ(intercept_air_factors(list), 12);
  EXPECT_EQ(committed_air_factors(list), 12);
  // With the air missions gone the two queries part ways: interception takes the unused counters,
  // 18 factors without c and g, while the committed sum falls back on the whole stack of 29.
  a->mission = b->mission = c->mission = 0;
  g->used = 1;
  EXPECT_EQ(intercept_air_factors(list), 4 + 3 + 2 + 9);  // the unused counters
  EXPECT_EQ(committed_air_factors(list), stack_strength(list));
  EXPECT_EQ(air_factors_in_hex(20, 20), 12);
  EXPECT_EQ(stack_strength(nullptr), 0);
}

TEST_F(Rules, SubstitutesPreferTheLargestFitAndTheLaterSlot) {
  // Makes a counter with put() and unlinks it from hex (0, 0) at once, so the slot is its one
  // place and later counters do not chain to it.
  auto slot = [&](int s, int kind, int factors) {
    unit_node* u = put(0, 0, kind, factors);
    hex_map[0][0].units = nullptr;
    u->next = nullptr;
    nation_table[2].slots[static_cast<std::size_t>(s)] = u;
  };
  slot(1, kind_naval, 3);
  slot(4, kind_naval, 9);
  slot(6, kind_naval, 3);
  slot(8, kind_air, 5);
  // Slot 4 is too large for 5, and slots 1 and 6 tie at 3 factors, so the later one wins.
  EXPECT_EQ(find_naval_substitute(2, 5), 6);
  EXPECT_EQ(find_naval_substitute(2, 9), 4);
  // The smallest fleet has 3 factors, so a need of 2 finds none; a substitute never exceeds what
  // was asked for.
  EXPECT_EQ(find_naval_substitute(2, 2), no_substitute);
  EXPECT_EQ(find_naval_substitute(2, 0), no_substitute);
  EXPECT_EQ(find_air_substitute(2, 7), 8);
  EXPECT_EQ(find_air_substitute(2, 4), no_substitute);
  // The counters hang on the slots and not on the map, so their lists are freed from here.
  for (unit_node*& u : nation_table[2].slots) free_unit_list(u);
}

TEST_F(Rules, EnemyDistancesAndNeighbours) {
  for (auto& column : hex_map) {
    for (hex_record& hex : column) set_hex_landform(hex, landform_clear);
  }
  set_war(5, 4);
  // 100 is the answer when no enemy hex is found.
  EXPECT_EQ(dist_to_enemy_hex(5, 25, 20), 100);
  set_hex_controller(hex_map[30][20], 4);
  set_hex_controller(hex_map[28][20], 4);
  // The two hexes lie 5 and 3 columns away in the same row, and the nearer one decides.
  EXPECT_EQ(dist_to_enemy_hex(5, 25, 20), 3);
  // Controlled hexes do not count as units, so this distance stays at 100 until a counter is
  // placed.
  EXPECT_EQ(dist_to_enemy_units(5, 25, 20), 100);
  put(30, 20, kind_ground, 3, 4);
  EXPECT_EQ(dist_to_enemy_units(5, 25, 20), 5);
  // Across a land hexside (east is bit 1) or, when asked, a crossing.
  put(26, 20, kind_ground, 1, 4);
  // The enemy stands next door, but the hexside has neither a land nor a crossing bit, so the
  // hexes do not count as adjacent.
  EXPECT_EQ(hex_adjacent_to_enemy(5, 25, 20, 0), 0);
  hex_map[25][20].terrain |= 1u << 7;  // crossing east
  EXPECT_EQ(hex_adjacent_to_enemy(5, 25, 20, 0), 0);
  EXPECT_EQ(hex_adjacent_to_enemy(5, 25, 20, 1), 1);
  hex_map[25][20].terrain |= 1u << 1;  // land east
  EXPECT_EQ(hex_adjacent_to_enemy(5, 25, 20, 0), 1);
  // Nation 6 is not at war with 4, so the same counter is no enemy to it.
  EXPECT_EQ(hex_adjacent_to_enemy(6, 25, 20, 0), 0);
}

TEST_F(Rules, GroundUnitsAndTheBox) {
  set_hex_owner(hex_map[0][0], 3);
  set_hex_owner(hex_map[1][1], 3);
  put(20, 20, kind_air, 2);
  EXPECT_EQ(hex_has_ground_unit(20, 20), 0);
  put(20, 20, kind_ground, 2);
  EXPECT_EQ(hex_has_ground_unit(20, 20), 1);
  EXPECT_EQ(hex_has_ground_unit(0, 0), 0);
  put(1, 1, kind_ground, 1, 3);
  EXPECT_EQ(hex_has_ground_unit(0, 0), 1);  // any box hex answers for the box
  EXPECT_EQ(hex_has_airbase(20, 20, 1), 0);
  // The airbase is nation 2's while the query passes 1, and the answer is still 1.
  put(20, 20, kind_airbase, 0, 2);
  EXPECT_EQ(hex_has_airbase(20, 20, 1), 1);
}

// Indexed by side and read by the hook below, which reports these figures for area 5 and 0 for
// other areas.
int ground_in_germany[3];

TEST_F(Rules, EnemiesOfTheComputersPlanning) {
  data_hooks.sum_side_ground_in_area = [](int area, int side) {
    return area == 5 ? ground_in_germany[side] : 0;
  };
  ground_in_germany[1] = 10;
  // Side 2 has 20 against 10, which is just not enough for the rows about nations 21 and 7; one
  // more tips them further down.
  ground_in_germany[2] = 20;
  nation_table[9].setup_order = 1;
  nation_table[8].setup_order = 2;
  turn_number = 2;
  struct case_row {
    int a, b, c, want;
  };
  // These answers hold on turn 2 with the figures above. The first two rows differ in the third
  // argument alone, and several of the zeros turn to 1 once a condition changes below.
  const case_row rows[] = {
      {8, 9, 8, 1},   {8, 9, 7, 0},  {1, 5, 0, 1},  {4, 5, 0, 0},  {5, 3, 0, 1},  {6, 7, 0, 0},
      {16, 4, 0, 1},  {10, 4, 0, 0}, {15, 4, 0, 1}, {21, 1, 0, 0}, {7, 2, 0, 0},  {4, 9, 0, 0},
  };
  for (const case_row& c : rows) {
    SCOPED_TRACE(testing::Message() << c.a << " to " << c.b << " (c " << c.c << ")");
    EXPECT_EQ(are_enemies(c.a, c.b, c.c), c.want);
  }
  // Already at war: the first rule no longer applies.
  set_war(1, 5);
  EXPECT_EQ(are_enemies(1, 5, 0), 0);
  // One turn later the pair (4, 5), refused in the table, is accepted.
  turn_number = 3;
  EXPECT_EQ(are_enemies(4, 5, 0), 1);
  allied_ai_kind = 3;
  EXPECT_EQ(are_enemies(10, 4, 0), 1);
  allied_ai_kind = 0;
  // The alliance takes away the 1 that the pair (15, 4) had in the table.
  nation_table[4].relations[15] = relation_allied;
  EXPECT_EQ(are_enemies(15, 4, 0), 0);
  // The Low Countries once the Axis masses in Germany, unless allied with France or Britain.
  ground_in_germany[2] = 21;
  EXPECT_EQ(are_enemies(21, 1, 0), 1);
  EXPECT_EQ(are_enemies(7, 2, 0), 1);
  nation_table[2].relations[7] = relation_allied;
  EXPECT_EQ(are_enemies(7, 2, 0), 0);
  // Nation 1 was a target a few lines up; once it is conquered the planning drops it.
  nation_table[1].status = status_conquered;
  EXPECT_EQ(are_enemies(21, 1, 0), 0);
  scenario = 2;
  phase = 1;
  EXPECT_EQ(are_enemies(4, 9, 0), 1);
  scenario = phase = 0;
}

// Reads a fixed table and needs no game state, hence no fixture. Nations without a capital and
// numbers out of range both give (-1, -1).
TEST(Capitals, TableAndNone) {
  struct capital_case {
    int nation, col, row;
  };
  const capital_case cases[] = {
      {1, 13, 14}, {2, 12, 10}, {3, 0, 0},   {4, 34, 7},   {13, 15, 10}, {36, 15, 10},
      {21, 16, 14}, {40, 12, 17}, {33, 36, 33}, {23, -1, -1}, {43, -1, -1}, {0, -1, -1},
      {-3, -1, -1}, {42, -1, -1},
  };
  for (const capital_case& c : cases) {
    SCOPED_TRACE(c.nation);
    // Starting at 99 shows that get_capital_hex() writes both values even when there is no
    // capital.
    int col = 99, row = 99;
    get_capital_hex(c.nation, col, row);
    EXPECT_EQ(col, c.col);
    EXPECT_EQ(row, c.row);
  }
}

}  // namespace
}  // namespace game
