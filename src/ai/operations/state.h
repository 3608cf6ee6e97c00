// Global state of the computer opponent's operations: one line of comment per global.
#pragma once

#include <array>
#include <cstdint>

namespace game {

// Naval factors afloat per side and sea class: entry 4 x (side - 1) + class; classes 0 East
// without the passage bit, 1 East with it, 2 West, 3 Mediterranean.
extern std::array<std::int32_t, 8> sea_zone_factors;

}  // namespace game
