// The handicaps of the computer levels: the economy and force pools of both sides, once per
// new game.
#pragma once

namespace game {

// Applies the row of the Allied level, then the row of the Axis level.
void apply_computer_level();

}  // namespace game
