// Year start and strategic warfare: the least form of each routine.
#include "play/year_start.h"

namespace game {

void start_sw_purchase() { }

void next_sw_purchase() { }

void click_remove_air_factors(int, int, int, int) { }

int check_soviet_surrender() { return 0; }

int check_soviet_surrender(int*) { return 0; }

}  // namespace game
