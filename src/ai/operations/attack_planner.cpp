// The computer's attack planner and the execution of its airborne orders.
#include "ai/operations/attack_planner.h"

namespace game {

void ai_plan_attacks() {}
void ai_execute_airborne_orders() {}

}  // namespace game
