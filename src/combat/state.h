// Global state of the movement and combat: one line of comment per global.
#pragma once

#include <cstdint>

namespace game {

// The acting side has no fleet at all: the fleet and interception steps end without a question.
extern std::int32_t no_fleet_to_move;

}  // namespace game
