// The computer's build planners and the placement of the counters they buy.
#include "ai/strategy/build_planners.h"

namespace game {

void plan_axis_builds() {}
void plan_allied_builds() {}
void place_ai_builds(int, int) {}

}  // namespace game
