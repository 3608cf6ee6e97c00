// Services of the computer opponent that the rules call: queries over the map. (The posted
// answers of a computer-played side are in ai/operations/input.h.)
#pragma once

namespace game {

// 1 when an airborne ground unit of the phasing side stands anywhere on the map.
int side_has_airborne_units();

}  // namespace game
