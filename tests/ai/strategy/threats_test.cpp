// Threats of landings and airborne drops against a hex.
#include <gtest/gtest.h>

#include "ai/operations/hex_predicates.h"
#include "ai/operations/sea_zones.h"
#include "ai/strategy/threats.h"
#include "data/geometry.h"
#include "data/memory.h"
#include "data/state.h"
#include "data/teardown.h"

namespace game {
namespace {

class HexThreats : public ::testing::Test {
 protected:
  void SetUp() override {
    free_all_game_data();
    sea_zone_factors = {};
    for (int n : {1, 2, 3, 4}) nation_table[static_cast<std::size_t>(n)].setup_order = 1;
    for (int n : {5, 6}) nation_table[static_cast<std::size_t>(n)].setup_order = 2;
    for (int c = 0; c < map_cols; ++c) {
      for (int r = 0; r < map_rows; ++r) set_hex_landform(hex_map[c][r], landform_clear);
    }
  }
  void TearDown() override {
    free_all_game_data();
    sea_zone_factors = {};
  }
  counter_type airborne{nullptr, 2, 3, class_airborne, 0, 0};
  counter_type fleet{nullptr, 9, 0, 0, 0, 0};
  void put(int col, int row, int kind, counter_type& type, int nation) {
    unit_node* u = new_record<unit_node>(12);
    u->kind = static_cast<std::uint8_t>(kind);
    u->nationality = static_cast<std::uint8_t>(nation);
    u->nation = u->nationality;
    u->type_rec = &type;
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
  }
  static void coast(int col, int row, int landform, int water) {
    hex_record& h = hex_map[col][row];
    set_hex_landform(h, landform);
    h.control = (h.control & 0x0FFFFFFFu) | (static_cast<std::uint32_t>(water) << 28);
  }
};

TEST_F(HexThreats, TheFirstEmptySeaEndsTheTest) {
  coast(10, 10, landform_beach, front_west | front_med);
  sea_zone_factors[4 + 3] = 9;  // Axis fleets in the Mediterranean only
  EXPECT_EQ(hex_under_threat(10, 10, 1), 0);
  sea_zone_factors[4 + 2] = 9;
  EXPECT_EQ(hex_under_threat(10, 10, 1), 1);
  coast(12, 12, landform_island, front_east | front_extra);
  EXPECT_EQ(hex_under_threat(12, 12, 1), 0);  // no Axis fleet on the passage line
  sea_zone_factors[4 + 1] = 5;
  EXPECT_EQ(hex_under_threat(12, 12, 1), 1);
  sea_zone_factors[2] = 9;  // the Allied totals threaten the Axis
  coast(14, 14, landform_clear, front_west);
  EXPECT_EQ(hex_under_threat(14, 14, 2), 0);  // neither a coast to land on nor a drop
  coast(14, 14, landform_island_fort, front_west);
  EXPECT_EQ(hex_under_threat(14, 14, 2), 1);
}

TEST_F(HexThreats, AFullFleetGuardsAnIslandButNotAgainstADrop) {
  coast(20, 20, landform_island, front_west);
  hex_map[20][20].terrain |= terrain_port;
  sea_zone_factors[4 + 2] = 9;
  put(20, 20, kind_naval, fleet, 2);
  EXPECT_EQ(hex_under_threat(20, 20, 1), 0);
  put(20, 26, kind_ground, airborne, 5);  // six hexes away
  ASSERT_EQ(hex_distance(20, 20, 20, 26), 6);
  EXPECT_EQ(airborne_threat_near(20, 20, 1), 1);
  EXPECT_EQ(hex_under_threat(20, 20, 1), 1);
}

TEST_F(HexThreats, AirborneReachIsSixHexes) {
  hex_map[20][10].terrain |= terrain_port;
  put(20, 17, kind_ground, airborne, 5);
  ASSERT_EQ(hex_distance(20, 10, 20, 17), 7);
  EXPECT_EQ(airborne_threat_near(20, 10, 1), 0);
  put(20, 16, kind_ground, airborne, 5);
  EXPECT_EQ(airborne_threat_near(20, 10, 1), 1);
  EXPECT_EQ(airborne_threat_near(20, 10, 2), 0);  // the drop is the side's own
  hex_map[20][10].terrain &= ~terrain_port;
  EXPECT_EQ(airborne_threat_near(20, 10, 1), 0);  // only ports are asked
}

TEST_F(HexThreats, IslandsAndBeaches) {
  const struct {
    int landform, expected;
  } rows[] = {{landform_island, 1}, {landform_beach, 1}, {landform_island_fort, 1}, {landform_clear, 0}};
  for (const auto& r : rows) {
    set_hex_landform(hex_map[30][30], r.landform);
    EXPECT_EQ(is_island_or_beach_hex(30, 30), r.expected) << r.landform;
  }
  set_hex_landform(hex_map[4][26], landform_clear);
  EXPECT_EQ(is_island_or_beach_hex(4, 26), 1);
  EXPECT_EQ(is_island_or_beach_hex(-1, 3), 0);
}

TEST_F(HexThreats, FrontHexesFaceTheEnemyAcrossLand) {
  counter_type infantry{nullptr, 3, 3, class_infantry, 0, 0};
  nation_table[2].relations[5] = 1;
  nation_table[5].relations[2] = 1;
  phasing_side = 1;
  for (int c = 8; c <= 14; ++c) {
    for (int r = 8; r <= 14; ++r) set_hex_controller(hex_map[c][r], 2);
  }
  int col = 10;
  int row = 10;
  step_hex(col, row, 2);
  put(col, row, kind_ground, infantry, 5);  // a German unit east of (10,10)
  EXPECT_EQ(is_front_hex(10, 10, 2, 0), 0);  // no land hexside: the neighbour is across water
  hex_map[10][10].terrain |= 0x3F;
  EXPECT_EQ(is_front_hex(10, 10, 2, 0), 1);
  EXPECT_EQ(is_open_front_hex(10, 10, 2, 0), 1);
  // Two hexes west of the German unit: not a front hex, but near one.
  int west = 10;
  int west_row = 10;
  step_hex(west, west_row, 5);
  hex_map[west][west_row].terrain |= 0x3F;
  EXPECT_EQ(is_front_hex(west, west_row, 2, 0), 0);
  EXPECT_EQ(is_near_front_hex(west, west_row, 2, 0), 1);
  // A hostile controller next door makes a front hex without any unit.
  set_hex_controller(hex_map[west][west_row], 5);
  EXPECT_EQ(is_front_hex(10, 10, 2, 0), 1);
}

// The front tests for Britain (goal 0) around the hex X = (10,10): N is its neighbour in
// direction 1 and F the hex beyond N, two steps from X.
TEST_F(HexThreats, ThreatHexesFrontTests) {
  const int x_col = 10, x_row = 10;
  int n_col = x_col, n_row = x_row;
  step_hex(n_col, n_row, 1);
  int f_col = n_col, f_row = n_row;
  step_hex(f_col, f_row, 1);
  ASSERT_EQ(hex_distance(x_col, x_row, f_col, f_row), 2);
  struct row {
    const char* what;
    int german_in, controller_n, british_in, axis_phasing, coast_x;
    int front, open_front, near_front;
  };
  // german_in: 0 none, 1 a German counter in N, 2 in F; british_in: 1 in X, 2 in N.
  static constexpr row rows[] = {
      {"quiet", 0, 0, 0, 0, 0, 0, 0, 0},
      {"enemy next door", 1, 0, 0, 0, 0, 1, 1, 1},
      {"German-held neighbour, not at war", 0, 5, 0, 0, 0, 1, 1, 1},
      {"German-held neighbour holding British troops", 0, 5, 2, 0, 0, 1, 0, 1},
      {"enemy beyond an empty neighbour, X empty", 2, 0, 0, 0, 0, 0, 1, 1},
      {"enemy beyond an empty neighbour, X held", 2, 0, 1, 0, 0, 0, 0, 1},
      {"threatened coast, Axis phasing", 0, 0, 0, 1, 1, 1, 1, 0},
      {"threatened coast, Allies phasing", 0, 0, 0, 0, 1, 0, 0, 0},
  };
  counter_type infantry{nullptr, 3, 3, class_infantry, 0, 0};
  for (const row& r : rows) {
    TearDown();
    SetUp();
    for (int c = 6; c <= 14; ++c) {
      for (int rr = 6; rr <= 14; ++rr) hex_map[c][rr].terrain |= 0x3F;  // land on every side
    }
    nation_table[2].relations[5] = relation_at_war;
    nation_table[5].relations[2] = relation_at_war;
    phasing_side = r.axis_phasing != 0 ? 2 : 1;
    if (r.german_in == 1) put(n_col, n_row, kind_ground, infantry, 5);
    if (r.german_in == 2) put(f_col, f_row, kind_ground, infantry, 5);
    if (r.controller_n != 0) {
      set_hex_controller(hex_map[n_col][n_row], r.controller_n);
      nation_table[2].relations[5] = 0;  // hostile for the goal without a war
      nation_table[5].relations[2] = 0;
    }
    if (r.british_in == 1) put(x_col, x_row, kind_ground, infantry, 2);
    if (r.british_in == 2) put(n_col, n_row, kind_ground, infantry, 2);
    if (r.coast_x != 0) {
      coast(x_col, x_row, landform_beach, front_west);
      sea_zone_factors[2] = 9;  // Allied fleets off the coast of an Axis phasing turn
    }
    EXPECT_EQ(is_front_hex(x_col, x_row, 2, 0), r.front) << r.what;
    EXPECT_EQ(is_open_front_hex(x_col, x_row, 2, 0), r.open_front) << r.what;
    EXPECT_EQ(is_near_front_hex(x_col, x_row, 2, 0), r.near_front) << r.what;
  }
  phasing_side = 0;
}

}  // namespace
}  // namespace game
