// Strategic redeployment: the least form of each routine.
#include "play/redeploy.h"

#include "data/saved_globals.h"
#include "play/phases.h"

namespace game {

void reset_sr_allowances() { srs_left = {0, 5, 7, 10, 6, 9, 5}; }

void end_sr_phase() { }

void click_sr_hex(int, int, int, int) { }

void click_suez_blockade_fleet(int, int, int, int) { }

int has_adjacent_enemy_supply_path(int, int, int) { return 0; }

int has_adjacent_enemy_ground(int, int, int, int) { return 0; }

void start_sr_phase() { set_phase(phase_redeployment, 1); }

}  // namespace game
