// The computer's defence on the default data set, headless with virtual waits: a 1939 game
// played by the computer on both sides to the defensive air step of turn 3; there the defender's air support, one combat loss, one attrition elimination and one
// attrition hex choice are timed (their clicks go nowhere). And each scenario played whole by
// the computer, in a child process since the game-over screen ends the program.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "ai/operations/attrition.h"
#include "ai/operations/defensive_air.h"
#include "ai/operations/loss_choice.h"
#include "ai/strategy/state.h"
#include "bench_computer_game.h"
#include "bench_data_set.h"
#include "data/plans.h"
#include "data/rules.h"
#include "data/state.h"
#include "data/teardown.h"
#include "platform/headless.h"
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
bool game_ready = false;

bool start_platform() {
  if (platform_ready) return true;
  if (!bench::start_on_data_set("ai-defence-bench", "39scen.bin")) return false;
  platform_ready = true;
  return true;
}

// The 1939 game at the defensive air step of turn 3, both sides computer-played from the
// set-up on.
bool game_at_turn_3() {
  if (game_ready) return true;
  if (!start_platform()) return false;
  game_ready = bench::play_computer_game_to(1, 3, 7, 4);
  return game_ready;
}

void BM_assign_air_missions(benchmark::State& state) {
  using namespace game;
  if (!game_at_turn_3()) {
    state.SkipWithError("the game did not reach turn 3");
    return;
  }
  for (auto _ : state) {
    ai_assign_air_missions();
    state.PauseTiming();
    clear_event_queue();
    free_all_unit_plans();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_assign_air_missions)->Unit(benchmark::kMillisecond);

// A combat record against the first hex of the defender next to the phasing side's ground
// units, its defenders outlined, three factors owed by the defender.
bool combat_against_front_hex() {
  using namespace game;
  static combat_record record;
  move_combat_work.combat = &record;
  record = combat_record{};
  const int defender = other_side(phasing_side);
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      hex_record& h = hex_map[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
      if (h.units == nullptr || get_side(hex_controller(h)) != defender) continue;
      if (hex_adjacent_to_enemy(h.units->nation, c, r, 0) == 0) continue;
      for (unit_node* u = h.units; u != nullptr; u = u->next) u->selected = u->kind == kind_ground ? 1 : 0;
      record.col = c;
      record.row = r;
      record.casualties_pending = 1;
      record.removing_side = 1;
      record.factors_to_remove = 3;
      return true;
    }
  }
  return false;
}

void BM_take_combat_loss(benchmark::State& state) {
  using namespace game;
  if (!game_at_turn_3() || !combat_against_front_hex()) {
    state.SkipWithError("no front hex");
    return;
  }
  for (auto _ : state) {
    reset_loss_choice();
    ai_take_combat_loss(other_side(phasing_side));
    state.PauseTiming();
    clear_event_queue();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_take_combat_loss)->Unit(benchmark::kMicrosecond);

// The attrition of the phasing side's lead nation on the East front, the attackers next to
// the enemy outlined: two units and one hex owed.
void attrition_on_the_front() {
  using namespace game;
  auto& work = move_combat_work;
  const int lead = phasing_side == 2 ? 5 : 2;
  work.attrition_count = 1;
  work.attrition_index = 0;
  work.attrition_entries[0] = {lead, 0, 1};
  work.units_lost = 2;
  work.hexes_lost = 1;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      hex_record& h = hex_map[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
      for (unit_node* u = h.units; u != nullptr; u = u->next) {
        u->selected = u->kind == kind_ground && get_side(u->nation) == phasing_side &&
                              hex_adjacent_to_enemy(u->nation, c, r, 0) != 0
                          ? 1
                          : 0;
      }
    }
  }
}

void BM_choose_attrition_elimination(benchmark::State& state) {
  using namespace game;
  if (!game_at_turn_3()) {
    state.SkipWithError("the game did not reach turn 3");
    return;
  }
  attrition_on_the_front();
  move_combat_work.attrition_substep = 2;
  for (auto _ : state) {
    reset_loss_choice();
    ai_choose_attrition_elimination();
    state.PauseTiming();
    clear_event_queue();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_choose_attrition_elimination)->Unit(benchmark::kMillisecond);

void BM_choose_attrition_hex(benchmark::State& state) {
  using namespace game;
  if (!game_at_turn_3()) {
    state.SkipWithError("the game did not reach turn 3");
    return;
  }
  attrition_on_the_front();
  move_combat_work.attrition_substep = 3;
  for (auto _ : state) {
    ai_choose_attrition_hex();
    state.PauseTiming();
    clear_event_queue();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_choose_attrition_hex)->Unit(benchmark::kMillisecond);

// A whole game of the scenario, both sides computer-played, in a child process.
void BM_whole_computer_game(benchmark::State& state) {
  using namespace game;
  const int code = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
      if (!start_platform()) std::_Exit(3);
      install_program_hooks();
      platform::headless_set_idle_hook([] {});
      if (!prepare_game(start_new_game, nullptr, code, 3, 8, 8, 0, 0)) std::_Exit(3);
      if (mouse_ready == 0) mouse_ready = 1;
      bool lamp = true;
      std::uint64_t passes = 0;
      while (quit_flag == 0 && passes++ < 20000000 && event_loop_pass(lamp)) {
      }
      std::_Exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game did not reach its end");
      return;
    }
  }
}
BENCHMARK(BM_whole_computer_game)->DenseRange(1, 4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
