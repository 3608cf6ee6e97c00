// Fills the sequence of play's calls into movement and combat.
#pragma once

namespace game {

// Start-up: points the phase table's movement and combat rows at this layer's routines.
void install_combat_hooks();

}  // namespace game
