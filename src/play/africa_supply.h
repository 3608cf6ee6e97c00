// Fleet supply runs and the German Africa budget.
// Not built yet: each routine does the least, so the phase table can call it.
#pragma once

namespace game {

// Done of the first Africa budget.
void end_africa_supply();
// Hex click of the first Africa budget.
void click_africa_supply(int, int, int, int);
// Done of the second Africa budget.
void end_africa_supply2();
// Hex click of the second Africa budget.
void click_africa_supply2(int, int, int, int);

}  // namespace game
