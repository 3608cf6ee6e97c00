// The computer's strategic redeployments on the default data set, headless: the whole SR step
// of each side (its plan made first) on the first turn of the 1942 scenario and on turn 3 of a
// 1939 game set up by hand, and one destination test by sea.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "ai/operations/redeploy_planner.h"
#include "ai/operations/sea_routes.h"
#include "ai/operations/sr_rules.h"
#include "ai/strategy/allied_turn_plan.h"
#include "ai/strategy/axis_turn_plan.h"
#include "ai/strategy/priorities.h"
#include "ai/strategy/spending_limits.h"
#include "bench_data_set.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"
#include "play/new_game_setup.h"
#include "play/phases.h"
#include "play/redeploy.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "program_hooks.h"
#include "ui/event_loop.h"
#include "ui/game_start.h"
#include "ui/state.h"

namespace {

bool platform_ready = false;

bool start_platform() {
  if (platform_ready) return true;
  if (!bench::start_on_data_set("ai-redeploy-bench", "39scen.bin")) return false;
  platform_ready = true;
  return true;
}

void quiet_screen() {
  using namespace game;
  play_ui.show_message = [](const char*) {};
  play_ui.show_message_lines = [](const char* const*, int) {};
  play_ui.ask_yes_no = [](const char*) { return false; };
  play_ui.ask_yes_no_lines = [](const char* const*, int) { return false; };
}

// A new game set up by hand, then both sides handed to the computer; the side's strategy,
// priorities and turn plan made, and the SR step opened.
bool game_at_sr_step(int which, int turn, int side) {
  using namespace game;
  free_all_game_data();
  install_program_hooks();
  quiet_screen();
  clear_event_queue();
  computer_sides = 0;
  if (!prepare_game(start_new_game, nullptr, which, 0, 0, 0, 0, 0)) return false;
  testing_support::new_game_setup::set_up_scenario(which, true, false);
  if (phase == phase_setup) {
    std::fprintf(stderr, "set-up of scenario %d ended at phase %d step %d\n", which, phase, step);
    return false;
  }
  install_program_hooks();
  quiet_screen();
  computer_sides = 3;
  allied_ai_kind = axis_ai_kind = 1;
  if (turn >= 0) turn_number = turn;
  phasing_side = side;
  if (side == 1) {
    choose_allied_strategy();
    update_allied_priorities();
    set_spending_limits();
    plan_allied_turn();
  } else {
    choose_axis_strategy();
    update_axis_priorities();
    set_spending_limits();
    plan_axis_turn();
  }
  reset_sr_allowances();
  start_sr_phase();
  clear_event_queue();
  ai_step_pending = 0;
  return phase == phase_redeployment;
}

void BM_sr_step(benchmark::State& state, int which, int turn, int side) {
  using namespace game;
  if (!start_platform()) {
    state.SkipWithError("no data set");
    return;
  }
  int moved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const bool ready = game_at_sr_step(which, turn, side);
    const int before = srs_left[1] + srs_left[2] + srs_left[3] + srs_left[4] + srs_left[5] + srs_left[6];
    state.ResumeTiming();
    if (!ready) {
      state.SkipWithError("the game did not reach the SR step");
      break;
    }
    ai_plan_redeployment();
    state.PauseTiming();
    moved = before - (srs_left[1] + srs_left[2] + srs_left[3] + srs_left[4] + srs_left[5] + srs_left[6]);
    clear_event_queue();
    state.ResumeTiming();
  }
  state.counters["srs_spent"] = moved;
  free_all_game_data();
}
BENCHMARK_CAPTURE(BM_sr_step, allied_1942, 2, -1, 1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_sr_step, axis_1942, 2, -1, 2)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_sr_step, allied_1939_turn3, 1, 3, 1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_sr_step, axis_1939_turn3, 1, 3, 2)->Unit(benchmark::kMillisecond)->Iterations(5);

// One sea-route destination test: a British infantry counter from London to the first
// British-controlled port of Egypt's coast in map order, outside a planner (nothing kept).
void BM_sea_destination(benchmark::State& state) {
  using namespace game;
  if (!start_platform()) {
    state.SkipWithError("no data set");
    return;
  }
  if (!game_at_sr_step(2, -1, 1)) {
    state.SkipWithError("the game did not reach the SR step");
    return;
  }
  int to_col = -1, to_row = -1;
  for (int c = 30; c < map_cols && to_col < 0; ++c) {
    for (int r = 30; r < map_rows; ++r) {
      const hex_record& h = hex_map[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
      if ((h.terrain & terrain_port) != 0 && hex_controller(h) == 2) {
        to_col = c;
        to_row = r;
        break;
      }
    }
  }
  int accepted = 0;
  for (auto _ : state) {
    accepted = sr_destination_ok(to_col, to_row, 12, 10, 2, 30, 1, sr_mode_ground, 1, 3, 2, 0, sr_route_sea);
    benchmark::DoNotOptimize(accepted);
  }
  state.counters["accepted"] = accepted;
  free_all_game_data();
}
BENCHMARK(BM_sea_destination)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
