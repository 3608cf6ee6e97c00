// Supply.
// Not built yet: each routine does the least, so the phase table can call it.
#pragma once

namespace game {

// Done of the supply check.
void end_supply_check();
// Hex click of a fleet supply run.
void click_fleet_supply(int, int, int, int);
// Done of the end-of-turn land supply.
void end_final_supply();
// 1 when the hex is in supply for the nation (every hex until supply is built).
int hex_in_supply_special(int, int, int, int);
// 1 when the hex is in land supply for the nation (every hex until supply is built).
int hex_in_supply(int col, int row, int nation, int nationality);
// 1 when a safe land path joins the two hexes: through friendly hexes, none entered next to
// an enemy unit.
int has_safe_path_between(int col, int row, int col2, int row2, int nation, int nationality);

}  // namespace game
