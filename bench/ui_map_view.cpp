// The cost of the tactical view on the default data set: a full redraw, a one-hex scroll in
// each direction and one hex redrawn, with stacks standing in the view.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_data_set.h"
#include "data/counters.h"
#include "data/hex_map.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "platform/backend.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/video.h"
#include "ui/map_view.h"
#include "ui/state.h"
#include "ui/ui_hooks.h"

namespace {

// Times four drawing operations of the tactical view on one map, which set_up prepares on first
// use and the later benchmarks share. The flag ready turns true only at the end of that
// preparation, so later calls return at once, while a failed start leaves it false and the
// benchmark is skipped with an error. The scroll and one-hex benchmarks draw the full view before
// their timed loop, so that drawing stays out of their figures.
bool ready = false;

// The map of the default data set with a stack of counters in every fourth hex.
bool set_up() {
  if (ready) return true;
  if (!bench::start_on_data_set("ui-map-bench", "relifmap.jsf")) return false;
  platform::video_set_mode(platform::video_mode::game_16);
  platform::mouse_init();
  game::install_ui_hooks();
  game::map_style = 2;
  game::overview_mode = 0;
  game::alloc_work_buffers();
  game::open_map_files();
  game::load_hex_map();
  game::load_counters();
  game::map_state_ready = 1;
  for (int col = 0; col < game::map_cols; col += 2) {
    for (int row = 0; row < game::map_rows; row += 2) {
      // col and row are both even, so the last argument takes only the values 1, 3 and 5: column
      // 2, row 6 gives 1 + 8 % 6 = 3.
      game::hex_map[col][row].units = game::make_stack(5, 5, 0, 1 + (col + row) % 6);
    }
  }
  ready = true;
  return true;
}

void full_redraw(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("the default data set is not built");
    return;
  }
  for (auto _ : state) game::draw_tactical_view(100, 10);
}
BENCHMARK(full_redraw)->Unit(benchmark::kMicrosecond);

void scroll_one_row(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("the default data set is not built");
    return;
  }
  // The library may call this function several times while it settles the iteration count, so each
  // call starts from the same view.
  game::draw_tactical_view(100, 10);
  // The direction flips on each iteration, so the view swings back and forth instead of travelling
  // towards the edge of the map.
  bool down = true;
  for (auto _ : state) {
    if (down) {
      game::scroll_down(1);
    } else {
      game::scroll_up(1);
    }
    down = !down;
  }
}
BENCHMARK(scroll_one_row)->Unit(benchmark::kMicrosecond);

void scroll_one_step_sideways(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("the default data set is not built");
    return;
  }
  game::draw_tactical_view(100, 10);
  bool right = true;
  for (auto _ : state) {
    if (right) {
      game::scroll_right(1);
    } else {
      game::scroll_left(1);
    }
    right = !right;
  }
}
BENCHMARK(scroll_one_step_sideways)->Unit(benchmark::kMicrosecond);

void redraw_one_hex(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("the default data set is not built");
    return;
  }
  game::draw_tactical_view(100, 10);
  for (auto _ : state) game::redraw_hex(18, 13);
}
BENCHMARK(redraw_one_hex)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
