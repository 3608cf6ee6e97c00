// Strategic redeployment: the least form of each routine.
#include "play/redeploy.h"

#include "data/saved_globals.h"
#include "play/front_options.h"
#include "play/phases.h"
#include "play/turn_end.h"

namespace game {

void reset_sr_allowances() { srs_left = {0, 5, 7, 10, 6, 9, 5}; }

void start_sr_phase() { set_phase(9, 1); }

// Done: the units destroyed this turn go back to their pools, then the player turn ends.
void end_sr_phase() {
  return_destroyed_units();
  clear_destruction_records();
  reset_sr_allowances();
  end_player_turn();
}

void check_eastern_front_garrison(int) {}

void click_sr_hex(int, int, int, int) { }

void click_suez_blockade_fleet(int, int, int, int) { }

int has_adjacent_enemy_supply_path(int, int, int) { return 0; }

}  // namespace game
