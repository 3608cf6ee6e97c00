// The computer's turn plans on the default data set, headless: the Allied and the Axis plan
// of a player turn (enemy forces, sea-zone totals, force levels and every pass) on the first
// turn of a game set up by hand, for the 1939, 1942 and campaign scenarios.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_new_game.h"
#include "ai/strategy/allied_turn_plan.h"
#include "ai/strategy/axis_turn_plan.h"
#include "ai/strategy/priorities.h"
#include "ai/strategy/spending_limits.h"
#include "data/state.h"
#include "data/teardown.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "play/new_game_setup.h"
#include "play/phases.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "program_hooks.h"
#include "ui/event_loop.h"
#include "ui/game_start.h"
#include "ui/hooks.h"
#include "ui/state.h"

namespace {

bool start_platform() { return bench::start_platform_once("ai-turn-plan-bench"); }

// A new game of the scenario set up by hand at one screen, standing at its first declarations
// of war; then both sides are handed to the computer.
bool new_game_at_first_turn(int which) {
  return bench::new_game_set_up_by_hand(which, 1) && game::phase == game::phase_player_turn && game::step == 1;
}

// One side's plan, after the strategy and the priority list it plans from.
void BM_turn_plan(benchmark::State& state, int which, int side) {
  using namespace game;
  if (!start_platform()) {
    state.SkipWithError("no data set");
    return;
  }
  if (!new_game_at_first_turn(which)) {
    state.SkipWithError("the set-up did not reach the first player turn");
    return;
  }
  // Plans of a later turn (the first Axis turn takes its opening plan instead).
  turn_number += 1;
  phasing_side = side;
  if (side == 1) {
    choose_allied_strategy();
    update_allied_priorities();
  } else {
    choose_axis_strategy();
    update_axis_priorities();
  }
  for (auto _ : state) {
    set_spending_limits();
    if (side == 1) {
      plan_allied_turn();
    } else {
      plan_axis_turn();
    }
  }
  clear_event_queue();
  free_all_game_data();
}
BENCHMARK_CAPTURE(BM_turn_plan, allied_1939, 1, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_turn_plan, axis_1939, 1, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_turn_plan, allied_1942, 2, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_turn_plan, axis_1942, 2, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_turn_plan, allied_campaign, 4, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_turn_plan, axis_campaign, 4, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
