// Setup scripts: a side written and placed again, the numbering of new scripts, the choice of
// a script, and the lines a script may not use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/hex_map.h"
#include "data/setup_script.h"
#include "data/state.h"
#include "game_files_fixture.h"
#include "platform/files.h"

namespace game {
namespace {

using testing_support::game_files_test;
using testing_support::shown_messages;

class setup_scripts : public game_files_test {
 protected:
  void SetUp() override {
    game_files_test::SetUp();
    scenario = 3;
    nation_table[2].setup_order = 1;
    nation_table[3].setup_order = 1;
    nation_table[5].setup_order = 2;
    nation_table[16].relations[5] = relation_allied;  // an Axis minor ally
    for (int col = 0; col < map_cols; ++col) {
      for (int row = 0; row < map_rows; ++row) {
        hex_map[col][row].label_letter = static_cast<std::uint8_t>(row + 1);
        hex_map[col][row].label_number = static_cast<std::uint8_t>(col - row / 2 + 16);
      }
    }
    // The US Box positions carry the box name "A 1".
    for (auto [c, r] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}) {
      hex_map[c][r].label_letter = 1;
      hex_map[c][r].label_number = 1;
      set_hex_owner(hex_map[c][r], 3);
    }
    fill_pools();
  }

  // Pools: Germany infantry x3, armour x2, fleet x1, air x4; Britain fleets x2, air x2;
  // the US infantry x2 and air x1; Rumania infantry x1; three airbases each.
  static void fill_pools() {
    nation_table[5].slots[0] = make_stack(5, 5, 0, 3);
    nation_table[5].slots[1] = make_stack(5, 5, 1, 2);
    nation_table[5].slots[3] = make_stack(5, 5, 3, 1);
    nation_table[5].slots[4] = make_stack(5, 5, 4, 4);
    nation_table[2].slots[3] = make_stack(2, 2, 3, 2);
    nation_table[2].slots[4] = make_stack(2, 2, 4, 2);
    nation_table[3].slots[0] = make_stack(3, 3, 0, 2);
    nation_table[3].slots[4] = make_stack(3, 3, 4, 1);
    nation_table[16].slots[0] = make_stack(16, 8, 0, 1);
    nation_table[5].air_left = 12;
    nation_table[2].naval_left = 18;
    load_airbases();
  }

  static void write_file(const char* name, const std::string& text) {
    platform::file_handle* file = platform::file_open_write(name);
    ASSERT_NE(file, nullptr);
    platform::file_write_text(file, text.c_str());
    ASSERT_TRUE(platform::file_close(file));
  }

  static std::string read_file(const char* name) {
    std::vector<std::uint8_t> bytes;
    if (!platform::file_load(name, bytes, platform::file_area::user)) return "<missing>";
    return {bytes.begin(), bytes.end()};
  }

  // Kind, nationality and type of each counter on the hex, from the top.
  static std::string stack_of(int col, int row) {
    std::string s;
    for (const unit_node* u = hex_map[col][row].units; u; u = u->next) {
      s += std::to_string(u->nationality) + ":" + std::to_string(u->kind) + "/" +
           std::to_string(u->type) + " ";
    }
    return s;
  }

  static int pool_count(int nation) {
    int n = 0;
    for (const unit_node* slot : nation_table[static_cast<std::size_t>(nation)].slots) {
      for (const unit_node* u = slot; u; u = u->next) ++n;
    }
    for (const unit_node* u = nation_table[static_cast<std::size_t>(nation)].airbases; u; u = u->next) ++n;
    return n;
  }
};

TEST_F(setup_scripts, ASideWrittenIsPlacedAgainWhereItStood) {
  // The Axis: an armour over an infantry at (20,11) L31, an airbase and air at (18,24),
  // Rumanian infantry at (28,22); the Allies: a British fleet at (12,10), US air in the box.
  place_script_unit(5, kind_ground, class_infantry, 2, "L", "31");
  place_script_unit(5, kind_ground, class_armor, 4, "L", "31");
  place_script_unit(5, kind_airbase, 0, 5, "Y", "22");
  place_script_unit(5, kind_air, 0, 5, "Y", "22");
  place_script_unit(16, kind_ground, class_infantry, 2, "W", "33");
  place_script_unit(2, kind_naval, 0, 9, "K", "23");
  place_script_unit(3, kind_air, 0, 5, "A", "1");
  ASSERT_EQ(stack_of(20, 11), "5:1/1 5:1/0 ");
  ASSERT_EQ(stack_of(18, 24), "5:3/4 5:4/17 ");
  ASSERT_EQ(stack_of(1, 2), "3:3/4 ");  // the box slot of air units
  EXPECT_EQ(nation_table[5].air_left, 7);

  ASSERT_TRUE(write_setup_script("script0.144", 2, "Axis at Berlin"));
  EXPECT_EQ(read_file("script0.144"),
            "Axis at Berlin\n"
            "5 3 0 5 Y 22 \n"
            "5 4 0 5 Y 22 \n"
            "5 1 2 4 L 31 \n"
            "5 1 1 2 L 31 \n"
            "16 1 1 2 W 33 \n");
  ASSERT_TRUE(write_setup_script("script0.244", 1, "Allies"));
  EXPECT_EQ(read_file("script0.244"), "Allies\n3 3 0 5 A 1 \n2 2 0 9 K 23 \n");

  // A new game from the scripts puts every counter back on its hex. A script lists each
  // stack from the top and every placement goes on top, so a stack comes back upside down.
  SetUp();
  run_setup_script("script0.144");
  run_setup_script("script0.244");
  EXPECT_EQ(stack_of(20, 11), "5:1/0 5:1/1 ");
  EXPECT_EQ(stack_of(18, 24), "5:4/17 5:3/4 ");
  EXPECT_EQ(stack_of(28, 22), "16:1/0 ");
  EXPECT_EQ(stack_of(12, 10), "2:2/3 ");
  EXPECT_EQ(stack_of(1, 2), "3:3/4 ");
  EXPECT_EQ(nation_table[2].naval_left, 9);
}

TEST_F(setup_scripts, LinesAScriptMayNotUseAreSkipped) {
  const int germany_pool = pool_count(5);
  const int us_pool = pool_count(3);
  write_file("script5.144",
             "A title that is longer than the ninety-nine characters the old reader skipped "
             "before it took the rest 5 1 1 2 L 31\n"
             "5 1 1 2 L\n"                // five fields
             "5 1 1 2 L 31 7\n"           // seven fields
             "x 1 1 2 L 31\n"             // not a number
             "43 1 1 2 L 31\n"            // no such nation
             "0 1 1 2 L 31\n"             // nation 0
             "5 1 1 2 LLLL 31\n"          // a word too long
             "5 1 1 2 ZZ 31\n"            // no such row
             "5 1 1 2 L 99\n"             // off the grid
             "5 4 0 5 A 1\n"              // an airbase has no box slot
             "5 5 0 0 L 31\n"             // bridgeheads are not placed by scripts
             "5 1 3 1 L 31\n"             // a replacement the pools do not hold
             "5 1 1 2 L 31\n");           // the one good line
  testing::internal::CaptureStdout();
  run_setup_script("script5.144");
  const std::string log = testing::internal::GetCapturedStdout();
  for (int line = 2; line <= 7; ++line) {  // the lines not of the script's form
    SCOPED_TRACE(line);
    EXPECT_NE(log.find("Setup script script5.144: line " + std::to_string(line) + " skipped\n"),
              std::string::npos);
  }
  EXPECT_EQ(log.find("line 13 "), std::string::npos);
  EXPECT_EQ(stack_of(20, 11), "5:1/0 ");
  EXPECT_EQ(pool_count(5), germany_pool - 1);
  EXPECT_EQ(pool_count(3), us_pool);
  run_setup_script("script9.144");
  EXPECT_EQ(shown_messages().back(), "No script found!!");
}

TEST_F(setup_scripts, BoxLinesUseTheRealSlotAndAllowancesStopAtZero) {
  write_file("script3.242", "US infantry in the box\n3 1 1 2 A 1\n");
  scenario = 2;  // in 1942 the US units reach the box by themselves
  run_setup_script("script3.242");
  EXPECT_EQ(stack_of(0, 0), "");
  scenario = 3;
  run_setup_script("script3.242");
  EXPECT_EQ(stack_of(0, 0), "3:1/0 ");  // the infantry slot of the box
  place_script_unit(3, kind_ground, class_infantry, 2, "A", "1");
  EXPECT_EQ(stack_of(0, 0), "3:1/0 3:1/0 ");
  nation_table[5].air_left = 3;
  place_script_unit(5, kind_air, 0, 5, "L", "31");
  EXPECT_EQ(nation_table[5].air_left, 0);
}

TEST_F(setup_scripts, NewScriptsTakeTheFirstUnusedNumberAndOneScriptNeedsNoChoice) {
  file_hooks.choose_grid_one = [](const char*, std::span<const std::string>) { return 1; };
  file_hooks.edit_text = [](const char*, std::string& text, int) {
    text = "Allied plan";
    return true;
  };
  std::string name = "unchanged";
  setup_script_name(name, 3, 1);
  EXPECT_EQ(name, "unchanged");
  EXPECT_EQ(shown_messages().back(), "No Setup Files Found");

  save_setup_file();
  EXPECT_EQ(shown_messages().back(), "Saved Setup File");
  EXPECT_NE(read_file("script0.244"), "<missing>");
  setup_script_name(name, 3, 1);
  EXPECT_EQ(name, "script0.244");  // exactly one: no dialog

  write_file("script2.244", "Another\n");
  save_setup_file();
  EXPECT_EQ(read_file("script1.244").substr(0, 12), "Allied plan\n");
  EXPECT_EQ(read_file("script2.244"), "Another\n");  // never overwritten

  file_hooks.choose_from_list = [](const char*, std::span<const std::string> titles) {
    return titles.size() == 3 && titles[2] == "Another" ? 2 : -1;
  };
  write_file("script7.2440", "not a script of this extension\n");
  write_file("scriptab.244", "not a numbered script\n");
  setup_script_name(name, 3, 1);
  EXPECT_EQ(name, "script2.244");
}

}  // namespace
}  // namespace game
