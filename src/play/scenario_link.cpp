// The set-up's link to the scenario loader and the main menu's set-up choices. The loader
// is not part of the game yet: until it is, the caller of the set-up fills the scenario's
// records and build_work's list itself, and no side sets up from a file.
#include "play/scenario_link.h"

namespace game {

void read_scenario_for_setup() {}

bool side_sets_up_from_file(int) { return false; }

}  // namespace game
