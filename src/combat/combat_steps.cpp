// The combat phase's steps: missions, air support, drops, transport, attacks, attrition: the least form of each routine.
#include "combat/combat_steps.h"

#include "play/diplomacy.h"
#include "play/setup.h"

namespace game {

void end_offensive_missions() { }

void click_air_mission(int, int, int, int) { }

void end_airdrop_step() { }

void click_airdrop(int, int, int, int) { }

void end_transport_moves() { }

void end_das_step() { }

void end_counter_das_step() { }

void end_exploit_movement() { }

void end_exploit_missions() { }

void end_exploit_das() { }

void end_exploit_counter_das() { }

// Until combat is built, the combat phase ends at once: the conquests, then construction.
void continue_combat_phase() {
  check_conquests();
  start_build_phase();
}

}  // namespace game
