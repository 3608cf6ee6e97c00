// The Allied computer player's strategy and its ranked list of goal areas.
#pragma once

namespace game {

// Sets the Allied strategy afresh from the situation of play.
void rechoose_allied_strategy();
// Rebuilds the Allied ranked list of goal areas for the coming player turn.
void update_allied_priorities();

}  // namespace game
