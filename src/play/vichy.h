// Vichy France and the colonies.
// Not built yet: each routine does the least, so the phase table can call it.
#pragma once

namespace game {

// The offer to change Vichy France's side.
void offer_vichy_change();

}  // namespace game
