// Global state of the computer opponent's operations: one line of comment per global.
#pragma once

namespace game {

// Puts back what the computer opponent keeps between its answers (goal lists, passes,
// refused clicks, tried units, caches, marks) as a new process has it, so that a game played
// after another plays as it would alone. Runs at the start of every game, new or loaded.
void reset_computer_player();

}  // namespace game
