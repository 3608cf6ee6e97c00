// BRP grants, lend-lease and the Murmansk route: the least form of each routine.
#include "play/grants.h"

#include "play/phases.h"
#include "play/redeploy.h"

namespace game {

// With nothing to grant yet the step ends at once, as with one nation listed.
void start_grant_step() {
  set_phase(0, 2);
  set_phase(9, 0);
  start_sr_phase();
}

void end_grant_step() { }

void click_grant_fleet(int, int, int, int) { }

}  // namespace game
