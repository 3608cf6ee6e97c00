// The computer's set-up on the default data set, headless with virtual waits: a new game of
// each scenario with both sides computer-played, from the game start to the end of the
// set-up, every nation placed by its script through posted input. The time of each side's
// scripts (with the placements they carry out) is reported as a counter per side.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>

#include "bench_data_set.h"
#include "ai/operations/step_dispatch.h"
#include "ai/strategy/state.h"
#include "data/rules.h"
#include "data/state.h"
#include "data/teardown.h"
#include "play/phases.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "program_hooks.h"
#include "ui/event_loop.h"
#include "ui/game_start.h"
#include "ui/hooks.h"
#include "ui/state.h"

namespace {

bool platform_ready = false;

bool start_platform() {
  if (platform_ready) return true;
  if (!bench::start_on_data_set("ai-setup-bench", "39scen.bin")) return false;
  platform_ready = true;
  return true;
}

// Seconds spent in each side's set-up routines, with the counters placed after each routine
// returns (its queued placements) counted to the side of the nation at the palette.
std::array<double, 3> side_seconds{};
using clock_type = std::chrono::steady_clock;

void timed_routine(game::ai_routine routine, int nation) {
  const auto start = clock_type::now();
  game::run_ai_routine(routine, nation);
  const int side = game::get_side(nation);
  if (side == 1 || side == 2) {
    side_seconds[static_cast<std::size_t>(side)] +=
        std::chrono::duration<double>(clock_type::now() - start).count();
  }
}

void BM_computer_setup(benchmark::State& state) {
  using namespace game;
  const int scen = static_cast<int>(state.range(0));
  if (!start_platform()) {
    state.SkipWithError("no data set");
    return;
  }
  side_seconds = {};
  std::array<double, 3> queued_seconds{};
  for (auto _ : state) {
    state.PauseTiming();
    install_program_hooks();
    play_ui.show_message = [](const char*) {};
    play_ui.show_message_lines = [](const char* const*, int) {};
    play_ui.ask_yes_no = [](const char*) { return false; };
    play_ui.ask_yes_no_lines = [](const char* const*, int) { return false; };
    clear_event_queue();
    allied_goals = {};
    axis_goals = {};
    allied_goal_count = axis_goal_count = 0;
    ai_routine_runner = timed_routine;
    state.ResumeTiming();
    if (!prepare_game(start_new_game, nullptr, scen, 3, 1, 1, 0, 0)) {
      state.SkipWithError("the game did not start");
      return;
    }
    ai_step_pending = 1;
    bool lamp = false;
    int passes = 0;
    while ((phase == phase_setup || phase == phase_unit_operation || phase == phase_italian_fleet) &&
           quit_flag == 0 && passes++ < 100000) {
      const int side = build_work_active != 0 ? get_side(build_work.nation) : 0;
      const auto start = clock_type::now();
      event_loop_pass(lamp);
      if (side == 1 || side == 2) {
        queued_seconds[static_cast<std::size_t>(side)] +=
            std::chrono::duration<double>(clock_type::now() - start).count();
      }
    }
    state.PauseTiming();
    ai_routine_runner = run_ai_routine;
    if (phase == phase_setup) {
      state.SkipWithError("the set-up did not end");
      return;
    }
    clear_event_queue();
    free_all_game_data();
    state.ResumeTiming();
  }
  // The passes include the routines they dispatch: each side's set-up is what its passes took.
  const double n = static_cast<double>(state.iterations());
  state.counters["allied_ms"] = 1000.0 * queued_seconds[1] / n;
  state.counters["axis_ms"] = 1000.0 * queued_seconds[2] / n;
  state.counters["allied_scripts_ms"] = 1000.0 * side_seconds[1] / n;
  state.counters["axis_scripts_ms"] = 1000.0 * side_seconds[2] / n;
}
BENCHMARK(BM_computer_setup)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
