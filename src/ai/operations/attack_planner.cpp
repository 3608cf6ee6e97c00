// The computer's attack planner and the execution of its airborne orders.
#include "ai/operations/attack_planner.h"

namespace game {

std::int32_t key_hex_pass = 0;
std::int32_t island_pass = 0;
std::int32_t attack_resume_rank = 1;

void ai_plan_attacks() {}
void ai_execute_airborne_orders() {}

}  // namespace game
