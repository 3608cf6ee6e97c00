// Making counters, the nation table and loading the map file.
#include <gtest/gtest.h>

#include <memory>

#include "data/hex_map.h"
#include "data/map_file.h"
#include "data/memory.h"
#include "data_fixture.h"

namespace game {
namespace {

using testing_support::data_test;
using testing_support::scratch_data_dir;

// Group 2 with four types: infantry, replacement, naval, air.
class MakeStack : public data_test {
 protected:
  void SetUp() override {
    data_test::SetUp();
    types[0].ground_class = class_infantry;
    types[1].ground_class = class_replacement;
    const std::uint8_t kinds[] = {kind_ground, kind_ground, kind_naval, kind_air};
    // The type number equals the index in the group. Group numbers count from 1 but the tables
    // from 0, so group 2 is stored at index 1, which is also the value of the group field.
    for (int i = 0; i < 4; ++i) {
      templates[i].kind = kinds[i];
      templates[i].type = static_cast<std::uint8_t>(i);
      templates[i].group = 1;
      templates[i].type_rec = &types[i];
    }
    counter_templates[1] = templates;
    counter_template_counts[1] = 4;
  }
  void TearDown() override {
    // The table points into this fixture's own array, so the entry has to be taken out before the
    // base class frees the game data.
    counter_templates[1] = nullptr;
    counter_template_counts[1] = 0;
    data_test::TearDown();
  }
  counter_type types[4];
  counter_template templates[4];
};

TEST_F(MakeStack, CountZeroMakesNothing) { EXPECT_EQ(make_stack(2, 2, 0, 0), nullptr); }

TEST_F(MakeStack, MakesZeroedCountersInOrder) {
  // Nation 7, group 2, type 0, three counters. The one nation argument fills both nationality and
  // nation.
  unit_node* list = make_stack(7, 2, 0, 3);
  int n = 0;
  for (unit_node* u = list; u != nullptr; u = u->next, ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(u->kind, kind_ground);
    EXPECT_EQ(u->type, 0);
    EXPECT_EQ(u->nationality, 7);
    EXPECT_EQ(u->nation, 7);
    EXPECT_EQ(u->type_rec, &types[0]);
    EXPECT_EQ(u->moved, 0);
    EXPECT_EQ(u->used, 0);
    EXPECT_EQ(u->plan, nullptr);
    // Checked with ASSERT because the loop below follows the pointer.
    ASSERT_NE(u->entered, nullptr);
    for (const entered_hex& e : *u->entered) {
      EXPECT_EQ(e.col, 0);
      EXPECT_EQ(e.row, 0);
      EXPECT_EQ(e.previous_controller, 0);
    }
  }
  EXPECT_EQ(n, 3);
  free_unit_list(list);

  // Type 3 is the air template. A stack of one must end right after its only counter.
  unit_node* one = make_stack(7, 2, 3, 1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->next, nullptr);
  free_unit_list(one);
}

TEST_F(MakeStack, OnlyGroundCountersOtherThanReplacementsRecordEnteredHexes) {
  struct entered_case {
    int type;
    bool entered;
  };
  // Type 1 is a ground counter too, but its class is replacement, so only type 0 gets the record
  // of entered hexes.
  const entered_case cases[] = {{0, true}, {1, false}, {2, false}, {3, false}};
  for (const entered_case& c : cases) {
    SCOPED_TRACE(c.type);
    unit_node* u = make_stack(2, 2, c.type, 1);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->entered != nullptr, c.entered);
    free_unit_list(u);
  }
}

TEST_F(MakeStack, RequestsOutsideTheGroupsMakeNothing) {
  EXPECT_EQ(make_stack(2, 2, 4, 1), nullptr);   // type beyond the group's count
  EXPECT_EQ(make_stack(2, 2, -1, 1), nullptr);
  EXPECT_EQ(make_stack(2, 0, 0, 1), nullptr);   // group 0
  EXPECT_EQ(make_stack(2, 9, 0, 1), nullptr);   // group 9
  EXPECT_EQ(make_stack(2, 3, 0, 1), nullptr);   // group not loaded
}

class NationTable : public data_test {};

TEST_F(NationTable, TakesInitialControllersFromTheMap) {
  // Poland (15) holds its own hexes; Egypt (30) has one British hex; owner 42 and owner 0
  // hexes with other controllers are ignored.
  set_hex_owner(hex_map[25][12], 15);
  set_hex_controller(hex_map[25][12], 15);
  set_hex_owner(hex_map[32][38], 30);
  set_hex_controller(hex_map[32][38], 2);
  // A second Egyptian hex that Egypt holds itself. It neither counts as another controller nor
  // replaces the 2 found at (32, 38).
  set_hex_owner(hex_map[33][38], 30);
  set_hex_controller(hex_map[33][38], 30);
  set_hex_owner(hex_map[5][5], 42);
  set_hex_controller(hex_map[5][5], 4);
  set_hex_controller(hex_map[6][6], 4);
  nation_table[9].relations[3] = relation_at_war;  // left from an earlier game
  build_nation_table();
  EXPECT_EQ(nation_table[15].status, status_normal);
  EXPECT_EQ(nation_table[15].held_from_start, 0);
  EXPECT_EQ(nation_table[30].status, status_controlled_from_start);
  EXPECT_EQ(nation_table[30].controller, 2);
  EXPECT_EQ(nation_table[30].held_from_start, 1);
  EXPECT_EQ(nation_table[42].status, status_normal);
  EXPECT_EQ(nation_table[0].status, status_normal);
  for (int n = 0; n < nation_count; ++n) {
    SCOPED_TRACE(n);
    const nation_record& nation = nation_table[static_cast<std::size_t>(n)];
    // Every nation is checked, also those without a hex on the map, so the build has to reset the
    // whole table, including the old relation set for nation 9.
    EXPECT_EQ(nation.front_options, (std::array<std::uint8_t, 3>{2, 2, 2}));
    for (std::uint8_t r : nation.relations) EXPECT_EQ(r, 0);
  }
  for (const auto& sets : pool_additions) {
    for (const pool_addition& set : sets) EXPECT_EQ(set.arrival_turn, 0);
  }
}

TEST_F(NationTable, TwoControllersOfOneCountryAreFatal118) {
  scratch_data_dir data;
  std::string critfail;
  for (int n = 1; n <= 118; ++n) {
    critfail += n == 118 ? "Map error: country %d has two controllers (%d and %d).\n" : "-\n";
  }
  data.write_text("critfail.txt", critfail);
  set_hex_owner(hex_map[32][38], 30);
  set_hex_controller(hex_map[32][38], 2);
  set_hex_owner(hex_map[34][38], 30);
  set_hex_controller(hex_map[34][38], 1);
  // The map is read column by column, so controller 2 at column 32 is named before 1 at column 34.
  // A death test runs the call in a child process, and the threadsafe style repeats the test's
  // steps there up to this statement.
  EXPECT_EXIT(build_nation_table(), testing::ExitedWithCode(255),
              "Map error: country 30 has two controllers \\(2 and 1\\)\\.\nAborting\\.\\.\\.");
}

TEST_F(NationTable, TheControlSnapshotCopiesControllersAndKeepsTheFortressFlags) {
  // Clears every hex, so that only the two set below can have a controller and all the others must
  // end with 0.
  hex_map = {};
  set_hex_controller(hex_map[3][4], 42);
  set_hex_owner(hex_map[3][4], 7);
  // The controller fills the low six bits and the flag is bit 6. The snapshot replaces the 5 by 42
  // and keeps 0x40, giving 0x6A. Owner 7 differs from both controllers, so copying the wrong field
  // would show.
  hex_map[3][4].start_control = 0x40 | 5;  // a fortress flag and an old controller
  set_hex_controller(hex_map[50][38], 4);
  snapshot_hex_control();
  EXPECT_EQ(hex_map[3][4].start_control, 0x40u | 42u);
  EXPECT_EQ(hex_start_controller(hex_map[50][38]), 4);
  EXPECT_EQ(hex_map[0][0].start_control, 0u);
  hex_map = {};
}

class LoadHexMap : public data_test {};

TEST_F(LoadHexMap, ReadsTheMapFile) {
  scratch_data_dir data;
  // A grid holds 51 x 40 = 2040 records, so it is kept on the heap. It is filled apart from
  // hex_map, so the values checked at the end can only have come through the file.
  auto map = std::make_unique<hex_grid>();
  set_hex_owner((*map)[20][11], 5);
  set_hex_landform((*map)[20][11], landform_clear);
  (*map)[20][11].label_letter = 12;
  data.write("binmap.bin", write_binmap(*map));
  load_hex_map();
  EXPECT_EQ(hex_owner(hex_map[20][11]), 5);
  EXPECT_EQ(hex_map[20][11].label_letter, 12);
}

TEST_F(LoadHexMap, WrongSizeOrBadValuesAreFatalAndNameTheFile) {
  scratch_data_dir data;
  std::string critfail;
  for (int n = 1; n <= 121; ++n) {
    if (n == 10) critfail += "Could not open the file %s.\n";
    else if (n == 15) critfail += "The map file binmap.bin is too short.\n";
    else if (n == 119) critfail += "The data file %s is damaged (wrong size or bad value).\n";
    else critfail += "-\n";
  }
  data.write_text("critfail.txt", critfail);
  // binmap.bin has not been written yet, which raises message 10. Each fatal call ends only its
  // child process, so the test goes on to the next case.
  EXPECT_EXIT(load_hex_map(), testing::ExitedWithCode(255), "Could not open the file binmap.bin");
  auto map = std::make_unique<hex_grid>();
  std::vector<std::uint8_t> bytes = write_binmap(*map);
  // One byte too many raises the same message 15 as a short file, since the size has to match
  // exactly.
  bytes.push_back(0);
  data.write("binmap.bin", bytes);
  EXPECT_EXIT(load_hex_map(), testing::ExitedWithCode(255), "binmap.bin is too short");
  bytes.pop_back();
  // Byte 10 is the low byte of the first hex's control word, whose low six bits are the owner. 50
  // fits into six bits but is above 42, the highest owner accepted.
  bytes[10] = 50;  // owner of (0, 0)
  data.write("binmap.bin", bytes);
  EXPECT_EXIT(load_hex_map(), testing::ExitedWithCode(255), "The data file binmap.bin is damaged");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(BuildAllowances, StoredClampedNeverWrapped) {
  // A smaller new allowance (new - old < 0) or a deduction below 0 must not wrap to ~250.
  EXPECT_EQ(clamp_allowance(12 - 20), 0);
  // 290 kept in one byte would wrap to 34, and the -8 above to 248.
  EXPECT_EQ(clamp_allowance(200 + 90), 255);
  EXPECT_EQ(clamp_allowance(17), 17);
}

}  // namespace
}  // namespace game
