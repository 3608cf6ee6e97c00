// Murmansk movement: the least form of each routine.
#include "play/murmansk.h"

namespace game {

void start_fleet_move() { }

void click_place_from_murmansk(int, int, int, int) { }

void click_murmansk_naval(int, int, int, int) { }

void click_murmansk_air(int, int, int, int) { }

}  // namespace game
