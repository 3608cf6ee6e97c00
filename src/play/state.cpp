// Definitions of the sequence of play's globals.
#include "play/state.h"

namespace game {
}  // namespace game
