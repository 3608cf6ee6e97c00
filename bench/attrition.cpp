// The cost of attrition and the attack scans on the default map (headless, no drawing): the
// start of an attrition entry on a full Eastern front (attackers collected and the caps),
// breakthrough_possible and find_unit_stacked_with_enemy over the whole map, and the replay
// of the recorded hotseat game of 1939 (set-up to the end of its fifth game turn).
#include "combat/attrition.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "combat/attack.h"
#include "combat/combat_steps.h"
#include "combat/state.h"
#include "data/teardown.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/hooks.h"
#include "data/state.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "ui/game_screen.h"
#include "ui/state.h"
#include "program/hotseat_replay.h"

namespace {

std::string data_dir() {
  if (const char* dir = std::getenv("IV_DATA_DIR")) return dir;
  std::array<char, 4096> exe{};
  const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
  if (n <= 0) return "data";
  return (std::filesystem::path(std::string(exe.data(), static_cast<std::size_t>(n)))
              .parent_path() /
          "data")
      .string();
}

game::counter_type infantry{};
game::counter_type armour{};
bool ready = false;
int front_hexes = 0;

void put(int col, int row, int nation, game::counter_type* type) {
  game::unit_node* u = game::new_unit_node();
  u->kind = game::kind_ground;
  u->nation = u->nationality = static_cast<std::uint8_t>(nation);
  u->type_rec = type;
  u->next = game::hex_map[col][row].units;
  game::hex_map[col][row].units = u;
}

// Germany and the Soviet Union at war; a Soviet unit in every Soviet land hex of the Eastern
// front, two German units (one armour) in every other land hex of it next to one.
bool set_up() {
  using namespace game;
  if (ready) return true;
  platform::platform_config config;
  config.data_dir = data_dir();
  config.user_dir = std::filesystem::temp_directory_path().string() + "/attrition-bench";
  config.headless = true;
  config.mute = true;
  if (!std::filesystem::exists(config.data_dir + "/binmap.dat") &&
      !std::filesystem::exists(config.data_dir))
    return false;
  if (!platform::platform_init_with(config, platform::headless_backend())) return false;
  load_hex_map();
  infantry.factors = 3;
  infantry.ground_class = class_infantry;
  armour.factors = 4;
  armour.ground_class = class_armor;
  nation_table[5].setup_order = 2;
  nation_table[4].setup_order = 1;
  nation_table[5].relations[4] = nation_table[4].relations[5] = relation_at_war;
  nation_table[5].front_options = {option_attrition, option_pass, option_pass};
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      hex_record& h = hex_map[col][row];
      const int form = hex_landform(h);
      if (form < landform_clear || form > landform_quattera || (land_fronts(h) & front_east) == 0)
        continue;
      if (hex_owner(h) == 4) {
        put(col, row, 4, &infantry);
        ++front_hexes;
        continue;
      }
      for (int d = 1; d <= 6; ++d) {
        int c = col, r = row;
        step_hex(c, r, d);
        if (!is_map_position(c, r) || hex_owner(hex_map[c][r]) != 4) continue;
        set_hex_controller(h, 5);
        put(col, row, 5, &infantry);
        put(col, row, 5, &armour);
        break;
      }
    }
  }
  play_ui.show_message = [](const char*) {};
  play_ui.draw_window = [](int) {};
  game::after_attrition = [] {};
  work_buffer_kind = 4;
  move_combat_work.combat = nullptr;
  phasing_side = 2;
  phase = 7;
  ready = true;
  return true;
}

void clear_marks() {
  for (auto& column : game::hex_map) {
    for (game::hex_record& h : column) {
      for (game::unit_node* u = h.units; u != nullptr; u = u->next) u->selected = u->used = 0;
      game::set_hex_flags(h, game::hex_flags(h) & ~game::flag_attacked);
    }
  }
}

void attrition_entry_start(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("no data set");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    clear_marks();
    game::step = 20;
    game::attrition_fronts_now = 0;
    game::attrition_all_now = 0;
    game::seed_random(7);
    state.ResumeTiming();
    game::start_attrition_choice();
    benchmark::DoNotOptimize(game::move_combat_work.units_lost);
  }
  state.counters["front_hexes"] = front_hexes;
  state.counters["factors"] = game::move_combat_work.attrition_factors;
}
BENCHMARK(attrition_entry_start)->Unit(benchmark::kMillisecond);

void breakthrough_scan(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("no data set");
    return;
  }
  clear_marks();
  // Every German unit outlined, as if all attacked at once.
  for (auto& column : game::hex_map) {
    for (game::hex_record& h : column) {
      for (game::unit_node* u = h.units; u != nullptr; u = u->next)
        u->selected = u->nation == 5 ? 1 : 0;
    }
  }
  for (auto _ : state) {
    int found = 0;
    for (int col = 0; col < game::map_cols; ++col) {
      for (int row = 0; row < game::map_rows; ++row) found += game::breakthrough_possible(col, row);
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(breakthrough_scan)->Unit(benchmark::kMillisecond);

void stacked_with_enemy_scan(benchmark::State& state) {
  if (!set_up()) {
    state.SkipWithError("no data set");
    return;
  }
  for (auto _ : state) {
    int col = 0, row = 0;
    benchmark::DoNotOptimize(game::find_unit_stacked_with_enemy(col, row));
  }
}
BENCHMARK(stacked_with_enemy_scan)->Unit(benchmark::kMicrosecond);

// The recorded game from a fresh start of the program to its last save; the start of the
// game (platform, data set, set-up screen) is timed apart from the replay.
void year_replay(benchmark::State& state) {
  namespace replay = game::replay;
  if (ready) {
    // What the other benchmarks set up goes; the replay starts the program afresh.
    game::free_all_game_data();
    game::after_attrition = game::continue_combat_phase;
    game::reset_play_ui();
    game::move_combat_work = game::move_combat_work_record{};
    game::work_buffer_kind = 0;
    platform::platform_shutdown();
    ready = false;
  }
  replay::recording list;
  std::string error;
  if (!replay::read_recording(IV_REPLAY_LIST, list, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::string user_dir = (std::filesystem::temp_directory_path() / "wargame-bench-replay").string();
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(user_dir);
    std::filesystem::create_directories(user_dir);
    if (!replay::start_replay_game(list.seed, data_dir(), user_dir)) {
      state.SkipWithError("no data set");
      return;
    }
    state.ResumeTiming();
    error = replay::replay_recording(list);
    state.PauseTiming();
    replay::stop_replay_game();
    state.ResumeTiming();
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  state.counters["batches"] = static_cast<double>(list.batches.size());
  std::filesystem::remove_all(user_dir);
}
BENCHMARK(year_replay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
