// The computer's own test of a redeployment destination: one destination per rule, each
// refused by that rule (or just accepted past it), and the Italian air hand-back that only a
// posted move applies.
#include "ai/operations/sr_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/operations/movement_queries.h"
#include "ai/operations/ops_fixture.h"
#include "ai/operations/redeploy_planner.h"
#include "ai/strategy/state.h"
#include "data/geometry.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/redeploy.h"
#include "play/state.h"
#include "play/supply_fixture.h"
#include "ui/event_loop.h"

namespace game {
namespace {

using testing_support::queued_events;
using testing_support::supply_fixture;

// The arguments of one test, Britain's infantry from (20,20) to (22,20) by land by default.
struct sr_args {
  int col = 22, row = 20, from_col = 20, from_row = 20;
  int nation = 2, area = 2, side = 1, mode = sr_mode_ground, unit_class = 1, factors = 3, nationality = 2;
  // With empty_only at 1, own ground at the destination is already a refusal, so cases about room
  // or stacking must set it to 0 first.
  int empty_only = 1, route = sr_route_land;
};

// Sets up a board on which the default sr_args are accepted, so a case has to change just what its
// rule looks at. The helpers below change globals and the arguments together, and prepare undoes
// the globals between table rows.
class RedeployRules : public supply_fixture {
 protected:
  void SetUp() override {
    supply_fixture::SetUp();
    prepare();
  }
  // The plain British map at war with the Axis, with every allowance.
  void prepare() {
    // The wipe comes first because everything below is written into the cleared state; prepare is
    // separate from SetUp so that a table test can call it for each row.
    clean_state();
    nation_table = {};
    // setup_order carries the side here: 1 for nations 1 to 4, 2 for nations 5 and 6, the same
    // numbers as phasing_side and sr_args::side.
    for (int n = 1; n <= 4; ++n) nation_table[static_cast<std::size_t>(n)].setup_order = 1;
    nation_table[5].setup_order = nation_table[6].setup_order = 2;
    ally(5, 6);
    ally(1, 2);
    clear_event_queue();
    land_block(0, 50, 0, 39, 2);
    war(2, 5);
    war(1, 5);
    war(3, 5);
    war(4, 5);
    ally(2, 3);
    ally(1, 3);
    // Indexed by nation: Britain (2) has 7 SRs, Germany (5) has 9 and Italy (6) has 5.
    srs_left = {0, 5, 7, 10, 6, 9, 5};
    turn_number = 5;
    phasing_side = 1;
    ai_all_targets = 0;
    // The two rows about the Axis outside Poland set this to 0; the war between 4 and 5 declared
    // above then decides between them.
    ussr_may_declare = 1;
  }
  void TearDown() override {
    clear_event_queue();
    ai_all_targets = 0;
    ussr_may_declare = 0;
    supply_fixture::TearDown();
  }
  static int test(const sr_args& a) {
    return sr_destination_ok(a.col, a.row, a.from_col, a.from_row, a.nation, a.area, a.side, a.mode, a.unit_class,
                             a.factors, a.nationality, a.empty_only, a.route);
  }
  // Changes the controller and leaves the owner alone, so after control_all(5) the land is
  // German-held but still British-owned. Rules that look at the owner need set_hex_owner as well.
  static void control_all(int nation) {
    for (auto& column : hex_map) {
      for (hex_record& h : column) set_hex_controller(h, nation);
    }
  }
  // Call this before any change to a single hex's controller, since control_all overwrites the
  // whole map.
  static void axis(sr_args& a) {
    control_all(5);
    phasing_side = 2;
    a.nation = a.nationality = 5;
    a.side = 2;
    a.area = 5;
  }
  // Reads a.col and a.row to place the city that serves as the air base, so a row that moves the
  // destination must do so before calling it.
  static void air(sr_args& a, int nationality) {
    a.mode = sr_mode_air;
    a.unit_class = 0;
    a.factors = 1;
    a.nationality = nationality;
    a.empty_only = 0;
    hex_map[a.col][a.row].terrain |= terrain_city;
  }
  // A pocket of British land at (30,20) ringed by German land without counters.
  static void pocket() {
    for (int d = 1; d <= 6; ++d) {
      // Each pass starts again from the centre, so the six steps reach the six neighbours and do
      // not walk a chain.
      int c = 30, r = 20;
      step_hex(c, r, d);
      // The centre keeps its British controller, so what a row meets there is the closed ring and
      // not a hostile destination.
      set_hex_controller(hex_map[c][r], 5);
    }
  }
  // The column west of (30,20), on its row, at the given hex distance.
  static int col_at_distance(int distance) {
    for (int c = 29; c >= 0; --c) {
      if (hex_distance(c, 20, 30, 20) == distance) return c;
    }
    return 0;
  }
};

struct rule_case {
  const char* what;
  void (*arrange)(sr_args&);
  int expected;
};

// Each row gets a fresh board and default arguments, lets arrange change them, and compares the
// answer. Many refusals sit beside an accepted twin that differs in one condition, which shows
// which rule gave the answer.
TEST_F(RedeployRules, EachRuleRefusesItsOwnDestination) {
  static const rule_case cases[] = {
      {"a quiet British hex by land", [](sr_args&) {}, 1},
      {"controlled by the other side", [](sr_args& a) { set_hex_controller(hex_map[a.col][a.row], 5); }, 0},
      {"a neutral Axis ally's hex counts for the Axis",
       [](sr_args& a) {
         axis(a);
         set_hex_controller(hex_map[a.col][a.row], 8);
       },
       1},
      {"an enemy counter next to it", [](sr_args&) { put(23, 20, kind_ground, 5); }, 0},
      {"empty only: own ground there", [](sr_args& a) { put(a.col, a.row, kind_ground, 2); }, 0},
      {"empty only: a replacement there does not count in mode 4",
       [](sr_args& a) { put(a.col, a.row, kind_ground, 2, 1)->type_rec->ground_class = class_replacement; }, 1},
      {"no ground room",
       [](sr_args& a) {
         a.empty_only = 0;
         put(a.col, a.row, kind_ground, 2);
         put(a.col, a.row, kind_ground, 2);
       },
       0},
      {"air needs a base",
       [](sr_args& a) {
         air(a, 2);
         hex_map[a.col][a.row].terrain &= ~terrain_city;
       },
       0},
      {"air into a city", [](sr_args& a) { air(a, 2); }, 1},
      {"air needs room",
       [](sr_args& a) {
         air(a, 2);
         put(a.col, a.row, kind_air, 2, 5);
       },
       0},
      {"a fleet needs a port",
       [](sr_args& a) {
         a.unit_class = 5;
         a.factors = 9;
         a.empty_only = 0;
       },
       0},
      {"a fleet into a port holding 35 factors",
       [](sr_args& a) {
         a.unit_class = 5;
         a.factors = 9;
         a.empty_only = 0;
         hex_map[a.col][a.row].terrain |= terrain_port | terrain_dual_port;
         // 9 + 9 + 9 + 8 = 35 is accepted although the arriving 9 would make 44: the limit is
         // tested against what already lies in port, and the next row's 36 is the first total
         // refused.
         for (int f : {9, 9, 9, 8}) put(a.col, a.row, kind_naval, 2, f);
       },
       1},
      {"a fleet into a port holding 36 factors",
       [](sr_args& a) {
         a.unit_class = 5;
         a.factors = 9;
         a.empty_only = 0;
         hex_map[a.col][a.row].terrain |= terrain_port | terrain_dual_port;
         for (int f : {9, 9, 9, 9}) put(a.col, a.row, kind_naval, 2, f);
       },
       0},
      {"a Soviet counter within 2 hexes", [](sr_args&) { put(24, 20, kind_ground, 4); }, 0},
      {"a replacement into a hex with a fleet from turn 12",
       [](sr_args& a) {
         turn_number = 12;
         a.unit_class = 3;
         a.factors = 1;
         put(a.col, a.row, kind_naval, 2, 9);
       },
       0},
      {"a British replacement outside the listed hexes before turn 12",
       [](sr_args& a) {
         a.unit_class = 3;
         a.factors = 1;
       },
       0},
      {"a British replacement into a listed hex before turn 12",
       [](sr_args& a) {
         a.unit_class = 3;
         a.factors = 1;
         a.col = 13;
         a.row = 9;
         a.from_col = 16;
         a.from_row = 9;
       },
       1},
      {"a British replacement anywhere from turn 12",
       [](sr_args& a) {
         turn_number = 12;
         a.unit_class = 3;
         a.factors = 1;
       },
       1},
      {"a French replacement next to (13,14)",
       [](sr_args& a) {
         turn_number = 12;
         a.nation = a.nationality = 1;
         a.area = 1;
         a.unit_class = 3;
         a.factors = 1;
         a.col = 14;
         a.row = 14;
         a.from_col = 17;
         a.from_row = 14;
       },
       0},
      {"British air into France before turn 12",
       [](sr_args& a) {
         air(a, 2);
         // The controller stays British while the owner becomes France, so this rule goes by the
         // owner.
         set_hex_owner(hex_map[a.col][a.row], 1);
       },
       0},
      {"(13,12) while it holds ground",
       [](sr_args& a) {
         a.empty_only = 0;
         a.col = 13;
         a.row = 12;
         a.from_col = 16;
         a.from_row = 12;
         put(13, 12, kind_ground, 2);
       },
       0},
      {"French counters stay out of (13,13) on turn 2",
       [](sr_args& a) {
         turn_number = 2;
         a.nation = a.nationality = 1;
         a.area = 1;
         a.col = 13;
         a.row = 13;
         a.from_col = 16;
         a.from_row = 13;
       },
       0},
      {"the Axis outside Poland while the pact holds",
       [](sr_args& a) {
         axis(a);
         a.area = 15;
         nation_table[15].status = status_conquered;
         ussr_may_declare = 0;
         // prepare put 4 and 5 at war, and relations are stored in both directions, so both
         // entries go back to 0 to make the pact hold.
         nation_table[5].relations[4] = nation_table[4].relations[5] = 0;
       },
       0},
      {"the Axis outside Poland once Germany and the Soviet Union are at war",
       [](sr_args& a) {
         axis(a);
         a.area = 15;
         nation_table[15].status = status_conquered;
         ussr_may_declare = 0;
       },
       1},
      {"the Axis into Poland's region hexes on turn 2",
       [](sr_args& a) {
         axis(a);
         turn_number = 2;
         set_hex_owner(hex_map[a.col][a.row], 15);
         set_hex_flags(hex_map[a.col][a.row], flag_region);
       },
       0},
      {"airborne next to an enemy across a crossing",
       [](sr_args& a) {
         a.mode = sr_mode_airborne;
         a.unit_class = 4;
         hex_record& h = hex_map[a.col][a.row];
         h.terrain |= terrain_city;
         const int d = direction_to(a.col, a.row, 23, 20);
         // Direction d has its open side in bit d - 1 and its crossing in bit d + 5. For d = 2
         // this clears bit 1 and sets bit 7, so the two hexes touch across a crossing alone.
         h.terrain = (h.terrain & ~(1u << (d - 1))) | (1u << (d + 5));
         put(23, 20, kind_ground, 5);
       },
       0},
      {"a minor's counter outside its country",
       [](sr_args& a) { a.nationality = 20; },
       0},
      {"a minor's counter inside its country",
       [](sr_args& a) {
         a.nationality = 20;
         set_hex_owner(hex_map[a.col][a.row], 20);
       },
       1},
      {"Anglo-French cooperation: Britain into a French fortress",
       [](sr_args& a) {
         set_hex_controller(hex_map[a.col][a.row], 1);
         set_hex_landform(hex_map[a.col][a.row], landform_fortress);
       },
       0},
      {"the Western Allies off the Eastern land front",
       [](sr_args& a) { hex_map[a.col][a.row].terrain |= 1u << 13; },
       0},
      {"the Soviet Union on the Eastern land front",
       [](sr_args& a) {
         control_all(4);
         a.nation = a.nationality = 4;
         a.area = 4;
         hex_map[a.col][a.row].terrain |= 1u << 13;
       },
       1},
      {"ground without an overland path",
       [](sr_args& a) {
         pocket();
         a.col = 30;
         a.row = 20;
       },
       0},
      {"air without a path at 8 hexes",
       [](sr_args& a) {
         pocket();
         a.col = 30;
         a.row = 20;
         a.from_col = col_at_distance(8);
         air(a, 2);
       },
       1},
      {"air without a path at 9 hexes",
       [](sr_args& a) {
         pocket();
         a.col = 30;
         a.row = 20;
         a.from_col = col_at_distance(9);
         air(a, 2);
       },
       0},
      {"no route test",
       [](sr_args& a) {
         pocket();
         a.col = 30;
         a.row = 20;
         // The ring is still closed, so acceptance here shows that the path test was the one
         // refusing ground in the earlier pocket row.
         a.route = sr_route_none;
       },
       1},
      {"by sea without an escort fleet", [](sr_args& a) { a.route = sr_route_sea; }, 0},
  };
  for (const rule_case& c : cases) {
    SCOPED_TRACE(c.what);
    prepare();
    sr_args a;
    c.arrange(a);
    EXPECT_EQ(test(a), c.expected);
  }
}

TEST_F(RedeployRules, AirborneTestCountsEveryEnemyCounter) {
  sr_args a;
  a.mode = sr_mode_airborne;
  a.unit_class = 4;
  hex_map[a.col][a.row].terrain |= terrain_city;
  EXPECT_EQ(test(a), 1);
  // prepare set this to 0, so the 1 comes from the airborne call, which leaves the flag raised;
  // prepare and TearDown lower it again.
  EXPECT_EQ(ai_all_targets, 1);
}

// The hex tests the destination scans filter by: Britain at peace with Germany (whose land
// then counts as hostile) and at war with Hungary (whose counters then count as enemies).
TEST_F(RedeployRules, FrontSecondLineEscortAndIslandHexes) {
  struct hex_case {
    const char* what;
    void (*arrange)();
    // front looks at the hex's neighbours, second_line one step further: German land at (24,20),
    // two steps from (22,20), gives 0 and 1.
    int front, second_line;
  };
  static const hex_case cases[] = {
      {"quiet", [] {}, 0, 0},
      {"a neighbour held by Germany", [] { set_hex_controller(hex_map[23][20], 5); }, 1, 1},
      {"German land two steps away", [] { set_hex_controller(hex_map[24][20], 5); }, 0, 1},
      {"empty, a neighbour next to an enemy counter", [] { put(24, 20, kind_ground, 8); }, 1, 1},
      {"held, a neighbour next to an enemy counter",
       [] {
         put(24, 20, kind_ground, 8);
         // An own counter in the hex takes it off the front (1 becomes 0) while it stays in the
         // second line.
         put(22, 20, kind_ground, 2);
       },
       0, 1},
  };
  for (const hex_case& c : cases) {
    SCOPED_TRACE(c.what);
    prepare();
    // Clears the war that prepare declared, in both directions, so Germany counts through its land
    // and nation 8 through its counters.
    nation_table[2].relations[5] = nation_table[5].relations[2] = 0;
    war(2, 8);
    c.arrange();
    EXPECT_EQ(sr_front_hex(22, 20, 2, 2), c.front);
    EXPECT_EQ(sr_second_line_hex(22, 20, 2, 2), c.second_line);
  }

  prepare();
  set_water(22, 20, front_west);
  set_water(23, 20, front_med);
  put(22, 20, kind_naval, 2, 9);
  put(23, 20, kind_naval, 2, 9);
  // Nine factors in port carry 9 / 3 = 3; a fourth would need 12.
  EXPECT_EQ(port_can_escort(22, 20, 2, 3), 1);
  EXPECT_EQ(port_can_escort(22, 20, 2, 4), 0) << "three naval factors per factor carried";
  EXPECT_EQ(port_can_escort(23, 20, 2, 3), 0) << "off Britain's waters";

  // 255 lies beyond the columns and rows used here, so entries 1 and 2 are the ones that name a
  // hex on this board.
  iops_cols.fill(255);
  iops_rows.fill(255);
  iops_cols[1] = 22;
  iops_rows[1] = 20;
  iops_cols[2] = 25;
  iops_rows[2] = 25;
  set_hex_landform(hex_map[25][25], landform_island);
  EXPECT_EQ(area_has_enemy_island_hex(2, 1), 0);
  set_hex_controller(hex_map[25][25], 5);
  EXPECT_EQ(area_has_enemy_island_hex(2, 1), 1);
  iops_cols.fill(0);
  iops_rows.fill(0);
}

// Germany's North Africa limit with Malta full of Allied air: German ground stays out, a lent
// Italian air counter may still go as Italy's while Italy has SRs, and the test hands nothing
// back; the posted move does.
class AfricaLimit : public RedeployRules {
 protected:
  void SetUp() override {
    RedeployRules::SetUp();
    control_all(5);
    phasing_side = 2;
    for (int c = 15; c <= 25; ++c) {
      for (int r = 28; r <= 31; ++r) set_hex_owner(hex_map[c][r], 28);
    }
    // Comes after control_all(5), which would otherwise hand this hex to Germany.
    set_hex_controller(hex_map[19][32], 2);
    for (int i = 0; i < 4; ++i) put(19, 32, kind_air, 2, 5);
    hex_map[20][30].terrain |= terrain_city;
    lent = put(20, 24, kind_air, 6, 1);
    // A counter is lent when its nation differs from its nationality: Italian (6) by type, played
    // by Germany (5).
    lent->nation = 5;
  }
  sr_args move() const {
    sr_args a;
    a.col = 20;
    a.row = 30;
    a.from_col = 20;
    a.from_row = 24;
    a.nation = 5;
    a.area = 30;
    a.side = 2;
    a.mode = sr_mode_air;
    a.unit_class = 0;
    a.factors = 1;
    a.nationality = 6;
    a.empty_only = 0;
    return a;
  }
  unit_node* lent = nullptr;
};

TEST_F(AfricaLimit, LentItalianAirGoesAsItalysOnlyWhenPosted) {
  // Guards the setup: with a limit of 1 or more, the refusal of the one-factor ground unit below
  // would not show what it claims.
  ASSERT_LT(german_africa_limit(), 1);
  sr_args ground = move();
  ground.unit_class = 1;
  ground.nationality = 5;
  ground.mode = sr_mode_ground;
  EXPECT_EQ(test(ground), 0);

  EXPECT_EQ(test(move()), 1);
  EXPECT_EQ(lent->nation, 5) << "the test itself hands nothing back";

  post_sr_move(20, 24, 20, 30, 0);
  EXPECT_EQ(lent->nation, 6);
  // The post hands the counter back and queues two clicks, the source before the destination.
  EXPECT_EQ(queued_events(), (std::vector<std::string>{"hex 20,24", "hex 20,30"}));
  EXPECT_EQ(ai_sr_mode, 5);
}

TEST_F(AfricaLimit, NoHandBackWithoutItalianSrs) {
  // Index 6 is Italy. Without its SRs the same move that was accepted above is refused, and the
  // counter stays German.
  srs_left[6] = 0;
  EXPECT_EQ(test(move()), 0);
  EXPECT_EQ(africa_hand_back_due(20, 24, 20, 30), 0);
  EXPECT_EQ(lent->nation, 5);
}

}  // namespace
}  // namespace game
