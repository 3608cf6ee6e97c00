// The Allied turn plan: front options, declarations of war, commitments, postures.
#pragma once

namespace game {

// Plans the Allied player turn.
void plan_allied_turn();
// Posts the declarations of war the Allied plan holds.
void execute_allied_dows();
// Posts the front options of an Allied nation.
void answer_allied_front_options(int nation);

}  // namespace game
