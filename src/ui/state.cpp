// Definitions of the user interface's globals.
#include "ui/state.h"

namespace game {

constinit std::uint8_t overview_mode = 0;

}  // namespace game
