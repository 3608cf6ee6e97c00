// The computer's answers in combat resolution and exploitation combat.
#include "ai/operations/combat_answers.h"

#include "ai/operations/input.h"

namespace game {

void ai_combat_step() { post_done_unless_debug(); }

}  // namespace game
