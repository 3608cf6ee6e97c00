// The computer's answers in combat resolution and exploitation combat.
#pragma once

namespace game {

// Answers the current combat for the computer's side; ends the step.
void ai_combat_step();

}  // namespace game
