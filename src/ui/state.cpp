// Definitions of the user interface's globals.
#include "ui/state.h"

namespace game {
}  // namespace game
