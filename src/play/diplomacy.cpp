// Diplomacy, minor activation and conquest: the least form of each routine.
#include "play/diplomacy.h"

namespace game {

void click_place_seized_fleet(int, int, int, int) { }

void check_soviet_conquest() { }

}  // namespace game
