// The computer's answers in combat resolution and exploitation combat.
#pragma once

namespace game {

// Answers the current combat for the computer's side; ends the step.
void ai_combat_step();
// The losses of the current combat, answered for `side` only when that side removes them and
// the computer plays it: one loss chosen and carried out, and the step asked for again. 1
// while losses are owed (answered or not: nothing else is to be done meanwhile), else 0.
int ai_answer_combat_losses(int side);

}  // namespace game
