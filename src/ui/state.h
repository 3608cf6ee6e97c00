// Global state of the user interface: one line of comment per global.
#pragma once

#include <cstdint>

#include "data/saved_globals.h"

namespace game {

// 1 while the strategic overview occupies the map window.
extern std::uint8_t overview_mode;
// map_style (1 flat map pictures, 2 relief) is kept in saved games and so lives with the
// saved state of play in data/saved_globals.h.

}  // namespace game
