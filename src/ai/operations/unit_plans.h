// Map-wide unit tests of the computer's unit plans module.
#pragma once

namespace game {

// 1 if any air counter on the map is marked selected (1), else 0.
int any_marked_air_unit();

}  // namespace game
