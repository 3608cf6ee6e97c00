// The computer's answers in combat resolution and exploitation combat: the next attack, the
// end of an invasion's send-back, the advance after combat and the breakthrough moves. Each
// answer posts at most one click, or Done, per call; the combat rules ask again.
#pragma once

#include "data/records.h"

namespace game {

// Answers the current state of the combat record for the computer's side.
void ai_combat_step();
// Moves the next planned exploiter into the breakthrough hex, or Done when none is left.
void ai_move_exploiter();
// The first unit on the map with an exploitation plan against the hex that may still go (its
// hex in the outputs); units that may not lose their plan on the way.
unit_node* find_exploiter(int col, int row, int* out_col, int* out_row);
// The unit of the neighbour (col, row) of the combat hex that is to advance, brought to the
// top of its stack; null when the hex gives none. Modes: 10 an overstacked hex only; 2 not
// from a hex in contact with an enemy major; 0 and 1 keep a unit in a hex in contact.
unit_node* pick_advancing_unit(int col, int row, int mode, int target_units);
// The losses of the current combat, answered for `side` only when that side removes them and
// the computer plays it: one loss chosen and carried out, and the step asked for again. 1
// while losses are owed (answered or not: nothing else is to be done meanwhile), else 0.
int ai_answer_combat_losses(int side);

}  // namespace game
