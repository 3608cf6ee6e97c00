// The computer opponent on the default data set, headless with virtual waits: one player
// turn of 1939 played by the computer (both sides computer-played) from the declarations of
// war to the end of the player turn, after a set-up by hand; far sea paths of a fleet; and
// the sea-zone totals of the whole map.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_data_set.h"
#include "ai/operations/naval_paths.h"
#include "ai/operations/sea_zones.h"
#include "ai/strategy/state.h"
#include "data/geometry.h"
#include "data/state.h"
#include "data/teardown.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "play/new_game_setup.h"
#include "play/phases.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "program_hooks.h"
#include "ui/event_loop.h"
#include "ui/game_start.h"
#include "ui/hooks.h"
#include "ui/state.h"

namespace {

bool platform_ready = false;

bool start_platform() {
  if (platform_ready) return true;
  if (!bench::start_on_data_set("ai-turn-bench", "39scen.bin")) return false;
  platform_ready = true;
  return true;
}

// A new 1939 game set up by hand at one screen, standing at its first declarations of war;
// then both sides are handed to the computer and the screen's own dialogs come back.
bool new_game_at_first_turn() {
  using namespace game;
  install_program_hooks();
  play_ui.show_message = [](const char*) {};
  play_ui.show_message_lines = [](const char* const*, int) {};
  play_ui.ask_yes_no = [](const char*) { return false; };
  play_ui.ask_yes_no_lines = [](const char* const*, int) { return false; };
  clear_event_queue();
  computer_sides = 0;
  // Each iteration is a new game of its own: the computer's goal lists start empty.
  allied_goals = {};
  axis_goals = {};
  allied_goal_count = axis_goal_count = 0;
  if (!prepare_game(start_new_game, nullptr, 1, 0, 0, 0, 0, 0)) return false;
  testing_support::new_game_setup::set_up_scenario(1, true, false);
  if (phase != phase_player_turn || step != 1) return false;
  reset_play_ui();
  install_program_hooks();
  computer_sides = 3;
  allied_ai_kind = axis_ai_kind = 1;
  // The opening war on Poland stands as followed by an attack (no attack planner yet), so
  // that the combat phase does not end the game.
  nation_table[5].relations[15] &= static_cast<std::uint8_t>(~relation_declared_this_turn);
  return true;
}

void BM_computer_player_turn_1939(benchmark::State& state) {
  using namespace game;
  if (!start_platform()) {
    state.SkipWithError("no data set");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (!new_game_at_first_turn()) {
      state.SkipWithError("the set-up did not reach the first player turn");
      return;
    }
    const int side = phasing_side;
    ai_step_pending = 1;
    state.ResumeTiming();
    bool lamp = false;
    int passes = 0;
    while (phasing_side == side && quit_flag == 0 && passes++ < 100000) event_loop_pass(lamp);
    state.PauseTiming();
    if (phasing_side == side) {
      state.SkipWithError("the player turn did not end");
      return;
    }
    clear_event_queue();
    free_all_game_data();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_computer_player_turn_1939)->Unit(benchmark::kMillisecond)->Iterations(20);

// The map of the first benchmark's game, for the sea services.
bool map_ready() {
  using namespace game;
  if (!start_platform()) return false;
  return hex_map[4][26].control != 0 || new_game_at_first_turn();
}

// A printed hex name; "box" for the first US Box hex on the western sea in map order;
// "north" for the northernmost port of the nation that owns Bergen (C33) on the western sea.
void hex_of(const char* letters, const char* number, int& col, int& row) {
  using namespace game;
  const std::string which(letters);
  if (which != "box" && which != "north") {
    hex_name_to_rowcol(letters, number, row, col);
    return;
  }
  int bergen_col = 0, bergen_row = 0;
  hex_name_to_rowcol("C", "33", bergen_row, bergen_col);
  const int norway = hex_owner(hex_map[static_cast<std::size_t>(bergen_col)][static_cast<std::size_t>(bergen_row)]);
  for (int r = 0; r < map_rows; ++r) {
    for (int c = 0; c < map_cols; ++c) {
      const hex_record& hex = hex_map[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
      // The box lies off the map's playable hexes.
      if ((water_fronts(hex) & front_west) == 0) continue;
      if (which == "north" && is_valid_hex(c, r) == 0) continue;
      const bool box = which == "box" && hex_owner(hex) == 3;
      const bool port = which == "north" && hex_owner(hex) == norway && (hex.terrain & (1u << 24)) != 0;
      if (box || port) {
        col = c;
        row = r;
        return;
      }
    }
  }
}

void BM_naval_path(benchmark::State& state, const char* from_letters, const char* from_number,
                   const char* to_letters, const char* to_number) {
  using namespace game;
  if (!map_ready()) {
    state.SkipWithError("no data set");
    return;
  }
  int col = 0, row = 0, col2 = 0, row2 = 0;
  hex_of(from_letters, from_number, col, row);
  hex_of(to_letters, to_number, col2, row2);
  // The clicks go nowhere: only the search and the posting are measured (a start in the box
  // runs its first click at once).
  const auto dispatch = ui_hooks.dispatch_hex_click;
  ui_hooks.dispatch_hex_click = nullptr;
  computer_sides = 0;
  ai_step_pending = 0;
  int found = 0;
  for (auto _ : state) {
    found = post_naval_path_clicks(2, col, row, col2, row2);
    state.PauseTiming();
    clear_event_queue();
    state.ResumeTiming();
  }
  ui_hooks.dispatch_hex_click = dispatch;
  if (found == 0) {
    const std::string why = "no sea path from " + std::to_string(col) + "," + std::to_string(row) + " (fronts " +
                            std::to_string(water_fronts(hex_map[col][row])) + ") to " + std::to_string(col2) + "," +
                            std::to_string(row2) + " (fronts " + std::to_string(water_fronts(hex_map[col2][row2])) + ")";
    state.SkipWithError(why.c_str());
  }
}
BENCHMARK_CAPTURE(BM_naval_path, gibraltar_to_alexandria, "AA", "7", "LL", "29")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_naval_path, brest_to_narvik, "N", "19", "north", "")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_naval_path, us_box_to_liverpool, "box", "", "I", "23")->Unit(benchmark::kMicrosecond);

void BM_count_sea_zone_factors(benchmark::State& state) {
  using namespace game;
  if (!map_ready()) {
    state.SkipWithError("no data set");
    return;
  }
  for (auto _ : state) {
    count_sea_zone_factors();
    benchmark::DoNotOptimize(sea_zone_factors);
  }
}
BENCHMARK(BM_count_sea_zone_factors)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
