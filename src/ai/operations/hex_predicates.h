// Small hex predicates of the computer opponent that its planners share.
#pragma once

namespace game {

// 1 for an Island, Beach or Island Fort hex, and for the hex (4,26).
int is_island_or_beach_hex(int col, int row);

}  // namespace game
