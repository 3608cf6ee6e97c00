// The cost of opening a player turn and of closing a game turn on the 1939 map of the default
// data set, with every force pool set out on its nation's land: the opening with Sevastopol
// Soviet but cut off from the eastern edge by a German wall (all 26 safe-path searches walk
// the Soviet land and fail, and no port is supplied), and the game turn's cleanup with both
// objective counts.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_data_set.h"
#include "data/counters.h"
#include "data/hex_map.h"
#include "data/saved_globals.h"
#include "data/scenario.h"
#include "data/state.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "play/setup.h"
#include "play/turn_end.h"
#include "play/ui_calls.h"
#include "ui/status_figures.h"

namespace {

// Every counter of every force pool onto a land hex its nation owns, a few to a hex.
void set_out_pools() {
  using namespace game;
  for (int n = 1; n < nation_count; ++n) {
    nation_record& nation = nation_table[static_cast<std::size_t>(n)];
    int col = 0;
    int row = 0;
    const auto next_hex = [&]() -> hex_record* {
      for (int tries = 0; tries < map_cols * map_rows; ++tries) {
        if (++row == map_rows) {
          row = 0;
          col = (col + 1) % map_cols;
        }
        hex_record& hex = hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
        const int form = hex_landform(hex);
        if (hex_owner(hex) == n && form >= landform_clear && form < landform_ocean) return &hex;
      }
      return nullptr;
    };
    for (unit_node*& slot : nation.slots) {
      while (slot != nullptr) {
        hex_record* hex = next_hex();
        if (hex == nullptr) break;
        unit_node* u = slot;
        slot = u->next;
        u->next = hex->units;
        hex->units = u;
      }
    }
  }
}

bool ready = false;

bool set_up() {
  if (ready) return true;
  if (!bench::start_on_data_set("turn-end-bench", "39scen.bin")) return false;
  game::play_ui.show_message = [](const char*) {};
  game::play_ui.play_sound = [](const char*) {};
  bench::load_new_game(1);
  game::load_nation_names();
  set_out_pools();
  ready = true;
  return true;
}

void BM_start_player_turn_sevastopol_cut_off(benchmark::State& state) {
  using namespace game;
  if (!set_up()) {
    state.SkipWithError("no data set");
    return;
  }
  sevastopol_fortress = 1;
  set_hex_controller(hex_map[sevastopol_col][sevastopol_row], 4);
  // A German wall two hexes wide in front of the eastern edge: each search walks the Soviet
  // land west of it before it fails.
  for (int row = 0; row < map_rows; ++row) {
    for (int col : {46, 47}) set_hex_controller(hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)], 5);
  }
  for (auto [c, r] : {std::pair{38, 23}, {30, 19}, {30, 22}, {29, 25}}) set_hex_controller(hex_map[c][r], 5);
  phasing_side = initiative_side = 1;
  if (sevastopol_land_link() != 0 || sevastopol_port_supplied() != 0) {
    state.SkipWithError("Sevastopol is not cut off");
    return;
  }
  for (auto _ : state) {
    phase = 4;
    step = 0;
    start_player_turn();
  }
}
BENCHMARK(BM_start_player_turn_sevastopol_cut_off)->Unit(benchmark::kMillisecond);

void BM_end_game_turn_cleanup_and_objectives(benchmark::State& state) {
  using namespace game;
  if (!set_up()) {
    state.SkipWithError("no data set");
    return;
  }
  int counted = 0;
  for (auto _ : state) {
    end_game_turn_cleanup();
    counted += count_objectives(1) + count_objectives(2);
  }
  benchmark::DoNotOptimize(counted);
}
BENCHMARK(BM_end_game_turn_cleanup_and_objectives)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
