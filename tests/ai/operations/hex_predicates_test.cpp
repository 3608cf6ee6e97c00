// The small hex predicates of the computer opponent: the side a nation counts for, the water
// fronts of a nation's fleets, naval factors by side and the tests of enemy majors nearby.
#include "ai/operations/hex_predicates.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/geometry.h"
#include "data/memory.h"
#include "data/records.h"
#include "data/state.h"
#include "data/teardown.h"

namespace game {
namespace {

// The tests that use the map ask about this hex and reach the other hexes they need from it.
constexpr int col0 = 20;
constexpr int row0 = 20;

// The predicates read the global hex_map and nation_table, so each test starts from a freshly
// filled map and sets only the controllers, water and counters its case turns on.
class HexPredicates : public ::testing::Test {
 protected:
  void SetUp() override {
    free_all_game_data();
    for (auto& column : hex_map) {
      for (hex_record& h : column) {
        // The top four bits hold the landform and the low six one bit per hex side. With 0x3F all
        // six sides are open, so a test has to close a side itself.
        h.terrain = (static_cast<std::uint32_t>(landform_clear) << 28) | 0x3Fu;
        set_hex_controller(h, 0);
      }
    }
    // A setup_order of 1 puts a nation on side 1 and 2 on side 2. Nation 4 gets none here; the
    // last test gives it one.
    for (int n : {1, 2, 3}) nation_table[static_cast<std::size_t>(n)].setup_order = 1;
    for (int n : {5, 6}) nation_table[static_cast<std::size_t>(n)].setup_order = 2;
  }
  void TearDown() override {
    // The hexes drop their counters first, so that none still points to a record once the loop
    // below has freed it.
    for (auto& column : hex_map) {
      for (hex_record& h : column) h.units = nullptr;
    }
    for (unit_node* u : made) free_record(u);
    free_all_game_data();
  }
  // Puts the new counter at the head of the hex's list. It keeps a pointer to type, not a copy, so
  // type must live as long as a predicate may read the counter.
  void put_naval(int col, int row, int nation, counter_type& type) {
    unit_node* u = new_record<unit_node>(12);
    made.push_back(u);
    u->kind = kind_naval;
    u->nationality = u->nation = static_cast<std::uint8_t>(nation);
    u->type_rec = &type;
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
  }
  static void set_water(int col, int row, int nibble) {
    hex_record& h = hex_map[col][row];
    // Replaces only the top four bits; the mask keeps the other 28 bits of control as they were.
    h.control = (h.control & 0x0FFFFFFFu) | (static_cast<std::uint32_t>(nibble) << 28);
  }
  // Steps from (col0,row0) whatever c and r held before; both are overwritten.
  static void neighbour(int d, int& c, int& r) {
    c = col0;
    r = row0;
    step_hex(c, r, d);
  }
  // Owns the counters of put_naval until TearDown, also those a test has already taken off the
  // map.
  std::vector<unit_node*> made;
};

TEST_F(HexPredicates, EffectiveSideCountsNeutralAxisAlliesForTheAxis) {
  nation_table[8].setup_order = 0;   // neutral Axis minor ally
  nation_table[10].setup_order = 1;  // an Axis minor ally already with the Allies
  nation_table[20].setup_order = 0;  // neutral, not an Axis ally
  struct row {
    int nation, expected;
  };
  // Nations 8 and 20 both have setup_order 0, yet only 8 counts for side 2. Nation 10 shows that a
  // side already taken goes before the Axis leaning.
  static constexpr row rows[] = {{1, 1}, {5, 2}, {8, 2}, {10, 1}, {20, 0}, {4, 0}};
  for (const row& e : rows) EXPECT_EQ(effective_side(e.nation), e.expected) << "nation " << e.nation;
  EXPECT_EQ(is_axis_home_area(5) + is_axis_home_area(6), 2);
  EXPECT_EQ(is_axis_home_area(4) + is_axis_home_area(7) + is_axis_home_area(0), 0);
}

TEST_F(HexPredicates, WaterFrontOfANation) {
  // Water nibble: 1 West, 2 East, 4 Mediterranean, 8 the second Eastern line.
  struct row {
    const char* what;
    int water, nation, expected;
  };
  // Bit 8 turns the answer round for some nations: with water 2 Germany gets 1 and minor 16 gets
  // 0, with 2 | 8 = 10 Germany gets 0 and minor 16 gets 1. Nation 4 gets 1 both times.
  static constexpr row rows[] = {
      {"no shared front", 4, 2, 0},
      {"West hex for Britain", 1, 2, 1},
      {"Germany's North Sea port: West shared, East not", 1, 5, 1},
      {"Germany on the Baltic", 2, 5, 1},
      {"Germany on the Black Sea line", 2 | 8, 5, 0},
      {"Germany on a West and Black Sea hex", 1 | 2 | 8, 5, 0},
      {"minor 16 on the Black Sea line", 2 | 8, 16, 1},
      {"minor 16 on the Baltic", 2, 16, 0},
      {"the Soviet Union on the Baltic", 2, 4, 1},
      {"the Soviet Union on the Black Sea", 2 | 8, 4, 1},
      {"the Soviet Union on a Mediterranean hex", 4, 4, 0},
      {"minor 19 on the Mediterranean", 4, 19, 1},
      {"minor 19 on the Baltic", 2, 19, 0},
      {"a nation without fronts", 1 | 2 | 4, 15, 0},
  };
  for (const row& e : rows) {
    // Each row overwrites the whole nibble, so no water is left over from the row before.
    set_water(col0, row0, e.water);
    EXPECT_EQ(on_nation_water_front(col0, row0, e.nation), e.expected) << e.what;
  }
}

TEST_F(HexPredicates, NavalFactorsOfOneSide) {
  counter_type fleet{nullptr, 4, 0, 0, 0, 0};
  counter_type small{nullptr, 1, 0, 0, 0, 0};
  put_naval(col0, row0, 2, fleet);
  put_naval(col0, row0, 6, small);
  put_naval(col0, row0, 5, fleet);
  EXPECT_EQ(side_naval_factors_in_hex(1, col0, row0), 4);
  // Nations 6 and 5 add up, 1 + 4 = 5, while the 4 of nation 2 in the same hex stays out of the
  // sum.
  EXPECT_EQ(side_naval_factors_in_hex(2, col0, row0), 5);
  EXPECT_EQ(side_naval_factors_in_hex(1, col0 + 2, row0), 0);
}

TEST_F(HexPredicates, EnemyMajorAcrossALandSide) {
  int c = 0;
  int r = 0;
  neighbour(3, c, r);
  struct row {
    const char* what;
    int controller, open_side, side, expected;
  };
  static constexpr row rows[] = {
      {"German neighbour, Allied asker", 5, 1, 1, 1},
      {"German neighbour, Axis asker", 5, 1, 2, 0},
      {"British neighbour, Axis asker", 2, 1, 2, 1},
      {"minor of the other side is no major", 16, 1, 1, 0},
      {"neutral major", 4, 1, 1, 0},
      {"side closed, no crossing", 5, 0, 1, 0},
  };
  // With nation 16 on side 2, its row can give 0 only because it is a minor, not because it is
  // neutral.
  nation_table[16].setup_order = 2;
  for (const row& e : rows) {
    set_hex_controller(hex_map[c][r], e.controller);
    if (e.open_side != 0) {
      // Directions count from 1, so the side towards direction 3 is bit 2. Only the asking hex's
      // bit changes, and it is set or cleared in every row because the map is kept between rows.
      hex_map[col0][row0].terrain |= 1u << 2;
    } else {
      hex_map[col0][row0].terrain &= ~(1u << 2);
    }
    EXPECT_EQ(hex_borders_enemy_major(e.side, col0, row0), e.expected) << e.what;
  }
}

TEST_F(HexPredicates, NearEnemyMajorOneHexRemoved) {
  // (col0,row0) -> neighbour n (direction 3) -> its neighbour m (direction 3) is German.
  int nc = 0;
  int nr = 0;
  neighbour(3, nc, nr);
  int mc = nc;
  int mr = nr;
  step_hex(mc, mr, 3);
  set_hex_controller(hex_map[mc][mr], 5);
  // The German hex is two steps away, so the test for direct neighbours must not see it. From here
  // on only the controller of the hex between changes.
  EXPECT_EQ(hex_borders_enemy_major(1, col0, row0), 0);
  EXPECT_EQ(hex_near_enemy_major(1, col0, row0), 1) << "neighbour held by nobody";
  set_hex_controller(hex_map[nc][nr], 2);
  EXPECT_EQ(hex_near_enemy_major(1, col0, row0), 1) << "neighbour held by a major";
  set_hex_controller(hex_map[nc][nr], 20);
  EXPECT_EQ(hex_near_enemy_major(1, col0, row0), 0) << "a minor's neighbour is passed over";
  EXPECT_EQ(hex_near_enemy_major(2, col0, row0), 0) << "the Axis asker";
}

TEST_F(HexPredicates, WesternAlliesAndSovietsKeptApart) {
  // A counter two hexes away (direction 2 twice) and three hexes away.
  int c2 = col0;
  int r2 = row0;
  step_hex(c2, r2, 2);
  step_hex(c2, r2, 2);
  int c3 = c2;
  int r3 = r2;
  step_hex(c3, r3, 2);
  counter_type infantry{nullptr, 3, 3, 0, 0, 0};
  struct row {
    const char* what;
    int unit_nation, at_distance, hex_controller, asker, expected;
  };
  // The bar runs both ways between nation 4 and nations 2 or 3. It ends at a distance of three
  // hexes and does not hold for a counter in a hex of the other side.
  static constexpr row rows[] = {
      {"Soviet counter 2 away, British asker", 4, 2, 2, 2, 1},
      {"Soviet counter 2 away, US asker", 4, 2, 4, 3, 1},
      {"Soviet counter 3 away", 4, 3, 2, 2, 0},
      {"Soviet counter in an Axis hex", 4, 2, 5, 2, 0},
      {"British counter 2 away, Soviet asker", 2, 2, 2, 4, 1},
      {"French counter, French asker", 1, 2, 1, 1, 0},
      {"Soviet counter, German asker", 4, 2, 2, 5, 0},
  };
  // Nation 4 has to be on side 1 here, as the bar is between partners of one side.
  nation_table[4].setup_order = 1;
  for (const row& e : rows) {
    const int c = e.at_distance == 2 ? c2 : c3;
    const int r = e.at_distance == 2 ? r2 : r3;
    put_naval(c, r, e.unit_nation, infantry);
    set_hex_controller(hex_map[c][r], e.hex_controller);
    EXPECT_EQ(allied_contact_barred(col0, row0, e.asker), e.expected) << e.what;
    // Only the hex lets go of the counter, so the next row meets just its own; the record itself
    // is freed in TearDown.
    hex_map[c][r].units = nullptr;
    set_hex_controller(hex_map[c][r], 0);
  }
}

}  // namespace
}  // namespace game
