// Fleet supply runs and the German Africa budget: the least form of each routine.
#include "play/africa_supply.h"

namespace game {

void end_africa_supply() { }

void click_africa_supply(int, int, int, int) { }

void end_africa_supply2() { }

void click_africa_supply2(int, int, int, int) { }

}  // namespace game
