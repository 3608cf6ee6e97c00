// Ground, air and fleet movement, interception and overstack removal: the least form of each routine.
#include "combat/movement.h"

#include "data/messages.h"
#include "play/diplomacy.h"
#include "play/phases.h"
#include "play/setup.h"
#include "play/state.h"
#include "ui/game_screen.h"

namespace game {

void enter_fleet_mode() {
  set_work_buffer(0);
  if (!set_work_buffer(4)) fatal_crit(39);
  move_combat_work = move_combat_work_record{};
}

void start_fleet_movement() { set_phase(0, 1); }

// Until movement and combat are built, the movement phase ends the combat phase at once.
void end_fleet_movement() {
  check_conquests();
  start_build_phase();
}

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
