// The hostile tests of the computer's movement and attack planning: the owner of the hex,
// the goal marks, every target, minors away from home, Vichy France and the neighbour twins.
#include <gtest/gtest.h>

#include <vector>

#include "ai/operations/fronts.h"
#include "ai/operations/movement_queries.h"
#include "ai/strategy/areas.h"
#include "data/geometry.h"
#include "data/memory.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"

namespace game {
namespace {

constexpr int col0 = 20;
constexpr int row0 = 20;

class HostileTests : public ::testing::Test {
 protected:
  void SetUp() override {
    free_all_game_data();
    for (auto& column : hex_map) {
      for (hex_record& h : column) {
        h.terrain = (static_cast<std::uint32_t>(landform_clear) << 28) | 0x3Fu;
      }
    }
    for (int n : {1, 2, 3, 4}) nation_table[static_cast<std::size_t>(n)].setup_order = 1;
    for (int n : {5, 6}) nation_table[static_cast<std::size_t>(n)].setup_order = 2;
    for (int enemy : {5, 16, 40}) war(2, enemy);
    for (auto& column : hex_map) {
      for (hex_record& h : column) set_hex_controller(h, 2);
    }
    phasing_side = 2;
    ai_all_targets = 0;
  }
  void TearDown() override {
    for (auto& column : hex_map) {
      for (hex_record& h : column) h.units = nullptr;
    }
    for (unit_node* u : made) free_record(u);
    ai_all_targets = 0;
    free_all_game_data();
  }
  void war(int a, int b) {
    nation_table[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] = 1;
    nation_table[static_cast<std::size_t>(b)].relations[static_cast<std::size_t>(a)] = 1;
  }
  unit_node* put(int col, int row, int nationality, int allied_mark, int axis_mark,
                 std::uint8_t kind = kind_ground) {
    unit_node* u = new_record<unit_node>(12);
    made.push_back(u);
    u->kind = kind;
    u->nationality = static_cast<std::uint8_t>(nationality);
    u->nation = u->nationality;
    u->allied_goal = static_cast<std::int16_t>(allied_mark);
    u->axis_goal = static_cast<std::int16_t>(axis_mark);
    u->type_rec = &infantry;
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
    return u;
  }
  counter_type infantry{nullptr, 3, 3, class_infantry, 0, 0};
  std::vector<unit_node*> made;
};

TEST_F(HostileTests, CounterInTheHex) {
  // Britain asks about a British-held hex for area 20.
  struct row {
    const char* what;
    int nationality, allied_mark, owner, all_targets, kind, expected;
  };
  const row rows[] = {
      {"marked for another area", 5, 30, 0, 0, kind_ground, 0},
      {"marked for another area, every target", 5, 30, 0, 1, kind_ground, 1},
      {"unmarked in a hex the area owns", 5, 0, 20, 0, kind_ground, 1},
      {"marked for the area", 5, 20, 0, 0, kind_ground, 1},
      {"unmarked elsewhere", 5, 0, 0, 0, kind_ground, 0},
      {"an air counter never", 5, 20, 20, 1, kind_air, 0},
      {"a nation not at war", 6, 20, 20, 1, kind_ground, 0},
  };
  for (const row& r : rows) {
    hex_map[col0][row0].units = nullptr;
    set_hex_owner(hex_map[col0][row0], r.owner);
    ai_all_targets = r.all_targets;
    put(col0, row0, r.nationality, r.allied_mark, 0, static_cast<std::uint8_t>(r.kind));
    EXPECT_EQ(is_hostile_hex(2, col0, row0, 20), r.expected) << r.what;
  }
  // The Axis mark is not Britain's: a German counter marked by the Axis for area 20 is ignored.
  hex_map[col0][row0].units = nullptr;
  set_hex_owner(hex_map[col0][row0], 0);
  ai_all_targets = 0;
  put(col0, row0, 5, 0, 20);
  EXPECT_EQ(is_hostile_hex(2, col0, row0, 20), 0);
  // A controller the computer counts as hostile (Italy, still at peace) makes the hex hostile
  // without a counter.
  hex_map[col0][row0].units = nullptr;
  set_hex_controller(hex_map[col0][row0], 6);
  EXPECT_EQ(is_hostile_hex(2, col0, row0, 20), 1);
}

TEST_F(HostileTests, MinorAwayFromHomeAndVichy) {
  int key_col = 0;
  int key_row = 0;
  ai_target_hex(16, key_col, key_row);
  ASSERT_GE(key_col, 0);
  struct row {
    const char* what;
    bool home_held, british_next_door;
    int expected;
  };
  const row rows[] = {
      {"home held: counts", true, false, 1},
      {"home lost, no contact: passed over", false, false, 0},
      {"home lost, at the front: counts", false, true, 1},
  };
  for (const row& r : rows) {
    for (int c = col0 - 2; c <= col0 + 2; ++c) {
      for (int w = row0 - 2; w <= row0 + 2; ++w) hex_map[c][w].units = nullptr;
    }
    set_hex_controller(hex_map[key_col][key_row], r.home_held ? 16 : 2);
    put(col0, row0, 16, 20, 0);
    if (r.british_next_door) {
      int c = col0;
      int w = row0;
      step_hex(c, w, 3);
      put(c, w, 2, 0, 0);
    }
    EXPECT_EQ(is_hostile_hex(2, col0, row0, 20), r.expected) << r.what;
  }
  // Vichy France counts only while it and the nation are at war.
  hex_map[col0][row0].units = nullptr;
  unit_node* vichy = put(col0, row0, 40, 20, 0);
  vichy->nation = 1;  // controlled by France, at war with Germany only
  war(1, 5);
  EXPECT_EQ(is_hostile_hex(5, col0, row0, 20), 0) << "Vichy France not at war with Germany";
  war(40, 5);
  vichy->allied_goal = 0;
  vichy->axis_goal = 20;
  EXPECT_EQ(is_hostile_hex(5, col0, row0, 20), 1) << "at war: counts";
}

TEST_F(HostileTests, NeighbourTwinsReadTheirOwnMarks) {
  int c = col0;
  int w = row0;
  step_hex(c, w, 2);
  struct row {
    const char* what;
    int allied_mark, axis_mark, all_targets, own, rev;
  };
  const row rows[] = {
      {"marked by the Allies for the area", 20, 0, 0, 1, 0},
      {"committed by the Axis to the area", 0, 20, 0, 0, 1},
      {"marked for another area", 30, 30, 0, 0, 0},
      {"every target", 30, 30, 1, 1, 1},
  };
  for (const row& r : rows) {
    hex_map[c][w].units = nullptr;
    ai_all_targets = r.all_targets;
    put(c, w, 5, r.allied_mark, r.axis_mark);
    EXPECT_EQ(has_hostile_neighbour(2, col0, row0, 0, 20), r.own) << r.what;
    EXPECT_EQ(has_hostile_neighbour_rev(2, col0, row0, 0, 20), r.rev) << r.what;
  }
  // The neighbour's owner plays no part in the twins.
  hex_map[c][w].units = nullptr;
  ai_all_targets = 0;
  put(c, w, 5, 0, 0);
  set_hex_owner(hex_map[c][w], 20);
  EXPECT_EQ(has_hostile_neighbour(2, col0, row0, 0, 20), 0);
  // A neighbour held by a hostile controller (Italy, still at peace) is hostile; behind a
  // closed hexside only through a crossing.
  set_hex_controller(hex_map[c][w], 6);
  EXPECT_EQ(has_hostile_neighbour(2, col0, row0, 0, 20), 1);
  hex_record& centre = hex_map[col0][row0];
  centre.terrain &= ~0x3Fu;
  EXPECT_EQ(has_hostile_neighbour(2, col0, row0, 1, 20), 0);
  centre.terrain |= 1u << (6 + 1);  // a crossing in direction 2
  EXPECT_EQ(has_hostile_neighbour(2, col0, row0, 0, 20), 0);
  EXPECT_EQ(has_hostile_neighbour_rev(2, col0, row0, 1, 20), 1);
}

}  // namespace
}  // namespace game
