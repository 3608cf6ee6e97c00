// The computer's naval interception and the invasion executor.
#include "ai/operations/invasions.h"

namespace game {

int odds_class(int a, int b) {
  const bool stronger = a > b;
  const long long big = stronger ? a : b;
  const long long small = stronger ? b : a;
  // The ratio big / small against the limits 1.33, 1.67, 2, 3 and 4, compared in hundredths
  // so that 10 against 6 (1.667) stays below 1.67; a zero divisor counts as 4 or more.
  int cls = 5;
  if (small > 0) {
    if (100 * big < 133 * small) {
      cls = 0;
    } else if (100 * big < 167 * small) {
      cls = 1;
    } else if (big < 2 * small) {
      cls = 2;
    } else if (big < 3 * small) {
      cls = 3;
    } else if (big < 4 * small) {
      cls = 4;
    }
  }
  return stronger ? cls : -cls;
}

void execute_invasion_plans() {}
void ai_intercept_moves() {}

}  // namespace game
