// The cost of the computer opponent's hex lists on the default data set (headless): a full
// reload of every list, and the candidate lists of all 42 areas and their sea fronts in
// turn, with the turn-indicator step between entries.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_data_set.h"
#include "ai/strategy/hex_lists.h"
#include "data/hex_map.h"
#include "data/state.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

bool ready = false;

bool set_up() {
  if (ready) return true;
  if (!bench::start_on_data_set("ai-lists-bench", "mops1.txt")) return false;
  game::load_hex_map();
  game::turn_number = 2;
  game::load_ops_files();
  ready = true;
  return true;
}

void load_every_list(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("no data set");
    return;
  }
  for (auto _ : state) {
    game::load_ops_files();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(load_every_list)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void collect_all_areas(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("no data set");
    return;
  }
  std::array<std::int32_t, game::candidate_capacity> cols{};
  std::array<std::int32_t, game::candidate_capacity> rows{};
  for (auto _ : state) {
    int total = 0;
    for (int area = 1; area <= 42; ++area) {
      int count = 0;
      game::collect_area_hexes(cols.data(), rows.data(), area, count);
      total += count;
      game::collect_area_sea_hexes(cols.data(), rows.data(), area, count);
      total += count;
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(collect_all_areas)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
