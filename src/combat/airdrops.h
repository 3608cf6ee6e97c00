// Airborne drops: onto the hex of a 9-factor fleet that blocks an invasion (step 2), the
// normal drop before combat (step 9) and the exploitation drop (step 17).
#pragma once

namespace game {

// Hex click of the drop steps: chooses the airborne unit, then its drop hex.
void click_airdrop(int col, int row);
// Starts the normal drop step (closed at once in a minor sub-turn), the exploitation one.
void start_airdrop_step();
void start_exploit_airdrop();
// Done of the drop steps.
void end_airdrop_step();
// 1 when the airborne unit on top of the first hex may drop onto the fleet's hex.
int fleet_drop_allowed(int col, int row, int fleet_col, int fleet_row);
// 1 when a unit of the hex has that nationality or a controller allied to it.
int hex_has_friendly_unit(int nation, int col, int row);

}  // namespace game
