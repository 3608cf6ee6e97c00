// The route tests of the Allied grant step on the 1942 set-up of the default data set, each
// with its route cut so that every candidate search runs to its end: the overland route (no
// Allied Mediterranean hex reaches the Caucasus), and the convoy route from Leningrad and
// from the Archangel railway with Moscow and the whole eastern edge in German hands.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_data_set.h"
#include "data/counters.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/records.h"
#include "data/saved_globals.h"
#include "data/scenario.h"
#include "data/state.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "play/grants.h"

namespace {

bool ready = false;
int med_candidates = 0;

bool set_up() {
  if (ready) return true;
  if (!bench::start_on_data_set("routes-bench", "42scen.bin")) return false;
  bench::load_new_game(2);
  // The convoy route cut as late as possible, so that every search fails only after it has
  // walked all of the Soviet land it can reach: German hexes round Moscow and a German wall
  // down columns 45 and 46 in front of the eastern edge.
  for (int d = 1; d <= 6; ++d) {
    int col = 34;
    int row = 7;
    game::step_hex(col, row, d);
    game::set_hex_controller(game::hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)], 5);
  }
  for (int row = 0; row < game::map_rows; ++row) {
    for (int col = 45; col <= 46; ++col) {
      game::hex_record& hex = game::hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
      if (game::hex_controller(hex) == 4) game::set_hex_controller(hex, 5);
    }
  }
  // The Mediterranean hexes from which the overland route's link is searched.
  for (int col = 0; col < game::map_cols; ++col) {
    for (int row = 0; row < game::map_rows; ++row) {
      const game::hex_record& hex = game::hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
      const int owner = game::hex_owner(hex);
      if (game::nation_table[static_cast<std::size_t>(owner)].setup_order == 1 && (game::hex_landform(hex) & 4) != 0 &&
          (game::water_fronts(hex) & game::front_med) != 0) {
        ++med_candidates;
      }
    }
  }
  ready = true;
  return true;
}

void BM_overland_route_open(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("no data set");
    return;
  }
  int open = 0;
  for (auto _ : state) open += game::overland_route_open();
  state.counters["open"] = open;
  state.counters["med_hexes"] = med_candidates;
}
BENCHMARK(BM_overland_route_open)->Unit(benchmark::kMillisecond);

void BM_convoy_route_open_leningrad(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("no data set");
    return;
  }
  int open = 0;
  for (auto _ : state) open += game::convoy_route_open(29, 3);
  state.counters["open"] = open;
}
BENCHMARK(BM_convoy_route_open_leningrad)->Unit(benchmark::kMillisecond);

void BM_convoy_route_open_archangel(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("no data set");
    return;
  }
  int open = 0;
  for (auto _ : state) open += game::convoy_route_open(34, 3);
  state.counters["open"] = open;
}
BENCHMARK(BM_convoy_route_open_archangel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
