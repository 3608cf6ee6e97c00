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

// Stand-ins until movement and interception are built: the selection of a move cleared, the
// implemented interceptions resolved, the first overstacked hex of the acting side (0 none),
// and the nested removal of overstacked units.
void reset_move_selection();
void resolve_interceptions();
int find_overstacked_hex(int& row, int& col);
void start_overstack_elimination();

// Stand-ins until hex control and displacement are built: the nearest air base for the
// factors (0 none), control of a hex taken by a unit of the nation, the units of a hex that
// must leave it displaced.
int nearest_air_base(int& col, int& row, int nation, int air_factors);
void take_hex_control(int nation, int col, int row, void* work);
void displace_units_in_hex(int col, int row);

}  // namespace game
