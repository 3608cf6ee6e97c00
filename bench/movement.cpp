// The cost of movement on the 1939 map of the default data set: a ground step with its zone
// of control and a displacement, an air move over a range path of 8, a far fleet click
// completed by its posted sea path across the Mediterranean, the searches for the nearest
// base and port, and the overstack scan of the whole map.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench_data_set.h"
#include "ai/operations/naval_paths.h"
#include "combat/displacement.h"
#include "combat/hooks.h"
#include "combat/movement.h"
#include "data/counters.h"
#include "data/file_hooks.h"
#include "data/hooks.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/memory.h"
#include "data/path_search.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/scenario.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "ui/event_loop.h"
#include "ui/game_screen.h"
#include "ui/state.h"

namespace {

using namespace game;

// The posted clicks go straight to the fleet handler, as the event loop would send them.
void run_posted_clicks() {
  // The clicks are copied out and the queue emptied before the first one is handled, so a handler
  // that posts events neither disturbs this walk nor has its new events wiped. Events of other
  // kinds are dropped.
  std::vector<std::pair<int, int>> clicks;
  for (const input_event* e = event_queue; e != nullptr; e = e->next) {
    if (e->kind == event_hex_click) clicks.emplace_back(e->x, e->y);
  }
  clear_event_queue();
  for (auto [c, r] : clicks) click_fleet_move(0, c, r, 1);
}

bool ready = false;
counter_type armour_type{};
counter_type infantry_type{};
counter_type air_type{};
counter_type fleet_type{};

unit_node* make(int kind, int nation, counter_type* type) {
  unit_node* u = new_unit_node();
  u->kind = static_cast<std::uint8_t>(kind);
  u->nation = u->nationality = static_cast<std::uint8_t>(nation);
  u->type_rec = type;
  return u;
}
// Overwrites next, so the unit must already be off any other list, or two lists would run
// together.
void push(unit_node* u, int col, int row) {
  u->col = static_cast<std::uint8_t>(col);
  u->row = static_cast<std::uint8_t>(row);
  u->next = hex_map[col][row].units;
  hex_map[col][row].units = u;
}
// Does nothing when the unit is not on this hex, which lets a caller try hex after hex. The unit's
// own next keeps its old value.
void unlink(unit_node* u, int col, int row) {
  for (unit_node** p = &hex_map[col][row].units; *p != nullptr; p = &(*p)->next) {
    if (*p == u) {
      *p = u->next;
      return;
    }
  }
}

// Runs in full once. Questions are answered yes here, so a move that asks for confirmation goes
// on.
bool set_up() {
  if (ready) return true;
  if (!bench::start_on_data_set("movement-bench", "39scen.bin")) return false;
  bench::load_new_game(1);
  barred_hexes = alloc_search_map();
  // A fleet click posts its path through this hook and then runs the event loop, here replaced by
  // run_posted_clicks, so the whole voyage falls within the timed clicks.
  combat_hooks.post_naval_path_clicks = post_naval_path_clicks;
  play_ui.run_event_loop = run_posted_clicks;
  play_ui.show_message = [](const char*) {};
  play_ui.ask_yes_no = [](const char*) { return true; };
  play_ui.beep = [](int, int) {};
  // A refused click prints its reason, which helps to explain a benchmark that then skips with an
  // error.
  data_hooks.bad_click = [](const char* t) { std::printf("refused: %s\n", t); };
  data_hooks.show_prompt = [](const char*) {};
  play_ui.play_sound = [](const char*) {};
  armour_type.factors = 4;
  armour_type.movement = 4;
  armour_type.ground_class = class_armor;
  infantry_type.factors = 3;
  infantry_type.movement = 3;
  infantry_type.ground_class = class_infantry;
  air_type.factors = 5;
  fleet_type.factors = 9;
  set_work_buffer(4);
  move_combat_work = move_combat_work_record{};
  snapshot_hex_control();
  ready = true;
  return true;
}

// Drops the selected unit, the fleet under way and both remembered hexes, so the first click of a
// round picks up a unit and is not taken as the end of an earlier move.
void start_step(int p, int s, int side) {
  phase = p;
  step = s;
  phasing_side = side;
  move_combat_work.selected_unit = nullptr;
  move_combat_work.fleet_move = nullptr;
  move_combat_work.fleet_col = move_combat_work.fleet_row = 255;
  move_combat_work.move_col = move_combat_work.move_row = 255;
}

// A German armour unit steps from a clear German hex into an enemy-held neighbour across a
// land side, paying 3 for the enemy armour next to it and displacing an enemy air unit.
void BM_GroundStepWithZocAndDisplacement(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("the default data set is not built");
    return;
  }
  // Germany and Poland at war; a German clear hex with two land neighbours.
  nation_table[5].relations[15] = nation_table[15].relations[5] = relation_at_war;
  nation_table[5].front_options = {option_offensive, option_offensive, option_offensive};
  // Here fc, fr is the start, tc, tr the target and zc, zr the hex of the enemy armour. A column
  // of -1 means not found, and in fc it also keeps the two search loops running.
  int fc = -1, fr = -1, tc = -1, tr = -1, zc = -1, zr = -1;
  for (int c = 0; c < map_cols && fc < 0; ++c) {
    for (int r = 0; r < map_rows && fc < 0; ++r) {
      const hex_record& h = hex_map[c][r];
      if (hex_controller(h) != 5 || hex_landform(h) != landform_clear || h.units != nullptr) continue;
      int found = 0;
      int cs[2], rs[2];
      for (int d = 1; d <= 6 && found < 2; ++d) {
        int nc = c, nr = r;
        step_hex(nc, nr, d);
        // The validity test stands before the unit test, since a step from the map's edge may give
        // a hex outside the array.
        if (!has_side(land_sides(h), d) || !is_valid_hex(nc, nr) || hex_map[nc][nr].units != nullptr) continue;
        if (hex_landform(hex_map[nc][nr]) == landform_ocean) continue;
        cs[found] = nc;
        rs[found] = nr;
        ++found;
      }
      if (found == 2) {
        fc = c, fr = r, tc = cs[0], tr = rs[0], zc = cs[1], zr = rs[1];
      }
    }
  }
  if (fc < 0) {
    state.SkipWithError("no German hex with two free land neighbours");
    return;
  }
  std::printf("ground step %s -> %s\n", hex_name(fc, fr).c_str(), hex_name(tc, tr).c_str());
  unit_node* tank = make(kind_ground, 5, &armour_type);
  unit_node* zoc = make(kind_ground, 15, &armour_type);
  push(zoc, zc, zr);
  // Taken before the first step: each step hands the target to nation 5, so a round puts the whole
  // word back and then gives the hex to 15.
  const std::uint32_t target_control = hex_map[tc][tr].control;
  for (auto _ : state) {
    state.PauseTiming();
    start_step(6, 4, 2);
    push(tank, fc, fr);
    tank->moved = 0;
    tank->displaced_enemy = 0;
    hex_map[tc][tr].control = target_control;
    set_hex_controller(hex_map[tc][tr], 15);
    unit_node* air = make(kind_air, 15, &air_type);
    push(air, tc, tr);
    state.ResumeTiming();
    click_unit_move(0, fc, fr, 1);
    click_unit_move(0, tc, tr, 1);
    state.PauseTiming();
    // A step that did not happen would still be timed, so the outcome is checked: 3 of the tank's
    // 4 movement points spent, and the target now held by 5.
    if (tank->moved != 3 || hex_controller(hex_map[tc][tr]) != 5) {
      std::printf("moved %d controller %d\n", tank->moved, hex_controller(hex_map[tc][tr]));
      state.SkipWithError("the step was not taken");
      // After SkipWithError the library expects the loop to be left at once.
      break;
    }
    unlink(tank, tc, tr);
    // The displaced air unit went to its pool or a base: take it off the map again.
    for (int c = 0; c < map_cols; ++c) {
      for (int r = 0; r < map_rows; ++r) unlink(air, c, r);
    }
    // A unit at the head of a slot's list is removed by pointing the slot at its successor; this
    // works because unlink left air->next alone.
    for (auto& slot : nation_table[15].slots) {
      if (slot == air) slot = air->next;
    }
    // The library stops the timer itself at the end of the loop, so it must be running when a
    // round ends.
    state.ResumeTiming();
  }
  unlink(zoc, zc, zr);
}
BENCHMARK(BM_GroundStepWithZocAndDisplacement)->Unit(benchmark::kMicrosecond);

// A German air unit flies to a German city 8 hexes away.
void BM_AirMoveOfEight(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("the default data set is not built");
    return;
  }
  int fc = -1, fr = -1, tc = -1, tr = -1;
  for (int c = 0; c < map_cols && tc < 0; ++c) {
    for (int r = 0; r < map_rows && tc < 0; ++r) {
      // Both bases need room for the 5 factors of air_type, or the unit could not stand there.
      if (hex_controller(hex_map[c][r]) != 5 || air_room(c, r, 5) < 5) continue;
      for (int c2 = 0; c2 < map_cols && tc < 0; ++c2) {
        for (int r2 = 0; r2 < map_rows && tc < 0; ++r2) {
          // Cheap tests come first; the path search on the next line runs only for friendly bases
          // exactly 8 apart with enough room.
          if (hex_distance(c, r, c2, r2) != 8 || !is_friendly_hex(5, c2, r2) || air_room(c2, r2, 5) < 5) continue;
          if (!move_path_exists(5, 5, c, r, c2, r2, 0)) continue;
          fc = c, fr = r, tc = c2, tr = r2;
        }
      }
    }
  }
  if (tc < 0) {
    state.SkipWithError("no pair of German bases 8 apart");
    return;
  }
  std::printf("air move %s -> %s\n", hex_name(fc, fr).c_str(), hex_name(tc, tr).c_str());
  unit_node* air = make(kind_air, 5, &air_type);
  for (auto _ : state) {
    state.PauseTiming();
    start_step(6, 4, 2);
    push(air, fc, fr);
    air->moved = 0;
    state.ResumeTiming();
    click_unit_move(0, fc, fr, 1);
    click_unit_move(0, tc, tr, 1);
    state.PauseTiming();
    // The cost equals the distance of 8; a refused move would leave the 0 set above.
    if (air->moved != 8) {
      state.SkipWithError("the air move was refused");
      break;
    }
    unlink(air, tc, tr);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AirMoveOfEight)->Unit(benchmark::kMicrosecond);

// An Italian fleet from a western Mediterranean port to the farthest Mediterranean port a
// sea path reaches: the destination is chosen, then clicked again, and the posted sea path
// carries the fleet there step by step.
void BM_FarFleetClickAcrossTheMediterranean(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("the default data set is not built");
    return;
  }
  std::vector<std::pair<int, int>> ports;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      const hex_record& h = hex_map[c][r];
      if ((h.terrain & terrain_port) == 0 || (water_fronts(h) & front_med) == 0 || water_fronts(h) & front_extra) continue;
      if (!is_friendly_hex(6, c, r) || hex_owner(h) == 3) continue;
      ports.emplace_back(c, r);
    }
  }
  int best = -1;
  std::pair<int, int> from{}, to{};
  std::array<int, 200> cols{}, rows{};
  start_step(6, 1, 2);
  for (auto a : ports) {
    for (auto b : ports) {
      const int d = hex_distance(a.first, a.second, b.first, b.second);
      // The distance test comes first, so a path is searched only for a pair that would beat the
      // best so far; with best at 12, another pair 12 apart is passed over.
      if (d <= best) continue;
      int count = 0;
      if (!find_naval_path(6, a.first, a.second, b.first, b.second, cols.data(), rows.data(), count, 0)) continue;
      best = d;
      from = a;
      to = b;
    }
  }
  if (best < 0) {
    state.SkipWithError("no two Italian Mediterranean ports joined by a sea path");
    return;
  }
  std::printf("fleet %s -> %s, %d hexes apart\n", hex_name(from.first, from.second).c_str(),
              hex_name(to.first, to.second).c_str(), best);
  unit_node* fleet = make(kind_naval, 6, &fleet_type);
  int length = 0;
  for (auto _ : state) {
    state.PauseTiming();
    start_step(6, 1, 2);
    // Clears the last round's record, so a record found after the clicks comes from this voyage.
    free_fleet_moves();
    fleet->moved = 0;
    push(fleet, from.first, from.second);
    state.ResumeTiming();
    // Three clicks: pick up the fleet, choose the port, confirm it. The third posts the sea path
    // and carries it out before returning.
    click_fleet_move(0, from.first, from.second, 1);
    click_fleet_move(0, to.first, to.second, 1);
    click_fleet_move(0, to.first, to.second, 1);
    state.PauseTiming();
    if (move_combat_work.fleet_moves == nullptr) {
      state.SkipWithError("the fleet did not arrive");
      break;
    }
    // Copied now, because the record is gone once free_fleet_moves runs.
    length = move_combat_work.fleet_moves->length;
    unlink(fleet, to.first, to.second);
    state.ResumeTiming();
  }
  state.counters["path"] = length;
  free_fleet_moves();
}
BENCHMARK(BM_FarFleetClickAcrossTheMediterranean)->Unit(benchmark::kMicrosecond);

void BM_NearestAirBase(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("the default data set is not built");
    return;
  }
  for (auto _ : state) {
    // Set afresh each round, so each search starts from (20, 12) even if the call writes its
    // answer into them.
    int col = 20;
    int row = 12;
    benchmark::DoNotOptimize(nearest_air_base(col, row, 5, 5));
  }
}
BENCHMARK(BM_NearestAirBase)->Unit(benchmark::kMicrosecond);

void BM_NearestNavalPort(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("the default data set is not built");
    return;
  }
  int found = 0;
  for (auto _ : state) {
    int col = 22;
    int row = 31;
    found = nearest_naval_port(col, row, 6, 9);
    benchmark::DoNotOptimize(found);
  }
  // Reported so the reader can tell whether the time is that of a successful search or a failed
  // one.
  state.counters["found"] = found;
}
BENCHMARK(BM_NearestNavalPort)->Unit(benchmark::kMicrosecond);

void BM_FindOverstackedHexWholeMap(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("the default data set is not built");
    return;
  }
  // Set here because a filter may run this benchmark alone, without start_step having set the
  // side.
  phasing_side = 2;
  for (auto _ : state) {
    int col = 0;
    int row = 0;
    benchmark::DoNotOptimize(find_overstacked_hex(col, row));
  }
}
BENCHMARK(BM_FindOverstackedHexWholeMap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
