// The cost of the computer's priority updates and of its goal sweep on the default data set
// (headless): the 1939 scenario as it starts, and the 1942 scenario with its full fronts.
#include <benchmark/benchmark.h>

#include "bench_data_set.h"

#include "ai/strategy/commitment.h"
#include "ai/strategy/goals.h"
#include "ai/strategy/hex_lists.h"
#include "ai/strategy/priorities.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"

namespace {

bool platform_ready = false;
int loaded_scenario = 0;

// The scenario's opening state with both sides played by the computer.
bool set_up(int which) {
  if (!platform_ready) {
    if (!bench::start_on_data_set("ai-priorities-bench", "mops1.txt")) return false;
    platform_ready = true;
  }
  if (loaded_scenario == which) return true;
  game::free_all_game_data();
  bench::load_new_game(which);
  game::turn_number = which == 2 ? 13 : 3;
  game::load_ops_files();
  game::allied_ai_kind = 3;
  game::axis_ai_kind = 3;
  game::allied_strategy = which == 2 ? 2 : 1;
  game::axis_strategy = which == 2 ? 1 : 5;
  loaded_scenario = which;
  return true;
}

void update_allied(benchmark::State& state) {
  if (!set_up(static_cast<int>(state.range(0)))) {
    state.SkipWithError("no data set");
    return;
  }
  for (auto _ : state) game::update_allied_priorities();
  state.counters["goals"] = game::allied_goal_count;
}

void update_axis(benchmark::State& state) {
  if (!set_up(static_cast<int>(state.range(0)))) {
    state.SkipWithError("no data set");
    return;
  }
  for (auto _ : state) game::update_axis_priorities();
  state.counters["goals"] = game::axis_goal_count;
}

// count_goal_forces over every ranked goal of both sides, from cleared marks.
void sweep_ranked_goals(benchmark::State& state) {
  if (!set_up(static_cast<int>(state.range(0)))) {
    state.SkipWithError("no data set");
    return;
  }
  game::update_allied_priorities();
  game::update_axis_priorities();
  for (auto _ : state) {
    for (int side : {1, 2}) {
      game::clear_unit_goals(side);
      game::goals_of(side)[0] = {};
      game::ranked_list list;
      const int count = game::ranked_goal(side, list);
      for (int i = 1; i <= count; ++i) {
        game::major_flags flags;
        game::count_goal_forces(side, list[static_cast<std::size_t>(i)].area, flags, 0);
      }
    }
  }
}

}  // namespace

BENCHMARK(update_allied)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(update_axis)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(sweep_ranked_goals)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
