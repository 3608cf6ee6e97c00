// The computer's answers in attrition.
#include "ai/operations/attrition.h"

#include "ai/operations/input.h"

namespace game {

void ai_attrition_substep() { post_done_unless_debug(); }

}  // namespace game
