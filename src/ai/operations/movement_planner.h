// The computer's ground and air movement.
#pragma once

namespace game {

// Plans and posts the ground and air moves of the phasing side.
void ai_plan_movement();

}  // namespace game
