// The cost of the computer opponent's hex lists on the default data set (headless): a full
// reload of every list, and the candidate lists of all 42 areas and their sea fronts in
// turn, with the turn-indicator step between entries.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ai/strategy/hex_lists.h"
#include "data/hex_map.h"
#include "data/state.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

std::string data_dir() {
  if (const char* dir = std::getenv("IV_DATA_DIR")) return dir;
  std::array<char, 4096> exe{};
  const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
  if (n <= 0) return "data";
  return (std::filesystem::path(std::string(exe.data(), static_cast<std::size_t>(n)))
              .parent_path() /
          "data")
      .string();
}

bool ready = false;

bool set_up() {
  if (ready) return true;
  platform::platform_config config;
  config.data_dir = data_dir();
  config.user_dir = std::filesystem::temp_directory_path().string() + "/ai-lists-bench";
  config.headless = true;
  config.mute = true;
  if (!std::filesystem::exists(config.data_dir + "/mops1.txt")) return false;
  if (!platform::platform_init_with(config, platform::headless_backend())) return false;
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
