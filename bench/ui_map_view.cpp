// The cost of the tactical view on the default data set: a full redraw, a one-hex scroll in
// each direction and one hex redrawn, with stacks standing in the view.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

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

// The map of the default data set with a stack of counters in every fourth hex.
bool set_up() {
  if (ready) return true;
  platform::platform_config config;
  config.data_dir = data_dir();
  config.user_dir = std::filesystem::temp_directory_path().string() + "/ui-map-bench";
  config.headless = true;
  if (!std::filesystem::exists(config.data_dir + "/relifmap.jsf")) return false;
  if (!platform::platform_init_with(config, platform::headless_backend())) return false;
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
  game::draw_tactical_view(100, 10);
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
