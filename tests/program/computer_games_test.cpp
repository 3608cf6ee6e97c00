// Whole games on the default data set with both sides played by the computer, headless and
// unattended, from the new game to the game-over screen. Each game runs in a child process,
// since the game-over screen ends the program; a watchdog there ends a game that waits for a
// person or makes no progress, naming where it stood.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>

#include "data/hooks.h"
#include "data/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "play/state.h"
#include "program_fixture.h"
#include "ui/event_loop.h"
#include "ui/game_start.h"
#include "ui/state.h"

#if defined(__SANITIZE_ADDRESS__)
#define WARGAME_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WARGAME_SANITIZED 1
#endif
#endif

namespace game {
namespace {

// Events posted without a change of phase, step, turn or side after which a game stalls.
constexpr std::uint64_t stall_events = 20000;
// Event-loop passes without such a change (a loop that neither posts nor progresses).
constexpr std::uint64_t stall_passes = 200000;
// Under the sanitizers a game is played for this many game turns only.
constexpr int sanitized_turns = 2;

int waits_for_person = 0;

void where(const char* what) {
  std::fprintf(stderr, "%s at phase %d step %d turn %d side %d", what, static_cast<int>(phase),
               static_cast<int>(step), static_cast<int>(turn_number), static_cast<int>(phasing_side));
  if (phase == 7 && (step == 19 || step == 20) && work_buffer_kind == 4) {
    const auto& work = move_combat_work;
    std::fprintf(stderr, " (attrition entry %d sub-step %d, units owed %d, hexes owed %d)", work.attrition_index,
                 work.attrition_substep, work.units_lost, work.hexes_lost);
  }
  std::fputc('\n', stderr);
}

void report_game_over() {
  if (game_over_level >= 0) std::fprintf(stderr, "game over: level %d turn %d\n", game_over_level, turn_number);
}

// Plays the scenario in this (child) process; never returns.
[[noreturn]] void play_unattended(int scenario_code, int turns) {
  platform::process_add_shutdown(report_game_over);
  // A loop that only idles (a nested one too) waits for a person: ended, naming where.
  platform::headless_set_idle_hook([] {
    static auto last = std::make_tuple(phase, step, turn_number, phasing_side);
    static std::uint64_t idles = 0;
    const auto now = std::make_tuple(phase, step, turn_number, phasing_side);
    if (now != last) {
      last = now;
      idles = 0;
    }
    if (++idles > stall_passes) {
      where("waits, idle");
      std::_Exit(1);
    }
  });
  data_hooks.bad_click = [](const char* text) {
    if (std::string(text) == "Waiting for user input!!!") ++waits_for_person;
    if (std::getenv("WARGAME_TRACE_GAME") != nullptr) std::fprintf(stderr, "refused: %s\n", text);
  };
  if (!prepare_game(start_new_game, nullptr, scenario_code, 3, 8, 8, 0, 0)) {
    std::fputs("the game did not start\n", stderr);
    std::_Exit(3);
  }
  if (mouse_ready == 0) mouse_ready = 1;
  const int first_turn = turn_number;
  auto moment = [] { return std::make_tuple(phase, step, turn_number, phasing_side); };
  auto last = moment();
  std::uint64_t at_change = events_posted;
  bool lamp = true;
  std::uint64_t passes = 0, passes_at_change = 0;
  while (quit_flag == 0) {
    if (!event_loop_pass(lamp)) break;
    if (moment() != last) {
      last = moment();
      at_change = events_posted;
      passes_at_change = passes;
      if (std::getenv("WARGAME_TRACE_GAME") != nullptr) where("now");
    }
    if (++passes - passes_at_change > stall_passes) {
      where("no progress (loop passes)");
      std::_Exit(1);
    }
    if (turns > 0 && turn_number >= first_turn + turns) {
      where("turn limit");
      std::_Exit(0);
    }
    if (waits_for_person > 0) {
      where("waits for a person");
      std::_Exit(1);
    }
    if (events_posted - at_change > stall_events) {
      where("no progress");
      std::_Exit(1);
    }
  }
  where("the loop ended");
  std::_Exit(2);
}

class computer_games : public testing_support::program_test<testing::TestWithParam<int>> {};

TEST_P(computer_games, ComputerGamesReachTheEnd) {
  GTEST_FLAG_SET(death_test_style, "fast");
#ifdef WARGAME_SANITIZED
  const int turns = std::getenv("WARGAME_LONG_TESTS") != nullptr ? 0 : sanitized_turns;
#else
  const int turns = 0;
#endif
  EXPECT_EXIT(play_unattended(GetParam(), turns), testing::ExitedWithCode(0),
              turns > 0 ? "turn limit" : "game over");
}

std::string scenario_name(const testing::TestParamInfo<int>& info) {
  static const char* const names[] = {"", "s1939", "s1942", "s1944", "campaign"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(scenarios, computer_games, testing::Values(1, 2, 3, 4), scenario_name);

}  // namespace
}  // namespace game
