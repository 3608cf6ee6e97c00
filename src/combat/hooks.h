// Calls from movement and combat up into the computer opponent. This layer cannot link the
// operations, so it calls through this table; install_operations_hooks fills it at start-up.
#pragma once

namespace game {

struct combat_hook_table {
  // Accepts the attrition fronts already chosen (a computer-played phasing side): posts Ok.
  void (*ai_accept_attrition_fronts)();
  // Picks an old bridgehead of the phasing side to move to the attacked hex, by a posted
  // click; least: posts Done (there is none to move).
  void (*ai_choose_old_bridgehead)();
  // 1 and the first hex in column-major order whose marks are set, else 0 (hex unchanged).
  int (*find_marked_hex)(int& col, int& row);
};

// The table; its entries are never null.
extern combat_hook_table combat_hooks;

// Puts every entry back to its least behaviour (tests).
void reset_combat_hooks();

}  // namespace game
