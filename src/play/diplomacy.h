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

// The recapture state of a conquered minor whose capital the nation took.
void update_minor_recapture_state(int minor, int taker);
// The first Soviet-controlled hex east of the Urals (cols 49-50): 1 and the hex, else 0.
int find_east_urals_hex(int& col, int& row);
}  // namespace game
