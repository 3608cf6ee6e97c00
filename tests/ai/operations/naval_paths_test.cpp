// Naval path moves on the 1939 map of the default data set: the posted clicks of a sea path,
// the room left in the fleet's path, and the sea areas that rule a search out.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ai/operations/naval_paths.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/memory.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/play_fixture.h"
#include "play/state.h"
#include "ui/event_loop.h"
#include "ui/game_screen.h"
#include "ui/state.h"

namespace game {
namespace {

using testing_support::play_test;

// Runs post_naval_path_clicks between hexes found by scanning the loaded map, then reads the event
// queue back to see which steps it posted. The queue and move_combat_work are shared globals, so
// SetUp puts both in a known state before each test and the map has to be loaded before any scan.
class NavalPaths : public play_test {
 protected:
  void SetUp() override {
    play_test::SetUp();
    load_hex_map();
    clear_event_queue();
    phase = 6;
    step = 1;
    ASSERT_TRUE(set_work_buffer(4));
    move_combat_work = move_combat_work_record{};
  }
  void TearDown() override {
    clear_event_queue();
    // SetUp overwrites move_combat_work without freeing anything, so a record that a test
    // allocated has to be released here.
    if (move_combat_work.fleet_move != nullptr) free_record(move_combat_work.fleet_move);
    set_work_buffer(0);
    play_test::TearDown();
  }
  // Takes x and y of every queued event whatever its kind, in queue order, so the first pair is
  // the first step.
  static std::vector<std::pair<int, int>> posted() {
    std::vector<std::pair<int, int>> clicks;
    for (const input_event* e = event_queue; e != nullptr; e = e->next) clicks.emplace_back(e->x, e->y);
    return clicks;
  }
  // Two Mediterranean ports far apart.
  static bool med_ports(std::pair<int, int>& a, std::pair<int, int>& b) {
    std::vector<std::pair<int, int>> ports;
    for (int c = 0; c < map_cols; ++c) {
      for (int r = 0; r < map_rows; ++r) {
        const hex_record& h = hex_map[c][r];
        // Equality leaves out ports that also touch another front.
        if ((h.terrain & terrain_port) != 0 && water_fronts(h) == front_med) ports.emplace_back(c, r);
      }
    }
    int best = 0;
    for (auto p : ports) {
      for (auto q : ports) {
        const int d = hex_distance(p.first, p.second, q.first, q.second);
        // Distances of 25 or more are passed over, and among equal distances the first pair found
        // stays. With the check after the loops, an accepted pair is 11 to 24 hexes apart.
        if (d > best && d < 25) {
          best = d;
          a = p;
          b = q;
        }
      }
    }
    return best > 10;
  }
};

TEST_F(NavalPaths, TheStepsArePostedFromTheHexAfterTheStartToTheTarget) {
  std::pair<int, int> a, b;
  ASSERT_TRUE(med_ports(a, b));
  ASSERT_EQ(post_naval_path_clicks(6, a.first, a.second, b.first, b.second), 1);
  const auto clicks = posted();
  ASSERT_FALSE(clicks.empty());
  EXPECT_EQ(clicks.back(), b);
  // The start is not among the clicks, so its step to the first one is checked outside the loop.
  EXPECT_NE(direction_to(a.first, a.second, clicks[0].first, clicks[0].second), 0);
  for (std::size_t i = 1; i < clicks.size(); ++i) {
    EXPECT_NE(direction_to(clicks[i - 1].first, clicks[i - 1].second, clicks[i].first, clicks[i].second), 0) << i;
    EXPECT_NE(water_fronts(hex_map[clicks[i].first][clicks[i].second]) & front_med, 0) << i;
  }
  // Each click advances one hex, so a path around land can be longer than the straight distance
  // but never shorter.
  EXPECT_GE(static_cast<int>(clicks.size()), hex_distance(a.first, a.second, b.first, b.second));
}

// A path that would not fit in the room the fleet's move has left is not posted.
TEST_F(NavalPaths, NothingIsPostedBeyondThePathsRoom) {
  std::pair<int, int> a, b;
  ASSERT_TRUE(med_ports(a, b));
  move_combat_work.fleet_move = new_record<fleet_move_record>(40);
  // The last used entry, at length - 1, holds the start port. Three entries remain below
  // fleet_path_size, while ports at least 11 hexes apart need at least 11.
  move_combat_work.fleet_move->length = fleet_path_size - 3;
  move_combat_work.fleet_move->path[static_cast<std::size_t>(fleet_path_size - 4)] = {
      static_cast<std::uint8_t>(a.first), static_cast<std::uint8_t>(a.second)};
  EXPECT_EQ(post_naval_path_clicks(6, a.first, a.second, b.first, b.second), 0);
  EXPECT_TRUE(posted().empty());
}

TEST_F(NavalPaths, IncompatibleSeasAreNotSearched) {
  int west_c = -1, west_r = -1, med_c = -1, med_r = -1;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      const int f = water_fronts(hex_map[c][r]);
      // Equality picks a hex touching this front alone, and -1 marks one not found yet.
      if (f == front_west && west_c < 0) west_c = c, west_r = r;
      if (f == front_med && med_c < 0) med_c = c, med_r = r;
    }
  }
  ASSERT_GE(west_c, 0);
  ASSERT_GE(med_c, 0);
  EXPECT_EQ(post_naval_path_clicks(2, west_c, west_r, med_c, med_r), 0);
  EXPECT_TRUE(posted().empty());
}

}  // namespace
}  // namespace game
