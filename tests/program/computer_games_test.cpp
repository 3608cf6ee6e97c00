// Whole games on the default data set with both sides played by the computer, headless and
// unattended, from the new game to the game-over screen, through the unattended runner's own
// loop and watch. Each game runs in a child process, since the game-over screen ends the
// program; the watch ends a game that waits for a person or makes no progress, naming where
// it stood.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "autoplay.h"
#include "data/state.h"
#include "platform/platform.h"
#include "play/state.h"
#include "program_fixture.h"

namespace game {
namespace {

// Under the sanitizers a game is played for this many game turns only.
constexpr int sanitized_turns = 2;

void report_game_over() {
  if (game_over_level >= 0) std::fprintf(stderr, "game over: level %d turn %d\n", game_over_level, turn_number);
}

// Plays the scenario in this (child) process; never returns.
[[noreturn]] void play_unattended(int scenario_code, int turns) {
  platform::process_add_shutdown(report_game_over);
  autoplay_options options;
  options.active = true;
  options.scenario = scenario_code;
  options.turns = turns;
  const autoplay_result result = play_autoplay_game(options);
  std::fprintf(stderr, "%s at %s\n", result.end == autoplay_end::turn_limit ? "turn limit" : "stopped",
               result.where.c_str());
  std::_Exit(result.end == autoplay_end::turn_limit ? 0 : 2);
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
