// The first hex of the map that carries a mark.
#include "ai/operations/marked_hex.h"

#include "data/state.h"

namespace game {

int find_marked_hex(int& col, int& row) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (hex_map[c][r].marks != 0) {
        col = c;
        row = r;
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace game
