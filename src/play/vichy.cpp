// Vichy France and the colonies: the least form of each routine.
#include "play/vichy.h"

namespace game {

void offer_vichy_change() { }

}  // namespace game
