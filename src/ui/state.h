// Global state of the user interface: one line of comment per global.
#pragma once

#include <cstdint>

namespace game {

// 1 while the strategic overview occupies the map window.
extern std::uint8_t overview_mode;
// 1 flat map pictures, 2 relief.
extern std::int32_t map_style;

}  // namespace game
