// Calls from movement and combat up into the computer opponent. Filled by the opponent's
// install functions; until then an entry does the least (answers 0).
#pragma once

namespace game {

struct combat_hook_table {
  // 1 when an airborne ground unit of the phasing side stands on the map.
  int (*side_has_airborne_units)();
};

// The table; its entries are never null.
extern combat_hook_table combat_hooks;

// Puts every entry back to its least behaviour (tests).
void reset_combat_hooks();

}  // namespace game
