// The computer's area queries: sides, who may serve where, the nation standing for an area,
// the minimum defence and the ground sums' bounds.
#include <gtest/gtest.h>

#include "ai/operations/sea_zones.h"
#include "ai/strategy/area_queries.h"
#include "ai/strategy/areas.h"
#include "ai/strategy/goals.h"
#include "data/memory.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"

namespace game {
namespace {

// Builds a small world by hand and asks the area queries about it: whose side an area is on, who
// may operate there, which nation stands for it, how strong its minimum defence is and which
// ground units a sum takes in. SetUp clears the tables, aligns nations 1 to 4 and 41 with side 1
// and nations 5 and 6 with side 2, and the helpers then write straight into nation_table and
// hex_map. The answers also depend on globals such as phasing_side, turn_number and
// ussr_may_declare. Changes pile up within a test and later expectations rest on earlier ones, so
// the order of statements matters.
class AreaQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    free_all_game_data();
    // Reset by hand here and again in TearDown, so that totals set by one test do not reach the
    // next.
    sea_zone_factors = {};
    ussr_may_declare = 0;
    phasing_side = 1;
    turn_number = 5;
    for (int n : {1, 2, 3, 4, 41}) align(n, 1);
    for (int n : {5, 6}) align(n, 2);
  }
  void TearDown() override {
    free_all_game_data();
    sea_zone_factors = {};
    ussr_may_declare = 0;
  }
  static nation_record& nation(int n) { return nation_table[static_cast<std::size_t>(n)]; }
  static void align(int n, int a) { nation(n).setup_order = static_cast<std::uint8_t>(a); }
  // Value 1 marks war and goes into both nations' rows, so the war is seen from either side. Value
  // 2, which some tests write directly, marks an alliance and is written in one row alone.
  static void war(int a, int b) {
    nation(a).relations[static_cast<std::size_t>(b)] = 1;
    nation(b).relations[static_cast<std::size_t>(a)] = 1;
  }
  static void conquer(int n, int by) {
    nation(n).status = status_conquered;
    nation(n).controller = static_cast<std::uint8_t>(by);
  }
  // A playable hex with an owner, a controller and land fronts.
  static void land(int col, int row, int owner, int controller, int fronts) {
    hex_record& h = hex_map[col][row];
    set_hex_landform(h, landform_clear);
    set_hex_owner(h, owner);
    set_hex_controller(h, controller);
    // The land fronts occupy bits 12 to 15 of the terrain word. They are cleared first, so a
    // second call on the same hex replaces its fronts instead of adding to them; a value above 15
    // would spill into the bits above.
    h.terrain = (h.terrain & ~(0xFu << 12)) | (static_cast<std::uint32_t>(fronts) << 12);
  }
  counter_type infantry{nullptr, 3, 3, class_infantry, 0, 0};
  // Pushes the counter at the head of the hex's list, so the last one put is the first one read.
  // Nationality and controlling nation are given apart, because some sums go by the controller.
  // The counter points at the fixture's own infantry record, which outlives it: TearDown runs
  // before the fixture's members are destroyed.
  void put(int col, int row, int nationality, int controller) {
    unit_node* u = new_record<unit_node>(12);
    u->kind = kind_ground;
    u->nationality = static_cast<std::uint8_t>(nationality);
    u->nation = static_cast<std::uint8_t>(controller);
    u->type_rec = &infantry;
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
  }
};

TEST_F(AreaQueries, SideOfAnArea) {
  static constexpr int soviet_hexes[7][2] = {{31, 9},  {34, 14}, {33, 16}, {39, 13},
                                             {42, 17}, {37, 20}, {42, 20}};
  struct row {
    const char* name;
    int area;
    int first_controller;    // of the first of area 3's hexes
    int other_controllers;   // of the six others
    int expected;
  };
  // Two holders that belong to neither side, for the third row: nation 40 with alignment 7 and
  // nation 20 with alignment 0.
  align(40, 7);
  align(20, 0);
  const row rows[] = {
      {"area 3 all Allied", 3, 4, 2, 1},
      {"area 3 all Axis", 3, 5, 6, 2},
      {"area 3 one alignment-7 holder, six neutral", 3, 40, 20, 0},
      {"area 3 mixed majors", 3, 5, 4, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // What must agree is the alignment of the seven controllers, not the nation. In the first row
    // nations 4 and 2 hold the hexes and the answer is 1, while 5 and 4 in the last row give 0.
    for (int i = 0; i < 7; ++i) {
      set_hex_controller(hex_map[soviet_hexes[i][0]][soviet_hexes[i][1]],
                         i == 0 ? r.first_controller : r.other_controllers);
    }
    EXPECT_EQ(get_area_side(r.area), r.expected);
  }
  // A neutral at war with an Allied major and with Germany counts as Allied.
  align(9, 0);
  // War with nation 2 alone would put the neutral on the Axis side; the war with Germany added
  // next outweighs it.
  war(9, 2);
  war(9, 5);
  EXPECT_EQ(get_area_side(9), 1);
  // The areas read from one fixed hex.
  const struct { int area, col, row; } fixed[] = {{41, 29, 3}, {42, 34, 7}, {36, 19, 32}, {25, 4, 26}, {23, 34, 32}};
  for (const auto& f : fixed) {
    // The controller alone is changed between the two checks, from nation 5 to nation 2, and the
    // area's side follows it.
    set_hex_controller(hex_map[f.col][f.row], 5);
    EXPECT_EQ(get_area_side(f.area), 2) << f.area;
    set_hex_controller(hex_map[f.col][f.row], 2);
    EXPECT_EQ(get_area_side(f.area), 1) << f.area;
  }
}

TEST_F(AreaQueries, WhoMayServeInAnArea) {
  align(12, 7);
  align(16, 7);
  align(40, 7);
  land(29, 3, 4, 4, front_east);   // area 41's key hex
  land(33, 38, 30, 2, front_med);  // area 30's key hex
  land(19, 32, 36, 2, front_med);  // area 36's key hex
  land(26, 15, 39, 39, front_east);
  land(34, 7, 4, 4, front_east);   // area 42's key hex
  struct pair_case {
    int nation, area, expected;
    const char* why;
  };
  const pair_case cases[] = {
      {41, 41, 0, "the Free French rule decides area 41: its key hex is only on the East front"},
      {2, 41, 0, "Britain: not on the West or Mediterranean front"},
      {4, 41, 1, "the Soviet Union: East front"},
      {2, 2, 1, "own area"},
      {2, 0, 1, "area 0"},
      {9, 9, 0, "a nation of alignment 0"},
      {2, 30, 1, "Britain in the Mediterranean"},
      {3, 30, 0, "the United States in the Mediterranean while Britain stands"},
      {1, 36, 0, "France barred where Britain holds the key hex"},
      {6, 30, 1, "Italy in the Mediterranean"},
      {6, 39, 0, "Italy off the Mediterranean"},
      {12, 20, 1, "nation 12's list"},
      {12, 30, 0, "nation 12 outside its list"},
      {16, 42, 1, "nation 16's list"},
      {40, 40, 1, "Vichy France in its own area"},
      {40, 30, 0, "Vichy France allied with nobody"},
      {5, 39, 1, "Germany"},
  };
  for (const pair_case& c : cases) {
    EXPECT_EQ(may_operate_in_nation(c.nation, c.area), c.expected) << c.why;
  }
  EXPECT_EQ(may_operate_in_nation(1, 30), 0);  // Britain holds the key hex of a barred area
  // The owner was nation 30 from the start; moving just the controller from 2 to 30 lifts the bar
  // on France.
  set_hex_controller(hex_map[33][38], 30);
  EXPECT_EQ(may_operate_in_nation(1, 30), 1);  // then as Britain
  // Britain stays conquered for the rest of the test, so the cases that need it standing come
  // first. The same question for nation 3 gave 0 in the table.
  conquer(2, 5);
  EXPECT_EQ(may_operate_in_nation(3, 30), 1);  // the United States once Britain is conquered
  // Germany in the Mediterranean while Italy is not its ally and stands.
  EXPECT_EQ(may_operate_in_nation(5, 30), 0);
  // Germany and Italy shared alignment 2 all along, and that was not enough. The alliance mark in
  // Italy's row towards Germany turns the answer.
  nation(6).relations[5] = 2;
  EXPECT_EQ(may_operate_in_nation(5, 30), 1);
  // Britain barred from area 8 while the Soviet Union and Germany fight, wherever it lies.
  land(40, 25, 8, 8, front_med);
  int col = 0;
  int row = 0;
  // The key hex is looked up, since the front that counts is the one of that hex. A negative
  // column means that the area has no such hex, and the checks are then left out.
  ai_target_hex(8, col, row);
  if (col >= 0) {
    land(col, row, 8, 8, front_med);
    EXPECT_EQ(may_operate_in_nation(2, 8), 1);
    // Nothing else changes between the two British checks, so the war between nations 4 and 5 is
    // what bars Britain; the Soviet Union itself is still admitted.
    war(4, 5);
    EXPECT_EQ(may_operate_in_nation(2, 8), 0);
    EXPECT_EQ(may_operate_in_nation(4, 8), 1);
  }
}

TEST_F(AreaQueries, TheNationThatStandsForAnArea) {
  land(19, 32, 2, 2, front_med);
  land(29, 3, 4, 4, front_east);
  struct row {
    int area, expected;
    const char* why;
  };
  phasing_side = 1;
  const row rows[] = {
      {3, 4, "area 3 is the Soviet Union's"},
      {40, 1, "Vichy France stands for France while France stands"},
      {30, 29, "area 30 is area 29 while the Allies phase"},
      {36, 2, "the owner of (19,32)"},
      {41, 4, "the owner of (29,3)"},
      {9, 9, "itself"},
  };
  for (const row& r : rows) EXPECT_EQ(get_effective_nation(r.area), r.expected) << r.why;
  phasing_side = 2;
  EXPECT_EQ(get_effective_nation(30), 30);
  // From here each change hands an area over for another reason: conquest gives area 9 to its
  // controller, war with the Soviet Union gives area 39 to nation 4, and an alliance gives nation
  // 12 to Germany.
  conquer(9, 5);
  EXPECT_EQ(get_effective_nation(9), 5);
  war(4, 39);
  EXPECT_EQ(get_effective_nation(39), 4);
  nation(12).relations[5] = 2;
  EXPECT_EQ(get_effective_nation(12), 5);
  // With France conquered, area 40 stands for itself and does not pass to France's controller,
  // nation 5.
  conquer(1, 5);
  EXPECT_EQ(get_effective_nation(40), 40);
}

TEST_F(AreaQueries, MinimumDefenceByFormulaGroup) {
  // Allied totals 0..3, Axis totals 4..7.
  sea_zone_factors = {18, 9, 13, 7, 36, 27, 30, 20};
  struct row {
    const char* name;
    int phasing, area, ussr_declares, turn, expected;
  };
  // Expected values are spelled out as the formula, and each division drops its remainder on its
  // own. The first row is 2 + 1 + 9 = 12; for area 36 the total of 7 vanishes in 7 / 12 and the
  // constant 1 remains.
  const row rows[] = {
      {"area 1, Axis phasing: Allied West and Mediterranean", 2, 1, 0, 5, 13 / 6 + 7 / 6 + 9},
      {"area 1, Allies phasing: Axis totals", 1, 1, 0, 5, 30 / 6 + 20 / 6 + 6},
      {"area 2, Axis phasing", 2, 2, 0, 5, 13 / 6 + 3},
      {"area 2, Allies phasing", 1, 2, 0, 5, 30 / 3 + 12},
      {"area 15 before the Soviet Union may declare", 1, 15, 0, 5, 18},
      {"area 15 after", 1, 15, 1, 5, 3},
      {"area 7, Allies phasing: as area 15", 1, 7, 1, 5, 3},
      {"area 7, Axis phasing", 2, 7, 0, 5, 3},
      {"area 5 on turn 2", 2, 5, 0, 2, 16},
      {"area 5 later", 2, 5, 0, 3, 13 / 6 + 18 / 6 + 6},
      {"area 16 before", 1, 16, 0, 5, 27 / 9 + 1},
      {"area 23 truncates", 1, 23, 0, 5, 20 / 18},
      {"area 13, Allies phasing: as area 17", 1, 13, 0, 5, 30 / 9 + 20 / 9},
      {"area 36, Axis phasing", 2, 36, 0, 5, 7 / 12 + 1},
      {"area 41", 1, 41, 0, 5, 3},
      {"area 22", 1, 22, 0, 5, 0},
      {"no area", 1, 43, 0, 5, 0},
  };
  for (const row& r : rows) {
    phasing_side = r.phasing;
    ussr_may_declare = r.ussr_declares;
    turn_number = r.turn;
    EXPECT_EQ(get_min_defence_level(r.area), r.expected) << r.name;
  }
  // Turn 5 and ussr_may_declare 0 are left over from the last row. Area 41 gave 3 in the table
  // with the Allies phasing; here both the conquest and the phasing side differ.
  conquer(4, 5);
  phasing_side = 2;
  EXPECT_EQ(get_min_defence_level(4), 45);
  EXPECT_EQ(get_min_defence_level(41), 0);
}

TEST_F(AreaQueries, GroundSumsKeepTheirBounds) {
  land(0, 8, 2, 2, front_west);
  land(10, 0, 2, 2, front_west);
  land(10, 5, 2, 2, front_west);
  land(10, 13, 2, 2, front_med);
  put(0, 8, 2, 2);    // column 0: never counted
  put(10, 0, 2, 2);   // row 0: never counted
  put(10, 5, 2, 2);
  put(10, 5, 6, 5);   // Italian, controlled by Germany
  put(10, 13, 2, 2);  // area 2 below row 12
  // A counter is worth 3 here. On the West front that leaves the British one at (10,5); adding the
  // Mediterranean brings in (10,13) and makes 6.
  EXPECT_EQ(sum_side_ground_in_fronts(front_west, 1), 3);
  EXPECT_EQ(sum_side_ground_in_fronts(front_west | front_med, 1), 6);
  EXPECT_EQ(sum_nation_ground_in_area(2, 2), 3);
  // The Italian counter is summed under nation 5, which controls it, and not under its
  // nationality.
  EXPECT_EQ(sum_nation_ground_in_area(2, 5), 3);
  // The box includes its lower bounds and leaves out its upper ones, so 11 and 14 are needed to
  // reach (10,13). The counters in row 0 and column 0 stay out even though the box covers them.
  EXPECT_EQ(sum_aligned_ground_in_box(0, 11, 0, 14, 1), 6);
  EXPECT_EQ(sum_aligned_ground_in_box(0, 10, 0, 40, 1), 0);   // column 10 left out
  EXPECT_EQ(sum_aligned_ground_in_box(10, 11, 5, 13, 1), 3);  // row 13 left out
  EXPECT_EQ(sum_aligned_ground_in_box(10, 11, 5, 6, 2), 3);   // the Italian's alignment
}

TEST_F(AreaQueries, WarTargetsOfThePlans) {
  align(39, 0);
  EXPECT_EQ(ai_may_attack_nation(5, 39), 0);  // area 39 neutral
  // Area 39's key hex goes to Germany and the area is aligned with side 2, so that the Soviet
  // Union has an Axis area to attack.
  set_hex_controller(hex_map[26][15], 5);
  align(39, 2);
  EXPECT_EQ(ai_may_attack_nation(4, 39), 1);
  war(4, 39);
  EXPECT_EQ(ai_may_attack_nation(4, 39), 0);  // already at war with it
  // War has the opposite effect here: it ended the Soviet case above, but Italy needs it before it
  // may attack France. Germany passes without one.
  EXPECT_EQ(ai_may_attack_nation(6, 1), 0);
  war(6, 1);
  EXPECT_EQ(ai_may_attack_nation(6, 1), 1);
  EXPECT_EQ(ai_may_attack_nation(5, 1), 1);
  EXPECT_EQ(ai_may_target_nation(4), 0);
  ussr_may_declare = 1;
  EXPECT_EQ(ai_may_target_nation(4), 1);
}

TEST_F(AreaQueries, ReleasingAGoalKeepsTheMinorsMarks) {
  align(12, 7);
  put(10, 5, 5, 5);
  // Since put adds at the head, the list reads Italian, nation 12, German, and the checks at the
  // end walk it in that order.
  put(10, 5, 12, 12);
  put(10, 5, 6, 6);
  for (unit_node* u = hex_map[10][5].units; u != nullptr; u = u->next) u->axis_goal = 7;
  hex_map[10][5].units->axis_goal = 8;  // the Italian serves another goal
  // Side 2 and goal 7. The goal number and nation 12's alignment 7 are unrelated values that
  // happen to be equal.
  release_goal_units(2, 7);
  const unit_node* italian = hex_map[10][5].units;
  EXPECT_EQ(italian->axis_goal, 8);
  EXPECT_EQ(italian->next->axis_goal, 7);        // alignment 7 keeps its mark
  EXPECT_EQ(italian->next->next->axis_goal, 0);  // Germany's unit is released
}

}  // namespace
}  // namespace game
