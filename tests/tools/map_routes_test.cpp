// Checks over the routes of the built map: fleet reach, the basins and their waters, the
// Soviet land links and the cut-off supply sources, in the map and in the scenario maps.
#include <algorithm>
#include <deque>
#include <functional>
#include <set>

#include "map_dataset.h"

namespace game::mapcheck {
namespace {

// Each test reads the built map through m. A fatal failure in SetUp keeps gtest from running the
// test body, so the bodies can use m without asking again whether it loaded.
class MapRoutes : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(the_map().loaded) << "binmap.bin missing or refused"; }
  const built_map& m = the_map();
};

// Packs a position column by column into one number. It is unique only while the row stays below
// map_rows, so callers test a stepped-to hex for being on the map, sea or land before they index
// with it.
int idx(pos h) { return h.col * map_rows + h.row; }

// The land hexes through which a fleet may sail from one basin into another.
const std::vector<pos> passage_hexes = {
    {19, 8},  {20, 8},  {21, 8},  {20, 9},  {18, 9},  {11, 12}, {12, 11}, {13, 10}, {13, 11},
    {14, 10}, {34, 20}, {35, 20}, {29, 25}, {28, 26}, {28, 27}, {4, 26},  {33, 37}, {33, 38},
    {21, 26}, {22, 26}, {23, 26}, {19, 29}, {20, 29}, {15, 23}, {15, 24}};

// Fleet walk: a fleet leaves a hex only across a side of the set it entered by; the hex
// entered remembers the set holding its entry side; at Kiel it may leave by either set.
// Returns the states reached: index * 2 + (set - 1).
std::vector<bool> fleet_walk(const built_map& m, pos start, const std::function<bool(pos)>& blocked) {
  // Two flags for each hex, because arriving by one set of sides gives no right to leave by the
  // other. The hex with index 131 owns flags 262 (set 1) and 263 (set 2).
  std::vector<bool> seen(static_cast<std::size_t>(map_cols * map_rows * 2), false);
  std::deque<std::pair<pos, int>> todo{{start, 1}};
  seen[static_cast<std::size_t>(idx(start) * 2)] = true;
  while (!todo.empty()) {
    const auto [h, set] = todo.front();
    todo.pop_front();
    const hex_view v = m.at(h);
    unsigned leave = set == 1 ? v.ocean1() : v.ocean2();
    // The union lets a fleet that came in by one set go out by the other, whichever state it was
    // queued with.
    if (h == pos{18, 9}) leave = v.ocean();
    for (int d = 1; d <= 6; ++d) {
      if (!(leave & (1u << (d - 1)))) continue;
      const pos n = step(h, d);
      if (!m.valid(n) || blocked(n)) continue;
      // Leaving h by side d means entering n by the opposite side, and n must hold that side in
      // one of its own sets. If both sets hold it, both states are queued.
      const unsigned entry = 1u << (opposite(d) - 1);
      const hex_view vn = m.at(n);
      for (int s = 1; s <= 2; ++s) {
        if (!((s == 1 ? vn.ocean1() : vn.ocean2()) & entry)) continue;
        // For vector<bool> this auto is a proxy for the stored bit, not a copy, so setting flag
        // also marks seen. With another element type it would be a copy, and the walk could go
        // back and forth forever.
        auto flag = seen[static_cast<std::size_t>(idx(n) * 2 + s - 1)];
        if (!flag) {
          flag = true;
          todo.push_back({n, s});
        }
      }
    }
  }
  return seen;
}

TEST_F(MapRoutes, FleetsFromTheAtlanticReachEverySeaAndEveryPort) {
  const auto seen = fleet_walk(m, {3, 11}, [](pos) { return false; });
  for_each_pos([&](pos h) {
    // A sea hex or port must be reached in its set 1 state; arriving by set 2 alone does not
    // satisfy the test. The Caspian must have both states clear.
    if (m.sea(h) && !m.caspian(h)) {
      EXPECT_TRUE(seen[static_cast<std::size_t>(idx(h) * 2)]) << hex_text(h) << ": sea hex no fleet reaches";
    }
    if (m.caspian(h)) {
      EXPECT_FALSE(seen[static_cast<std::size_t>(idx(h) * 2)] || seen[static_cast<std::size_t>(idx(h) * 2 + 1)])
          << hex_text(h) << ": a fleet reaches the Caspian";
    }
    if (m.land(h) && m.at(h).port() && h != pos{18, 9}) {
      EXPECT_TRUE(seen[static_cast<std::size_t>(idx(h) * 2)]) << hex_text(h) << ": port no fleet can end a move in";
    }
  });
}

// Basins: connected bodies of sea hexes, the Caspian left out.
std::vector<int> basins(const built_map& m, int& count) {
  std::vector<int> basin(static_cast<std::size_t>(map_cols * map_rows), -1);
  count = 0;
  for_each_pos([&](pos h) {
    // Each sea hex still at -1 starts a new flood labelled with the current count, so labels run
    // from 0 to count - 1 and can index a vector.
    if (!m.sea(h) || m.caspian(h) || basin[static_cast<std::size_t>(idx(h))] >= 0) return;
    std::deque<pos> todo{h};
    basin[static_cast<std::size_t>(idx(h))] = count;
    while (!todo.empty()) {
      const pos a = todo.front();
      todo.pop_front();
      for (int d = 1; d <= 6; ++d) {
        const pos n = step(a, d);
        if (!m.sea(n) || m.caspian(n) || basin[static_cast<std::size_t>(idx(n))] >= 0) continue;
        // Labelled when queued rather than when taken out, so no hex enters the queue twice.
        basin[static_cast<std::size_t>(idx(n))] = count;
        todo.push_back(n);
      }
    }
    ++count;
  });
  return basin;
}

TEST_F(MapRoutes, FleetsChangeBasinsOnlyAtThePassageHexes) {
  int count = 0;
  const auto basin = basins(m, count);
  EXPECT_GE(count, 8) << "the Atlantic, Baltic, Mediterranean, Black Sea and the smaller waters";
  std::vector<bool> started(static_cast<std::size_t>(count), false);
  const auto is_passage = [](pos h) { return std::find(passage_hexes.begin(), passage_hexes.end(), h) != passage_hexes.end(); };
  for_each_pos([&](pos h) {
    const int b = m.sea(h) && !m.caspian(h) ? basin[static_cast<std::size_t>(idx(h))] : -1;
    // One walk per basin is made, from the first of its hexes that for_each_pos visits.
    if (b < 0 || started[static_cast<std::size_t>(b)]) return;
    started[static_cast<std::size_t>(b)] = true;
    // Passage hexes are blocked both as stops and as ways through, so a sea hex seen in another
    // basin means a route that passage_hexes does not list.
    const auto seen = fleet_walk(m, h, is_passage);
    for_each_pos([&](pos o) {
      if (!m.sea(o) || m.caspian(o) || basin[static_cast<std::size_t>(idx(o))] == b) return;
      EXPECT_FALSE(seen[static_cast<std::size_t>(idx(o) * 2)])
          << "from " << hex_text(h) << " a fleet reaches " << hex_text(o) << " without a passage hex";
    });
  });
}

TEST_F(MapRoutes, EveryBasinIsOneWaterAndEveryPortHasOne) {
  for_each_pos([&](pos h) {
    if (m.sea(h)) {
      for (int d = 1; d <= 6; ++d) {
        const pos n = step(h, d);
        if (m.sea(n)) { EXPECT_EQ(m.at(h).water(), m.at(n).water()) << hex_text(h) << " and " << hex_text(n) << ": two waters meet at sea"; }
      }
    }
    if (m.land(h) && m.at(h).port()) { EXPECT_NE(m.at(h).water(), 0u) << hex_text(h) << ": port without a water front"; }
  });
}

// Land path by land and crossing hexsides through hexes that pass `through`.
bool land_path(const built_map& m, pos from, const std::function<bool(pos)>& through,
               const std::function<bool(pos)>& goal) {
  // The starting hex must itself be land and pass the filter. A false result can therefore mean a
  // bad start as well as a missing route.
  if (!m.land(from) || !through(from)) return false;
  std::set<int> seen{idx(from)};
  std::deque<pos> todo{from};
  while (!todo.empty()) {
    const pos a = todo.front();
    todo.pop_front();
    // The goal is tested on every hex taken from the queue, the start included, so a start that
    // meets the goal succeeds without a step.
    if (goal(a)) return true;
    const unsigned sides = m.at(a).land() | m.at(a).crossing();
    for (int d = 1; d <= 6; ++d) {
      const pos n = step(a, d);
      // The insert stands last so that only hexes that can be entered are marked as seen, and each
      // of them is queued once.
      if (!(sides & (1u << (d - 1))) || !m.land(n) || !through(n) || !seen.insert(idx(n)).second) continue;
      todo.push_back(n);
    }
  }
  return false;
}

// The last column depends on the row: 49 in odd rows, 50 in even ones. So {49, 7} and {50, 8} are
// on the edge, while {50, 7} and anything below row 25 are not.
bool east_edge(pos h) { return h.row <= 25 && h.col == ((h.row & 1) ? 49 : 50); }

TEST_F(MapRoutes, SovietLinksHoldInEveryScenario) {
  for (int sc : {1, 3, 4}) {
    SCOPED_TRACE("scenario " + std::to_string(sc));
    const scenario_map& s = scenario(sc);
    const auto soviet = [&](pos h) { return s.ctl(h) == 4; };
    const auto moscow_or_edge = [&](pos h) { return h == pos{34, 7} || east_edge(h); };
    if (sc == 1) {
      EXPECT_TRUE(land_path(m, {32, 21}, soviet, east_edge)) << "Sevastopol cut off from the east edge";
      EXPECT_TRUE(land_path(m, {29, 3}, soviet, moscow_or_edge)) << "Leningrad convoy route";
      EXPECT_TRUE(land_path(m, {34, 3}, soviet, moscow_or_edge)) << "Archangel convoy route";
      for (pos h : {pos{41, 26}, pos{40, 25}, pos{40, 24}, pos{39, 24}}) {
        EXPECT_TRUE(land_path(m, h, soviet, [](pos g) { return g == pos{34, 7} || g.col == 50; }))
            << hex_text(h) << ": overland route hex without a land link";
      }
    } else {
      // Outside scenario 1 the route must end at {34, 7} itself; reaching the east edge is not
      // enough.
      EXPECT_TRUE(land_path(m, {34, 3}, soviet, [](pos g) { return g == pos{34, 7}; })) << "Archangel railway to Moscow";
      if (sc == 3) {
        EXPECT_TRUE(land_path(m, {38, 23}, soviet, [](pos g) { return g.col == 50; })) << "Batumi to the east edge";
      }
    }
    bool edge = false, far_east = false;
    for_each_pos([&](pos h) {
      const bool held = m.land(h) && s.own(h) == 4 && s.ctl(h) == 4;
      edge = edge || (held && east_edge(h));
      // Wider than east_edge: it has no row limit and takes column 49 in even rows too.
      far_east = far_east || (held && h.col >= 49);
    });
    EXPECT_TRUE(edge) << "no Soviet-held hex on the east edge";
    EXPECT_TRUE(far_east) << "no Soviet-held hex in cols 49-50";
    for (pos h : {pos{43, 28}, pos{44, 28}}) {
      EXPECT_EQ(s.own(h), 26) << hex_text(h) << ": Persian route hex";
      EXPECT_EQ(s.ctl(h), 26) << hex_text(h) << ": Persian route hex";
    }
    EXPECT_EQ(s.own({47, 23}), 4) << "Baku";
    EXPECT_TRUE(s.own({42, 20}) == 4 || s.own({42, 17}) == 4) << "Grozny or Astrakhan Soviet";
    EXPECT_EQ(s.own({29, 3}), 4) << "Leningrad";
    EXPECT_EQ(s.ctl({29, 3}), 4) << "Leningrad";
    EXPECT_EQ(s.ctl({34, 7}), 4) << "Moscow";
  }
  EXPECT_EQ(scenario(3).ctl({32, 21}), 4) << "Sevastopol held in 1942";
  EXPECT_EQ(scenario(3).ctl({38, 23}), 4) << "Batumi held in 1942";
}

TEST_F(MapRoutes, TheExtraSourcesStartCutOff) {
  const scenario_map& s = scenario(1);
  const pos sources[] = {{13, 14}, {12, 10}, {20, 11}, {18, 24}, {34, 7}, {15, 12}, {26, 24},
                         {20, 8},  {26, 3},  {26, 29}, {23, 18}, {15, 10}, {20, 2}, {25, 12},
                         {28, 22}, {6, 21},  {24, 4},  {33, 26}, {23, 21}, {12, 17}};
  const auto german_side = [&](pos h) {
    const int c = s.ctl(h);
    return c == 5 || c == 10 || c == 12 || c == 16 || c == 8;
  };
  const auto is_source = [&](pos h) {
    return h != pos{24, 9} && std::find(std::begin(sources), std::end(sources), h) != std::end(sources);
  };
  EXPECT_FALSE(land_path(m, {24, 9}, german_side, is_source)) << "Konigsberg joined by land to another Axis source";
  // Needed beside the check above: land_path also returns false when its start fails the filter,
  // so without this a lost Konigsberg would pass as cut off. Tirana has the same pair of checks
  // below.
  EXPECT_TRUE(german_side({24, 9})) << "Konigsberg German-held";
  const auto italian = [&](pos h) { return s.ctl(h) == 6; };
  EXPECT_FALSE(land_path(m, {23, 26}, italian, [](pos h) { return h == pos{18, 24}; })) << "Tirana joined by land to Rome";
  EXPECT_TRUE(italian({23, 26})) << "Tirana Italian-held";
}

}  // namespace
}  // namespace game::mapcheck
