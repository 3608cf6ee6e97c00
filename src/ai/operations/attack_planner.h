// The computer's attack planner and the execution of its airborne orders.
#pragma once

namespace game {

// Plans the attacks of the phasing side and designates them.
void ai_plan_attacks();
// Posts the airborne drops the plans hold.
void ai_execute_airborne_orders();

}  // namespace game
