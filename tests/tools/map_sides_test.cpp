// Checks over the hexsides of the built map: agreement, kinds, ocean sets and the straits.
#include <algorithm>

#include "map_dataset.h"

namespace game::mapcheck {
namespace {

// Walks the hexes of the built map and compares their hexside sets with general rules and with
// literal lists. A set is a bit mask in which bit d - 1 stands for direction d, from 1 to 6. The
// tests share the read-only map held by the fixture, so none depends on another having run; a
// fatal failure in SetUp keeps a test body from running when the map did not load. The general
// tests go through for_each_pos and meet a hexside from both of its hexes, while the later ones
// read chosen hexes or spread out from one over land sides.
class MapSides : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(the_map().loaded) << "binmap.bin missing or refused"; }
  const built_map& m = the_map();
};

// The neighbour is named even when it lies off the map, because NoSideLeadsOffTheMap reports just
// such sides.
std::string side_text(pos a, int d) { return hex_text(a) + " side " + std::to_string(d) + " to " + hex_text(step(a, d)); }

TEST_F(MapSides, AgreeAcrossEveryHexside) {
  for_each_pos([&](pos a) {
    if (!m.valid(a)) return;
    for (int d = 1; d <= 6; ++d) {
      const pos b = step(a, d);
      // A neighbour off the map has no sets to compare; NoSideLeadsOffTheMap covers that side.
      if (!m.valid(b)) continue;
      const unsigned bit = 1u << (d - 1);
      // The same side has the opposite direction when seen from b. The canal is side 4 of {33, 37}
      // and side 1 of {33, 38}, so mask 8 in the first hex must agree with mask 1 in the second.
      const unsigned back = 1u << (opposite(d) - 1);
      const hex_view va = m.at(a);
      const hex_view vb = m.at(b);
      EXPECT_EQ((va.land() & bit) != 0, (vb.land() & back) != 0) << side_text(a, d) << ": land set disagrees";
      EXPECT_EQ((va.crossing() & bit) != 0, (vb.crossing() & back) != 0) << side_text(a, d) << ": crossing set disagrees";
      EXPECT_EQ((va.river() & bit) != 0, (vb.river() & back) != 0) << side_text(a, d) << ": river set disagrees";
      EXPECT_EQ((va.ocean() & bit) != 0, (vb.ocean() & back) != 0) << side_text(a, d) << ": ocean sets disagree";
    }
  });
}

TEST_F(MapSides, NoSideLeadsOffTheMap) {
  for_each_pos([&](pos a) {
    if (!m.valid(a)) return;
    const hex_view v = m.at(a);
    for (int d = 1; d <= 6; ++d) {
      if (m.valid(step(a, d))) continue;
      const unsigned bit = 1u << (d - 1);
      // Joining the four sets lets one comparison catch a stray bit in any of them; the message
      // names the side but not the set.
      EXPECT_EQ((v.land() | v.crossing() | v.river() | v.ocean()) & bit, 0u)
          << side_text(a, d) << ": a hexside set toward a position that is not a valid hex";
    }
  });
}

TEST_F(MapSides, EveryHexsideIsOfOneKind) {
  for_each_pos([&](pos a) {
    if (!m.valid(a)) return;
    for (int d = 1; d <= 6; ++d) {
      const pos b = step(a, d);
      if (!m.valid(b)) continue;
      const hex_view v = m.at(a);
      const unsigned bit = 1u << (d - 1);
      const bool land = v.land() & bit, cross = v.crossing() & bit, ocean = v.ocean() & bit,
                 river = v.river() & bit;
      // Between two land hexes, adding the four bools counts how many kinds hold. A crossing must
      // carry the ocean bit as well: with the crossing bit alone all four are false, the sum is 0
      // and the check fails, as it does for a side with no bit set.
      if (m.land(a) && m.land(b)) {
        const bool canal = land && ocean;
        const bool plain = land && !ocean && !cross;
        const bool water = ocean && !land && !cross;
        const bool crossing = cross && ocean && !land;
        EXPECT_EQ(plain + water + crossing + canal, 1) << side_text(a, d) << ": not exactly one kind";
        if (canal) {
          // The walk reaches this side once from each end, so both orders of the pair have to be
          // accepted.
          const bool suez = (a == pos{33, 37} && b == pos{33, 38}) || (a == pos{33, 38} && b == pos{33, 37});
          EXPECT_TRUE(suez) << side_text(a, d) << ": a canal hexside other than Suez";
        }
        // A river is an extra on a side and not a kind of its own, so it stays out of the sum
        // above and is tested against the plain kind.
        if (river) { EXPECT_TRUE(plain) << side_text(a, d) << ": river on a hexside that is not a land hexside"; }
      } else if (m.caspian(a) || m.caspian(b)) {
        // This branch has to come before the last one, which demands the ocean bit that a side at
        // the Caspian must not have.
        EXPECT_FALSE(land || cross || ocean || river) << side_text(a, d) << ": a set toward the Caspian";
      } else {
        EXPECT_TRUE(ocean && !land && !cross && !river) << side_text(a, d) << ": must be an ocean hexside only";
      }
    }
  });
}

struct second_set_case {
  pos hex;
  unsigned set1;  // the set-1 directions the hex must have at least
  unsigned set2;  // exactly its set-2 directions
};
unsigned dirs(std::initializer_list<int> ds) {
  unsigned b = 0;
  // Direction d becomes bit d - 1, so dirs({1, 5, 6}) is 1 + 16 + 32 = 49. Directions must start
  // at 1, since 0 would shift by a negative count.
  for (int d : ds) b |= 1u << (d - 1);
  return b;
}

TEST_F(MapSides, SecondOceanSetsOnlyOnTheTwoWaterHexes) {
  const std::vector<second_set_case> cases = {{{18, 9}, dirs({5}), dirs({1, 2})},   {{21, 7}, dirs({5}), dirs({3})},
                                              {{4, 25}, dirs({2, 3}), dirs({5})},   {{3, 27}, dirs({1, 5, 6}), dirs({2})},
                                              {{28, 25}, dirs({1}), dirs({3})},     {{33, 20}, dirs({3}), dirs({1})}};
  for_each_pos([&](pos h) {
    if (!m.valid(h)) return;
    const hex_view v = m.at(h);
    // A side may belong to only one of the two waters of a hex. For {18, 9} the listed masks are
    // 16 and 3, which share no bit.
    EXPECT_EQ(v.ocean1() & v.ocean2(), 0u) << hex_text(h) << ": the two ocean sets overlap";
    const auto it = std::find_if(cases.begin(), cases.end(), [&](const second_set_case& c) { return c.hex == h; });
    if (it == cases.end()) {
      EXPECT_EQ(v.ocean2(), 0u) << hex_text(h) << ": a second ocean set off the two-water hexes";
    } else {
      EXPECT_EQ(v.ocean2(), it->set2) << hex_text(h) << ": second ocean set";
      // Further set-1 directions are allowed, because the mask drops them before the comparison.
      // {4, 25} needs 6: a set of 14 passes, as 14 & 6 is 6, while 10 fails, as 10 & 6 is 2.
      EXPECT_EQ(v.ocean1() & it->set1, it->set1) << hex_text(h) << ": first ocean set";
    }
  });
}

TEST_F(MapSides, CrossingsAreExactlyTheStraitsOfTheMap) {
  const std::vector<std::pair<pos, pos>> crossings = {
      {{34, 20}, {35, 20}}, {{29, 25}, {30, 25}}, {{15, 23}, {15, 24}}, {{20, 8}, {21, 8}},
      {{19, 8}, {20, 8}},   {{18, 8}, {19, 8}},   {{28, 26}, {28, 27}}, {{19, 29}, {20, 29}}};
  int found = 0;
  for_each_pos([&](pos a) {
    if (!m.land(a)) return;
    for (int d = 1; d <= 6; ++d) {
      if (!(m.at(a).crossing() & (1u << (d - 1)))) continue;
      const pos b = step(a, d);
      // A strait is listed in one order only, but the walk meets it from both hexes, so the pair
      // is tried both ways round.
      const bool listed = std::any_of(crossings.begin(), crossings.end(), [&](const auto& p) {
        return (p.first == a && p.second == b) || (p.first == b && p.second == a);
      });
      EXPECT_TRUE(listed) << side_text(a, d) << ": a crossing that is not a strait of the map";
      found += listed;
    }
  });
  // Eight straits seen from two hexes each give 16. The check in the walk catches a crossing that
  // is not listed; this count catches a listed one that is absent, or whose bit is set in one hex
  // only, which would give 15.
  EXPECT_EQ(found, 16) << "every strait is a crossing seen from both of its hexes";
}

struct side_case {
  pos hex;
  unsigned land;
  unsigned crossing;
  unsigned ocean1;
  unsigned ocean2;
};

TEST_F(MapSides, TheStraitHexesHaveTheirSides) {
  // The value 63 has all six direction bits set. In the Suez row side 1 is in both the land and
  // the ocean mask because it is the canal, the same side as side 4 of Port Said.
  const side_case cases[] = {
      {{13, 14}, 63u, 0u, 0u, 0u},                                          // Paris: land all round
      {{33, 38}, dirs({1, 2, 4, 5, 6}), 0u, dirs({1, 3}), 0u},              // Suez
      {{33, 37}, dirs({3, 4, 5}) , 0u, dirs({1, 4, 6}), 0u},                // Port Said
      {{18, 9}, dirs({3, 4, 6}), 0u, dirs({5}), dirs({1, 2})},              // Kiel
      {{4, 26}, dirs({1}), 0u, dirs({2, 3, 4, 5, 6}), 0u},                  // Gibraltar
      {{29, 25}, dirs({3, 5}), dirs({2}), dirs({1, 2, 4, 6}), 0u},          // Istanbul
      {{20, 8}, 0u, dirs({2, 5}), 63u, 0u},                                 // Copenhagen
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(hex_text(c.hex));
    const hex_view v = m.at(c.hex);
    // This row leaves the loop early, so its land mask is not compared as a whole.
    if (c.hex == pos{33, 37}) {
      // Port Said: its land sides toward Egypt may vary; the canal side 4 is land and ocean.
      EXPECT_TRUE(v.land() & dirs({4})) << "the canal side";
      EXPECT_EQ(v.ocean1(), c.ocean1) << "first ocean set";
      continue;
    }
    EXPECT_EQ(v.land(), c.land) << "land sides";
    EXPECT_EQ(v.crossing(), c.crossing) << "crossing sides";
    EXPECT_EQ(v.ocean1(), c.ocean1) << "first ocean set";
    EXPECT_EQ(v.ocean2(), c.ocean2) << "second ocean set";
  }
}

// Land hexes joined to `from` by land hexsides through hexes that pass `through`.
std::vector<pos> joined_by_land(const built_map& m, pos from, bool (*through)(const built_map&, pos)) {
  std::vector<pos> seen{from};
  // The list is both the result and the work queue: hexes added at the end are expanded later in
  // the same loop. It is walked by index because push_back may move the storage and would
  // invalidate iterators.
  for (std::size_t i = 0; i < seen.size(); ++i) {
    for (int d = 1; d <= 6; ++d) {
      const pos n = step(seen[i], d);
      // The land bit of the current hex is tested first, so a crossing does not join two hexes,
      // and `through` is asked only about land hexes.
      if (!(m.at(seen[i]).land() & (1u << (d - 1))) || !m.land(n) || !through(m, n)) continue;
      if (std::find(seen.begin(), seen.end(), n) == seen.end()) seen.push_back(n);
    }
  }
  return seen;
}

// Adds no condition of its own, so the search spreads over land of any owner.
bool any_land(const built_map&, pos) { return true; }
bool british(const built_map& m, pos h) { return m.at(h).owner() == 2; }

TEST_F(MapSides, IslandsAreJoinedAsTheRulesNeedThem) {
  const auto contains = [](const std::vector<pos>& v, pos h) { return std::find(v.begin(), v.end(), h) != v.end(); };
  const auto crete = joined_by_land(m, {26, 32}, any_land);
  EXPECT_TRUE(contains(crete, {27, 32}) && contains(crete, {28, 32})) << "Crete's three hexes joined by land";
  const auto cyprus = joined_by_land(m, {34, 32}, any_land);
  // The size includes the starting hex, so 3 leaves room for the two hexes tested next and for no
  // other.
  EXPECT_EQ(cyprus.size(), 3u) << "Cyprus is three hexes joined by land and nothing else";
  EXPECT_TRUE(contains(cyprus, {34, 31}) && contains(cyprus, {33, 33})) << "Cyprus";
  EXPECT_EQ(m.at({29, 31}).landform(), landform_island) << "Rhodes";
  EXPECT_EQ(m.at({19, 32}).land() | m.at({19, 32}).crossing(), 0u) << "Malta has no land side";
  EXPECT_TRUE(contains(joined_by_land(m, {13, 1}, any_land), {12, 1})) << "Orkney keeps its land side to Scotland";
  // Sicily reaches the mainland across the Strait of Messina only; Corsica reaches Sardinia.
  EXPECT_TRUE(m.at({19, 29}).crossing() & (1u << (direction_to({19, 29}, {20, 29}) - 1))) << "Messina";
  EXPECT_TRUE(m.at({15, 23}).crossing() & (1u << (direction_to({15, 23}, {15, 24}) - 1))) << "Bonifacio";
  // The British replacement hexes are British and joined to London by land.
  const auto britain = joined_by_land(m, {12, 10}, british);
  for (pos h : {pos{11, 11}, pos{13, 1}, pos{13, 9}, pos{10, 10}, pos{12, 5}, pos{12, 11}, pos{10, 11},
                pos{13, 10}, pos{14, 10}, pos{13, 2}, pos{13, 6}, pos{12, 6}}) {
    EXPECT_TRUE(contains(britain, h)) << hex_text(h) << ": British replacement hex not joined to London";
  }
}

}  // namespace
}  // namespace game::mapcheck
