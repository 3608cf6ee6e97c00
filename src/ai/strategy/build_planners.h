// The computer's build planners and the placement of the counters they buy.
#pragma once

namespace game {

// Plans the Axis builds of the player turn.
void plan_axis_builds();
// Plans the Allied builds of the player turn.
void plan_allied_builds();
// Places the planned builds of a nation on the construction screen.
void place_ai_builds(int nation, int side);

}  // namespace game
