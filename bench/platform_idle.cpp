// Idle cost of the SDL backend: a loop that waits for input through platform_idle, as the
// game's event loop does when nothing happens. Reports CPU time against wall time.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/input.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace {

using namespace platform;

int ticks = 0;
void tick() { ++ticks; }

void BM_idle_waiting_for_input(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform_config c;
  c.data_dir = ".";
  c.user_dir = std::filesystem::temp_directory_path().string() + "/platform-bench";
  if (!platform_init_with(c, sdl_backend())) {
    state.SkipWithError("no SDL video");
    return;
  }
  video_set_mode(video_mode::game_16);
  mouse_init();
  mouse_set_visible(true);
  timer_add(40, tick);  // the game's tick, as in play
  ticks = 0;
  for (auto _ : state) {
    std::int64_t end = clock_ms() + 1000 * state.range(0);
    int x, y, a, s;
    while (clock_ms() < end) {  // one pass of an event loop that finds nothing
      if (key_poll(a, s) || mouse_take_presses(1, x, y) || mouse_take_presses(2, x, y)) continue;
      platform_idle();
    }
  }
  state.counters["ticks_per_s"] = benchmark::Counter(ticks, benchmark::Counter::kIsRate);
  state.counters["idles"] = static_cast<double>(platform_statistics().idles);
  platform_shutdown();
}
// One start-up, then the given seconds of waiting; the CPU time counts every thread.
BENCHMARK(BM_idle_waiting_for_input)
    ->Arg(10)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The game screen while nobody plays: the turn indicator, a 70 x 44 picture, redrawn about
// 25 times a second as the event loop does, everything else still. Reports the CPU of the
// whole process per second of wall time and its peak memory.
void BM_idle_turn_indicator(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform_config c;
  c.data_dir = ".";
  c.user_dir = std::filesystem::temp_directory_path().string() + "/platform-bench";
  c.mute = true;
  if (!platform_init_with(c, sdl_backend())) {
    state.SkipWithError("no SDL video");
    return;
  }
  video_set_mode(video_mode::game_16);
  mouse_init();
  mouse_set_visible(true);
  video_set_colour(3);
  video_fill_rect(0, 0, 639, 479);
  std::vector<std::uint8_t> frames(6 * 35 * 44);
  for (std::size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<std::uint8_t>(i * 29);
  for (auto _ : state) {
    std::int64_t end = clock_ms() + 1000 * state.range(0);
    std::int64_t next = clock_ms();
    int frame = 0;
    int x, y, a, s;
    while (clock_ms() < end) {
      if (clock_ms() >= next) {
        video_put_image4(424, 462, frames.data() + 35 * 44 * frame, 35, 44);
        frame = (frame + 1) % 6;
        next += 40;
      }
      if (key_poll(a, s) || mouse_take_presses(1, x, y) || mouse_take_presses(2, x, y)) continue;
      platform_idle();
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["presents"] = static_cast<double>(platform_statistics().presents);
  platform_shutdown();
}
BENCHMARK(BM_idle_turn_indicator)
    ->Arg(10)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
