// Services of the computer opponent that the rules call: answers posted for the questions
// of a computer-played side, and queries over the map.
#pragma once

namespace game {

// Posts the key "y" (yes nonzero) or "n" for the next question.
void post_yes_no_key(int yes);
// 1 when an airborne ground unit of the phasing side stands anywhere on the map.
int side_has_airborne_units();

}  // namespace game
