// Small hex predicates of the computer opponent.
#include "ai/operations/hex_predicates.h"

#include "data/geometry.h"
#include "data/state.h"

namespace game {

int is_island_or_beach_hex(int col, int row) {
  if (col == 4 && row == 26) return 1;
  if (!is_map_position(col, row)) return 0;
  const int form = hex_landform(hex_map[col][row]);
  return form == landform_island || form == landform_beach || form == landform_island_fort ? 1 : 0;
}

}  // namespace game
