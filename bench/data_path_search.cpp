// The cost of the hex path search on the 1939 map of the default data set: a search that
// walks every hex the Soviet Union may enter, a short supply path inside Germany, the
// targetless search for the nearest source, and a range search.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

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

std::string data_dir() {
  if (const char* dir = std::getenv("IV_DATA_DIR")) return dir;
  std::array<char, 4096> exe{};
  const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
  if (n <= 0) return "data";
  return (std::filesystem::path(std::string(exe.data(), static_cast<std::size_t>(n)))
              .parent_path() / "data")
      .string();
}

bool ready = false;

bool set_up() {
  if (ready) return true;
  platform::platform_config config;
  config.data_dir = data_dir();
  config.user_dir = std::filesystem::temp_directory_path().string() + "/path-search-bench";
  config.headless = true;
  config.mute = true;
  if (!std::filesystem::exists(config.data_dir + "/39scen.bin")) return false;
  if (!platform::platform_init_with(config, platform::headless_backend())) return false;
  game::setup_script_sides = 0;
  game::phase = 1;
  game::scenario = 1;
  game::load_hex_map();
  game::load_counters();
  game::load_scenario();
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
