// Ground, air and fleet movement, interception and overstack removal.
// Not built yet: each routine does the least, so the phase table can reach it.
#pragma once

namespace game {

// Makes the movement-and-combat record the current work record, zeroed (fatal 39).
void enter_fleet_mode();
// Begins fleet movement (step 6.1).
void start_fleet_movement();
// Done of fleet movement.
void end_fleet_movement();
// Hex click of fleet movement (every button).
void click_fleet_move(int, int, int, int);
// Done of an interception.
void end_interception();
// Hex click of an interception (every button).
void click_interception(int, int, int, int);
// Done of ground and air movement.
void end_ground_air_movement();
// Hex click of a move (movement, sea landings, exploitation).
void click_unit_move(int, int, int, int);
// Hex click of the overstack elimination.
void click_overstack(int, int, int, int);

// 1 for the minor countries that stand with the Axis (8, 10, 12, 16 and 40), else 0.
int is_axis_minor_ally(int nation);

}  // namespace game
