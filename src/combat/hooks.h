// Calls from movement and combat up into the computer opponent. This layer cannot link the
// operations, so it calls through this table; install_operations_hooks fills it at start-up.
// Until filled an entry does the least: no sea path is found.
#pragma once

namespace game {

struct combat_hook_table {
  // Posts one hex click per step of a sea path from (col, row) to (col2, row2) for the
  // nation's fleet: 1 when it found one, else 0 (nothing posted).
  int (*post_naval_path_clicks)(int nation, int col, int row, int col2, int row2);
  // 1 when an airborne ground unit of the phasing side stands on the map.
  int (*side_has_airborne_units)();
};

// The table; its entries are never null.
extern combat_hook_table combat_hooks;

// Puts every entry back to its least behaviour (tests).
void reset_combat_hooks();

}  // namespace game
