// Hex geometry, the map mask, hex names, stack moves and the random generator.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/geometry.h"
#include "data/memory.h"
#include "data_fixture.h"

namespace game {
namespace {

using testing_support::data_test;

// Every grid position carries a landform, so that only the map outline decides validity.
void fill_landforms() {
  // hex_map is indexed by column first, then row, so the outer loop runs over columns.
  for (auto& column : hex_map) {
    for (hex_record& hex : column) set_hex_landform(hex, landform_clear);
  }
}

class Geometry : public data_test {};

TEST_F(Geometry, StepInEveryDirectionAtBothRowParities) {
  struct step_case {
    int col, row, direction, want_col, want_row;
  };
  // Odd rows lie half a hex further right. A diagonal step from an odd row therefore goes to the
  // same column or the next one, and from an even row to the same column or the one before.
  // North-east (1) of (10, 5) is (11, 4), but of (10, 4) it is (10, 3). Directions run clockwise
  // from there to north-west (6).
  const step_case cases[] = {
      // odd row 5
      {10, 5, 1, 11, 4}, {10, 5, 2, 11, 5}, {10, 5, 3, 11, 6},
      {10, 5, 4, 10, 6}, {10, 5, 5, 9, 5},  {10, 5, 6, 10, 4},
      // even row 4
      {10, 4, 1, 10, 3}, {10, 4, 2, 11, 4}, {10, 4, 3, 10, 5},
      {10, 4, 4, 9, 5},  {10, 4, 5, 9, 4},  {10, 4, 6, 9, 3},
      // other directions leave the position
      {10, 4, 0, 10, 4}, {10, 4, 7, 10, 4}, {10, 5, -1, 10, 5},
  };
  for (const step_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.col << ", " << c.row << ") dir " << c.direction);
    // step_hex changes the position in place, so it works on copies and the case keeps its start
    // values.
    int col = c.col, row = c.row;
    step_hex(col, row, c.direction);
    EXPECT_EQ(col, c.want_col);
    EXPECT_EQ(row, c.want_row);
  }
}

TEST_F(Geometry, DistancesFollowTheDiagonalWalk) {
  struct distance_case {
    int col1, row1, col2, row2, want;
  };
  // The walk first covers the rows diagonally, gaining a column on every second step, then goes
  // straight along the row. (30, 20) to (10, 10) takes 10 diagonal steps that also cover 5
  // columns, and the other 15 columns make 25. For (0, 39) to (50, 0) the 39 row steps gain 20
  // columns, since the start row is odd, and 30 more make 69.
  const distance_case cases[] = {
      {7, 7, 7, 7, 0},  {0, 0, 1, 1, 2},    {5, 0, 6, 10, 10}, {10, 4, 10, 3, 1},
      {10, 5, 11, 4, 1}, {10, 4, 20, 4, 10}, {20, 4, 10, 4, 10}, {30, 20, 10, 10, 25},
      {10, 10, 30, 20, 25}, {0, 39, 50, 0, 69},
  };
  for (const distance_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.col1 << ", " << c.row1 << ") to (" << c.col2
                                    << ", " << c.row2 << ")");
    EXPECT_EQ(hex_distance(c.col1, c.row1, c.col2, c.row2), c.want);
  }
  // Every neighbour is one step away, at both parities.
  for (int row : {4, 5}) {
    for (int d = 1; d <= 6; ++d) {
      int col = 10, r = row;
      step_hex(col, r, d);
      EXPECT_EQ(hex_distance(10, row, col, r), 1) << "row " << row << " dir " << d;
    }
  }
}

TEST_F(Geometry, DirectionToFindsOnlyValidNeighbours) {
  fill_landforms();
  // One even and one odd row in the middle of the map, where all six neighbours are valid, so
  // direction_to has to give back the direction that step_hex took.
  for (int row : {20, 21}) {
    for (int d = 1; d <= 6; ++d) {
      int col = 25, r = row;
      step_hex(col, r, d);
      EXPECT_EQ(direction_to(25, row, col, r), d) << "row " << row << " dir " << d;
    }
  }
  // 0 means "no neighbour", both for the hex itself and for one two columns away.
  EXPECT_EQ(direction_to(25, 20, 25, 20), 0);
  EXPECT_EQ(direction_to(25, 20, 27, 20), 0);
  // (7, 0) is off the map's ragged edge, so it is nobody's neighbour.
  EXPECT_EQ(direction_to(8, 0, 7, 0), 0);
}

TEST_F(Geometry, MapMaskFollowsTheRaggedEdge) {
  fill_landforms();
  struct mask_case {
    int col, row, want;
  };
  // Most cases stand in pairs on the two sides of the outline, such as (40, 33) on the map and
  // (41, 33) off it. The last three lie outside the 51 x 40 grid, where no hex record exists to be
  // looked at.
  const mask_case cases[] = {
      {50, 1, 0},  {50, 0, 1},  {49, 1, 1},  {15, 17, 0}, {16, 18, 0}, {14, 17, 1},
      {17, 18, 1}, {7, 0, 0},   {8, 0, 1},   {6, 1, 0},   {7, 3, 1},   {3, 4, 0},
      {4, 10, 1},  {0, 11, 1},  {0, 27, 1},  {46, 28, 0}, {45, 28, 1}, {44, 29, 1},
      {45, 29, 0}, {6, 30, 0},  {11, 30, 0}, {5, 30, 1},  {12, 30, 1}, {5, 31, 0},
      {4, 31, 1},  {11, 32, 0}, {12, 32, 1}, {45, 32, 1}, {46, 32, 0}, {11, 33, 0},
      {40, 33, 1}, {41, 33, 0}, {40, 39, 1}, {-1, 20, 0}, {51, 20, 0}, {20, 40, 0},
  };
  for (const mask_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.col << ", " << c.row << ")");
    EXPECT_EQ(is_valid_hex(c.col, c.row), c.want);
  }
  // Landform 0 is off the map everywhere; the search mask keeps Switzerland's positions.
  set_hex_landform(hex_map[20][20], landform_impassable);
  EXPECT_EQ(is_valid_hex(20, 20), 0);
  EXPECT_EQ(on_search_map(20, 20), 0);
  // is_valid_hex refuses (15, 17) in the table above although its landform is set, while the
  // search mask accepts it. (50, 1) is refused by both.
  EXPECT_EQ(on_search_map(15, 17), 1);
  EXPECT_EQ(on_search_map(50, 1), 0);
}

TEST_F(Geometry, HexNamesBothWays) {
  struct name_case {
    const char* letters;
    const char* number;
    int row, col;
  };
  // The column is number - 16 + row / 2: "C 20" is row 2, so 20 - 16 + 1 = 5. Doubled letters go
  // on after Z, so AA is row 26 and NN row 39, the last one. "A 1" gives column -15, so a name
  // that is accepted need not lie on the map.
  const name_case good[] = {
      {"C", "20", 2, 5},  {"A", "16", 0, 0},   {"A", "66", 0, 50}, {"Z", "15", 25, 11},
      {"AA", "5", 26, 2}, {"NN", "20", 39, 23}, {"S", "22", 18, 15}, {"A", "1", 0, -15},
  };
  for (const name_case& c : good) {
    SCOPED_TRACE(testing::Message() << c.letters << " " << c.number);
    int row = -7, col = -7;
    ASSERT_TRUE(hex_name_to_rowcol(c.letters, c.number, row, col));
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(col, c.col);
    // A negative column has no record in hex_map, so the way back to a name is tried only for the
    // others. For (5, 2) the label number is 5 - 1 + 16 = 20.
    if (c.col >= 0) {
      // The printed name comes from the hex's labels, which the map gives by the same rule.
      hex_record& hex = hex_map[c.col][c.row];
      hex.label_letter = static_cast<std::uint8_t>(c.row + 1);
      hex.label_number = static_cast<std::uint8_t>(c.col - c.row / 2 + 16);
      EXPECT_EQ(hex_name(c.col, c.row), std::string(c.letters) + c.number);
    }
  }
  // Refused are lower case, two different letters, more than two letters, empty parts, signs,
  // trailing characters and a number too large for an int. OO would be row 40, one past the last,
  // and "A 67" column 51.
  const name_case bad[] = {
      {"c", "20", 0, 0},  {"AB", "5", 0, 0},  {"OO", "5", 0, 0},  {"AAA", "5", 0, 0},
      {"", "5", 0, 0},    {"C", "", 0, 0},    {"C", "2x", 0, 0},  {"C", "-3", 0, 0},
      {"C", "+3", 0, 0},  {"C", "99999999999", 0, 0}, {"A", "67", 0, 0},  {"A", "15", 0, 0},
      {"1", "20", 0, 0},  {"A", "0", 0, 0},
  };
  for (const name_case& c : bad) {
    SCOPED_TRACE(testing::Message() << "'" << c.letters << "' '" << c.number << "'");
    // -7 is a value no good case produces, so finding it afterwards shows that a refused name
    // leaves both outputs alone.
    int row = -7, col = -7;
    EXPECT_FALSE(hex_name_to_rowcol(c.letters, c.number, row, col));
    EXPECT_EQ(row, -7);
    EXPECT_EQ(col, -7);
  }
  // The argument is the label stored in the hex, which counts from 1, so it is one more than the
  // row.
  EXPECT_EQ(hex_row_letters(1), "A");
  EXPECT_EQ(hex_row_letters(26), "Z");
  EXPECT_EQ(hex_row_letters(27), "AA");
  EXPECT_EQ(hex_row_letters(40), "NN");
}

TEST_F(Geometry, SpecialBlock) {
  // The block is 17 hexes: columns 13 and 14 in rows 18 to 21, columns 11 and 12 in rows 17 to 20,
  // and (10, 19) alone. The loop asks about every grid position, so a hex too many fails as well
  // as one too few.
  const std::set<std::pair<int, int>> block = {
      {13, 18}, {13, 19}, {13, 20}, {13, 21}, {14, 18}, {14, 19}, {14, 20}, {14, 21},
      {11, 17}, {11, 18}, {11, 19}, {11, 20}, {12, 17}, {12, 18}, {12, 19}, {12, 20}, {10, 19}};
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      EXPECT_EQ(in_special_block(col, row), block.count({col, row}) ? 1 : 0)
          << "(" << col << ", " << row << ")";
    }
  }
}

// Three counters on one hex, A on top.
class Stacks : public data_test {
 protected:
  void SetUp() override {
    // The base set-up has to run first: it frees the game data, and with it the map and the stack
    // built below.
    data_test::SetUp();
    fill_landforms();
    // Each counter is put in front of the list, so counting down leaves units[0] on top, then
    // units[1] and units[2].
    for (int i = 2; i >= 0; --i) {
      units[i] = new_record<unit_node>(12);
      units[i]->kind = kind_ground;
      units[i]->next = hex_map[20][20].units;
      hex_map[20][20].units = units[i];
    }
  }
  // Lists the counters from top to bottom by following next from the hex's head pointer, so one
  // comparison checks both the members and their order.
  std::vector<unit_node*> order(int col, int row) {
    std::vector<unit_node*> list;
    for (unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) list.push_back(u);
    return list;
  }
  unit_node* units[3] = {};
};

TEST_F(Stacks, RotateMovesTheLastCounterToTheTop) {
  // The result is the new top counter, and null for an empty hex. A lone counter is first and last
  // at once, so it must come back with next still null and not linked to itself.
  EXPECT_EQ(rotate_stack(20, 20), units[2]);
  EXPECT_EQ(order(20, 20), (std::vector<unit_node*>{units[2], units[0], units[1]}));
  EXPECT_EQ(rotate_stack(21, 21), nullptr);
  unit_node* lone = new_record<unit_node>(12);
  hex_map[21][21].units = lone;
  EXPECT_EQ(rotate_stack(21, 21), lone);
  EXPECT_EQ(lone->next, nullptr);
}

TEST_F(Stacks, BringToTopFindsTheCounterOrLeavesTheOrder) {
  EXPECT_EQ(bring_unit_to_top(units[1], 20, 20), 1);
  EXPECT_EQ(hex_map[20][20].units, units[1]);
  const std::vector<unit_node*> before = order(20, 20);
  // A counter that was never linked into the map. The call returns 0 for it and leaves the stack
  // in its order; on an empty hex the answer is 0 too.
  unit_node stranger;
  EXPECT_EQ(bring_unit_to_top(&stranger, 20, 20), 0);
  EXPECT_EQ(order(20, 20), before);
  EXPECT_EQ(bring_unit_to_top(&stranger, 22, 22), 0);
}

// At namespace scope because the hook functions capture nothing and could not reach a local. It
// outlives a test, so the test clears it first.
std::vector<std::string> screen_calls;

TEST_F(Stacks, MoveTopUnitRelinksCountsAndShowsBothHexes) {
  screen_calls.clear();
  data_hooks.redraw_hex = [](int c, int r) {
    screen_calls.push_back("redraw " + std::to_string(c) + "," + std::to_string(r));
  };
  data_hooks.make_hex_visible = [](int c, int r) {
    screen_calls.push_back("show " + std::to_string(c) + "," + std::to_string(r));
  };
  units[0]->moved = 2;
  // The cost is added to what the counter has already used: 2 + 3 = 5. The midpoint is the average
  // of both ends, (20 + 24) / 2 = 22 and (20 + 22) / 2 = 21.
  EXPECT_EQ(move_top_unit_cost(20, 20, 24, 22, 3), 1);
  EXPECT_EQ(order(20, 20), (std::vector<unit_node*>{units[1], units[2]}));
  EXPECT_EQ(order(24, 22), (std::vector<unit_node*>{units[0]}));
  EXPECT_EQ(units[0]->moved, 5);
  // A long move shows its midpoint first; the start hex is redrawn while no neighbour of it
  // is in view.
  EXPECT_EQ(screen_calls, (std::vector<std::string>{"show 22,21", "redraw 20,20", "redraw 20,20",
                                                    "show 24,22", "redraw 24,22"}));
  // There is no counter on the start hex, so nothing moves and the result is 0.
  EXPECT_EQ(move_top_unit(30, 30, 31, 30), 0);

  // A direction move of a counter that is not on top brings it up first.
  EXPECT_EQ(move_unit_dir_cost(units[2], 20, 20, 2, 1), 1);
  EXPECT_EQ(order(21, 20), (std::vector<unit_node*>{units[2]}));
  EXPECT_EQ(units[2]->moved, 1);
  // A counter that is not in the hex moves nothing, not even the top counter.
  unit_node stranger;
  EXPECT_EQ(move_unit_dir(&stranger, 20, 20, 2), 0);
  EXPECT_EQ(order(20, 20), (std::vector<unit_node*>{units[1]}));
}

TEST_F(Stacks, MoveUnitIntoTheBoxGoesToItsSlot) {
  counter_type armor;
  armor.ground_class = class_armor;
  // The slot depends on the ground class, which is read through type_rec, so the counter needs a
  // type before it is moved.
  units[1]->type_rec = &armor;
  for (int col = 0; col < 3; ++col) {
    for (int row = 0; row < 3; ++row) set_hex_owner(hex_map[col][row], 3);
  }
  // The target (0, 0) only names the box. The counter lands on (1, 0), the armour slot that
  // BoxSlots checks, and (0, 0) stays empty.
  move_unit(units[1], 20, 20, 0, 0);
  EXPECT_EQ(order(1, 0), (std::vector<unit_node*>{units[1]}));
  EXPECT_EQ(hex_map[0][0].units, nullptr);
  // Not in the hex: nothing moves.
  unit_node stranger;
  move_unit(&stranger, 20, 20, 21, 20);
  // Two counters are left because units[1] went into the box above; the stranger has taken none
  // with it.
  EXPECT_EQ(order(20, 20).size(), 2u);
}

TEST(BoxSlots, EachKindAndClassHasItsHex) {
  struct slot_case {
    int kind, ground_class, col, row;
  };
  const slot_case cases[] = {
      {kind_ground, class_infantry, 0, 0}, {kind_ground, class_airborne, 0, 1},
      {kind_ground, class_armor, 1, 0},    {kind_ground, class_replacement, 1, 1},
      {kind_naval, 0, 0, 2},               {kind_air, 0, 1, 2},
      {kind_ground, 0, 9, 9},              {kind_airbase, 0, 9, 9},
      {kind_bridgehead, 0, 9, 9},
  };
  for (const slot_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " class " << c.ground_class);
    // 9 is no slot coordinate, so a case that expects 9, 9 shows that get_box_slot leaves the
    // outputs alone for a kind or class without a slot.
    int col = 9, row = 9;
    get_box_slot(c.kind, c.ground_class, col, row);
    EXPECT_EQ(col, c.col);
    EXPECT_EQ(row, c.row);
  }
}

std::vector<int> ticks;

TEST_F(Geometry, RegionBorderTicksFaceTheNorthOutsideTheBlock) {
  fill_landforms();
  // The owner is set on a rectangle larger than the block, so the ticks below come from the
  // block's edge and not from a change of owner.
  for (int col = 10; col <= 14; ++col) {
    for (int row = 17; row <= 21; ++row) set_hex_owner(hex_map[col][row], 40);
  }
  ticks.clear();
  // The position and colour checked here belong to (11, 17). The later calls expect no tick, so
  // the hook should not run for them.
  data_hooks.draw_direction_tick = [](int x, int y, int side, int colour) {
    EXPECT_EQ(x, 13);
    EXPECT_EQ(y, 27);
    EXPECT_EQ(colour, 1);
    ticks.push_back(side);
  };
  // (11, 17) is the block's north-west corner: its north-east, east and north-west
  // neighbours (rows 16, 17) are outside the block; the west one (10, 17) too.
  draw_region_border(11, 17);
  // The side is the direction minus 1: 0 is north-east (12, 16), 4 is west (10, 17) and 5 is
  // north-west (11, 16). The east neighbour (12, 17) belongs to the block and gets no tick.
  EXPECT_EQ(ticks, (std::vector<int>{0, 4, 5}));
  // (13, 21): neighbours in row 22 are south of row 20 and get no tick.
  ticks.clear();
  draw_region_border(13, 21);
  EXPECT_EQ(ticks, (std::vector<int>{}));
  // Not Vichy-owned: nothing.
  ticks.clear();
  // (12, 17) is in the block and has northern neighbours outside it, so only the changed owner can
  // keep the ticks away.
  set_hex_owner(hex_map[12][17], 1);
  draw_region_border(12, 17);
  EXPECT_TRUE(ticks.empty());
}

TEST(RandomGenerator, IsTheStandardExampleGenerator) {
  // These are the first values of the C standard's example rand for seed 1. The first step gives 1
  // x 1103515245 + 12345 = 1103527590, and dividing by 65536 leaves 16838.
  seed_random(1);
  EXPECT_EQ(random_value(), 16838);
  EXPECT_EQ(random_value(), 5758);
  EXPECT_EQ(random_value(), 10113);
}

TEST(RandomGenerator, BelowStaysInRange) {
  // A fixed seed makes the run repeatable. The set shows that all six values turn up, not merely
  // that none is out of range.
  seed_random(12345);
  std::set<int> seen;
  for (int i = 0; i < 20000; ++i) {
    const int v = random_below(6);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 6);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 6u);
  // The top generator values give a quotient of n, which counts as n - 1.
  for (int n : {1, 2, 3, 7, 100, 16384, 32767}) {
    for (int i = 0; i < 2000; ++i) {
      const int v = random_below(n);
      ASSERT_GE(v, 0) << n;
      ASSERT_LT(v, n) << n;
    }
  }
  seed_random(1);
  // The result is the draw divided by 5461, here 3, and not a remainder, which would be 16838 mod
  // 6 = 2.
  EXPECT_EQ(random_below(6), 16838 / 5461);
}

TEST(RandomGeneratorDeathTest, BoundOutsideItsRangeIsACallerFault) {
#ifdef NDEBUG
  // With NDEBUG a bad bound gives 0 and leaves the generator alone, so the first value for seed 1
  // is still to come. Without it the same call ends the program, which the other branch checks.
  seed_random(1);
  EXPECT_EQ(random_below(0), 0);
  EXPECT_EQ(random_below(-5), 0);
  EXPECT_EQ(random_below(32768), 0);
  EXPECT_EQ(random_value(), 16838);  // no draw was used up
#else
  EXPECT_DEATH(random_below(0), "1..32767");
  EXPECT_DEATH(random_below(32768), "1..32767");
#endif
}

}  // namespace
}  // namespace game
