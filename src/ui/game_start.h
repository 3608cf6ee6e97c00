// The program's entry after the platform start-up, and the start of a game: the whole game
// screen, a new game's set-up or a saved game's resumption, then the event loop.
#pragma once

namespace game {

// Fatal error number of inconsistent new-game settings.
constexpr int fatal_bad_game_settings = 47;

// Game start modes.
constexpr int start_new_game = 8;
constexpr int start_new_game_alt = 7;
constexpr int start_saved_game = 2;

// The program's entry (the arguments left after the platform's own options). Returns only
// if the main menu returns, or 255 when the data set lacks a file the start needs.
int program_main(int argc, char** argv);
// True for the one argument that plays the intro: a plain decimal number.
bool is_intro_argument(const char* text);
// Looks for the files the start and the main menu need in the data folder; the first one
// missing (or a missing folder) is named on the console and gives false.
bool check_start_files();

// Starts a game and runs it; does not return in play (only after a refused saved game). Mode 7 or 8: a new game of the
// scenario with the sides and levels given; mode 2: the saved game `save_name`.
void start_game(int mode, const char* save_name, int scenario_code, int computer, int axis,
                int allied, int allies_from_file, int axis_from_file);

// The steps of the game start before the event loop (also for tests and benchmarks); false
// when the saved game was refused.
bool prepare_game(int mode, const char* save_name, int scenario_code, int computer, int axis,
                  int allied, int allies_from_file, int axis_from_file);

// The kind of computer player for a level: 0 for 0, 1 for 1..3, 3 for 4..8, -1 outside.
int ai_kind_for_level(int level);
// True when the new-game settings hang together (else the game start stops with fatal 47).
bool game_settings_consistent(int scenario_code, int computer, int allied_kind, int axis_kind);

}  // namespace game
