// The computer's attack on one hex: the odds arithmetic, the three planners that decide
// whether a hex is attacked at odds the computer accepts, and the cancellation of an attack
// it gives up.
#pragma once

#include <cstdint>

namespace game {

// The French (1) or British (2) nationality of the fleets chosen for the attack being
// planned, 42 while none is chosen; French and British fleets never support one attack.
extern std::int32_t naval_support_nation;

// The smallest attack strength that reaches the odds class against defence d: class 0 1:4,
// 1 1:3, 2 1:2, 3 1:1, 4 2:1, 5 3:1, 6 4:1, 7 5:1 (the first three rounded upwards); 1000 for
// any other class.
int strength_for_odds(int odds_class, int d);

}  // namespace game
