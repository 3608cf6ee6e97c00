// The computer's attack planner on the default data set, headless with virtual waits: a 1939
// game played by the computer on both sides to the offensive-missions step of turn 3; there
// the planning of the phasing side's attacks and of one attack on a front hex are timed (their
// clicks go nowhere).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "ai/operations/attack_on_hex.h"
#include "ai/operations/attack_planner.h"
#include "ai/operations/front_lists.h"
#include "ai/strategy/goals.h"
#include "bench_computer_game.h"
#include "bench_data_set.h"
#include "data/plans.h"
#include "data/state.h"
#include "platform/headless.h"
#include "play/phases.h"
#include "play/setup.h"
#include "play/state.h"
#include "program_hooks.h"
#include "ui/event_loop.h"
#include "ui/game_start.h"
#include "ui/hooks.h"
#include "ui/state.h"

namespace {

bool game_ready = false;

// The 1939 game at the offensive-missions step of turn 3, both sides computer-played from the
// set-up on; the step's own answer has not run.
bool game_at_turn_3() {
  if (game_ready) return true;
  if (!bench::start_on_data_set("ai-attack-bench", "39scen.bin")) return false;
  game_ready = bench::play_computer_game_to(1, 3, 7, 1);
  return game_ready;
}

void reset_plans() {
  game::clear_event_queue();
  game::free_all_unit_plans();
  game::clear_attacked_marks();
}

void BM_plan_attacks(benchmark::State& state) {
  if (!game_at_turn_3()) {
    state.SkipWithError("the game did not reach turn 3");
    return;
  }
  for (auto _ : state) {
    game::ai_plan_attacks();
    state.PauseTiming();
    reset_plans();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_plan_attacks)->Unit(benchmark::kMillisecond);

// One general attack on the key hex of the phasing side's top open area.
void BM_plan_ground_attack(benchmark::State& state) {
  using namespace game;
  if (!game_at_turn_3()) {
    state.SkipWithError("the game did not reach turn 3");
    return;
  }
  int area = 0;
  for (int a = 1; a < nation_count && area == 0; ++a) {
    if (area_open_for_attack(a, phasing_side) != 0) area = a;
  }
  std::array<std::int32_t, 600> cols{};
  std::array<std::int32_t, 600> rows{};
  int count = 0;
  if (area != 0) get_front_hexes(cols.data(), rows.data(), area, count);
  if (count <= 0) {
    state.SkipWithError("no open area");
    return;
  }
  for (auto _ : state) {
    ai_plan_ground_attack(cols[0], rows[0], area, cols.data(), rows.data(), count, 0);
    state.PauseTiming();
    reset_plans();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_plan_ground_attack)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
