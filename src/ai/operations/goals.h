// Goal marks of the counters on the map, set for the computer opponent.
#pragma once

namespace game {

// Sets both goal marks of every counter on the hexes col 1..50, row 1..39 to the owner of
// its hex.
void set_unit_goals_to_area();

// Fills the data model's calls into the operations (start-up).
void install_operations_hooks();

}  // namespace game
