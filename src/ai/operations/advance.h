// The computer's advance after combat into the hex its attack has emptied.
#pragma once

namespace game {

// 1 when the top unit of the hex may advance into the hex of the current attack (the combat
// record's target; in the attrition steps the first marked hex).
int unit_may_advance_from(int col, int row);

}  // namespace game
