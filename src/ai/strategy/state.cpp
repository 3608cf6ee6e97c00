// Definitions of the computer opponent's strategy's globals.
#include "ai/strategy/state.h"

namespace game {
}  // namespace game
