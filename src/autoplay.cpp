// The unattended runner.
#include "autoplay.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>
#include <algorithm>

#include "data/hooks.h"
#include "data/state.h"
#include "invariants.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "play/state.h"
#include "play/victory.h"
#include "ui/event_loop.h"
#include "ui/game_start.h"
#include "ui/state.h"

namespace game {

namespace {

// Posted events without a change of phase, step, turn or side after which a game counts as
// stalled.
constexpr std::uint64_t stall_events = 20000;
// Passes of the event loop, and pauses of any loop, with neither such a change nor an event
// posted: a loop that neither posts nor moves on, or one that only waits. (A long step that
// keeps posting is bounded by the posted events above.)
constexpr std::uint64_t stall_passes = 200000;

const char* const scenario_names[] = {"", "1939", "1942", "1944", "campaign"};

autoplay_options running;
autoplay_end ending = autoplay_end::quit;
std::string ending_detail;
int waits_for_person = 0;
int last_turn_seen = 0;
std::uint32_t last_checksum = 0;
// Real time each player turn took (the set-up's counts as the first).
std::vector<std::int64_t> player_turn_ms;
std::int64_t player_turn_started_ms = 0;
// Pauses since the last change of phase, step, turn or side or the last event posted.
std::uint64_t idles_at_moment = 0;
std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t> idle_moment;
std::uint64_t idle_events = 0;

// The median and the longest player turn.
void player_turn_figures(long long& median, long long& worst) {
  median = worst = 0;
  if (player_turn_ms.empty()) return;
  std::vector<std::int64_t> sorted = player_turn_ms;
  std::sort(sorted.begin(), sorted.end());
  median = sorted[sorted.size() / 2];
  worst = sorted.back();
}
void (*screen_bad_click)(const char*) = nullptr;

bool take_number(const char* text, int low, int high, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < low || v > high) return false;
  out = static_cast<int>(v);
  return true;
}

bool take_scenario(const char* text, int& out) {
  for (int code = 1; code <= 4; ++code) {
    if (std::strcmp(text, scenario_names[code]) == 0) {
      out = code;
      return true;
    }
  }
  return take_number(text, 1, 4, out);
}

bool starts_with(const char* arg, const char* prefix, const char*& value) {
  const std::size_t n = std::strlen(prefix);
  if (std::strncmp(arg, prefix, n) != 0) return false;
  value = arg + n;
  return true;
}

// A person would be asked: the screen's notice of a long wait for input.
void count_person_waits(const char* text) {
  if (std::strcmp(text, "Waiting for user input!!!") == 0) ++waits_for_person;
  if (std::getenv("WARGAME_TRACE_GAME") != nullptr) std::fprintf(stderr, "refused: %s\n", text);
  if (screen_bad_click != nullptr) screen_bad_click(text);
}

const char* ending_name(autoplay_end e) {
  switch (e) {
    case autoplay_end::victory: return "victory";
    case autoplay_end::turn_limit: return "turn-limit";
    case autoplay_end::stall: return "stall";
    case autoplay_end::invariant: return "invariant";
    case autoplay_end::quit: return "quit";
  }
  return "";
}

// The one line of results, written on every way out of the run.
void write_results() {
  if (game_over_level >= 0) ending = autoplay_end::victory;
  long long median = 0, worst = 0;
  player_turn_figures(median, worst);
  char line[512];
  std::snprintf(line, sizeof line,
                "autoplay scenario=%s allied_level=%d axis_level=%d seed=%u last_turn=%d "
                "victory=%s end=%s%s%s save_crc=%08x events=%llu wall_ms=%lld turn_ms_median=%lld "
                "turn_ms_worst=%lld peak_kib=%lld\n",
                scenario_names[running.scenario], running.allied_level, running.axis_level,
                static_cast<unsigned>(platform::platform_settings().seed), last_turn_seen,
                game_over_level >= 0 ? victory_level_name(game_over_level) : "none",
                ending_name(ending), ending_detail.empty() ? "" : " at ", ending_detail.c_str(),
                static_cast<unsigned>(last_checksum),
                static_cast<unsigned long long>(events_posted),
                static_cast<long long>(platform::process_wall_ms()), median, worst,
                static_cast<long long>(platform::process_peak_memory_kib()));
  platform::console_print(line);
}

auto game_moment() { return std::make_tuple(phase, step, turn_number, phasing_side); }

std::string where_now() {
  char text[160];
  int n = std::snprintf(text, sizeof text, "phase %d step %d turn %d side %d", static_cast<int>(phase),
                        static_cast<int>(step), static_cast<int>(turn_number),
                        static_cast<int>(phasing_side));
  // An attrition entry says how far its resolution got.
  if (phase == 7 && (step == 19 || step == 20) && work_buffer_kind == 4 && n > 0) {
    const auto& work = move_combat_work;
    std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n),
                  " (attrition entry %d sub-step %d, units owed %d, hexes owed %d)",
                  static_cast<int>(work.attrition_index), static_cast<int>(work.attrition_substep),
                  static_cast<int>(work.units_lost), static_cast<int>(work.hexes_lost));
  }
  return text;
}

[[noreturn]] void end_stalled(const char* why) {
  ending = autoplay_end::stall;
  ending_detail = where_now() + why;
  std::fprintf(stderr, "autoplay stall at %s\n", ending_detail.c_str());
  platform::process_exit(1);
}

// The pause of every loop, nested ones too: a game that waits for a person ends here.
void watch_idle() {
  // The event loop raises its "Waiting for user input" notice after a long idle stretch.
  if (idle_notice_shown != 0) ++waits_for_person;
  if (waits_for_person != 0) end_stalled(" (waiting for input)");
  if (game_moment() != idle_moment || events_posted != idle_events) {
    idle_moment = game_moment();
    idle_events = events_posted;
    idles_at_moment = 0;
  }
  if (++idles_at_moment > stall_passes) end_stalled(" (a loop only waits)");
}

}  // namespace

bool take_autoplay_options(int& argc, char** argv, autoplay_options& options) {
  int kept = argc > 0 ? 1 : 0;
  bool ok = true;
  for (int i = kept; i < argc; ++i) {
    const char* arg = argv[i];
    const char* v = nullptr;
    bool good = true;
    if (starts_with(arg, "--autoplay=", v)) {
      options.active = true;
      good = take_scenario(v, options.scenario);
    } else if (starts_with(arg, "--level=", v)) {
      good = take_number(v, 1, 8, options.allied_level);
      options.axis_level = options.allied_level;
    } else if (starts_with(arg, "--allied-level=", v)) {
      good = take_number(v, 1, 8, options.allied_level);
    } else if (starts_with(arg, "--axis-level=", v)) {
      good = take_number(v, 1, 8, options.axis_level);
    } else if (std::strcmp(arg, "--check") == 0) {
      options.check = true;
    } else if (starts_with(arg, "--turns=", v)) {
      good = take_number(v, 1, 99, options.turns);
    } else {
      argv[kept++] = argv[i];
      continue;
    }
    if (!good) {
      std::fprintf(stderr, "malformed option: %s (scenario 1939, 1942, 1944 or campaign; levels 1-8)\n",
                   arg);
      ok = false;
    }
  }
  if (kept < argc) argv[kept] = nullptr;
  argc = kept;
  return ok;
}

autoplay_result play_autoplay_game(const autoplay_options& options) {
  running = options;
  ending = autoplay_end::quit;
  ending_detail.clear();
  waits_for_person = 0;
  last_turn_seen = 0;
  last_checksum = 0;
  player_turn_ms.clear();
  player_turn_started_ms = platform::process_wall_ms();
  idles_at_moment = 0;
  idle_moment = game_moment();
  idle_events = events_posted;
  // The game posts its own input: the platform's limit on a finished script's idling does not
  // apply; the runner's own watch ends a game that waits for a person.
  platform::headless_set_idle_hook(watch_idle);
  if (data_hooks.bad_click != count_person_waits) {
    screen_bad_click = data_hooks.bad_click;
    data_hooks.bad_click = count_person_waits;
  }
  const auto finish = [](autoplay_end end, const std::string& why) {
    ending = end;
    ending_detail = where_now() + why;
    return autoplay_result{ending, ending_detail};
  };

  platform::video_set_mode(platform::video_mode::game_16);
  platform::pcx_show("palette.pcx", 0, 0, true);
  if (!prepare_game(start_new_game, nullptr, options.scenario, 3, options.axis_level,
                    options.allied_level, 0, 0)) {
    autoplay_result refused = finish(autoplay_end::quit, " (the game did not start)");
    refused.started = false;
    return refused;
  }
  if (mouse_ready == 0) mouse_ready = 1;
  const int first_turn = turn_number;
  const bool trace = std::getenv("WARGAME_TRACE_GAME") != nullptr;

  auto last = game_moment();
  std::uint64_t events_at_change = events_posted;
  std::uint64_t passes = 0, passes_at_change = 0, events_at_pass = events_posted;
  bool lamp_busy = true;
  while (quit_flag == 0) {
    if (!event_loop_pass(lamp_busy)) break;
    ++passes;
    if (events_posted != events_at_pass) {
      events_at_pass = events_posted;
      passes_at_change = passes;
    }
    last_turn_seen = turn_number;
    if (options.turns > 0 && turn_number >= first_turn + options.turns) {
      last_turn_seen = first_turn + options.turns - 1;
      last_checksum = saved_game_checksum();
      if (options.check) {
        if (std::string broken = check_save_round_trip(); !broken.empty()) {
          return finish(autoplay_end::invariant, ": " + broken);
        }
      }
      return finish(autoplay_end::turn_limit, "");
    }
    if (game_moment() != last) {
      const bool new_player_turn = std::get<2>(game_moment()) != std::get<2>(last) ||
                                   std::get<3>(game_moment()) != std::get<3>(last);
      last = game_moment();
      events_at_change = events_posted;
      passes_at_change = passes;
      if (trace) std::fprintf(stderr, "now at %s\n", where_now().c_str());
      // The end of a player turn: the state the next one starts from.
      if (new_player_turn && phase > 1) {
        const std::int64_t now = platform::process_wall_ms();
        player_turn_ms.push_back(now - player_turn_started_ms);
        player_turn_started_ms = now;
        last_checksum = saved_game_checksum();
        // A minor country's sub-turn inside another phase changes the side too; the checks
        // wait for the next player turn's own start.
        if (options.check && phase == 4 && !in_minor_subturn()) {
          if (std::string broken = check_game_invariants(); !broken.empty()) {
            return finish(autoplay_end::invariant, ": " + broken);
          }
        }
      }
    }
    if (waits_for_person > 0) return finish(autoplay_end::stall, " (waiting for input)");
    if (events_posted - events_at_change > stall_events) {
      return finish(autoplay_end::stall, " (no progress)");
    }
    if (passes - passes_at_change > stall_passes) {
      return finish(autoplay_end::stall, " (no progress in the loop)");
    }
  }
  return finish(autoplay_end::quit, "");
}

int run_autoplay(const autoplay_options& options) {
  if (!check_start_files()) return 255;
  platform::process_add_shutdown(write_results);
  const autoplay_result result = play_autoplay_game(options);
  switch (result.end) {
    case autoplay_end::stall: return 1;
    case autoplay_end::invariant: return 2;
    default: break;
  }
  // The data set lacked what the game start needs.
  return result.started ? 0 : 255;
}

}  // namespace game
