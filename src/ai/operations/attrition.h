// The computer's answers in attrition.
#pragma once

namespace game {

// Answers the current attrition sub-step; ends it.
void ai_attrition_substep();

}  // namespace game
