// What the set-up reads of the new game's scenario and of the main menu's choices.
#pragma once

namespace game {

// Reads the chosen scenario for the set-up: its nations and pools, and the list of nations
// that set up, in order, into build_work.
void read_scenario_for_setup();
// True when the main menu set the side (1 Allies, 2 Axis) to set up from a file.
bool side_sets_up_from_file(int side);

}  // namespace game
