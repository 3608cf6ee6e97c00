// The Axis computer player's strategy and its ranked list of goal areas.
#include "ai/strategy/axis_strategy.h"

namespace game {

void rechoose_axis_strategy() {}
void update_axis_priorities() {}

}  // namespace game
