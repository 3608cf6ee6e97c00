// Ground, air and fleet movement, interception and overstack removal: the least form of each routine.
#include "combat/movement.h"

namespace game {

void end_fleet_movement() { }

void click_fleet_move(int, int, int, int) { }

void end_interception() { }

void click_interception(int, int, int, int) { }

void end_ground_air_movement() { }

void click_unit_move(int, int, int, int) { }

void click_overstack(int, int, int, int) { }

int is_axis_minor_ally(int nation) {
  return nation == 8 || nation == 10 || nation == 12 || nation == 16 || nation == 40 ? 1 : 0;
}

}  // namespace game
