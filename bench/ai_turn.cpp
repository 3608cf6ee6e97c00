// The computer opponent on the default data set, headless with virtual waits: the whole
// campaign played by the computer on both sides (level 8, seed 1) with the time of each of
// its player turns; one player turn of 1939 played by the computer (both sides
// computer-played) from the declarations of war to the end of the player turn, after a set-up
// by hand; far sea paths of a fleet; and the sea-zone totals of the whole map.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "bench_data_set.h"
#include "bench_new_game.h"
#include "ai/operations/naval_paths.h"
#include "ai/operations/sea_zones.h"
#include "ai/strategy/state.h"
#include "data/geometry.h"
#include "data/state.h"
#include "data/hooks.h"
#include "data/teardown.h"
#include "invariants.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "platform/video.h"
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

bool start_platform() { return bench::start_platform_once("ai-turn-bench"); }

// --- The campaign, both sides computer-played at level 8, seed 1 ---

// The saved game's checksum at the campaign's last player turn as the unattended runner plays
// it: the stored checksum of AutoplayGames.TheStoredCampaignReplaysToItsChecksum, renewed with
// it. The label tells whether the benchmark played that game.
constexpr std::uint32_t campaign_checksum = 0x122455b9u;

// Thrown from the game-over screen's last hook, so that the game's end returns here instead
// of ending the process.
struct game_over {};

using bench_clock = std::chrono::steady_clock;

// Real time inside the computer's step dispatcher (its own work and the rules and drawing its
// posted input runs), the outermost call only.
void (*dispatch_step)() = nullptr;
int step_depth = 0;
bench_clock::duration computer_time{};

void timed_ai_step() {
  if (step_depth++ > 0) {
    dispatch_step();
    --step_depth;
    return;
  }
  const auto started = bench_clock::now();
  dispatch_step();
  computer_time += bench_clock::now() - started;
  --step_depth;
}

double ms_of(bench_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The median (upper middle) and the largest.
void median_and_worst(std::vector<double> values, double& median, double& worst) {
  median = worst = 0;
  if (values.empty()) return;
  std::sort(values.begin(), values.end());
  median = values[values.size() / 2];
  worst = values.back();
}

struct campaign_run {
  std::vector<double> turn_ms, computer_ms;  // per player turn; the set-up counts as the first
  double wall_ms = 0;
  double peak_kib = 0;
  std::uint32_t checksum = 0;
  bool ended = false;
};

// Plays the campaign from the main menu's choices to its game-over screen as the unattended
// runner does, splitting the time at each change of game turn or phasing side.
bool play_campaign(campaign_run& run) {
  using namespace game;
  platform::platform_config config;
  config.data_dir = bench::data_dir();
  config.user_dir = std::filesystem::temp_directory_path().string() + "/ai-turn-bench";
  config.headless = true;
  config.unattended = true;
  config.mute = true;
  config.seed_given = true;
  config.seed = 1;
  if (!std::filesystem::exists(config.data_dir + "/39scen.bin")) return false;
  if (!platform::platform_init_with(config, platform::headless_backend())) return false;
  install_program_hooks();
  platform::headless_set_idle_hook([] {});
  data_hooks.restore_video_mode = [] { throw game_over{}; };
  dispatch_step = ui_hooks.run_ai_step;
  ui_hooks.run_ai_step = timed_ai_step;

  const auto started = bench_clock::now();
  auto turn_started = started;
  auto computer_at_turn = computer_time;
  const auto end_player_turn = [&] {
    const auto now = bench_clock::now();
    run.turn_ms.push_back(ms_of(now - turn_started));
    run.computer_ms.push_back(ms_of(computer_time - computer_at_turn));
    turn_started = now;
    computer_at_turn = computer_time;
    run.checksum = saved_game_checksum();
  };
  try {
    platform::video_set_mode(platform::video_mode::game_16);
    platform::pcx_show("palette.pcx", 0, 0, true);
    if (!prepare_game(start_new_game, nullptr, 4, 3, 8, 8, 0, 0)) return false;
    if (mouse_ready == 0) mouse_ready = 1;
    const auto moment = [] { return std::make_tuple(turn_number, phasing_side); };
    auto last = moment();
    bool lamp = true;
    for (long passes = 0; quit_flag == 0 && passes < 4000000; ++passes) {
      if (!event_loop_pass(lamp)) break;
      if (moment() != last) {
        last = moment();
        if (phase > 1) end_player_turn();
      }
    }
  } catch (const game_over&) {
    run.ended = true;
  }
  run.wall_ms = ms_of(bench_clock::now() - started);
  run.peak_kib = static_cast<double>(platform::process_peak_memory_kib());
  return true;
}

bool write_all(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool read_all(int fd, void* data, std::size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd, bytes, size);
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The campaign in a child process: a new game in this process would start from the state
// the last one left (the program is made to play one game), and the game-over screen ends
// the process. The figures come back through a pipe.
bool play_campaign_apart(campaign_run& run) {
  int ends[2];
  if (::pipe(ends) != 0) return false;
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    ::close(ends[0]);
    campaign_run mine;
    const std::uint8_t ok = play_campaign(mine) ? 1 : 0;
    const std::uint32_t turns = static_cast<std::uint32_t>(mine.turn_ms.size());
    const std::uint8_t ended = mine.ended ? 1 : 0;
    const bool sent = write_all(ends[1], &ok, 1) && write_all(ends[1], &ended, 1) &&
                      write_all(ends[1], &mine.checksum, sizeof mine.checksum) &&
                      write_all(ends[1], &mine.wall_ms, sizeof mine.wall_ms) &&
                      write_all(ends[1], &mine.peak_kib, sizeof mine.peak_kib) &&
                      write_all(ends[1], &turns, sizeof turns) &&
                      write_all(ends[1], mine.turn_ms.data(), turns * sizeof(double)) &&
                      write_all(ends[1], mine.computer_ms.data(), turns * sizeof(double));
    ::_exit(sent ? 0 : 1);
  }
  ::close(ends[1]);
  std::uint8_t ok = 0, ended = 0;
  std::uint32_t turns = 0;
  bool got = read_all(ends[0], &ok, 1) && read_all(ends[0], &ended, 1) &&
             read_all(ends[0], &run.checksum, sizeof run.checksum) &&
             read_all(ends[0], &run.wall_ms, sizeof run.wall_ms) &&
             read_all(ends[0], &run.peak_kib, sizeof run.peak_kib) &&
             read_all(ends[0], &turns, sizeof turns) && turns < 1000;
  if (got) {
    run.turn_ms.resize(turns);
    run.computer_ms.resize(turns);
    got = read_all(ends[0], run.turn_ms.data(), turns * sizeof(double)) &&
          read_all(ends[0], run.computer_ms.data(), turns * sizeof(double));
  }
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.ended = ended != 0;
  return got && ok != 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Counters, over the player turns: turn_ms the whole turn (the computer, the rules, the
// drawing), ai_steps_ms the time inside the computer's steps, which holds the rules and the
// drawing its posted input runs (a profile tells those apart); game_s and peak_mib the game.
void BM_computer_campaign_player_turns(benchmark::State& state) {
  campaign_run run;
  for (auto _ : state) {
    run = {};
    if (!play_campaign_apart(run)) {
      state.SkipWithError("no data set, or the campaign did not start");
      return;
    }
  }
  if (!run.ended) {
    state.SkipWithError("the campaign did not reach its game-over screen");
    return;
  }
  char label[96];
  std::snprintf(label, sizeof label, "save_crc=%08x%s", static_cast<unsigned>(run.checksum),
                run.checksum == campaign_checksum ? " (the stored game)" : " (not the stored game)");
  state.SetLabel(label);
  double median = 0, worst = 0;
  median_and_worst(run.turn_ms, median, worst);
  state.counters["turns"] = static_cast<double>(run.turn_ms.size());
  state.counters["turn_ms_median"] = median;
  state.counters["turn_ms_worst"] = worst;
  median_and_worst(run.computer_ms, median, worst);
  state.counters["ai_steps_ms_median"] = median;
  state.counters["ai_steps_ms_worst"] = worst;
  state.counters["game_s"] = run.wall_ms / 1000.0;
  state.counters["peak_mib"] = run.peak_kib / 1024.0;
}
// One whole game an iteration: a few seconds. Registered first, so that it forks from a
// process no other game has run in.
BENCHMARK(BM_computer_campaign_player_turns)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// A new 1939 game set up by hand at one screen, standing at its first declarations of war;
// then both sides are handed to the computer and the screen's own dialogs come back.
bool new_game_at_first_turn() {
  using namespace game;
  install_program_hooks();
  play_ui.show_message = [](const char*) {};
  play_ui.show_message_lines = [](const char* const*, int) {};
  play_ui.ask_yes_no = [](const char*) { return false; };
  play_ui.ask_yes_no_lines = [](const char* const*, int) { return false; };
  clear_event_queue();
  computer_sides = 0;
  // Each iteration is a new game of its own: prepare_game starts the computer afresh.
  if (!prepare_game(start_new_game, nullptr, 1, 0, 0, 0, 0, 0)) return false;
  testing_support::new_game_setup::set_up_scenario(1, true, false);
  if (phase != phase_player_turn || step != 1) return false;
  reset_play_ui();
  install_program_hooks();
  computer_sides = 3;
  allied_ai_kind = axis_ai_kind = 1;
  // The opening war on Poland stands as followed by an attack (no attack planner yet), so
  // that the combat phase does not end the game.
  nation_table[5].relations[15] &= static_cast<std::uint8_t>(~relation_declared_this_turn);
  return true;
}

void BM_computer_player_turn_1939(benchmark::State& state) {
  using namespace game;
  if (!start_platform()) {
    state.SkipWithError("no data set");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (!new_game_at_first_turn()) {
      state.SkipWithError("the set-up did not reach the first player turn");
      return;
    }
    const int side = phasing_side;
    ai_step_pending = 1;
    state.ResumeTiming();
    bool lamp = false;
    int passes = 0;
    while (phasing_side == side && quit_flag == 0 && passes++ < 100000) event_loop_pass(lamp);
    state.PauseTiming();
    if (phasing_side == side) {
      state.SkipWithError("the player turn did not end");
      return;
    }
    clear_event_queue();
    free_all_game_data();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_computer_player_turn_1939)->Unit(benchmark::kMillisecond)->Iterations(20);

// The map of the first benchmark's game, for the sea services.
bool map_ready() {
  using namespace game;
  if (!start_platform()) return false;
  return hex_map[4][26].control != 0 || new_game_at_first_turn();
}

// A printed hex name; "box" for the first US Box hex on the western sea in map order;
// "north" for the northernmost port of the nation that owns Bergen (C33) on the western sea.
void hex_of(const char* letters, const char* number, int& col, int& row) {
  using namespace game;
  const std::string which(letters);
  if (which != "box" && which != "north") {
    hex_name_to_rowcol(letters, number, row, col);
    return;
  }
  int bergen_col = 0, bergen_row = 0;
  hex_name_to_rowcol("C", "33", bergen_row, bergen_col);
  const int norway = hex_owner(hex_map[static_cast<std::size_t>(bergen_col)][static_cast<std::size_t>(bergen_row)]);
  for (int r = 0; r < map_rows; ++r) {
    for (int c = 0; c < map_cols; ++c) {
      const hex_record& hex = hex_map[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
      // The box lies off the map's playable hexes.
      if ((water_fronts(hex) & front_west) == 0) continue;
      if (which == "north" && is_valid_hex(c, r) == 0) continue;
      const bool box = which == "box" && hex_owner(hex) == 3;
      const bool port = which == "north" && hex_owner(hex) == norway && (hex.terrain & (1u << 24)) != 0;
      if (box || port) {
        col = c;
        row = r;
        return;
      }
    }
  }
}

void BM_naval_path(benchmark::State& state, const char* from_letters, const char* from_number,
                   const char* to_letters, const char* to_number) {
  using namespace game;
  if (!map_ready()) {
    state.SkipWithError("no data set");
    return;
  }
  int col = 0, row = 0, col2 = 0, row2 = 0;
  hex_of(from_letters, from_number, col, row);
  hex_of(to_letters, to_number, col2, row2);
  // The clicks go nowhere: only the search and the posting are measured (a start in the box
  // runs its first click at once).
  const auto dispatch = ui_hooks.dispatch_hex_click;
  ui_hooks.dispatch_hex_click = nullptr;
  computer_sides = 0;
  ai_step_pending = 0;
  int found = 0;
  for (auto _ : state) {
    found = post_naval_path_clicks(2, col, row, col2, row2);
    state.PauseTiming();
    clear_event_queue();
    state.ResumeTiming();
  }
  ui_hooks.dispatch_hex_click = dispatch;
  if (found == 0) {
    const std::string why = "no sea path from " + std::to_string(col) + "," + std::to_string(row) + " (fronts " +
                            std::to_string(water_fronts(hex_map[col][row])) + ") to " + std::to_string(col2) + "," +
                            std::to_string(row2) + " (fronts " + std::to_string(water_fronts(hex_map[col2][row2])) + ")";
    state.SkipWithError(why.c_str());
  }
}
BENCHMARK_CAPTURE(BM_naval_path, gibraltar_to_alexandria, "AA", "7", "LL", "29")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_naval_path, brest_to_narvik, "N", "19", "north", "")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_naval_path, us_box_to_liverpool, "box", "", "I", "23")->Unit(benchmark::kMicrosecond);

void BM_count_sea_zone_factors(benchmark::State& state) {
  using namespace game;
  if (!map_ready()) {
    state.SkipWithError("no data set");
    return;
  }
  for (auto _ : state) {
    count_sea_zone_factors();
    benchmark::DoNotOptimize(sea_zone_factors);
  }
}
BENCHMARK(BM_count_sea_zone_factors)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
