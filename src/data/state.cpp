// Definitions of the game data model's globals.
#include "data/state.h"

namespace game {
}  // namespace game
