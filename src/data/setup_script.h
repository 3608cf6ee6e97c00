// Setup scripts ("script%d.%d"): a side's counter positions saved as text, and a new game's
// set-up placed from one of them.
#pragma once

#include <string>

namespace game {

// The extension number of a side's scripts in a scenario: 139/239 (1939), 142/242 (1942),
// 144/244 (1944), 150/250 (campaign); the first figure is 1 for the Axis, 2 for the Allies.
int script_extension(int scenario, int side);

// The dialog that saves a side's positions as a new script.
void save_setup_file();

// Writes the title line and one line per counter of the side (1 Allies, 2 Axis), hex by
// hex, each hex's counters from the top. False (after "Could not open file") when the file
// could not be written.
bool write_setup_script(const char* name, int side, const char* title);

// Lets the player choose one of the side's scripts for the scenario; `out` gets its file
// name, an empty name when the choice is cancelled, and stays as it was when there is none.
void setup_script_name(std::string& out, int scenario, int side);

// Places every counter that the script names. A line is one counter: "nation kind value1
// value2 letters number"; a line that does not give exactly these six fields, or names a
// nation outside 1..42, a word longer than three characters or no hex, is skipped.
void run_setup_script(const char* name);

// Places one counter from the nation's pools on the named hex ("A" "1": its box slot).
void place_script_unit(int nation, int kind, int value1, int value2, const char* letters,
                       const char* number);

// Shows "palette.pcx" with its palette on the hidden page 1, then draws on page 0 again: the
// game palette comes back without a visible change.
void reload_palette();

}  // namespace game
