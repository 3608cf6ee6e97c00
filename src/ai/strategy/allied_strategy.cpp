// The Allied computer player's strategy and its ranked list of goal areas.
#include "ai/strategy/allied_strategy.h"

namespace game {

void rechoose_allied_strategy() {}
void update_allied_priorities() {}

}  // namespace game
