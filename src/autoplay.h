// The unattended runner: both sides played by the computer, headless, from the main menu's
// choices to the game-over screen (or a turn limit), with one line of results.
#pragma once

#include <string>

namespace game {

struct autoplay_options {
  bool active = false;
  int scenario = 1;  // 1 1939, 2 1942, 3 1944, 4 the campaign
  int allied_level = 8;
  int axis_level = 8;
  int turns = 0;  // game turns to play from the scenario's first; 0 plays to the end
  bool check = false;  // the soundness checks at each player turn's end
};

// Takes the runner's own options out of argv ("--autoplay=SCENARIO", "--level=N",
// "--allied-level=N", "--axis-level=N", "--turns=T", "--check"); false, with the reason on standard
// error, for a malformed one.
bool take_autoplay_options(int& argc, char** argv, autoplay_options& options);

// How an unattended game ended.
enum class autoplay_end { victory, turn_limit, stall, invariant, quit };

// How one game played by `play_autoplay_game` came to its end.
struct autoplay_result {
  autoplay_end end = autoplay_end::quit;
  std::string where;  // phase, step, turn and side it stood at, and why it stopped
  bool started = true;  // false when the game start refused (a file of the data set missing)
};

// Plays one game in this process with the runner's watch, both sides computer-played from the
// main menu's choices, on the started headless platform with the hooks installed. Returns at
// the turn limit, a stall, a broken check or the end of the loop; the game-over screen ends
// the process. A stall inside a nested loop ends the process with status 1. Each call starts
// a new game, so one process may play several.
autoplay_result play_autoplay_game(const autoplay_options& options);

// Plays the game and returns the process status: 0 for a victory level or the turn limit,
// 1 for a stall, 2 for a broken invariant, 255 when the data set lacks a file. A game that reaches its game-over
// screen ends the process there; the results line is written on every way out.
int run_autoplay(const autoplay_options& options);

}  // namespace game
