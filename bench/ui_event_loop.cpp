// The cost of one pass of the event loop that finds nothing to do (headless, game screen).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/video.h"
#include "ui/event_loop.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace {

void draw_nothing(int, int, int) {}
void keep_going() {}  // the headless idle hook: no input script, no idle limit

void idle_pass(benchmark::State& state) {
  std::string root = std::filesystem::temp_directory_path().string() + "/ui-bench";
  std::filesystem::create_directories(root + "/data");
  platform::platform_config config;
  config.data_dir = root + "/data";
  config.user_dir = root + "/user";
  config.headless = true;
  if (!platform::platform_init_with(config, platform::headless_backend())) {
    state.SkipWithError("no headless platform");
    return;
  }
  platform::headless_set_idle_hook(keep_going);
  platform::video_set_mode(platform::video_mode::game_16);
  platform::mouse_init();
  // A game screen of a few windows, as the loop sees it between the player's clicks.
  for (int id = 1; id <= 11; ++id) {
    game::create_window(id, 5 * id, 5 * id, 5 * id + 40, 5 * id + 40, 7, game::ignore_click,
                        draw_nothing);
  }
  bool lamp_busy = false;
  for (auto _ : state) benchmark::DoNotOptimize(game::event_loop_pass(lamp_busy));
  while (game::window_list != nullptr) game::close_window(game::window_list->id);
  platform::platform_shutdown();
  std::filesystem::remove_all(root);
}

BENCHMARK(idle_pass);

}  // namespace

BENCHMARK_MAIN();
