// Definitions of the computer opponent's operations's globals.
#include "ai/operations/state.h"

namespace game {
}  // namespace game
