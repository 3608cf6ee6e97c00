// Hex control and displacement: the least form until movement's hex control lands.
#include "combat/displacement.h"

#include "data/geometry.h"
#include "data/state.h"

namespace game {

void take_hex_control(int nation, int col, int row, move_combat_work_record*) {
  if (!is_map_position(col, row) || nation <= 0 || nation >= nation_count) return;
  set_hex_controller(hex_map[col][row], nation);
}

int displace_kind(int, int, int) { return 0; }

int displace_units_in_hex(int, int) { return 0; }

}  // namespace game
