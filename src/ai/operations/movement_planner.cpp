// The computer's ground and air movement.
#include "ai/operations/movement_planner.h"

namespace game {

void ai_plan_movement() {}

}  // namespace game
