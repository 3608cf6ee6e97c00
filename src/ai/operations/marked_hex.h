// The first hex of the map that carries a mark.
#pragma once

namespace game {

// 1 and the first hex, column by column (col 0..50, then row 0..39), whose marks are set;
// 0 when there is none, the outputs then unchanged.
int find_marked_hex(int& col, int& row);

}  // namespace game
