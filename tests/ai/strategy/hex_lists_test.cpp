// The loaders of the computer's hex lists and area names, on small fixture files, and the
// candidate lists gathered from them.
#include "ai/strategy/hex_lists.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ai/strategy/state.h"
#include "data/data_fixture.h"
#include "data/state.h"
#include "data/teardown.h"

namespace game {
namespace {

// The defaulted equality lets whole vectors be compared, so the expectations below check the order
// in which hexes are gathered as well as their presence.
struct hex {
  int col, row;
  friend bool operator==(hex, hex) = default;
};
// Found by GoogleTest through the namespace of the argument, so a failed comparison prints
// (col,row) pairs instead of raw bytes.
std::ostream& operator<<(std::ostream& os, hex h) {
  return os << "(" << h.col << "," << h.row << ")";
}

class HexLists : public ::testing::Test {
 protected:
  void SetUp() override {
    free_all_game_data();
    // Every position a land hex, so that the loader's map test passes for the fixtures.
    for (auto& column : hex_map) {
      // The landform sits in the bits from 28 upwards; assigning the whole word also clears the
      // lower fields.
      for (hex_record& h : column) h.terrain = static_cast<std::uint32_t>(landform_clear) << 28;
    }
    // An early turn, before the change of files for area 39 at turn 16; cases that depend on the
    // turn set their own.
    turn_number = 2;
    // The fatal texts, for the tests that end in one.
    const char* data = std::getenv("IV_DATA_DIR");
    // The loaders read from the scratch directory, so the message texts have to be copied there.
    // When the variable is unset the copy is skipped.
    if (data != nullptr) {
      std::ifstream in(std::string(data) + "/critfail.txt", std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      dir.write_text("critfail.txt", text.str());
    }
  }
  void TearDown() override { free_all_game_data(); }

  static std::string lines(const std::vector<hex>& hexes) {
    std::string s;
    for (hex h : hexes) s += std::to_string(h.col) + " " + std::to_string(h.row) + "\n";
    return s;
  }
  // Returns the gathered hexes of an area as a vector in gathering order. The count goes in as -1,
  // so the collector has to set it itself rather than add to it.
  static std::vector<hex> collected(int area) {
    std::int32_t cols[candidate_capacity];
    std::int32_t rows[candidate_capacity];
    int count = -1;
    collect_area_hexes(cols, rows, area, count);
    std::vector<hex> out;
    for (int i = 0; i < count; ++i) out.push_back({cols[i], rows[i]});
    return out;
  }
  // The counterpart of collected() for the ports on the area's sea fronts.
  static std::vector<hex> sea_hexes(int area) {
    std::int32_t cols[candidate_capacity];
    std::int32_t rows[candidate_capacity];
    int count = -1;
    collect_area_sea_hexes(cols, rows, area, count);
    std::vector<hex> out;
    for (int i = 0; i < count; ++i) out.push_back({cols[i], rows[i]});
    return out;
  }
  // GoogleTest builds a new fixture object for each test, so files written here do not reach
  // another test. Within one test they stay until removed, which is why the loops below clean up
  // after each case.
  testing_support::scratch_data_dir dir;
};

// One state of the game and the files present; what an area then gathers.
TEST_F(HexLists, AnAreaGathersItsFilesForTheStateOfTheGame) {
  struct file {
    const char* name;
    std::vector<hex> hexes;
  };
  // The expected hexes are listed in gathering order: minimum defence (mops) first, then infantry
  // (Iops), then airborne or Aops files. In the second case mops3 gives 4,4 and 5,5, Iops3 adds
  // only 6,6, and Aops3 adds only 7,7.
  struct loader_case {
    const char* what;
    std::vector<file> files;
    bool france_conquered;
    bool vichy_conquered;
    int turn;
    int area;
    std::vector<hex> expected;
  };
  const std::vector<loader_case> cases = {
      {"no file of the area: an empty run", {{"mops2.txt", {{5, 5}}}}, false, false, 2, 3, {}},
      {"a hex in two lists comes once, where first met",
       {{"mops3.txt", {{4, 4}, {5, 5}}},
        {"Iops3.txt", {{6, 6}, {5, 5}}},
        {"Aops3.txt", {{4, 4}, {7, 7}}}},
       false,
       false,
       2,
       3,
       {{4, 4}, {5, 5}, {6, 6}, {7, 7}}},
      {"area 39 before turn 16: its numbered infantry file",
       {{"Iops39.txt", {{26, 15}}}, {"IEASTEUR.txt", {{27, 15}}}},
       false,
       false,
       15,
       39,
       {{26, 15}}},
      {"area 39 from turn 16: the eastern front's file",
       {{"Iops39.txt", {{26, 15}}}, {"IEASTEUR.txt", {{27, 15}}}},
       false,
       false,
       16,
       39,
       {{27, 15}}},
      {"area 40 while France stands: its numbered files",
       {{"mops40.txt", {{12, 17}}}, {"mvichy.txt", {{13, 18}}}},
       false,
       false,
       2,
       40,
       {{12, 17}}},
      {"area 40 once France has fallen: the Vichy files",
       {{"mops40.txt", {{12, 17}}},
        {"mvichy.txt", {{13, 18}}},
        {"avichy.txt", {{14, 18}}},
        {"Ivichy.txt", {{12, 18}}}},
       true,
       false,
       2,
       40,
       {{13, 18}, {12, 18}, {14, 18}}},
      {"area 40 once both have fallen: nothing",
       {{"mops40.txt", {{12, 17}}}, {"mvichy.txt", {{13, 18}}}},
       true,
       true,
       2,
       40,
       {}},
      {"area 1 once France alone has fallen: its numbered files",
       {{"mops1.txt", {{13, 14}}}, {"mFRANCE.txt", {{13, 11}}}},
       true,
       false,
       2,
       1,
       {{13, 14}}},
      {"area 1 once both have fallen: the liberation files",
       {{"mops1.txt", {{13, 14}}},
        {"mFRANCE.txt", {{13, 11}}},
        {"afrance.txt", {{13, 12}}},
        {"IFRANCE.txt", {{11, 13}}}},
       true,
       true,
       2,
       1,
       {{13, 11}, {11, 13}, {13, 12}}},
  };
  for (const loader_case& c : cases) {
    SCOPED_TRACE(c.what);
    // The files and the state of the game are both in place before loading, since the choice of
    // file depends on the two together.
    for (const file& f : c.files) dir.write_text(f.name, lines(f.hexes));
    // Both statuses are written in every case, zero included, so a conquest from the case before
    // does not carry over.
    nation_table[1].status = c.france_conquered ? status_conquered : 0;
    nation_table[40].status = c.vichy_conquered ? status_conquered : 0;
    turn_number = c.turn;
    load_ops_files();
    EXPECT_EQ(collected(c.area), c.expected);
    // A file left behind would be read by the next case's load and could add hexes to its area.
    for (const file& f : c.files) dir.remove(f.name);
  }
}

// Each list is one flat array holding the areas in order, each run closed by an end mark. Area 1
// fills entries 0 and 1 with its mark at 2, area 2 is just the mark at 3, and so area 3 starts at
// 4.
TEST_F(HexLists, RunsFollowEachOtherAcrossTheAreas) {
  dir.write_text("mops1.txt", "10 11\n11 11\n");
  dir.write_text("mops3.txt", "\n12 12\n   \n13 12");  // blank lines are skipped; no final newline
  load_ops_files();
  EXPECT_EQ(area_run(area_list::minimum_defence, 1).first, 0);
  EXPECT_EQ(area_run(area_list::minimum_defence, 1).count, 2);
  EXPECT_EQ(area_run(area_list::minimum_defence, 2).count, 0);
  EXPECT_EQ(area_run(area_list::minimum_defence, 3).first, 4);
  EXPECT_EQ(collected(3), (std::vector<hex>{{12, 12}, {13, 12}}));
  // 42 end marks and four hexes, nothing after them.
  EXPECT_EQ(mops_cols[4 + 42], 0);
  // Four hexes and 42 marks make 46 entries, so the mark of area 42 is at index 45.
  EXPECT_EQ(mops_cols[4 + 41], hex_list_end);
  // A reload clears what the last one read.
  dir.remove("mops1.txt");
  load_ops_files();
  // With area 1 now empty, areas 1 and 2 take one mark each, at 0 and 1, and area 3 moves from 4
  // to 2.
  EXPECT_EQ(area_run(area_list::minimum_defence, 3).first, 2);
}

TEST_F(HexLists, ABadLineOrAFullListIsFatalNamingTheFile) {
  struct fatal_case {
    const char* name;
    std::string text;
    const char* message;
  };
  std::string full;
  // The same hex a thousand times is enough, because the loader stores repeated lines as they
  // come; duplicates drop out only when an area is gathered.
  for (int i = 0; i < 1000; ++i) full += "5 5\n";
  const std::vector<fatal_case> cases = {
      {"mops3.txt", "5 5\n5 x\n", "Line 2 of mops3.txt is not valid"},
      {"Aops7.txt", "5\n", "Line 1 of Aops7.txt is not valid"},
      {"Iops9.txt", "5 5 5\n", "Line 1 of Iops9.txt is not valid"},
      {"mops3.txt", "\n255 255\n", "Line 2 of mops3.txt is not valid"},  // no map hex
      {"pmed.txt", "-1 5\n", "Line 1 of pmed.txt is not valid"},
      {"mops3.txt", full, "Too many entries in mops3.txt"},
      {"pwest.txt", full, "Too many entries in pwest.txt"},
  };
  for (const fatal_case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write_text(c.name, c.text);
    // The load runs in a child process, so its exit leaves this process and its lists as they
    // were. The message is matched as a regular expression against the child's error output.
    EXPECT_EXIT(load_ops_files(), testing::ExitedWithCode(255), c.message);
    dir.remove(c.name);
  }
}

TEST_F(HexLists, MoreThanTheCandidateListHoldsIsFatalNamingTheArea) {
  std::string text;
  // 49 columns by 13 rows give 637 different hexes. They must differ, since gathering merges
  // duplicates and a repeated hex would not fill the candidate list.
  for (int col = 1; col <= 49; ++col) {
    for (int row : {11, 12, 13, 14, 15, 16, 19, 20, 21, 22, 23, 24, 25}) {
      text += std::to_string(col) + " " + std::to_string(row) + "\n";
    }
  }
  dir.write_text("Iops5.txt", text);
  // This load has to succeed: the infantry list takes all 637 hexes, and only gathering them for
  // one area overflows.
  load_ops_files();
  EXPECT_EXIT(collected(5), testing::ExitedWithCode(255),
              "Too many entries in the hex lists of area 5");
}

TEST_F(HexLists, AreaNamesAreWholeLinesCutToTheField) {
  // The first line ends in a carriage return and line feed, and neither may end up in the name.
  std::string text = "France\r\nA name of more than twenty-four letters\n";
  for (int area = 3; area <= 42; ++area) text += "Area " + std::to_string(area) + "\n";
  text.pop_back();  // the last line without its line end keeps its last letter
  dir.write_text("ainames.txt", text);
  load_ai_names();
  // Line n names area n, so entry 0 has no line and stays empty.
  EXPECT_STREQ(area_names[0], "");
  EXPECT_STREQ(area_names[1], "France");
  // Cut after 24 characters, which leaves room for the terminating zero.
  EXPECT_STREQ(area_names[2], "A name of more than twen");
  EXPECT_STREQ(area_names[3], "Area 3");
  EXPECT_STREQ(area_names[42], "Area 42");

  std::string short_text;
  for (int area = 1; area <= 41; ++area) short_text += "Area " + std::to_string(area) + "\n";
  dir.write_text("ainames.txt", short_text);
  EXPECT_EXIT(load_ai_names(), testing::ExitedWithCode(255), "Line 42 of ainames.txt is not valid");
  dir.remove("ainames.txt");
  EXPECT_EXIT(load_ai_names(), testing::ExitedWithCode(255), "ainames.txt");
}

TEST_F(HexLists, AnAreaGathersThePortsOfItsSeaFronts) {
  // The port 4,26 stands in both the western and the Mediterranean file, so an area with both
  // fronts shows whether it is merged.
  dir.write_text("pwest.txt", "11 11\n4 26\n");
  dir.write_text("pbalt.txt", "18 9\n29 3\n");
  dir.write_text("pmed.txt", "4 26\n31 37\n");
  dir.write_text("pblack.txt", "32 21\n29 25\n");
  load_ops_files();
  const std::vector<hex> west = {{11, 11}, {4, 26}};
  // The Soviet Union: both Eastern lines, Baltic first.
  EXPECT_EQ(sea_hexes(4), (std::vector<hex>{{18, 9}, {29, 3}, {32, 21}, {29, 25}}));
  // Turkey: the Mediterranean, then the Black Sea.
  EXPECT_EQ(sea_hexes(19), (std::vector<hex>{{4, 26}, {31, 37}, {32, 21}, {29, 25}}));
  // Gibraltar: West and Mediterranean, the port on both once.
  EXPECT_EQ(sea_hexes(25), (std::vector<hex>{{11, 11}, {4, 26}, {31, 37}}));
  EXPECT_EQ(sea_hexes(1), west);
  // The lists are not loaded again after this change, so the fronts of area 1 are chosen from the
  // nations' statuses at the time of gathering.
  nation_table[1].status = status_conquered;
  EXPECT_EQ(sea_hexes(1), west) << "France fallen, Vichy France standing";
  nation_table[40].status = status_conquered;
  // The Mediterranean ports join the western ones only when areas 1 and 40 are both conquered;
  // 4,26 keeps its place from the western file.
  EXPECT_EQ(sea_hexes(1), (std::vector<hex>{{11, 11}, {4, 26}, {31, 37}})) << "both fallen";
  EXPECT_TRUE(sea_hexes(15).empty()) << "Poland has no sea front";
}

}  // namespace
}  // namespace game
