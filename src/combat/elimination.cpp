// Elimination and losses: the least form of the loss routines (no loss taken).
#include "combat/elimination.h"

namespace game {

void take_naval_factor_losses(unit_node**, int) { }

void take_air_factor_losses(unit_node**, int) { }

int take_air_losses_idle_first(unit_node**, int) { return 0; }

}  // namespace game
