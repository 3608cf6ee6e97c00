// The computer's movement on the default data set, headless (waits on the virtual clock): the
// whole movement step of the phasing side, one offensive area, one unit search over a full
// candidate list, and the exploitation of five broken-through armour units. Each position is
// a new game set up by the computer for both sides and played by it up to the movement step
// wanted, where the computer's own handler is held back.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>

#include "ai/operations/exploitation.h"
#include "ai/operations/front_lists.h"
#include "ai/operations/movement_planner.h"
#include "ai/operations/step_dispatch.h"
#include "ai/operations/unit_routing.h"
#include "ai/strategy/area_queries.h"
#include "ai/strategy/goals.h"
#include "ai/strategy/hex_lists.h"
#include "ai/strategy/state.h"
#include "bench_data_set.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/state.h"
#include "data/teardown.h"
#include "platform/headless.h"
#include "play/play_fixture.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "program_hooks.h"
#include "ui/dialogs.h"
#include "ui/event_loop.h"
#include "ui/game_start.h"
#include "ui/state.h"

namespace {

bool platform_ready = false;

bool start_platform() {
  if (platform_ready) return true;
  if (!bench::start_on_data_set("ai-movement-bench", "39scen.bin")) return false;
  platform_ready = true;
  return true;
}

// The tests' reset of the state of play, between the games of the iterations.
struct state_reset : game::testing_support::play_test {
  using play_test::clean_state;
};

struct stop_point {
  int side, turn;
};
stop_point wanted{};
bool arrived = false;

// The computer's routines run as usual, except the wanted side's movement step, which is
// left for the benchmark.
void run_unless_wanted(game::ai_routine routine, int nation) {
  using namespace game;
  if (phase == 6 && step == 4 && phasing_side == wanted.side && turn_number == wanted.turn && !in_minor_subturn()) {
    arrived = true;
    return;
  }
  run_ai_routine(routine, nation);
}

// A new game of the scenario set up and played by the computer up to the side's movement
// step of the turn.
bool game_at_movement(int which, int side, int turn) {
  using namespace game;
  // The state of play the last game left is cleared as a test's fixture clears it.
  state_reset::clean_state();
  allied_goals = {};
  axis_goals = {};
  allied_goal_count = axis_goal_count = 0;
  reset_play_ui();
  install_program_hooks();
  clear_event_queue();
  platform::headless_set_idle_hook([] {
    if (dialog_kind != dialog_none) post_key('o', 0);
  });
  wanted = {side, turn};
  arrived = false;
  ai_routine_runner = run_unless_wanted;
  if (!prepare_game(start_new_game, nullptr, which, 3, 1, 1, 0, 0)) return false;
  ai_step_pending = 1;
  bool lamp = false;
  int passes = 0;
  while (!arrived && quit_flag == 0 && passes++ < 1000000) event_loop_pass(lamp);
  ai_routine_runner = run_ai_routine;
  if (!arrived) {
    std::fprintf(stderr, "scenario %d stopped at %d.%d turn %d side %d (quit %d, passes %d, dialog %d)\n", which,
                 phase, step, turn_number, phasing_side, quit_flag, passes, dialog_kind);
  }
  return arrived;
}

// Ground counters of the side that moved or were taken in place.
std::int64_t side_positions(int side) {
  using namespace game;
  std::int64_t sum = 0;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      for (const unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) {
        if (u->kind == kind_ground && get_side(u->nation) == side) sum += static_cast<std::int64_t>(u->moved != 0);
      }
    }
  }
  return sum;
}

// Times `run` on the position of each iteration: the side's movement step of the turn.
template <class routine>
void time_on_position(benchmark::State& state, int which, int side, int turn, routine run) {
  using namespace game;
  if (!start_platform()) {
    state.SkipWithError("no data set");
    return;
  }
  std::int64_t moved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!game_at_movement(which, side, turn)) {
      state.SkipWithError("the game did not reach the movement step");
      break;
    }
    state.ResumeTiming();
    run();
    state.PauseTiming();
    moved = side_positions(side);
    clear_event_queue();
    state.ResumeTiming();
  }
  state.counters["units_moved_or_held"] = static_cast<double>(moved);
  free_all_game_data();
}

void BM_plan_movement(benchmark::State& state, int which, int side, int turn) {
  time_on_position(state, which, side, turn, [] { game::ai_plan_movement(); });
}
BENCHMARK_CAPTURE(BM_plan_movement, axis_1939_turn2, 1, 2, 2)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_plan_movement, axis_1942_turn12, 2, 2, 12)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_plan_movement, allied_1944_turn20, 3, 1, 20)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_offensive_area(benchmark::State& state, int area) {
  time_on_position(state, 2, 2, 12, [area] { game::ai_move_offensive(area, 2); });
}
BENCHMARK_CAPTURE(BM_offensive_area, area4_1942, 4)->Unit(benchmark::kMillisecond)->Iterations(5);

// The search for a German unit toward each hex of the candidate list of the Axis's first
// ranked area with 20 hexes or more in 1942; the marks and plans a search leaves are undone between
// iterations.
void BM_unit_search(benchmark::State& state) {
  using namespace game;
  if (!start_platform() || !game_at_movement(2, 2, 12)) {
    state.SkipWithError("the game did not reach the movement step");
    return;
  }
  static std::array<std::int32_t, candidate_capacity> cols{};
  static std::array<std::int32_t, candidate_capacity> rows{};
  int count = 0;
  int area = 0;
  ranked_list ranked{};
  const int ranked_count = ranked_goal(2, ranked);
  for (int k = 1; k <= ranked_count && count < 20; ++k) {
    area = ranked[static_cast<std::size_t>(k)].area;
    get_front_hexes(cols.data(), rows.data(), area, count);
  }
  int found = 0;
  for (auto _ : state) {
    found = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
      const unit_node* u = find_and_route_unit(cols[i], rows[i], class_infantry, cols.data(), rows.data(), count, area, 5);
      found += u != nullptr ? 1 : 0;
      release_move_plan();
    }
    state.PauseTiming();
    for (int c = 0; c < map_cols; ++c) {
      for (int r = 0; r < map_rows; ++r) {
        for (unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) u->moved = 0;
      }
    }
    state.ResumeTiming();
  }
  state.counters["area"] = area;
  state.counters["list"] = count;
  state.counters["found"] = found;
  free_all_game_data();
}
BENCHMARK(BM_unit_search)->Unit(benchmark::kMillisecond);

// Five German armour units of the 1942 opening, on hexes of the Axis's ranked areas, marked
// as broken through; then the exploitation of the step.
void BM_exploitation(benchmark::State& state) {
  using namespace game;
  if (!start_platform()) {
    state.SkipWithError("no data set");
    return;
  }
  int exploiters = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!game_at_movement(2, 2, 12)) {
      state.SkipWithError("the game did not reach the movement step");
      break;
    }
    exploiters = 0;
    std::array<std::int32_t, candidate_capacity> cols{};
    std::array<std::int32_t, candidate_capacity> rows{};
    ranked_list ranked{};
    const int n = ranked_goal(2, ranked);
    for (int k = 1; k <= n && exploiters < 5; ++k) {
      const int area = ranked[static_cast<std::size_t>(k)].area;
      if (area <= 0 || area >= nation_count) continue;
      int count = 0;
      get_front_hexes(cols.data(), rows.data(), area, count);
      for (int i = 0; i < count && exploiters < 5; ++i) {
        for (unit_node* u = hex_map[cols[static_cast<std::size_t>(i)]][rows[static_cast<std::size_t>(i)]].units;
             u != nullptr && exploiters < 5; u = u->next) {
          if (u->kind != kind_ground || u->nation != 5 || u->type_rec == nullptr ||
              u->type_rec->ground_class != class_armor) {
            continue;
          }
          u->mission = 3;
          u->supply = supply_combat_first;
          u->allied_goal = 0;
          u->axis_goal = static_cast<std::int16_t>(area);
          ++exploiters;
        }
      }
    }
    state.ResumeTiming();
    ai_move_exploiters();
    state.PauseTiming();
    clear_event_queue();
    state.ResumeTiming();
  }
  state.counters["exploiters"] = exploiters;
  free_all_game_data();
}
BENCHMARK(BM_exploitation)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
