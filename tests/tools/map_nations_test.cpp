// Checks over the built map's nations: owners and controllers the rules read, the region
// flag, land fronts, water fronts and the place flags.
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "map_dataset.h"

namespace game::mapcheck {
namespace {

// Works like the fixture of the layout checks: the map is loaded once, shared read-only through m,
// and each test stops in SetUp if loading failed.
class MapNations : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(the_map().loaded) << "binmap.bin missing or refused"; }
  const built_map& m = the_map();
};

// One expected owner for one hex; the text in why only goes into the failure message, to tell
// which rule needs the hex.
struct owner_case {
  pos hex;
  int owner;
  const char* why;
};

TEST_F(MapNations, OwnersStayInTheNationsThatOwnLand) {
  for_each_pos([&](pos h) {
    const hex_view v = m.at(h);
    EXPECT_NE(v.owner(), 39) << hex_text(h) << ": East Europe is made by the loader";
    EXPECT_NE(v.owner(), 40) << hex_text(h) << ": Vichy France is made by the loader";
    // The equality works both ways: each US Box position must have owner 3, and no other position
    // may have it.
    EXPECT_EQ(v.owner() == 3, in_us_box(h)) << hex_text(h) << ": owner 3 marks the US Box only";
    EXPECT_EQ(v.controller() == 3, in_us_box(h)) << hex_text(h);
    EXPECT_LT(v.controller(), 39) << hex_text(h) << ": controller 39..42 in the map file";
    if (m.land(h)) {
      // Land must have an owner, so 0 fails here, as do 3, 25 and 36, which lie inside the range 1
      // to 38 but hold no land in the file.
      EXPECT_TRUE(v.owner() >= 1 && v.owner() <= 38 && v.owner() != 3 && v.owner() != 25 && v.owner() != 36)
          << hex_text(h) << ": land hex owned by " << v.owner();
    }
  });
}

TEST_F(MapNations, NationTableBuildsAndMarksTheForeignHeldCountries) {
  // Every country whose hexes another nation controls names one controller.
  std::map<int, int> held;
  for_each_pos([&](pos h) {
    const hex_view v = m.at(h);
    // Only hexes held by someone other than their owner matter. Unowned hexes and hexes a nation
    // controls itself are skipped, so a country that is only partly held still enters the table.
    if (v.owner() == 0 || v.owner() >= 42 || v.owner() == v.controller()) return;
    // The first foreign-held hex of a country stores its controller, and emplace leaves that entry
    // alone for later ones. If 28 was stored with 1, a later hex of 28 controlled by 2 gives fresh
    // false and 1 != 2, and the check fails.
    const auto [it, fresh] = held.emplace(v.owner(), v.controller());
    EXPECT_TRUE(fresh || it->second == v.controller())
        << hex_text(h) << ": nation " << v.owner() << " held by " << it->second << " and " << v.controller();
  });
  const std::map<int, int> want = {{28, 1}, {33, 1}, {37, 1}, {38, 1}, {29, 6}, {35, 6},
                                   {30, 2}, {31, 2}, {32, 2}, {34, 2}};
  // This assertion is fatal, so the game's table is not built from a map whose held countries
  // differ from the expected list.
  ASSERT_EQ(held, want);
  // The game's own table set-up agrees (two controllers for one country would end it).
  hex_map = m.grid;
  // The table is built from the game's global map, which make_scenario_map() also writes, so the
  // line above first puts the file's own grid back.
  build_nation_table();
  for (int n = 0; n < nation_count; ++n) {
    // Every nation number is looked up, including 0, so a nation that is absent from the list must
    // have its flag at 0. Status and controller are compared just for the listed ones.
    const auto it = want.find(n);
    const nation_record& rec = nation_table[static_cast<std::size_t>(n)];
    EXPECT_EQ(rec.held_from_start, it != want.end() ? 1 : 0) << "nation " << n;
    if (it != want.end()) {
      EXPECT_EQ(rec.status, 5) << "nation " << n;
      EXPECT_EQ(rec.controller, it->second) << "nation " << n;
    }
  }
}

TEST_F(MapNations, TheHexesTheRulesReadHaveTheirOwners) {
  std::vector<owner_case> cases;
  // Capitals come from the game's own table, so a capital moved there is tested at its new hex. A
  // nation normally owns its capital; the lines below set the exceptions.
  for (const auto& c : capital_table()) {
    int owner = c.nation;
    if (c.nation == 3) owner = 3;
    // Nation 36 has its capital on land of nation 13, so the file must name 13 as owner.
    if (c.nation == 36) owner = 13;
    // Nation 40 gets its territory from the loader, so in the file its capital still belongs to
    // nation 1.
    if (c.nation == 40) owner = 1;
    cases.push_back({c.hex, owner, "capital"});
  }
  const owner_case fixed[] = {
      {{29, 3}, 4, "Leningrad"}, {{34, 7}, 4, "Moscow"}, {{19, 32}, 2, "Malta"}, {{4, 26}, 2, "Gibraltar"},
      {{34, 32}, 2, "Cyprus"}, {{30, 0}, 10, "Finnish 1944 hex"}, {{29, 1}, 10, "Finnish 1944 hex"},
      {{29, 2}, 10, "Finnish 1944 hex"}, {{26, 3}, 10, "Helsinki"}, {{31, 0}, 4, "Finland's 1942 hex"},
      {{30, 1}, 4, "Finland's 1942 hex"}, {{3, 27}, 17, "Tangier"}, {{18, 2}, 14, "Bergen"},
      {{29, 25}, 19, "Straits"}, {{30, 25}, 19, "Straits"}, {{28, 26}, 19, "Straits"}, {{28, 27}, 19, "Straits"},
      {{28, 25}, 19, "Thrace"}, {{16, 22}, 1, "Corsica"}, {{15, 23}, 1, "Corsica"},
      // Country tests.
      {{26, 36}, 29, "Libya test"}, {{23, 36}, 29, "Libya test"}, {{20, 36}, 29, "Libya test"},
      {{18, 34}, 29, "Libya test"}, {{15, 29}, 28, "Tunisia test"}, {{1, 29}, 38, "Morocco test"},
      {{1, 30}, 38, "Morocco test"}, {{12, 29}, 37, "Algeria test"}, {{10, 28}, 37, "Algeria test"},
      {{7, 28}, 37, "Algeria test"}, {{36, 33}, 33, "Lebanon-Syria test"}, {{35, 33}, 33, "Lebanon-Syria test"},
      {{44, 28}, 26, "Persia test"}, {{43, 28}, 26, "Persia test"}, {{41, 30}, 34, "Iraq test"},
      {{39, 33}, 34, "Iraq test"}, {{37, 36}, 32, "Transjordan test"}, {{38, 36}, 27, "Saudi Arabia test"},
      {{36, 36}, 31, "Palestine test"}, {{35, 35}, 31, "Palestine test"}, {{33, 37}, 30, "Egypt test"},
      {{31, 37}, 30, "Egypt test"}, {{33, 38}, 30, "Egypt test"}, {{32, 38}, 30, "Egypt test"},
      // Set-up restrictions of Africa and the Levant.
      {{35, 36}, 31, "British 1939 slot in Palestine"}, {{27, 39}, 30, "Siwa"}, {{23, 26}, 35, "Tirana"},
      {{26, 37}, 29, "Italian 1939 Libya"}, {{27, 38}, 29, "Italian 1939 Libya"}, {{26, 39}, 29, "Italian 1939 Libya"},
      {{36, 32}, 33, "Homs"}, {{25, 37}, 29, "British 1942 Libya"}, {{26, 38}, 29, "British 1942 Libya"},
      {{29, 37}, 30, "Mersa Matruh"}, {{20, 37}, 29, "German 1942 Libya"}, {{19, 37}, 29, "German 1942 Libya"},
      {{23, 27}, 35, "Italian 1942 Albania"}, {{22, 38}, 29, "Italian 1942 Libya"}, {{23, 38}, 29, "Italian 1942 Libya"},
      {{21, 39}, 29, "Italian 1942 Libya"}, {{22, 39}, 29, "Italian 1942 Libya"}, {{15, 31}, 28, "Sfax"},
      {{21, 36}, 29, "Libya refusal view"}, {{30, 38}, 30, "Egypt refusal view"}, {{8, 29}, 37, "Algeria view"},
      {{29, 39}, 30, "Qattara"}, {{16, 14}, 21, "Luxembourg"},
      // Hexes the computer opponent reads.
      {{13, 12}, 1, "Boulogne"}, {{13, 13}, 1, "French 1939 hex"}, {{14, 14}, 1, "French 1939 hex"},
      {{23, 14}, 5, "Breslau airbase"}, {{19, 12}, 5, "inland airbase"}, {{25, 16}, 5, "German 1939 path test"},
      {{25, 10}, 5, "German 1939 path test"}, {{25, 13}, 15, "German 1939 path test"}, {{15, 19}, 6, "Turin"},
      {{15, 20}, 6, "Imperia"}, {{19, 24}, 6, "Cassino"}, {{20, 20}, 6, "Trieste"}, {{24, 9}, 5, "Konigsberg"},
      {{18, 9}, 5, "Kiel"}, {{18, 10}, 5, "Wilhelmshaven"}, {{19, 10}, 5, "Hamburg"}, {{21, 10}, 5, "Stettin"},
      {{34, 3}, 4, "Archangel railway"}, {{32, 21}, 4, "Sevastopol"}, {{38, 23}, 4, "Batumi"},
      {{30, 19}, 4, "Odessa"}, {{30, 22}, 16, "Constanta"}, {{50, 0}, 4, "north-east corner"},
      {{36, 30}, 19, "Alexandretta"}, {{11, 12}, 1, "Cherbourg"}};
  cases.insert(cases.end(), std::begin(fixed), std::end(fixed));
  // The block changes hands only when the loader completes a scenario map; in the file itself it
  // must still be French, owner 1.
  for (pos h : special_block()) cases.push_back({h, 1, "special block"});
  for (pos h : {pos{30, 0}, pos{29, 1}, pos{29, 2}, pos{27, 3}, pos{26, 3}, pos{25, 3}, pos{25, 2}, pos{25, 1}, pos{25, 0}}) {
    // The zone is listed by position, so any hex of it that is sea is skipped here instead of
    // failing the land check below.
    if (m.land(h)) cases.push_back({h, 10, "Finnish zone"});
  }
  for (const auto& c : cases) {
    EXPECT_EQ(m.at(c.hex).owner(), c.owner) << hex_text(c.hex) << ": " << c.why;
    // land() needs a playable hex and the US Box is outside the playable mask, so a capital there
    // is tested for its owner alone.
    if (!in_us_box(c.hex)) { EXPECT_TRUE(m.land(c.hex)) << hex_text(c.hex) << ": " << c.why << " must be land"; }
  }
  EXPECT_TRUE(m.sea({28, 3})) << "the Finnish-zone hex in the Gulf of Finland";
  EXPECT_TRUE(m.sea({33, 32})) << "west of Cyprus";
  // Only playability matters for this hex; it may be land or sea.
  EXPECT_TRUE(m.valid({22, 33})) << "the central Mediterranean view";
  for (pos h : {pos{26, 4}, pos{27, 4}, pos{28, 4}, pos{17, 9}, pos{19, 9}, pos{29, 26}, pos{33, 39}}) {
    EXPECT_TRUE(m.sea(h)) << hex_text(h) << ": a water the rules name";
  }
}

TEST_F(MapNations, TheMapEdgesHoldNothingTheComputerCounts) {
  for_each_pos([&](pos h) {
    // The US Box has clear landforms in column 0, but land() rejects it as unplayable, so it does
    // not break the column rule.
    if (!m.land(h)) return;
    EXPECT_NE(h.col, 0) << hex_text(h) << ": land in column 0";
    if (h.row == 0) {
      const int o = m.at(h).owner();
      // Row 0 may belong to these four nations only; an unowned land hex, owner 0, fails as well.
      EXPECT_TRUE(o == 14 || o == 18 || o == 10 || o == 4) << hex_text(h) << ": row 0 held by " << o;
    }
    if (h.row == 12) { EXPECT_NE(m.at(h).owner(), 2) << hex_text(h) << ": a British hex in row 12"; }
  });
}

TEST_F(MapNations, TheControllersTheRulesReadAtTheStart) {
  for (pos h : {pos{31, 9}, pos{34, 14}, pos{33, 16}, pos{39, 13}, pos{42, 17}, pos{37, 20}, pos{42, 20}}) {
    EXPECT_EQ(m.at(h).controller(), 4) << hex_text(h) << ": Southern Russia hex";
  }
  EXPECT_EQ(m.at({15, 12}).controller(), 7) << "Brussels";
  EXPECT_EQ(m.at({4, 26}).controller(), 2) << "Gibraltar";
  EXPECT_EQ(m.at({19, 32}).controller(), 2) << "Malta";
  for_each_pos([&](pos h) {
    const int o = m.at(h).owner();
    // The held-country test skips hexes a nation controls itself, so a hex of 28 controlled by 28
    // would pass there. Here each hex of these four countries must have controller 1.
    if (o == 28 || o == 33 || o == 37 || o == 38) { EXPECT_EQ(m.at(h).controller(), 1) << hex_text(h) << ": colony"; }
    if (o == 26) { EXPECT_EQ(m.at(h).controller(), 26) << hex_text(h) << ": Persia stays neutral"; }
  });
}

TEST_F(MapNations, RegionFlagMarksThePactSphere) {
  for_each_pos([&](pos h) {
    const hex_view v = m.at(h);
    if (v.region_flag()) {
      EXPECT_TRUE(m.land(h) && h.col >= 10 && h.col <= 40) << hex_text(h) << ": region flag off the pact land";
      // Owners 15 and 16 may have the flag on part of their land, so for them the rule runs one
      // way. For owner 23 the check below adds the other direction: all its hexes need the flag.
      EXPECT_TRUE(v.owner() == 15 || v.owner() == 16 || v.owner() == 23) << hex_text(h) << ": region flag on owner " << v.owner();
    }
    if (v.owner() == 23) { EXPECT_TRUE(v.region_flag()) << hex_text(h) << ": Baltic hex without the region flag"; }
  });
  int flagged = 0;
  for (pos h : {pos{26, 5}, pos{26, 7}, pos{27, 9}, pos{26, 13}, pos{26, 15}, pos{28, 17}}) {
    // Each true condition adds 1 to the count. The test asks for one flagged hex among the six,
    // not for all of them.
    flagged += m.land(h) && m.at(h).region_flag();
  }
  EXPECT_GE(flagged, 1) << "no region-test hex carries the region flag";
}

TEST_F(MapNations, EveryLandHexFightsOnAFront) {
  for_each_pos([&](pos h) {
    // Any front value passes on land, and which front is right is tested on the key hexes. Off the
    // land, US Box included, the front must be 0.
    if (m.land(h)) { EXPECT_NE(m.at(h).front(), 0u) << hex_text(h) << ": land hex without a land front"; }
    else { EXPECT_EQ(m.at(h).front(), 0u) << hex_text(h) << ": land front off the land"; }
  });
}

// The area number is used in messages only. The front is a letter, W, E or M, that the test turns
// into its bit.
struct key_case {
  int area;
  pos hex;
  char front;
};

TEST_F(MapNations, KeyHexesCarryTheirOneFront) {
  const key_case keys[] = {
      {1, {13, 14}, 'W'},  {2, {12, 10}, 'W'},  {3, {36, 15}, 'E'},  {4, {34, 7}, 'E'},   {5, {20, 11}, 'W'},
      {6, {18, 24}, 'M'},  {7, {15, 12}, 'W'},  {8, {26, 24}, 'M'},  {9, {20, 8}, 'W'},   {10, {26, 3}, 'E'},
      {11, {26, 29}, 'M'}, {12, {23, 18}, 'W'}, {13, {15, 10}, 'W'}, {14, {20, 2}, 'W'},  {15, {25, 12}, 'E'},
      {16, {28, 22}, 'M'}, {17, {6, 21}, 'M'},  {18, {24, 4}, 'E'},  {19, {33, 26}, 'M'}, {20, {23, 21}, 'M'},
      {21, {16, 14}, 'W'}, {22, {9, 7}, 'W'},   {23, {34, 32}, 'M'}, {24, {2, 21}, 'W'},  {25, {4, 26}, 'M'},
      {26, {44, 28}, 'M'}, {27, {38, 36}, 'M'}, {28, {15, 29}, 'M'}, {29, {18, 34}, 'M'}, {30, {33, 38}, 'M'},
      {31, {36, 36}, 'M'}, {32, {37, 36}, 'M'}, {33, {36, 33}, 'M'}, {34, {41, 30}, 'M'}, {35, {23, 26}, 'M'},
      {36, {19, 32}, 'M'}, {37, {10, 28}, 'M'}, {38, {1, 29}, 'W'},  {39, {26, 15}, 'E'}, {40, {12, 17}, 'W'},
      {41, {29, 3}, 'E'},  {42, {34, 7}, 'E'}};
  for (const auto& k : keys) {
    // W becomes 1, E becomes 2 and anything else, here M, becomes 4. The comparison below is for
    // equality, so a key hex with two fronts, such as 5 (1 + 4), fails even if one of them is
    // right.
    const unsigned want = k.front == 'W' ? 1u : k.front == 'E' ? 2u : 4u;
    EXPECT_TRUE(m.land(k.hex)) << "area " << k.area << " key hex " << hex_text(k.hex) << " is not land";
    EXPECT_EQ(m.at(k.hex).front(), want) << "area " << k.area << " key hex " << hex_text(k.hex);
  }
  const pos mediterranean[] = {{19, 25}, {20, 25}, {4, 26},  {20, 26}, {21, 26}, {22, 26}, {18, 34},
                               {31, 37}, {33, 37}, {32, 38}, {33, 38}, {19, 32}};
  for (pos h : mediterranean) {
    // Here only bit 4 is tested, so a hex that also fights on another front passes, unlike the key
    // hexes above.
    EXPECT_TRUE(m.at(h).front() & 4u) << hex_text(h) << ": 1944 Mediterranean set-up hex";
  }
  // Either the land front or the water front may supply the Mediterranean bit for this hex.
  EXPECT_TRUE((m.at({20, 20}).front() | m.at({20, 20}).water()) & 4u) << "Trieste";
}

TEST_F(MapNations, WaterFrontsNameTheSeaAreas) {
  // These hexes must have the West bit and no other. at() does not check for a playable hex, which
  // is what lets (0,2) of the US Box stand in the list.
  std::vector<pos> west = {{6, 15}, {3, 11}, {0, 29}, {0, 30}, {4, 15}, {0, 2}};
  for (int r = 4; r <= 9; ++r) west.push_back({4, r});
  for (int r = 11; r <= 31; ++r) west.push_back({0, r});
  for (int c = 0; c <= 3; ++c) west.push_back({c, 11});
  for (pos h : west) { EXPECT_EQ(m.at(h).water(), 1u) << hex_text(h) << ": must be West"; }
  // Values are sums of West 1, Baltic or Black Sea side 2, Mediterranean 4 and the passage bit 8.
  // Hex (33,38) has 13 = 8 + 4 + 1, and (29,25) has 14 = 8 + 4 + 2.
  const std::pair<pos, unsigned> fixed[] = {{{4, 26}, 5u},   {{18, 9}, 3u},   {{33, 38}, 13u}, {{33, 39}, 9u},
                                            {{22, 8}, 2u},   {{31, 21}, 10u}, {{20, 33}, 4u},  {{29, 26}, 4u},
                                            {{17, 9}, 1u},   {{19, 9}, 2u},   {{27, 4}, 2u},   {{33, 37}, 4u},
                                            {{29, 25}, 14u}, {{30, 25}, 10u}};
  for (const auto& [h, w] : fixed) { EXPECT_EQ(m.at(h).water(), w) << hex_text(h) << ": water front"; }
  const std::set<std::pair<int, int>> mixed = {{4, 26}, {3, 27}, {4, 25}, {18, 9}, {19, 8}, {20, 8},
                                               {21, 8}, {21, 7}, {29, 25}, {28, 25}, {33, 38}};
  for_each_pos([&](pos h) {
    const hex_view v = m.at(h);
    if (m.sea(h)) {
      const unsigned w = v.water();
      // A sea hex has at most one water, with the passage bit allowed beside 2. The value 9 (8 +
      // 1) is accepted at (33,39) alone, and 0 is the closed sea.
      EXPECT_TRUE(w == 1 || w == 2 || w == 4 || w == 10 || w == 0 || (w == 9 && h == pos{33, 39}))
          << hex_text(h) << ": sea hex with water front " << w;
      EXPECT_EQ(w == 0, v.ocean() == 0) << hex_text(h) << ": only the Caspian is closed";
    }
    if (!m.land(h)) return;
    // The two must be zero together. ocean() joins both sets of ocean sides, so a side in either
    // set calls for a water front.
    EXPECT_EQ(v.water() == 0, v.ocean() == 0) << hex_text(h) << ": water front without an ocean side or back";
    // The mask removes the passage bit, and w & (w - 1) clears the lowest set bit, so a remainder
    // means two waters. At (33,38), 13 & 7 = 5 and 5 & 4 = 4, so two; at (30,25), 10 & 7 = 2 and 2
    // & 1 = 0, so one.
    const unsigned w = v.water() & 7u;
    const bool two = (w & (w - 1)) != 0;
    EXPECT_EQ(two, mixed.count({h.col, h.row}) == 1) << hex_text(h) << ": land hex on two waters";
  });
}

TEST_F(MapNations, CapitalAndObjectiveFlagsStandExactlyOnTheirHexes) {
  std::set<std::pair<int, int>> capitals, objective_set;
  for (const auto& c : capital_table()) {
    // Luxembourg's hex is in the game's capital table but must not have the flag, so it is taken
    // out. Using a set also counts a hex shared by two nations once.
    if (c.hex != pos{16, 14}) capitals.insert({c.hex.col, c.hex.row});
  }
  EXPECT_EQ(capitals.size(), 27u);
  for (pos h : objectives) objective_set.insert({h.col, h.row});
  // The array has 42 entries, so a set of 42 proves that none is listed twice.
  EXPECT_EQ(objective_set.size(), 42u);
  for_each_pos([&](pos h) {
    // Flags are compared at every position in both directions, so a stray flag fails just as a
    // missing one does. The US Box is covered too.
    EXPECT_EQ(m.at(h).capital(), capitals.count({h.col, h.row}) == 1) << hex_text(h) << ": capital flag";
    EXPECT_EQ(m.at(h).objective(), objective_set.count({h.col, h.row}) == 1) << hex_text(h) << ": objective flag";
  });
}

// The countries the set-up never asks to garrison a capital: those owning no capital hex.
TEST_F(MapNations, TheCountriesWithoutACapitalHexOfTheirOwn) {
  std::set<int> with_capital;
  for_each_pos([&](pos h) {
    // The credit goes to the owner of the flagged hex, not to the nation the capital table names.
    // The capital of 36 therefore counts for 13, and 36 stays in the list below.
    if (m.at(h).capital()) with_capital.insert(m.at(h).owner());
  });
  std::vector<int> without;
  // Nations 1 to 6 are not examined. Numbers are added in rising order, so the expected list must
  // be sorted the same way.
  for (int n = 7; n <= 42; ++n) {
    if (n == 40) continue;  // Vichy France's capital is the hex (12, 17) by rule
    if (with_capital.count(n) == 0) without.push_back(n);
  }
  EXPECT_EQ(without, (std::vector<int>{21, 23, 25, 26, 27, 28, 29, 34, 35, 36, 37, 38, 39, 41, 42}));
}

TEST_F(MapNations, PlaceFlagsStandOnLandWithRoom) {
  for_each_pos([&](pos h) {
    const hex_view v = m.at(h);
    if (in_us_box(h)) {
      // The box needs its own case before the land test, since land() is false there and the next
      // rule would demand 0. Its capital flag (1) stands at (0,0) and its port flag (4) at (0,2).
      const unsigned want = h == pos{0, 0} ? 1u : h == pos{0, 2} ? 4u : 0u;
      EXPECT_EQ(v.places(), want) << hex_text(h) << ": US Box flags";
      return;
    }
    if (!m.land(h)) {
      EXPECT_EQ(v.places(), 0u) << hex_text(h) << ": place flag off the land";
      return;
    }
    // The dual flags add to the plain ones and do not replace them: places 24 (8 + 16) passes, 16
    // alone fails.
    if (v.dual_city()) { EXPECT_TRUE(v.city()) << hex_text(h) << ": dual city without city"; }
    if (v.dual_port()) { EXPECT_TRUE(v.port()) << hex_text(h) << ": dual port without port"; }
    // A side in the second ocean set alone is not enough for a port, although it does count for
    // the water front.
    if (v.port()) { EXPECT_NE(v.ocean1(), 0u) << hex_text(h) << ": port without a first-set ocean side"; }
  });
  EXPECT_EQ(m.at({50, 0}).places(), 0u) << "north-east corner";
  EXPECT_TRUE(m.land({50, 0})) << "north-east corner";
  EXPECT_EQ(m.at({50, 0}).owner(), 4) << "north-east corner";
  EXPECT_TRUE(m.at({19, 24}).city()) << "Cassino";
  EXPECT_TRUE(m.at({11, 11}).dual_city()) << "Portsmouth";
  EXPECT_FALSE(m.at({3, 27}).port()) << "Tangier has no port";
  EXPECT_FALSE(m.at({4, 25}).port()) << "Algeciras has no port";
  EXPECT_FALSE(m.at({16, 14}).capital() || m.at({16, 14}).objective()) << "Luxembourg";
}

TEST_F(MapNations, TheRequiredPortsAndCitiesHaveTheirFlags) {
  const pos ports[] = {{4, 26},  {19, 32}, {26, 32}, {34, 32}, {18, 9},  {29, 25}, {13, 21}, {20, 20}, {18, 2},
                       {33, 37}, {35, 33}, {31, 37}, {26, 36}, {18, 34}, {15, 29}, {10, 28}, {33, 38}, {7, 28},
                       {12, 5},  {11, 11}, {11, 12}, {38, 23}, {21, 26}, {29, 3},  {18, 10}, {19, 29}, {10, 10},
                       {13, 10}, {24, 4},  {7, 25},  {29, 28}, {13, 1},  {26, 29}, {30, 19}, {32, 21}, {35, 35},
                       {36, 30}, {30, 22}};
  // This runs one way: the listed hexes must have the flag, but other hexes may have it too. A hex
  // can be in both lists, as (20,20) is, and then needs both flags.
  for (pos h : ports) { EXPECT_TRUE(m.at(h).port()) << hex_text(h) << ": required port"; }
  const pos cities[] = {{24, 9},  {22, 10}, {32, 11}, {20, 20}, {19, 25}, {36, 5},  {21, 26}, {33, 6},
                        {13, 10}, {14, 10}, {15, 15}, {16, 21}, {22, 26}, {4, 17},  {4, 18},  {8, 21},
                        {8, 23},  {5, 24},  {7, 25},  {11, 11}, {19, 24}, {12, 17}, {14, 18}, {13, 21},
                        {33, 26}, {27, 21}, {33, 16}, {34, 14}, {26, 15}, {20, 8},  {26, 3},  {19, 32}};
  for (pos h : cities) { EXPECT_TRUE(m.at(h).city()) << hex_text(h) << ": required city"; }
}

}  // namespace
}  // namespace game::mapcheck
