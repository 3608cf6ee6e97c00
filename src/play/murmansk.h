// Murmansk movement.
// Not built yet: each routine does the least, so the phase table can call it.
#pragma once

namespace game {

// Done of the Murmansk box movement.
void start_fleet_move();
// Hex click of units entering or leaving the Murmansk box.
void click_place_from_murmansk(int, int, int, int);
// German naval units leaving the box.
void click_murmansk_naval(int, int, int, int);
// German air units leaving the box.
void click_murmansk_air(int, int, int, int);

// The Murmansk movement (step 6.0), which goes on to fleet movement.
void do_murmansk_movement();

}  // namespace game
