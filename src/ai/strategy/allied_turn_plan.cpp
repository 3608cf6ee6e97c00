// The Allied turn plan: front options, declarations of war, commitments, postures.
#include "ai/strategy/allied_turn_plan.h"

namespace game {

void plan_allied_turn() {}
void execute_allied_dows() {}
void answer_allied_front_options(int) {}

}  // namespace game
