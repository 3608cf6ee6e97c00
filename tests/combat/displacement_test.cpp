// Hex control and displacement: the rules of taking a hex, the Suez Canal, fortresses and
// the units of the other side that leave a taken hex.
#include <gtest/gtest.h>

#include <string>

#include "combat/displacement.h"
#include "combat_fixture.h"
#include "data/saved_globals.h"

namespace game {
namespace {

using testing_support::combat_test;
using testing_support::screen;

class Displacement : public combat_test {
 protected:
  void SetUp() override {
    combat_test::SetUp();
    announced = 0;
    play_ui.announce_fall = [](const char*, int, int, int) { ++announced; };
  }
  static inline int announced = 0;
};

// Two enemy air units and two fleets in one hex all leave it, each to the nearest base or
// port that has room; the moving unit is marked as having displaced.
TEST_F(Displacement, EveryAirUnitAndFleetOfTheStackLeaves) {
  set_war(5, 1);
  own(20, 20, 1);
  for (int c : {22, 23}) {
    own(c, 20, 1);
    hex_map[c][20].terrain |= terrain_city | terrain_port;
    hex_map[c][20].control |= static_cast<std::uint32_t>(front_west) << 28;
  }
  hex_map[20][20].control |= static_cast<std::uint32_t>(front_west) << 28;
  unit_node* mover = put(19, 20, kind_ground, 5, 3);
  move_combat_work.selected_unit = mover;
  unit_node* air1 = put(20, 20, kind_air, 1, 5);
  unit_node* fleet1 = put(20, 20, kind_naval, 1, 9);
  unit_node* air2 = put(20, 20, kind_air, 1, 5);
  unit_node* fleet2 = put(20, 20, kind_naval, 1, 9);
  unit_node* army = put(20, 20, kind_ground, 1, 3);
  EXPECT_EQ(displace_units_in_hex(20, 20), 1);
  EXPECT_EQ(hex_map[20][20].units, army);
  EXPECT_EQ(army->next, nullptr);
  for (unit_node* u : {air1, air2, fleet1, fleet2}) EXPECT_TRUE(in_hex(u, 22, 20) || in_hex(u, 23, 20));
  // The first air unit filled the nearer city (5 of room): the second went on to the next.
  EXPECT_TRUE(in_hex(air1, 22, 20) != in_hex(air2, 22, 20));
  EXPECT_EQ(mover->displaced_enemy, 1u);
  EXPECT_EQ(air1->row, 61);
  EXPECT_EQ(fleet1->row, 60);
}

TEST_F(Displacement, NoBaseEliminatesWithTheMessage) {
  set_war(5, 1);
  own(20, 20, 1);
  unit_node* air = put(20, 20, kind_air, 1, 5, 0, 4, 2);
  unit_node* fleet = put(20, 20, kind_naval, 1, 9, 0, 4, 3);
  unit_node* own_air = put(20, 20, kind_air, 5, 5);
  displace_units_in_hex(20, 20);
  EXPECT_EQ(at(1).slots[2], air);
  EXPECT_EQ(at(1).slots[3], fleet);
  EXPECT_TRUE(in_hex(own_air, 20, 20));
  // Fleets are displaced before air units.
  EXPECT_EQ(screen.messages, (std::vector<std::string>{"The naval unit has no hex to displace to, so will be eliminated",
                                                       "The air unit has no hex to displace to, so will be eliminated"}));
}

// A fleet displaced from the canal hex while the canal is closed finds no port at all.
TEST_F(Displacement, NoPortFromTheCanalWhileItIsClosed) {
  own(33, 36, 2);
  hex_map[33][36].terrain |= terrain_port;
  int col = 33;
  int row = 38;
  suez_state = 1;
  EXPECT_EQ(nearest_naval_port(col, row, 2, 9), 1);
  EXPECT_EQ(col, 33);
  EXPECT_EQ(row, 36);
  col = 33;
  row = 38;
  suez_state = 0;
  EXPECT_EQ(nearest_naval_port(col, row, 2, 9), 0);
}

TEST_F(Displacement, AirBaseWithinNineOnly) {
  own(10, 10, 5);
  for (int c : {19, 20}) {
    own(c, 10, 5);
    hex_map[c][10].terrain |= terrain_city;
  }
  int col = 10;
  int row = 10;
  hex_map[19][10].terrain &= ~terrain_city;
  // (20, 10) lies beyond the 8-column window.
  EXPECT_EQ(nearest_air_base(col, row, 5, 5), 0);
  hex_map[18][10].terrain |= terrain_city;
  own(18, 10, 5);
  EXPECT_EQ(nearest_air_base(col, row, 5, 5), 1);
  EXPECT_EQ(col, 18);
  hex_map[18][10].marks = 1;  // the marked hex is no candidate
  col = 10;
  EXPECT_EQ(nearest_air_base(col, row, 5, 5), 0);
}

// Taking a hex next to the canal damages it unless the canal hex is friendly or the hex is
// one of the canal's own ends.
TEST_F(Displacement, SuezNeighbours) {
  set_war(5, 2);
  for (int d = 1; d <= 6; ++d) {
    int c = 33;
    int r = 38;
    step_hex(c, r, d);
    for (bool friendly_canal : {false, true}) {
      own(c, r, 2);
      own(33, 38, friendly_canal ? 5 : 2);
      suez_state = 1;
      screen.messages.clear();
      take_hex_control(5, c, r);
      const bool end = (c == 32 && r == 39) || (c == 33 && r == 39) || (c == 32 && r == 38);
      const bool damaged = !end && !friendly_canal;
      EXPECT_EQ(suez_state, damaged ? 0 : 1) << c << "," << r << (friendly_canal ? " friendly canal" : "");
      EXPECT_EQ(hex_controller(hex_map[c][r]), 5);
      if (damaged) {
        EXPECT_EQ(screen.messages.back(), "The Suez Canal has been damaged; It will take two turns to repair");
      }
    }
  }
  own(35, 38, 2);
  suez_state = 1;
  take_hex_control(5, 35, 38);
  EXPECT_EQ(suez_state, 1);
}

TEST_F(Displacement, TakingControlRules) {
  struct row {
    const char* what;
    int nation, controller, owner;
    void (*arrange)();
    int expected_controller;
  } const cases[] = {
      {"an ally's hex stays its", 5, 6, 6, [] { set_relation(6, 5, relation_allied); }, 6},
      {"an Axis minor ally not at war", 5, 12, 12, [] {}, 12},
      {"an Axis associate", 5, 26, 26, [] { at(26).setup_order = 7; }, 26},
      {"an Allied associate", 2, 25, 25, [] { at(25).setup_order = 5; }, 25},
      {"the U.S.S.R. takes a Polish hex", 4, 15, 15, [] { at(15).setup_order = 5; }, 4},
      {"the U.S.S.R. not while allied with Poland", 4, 15, 15,
       [] {
         at(15).setup_order = 5;
         at(15).relations[4] = relation_allied;
       },
       15},
      {"an enemy hex", 5, 1, 1, [] { set_war(5, 1); }, 5},
  };
  for (const row& c : cases) {
    for (nation_record& n : nation_table) n.relations = {};
    at(25).setup_order = at(26).setup_order = at(15).setup_order = 0;
    c.arrange();
    set_hex_owner(hex_map[20][20], c.owner);
    set_hex_controller(hex_map[20][20], c.controller);
    take_hex_control(c.nation, 20, 20);
    EXPECT_EQ(hex_controller(hex_map[20][20]), c.expected_controller) << c.what;
  }
}

TEST_F(Displacement, CapitalsTakenAndRetaken) {
  set_war(5, 1);
  hex_map[20][20].terrain |= terrain_capital;
  set_hex_landform(hex_map[20][20], landform_fortress);
  own(20, 20, 1);
  take_hex_control(5, 20, 20);
  EXPECT_EQ(move_combat_work.capital_taken[1], 5);
  EXPECT_EQ(hex_landform(hex_map[20][20]), landform_clear);
  EXPECT_EQ(hex_map[20][20].start_control & 0xC0u, 0x40u);
  // Retaken by its owner with status 1: recaptured, and nothing further.
  at(1).status = status_capital_lost;
  take_hex_control(1, 20, 20);
  EXPECT_EQ(at(1).status, status_normal);
  EXPECT_EQ(hex_controller(hex_map[20][20]), 1);
  // A conquered minor's capital: announced, and the taker controls the minor.
  set_war(5, 22);
  hex_map[25][25].terrain |= terrain_capital;
  own(25, 25, 22);
  at(22).status = status_conquered;
  set_hex_controller(hex_map[25][25], 22);
  take_hex_control(5, 25, 25);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(at(22).controller, 5);
  EXPECT_EQ(move_combat_work.capital_taken[22], 5);
}

TEST_F(Displacement, FortressesChangeWithTheWar) {
  set_war(5, 4);
  set_hex_landform(hex_map[32][21], landform_fortress);
  own(32, 21, 4);
  sevastopol_fortress = 1;
  take_hex_control(5, 32, 21);
  EXPECT_EQ(sevastopol_fortress, 0);
  // Gibraltar keeps its fortress.
  set_hex_landform(hex_map[4][26], landform_fortress);
  own(4, 26, 2);
  set_war(5, 2);
  take_hex_control(5, 4, 26);
  EXPECT_EQ(hex_landform(hex_map[4][26]), landform_fortress);
  set_hex_landform(hex_map[10][10], landform_island_fort);
  own(10, 10, 2);
  take_hex_control(5, 10, 10);
  EXPECT_EQ(hex_landform(hex_map[10][10]), landform_island);
  set_1944_fortresses();
  EXPECT_EQ(hex_landform(hex_map[16][13]), landform_fortress);
  clear_1944_fortresses();
  EXPECT_EQ(hex_landform(hex_map[16][13]), landform_clear);
}

TEST_F(Displacement, BridgeheadsAndMarkers) {
  unit_node* spare = make(kind_bridgehead, 1, 0);
  spare->nationality = 1;
  bridgehead_pools[1] = spare;
  bridgehead_attack = 1;
  place_bridgehead(20, 20, 2, 1);
  EXPECT_EQ(hex_map[20][20].units, spare);
  EXPECT_EQ(spare->action_state, 1);
  EXPECT_EQ(bridgehead_attack, 0);
  place_bridgehead(20, 20, 2, 1);  // none left: nothing
  EXPECT_EQ(hex_map[20][20].units->next, nullptr);
  // The Axis takes a hex with an Allied bridgehead: it goes back to its pool.
  phasing_side = 2;
  unit_node* allied = put(21, 21, kind_bridgehead, 0, 0);
  unit_node* axis = put(21, 21, kind_bridgehead, 1, 0);
  displace_units_in_hex(21, 21);
  EXPECT_EQ(bridgehead_pools[0], allied);
  EXPECT_TRUE(in_hex(axis, 21, 21));
}

}  // namespace
}  // namespace game
