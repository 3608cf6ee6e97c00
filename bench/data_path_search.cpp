// The cost of the hex path search on the 1939 map of the default data set: a search that
// walks every hex the Soviet Union may enter, a short supply path inside Germany, the
// targetless search for the nearest source, and a range search.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_data_set.h"
#include "data/counters.h"
#include "data/file_hooks.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/path_search.h"
#include "data/saved_globals.h"
#include "data/scenario.h"
#include "data/state.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

bool ready = false;

bool set_up() {
  if (ready) return true;
  if (!bench::start_on_data_set("path-search-bench", "39scen.bin")) return false;
  bench::load_new_game(1);
  game::barred_hexes = game::alloc_search_map();
  ready = true;
  return true;
}

void clear_barred() { *game::barred_hexes = {}; }

// From Moscow to Soviet Kiev walled off by marks on its six neighbours: the search
// expands every hex a Soviet supply path may enter.
void BM_exhaustive_search(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("no data set");
    return;
  }
  int found = 0;
  int kiev_col = 0;
  int kiev_row = 0;
  game::hex_name_to_rowcol("O", "39", kiev_row, kiev_col);
  for (auto _ : state) {
    clear_barred();
    for (int d = 1; d <= 6; ++d) {
      int c = kiev_col;
      int r = kiev_row;
      game::step_hex(c, r, d);
      game::mark_search_map(game::barred_hexes, c, r);
    }
    found += game::friendly_path_exists(4, 4, 34, 7, kiev_col, kiev_row);
  }
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_exhaustive_search)->Unit(benchmark::kMicrosecond);

// A supply path of about ten hexes across Germany, Berlin to the Rhine.
void BM_supply_path_10(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("no data set");
    return;
  }
  int found = 0;
  for (auto _ : state) {
    clear_barred();
    found += game::friendly_path_exists(5, 5, 20, 11, 16, 13);
  }
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_supply_path_10)->Unit(benchmark::kMicrosecond);

// The nearest supply source of a German hex in East Prussia.
void BM_nearest_source(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("no data set");
    return;
  }
  int found = 0;
  for (auto _ : state) {
    clear_barred();
    found += game::supply_path_exists(5, 5, 25, 9);
  }
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_nearest_source)->Unit(benchmark::kMicrosecond);

// An air range search of eight hexes.
void BM_range8(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("no data set");
    return;
  }
  int found = 0;
  for (auto _ : state) found += game::move_path_exists(5, 5, 20, 11, 14, 14, 0);
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_range8)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
