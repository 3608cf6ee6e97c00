// The computer opponent's hex lists of the default data set, read as the game reads them:
// file names, format, hexes, capacities, key hexes and the placements the lists serve.
#include "ai/strategy/hex_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ai/operations/fronts.h"
#include "ai/strategy/areas.h"
#include "ai/strategy/state.h"
#include "map_dataset.h"

namespace game {
namespace {

using mapcheck::pos;

constexpr area_list all_lists[] = {area_list::minimum_defence, area_list::armor,
                                   area_list::infantry};
const char* const list_words[] = {"minimum defence", "armour", "infantry"};

// One state of the game that chooses the files: France and Vichy France conquered or not,
// before or from turn 16.
struct variant {
  bool france;
  bool vichy;
  int turn;
};
constexpr variant all_variants[] = {{false, false, 2}, {false, false, 16}, {true, false, 2},
                                    {true, false, 16}, {true, true, 2},    {true, true, 16}};
std::string variant_text(const variant& v) {
  return std::string(v.france ? "France conquered" : "France standing") +
         (v.vichy ? ", Vichy conquered" : "") + ", turn " + std::to_string(v.turn);
}

std::vector<pos> read_list(const std::string& name) {
  std::vector<pos> out;
  const std::vector<std::uint8_t> bytes = mapcheck::read_file(name);
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  int col = 0;
  int row = 0;
  while (in >> col >> row) out.push_back({col, row});
  return out;
}

bool exists_as_spelled(const std::string& name) {
  const std::filesystem::path dir = mapcheck::data_path("");
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string() == name) return true;
  }
  return false;
}

// The hexes of an area's three files in a variant, distinct, first occurrence kept.
std::vector<pos> area_union(int area, const variant& v) {
  std::vector<pos> out;
  for (area_list list : {area_list::minimum_defence, area_list::infantry, area_list::armor}) {
    for (pos h : read_list(area_list_file(list, area, v.france, v.vichy, v.turn))) {
      if (std::find(out.begin(), out.end(), h) == out.end()) out.push_back(h);
    }
  }
  return out;
}

bool contains(const std::vector<pos>& list, pos h) {
  return std::find(list.begin(), list.end(), h) != list.end();
}

pos key_of(int area) {
  pos k{-1, -1};
  ai_target_hex(area, k.col, k.row);
  return k;
}

// Every file name the loaders open: the numbered files and variants of all states of the
// game, and the sea fronts.
std::set<std::string> opened_names() {
  std::set<std::string> names;
  for (const variant& v : all_variants) {
    for (int area = 1; area <= 42; ++area) {
      for (area_list list : all_lists)
        names.insert(area_list_file(list, area, v.france, v.vichy, v.turn));
    }
  }
  for (int front = 1; front <= 4; ++front) names.insert(sea_front_file(front));
  return names;
}

class HexListData : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(mapcheck::the_map().loaded) << "binmap.bin"; }
  const mapcheck::built_map& map() const { return mapcheck::the_map(); }
};

TEST_F(HexListData, EveryNameTheLoadersOpenExistsSoSpelled) {
  const std::set<std::string> names = opened_names();
  EXPECT_EQ(names.count("notafile"), 1u) << "area 40 after both falls";
  EXPECT_FALSE(std::filesystem::exists(mapcheck::data_path("notafile")));
  for (const std::string& name : names) {
    if (name == "notafile") continue;
    EXPECT_TRUE(exists_as_spelled(name)) << name << " is not in the data set as spelled";
  }
  EXPECT_EQ(names.size(), 126u + 7u + 4u + 1u);
}

TEST_F(HexListData, EveryFileHoldsColRowLinesAndNothingElse) {
  for (const std::string& name : opened_names()) {
    if (name == "notafile") continue;
    const std::vector<std::uint8_t> bytes = mapcheck::read_file(name);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_FALSE(text.empty()) << name << " is empty";
    if (text.empty()) continue;
    EXPECT_EQ(text.back(), '\n') << name << ": no final newline";
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      const std::string::size_type space = line.find(' ');
      const bool digits_around =
          space != std::string::npos && space > 0 && space + 1 < line.size() &&
          line.find_first_not_of("0123456789") == space &&
          line.find_first_not_of("0123456789", space + 1) == std::string::npos;
      EXPECT_TRUE(digits_around) << name << " line " << number << ": '" << line << "'";
    }
  }
}

TEST_F(HexListData, AreaEntriesAreLandHexesOutsideColumnZero) {
  for (const std::string& name : opened_names()) {
    if (name == "notafile" || name[0] == 'p') continue;
    const std::vector<pos> list = read_list(name);
    for (std::size_t i = 0; i < list.size(); ++i) {
      const pos h = list[i];
      EXPECT_TRUE(map().land(h)) << name << " line " << i + 1 << ": " << mapcheck::hex_text(h)
                                 << " is no land hex";
      EXPECT_NE(h.col, 0) << name << " line " << i + 1 << ": column 0";
    }
  }
}

TEST_F(HexListData, SeaFrontEntriesArePortsOnTheirSea) {
  struct front_rule {
    int front;
    unsigned need;     // a water bit the port carries
    unsigned passage;  // 0 without the passage bit, 8 with it, 1 either
  };
  static constexpr front_rule rules[] = {{1, 1, 1}, {2, 2, 0}, {3, 4, 1}, {4, 2, 8}};
  for (const front_rule& r : rules) {
    const std::vector<pos> list = read_list(sea_front_file(r.front));
    EXPECT_GE(list.size(), 4u) << sea_front_file(r.front);
    for (pos h : list) {
      const mapcheck::hex_view v = map().at(h);
      const std::string where = std::string(sea_front_file(r.front)) + ": " + mapcheck::hex_text(h);
      EXPECT_TRUE(map().land(h) && v.port()) << where << " is no port";
      EXPECT_NE(v.water() & r.need, 0u) << where << " is not on its sea";
      if (r.passage != 1) {
        EXPECT_EQ(v.water() & 8u, r.passage) << where << ": passage bit";
      }
    }
  }
}

TEST_F(HexListData, CapacitiesHoldInEveryStateOfTheGame) {
  struct capacity {
    area_list list;
    int lines;
  };
  static constexpr capacity caps[] = {{area_list::minimum_defence, mops_capacity - 42},
                                      {area_list::armor, aops_capacity - 42},
                                      {area_list::infantry, iops_capacity - 42}};
  for (const variant& v : all_variants) {
    for (const capacity& c : caps) {
      std::size_t lines = 0;
      for (int area = 1; area <= 42; ++area) {
        lines += read_list(area_list_file(c.list, area, v.france, v.vichy, v.turn)).size();
      }
      EXPECT_LE(lines, static_cast<std::size_t>(c.lines))
          << list_words[static_cast<int>(c.list)] << " lists, " << variant_text(v);
    }
    for (int area = 1; area <= 42; ++area) {
      EXPECT_LE(area_union(area, v).size(), static_cast<std::size_t>(candidate_capacity))
          << "area " << area << ", " << variant_text(v);
    }
  }
  std::size_t sea = 0;
  for (int front = 1; front <= 4; ++front) sea += read_list(sea_front_file(front)).size();
  EXPECT_LE(sea, static_cast<std::size_t>(sea_front_capacity - 4));
}

// Line 1 of every list is the key hex, and the key hex's connected neighbours are all listed:
// the planners' neighbour ordering then finds every one of them.
TEST_F(HexListData, EveryListStartsAtTheKeyHexWithItsRingListed) {
  for (const variant& v : all_variants) {
    for (int area = 1; area <= 42; ++area) {
      if (area == 40 && v.france && v.vichy) continue;  // no lists once both have fallen
      const pos k = key_of(area);
      for (area_list list : all_lists) {
        const std::string name = area_list_file(list, area, v.france, v.vichy, v.turn);
        const std::vector<pos> hexes = read_list(name);
        ASSERT_FALSE(hexes.empty()) << name << ", area " << area;
        EXPECT_EQ(hexes.front(), k)
            << name << ", area " << area << ": line 1 is " << mapcheck::hex_text(hexes.front())
            << ", the key hex " << mapcheck::hex_text(k);
      }
      const std::vector<pos> all = area_union(area, v);
      const mapcheck::hex_view kv = map().at(k);
      for (int d = 1; d <= 6; ++d) {
        const unsigned bit = 1u << (d - 1);
        if ((kv.land() & bit) == 0 && (kv.crossing() & bit) == 0) continue;
        const pos n = mapcheck::step(k, d);
        if (!map().valid(n)) continue;
        EXPECT_TRUE(contains(all, n))
            << "area " << area << ", " << variant_text(v) << ": neighbour " << mapcheck::hex_text(n)
            << " of the key hex is not listed";
      }
    }
  }
}

// Fixed hexes the rules use for an area stand in that area's lists.
TEST_F(HexListData, TheFixedHexesOfAnAreaAreInItsLists) {
  struct fixed {
    int area;
    pos hex;
    const char* why;
  };
  static constexpr fixed table[] = {
      {2, {11, 11}, "British replacement"}, {2, {13, 1}, "British replacement"},
      {2, {13, 9}, "British replacement"},  {2, {10, 10}, "British replacement"},
      {2, {12, 5}, "British replacement"},  {2, {12, 11}, "British replacement"},
      {2, {10, 11}, "British replacement"}, {2, {13, 10}, "British replacement"},
      {2, {14, 10}, "British replacement"}, {2, {13, 2}, "British replacement"},
      {2, {13, 6}, "British replacement"},  {2, {12, 6}, "British replacement"},
      {5, {18, 10}, "weakest target"},      {1, {13, 11}, "weakest target"},
      {1, {13, 12}, "weakest target"},      {1, {11, 13}, "weakest target"},
      {1, {11, 12}, "weakest target"},      {1, {10, 13}, "weakest target"},
      {1, {9, 13}, "weakest target"},       {1, {9, 17}, "weakest target"},
      {24, {3, 19}, "weakest target"},      {14, {18, 2}, "weakest target"},
      {2, {13, 1}, "weakest target"},       {2, {13, 9}, "weakest target"},
      {2, {12, 11}, "weakest target"},      {2, {11, 11}, "weakest target"},
      {2, {10, 11}, "weakest target"},      {4, {31, 0}, "Finnish 1942 set-up"},
      {4, {30, 1}, "Finnish 1942 set-up"},  {3, {31, 9}, "side of Southern Russia"},
      {3, {34, 14}, "side of Southern Russia"}, {3, {33, 16}, "side of Southern Russia"},
      {3, {39, 13}, "side of Southern Russia"}, {3, {42, 17}, "side of Southern Russia"},
      {3, {37, 20}, "side of Southern Russia"}, {3, {42, 20}, "side of Southern Russia"},
  };
  for (const variant& v : all_variants) {
    for (const fixed& f : table) {
      EXPECT_TRUE(contains(area_union(f.area, v), f.hex))
          << f.why << " hex " << mapcheck::hex_text(f.hex) << " is not in area " << f.area
          << "'s lists, " << variant_text(v);
    }
  }
}

// Area 4's first 20 candidates are passed over by the armour line placement.
TEST_F(HexListData, AreaFourListsMoreThanTwentyHexes) {
  for (const variant& v : all_variants) EXPECT_GT(area_union(4, v).size(), 20u) << variant_text(v);
}

// Once France has fallen, area 40 is Vichy France's block: room for every Vichy ground counter
// in block hexes, and the cities of the block for its air.
TEST_F(HexListData, TheVichyListsHoldTheWholeBlock) {
  const variant fallen{true, false, 2};
  const std::vector<pos> all = area_union(40, fallen);
  for (pos h : mapcheck::special_block()) {
    EXPECT_TRUE(contains(all, h)) << "block hex " << mapcheck::hex_text(h)
                                  << " is not in the Vichy lists";
  }
  int air_room_in_block = 0;
  for (pos h : all) {
    if (!mapcheck::in_special_block(h)) continue;
    const mapcheck::hex_view v = map().at(h);
    air_room_in_block += (v.city() ? 5 : 0) + (v.dual_city() ? 5 : 0);
  }
  EXPECT_GE(air_room_in_block, 15) << "air room in the listed block cities";
}

// The 1942 line placements (Germany in areas 41, 42 and 4; Finland, Hungary and Rumania in
// area 4) find room for their whole budget in hexes the placer accepts, on the 1942 map the
// game's own loader makes. Every attempt costs budget, so the room must be there.
TEST_F(HexListData, The1942LinePlacementsFindRoom) {
  const mapcheck::scenario_map& s = mapcheck::scenario(3);
  const variant v{true, false, 12};
  auto owner_ok = [&](int nation, pos h) {
    const int own = s.own(h);
    switch (nation) {
      case 5:
        return own != 10;
      case 10:
        return own == 10 || h == pos{31, 0} || h == pos{30, 1};
      case 12:
        return (own == 4 || own == 15 || own == 20 || map().at(h).region_flag()) && own != 16;
      case 16:
        return own == 4 || own == 20 || map().at(h).region_flag();
      default:
        return false;
    }
  };
  struct placement {
    int nation;
    std::vector<int> areas;
    int ground;  // counters
    int air;     // factors
  };
  const placement table[] = {
      {5, {41, 42, 4}, 23 + 7, 20}, {10, {4}, 4, 0}, {12, {4}, 1 + 3, 1}, {16, {4}, 2 + 4, 1}};
  for (const placement& p : table) {
    std::vector<pos> hexes;
    for (int area : p.areas) {
      for (pos h : area_union(area, v)) {
        if (!contains(hexes, h)) hexes.push_back(h);
      }
    }
    int ground_room = 0;
    int air = 0;
    for (pos h : hexes) {
      const int ctl = s.ctl(h);
      // The placer tries every listed hex held by the Axis side (and, for Germany, not owned
      // by Finland); the set-up click handler takes a German counter where Germany or one of
      // its minor allies holds the hex.
      const bool axis_held =
          ctl == 5 || ctl == 6 || ctl == 8 || ctl == 10 || ctl == 12 || ctl == 16 || ctl == 40;
      if (p.nation == 5 && axis_held && owner_ok(5, h)) {
        EXPECT_NE(ctl, 6) << mapcheck::hex_text(h)
                          << ": tried for Germany and refused, a lost placement";
      }
      if (!axis_held || !owner_ok(p.nation, h)) continue;
      ground_room += 2;
      const mapcheck::hex_view hv = map().at(h);
      air += (hv.city() ? 5 : 0) + (hv.dual_city() ? 5 : 0);
    }
    EXPECT_GE(ground_room, p.ground)
        << "nation " << p.nation << ": ground room in its listed hexes";
    EXPECT_GE(air, p.air) << "nation " << p.nation << ": air room in its listed cities";
  }
}

// The turn-9 line placements of the Axis minors (Bulgaria in area 8, Finland in area 4,
// Hungary in area 12, Rumania in area 16) find room for their budgets in listed hexes the
// minor holds on the 1939 map.
TEST_F(HexListData, TheTurnNineLinePlacementsFindRoom) {
  const mapcheck::scenario_map& s = mapcheck::scenario(1);
  const variant v{false, false, 9};
  struct placement {
    int nation;
    int area;
    int ground;  // counters
    int air;     // factors
  };
  static constexpr placement table[] = {
      {8, 8, 4, 1}, {10, 4, 4, 0}, {12, 12, 1 + 6, 1}, {16, 16, 2 + 6, 1}};
  for (const placement& p : table) {
    int ground_room = 0;
    int air = 0;
    for (pos h : area_union(p.area, v)) {
      if (s.ctl(h) != p.nation) continue;
      ground_room += 2;
      const mapcheck::hex_view hv = map().at(h);
      air += (hv.city() ? 5 : 0) + (hv.dual_city() ? 5 : 0);
    }
    EXPECT_GE(ground_room, p.ground)
        << "nation " << p.nation << " in area " << p.area << ": ground room";
    EXPECT_GE(air, p.air) << "nation " << p.nation << " in area " << p.area << ": air room";
  }
}

}  // namespace
}  // namespace game
