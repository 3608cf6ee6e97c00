// The computer's naval interception and the invasion executor.
#pragma once

namespace game {

// The naval odds class of a against b: 0..5 when a is the stronger, -1..-5 when b is (the
// ratio limits 1.33, 1.67, 2, 3 and 4).
int odds_class(int a, int b);

// Posts the sea invasions the plans hold.
void execute_invasion_plans();
// Posts the naval interceptions of the computer's side.
void ai_intercept_moves();

}  // namespace game
