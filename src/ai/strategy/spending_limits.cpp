// The computer's seasonal spending caps of the majors.
#include "ai/strategy/spending_limits.h"

namespace game {

void set_spending_limits() {}
void show_ai_spending_limit(int) {}

}  // namespace game
