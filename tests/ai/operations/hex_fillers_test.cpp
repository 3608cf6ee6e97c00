// The fillers, ring walkers and special steps of the computer's movement on one hostile hex
// and its rings: where units go, which modes a ring accepts, the capital garrison, the two
// hexes of area 30, and loops that must end when the rules refuse every move.
#include <gtest/gtest.h>

#include <functional>

#include "ai/operations/air_advance.h"
#include "ai/operations/exploitation.h"
#include "ai/operations/hex_fillers.h"
#include "ai/operations/routing_fixture.h"
#include "data/state.h"

namespace game {
namespace {

using namespace testing_support;

// The goal that most units carry and the fillers are called with; the cases that depend on the
// area bring their own.
constexpr int area = 1;

// A French hex at (24,14) holding a French unit; the listed hexes west of it lie 1, 2 and 3
// hexes away, and the German units wait at (20,14).
class HexFillers : public routing_test {
 public:
  void SetUp() override {
    routing_test::SetUp();
    front();
  }
  // Separate from SetUp because tests that run several cases rebuild the board with base_map,
  // which leaves no French target, and must then place it again.
  void front() {
    land(24, 14, france);
    put(24, 14, france, infantry, 0);
  }
  // Ordered from the target outwards, so an entry's index is its distance from (24,14). The
  // fillers receive it as parallel column and row arrays plus a count.
  const hex_list list{{24, 14}, {23, 14}, {22, 14}, {21, 14}, {20, 14}};
  // Compares the nation field, which can differ from the nation a unit was put with, as the
  // Hungarian unit further down shows.
  int units_at(int col, int row, int nation) const {
    int n = 0;
    for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) n += u->nation == nation ? 1 : 0;
    return n;
  }
};

// One unit starts at (20,14) with a counter of 1. The wrapper must bring it to column 23, 22 or 21
// for the first, second or third ring, lower the counter to 0 and leave the unit unselected.
TEST_F(HexFillers, EachWrapperFillsItsRing) {
  struct wrapper_case {
    const char* name;
    ring_step wrapper;
    bool armour;
    int ring_col;  // where the unit goes
  };
  const wrapper_case cases[] = {
      {"first ring, one infantry", fill_ring1_mode1, false, 23},
      {"first ring, infantry until full", fill_ring1_mode3, false, 23},
      {"first ring, armour and move", fill_ring1_mode4, true, 23},
      {"first ring, armour until full", fill_ring1_mode6, true, 23},
      {"first ring, one armour", fill_ring1_mode7, true, 23},
      {"second ring, one infantry", fill_ring2_mode1, false, 22},
      {"second ring, infantry until full", fill_ring2_mode3, false, 22},
      {"second ring, armour and move", fill_ring2_mode4, true, 22},
      {"second ring, armour until full", fill_ring2_mode6, true, 22},
      {"third ring, one infantry", fill_ring3_mode1, false, 21},
      {"third ring, armour and move", fill_ring3_mode4, true, 21},
  };
  for (const wrapper_case& c : cases) {
    SCOPED_TRACE(c.name);
    base_map();
    front();
    unit_node* u = put(20, 14, germany, c.armour ? armor : infantry, area);
    int counter = 1;
    c.wrapper(24, 14, area, germany, list.cols.data(), list.rows.data(), list.count, counter);
    EXPECT_TRUE(stands_at(u, c.ring_col, 14));
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(u->selected, 0);
    // Around a hex that is not hostile the wrapper does nothing.
    base_map();
    u = put(20, 14, germany, c.armour ? armor : infantry, area);
    counter = 1;
    c.wrapper(24, 14, area, germany, list.cols.data(), list.rows.data(), list.count, counter);
    EXPECT_TRUE(stands_at(u, 20, 14));
    EXPECT_EQ(counter, 1);
    EXPECT_TRUE(clicks.empty());
  }
}

// A unit that already stands in the ring uses up part of the counter, 2 to 1, and is marked as
// moved without a click. Mode 1 stops after that one unit, so the waiting one stays although the
// counter is not spent.
TEST_F(HexFillers, AUnitAlreadyInTheRingIsMarkedNotMoved) {
  unit_node* there = put(23, 14, germany, infantry, area);
  unit_node* waiting = put(20, 14, germany, infantry, area);
  int counter = 2;
  fill_ring1_mode1(24, 14, area, germany, list.cols.data(), list.rows.data(), list.count, counter);
  EXPECT_EQ(there->moved, 1);
  EXPECT_EQ(counter, 1);
  EXPECT_TRUE(stands_at(waiting, 20, 14));
  EXPECT_TRUE(clicks.empty());
}

// Shows the two ways a fill ends. With a counter of 5 and three units waiting, two enter, the hex
// is full and 3 remain on the counter. With a counter of 1, the first arrival ends it while the
// hex still has room.
TEST_F(HexFillers, LoopFillersFillUntilFullOrTheCounterIsSpent) {
  for (int i = 0; i < 3; ++i) put(20, 14, germany, infantry, area);
  int counter = 5;
  fill_ring1_mode3(24, 14, area, germany, list.cols.data(), list.rows.data(), list.count, counter);
  EXPECT_EQ(units_at(23, 14, germany), 2);  // the stacking limit
  EXPECT_EQ(counter, 3);
  // A spent counter stops the loop.
  base_map();
  front();
  for (int i = 0; i < 3; ++i) put(20, 14, germany, infantry, area);
  counter = 1;
  // This fills a given hex directly instead of going through a ring walker, and the same counter
  // rule applies.
  fill_hex_infantry(23, 14, area, germany, list.cols.data(), list.rows.data(), list.count, counter);
  EXPECT_EQ(units_at(23, 14, germany), 1);
  EXPECT_EQ(counter, 0);
}

// An infantry and an armour unit both wait within reach, so a mode that acted for either kind
// would show as a click, a changed counter or a moved mark.
TEST_F(HexFillers, UnsupportedRingModesDoNothing) {
  struct mode_case {
    int ring;
    int mode;
  };
  for (const mode_case c : {mode_case{1, 0}, mode_case{1, 8}, mode_case{2, 2}, mode_case{2, 5}, mode_case{2, 7},
                            mode_case{3, 2}, mode_case{3, 3}, mode_case{3, 6}, mode_case{3, 7}}) {
    SCOPED_TRACE(std::to_string(c.ring) + " " + std::to_string(c.mode));
    base_map();
    front();
    unit_node* inf = put(20, 14, germany, infantry, area);
    unit_node* arm = put(20, 14, germany, armor, area);
    int counter = 1;
    // The walkers take the nation first and the mode last, unlike the wrappers, which start with
    // the hex and have no mode argument.
    auto walker = c.ring == 1 ? fill_ring1 : c.ring == 2 ? fill_ring2 : fill_ring3;
    walker(germany, 24, 14, 1, area, list.cols.data(), list.rows.data(), list.count, counter, c.mode);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(inf->moved + arm->moved, 0);
  }
}

// In the last case the infantry at (23,14) steps back to (22,14) and the armour from (20,14) takes
// its place. Without infantry the armour stays put, unless it is turn 2 and the goal is not 15.
TEST_F(HexFillers, AttackSupportNeedsInfantryExceptOnTurnTwoOutsideArea15) {
  struct support_case {
    const char* name;
    int turn, goal;
    bool infantry_there;
    bool armour_arrives;
  };
  const support_case cases[] = {
      {"no infantry", 5, area, false, false},
      {"no infantry on turn 2", 2, area, false, true},
      {"no infantry on turn 2 in area 15", 2, 15, false, false},
      {"infantry there: it moves out and armour comes in", 5, area, true, true},
  };
  for (const support_case& c : cases) {
    SCOPED_TRACE(c.name);
    base_map();
    front();
    turn_number = c.turn;
    unit_node* inf = c.infantry_there ? put(23, 14, germany, infantry, c.goal) : nullptr;
    unit_node* arm = put(20, 14, germany, armor, c.goal);
    int counter = 1;
    fill_ring1_mode2(24, 14, c.goal, germany, list.cols.data(), list.rows.data(), list.count, counter);
    EXPECT_EQ(stands_at(arm, 23, 14), c.armour_arrives);
    // Only the arriving armour is charged to the counter, 1 to 0; the infantry stepping out costs
    // nothing.
    EXPECT_EQ(counter, c.armour_arrives ? 0 : 1);
    if (inf != nullptr) {
      EXPECT_TRUE(stands_at(inf, 22, 14));
    }
  }
  // Armour already moved beside the target: no more support for it.
  base_map();
  front();
  // The moved armour stands on the far side of the target, at (25,14). Everything else matches the
  // case above where support arrives, so this unit alone accounts for the refusal.
  put(25, 14, germany, armor, area)->moved = 2;
  put(23, 14, germany, infantry, area);
  unit_node* arm = put(20, 14, germany, armor, area);
  int counter = 1;
  fill_ring1_mode2(24, 14, area, germany, list.cols.data(), list.rows.data(), list.count, counter);
  EXPECT_TRUE(stands_at(arm, 20, 14));
}

// Three infantry already stand in the capital, and a garrison is formed by marking them as moved
// in place. Each marked unit is taken off the infantry counter, so a major's capital leaves 5 - 2
// = 3 and the conquered minor 5 - 1 = 4.
TEST_F(HexFillers, CapitalGarrisonByArea) {
  struct capital_case {
    const char* name;
    int goal;
    std::function<void()> build;
    int marked;
  };
  const capital_case cases[] = {
      {"a major's capital takes the stacking limit", 5, [] {}, 2},
      {"area 3 wants none", 3, [] {}, 0},
      {"area 39 wants none", 39, [] {}, 0},
      {"a nation held from the start wants none", 5, [] { nation_table[5].held_from_start = 1; }, 0},
      {"a conquered minor in 1944 wants one",
       20,
       [] {
         scenario = 3;
         nation_table[20].status = status_conquered;
         land(20, 14, 20, germany);
       },
       1},
  };
  for (const capital_case& c : cases) {
    SCOPED_TRACE(c.name);
    base_map();
    // Runs after base_map, so that the case's changes are made on the fresh board and are not
    // undone by it.
    c.build();
    unit_node* units[3];
    for (unit_node*& u : units) u = put(20, 14, germany, infantry, c.goal);
    const hex_list capital{{20, 14}, {21, 14}};
    // Both counters exceed the three units present, so the garrison rule decides how many are
    // marked, not a spent counter.
    int inf = 5;
    int arm = 5;
    move_to_capital(20, 14, c.goal, germany, capital.cols.data(), capital.rows.data(), capital.count, inf, arm);
    int marked = 0;
    for (const unit_node* u : units) marked += u->moved == 1 ? 1 : 0;
    EXPECT_EQ(marked, c.marked);
    EXPECT_EQ(inf, 5 - c.marked);
  }
}

// Two units wait beside each hex, so a step that forgot an earlier call would have a second one to
// send in.
TEST_F(HexFillers, Area30HexesTakeOneUnitEachPerStep) {
  for (int col = 15; col <= 28; ++col) {
    for (int row = 33; row <= 37; ++row) {
      land(col, row, germany);
    }
  }
  nation_table[italy].relations[germany] = relation_allied;
  // Units waiting near both hexes; two drivers (two majors) call the step in one movement step.
  unit_node* near_a[2] = {put(17, 34, germany, infantry, 30), put(17, 34, germany, infantry, 30)};
  unit_node* near_b[2] = {put(25, 36, italy, infantry, 30), put(25, 36, italy, infantry, 30)};
  const hex_list l30{{18, 34}, {26, 36}, {17, 34}, {25, 36}};
  // The caller owns these two marks and passes the same ones to every call. They go from 0 to 1
  // once a hex has its unit, and that carries the limit of one from driver to driver.
  std::int32_t hold_a = 0;
  std::int32_t hold_b = 0;
  int inf = 9;
  int arm = 9;
  for (int nation : {germany, italy, germany}) {
    hold_area30_hexes(nation, l30.cols.data(), l30.rows.data(), l30.count, inf, arm, hold_a, hold_b);
  }
  EXPECT_EQ(hold_a, 1);
  EXPECT_EQ(hold_b, 1);
  // The sum covers both nations because the rule limits the total in the hex, whoever supplied the
  // unit.
  EXPECT_EQ(units_at(18, 34, germany) + units_at(18, 34, italy), 1);
  EXPECT_EQ(units_at(26, 36, germany) + units_at(26, 36, italy), 1);
  // Either of the two waiting units may be the one chosen; the test does not fix which.
  EXPECT_TRUE(stands_at(near_a[0], 18, 34) || stands_at(near_a[1], 18, 34));
  EXPECT_TRUE(stands_at(near_b[0], 26, 36) || stands_at(near_b[1], 26, 36));
}

TEST_F(HexFillers, AMinorsUnitStaysOutOfAnotherCountry) {
  // Hungary's unit (not a minor ally) serves Germany's goal but may not leave Hungary.
  nation_table[12].setup_order = 2;
  land(20, 14, 12, germany);
  unit_node* u = put(20, 14, 12, infantry, area);
  // Set after put, so the unit acts for Germany while it remains a counter of nation 12. The
  // filler must respect where the unit comes from, not just whom it serves.
  u->nation = germany;
  int counter = 1;
  fill_ring1_mode1(24, 14, area, germany, list.cols.data(), list.rows.data(), list.count, counter);
  EXPECT_TRUE(stands_at(u, 20, 14));
  EXPECT_EQ(counter, 1);
  // The refusal must leave no planned route behind, in addition to leaving the unit and the
  // counter alone.
  EXPECT_EQ(move_plan, nullptr);
}

// With every move refused, each loop ends with its unit marked instead of taking it again.
TEST_F(HexFillers, LoopsEndWhenTheRulesRefuseEveryMove) {
  struct stall_case {
    const char* name;
    bool armour;
    // Each run starts one loop with the unit already placed at (20,14). Where there is a counter
    // it is 99, far more than one unit can use up, so the loop has to end for another reason.
    std::function<void(routing_test&, const hex_list&)> run;
  };
  const stall_case cases[] = {
      {"infantry until full", false,
       [](routing_test&, const hex_list& l) {
         int counter = 99;
         fill_hex_infantry(23, 14, area, germany, l.cols.data(), l.rows.data(), l.count, counter);
       }},
      {"armour until full, shown", true,
       [](routing_test&, const hex_list& l) {
         int counter = 99;
         fill_hex_armor_shown(23, 14, area, germany, l.cols.data(), l.rows.data(), l.count, counter);
       }},
      {"armour until full", true,
       [](routing_test&, const hex_list& l) {
         int counter = 99;
         fill_hex_armor(23, 14, area, germany, l.cols.data(), l.rows.data(), l.count, counter);
       }},
      {"a threatened beach", false,
       [](routing_test&, const hex_list& l) {
         set_hex_landform(hex_map[22][14], landform_beach);
         int counter = 99;
         protect_beach_hex(22, 14, area, germany, l.cols.data(), l.rows.data(), l.count, counter);
       }},
      {"exploiters of a hex", true,
       [](routing_test&, const hex_list& l) {
         // The unit on top of (20,14) is given the mission and supply state for this case here, so
         // run may be called only after the unit has been put there.
         hex_map[20][14].units->mission = 3;
         hex_map[20][14].units->supply = supply_combat_first;
         exploit_from_hex(20, 14, area, germany, l.cols.data(), l.rows.data(), l.count);
       }},
  };
  for (const stall_case& c : cases) {
    SCOPED_TRACE(c.name);
    base_map();
    front();
    refuse_moves = true;
    // A loop that kept choosing the same refused unit would go on clicking up to this bound, which
    // the check of stalled is there to catch.
    click_bound = 60;
    unit_node* u = put(20, 14, germany, c.armour ? armor : infantry, area);
    c.run(*this, list);
    EXPECT_FALSE(stalled);
    EXPECT_EQ(u->moved, 1);
    EXPECT_EQ(u->selected, 0);
    // Some click must have been made; otherwise a loop that never tried a move would pass the
    // checks above it.
    EXPECT_FALSE(clicks.empty());
  }
  // The air advance marks the unit it handled, also when its base holds nothing to mark.
  base_map();
  front();
  refuse_moves = true;
  click_bound = 60;
  // The city bit is added to the terrain value, so the bits already set for the hex are kept.
  hex_map[21][14].terrain |= terrain_city;
  unit_node* plane = put(19, 14, germany, air, area, kind_air);
  // The key hex is held and faces the enemy, so the chosen base is not refined.
  const hex_list bases{{23, 14}, {21, 14}};
  advance_air(area, germany, bases.cols.data(), bases.rows.data(), bases.count, 1);
  EXPECT_FALSE(stalled);
  EXPECT_EQ(plane->moved, 1);
  // The plane's hex is clicked, then the base at (21,14), and after the refusal the plane's own
  // hex again. There is no second attempt, because the plane is marked as moved.
  EXPECT_EQ(clicks, (std::vector<std::string>{"19,14", "21,14", "19,14"}));
}

}  // namespace
}  // namespace game
