// The cost of the combat resolutions on the 1939 map of the default data set, with messages
// answered at once: one land attack with support and a chain of further rolls, the
// counter-air missions and the port attacks of twenty missions over the map, and the cargo
// losses of a full convoy.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_data_set.h"
#include "combat/land_combat.h"
#include "combat/naval_air_combat.h"
#include "combat/naval_missions.h"
#include "data/counters.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/memory.h"
#include "data/saved_globals.h"
#include "data/scenario.h"
#include "data/state.h"
#include "data/teardown.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "play/hooks.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/ui_calls.h"

namespace {

using namespace game;

// Stays false after a failed start, so each later benchmark tries again and reports its own error.
bool ready = false;
combat_record record;
// Units point at these two types, so they must outlive everything placed on the map.
counter_type small_type{};   // 1 factor
counter_type large_type{};   // 4 factors

// Does its work once; the benchmarks below share the loaded map and hooks. Questions are answered
// no and a number choice takes the maximum, so no resolution waits for input.
bool set_up() {
  if (ready) return true;
  if (!bench::start_on_data_set("combat-bench", "39scen.bin")) return false;
  play_ui.show_message = [](const char*) {};
  play_ui.play_sound = [](const char*) {};
  play_ui.draw_window = [](int) {};
  play_ui.ask_yes_no = [](const char*) { return false; };
  play_ui.choose_number = [](const char*, const char*, int maximum) { return maximum; };
  bench::load_new_game(1);
  load_nation_names();
  small_type.factors = 1;
  small_type.movement = 4;
  small_type.ground_class = class_infantry;
  large_type.factors = 4;
  large_type.movement = 4;
  large_type.ground_class = class_infantry;
  phase = 7;
  phasing_side = 2;
  move_combat_work.combat = &record;
  ready = true;
  return true;
}

// The unit goes to the head of the hex's list, so the last placed is met first. Its col and row
// are left to the caller.
unit_node* place(int col, int row, int kind, int nation, counter_type* type) {
  unit_node* u = new_unit_node();
  u->kind = static_cast<std::uint8_t>(kind);
  u->nationality = u->nation = static_cast<std::uint8_t>(nation);
  u->type_rec = type;
  u->type = 0;
  u->next = hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)].units;
  hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)].units = u;
  return u;
}

// Eliminated units of the land attack are kept aside and freed between rounds.
std::vector<unit_node*> removed;

void clear_hex(int col, int row) {
  free_unit_list(hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)].units);
}

// A seed that gives the draws: (n, value) pairs, value -1 for any.
std::uint32_t seed_for(const std::vector<std::pair<int, int>>& draws) {
  // Replays the draws on each seed in turn until one fits. This leaves the generator elsewhere, so
  // the caller must seed again with the result.
  for (std::uint32_t seed = 1; seed < 50000000; ++seed) {
    seed_random(seed);
    bool ok = true;
    for (auto [n, v] : draws) {
      // The draw is made even for -1, because it moves the generator on and so decides the values
      // after it.
      if (int got = random_below(n); v >= 0 && got != v) {
        ok = false;
        break;
      }
    }
    if (ok) return seed;
  }
  return 1;
}

void BM_resolve_land_attack_with_support_and_further_rolls(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("no data set");
    return;
  }
  // Germany attacks Poland at Warsaw's neighbourhood: 1:2, then the defender, the attacker
  // and the defender roll again.
  const int col = 26, row = 14;
  int ac = col, ar = row;
  step_hex(ac, ar, 4);
  // Freeing is put off to the untimed part. Walking the links, not the nodes, makes the first unit
  // no special case; next is read before it is cleared.
  play_hooks.eliminate_unit = [](unit_node** list, unit_node* node) {
    for (unit_node** link = list; *link != nullptr; link = &(*link)->next) {
      if (*link == node) {
        *link = node->next;
        node->next = nullptr;
        removed.push_back(node);
        return;
      }
    }
  };
  // The draws below 6 must be 2, 1, 2 and 5; the draw below 4 after each may be anything.
  const std::uint32_t seed = seed_for({{6, 2}, {4, -1}, {6, 1}, {4, -1}, {6, 2}, {4, -1}, {6, 5}, {4, -1}});
  for (auto _ : state) {
    state.PauseTiming();
    // Units removed in the last round are in no hex list any more, so clear_hex would miss them.
    for (unit_node*& u : removed) free_unit(u);
    removed.clear();
    clear_hex(col, row);
    clear_hex(ac, ar);
    set_hex_flags(hex_map[col][row], 0);
    place(col, row, kind_ground, 15, &large_type);
    unit_node* support = place(col, row, kind_air, 5, &large_type);
    support->mission = mission_ground_support;
    place(ac, ar, kind_ground, 5, &large_type)->selected = 1;
    record = {};
    record.col = col;
    record.row = row;
    // Directions count from 1 and bits from 0, so direction 4, used for step_hex above, is bit 3.
    record.directions = 1u << 3;
    // Entered by hand to agree with the one 4-factor unit placed for each, so a change to
    // large_type needs a change here.
    record.attack_ground = 4;
    record.defence_ground = 4;
    record.ground_support = 4;
    move_combat_work.combat = &record;
    // Seeded after the set-up, so every round starts on the same chain of rolls.
    seed_random(seed);
    state.ResumeTiming();
    benchmark::DoNotOptimize(resolve_land_attack());
  }
  for (unit_node*& u : removed) free_unit(u);
  removed.clear();
  clear_hex(col, row);
  clear_hex(ac, ar);
}
BENCHMARK(BM_resolve_land_attack_with_support_and_further_rolls)->Unit(benchmark::kMicrosecond);

// Twenty missions spread over the map, each against an enemy hex that holds air and fleets.
std::vector<std::pair<int, int>> mission_hexes() {
  // Columns go 2, 4, 6 and rows 3, 12, 21 up to the map's edge. Both loops test the size, so the
  // twentieth hex ends the search. Set-up and final clearing each call this anew, so the answer
  // must not depend on the units.
  std::vector<std::pair<int, int>> hexes;
  for (int col = 2; col < map_cols && hexes.size() < 20; col += 2) {
    for (int row = 3; row < map_rows && hexes.size() < 20; row += 9) {
      if (is_valid_hex(col, row) != 0) hexes.emplace_back(col, row);
    }
  }
  return hexes;
}

void set_out_missions(int mission) {
  for (auto [col, row] : mission_hexes()) {
    // Whatever the last round left is freed first, so stacks do not grow from round to round.
    clear_hex(col, row);
    set_hex_controller(hex_map[col][row], 2);
    place(col, row, kind_naval, 2, &large_type);
    place(col, row, kind_air, 2, &large_type)->used = 1;
    unit_node* a = place(col, row, kind_air, 5, &large_type);
    a->mission = static_cast<std::int16_t>(mission);
    a->col = static_cast<std::uint8_t>(col);
    a->row = static_cast<std::uint8_t>(row);
  }
}

void run_missions(benchmark::State& state, int mission, void (*resolve)()) {
  if (!set_up()) {
    state.SkipWithError("no data set");
    return;
  }
  // Seeded once, not each round: the rounds roll differently, but a repeated run gets the same
  // sequence.
  seed_random(7);
  for (auto _ : state) {
    state.PauseTiming();
    set_out_missions(mission);
    state.ResumeTiming();
    resolve();
  }
  for (auto [col, row] : mission_hexes()) clear_hex(col, row);
}

void BM_resolve_counter_air_missions_twenty(benchmark::State& state) {
  run_missions(state, mission_counter_air, resolve_counter_air_missions);
}
BENCHMARK(BM_resolve_counter_air_missions_twenty)->Unit(benchmark::kMicrosecond);

void BM_resolve_port_attacks_twenty(benchmark::State& state) {
  run_missions(state, mission_port_attack, resolve_port_attacks);
}
BENCHMARK(BM_resolve_port_attacks_twenty)->Unit(benchmark::kMicrosecond);

void BM_apply_cargo_losses_full_convoy(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("no data set");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto* m = new_record<fleet_move_record>(40);
    m->key = 1;
    m->length = 1;
    m->path[0] = {20, 20};
    m->mission = mission_transport;
    m->naval_factors = 40;
    for (int i = 0; i < 16; ++i) {
      unit_node* u = new_unit_node();
      // One factor each: i from 0 to 3 gives 4 air factors, 4 to 15 gives 12 ground factors, as
      // entered in the record below.
      u->kind = i < 4 ? kind_air : kind_ground;
      u->nationality = u->nation = 5;
      u->type_rec = &small_type;
      u->next = m->cargo;
      m->cargo = u;
    }
    m->cargo_factors = 12;
    m->air_cargo_factors = 4;
    move_combat_work.fleet_moves = m;
    unit_node* survivor = new_unit_node();
    survivor->kind = kind_naval;
    survivor->nationality = survivor->nation = 5;
    survivor->type_rec = &small_type;
    state.ResumeTiming();
    apply_cargo_losses(1, survivor);
    state.PauseTiming();
    // The cargo hangs on the record, so it is freed first; the survivor is in no list and needs
    // its own call.
    free_unit_list(m->cargo);
    free_unit(survivor);
    move_combat_work.fleet_moves = nullptr;
    free_record(m);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_apply_cargo_losses_full_convoy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
