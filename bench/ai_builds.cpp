// The computer's economy on the default data set, headless: the Allied and the Axis build
// plans (priority update, force levels, the seven passes, final purchases and postures) on
// the first turn of a 1942 game and of a campaign game set up by hand, the choice of a hex
// for one counter over full candidate lists, and the handicaps of computer level 8.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "bench_new_game.h"
#include "ai/strategy/build_planners.h"
#include "ai/strategy/computer_levels.h"
#include "ai/strategy/hex_lists.h"
#include "ai/strategy/priorities.h"
#include "ai/strategy/spending_limits.h"
#include "data/state.h"
#include "data/teardown.h"
#include "play/phases.h"
#include "play/state.h"
#include "ui/event_loop.h"
#include "ui/state.h"

namespace {

bool start_platform() { return bench::start_platform_once("ai-builds-bench"); }

// A new game of the scenario set up by hand (the 1942 game then stands at its year start).
bool new_game_at_first_turn(int which) { return bench::new_game_set_up_by_hand(which, 3); }

void BM_build_plan(benchmark::State& state, int which, int side) {
  using namespace game;
  if (!start_platform()) {
    state.SkipWithError("no data set");
    return;
  }
  if (!new_game_at_first_turn(which)) {
    state.SkipWithError("the set-up did not end");
    return;
  }
  phasing_side = side;
  // The strategy the player turn's first step chooses, which the priority update reads.
  if (side == 1) {
    choose_allied_strategy();
  } else {
    choose_axis_strategy();
  }
  for (auto _ : state) {
    set_spending_limits();
    if (side == 1) {
      plan_allied_builds();
    } else {
      plan_axis_builds();
    }
  }
  clear_event_queue();
  free_all_game_data();
}
BENCHMARK_CAPTURE(BM_build_plan, allied_1942, 2, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_build_plan, axis_1942, 2, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_build_plan, allied_campaign, 4, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_build_plan, axis_campaign, 4, 2)->Unit(benchmark::kMillisecond);

// One counter of Germany: for a goal in the East (the goal's hexes are not German, so the
// choice falls back on the own list), and at home (each front test runs over the whole list
// before a hex is taken by the placement tests alone).
void BM_choose_build_hex(benchmark::State& state, int nation, int goal, int kind, int cls) {
  using namespace game;
  if (!start_platform()) {
    state.SkipWithError("no data set");
    return;
  }
  if (!new_game_at_first_turn(2)) {
    state.SkipWithError("the set-up did not end");
    return;
  }
  phasing_side = 2;
  phase = phase_construction;
  static std::array<std::int32_t, 600> own_cols, own_rows, goal_cols, goal_rows;
  int own_count = 0;
  int goal_count = 0;
  collect_area_hexes(own_cols.data(), own_rows.data(), nation, own_count);
  collect_area_hexes(goal_cols.data(), goal_rows.data(), goal, goal_count);
  state.counters["candidates"] = own_count + goal_count;
  for (auto _ : state) {
    int col = 0;
    int row = 0;
    benchmark::DoNotOptimize(choose_build_hex(own_cols.data(), own_rows.data(), goal_cols.data(), goal_rows.data(),
                                              own_count, goal_count, nation, goal, 2, kind, cls, col, row));
    build_outside_goal = 0;
  }
  clear_event_queue();
  free_all_game_data();
}
BENCHMARK_CAPTURE(BM_choose_build_hex, germany_infantry_for_russia, 5, 4, 1, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_choose_build_hex, germany_infantry_at_home, 5, 5, 1, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_choose_build_hex, germany_air_for_russia, 5, 4, 4, 0)->Unit(benchmark::kMillisecond);

// Level 8 on both sides of a new campaign game; each pass adds its counter sets again.
void BM_apply_computer_level(benchmark::State& state) {
  using namespace game;
  if (!start_platform()) {
    state.SkipWithError("no data set");
    return;
  }
  if (!new_game_at_first_turn(4)) {
    state.SkipWithError("the set-up did not end");
    return;
  }
  allied_level = 8;
  axis_level = 8;
  for (auto _ : state) apply_computer_level();
  clear_event_queue();
  free_all_game_data();
}
BENCHMARK(BM_apply_computer_level)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
