// The computer's set-up placement of force-pool counters.
#pragma once

namespace game {

// The set-up of nation 40.
void ai_setup_nation40();
// Nation 40 activated on the Axis side.
void ai_setup_minor_40_axis();
// Places the force-pool counters of a nation without a script of its own.
void ai_place_leftover_units(int nation);

}  // namespace game
