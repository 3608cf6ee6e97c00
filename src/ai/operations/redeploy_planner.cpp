// The computer's strategic redeployments.
#include "ai/operations/redeploy_planner.h"

namespace game {

void ai_plan_redeployment() {}
void ai_allied_redeploy_late() {}

}  // namespace game
