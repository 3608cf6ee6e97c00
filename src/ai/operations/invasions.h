// The computer's naval interception and the invasion executor.
#pragma once

namespace game {

// Posts the sea invasions the plans hold.
void execute_invasion_plans();
// Posts the naval interceptions of the computer's side.
void ai_intercept_moves();

}  // namespace game
