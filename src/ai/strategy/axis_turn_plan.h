// The Axis turn plan: front options, declarations of war, commitments, postures.
#pragma once

namespace game {

// Plans the Axis player turn.
void plan_axis_turn();
// Posts the declarations of war the Axis plan holds.
void execute_axis_dows();
// Posts the front options of an Axis nation.
void answer_axis_front_options(int nation);

}  // namespace game
