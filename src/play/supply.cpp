// Supply: the least form of each routine.
#include "play/supply.h"

namespace game {

void end_supply_check() { }

void click_fleet_supply(int, int, int, int) { }

void end_final_supply() { }

int hex_in_supply_special(int, int, int, int) { return 1; }

}  // namespace game
