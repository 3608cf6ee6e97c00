// BRP grants, lend-lease and the Murmansk route: the least form of each routine.
#include "play/grants.h"

namespace game {

void start_grant_step() { }

void end_grant_step() { }

void click_grant_fleet(int, int, int, int) { }

}  // namespace game
