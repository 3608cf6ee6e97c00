// Releasing game data: one counter, a list of counters, and everything at once.
#pragma once

#include "data/records.h"

namespace game {

// Releases a counter with its record of entered hexes and its plan chain; the pointer
// becomes null. The counter must be in no list.
void free_unit(unit_node*& unit);
// Releases every counter of a list; the head becomes null.
void free_unit_list(unit_node*& head);

// Releases all game data in a fixed order: plans, the screen's records, airbases, the map's
// counters, the force pools, the nation table, pictures, spare pools, counter definitions,
// the map and the pool additions, then stops sound. Every released block is filled with
// 0x55 first and every pointer to it becomes null, so a second call finds nothing to do; a
// call made while it runs (a fatal error on the way) returns at once.
void free_all_game_data();

}  // namespace game
