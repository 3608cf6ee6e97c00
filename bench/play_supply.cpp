// The cost of the supply tests on the 1939 map of the default data set with a counter in
// every hex a major power controls: each such hex tested with the special sources for its
// controller (as the computer opponent asks for every candidate hex of its builds), and the
// Axis supply check of step 6.5 over every Axis stack.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench_data_set.h"
#include "data/counters.h"
#include "data/hex_map.h"
#include "data/saved_globals.h"
#include "data/scenario.h"
#include "data/state.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "play/setup.h"
#include "play/supply.h"
#include "play/ui_calls.h"

namespace {

game::counter_type infantry{nullptr, 3, 3, 1, 0, 0};
std::vector<std::pair<int, int>> major_hexes;  // the hexes a major controls
bool ready = false;

bool set_up() {
  using namespace game;
  if (ready) return true;
  if (!bench::start_on_data_set("supply-bench", "39scen.bin")) return false;
  play_ui.show_message = [](const char*) {};
  play_ui.play_sound = [](const char*) {};
  play_ui.ask_yes_no = [](const char*) { return false; };
  play_ui.ask_yes_no_lines = [](const char* const*, int) { return false; };
  bench::load_new_game(1);
  load_nation_names();
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      hex_record& hex = hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
      const int k = hex_controller(hex);
      const int form = hex_landform(hex);
      if (k < 1 || k > major_count || form < landform_clear || form >= landform_ocean) continue;
      unit_node* u = new_unit_node();
      u->kind = kind_ground;
      u->nationality = u->nation = static_cast<std::uint8_t>(k);
      u->type_rec = &infantry;
      u->next = hex.units;
      hex.units = u;
      major_hexes.emplace_back(col, row);
    }
  }
  ready = true;
  return true;
}

void BM_hex_in_supply_special_every_major_hex(benchmark::State& state) {
  using namespace game;
  if (!set_up()) {
    state.SkipWithError("no data set");
    return;
  }
  int supplied = 0;
  for (auto _ : state) {
    for (auto [col, row] : major_hexes) {
      const int k = hex_controller(hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)]);
      supplied += hex_in_supply_special(col, row, k, k);
    }
  }
  state.counters["hexes"] = static_cast<double>(major_hexes.size());
  benchmark::DoNotOptimize(supplied);
}
BENCHMARK(BM_hex_in_supply_special_every_major_hex)->Unit(benchmark::kMillisecond);

void BM_axis_supply_check(benchmark::State& state) {
  using namespace game;
  if (!set_up()) {
    state.SkipWithError("no data set");
    return;
  }
  phasing_side = 2;
  for (auto _ : state) {
    phase = 6;
    step = 1;
    check_supply_phase();
  }
}
BENCHMARK(BM_axis_supply_check)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
