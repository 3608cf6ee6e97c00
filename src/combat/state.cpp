// Definitions of the movement and combat's globals.
#include "combat/state.h"

namespace game {
}  // namespace game
