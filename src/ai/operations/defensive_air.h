// The computer's defensive air support.
#pragma once

namespace game {

// Posts the defensive air support of the computer's side.
void ai_assign_air_missions();

}  // namespace game
