// Checks over the scenario files of the map: the control files, the line files and the
// set-up hexes in the scenario maps the loader makes.
#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "map_dataset.h"

namespace game::mapcheck {
namespace {

// The tests compare scenario files and scenario maps with the base map held in m. If that map did
// not load, the fatal failure in SetUp stops the test body from running, so no test needs its own
// check for it.
class MapScenarios : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(the_map().loaded) << "binmap.bin missing or refused"; }
  const built_map& m = the_map();
};

// The names are listed by hand because vichy.con is checked here like the others. A control file
// added to the data gets the size, spare bit and land checks only once its name is in this list.
const char* const all_control_files[] = {"germ42.con", "brit42.con", "italy42.con", "ussr42.con", "vichy42.con",
                                         "germ44.con", "brit44.con", "ussr44.con", "vichy.con"};

control_image read_control(const std::string& name) {
  // Starts zeroed, so no bit is set before parsing. A parse fault is recorded against the file
  // name but does not stop the caller, because gtest's ASSERT macros need a function returning
  // void.
  control_image img{};
  EXPECT_EQ(parse_control_file(read_file(name), img), line_file_fault::none) << name;
  return img;
}

TEST_F(MapScenarios, ControlFilesAreWholeAndMarkOnlyLand) {
  for (const char* name : all_control_files) {
    SCOPED_TRACE(name);
    const auto bytes = read_file(name);
    // Fatal because the loop below indexes the bytes directly. The size is 40 rows of 7 bytes; row
    // 39 reads byte 39 * 7 + 6 = 279, the last one. A failure here ends the whole test, so the
    // names after this one are not looked at.
    ASSERT_EQ(bytes.size(), 280u) << "missing or of the wrong size";
    for (int row = 0; row < map_rows; ++row) {
      // Columns 0 to 50 need 51 bits, but 7 bytes hold 56. Six bytes cover columns 0 to 47 and the
      // top three bits of the seventh cover 48 to 50, which leaves its low five bits, mask 0x1F,
      // to stay zero.
      EXPECT_EQ(bytes[static_cast<std::size_t>(row * 7 + 6)] & 0x1Fu, 0u) << "row " << row << ": bits past col 50";
    }
    const control_image img = read_control(name);
    for_each_pos([&](pos h) {
      if (control_bit(img, h)) { EXPECT_TRUE(m.land(h)) << hex_text(h) << ": marks a hex that is not land"; }
    });
  }
}

TEST_F(MapScenarios, EachHexIsGivenOnceAndOnlyWhereItChanges) {
  // The two years are separate sets: a hex may be marked once in each, but not twice within one.
  // Each array travels with its length because the pointer alone does not carry it.
  const std::pair<const control_file_def*, std::size_t> sets[] = {{files_1942, std::size(files_1942)},
                                                                  {files_1944, std::size(files_1944)}};
  for (const auto& [files, count] : sets) {
    std::map<std::pair<int, int>, std::string> marked;
    for (std::size_t i = 0; i < count; ++i) {
      const control_image img = read_control(files[i].name);
      for_each_pos([&](pos h) {
        if (!control_bit(img, h)) return;
        // When the hex is already present, emplace keeps the first entry and returns fresh as
        // false. The name in it->second is then the earlier file, so the message can give both
        // files that claim the hex.
        const auto [it, fresh] = marked.emplace(std::pair{h.col, h.row}, files[i].name);
        EXPECT_TRUE(fresh) << hex_text(h) << ": marked by " << it->second << " and " << files[i].name;
        int before = m.at(h).controller();
        // Region-flag hexes in columns 10 to 40 count as held by nation 5 before the files are
        // applied, whatever the base map says. Take such a hex in column 25 whose base controller
        // is 4: a file of nation 4 may mark it, since 5 differs from 4, but a file of nation 5 may
        // not, as it would change nothing.
        if (m.at(h).region_flag() && h.col >= 10 && h.col <= 40) before = 5;
        EXPECT_NE(before, files[i].nation) << hex_text(h) << ": " << files[i].name << " marks a hex its nation holds";
      });
    }
  }
}

TEST_F(MapScenarios, VichyFilesHoldTheBlockAndNoColony) {
  const control_image vichy = read_control("vichy.con");
  const control_image vichy42 = read_control("vichy42.con");
  for_each_pos([&](pos h) {
    // Only hexes marked in vichy.con go on, so the relation runs one way: vichy42.con must hold
    // all of them and may hold more.
    if (!control_bit(vichy, h)) return;
    EXPECT_EQ(m.at(h).owner(), 1) << hex_text(h) << ": vichy.con marks a hex France does not own";
    EXPECT_TRUE(control_bit(vichy42, h)) << hex_text(h) << ": in vichy.con but not in vichy42.con";
  });
  // The loop that follows passes trivially on an empty or shortened block, so the size is pinned
  // first.
  EXPECT_EQ(special_block().size(), 17u) << "the game's special block";
  for (pos h : special_block()) { EXPECT_TRUE(control_bit(vichy, h)) << hex_text(h) << ": special block hex"; }
  for (pos h : corsica) { EXPECT_TRUE(control_bit(vichy, h)) << hex_text(h) << ": Corsica"; }
  const scenario_map& s = scenario(3);
  for (pos h : special_block()) {
    EXPECT_EQ(s.own(h), 40) << hex_text(h) << ": Vichy territory in 1942";
    EXPECT_EQ(s.ctl(h), 40) << hex_text(h) << ": Vichy territory in 1942";
  }
  // For Corsica only the owner is checked, while the special block above must have both owner and
  // controller 40.
  for (pos h : corsica) { EXPECT_EQ(s.own(h), 40) << hex_text(h) << ": Vichy Corsica in 1942"; }
  for_each_pos([&](pos h) {
    const int o = m.at(h).owner();
    // Code 33 is kept out of vichy.con like the other three, but the next line leaves it out, so
    // hexes of owner 33 need not be under controller 40 in 1942. Owners are read from the base
    // map, controllers from the 1942 scenario.
    if (o == 28 || o == 33 || o == 37 || o == 38) { EXPECT_FALSE(control_bit(vichy, h)) << hex_text(h) << ": colony in vichy.con"; }
    if (o == 28 || o == 37 || o == 38) { EXPECT_EQ(s.ctl(h), 40) << hex_text(h) << ": Vichy North Africa in 1942"; }
  });
}

// The hexsides a line must mark, from the scenario's map.
std::set<std::pair<int, int>> expected_line(const built_map& m, const std::string& file) {
  // A hexside is stored as the indices of its two hexes with the smaller first, so it has one key
  // whichever end it is seen from. The line file test builds its keys with the same formula; the
  // two must change together or the sets will not compare equal.
  std::set<std::pair<int, int>> sides;
  // The file nsppline.bin also falls to scenario 4 here, but its branch below reads only the base
  // map, so the choice has no effect on it.
  const scenario_map& s = scenario(file == "1942line.bin" ? 3 : 4);
  // Nations in neither list, such as 40, make no line: a hexside between a hex of controller 5 and
  // one of controller 40 is not part of the border.
  auto axis = [](int n) { return n == 5 || n == 6 || n == 8 || n == 10 || n == 12 || n == 16; };
  auto allied = [](int n) { return n == 2 || n == 3 || n == 4 || n == 41; };
  for_each_pos([&](pos a) {
    if (!m.land(a)) return;
    const unsigned joined = m.at(a).land() | m.at(a).crossing();
    for (int d = 1; d <= 6; ++d) {
      const pos b = step(a, d);
      // Only sides joined by land or by a crossing can carry a line. Two land hexes that touch
      // across any other kind of side are left out, even when opposing nations hold them.
      if (!(joined & (1u << (d - 1))) || !m.land(b)) continue;
      bool on_line;
      if (file == "nsppline.bin") {
        // The test is one-sided: a must have the flag and b must lack it. Since the outer loop
        // visits both hexes of a pair, the side is still found, from its flagged end. Sides toward
        // hexes owned by nation 4 are left out.
        on_line = m.at(a).region_flag() && !m.at(b).region_flag() && m.at(b).owner() != 4;
      } else {
        // Also one-sided, with the Axis hex as a and the Allied hex as b; the visit from the
        // Allied end adds nothing.
        on_line = axis(s.ctl(a)) && allied(s.ctl(b));
      }
      if (on_line) {
        const int ia = a.col * map_rows + a.row, ib = b.col * map_rows + b.row;
        // Indices 1009 and 969 are stored as {969, 1009}, whichever of the two hexes is being
        // visited.
        sides.insert({std::min(ia, ib), std::max(ia, ib)});
      }
    }
  });
  return sides;
}

TEST_F(MapScenarios, LineFilesMarkExactlyTheirBorders) {
  for (const char* name : {"nsppline.bin", "1942line.bin", "1944line.bin"}) {
    SCOPED_TRACE(name);
    std::vector<line_entry> entries;
    // Fatal, because the entries are of no use once the file's size and its count disagree.
    ASSERT_TRUE(read_line_entries(read_file(name), entries)) << "missing, or size does not match its count";
    EXPECT_LE(entries.size(), 67u);
    std::set<std::pair<int, int>> hexes, sides;
    for (const auto& e : entries) {
      const pos h{e.col, e.row};
      // A hex has a single entry that carries all its marked sides as bits, so a second entry for
      // the same hex is an error even if it marks different sides.
      EXPECT_TRUE(hexes.insert({e.col, e.row}).second) << hex_text(h) << ": hex listed twice";
      ASSERT_TRUE(m.land(h)) << hex_text(h) << ": entry off the land";
      // Side d is bit d - 1, so only the low six bits may be set. A value of 5 has bits 0 and 2
      // and marks sides 1 and 3.
      EXPECT_EQ(e.sides & ~63u, 0u) << hex_text(h);
      for (int d = 1; d <= 6; ++d) {
        if (!(e.sides & (1u << (d - 1)))) continue;
        const pos b = step(h, d);
        EXPECT_TRUE(m.land(b)) << hex_text(h) << " side " << d << ": toward a position that is not land";
        const int ia = h.col * map_rows + h.row, ib = b.col * map_rows + b.row;
        // The key is the same from both ends, so this also fails when two neighbouring entries
        // each mark the side between them. A border side belongs to just one of its two hexes.
        EXPECT_TRUE(sides.insert({std::min(ia, ib), std::max(ia, ib)}).second)
            << hex_text(h) << " side " << d << ": hexside marked twice";
      }
    }
    // Stops an empty file from passing against an expected line that is also empty.
    EXPECT_FALSE(sides.empty());
    // Equality works in both directions: a border side absent from the file fails, and so does a
    // marked side that is not on the border.
    EXPECT_EQ(sides, expected_line(m, name)) << "the line differs from the border of its map";
  }
}

// Nation codes of the map, for the set-up table below.
int code(const std::string& c) {
  // Static, so the table is built on the first call and shared by the later ones. The codes must
  // agree with those used in the map data, because the results are compared directly with owners
  // and controllers.
  static const std::map<std::string, int> codes = {
      {"FR", 1},  {"GB", 2},  {"US", 3},  {"SU", 4},  {"DE", 5},  {"IT", 6},  {"BE", 7},  {"BG", 8},
      {"DK", 9},  {"FI", 10}, {"GR", 11}, {"HU", 12}, {"NL", 13}, {"NO", 14}, {"PL", 15}, {"RO", 16},
      {"ES", 17}, {"SE", 18}, {"TR", 19}, {"YU", 20}, {"LU", 21}, {"IE", 22}, {"BA", 23}, {"PT", 24},
      {"PE", 26}, {"SA", 27}, {"TN", 28}, {"LY", 29}, {"EG", 30}, {"PA", 31}, {"TJ", 32}, {"SY", 33},
      {"IQ", 34}, {"AL", 35}, {"AG", 37}, {"MO", 38}, {"VF", 40}, {"FF", 41}};
  const auto it = codes.find(c);
  // An unknown code gives -1 instead of an exception. In placed_by it is caught by the ASSERT_GT
  // in the set-up test; in a controller column it shows up as a mismatch with the scenario map.
  return it == codes.end() ? -1 : it->second;
}

// One hex of the set-up table. The strings are parsed only when the test runs, so a misspelled
// nation or year compiles and is reported there as a test failure.
struct setup_row {
  pos hex;
  // The three controller columns use the codes known to code() and are compared with scenarios 1,
  // 3 and 4 in that order.
  const char* ctl39;
  const char* ctl42;
  const char* ctl44;
  // Parts are split at semicolons; each is a label, a colon and one or more nations split at
  // commas, as in "42: HU; 44: DE,HU; 4.2: HU". The labels understood are 39, 42, 44, all and 4.2.
  const char* placed_by;  // "39: DE; 42: FI; 44: FI; 4.2: FI"
  // Searched for the words port, city and dual city, while "box hex" must be the whole text. Other
  // text, such as "Malta rooms", is a note that no check reads.
  const char* needs;
};

// The placements of the computer opponent's set-up scripts, hex by hex: until the scripts
// themselves exist, this table of their hexes stands for them. When they land, the check
// below takes every placement (and its counters, for the stacking and room sums) from the
// scripts instead.
const setup_row setup_rows[] = {
    {{1, 0}, "US", "US", "US", "44: US", "box hex"},
    {{30, 0}, "FI", "FI", "FI", "44: FI; 4.2: FI", ""},
    {{31, 0}, "SU", "DE", "SU", "44: SU", ""},
    {{13, 1}, "GB", "GB", "GB", "44: GB", ""},
    {{29, 1}, "FI", "FI", "FI", "44: FI; 4.2: FI", ""},
    {{30, 1}, "SU", "DE", "SU", "44: SU", ""},
    {{20, 2}, "NO", "DE", "DE", "4.2: NO", ""},
    {{26, 2}, "FI", "FI", "FI", "4.2: FI", ""},
    {{29, 2}, "FI", "FI", "FI", "44: FI; 4.2: FI", ""},
    {{32, 2}, "SU", "SU", "SU", "42: SU", ""},
    {{23, 3}, "SE", "SE", "SE", "4.2: SE", ""},
    {{25, 3}, "FI", "FI", "FI", "4.2: FI", ""},
    {{26, 3}, "FI", "FI", "FI", "39: DE; 42: FI; 44: FI; 4.2: FI", "city"},
    {{27, 3}, "FI", "FI", "FI", "4.2: FI", ""},
    {{29, 3}, "SU", "SU", "SU", "39: SU; 42: SU; 44: SU", "port"},
    {{31, 3}, "SU", "SU", "SU", "42: SU", ""},
    {{23, 4}, "SE", "SE", "SE", "4.2: SE", ""},
    {{24, 4}, "SE", "SE", "SE", "4.2: SE", "city, port"},
    {{29, 4}, "SU", "DE", "SU", "39: SU", ""},
    {{30, 4}, "SU", "DE", "SU", "44: SU", ""},
    {{32, 4}, "SU", "SU", "SU", "42: SU", ""},
    {{12, 5}, "GB", "GB", "GB", "39: GB; 44: GB", "port"},
    {{22, 5}, "SE", "SE", "SE", "4.2: SE", ""},
    {{26, 5}, "BA", "DE", "DE", "44: HU", ""},
    {{27, 5}, "BA", "DE", "DE", "44: RO", ""},
    {{28, 5}, "SU", "DE", "DE", "39: SU", ""},
    {{30, 5}, "SU", "DE", "SU", "44: SU", ""},
    {{31, 5}, "SU", "SU", "SU", "42: SU", ""},
    {{34, 5}, "SU", "SU", "SU", "42: SU", ""},
    {{36, 5}, "SU", "SU", "SU", "42: SU", "city"},
    {{12, 6}, "GB", "GB", "GB", "39: GB", ""},
    {{27, 6}, "BA", "DE", "DE", "44: DE", ""},
    {{31, 6}, "SU", "DE", "SU", "44: SU", ""},
    {{32, 6}, "SU", "SU", "SU", "42: SU", ""},
    {{33, 6}, "SU", "SU", "SU", "42: SU; 44: SU", "city"},
    {{34, 6}, "SU", "SU", "SU", "42: SU", ""},
    {{10, 7}, "GB", "GB", "GB", "39: GB", ""},
    {{27, 7}, "BA", "DE", "DE", "44: DE", ""},
    {{28, 7}, "BA", "DE", "DE", "44: DE", ""},
    {{29, 7}, "SU", "DE", "DE", "39: SU", ""},
    {{30, 7}, "SU", "DE", "SU", "44: SU", ""},
    {{33, 7}, "SU", "SU", "SU", "42: SU", ""},
    {{34, 7}, "SU", "SU", "SU", "39: SU; 42: SU; 44: SU", ""},
    {{20, 8}, "DK", "DE", "DE", "4.2: DK", "city"},
    {{28, 8}, "BA", "DE", "DE", "44: DE", ""},
    {{29, 8}, "SU", "DE", "DE", "39: SU; 44: DE", ""},
    {{30, 8}, "SU", "DE", "SU", "44: SU", ""},
    {{31, 8}, "SU", "DE", "SU", "44: SU", ""},
    {{33, 8}, "SU", "SU", "SU", "42: SU", ""},
    {{34, 8}, "SU", "SU", "SU", "42: SU", ""},
    {{37, 8}, "SU", "SU", "SU", "42: SU", ""},
    {{13, 9}, "GB", "GB", "GB", "44: US", ""},
    {{18, 9}, "DE", "DE", "DE", "39: DE", "port"},
    {{24, 9}, "DE", "DE", "DE", "39: DE; 44: DE", "city"},
    {{25, 9}, "DE", "DE", "DE", "39: DE", ""},
    {{28, 9}, "PL", "DE", "DE", "44: DE", ""},
    {{29, 9}, "SU", "DE", "DE", "39: SU; 44: DE", ""},
    {{30, 9}, "SU", "DE", "SU", "44: SU", ""},
    {{31, 9}, "SU", "DE", "SU", "44: SU", ""},
    {{33, 9}, "SU", "SU", "SU", "42: SU", ""},
    {{34, 9}, "SU", "SU", "SU", "42: SU", ""},
    {{10, 10}, "GB", "GB", "GB", "44: GB,US", "port"},
    {{12, 10}, "GB", "GB", "GB", "42: GB; 44: US", ""},
    {{13, 10}, "GB", "GB", "GB", "44: US", "city, port"},
    {{14, 10}, "GB", "GB", "GB", "44: US", "city"},
    {{15, 10}, "NL", "DE", "DE", "4.2: NL", "city"},
    {{18, 10}, "DE", "DE", "DE", "42: DE; 44: DE", "port"},
    {{19, 10}, "DE", "DE", "DE", "44: DE", ""},
    {{22, 10}, "DE", "DE", "DE", "39: DE", "city"},
    {{24, 10}, "DE", "DE", "DE", "39: DE", ""},
    {{25, 10}, "DE", "DE", "DE", "39: DE", ""},
    {{26, 10}, "PL", "DE", "DE", "44: DE", ""},
    {{29, 10}, "SU", "DE", "DE", "39: SU; 44: DE", ""},
    {{30, 10}, "SU", "DE", "DE", "44: DE", ""},
    {{31, 10}, "SU", "DE", "SU", "44: SU", ""},
    {{34, 10}, "SU", "SU", "SU", "42: SU", ""},
    {{36, 10}, "SU", "SU", "SU", "42: SU", ""},
    {{10, 11}, "GB", "GB", "GB", "44: US", ""},
    {{11, 11}, "GB", "GB", "GB", "39: GB; 42: GB; 44: US", "dual city, port"},
    {{12, 11}, "GB", "GB", "GB", "39: GB; 44: US", ""},
    {{13, 11}, "FR", "DE", "DE", "42: DE; 44: DE", ""},
    {{14, 11}, "BE", "DE", "DE", "4.2: BE", ""},
    {{20, 11}, "DE", "DE", "DE", "44: DE", ""},
    {{24, 11}, "PL", "DE", "DE", "all: PL", ""},
    {{25, 11}, "PL", "DE", "DE", "all: PL; 44: DE", ""},
    {{28, 11}, "SU", "DE", "DE", "39: SU; 44: DE", ""},
    {{29, 11}, "SU", "DE", "DE", "44: DE", ""},
    {{30, 11}, "SU", "DE", "SU", "44: SU", ""},
    {{32, 11}, "SU", "DE", "SU", "39: SU; 44: SU", "city"},
    {{34, 11}, "SU", "SU", "SU", "42: SU", ""},
    {{11, 12}, "FR", "DE", "DE", "39: FR", "port"},
    {{13, 12}, "FR", "DE", "DE", "42: DE; 44: DE", ""},
    {{15, 12}, "BE", "DE", "DE", "44: DE; 4.2: BE", "city"},
    {{16, 12}, "BE", "DE", "DE", "4.2: BE", ""},
    {{24, 12}, "PL", "DE", "DE", "all: PL", ""},
    {{25, 12}, "PL", "DE", "DE", "all: PL; 44: DE", "city"},
    {{26, 12}, "PL", "DE", "DE", "all: PL", ""},
    {{28, 12}, "SU", "DE", "DE", "39: SU; 44: DE", ""},
    {{29, 12}, "SU", "DE", "DE", "44: HU", ""},
    {{30, 12}, "SU", "DE", "SU", "44: SU", ""},
    {{31, 12}, "SU", "DE", "SU", "44: SU", ""},
    {{35, 12}, "SU", "SU", "SU", "42: SU", ""},
    {{9, 13}, "FR", "DE", "DE", "44: DE", ""},
    {{10, 13}, "FR", "DE", "DE", "42: DE; 44: DE", ""},
    {{11, 13}, "FR", "DE", "DE", "42: DE; 44: DE", ""},
    {{13, 13}, "FR", "DE", "DE", "39: FR", ""},
    {{14, 13}, "FR", "DE", "DE", "39: FR", ""},
    {{15, 13}, "BE", "DE", "DE", "4.2: BE", ""},
    {{17, 13}, "DE", "DE", "DE", "39: DE", ""},
    {{24, 13}, "PL", "DE", "DE", "all: PL", ""},
    {{25, 13}, "PL", "DE", "DE", "all: PL", ""},
    {{26, 13}, "PL", "DE", "DE", "all: PL", ""},
    {{28, 13}, "SU", "DE", "DE", "39: SU; 44: DE", ""},
    {{29, 13}, "SU", "DE", "DE", "44: RO", ""},
    {{30, 13}, "SU", "DE", "SU", "44: SU", ""},
    {{31, 13}, "SU", "DE", "SU", "44: SU", ""},
    {{35, 13}, "SU", "SU", "SU", "42: SU", ""},
    {{13, 14}, "FR", "DE", "DE", "44: DE", ""},
    {{14, 14}, "FR", "DE", "DE", "39: FR", ""},
    {{15, 14}, "FR", "DE", "DE", "39: FR", ""},
    {{17, 14}, "DE", "DE", "DE", "39: DE", ""},
    {{23, 14}, "DE", "DE", "DE", "39: DE", "city"},
    {{26, 14}, "PL", "DE", "DE", "all: PL", ""},
    {{28, 14}, "SU", "DE", "DE", "39: SU", ""},
    {{29, 14}, "SU", "DE", "DE", "44: RO", ""},
    {{30, 14}, "SU", "DE", "DE", "44: HU", ""},
    {{31, 14}, "SU", "DE", "SU", "44: SU", ""},
    {{32, 14}, "SU", "DE", "SU", "44: SU", ""},
    {{34, 14}, "SU", "DE", "SU", "39: SU; 44: SU", "city"},
    {{36, 14}, "SU", "SU", "SU", "42: SU", ""},
    {{11, 15}, "FR", "DE", "DE", "39: FR", ""},
    {{14, 15}, "FR", "DE", "DE", "39: FR", ""},
    {{15, 15}, "FR", "DE", "DE", "39: FR; 44: DE", "city"},
    {{17, 15}, "DE", "DE", "DE", "39: DE", ""},
    {{26, 15}, "PL", "DE", "DE", "44: DE", "city"},
    {{28, 15}, "SU", "DE", "DE", "39: SU", ""},
    {{29, 15}, "SU", "DE", "DE", "44: RO", ""},
    {{30, 15}, "SU", "DE", "DE", "44: HU", ""},
    {{31, 15}, "SU", "DE", "SU", "44: SU", ""},
    {{32, 15}, "SU", "DE", "SU", "44: SU", ""},
    {{33, 15}, "SU", "DE", "SU", "44: SU", ""},
    {{36, 15}, "SU", "SU", "SU", "42: SU", ""},
    {{12, 16}, "FR", "DE", "DE", "39: FR", ""},
    {{14, 16}, "FR", "DE", "DE", "44: DE", ""},
    {{15, 16}, "FR", "DE", "DE", "39: FR", ""},
    {{16, 16}, "FR", "DE", "DE", "39: FR", ""},
    {{17, 16}, "DE", "DE", "DE", "39: DE", ""},
    {{22, 16}, "DE", "DE", "DE", "39: DE", ""},
    {{23, 16}, "DE", "DE", "DE", "39: DE", ""},
    {{24, 16}, "DE", "DE", "DE", "39: DE", ""},
    {{25, 16}, "DE", "DE", "DE", "39: DE", ""},
    {{29, 16}, "SU", "DE", "DE", "39: SU", ""},
    {{30, 16}, "SU", "DE", "DE", "44: RO", ""},
    {{31, 16}, "SU", "DE", "DE", "44: HU", ""},
    {{33, 16}, "SU", "DE", "SU", "39: SU", "city"},
    {{34, 16}, "SU", "DE", "SU", "44: SU", ""},
    {{36, 16}, "SU", "SU", "SU", "42: SU", ""},
    {{4, 17}, "ES", "ES", "ES", "4.2: ES", "city"},
    {{12, 17}, "FR", "VF", "DE", "42: VF", ""},
    {{23, 17}, "HU", "HU", "HU", "4.2: HU", ""},
    {{29, 17}, "SU", "DE", "DE", "39: SU", ""},
    {{30, 17}, "SU", "DE", "DE", "44: RO", ""},
    {{31, 17}, "SU", "DE", "DE", "44: RO", ""},
    {{33, 17}, "SU", "DE", "SU", "44: SU", ""},
    {{36, 17}, "SU", "SU", "SU", "42: SU", ""},
    {{4, 18}, "ES", "ES", "ES", "4.2: ES", "city"},
    {{14, 18}, "FR", "VF", "DE", "39: FR", ""},
    {{22, 18}, "HU", "HU", "HU", "4.2: HU", ""},
    {{23, 18}, "HU", "HU", "HU", "42: HU; 44: DE,HU; 4.2: HU", "city"},
    {{24, 18}, "HU", "HU", "HU", "4.2: HU", ""},
    {{27, 18}, "RO", "RO", "RO", "4.2: RO", ""},
    {{28, 18}, "RO", "RO", "RO", "44: DE; 4.2: RO", ""},
    {{30, 18}, "SU", "DE", "DE", "39: SU", ""},
    {{31, 18}, "SU", "DE", "DE", "44: RO", ""},
    {{32, 18}, "SU", "DE", "DE", "44: HU", ""},
    {{33, 18}, "SU", "DE", "SU", "44: SU", ""},
    {{8, 19}, "ES", "ES", "ES", "4.2: ES", ""},
    {{13, 19}, "FR", "VF", "DE", "39: FR", ""},
    {{14, 19}, "FR", "VF", "DE", "39: FR", ""},
    {{15, 19}, "IT", "IT", "DE", "39: IT", ""},
    {{22, 19}, "HU", "HU", "HU", "4.2: HU", ""},
    {{23, 19}, "HU", "HU", "HU", "4.2: HU", ""},
    {{28, 19}, "RO", "RO", "RO", "4.2: RO", ""},
    {{30, 19}, "SU", "DE", "DE", "39: SU", ""},
    {{32, 19}, "SU", "DE", "SU", "44: SU", ""},
    {{6, 20}, "ES", "ES", "ES", "4.2: ES", ""},
    {{7, 20}, "ES", "ES", "ES", "4.2: ES", ""},
    {{8, 20}, "ES", "ES", "ES", "4.2: ES", ""},
    {{9, 20}, "ES", "ES", "ES", "4.2: ES", ""},
    {{10, 20}, "ES", "ES", "ES", "4.2: ES", ""},
    {{13, 20}, "FR", "VF", "DE", "42: VF; 44: DE", ""},
    {{14, 20}, "FR", "VF", "DE", "39: FR", ""},
    {{15, 20}, "IT", "IT", "DE", "39: IT", ""},
    {{16, 20}, "IT", "IT", "DE", "39: IT", ""},
    {{20, 20}, "IT", "IT", "DE", "39: IT", "city"},
    {{29, 20}, "RO", "RO", "RO", "4.2: RO", ""},
    {{35, 20}, "SU", "SU", "SU", "42: SU", ""},
    {{42, 20}, "SU", "SU", "SU", "39: SU", ""},
    {{5, 21}, "ES", "ES", "ES", "4.2: ES", ""},
    {{6, 21}, "ES", "ES", "ES", "4.2: ES", "city"},
    {{7, 21}, "ES", "ES", "ES", "4.2: ES", ""},
    {{8, 21}, "ES", "ES", "ES", "4.2: ES", "city"},
    {{9, 21}, "ES", "ES", "ES", "4.2: ES", ""},
    {{10, 21}, "ES", "ES", "ES", "4.2: ES", ""},
    {{11, 21}, "ES", "ES", "ES", "4.2: ES", ""},
    {{13, 21}, "FR", "VF", "DE", "42: VF", "port"},
    {{14, 21}, "FR", "VF", "DE", "39: FR", ""},
    {{16, 21}, "IT", "IT", "DE", "44: DE", "city"},
    {{22, 21}, "YU", "IT", "DE", "4.2: YU", ""},
    {{23, 21}, "YU", "DE", "DE", "42: HU; 44: HU; 4.2: YU", "city"},
    {{27, 21}, "RO", "RO", "RO", "44: RO; 4.2: RO", "city"},
    {{28, 21}, "RO", "RO", "RO", "4.2: RO", ""},
    {{29, 21}, "RO", "RO", "RO", "42: RO; 44: DE; 4.2: RO", ""},
    {{6, 22}, "ES", "ES", "ES", "4.2: ES", ""},
    {{7, 22}, "ES", "ES", "ES", "4.2: ES", ""},
    {{9, 22}, "ES", "ES", "ES", "4.2: ES", ""},
    {{10, 22}, "ES", "ES", "ES", "4.2: ES", ""},
    {{19, 22}, "IT", "IT", "DE", "44: DE", ""},
    {{21, 22}, "YU", "DE", "DE", "42: HU; 44: DE", ""},
    {{23, 22}, "YU", "DE", "DE", "4.2: YU", ""},
    {{24, 22}, "YU", "DE", "DE", "4.2: YU", ""},
    {{27, 22}, "RO", "RO", "RO", "4.2: RO", ""},
    {{28, 22}, "RO", "RO", "RO", "42: RO; 44: DE; 4.2: RO", "city"},
    {{8, 23}, "ES", "ES", "ES", "4.2: ES", "city"},
    {{9, 23}, "ES", "ES", "ES", "4.2: ES", ""},
    {{18, 23}, "IT", "IT", "DE", "42: IT; 44: DE", ""},
    {{19, 23}, "IT", "IT", "DE", "44: DE", ""},
    {{38, 23}, "SU", "SU", "SU", "39: SU", "port"},
    {{5, 24}, "ES", "ES", "ES", "4.2: ES", "city"},
    {{7, 24}, "ES", "ES", "ES", "4.2: ES", ""},
    {{8, 24}, "ES", "ES", "ES", "4.2: ES", ""},
    {{18, 24}, "IT", "IT", "DE", "42: IT; 44: DE", ""},
    {{19, 24}, "IT", "IT", "DE", "44: DE", ""},
    {{26, 24}, "BG", "BG", "BG", "42: BG; 44: BG; 4.2: BG", "city"},
    {{27, 24}, "BG", "BG", "BG", "4.2: BG", ""},
    {{4, 25}, "ES", "ES", "ES", "4.2: ES", ""},
    {{7, 25}, "ES", "ES", "ES", "4.2: ES", "city, port"},
    {{19, 25}, "IT", "IT", "GB", "39: IT; 42: IT; 44: GB", "city"},
    {{20, 25}, "IT", "IT", "GB", "44: GB", ""},
    {{26, 25}, "BG", "BG", "BG", "4.2: BG", ""},
    {{29, 25}, "TR", "TR", "TR", "4.2: TR", ""},
    {{30, 25}, "TR", "TR", "TR", "4.2: TR", ""},
    {{33, 25}, "TR", "TR", "TR", "4.2: TR", ""},
    {{4, 26}, "GB", "GB", "GB", "39: GB; 42: GB; 44: GB,US", "city, port"},
    {{7, 26}, "ES", "ES", "ES", "4.2: ES", ""},
    {{20, 26}, "IT", "IT", "GB", "44: GB", ""},
    {{21, 26}, "IT", "IT", "GB", "39: IT; 42: IT; 44: GB", "city, port"},
    {{22, 26}, "IT", "IT", "GB", "44: GB", "city"},
    {{23, 26}, "IT", "IT", "DE", "39: IT", ""},
    {{26, 26}, "GR", "DE", "DE", "42: BG; 44: BG", ""},
    {{28, 26}, "TR", "TR", "TR", "4.2: TR", ""},
    {{32, 26}, "TR", "TR", "TR", "4.2: TR", ""},
    {{33, 26}, "TR", "TR", "TR", "4.2: TR", "city"},
    {{34, 26}, "TR", "TR", "TR", "4.2: TR", ""},
    {{37, 26}, "TR", "TR", "TR", "4.2: TR", ""},
    {{23, 27}, "IT", "IT", "DE", "42: IT", ""},
    {{28, 27}, "TR", "TR", "TR", "4.2: TR", ""},
    {{32, 27}, "TR", "TR", "TR", "4.2: TR", ""},
    {{33, 27}, "TR", "TR", "TR", "4.2: TR", ""},
    {{24, 28}, "GR", "DE", "DE", "42: BG; 44: BG", ""},
    {{29, 28}, "TR", "TR", "TR", "4.2: TR", "port"},
    {{15, 29}, "FR", "VF", "GB", "39: FR", "port"},
    {{19, 29}, "IT", "IT", "GB", "42: IT", "port"},
    {{25, 29}, "GR", "IT", "DE", "4.2: GR", ""},
    {{26, 29}, "GR", "DE", "DE", "4.2: GR", "city"},
    {{29, 29}, "TR", "TR", "TR", "4.2: TR", ""},
    {{31, 29}, "TR", "TR", "TR", "4.2: TR", ""},
    {{35, 29}, "TR", "TR", "TR", "4.2: TR", ""},
    {{33, 30}, "TR", "TR", "TR", "4.2: TR", ""},
    {{15, 31}, "FR", "VF", "GB", "42: VF", ""},
    {{19, 32}, "GB", "GB", "GB", "39: GB; 42: GB; 44: GB", "Malta rooms"},
    {{36, 32}, "FR", "GB", "GB", "42: GB", ""},
    {{35, 33}, "FR", "GB", "GB", "39: FR; 42: FF", "port"},
    {{36, 33}, "FR", "GB", "GB", "42: FF", ""},
    {{18, 34}, "IT", "IT", "GB", "39: IT; 42: IT; 44: GB", ""},
    {{20, 36}, "IT", "IT", "GB", "42: IT", ""},
    {{26, 36}, "IT", "GB", "GB", "39: IT; 42: GB", ""},
    {{35, 36}, "GB", "GB", "GB", "39: GB", ""},
    {{19, 37}, "IT", "IT", "GB", "42: DE", ""},
    {{20, 37}, "IT", "IT", "GB", "42: DE", ""},
    {{21, 37}, "IT", "IT", "GB", "42: IT", ""},
    {{25, 37}, "IT", "GB", "GB", "42: GB", ""},
    {{26, 37}, "IT", "GB", "GB", "39: IT", ""},
    {{27, 37}, "GB", "GB", "GB", "39: GB", ""},
    {{28, 37}, "GB", "GB", "GB", "42: GB", ""},
    {{29, 37}, "GB", "GB", "GB", "42: GB", ""},
    {{31, 37}, "GB", "GB", "GB", "44: GB,FF", ""},
    {{33, 37}, "GB", "GB", "GB", "39: GB; 42: GB; 44: GB", "port"},
    {{20, 38}, "IT", "IT", "GB", "42: IT", ""},
    {{21, 38}, "IT", "IT", "GB", "42: IT", ""},
    {{22, 38}, "IT", "IT", "GB", "42: IT", ""},
    {{23, 38}, "IT", "IT", "GB", "42: IT", ""},
    {{26, 38}, "IT", "GB", "GB", "42: GB", ""},
    {{27, 38}, "IT", "GB", "GB", "39: IT", ""},
    {{28, 38}, "GB", "GB", "GB", "39: GB", ""},
    {{29, 38}, "GB", "GB", "GB", "39: GB; 42: GB", ""},
    {{32, 38}, "GB", "GB", "GB", "44: GB,FF", ""},
    {{33, 38}, "GB", "GB", "GB", "39: GB; 44: GB", "city, port"},
    {{21, 39}, "IT", "IT", "GB", "42: IT", ""},
    {{22, 39}, "IT", "IT", "GB", "42: IT", ""},
    {{26, 39}, "IT", "GB", "GB", "39: IT; 42: GB", ""},
    {{27, 39}, "GB", "GB", "GB", "39: GB", ""},
};

// Whether `nation` may set up in h in the scenario's map.
bool may_place(const built_map& m, const scenario_map& s, int sc, pos h, int nation, std::string& why) {
  // Here sc is the year, 39, 42 or 44, and not the number passed to scenario(). The map in s has
  // to be the one for that year, since the two are not compared.
  const int ctl = s.ctl(h);
  const bool minor_ally_years = sc == 42 || sc == 44;
  // The three bans come before any permission because they hold even in hexes the nation controls.
  // The comma expression fills why and then returns false.
  if (sc == 39 && nation == 5 && m.at(h).region_flag()) return why = "Germany in a region-flag hex", false;
  if (sc == 44 && nation == 41 && !(m.at(h).front() & 4u)) return why = "Free French off the Mediterranean front", false;
  if (sc == 44 && nation == 10 && s.own(h) != 10) return why = "Finland outside Finland", false;
  if (ctl == nation) return true;
  // Poland's own hexes count by the map's owners: the loader gives its eastern hexes to East
  // Europe in the later scenarios, where Poland has nothing left to set up.
  if (nation == 15 && m.at(h).owner() == 15) return true;
  // In 1944 nation 3 may use hexes held by nation 2. That is how {13, 9}, controller GB and placed
  // by "44: US", is accepted.
  if (nation == 3 && sc == 44 && ctl == 2) return true;
  if (nation == 5 && (ctl == 8 || ctl == 10 || ctl == 12 || ctl == 16 || ctl == 40)) return true;
  // Controller 6 is not in the list above, so nation 5 gets into Italian-held hexes only here: in
  // 1942, where the owner is 29. The row for {19, 37}, controller IT and placed by "42: DE",
  // depends on it.
  if (nation == 5 && sc == 42 && s.own(h) == 29) return true;
  // In 1942 and 1944 these four may stand in hexes held by any of the six listed controllers. The
  // row for {26, 5} uses this, with HU placed in a hex held by DE. For nation 10 in 1944 the ban
  // above has already narrowed the choice to its own hexes.
  if (minor_ally_years && (nation == 8 || nation == 10 || nation == 12 || nation == 16) &&
      (ctl == 5 || ctl == 6 || ctl == 8 || ctl == 10 || ctl == 12 || ctl == 16)) {
    return true;
  }
  // Lets {35, 33}, held by GB in 1942, take "42: FF". In 1944 the front test above has to be
  // passed first.
  if (minor_ally_years && nation == 41 && (ctl == 2 || ctl == 3 || ctl == 4)) return true;
  // Reached only when no rule matched, so the reason names the holder; the bans above have set
  // their own text.
  why = "hex held by nation " + std::to_string(ctl);
  return false;
}

TEST_F(MapScenarios, EverySetUpHexIsLegalForItsNation) {
  for (const auto& row : setup_rows) {
    const pos h = row.hex;
    SCOPED_TRACE(hex_text(h) + " placed by " + row.placed_by);
    // The table's controllers are the intended maps of the scenarios.
    EXPECT_EQ(scenario(1).ctl(h), code(row.ctl39)) << "1939 controller";
    EXPECT_EQ(scenario(3).ctl(h), code(row.ctl42)) << "1942 controller";
    EXPECT_EQ(scenario(4).ctl(h), code(row.ctl44)) << "1944 controller";
    std::stringstream parts(row.placed_by);
    std::string part;
    while (std::getline(parts, part, ';')) {
      const auto colon = part.find(':');
      // Fatal, because the label and the nations are both cut out at this position.
      ASSERT_NE(colon, std::string::npos);
      std::string when = part.substr(0, colon);
      // The parts after a semicolon begin with a space. Left in place, " 44" would match no label
      // below.
      when.erase(0, when.find_first_not_of(' '));
      std::stringstream who(part.substr(colon + 1));
      std::string nation_code;
      while (std::getline(who, nation_code, ',')) {
        nation_code.erase(0, nation_code.find_first_not_of(' '));
        const int nation = code(nation_code);
        ASSERT_GT(nation, 0) << nation_code;
        // These parts skip may_place. The hex must belong to the nation in the base map, whoever
        // controls it in the scenarios.
        if (when == "4.2") {
          // A minor's own script runs when it joins a side: its hexes are its own then.
          EXPECT_EQ(m.at(h).owner(), nation) << "minor's script outside its country";
          continue;
        }
        std::vector<int> scenarios;
        // The label all asks for all three years. For {24, 11}, "all: PL" passes in 1939 because
        // PL controls the hex, and in 1942 and 1944, when DE does, through the rule for Poland's
        // own hexes in may_place.
        if (when == "39" || when == "all") scenarios.push_back(39);
        if (when == "42" || when == "all") scenarios.push_back(42);
        if (when == "44" || when == "all") scenarios.push_back(44);
        // Catches a label that is none of the known ones, which would otherwise check nothing and
        // pass.
        ASSERT_FALSE(scenarios.empty()) << when;
        for (int sc : scenarios) {
          std::string why;
          // Turns the year into the scenario number: 39 to 1, 42 to 3 and 44 to 4.
          const scenario_map& s = scenario(sc == 39 ? 1 : sc == 42 ? 3 : 4);
          EXPECT_TRUE(may_place(m, s, sc, h, nation, why)) << nation_code << " in 19" << sc << ": " << why;
        }
      }
    }
    const std::string needs = row.needs;
    if (needs.find("port") != std::string::npos) { EXPECT_TRUE(m.at(h).port()) << "needs a port"; }
    // The text "dual city" contains "city", so such a row must pass this test as well as the next
    // one.
    if (needs.find("city") != std::string::npos) { EXPECT_TRUE(m.at(h).city()) << "needs a city"; }
    if (needs.find("dual city") != std::string::npos) { EXPECT_TRUE(m.at(h).dual_city()) << "needs a dual city"; }
    if (needs == "box hex") { EXPECT_TRUE(in_us_box(h)) << "needs the US Box"; }
    // The hex {1, 0} is the one row excused from being land; its "box hex" need is checked just
    // above instead.
    if (h != pos{1, 0}) { EXPECT_TRUE(m.land(h)) << "set-up hex off the land"; }
  }
}

}  // namespace
}  // namespace game::mapcheck
