// The computer's choice of an old bridgehead to move to the hex it has just taken.
#pragma once

namespace game {

// Clicks the phasing side's bridgehead it can best spare: in an empty hex first, then a
// lightly held one, then any off a beach, a beach one last; Done when it has none.
void ai_choose_old_bridgehead();

}  // namespace game
