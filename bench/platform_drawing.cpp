// Benchmarks of the screen: presenting a changed page through the SDL backend, composing the
// frame, and full-page 16-colour picture blits.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/video.h"

namespace {

using namespace platform;

// The SDL backend on the host's display, or on SDL's dummy driver when there is none.
bool start_desktop() {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform_config c;
  c.data_dir = ".";
  c.user_dir = std::filesystem::temp_directory_path().string() + "/platform-bench";
  c.mute = true;
  if (!platform_init_with(c, sdl_backend())) return false;
  video_set_mode(video_mode::game_16);
  return true;
}

void start_headless() {
  platform_config c;
  c.data_dir = ".";
  c.user_dir = std::filesystem::temp_directory_path().string() + "/platform-bench";
  c.headless = true;
  platform_init_with(c, headless_backend());
  video_set_mode(video_mode::game_16);
}

// One present of a changed area: the whole page (argument 0) or a 70 x 44 block, the size of
// the turn indicator (argument 1). The CPU time counts every thread of the process, the
// display's own included.
void BM_present_changed_page(benchmark::State& state) {
  if (!start_desktop()) {
    state.SkipWithError("no SDL video");
    return;
  }
  const bool small = state.range(0) != 0;
  int i = 0;
  for (auto _ : state) {
    video_set_colour(i++);
    if (small) {
      video_fill_rect(424, 419, 493, 462);
    } else {
      video_fill_rect(0, 0, 639, 479);
    }
    core::present_changed_now();
  }
  state.counters["presents"] = static_cast<double>(platform_statistics().presents);
  platform_shutdown();
}
BENCHMARK(BM_present_changed_page)
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

void BM_compose_frame(benchmark::State& state) {
  start_headless();
  std::vector<std::uint32_t> frame(640 * 480);
  for (auto _ : state) {
    core::compose_frame(frame.data());
    benchmark::DoNotOptimize(frame.data());
  }
  platform_shutdown();
}
BENCHMARK(BM_compose_frame)->Unit(benchmark::kMicrosecond);

void BM_blit_planar_full_page(benchmark::State& state) {
  start_headless();
  std::vector<std::uint8_t> lines(80 * 4 * 480);
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = static_cast<std::uint8_t>(i * 37);
  for (auto _ : state) {
    video_blit_planar(1, 0, 479, lines.data(), 80, 480);
    benchmark::DoNotOptimize(video_page_data(1));
  }
  platform_shutdown();
}
BENCHMARK(BM_blit_planar_full_page)->Unit(benchmark::kMicrosecond);

void BM_put_image4_full_page(benchmark::State& state) {
  start_headless();
  std::vector<std::uint8_t> image(320 * 480);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 13);
  bool transparent = state.range(0) != 0;
  for (auto _ : state) {
    if (transparent) {
      video_draw_image4(0, 479, image.data(), 320, 480);
    } else {
      video_put_image4(0, 479, image.data(), 320, 480);
    }
    benchmark::DoNotOptimize(video_page_data(0));
  }
  platform_shutdown();
}
BENCHMARK(BM_put_image4_full_page)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_copy_page(benchmark::State& state) {
  start_headless();
  for (auto _ : state) {
    video_copy_rect(0, 0, 0, 639, 479, 2, 0, 479);  // the save under a dialog
    benchmark::DoNotOptimize(video_page_data(2));
  }
  platform_shutdown();
}
BENCHMARK(BM_copy_page)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
