// The Axis computer player's strategy and its ranked list of goal areas.
#pragma once

namespace game {

// Sets the Axis strategy afresh from the situation of play.
void rechoose_axis_strategy();
// Rebuilds the Axis ranked list of goal areas for the coming player turn.
void update_axis_priorities();

}  // namespace game
