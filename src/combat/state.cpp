// Definitions of the movement and combat's globals.
#include "combat/state.h"

namespace game {

constinit std::int32_t no_fleet_to_move = 0;

}  // namespace game
