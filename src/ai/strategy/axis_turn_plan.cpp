// The Axis turn plan: front options, declarations of war, commitments, postures.
#include "ai/strategy/axis_turn_plan.h"

namespace game {

void plan_axis_turn() {}
void execute_axis_dows() {}
void answer_axis_front_options(int) {}

}  // namespace game
