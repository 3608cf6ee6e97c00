// Fills the calls that the layers below make into the sequence of play.
#pragma once

namespace game {

// Start-up: the event loop's hex clicks, Done and force-pool choices, and the scenario
// loader's calls into the phase machine and the set-up, point at this layer's routines.
void install_play_hooks();

}  // namespace game
