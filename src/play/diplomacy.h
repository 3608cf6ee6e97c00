// Diplomacy, minor activation and conquest.
// Not built yet: each routine does the least, so the phase table can call it.
#pragma once

namespace game {

// Placement of seized Italian naval factors.
void click_place_seized_fleet(int, int, int, int);
// The Soviet surrender after construction.
void check_soviet_conquest();

// The end of a combat phase: nothing in a minor's sub-turn, else the end test of the game.
void check_conquests();
// The minor becomes a minor ally of the major, its units under the major's control.
void activate_minor_ally(int minor, int major);

// Least form until diplomacy is built: no associated minor is activated.
void activate_associated_minors();

}  // namespace game
