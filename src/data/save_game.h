// Saved games ("ivsave%02d.ivg"): writing the whole game state, loading it back only when the
// whole file checks out, the chooser of saved files and the save dialog.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace game {

// Why a saved game was refused. Nothing of a refused file is taken into the game.
enum class save_fault {
  none,
  short_file,      // ends inside a record
  trailing_bytes,  // bytes left after the map
  bad_header,      // a header value outside its domain
  bad_count,       // a count below 0 or beyond its table
  bad_nation,      // a nation, nationality or controller outside 0..42
  bad_type,        // a kind unknown, or a counter type beyond its group
  bad_pool,        // an airbase, bridgehead or construction marker the pools cannot give
  bad_stage,       // a construction marker's stage above 3
  bad_map,         // an owner or controller above 42, or a landform above 9
};

// The bytes of the current game with the description (at most 179 characters).
std::vector<std::uint8_t> write_saved_game(const std::string& description);

// Takes a saved game's bytes into the game: the file is parsed and checked whole into a
// fresh copy first, and only then does the copy replace the game state. The counter
// definitions and spare pools must be loaded. On a fault the game is left as it was.
save_fault read_saved_game(std::span<const std::uint8_t> bytes);

// The save dialog at the end of a player turn: asks for the file and the description and
// writes the file. Returns true when the game was saved.
bool save_game();

// Rebuilds the game from the saved file. When the file cannot be read or is damaged the
// player is told and false is returned, with the game as it was (the caller goes back to
// the main menu).
bool load_game(const char* name);

// The list dialog of saved games: "newfile" for a new file, empty when cancelled.
std::string choose_save_file();

// The saved games found: entry 0 "New Save Game File" (name "newfile"), then one entry per
// file named "ivsave" + two digits + ".ivg", with its scenario, season, year and description.
struct save_file_list {
  std::vector<std::string> texts;  // at most 99 characters each
  std::vector<std::string> names;
};
save_file_list find_save_files();

// True for a (phase, step) pair that the sequence of play can stand at: the pairs of its
// table of phases and steps, with the transient steps between them.
bool phase_step_exists(int phase, int step);

// Gives every counter of a minor ally (nations 7..42 of status 4) its controller.
void restore_ally_control();

// Free bytes where the game writes; 0 (after "Invalid drive specified") when unknown.
std::int64_t free_disk_space();

}  // namespace game
