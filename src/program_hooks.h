// The start-up of the hook tables: every layer fills the entries it owns.
#pragma once

namespace game {

// Runs every layer's install function in the order the program needs. main.cpp calls it
// before anything else; the wiring test calls it the same way.
void install_program_hooks();

}  // namespace game
