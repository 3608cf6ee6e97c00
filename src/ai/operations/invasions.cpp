// The computer's naval interception and the invasion executor.
#include "ai/operations/invasions.h"

namespace game {

void execute_invasion_plans() {}
void ai_intercept_moves() {}

}  // namespace game
