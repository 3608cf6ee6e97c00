// The computer opponent's hex lists and area names in the program as it ships: loaded at a
// new game, at a loaded one and at the start of turn 16, on the default data set.
#include "ai/strategy/hex_lists.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ai/strategy/areas.h"
#include "ai/strategy/state.h"
#include "data/path_search.h"
#include "data/plans.h"
#include "data/save_game.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"
#include "platform/files.h"
#include "play/hooks.h"
#include "program_fixture.h"
#include "ui/game_start.h"

namespace game {
namespace {

using hex_lists_in_play = testing_support::program_test<>;

// A column and row pair. The defaulted equality lets whole vectors of these be compared with
// EXPECT_EQ, so order and duplicates count as well as the hexes themselves.
struct hex {
  int col, row;
  friend bool operator==(hex, hex) = default;
};

// Reads a data file as whitespace-separated column and row pairs, whatever the line breaks.
// Reading stops at the first word that is not a number, and a last number without a partner is
// dropped. A file that fails to load is reported as a failure, but the test goes on with an empty
// list.
std::vector<hex> data_file(const std::string& name) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(platform::file_load(name.c_str(), bytes)) << name;
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::vector<hex> out;
  int c = 0, r = 0;
  while (in >> c >> r) out.push_back({c, r});
  return out;
}

// Copies one area's hexes out of the shared parallel arrays. area_run gives the start and length
// of the run, so a first of 10 and a count of 3 reads entries 10, 11 and 12; a count of 0 gives an
// empty vector.
std::vector<hex> run_of(area_list list, int area) {
  const hex_run run = area_run(list, area);
  std::vector<hex> out;
  for (int i = run.first; i < run.first + run.count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    switch (list) {
      case area_list::minimum_defence:
        out.push_back({mops_cols[k], mops_rows[k]});
        break;
      case area_list::armor:
        out.push_back({aops_cols[k], aops_rows[k]});
        break;
      case area_list::infantry:
        out.push_back({iops_cols[k], iops_rows[k]});
        break;
    }
  }
  return out;
}

// Every area's gathered hexes start at its key hex; the names are read.
void expect_every_list_loaded(const char* when) {
  // The helper runs twice in one test, so the label tells which of the two loads a failure belongs
  // to.
  SCOPED_TRACE(when);
  EXPECT_STREQ(area_names[1], "France");
  EXPECT_STREQ(area_names[42], "Moscow");
  std::int32_t cols[candidate_capacity];
  std::int32_t rows[candidate_capacity];
  for (int area = 1; area <= 42; ++area) {
    int count = 0;
    collect_area_hexes(cols, rows, area, count);
    int col = -1, row = -1;
    ai_target_hex(area, col, row);
    // The arrays start uninitialised, so entry 0 may be read only once the count is known to be
    // positive. A failure here leaves this helper only; the calling test carries on.
    ASSERT_GT(count, 0) << "area " << area;
    EXPECT_EQ(cols[0], col) << "area " << area;
    EXPECT_EQ(rows[0], row) << "area " << area;
  }
  for (int front = 1; front <= 4; ++front) {
    // Only the number of hexes is compared for the sea fronts, not their coordinates.
    EXPECT_EQ(sea_front_run(front).count, static_cast<int>(data_file(sea_front_file(front)).size()))
        << sea_front_file(front);
  }
}

TEST_F(hex_lists_in_play, a_new_and_a_loaded_game_read_every_list) {
  ASSERT_TRUE(prepare_game(start_new_game, "", 1, 0, 0, 0, 0, 0));
  expect_every_list_loaded("a new 1939 game");
  {
    const std::vector<std::uint8_t> saved = write_saved_game("hex lists");
    platform::file_handle* file = platform::file_open_write("ivsave01.ivg");
    ASSERT_NE(file, nullptr);
    platform::file_write(file, saved.data(), saved.size());
    ASSERT_TRUE(platform::file_close(file));
  }
  // Lists, names and game data are wiped after the save is on disk, so the second check cannot
  // pass on what the new game left behind.
  clear_ops_lists();
  std::memset(area_names, 0, sizeof area_names);
  free_all_game_data();
  ASSERT_TRUE(prepare_game(start_saved_game, "ivsave01.ivg", 0, 0, 0, 0, 0, 0));
  expect_every_list_loaded("the game loaded");
}

TEST_F(hex_lists_in_play, from_turn_16_eastern_europe_reads_its_own_infantry_list) {
  ASSERT_TRUE(prepare_game(start_new_game, "", 1, 0, 0, 0, 0, 0));
  // Turns 15 and 16 are the two sides of the switch. Setting the turn and calling the loader
  // directly avoids playing up to it.
  turn_number = 15;
  play_hooks.load_ops_files();
  EXPECT_EQ(run_of(area_list::infantry, 39), data_file("Iops39.txt"));
  turn_number = 16;
  play_hooks.load_ops_files();
  EXPECT_EQ(run_of(area_list::infantry, 39), data_file("IEASTEUR.txt"));
  // The minimum-defence list of the same area must still come from its numbered file after the
  // switch.
  EXPECT_EQ(run_of(area_list::minimum_defence, 39), data_file("mops39.txt"));
}

// Germany's 1939 deployment is chosen by three path tests over area 5's hexes on the new
// game's map: the lists are made for the pincer, in which all three find a plan.
TEST_F(hex_lists_in_play, germany_s_1939_path_tests_all_find_a_plan) {
  ASSERT_TRUE(prepare_game(start_new_game, "", 1, 0, 0, 0, 0, 0));
  std::int32_t cols[candidate_capacity];
  std::int32_t rows[candidate_capacity];
  int count = 0;
  // The front hexes of an area: its infantry, armour and minimum-defence runs, distinct.
  for (area_list list : {area_list::infantry, area_list::armor, area_list::minimum_defence}) {
    for (hex h : run_of(list, 5)) {
      // A hex found in several runs is kept once, at the place where it first turned up, with
      // infantry searched first.
      bool known = false;
      for (int i = 0; i < count; ++i) known = known || (cols[i] == h.col && rows[i] == h.row);
      if (!known) {
        cols[count] = h.col;
        rows[count] = h.row;
        ++count;
      }
    }
  }
  struct path_test {
    hex from;
    int within;
  };
  // The side is a global, so it is put back at the end. The checks in the loop are EXPECT, not
  // ASSERT, because an early return would skip that.
  const std::int32_t kept_side = phasing_side;
  phasing_side = 2;
  // The start (25,16) is tried with a limit of 6 and again with 3, and (25,10) with 4; the other
  // arguments stay the same.
  for (const path_test& t :
       {path_test{{25, 16}, 6}, path_test{{25, 10}, 4}, path_test{{25, 16}, 3}}) {
    unit_plan* plan =
        plan_ai_move(5, 5, t.from.col, t.from.row, 25, 13, t.within,
                     std::span<const int>(cols, static_cast<std::size_t>(count)),
                     std::span<const int>(rows, static_cast<std::size_t>(count)), count, t.within);
    EXPECT_NE(plan, nullptr) << "from (" << t.from.col << "," << t.from.row << ") within "
                             << t.within;
    free_plan_chain(plan);
  }
  phasing_side = kept_side;
}

}  // namespace
}  // namespace game
