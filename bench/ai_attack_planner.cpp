// The computer's attack planner on the default data set, headless with virtual waits: a 1939
// game played by the computer on both sides to the offensive-missions step of turn 3; there
// the planning of the phasing side's attacks, of one attack on a front hex and the answer to
// five enemy fleet moves are timed (their clicks go nowhere).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "ai/operations/attack_on_hex.h"
#include "ai/operations/attack_planner.h"
#include "ai/operations/front_lists.h"
#include "ai/operations/invasions.h"
#include "ai/strategy/goals.h"
#include "bench_computer_game.h"
#include "bench_data_set.h"
#include "data/geometry.h"
#include "data/plans.h"
#include "data/rules.h"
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

// One general attack on the enemy-held front hex of an open area with the most of the phasing
// side's ground factors around it (a full neighbourhood, with the air and airborne units in reach of
// a front); the counters say whether the attack was committed and how many attack factors
// stood next to it.
void BM_plan_ground_attack(benchmark::State& state) {
  using namespace game;
  if (!game_at_turn_3()) {
    state.SkipWithError("the game did not reach turn 3");
    return;
  }
  std::array<std::int32_t, 600> cols{};
  std::array<std::int32_t, 600> rows{};
  int count = 0;
  int best_area = 0, best_index = -1, best_factors = 0;
  for (int a = 1; a < nation_count; ++a) {
    if (area_open_for_attack(a, phasing_side) == 0) continue;
    std::array<std::int32_t, 600> c{};
    std::array<std::int32_t, 600> r{};
    int n = 0;
    get_front_hexes(c.data(), r.data(), a, n);
    for (int i = 0; i < n && i < 600; ++i) {
      const unit_node* top = hex_map[static_cast<std::size_t>(c[static_cast<std::size_t>(i)])][static_cast<std::size_t>(r[static_cast<std::size_t>(i)])].units;
      if (top == nullptr || top->kind != kind_ground || get_side(top->nation) == phasing_side) continue;
      int factors = 0;
      for (int d = 1; d <= 6; ++d) {
        int nc = c[static_cast<std::size_t>(i)];
        int nr = r[static_cast<std::size_t>(i)];
        step_hex(nc, nr, d);
        if (nc < 0 || nc >= map_cols || nr < 0 || nr >= map_rows) continue;
        for (const unit_node* u = hex_map[static_cast<std::size_t>(nc)][static_cast<std::size_t>(nr)].units; u != nullptr; u = u->next) {
          if (u->kind == kind_ground && get_side(u->nation) == phasing_side && u->type_rec != nullptr) factors += u->type_rec->factors;
        }
      }
      if (factors > best_factors) {
        best_factors = factors;
        best_area = a;
        best_index = i;
        cols = c;
        rows = r;
        count = n;
      }
    }
  }
  if (best_index < 0) {
    state.SkipWithError("no open area with attackers beside a front hex");
    return;
  }
  const int col = cols[static_cast<std::size_t>(best_index)];
  const int row = rows[static_cast<std::size_t>(best_index)];
  int committed = 0;
  for (auto _ : state) {
    committed = ai_plan_ground_attack(col, row, best_area, cols.data(), rows.data(), count, 0);
    state.PauseTiming();
    reset_plans();
    state.ResumeTiming();
  }
  state.counters["committed"] = committed;
  state.counters["neighbour_factors"] = best_factors;
}
BENCHMARK(BM_plan_ground_attack)->Unit(benchmark::kMicrosecond);

// The interception answer to five moves of the phasing side's fleets: each of the first five
// fleets on the map (in map order) is given a move of its own that ends in its hex, along up
// to six sea hexes walked back from there.
void BM_intercept_moves(benchmark::State& state) {
  using namespace game;
  if (!game_at_turn_3()) {
    state.SkipWithError("the game did not reach turn 3");
    return;
  }
  constexpr int move_count = 5;
  std::array<fleet_move_record, move_count> moves{};
  std::array<unit_node*, move_count> movers{};
  std::array<int, move_count> moved_before{};
  int found = 0;
  for (int c = 0; c < map_cols && found < move_count; ++c) {
    for (int r = 0; r < map_rows && found < move_count; ++r) {
      for (unit_node* u = hex_map[c][r].units; u != nullptr && found < move_count; u = u->next) {
        if (u->kind != kind_naval || get_side(u->nation) != phasing_side) continue;
        fleet_move_record& m = moves[static_cast<std::size_t>(found)];
        std::vector<std::array<int, 2>> back{{c, r}};
        for (int d = 1; d <= 6 && back.size() < 6;) {
          int nc = back.back()[0], nr = back.back()[1];
          step_hex(nc, nr, d);
          bool fresh = is_valid_hex(nc, nr) != 0 && hex_landform(hex_map[nc][nr]) == landform_ocean;
          for (const auto& h : back) fresh = fresh && !(h[0] == nc && h[1] == nr);
          if (fresh) {
            back.push_back({nc, nr});
          } else {
            ++d;
          }
        }
        m.length = static_cast<std::int32_t>(back.size());
        for (std::size_t i = 0; i < back.size(); ++i) {
          m.path[i] = {static_cast<std::uint8_t>(back[back.size() - 1 - i][0]),
                       static_cast<std::uint8_t>(back[back.size() - 1 - i][1])};
        }
        m.key = 900 + found;
        m.nation = u->nation;
        if (found > 0) moves[static_cast<std::size_t>(found - 1)].next = &m;
        movers[static_cast<std::size_t>(found)] = u;
        moved_before[static_cast<std::size_t>(found)] = u->moved;
        u->moved = static_cast<std::int16_t>(m.key);
        ++found;
      }
    }
  }
  if (found < move_count) {
    for (int i = 0; i < found; ++i) {
      movers[static_cast<std::size_t>(i)]->moved = static_cast<std::int16_t>(moved_before[static_cast<std::size_t>(i)]);
    }
    state.SkipWithError("fewer than five fleets of the phasing side");
    return;
  }
  fleet_move_record* saved_moves = move_combat_work.fleet_moves;
  const std::int32_t saved_side = move_combat_work.intercept_side;
  const auto saved_done = ui_hooks.press_done;
  move_combat_work.fleet_moves = &moves[0];
  move_combat_work.intercept_side = other_side(phasing_side);
  ui_hooks.press_done = nullptr;  // the Done of each answer must not end the step
  // The clicks still go nowhere; they are counted, to show that interceptors were sent.
  static int clicks = 0;
  clicks = 0;
  const auto saved_click = ui_hooks.dispatch_hex_click;
  ui_hooks.dispatch_hex_click = [](int, int, int, int) { ++clicks; };
  int path_hexes = 0;
  for (const fleet_move_record& m : moves) path_hexes += m.length;
  for (auto _ : state) {
    ai_intercept_moves();
    state.PauseTiming();
    reset_plans();
    for (fleet_move_record& m : moves) m.intercepted = 0;
    state.ResumeTiming();
  }
  state.counters["clicks"] = benchmark::Counter(clicks, benchmark::Counter::kAvgIterations);
  state.counters["path_hexes"] = path_hexes;
  ui_hooks.dispatch_hex_click = saved_click;
  ui_hooks.press_done = saved_done;
  move_combat_work.fleet_moves = saved_moves;
  move_combat_work.intercept_side = saved_side;
  for (int i = 0; i < move_count; ++i) {
    movers[static_cast<std::size_t>(i)]->moved = static_cast<std::int16_t>(moved_before[static_cast<std::size_t>(i)]);
  }
}
BENCHMARK(BM_intercept_moves)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
