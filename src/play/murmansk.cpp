// Murmansk movement: the least form of each routine.
#include "play/murmansk.h"

#include "play/hooks.h"

namespace game {

void do_murmansk_movement() { play_hooks.start_fleet_movement(); }

void start_fleet_move() { play_hooks.start_fleet_movement(); }

void click_place_from_murmansk(int, int, int, int) { }

void click_murmansk_naval(int, int, int, int) { }

void click_murmansk_air(int, int, int, int) { }

}  // namespace game
