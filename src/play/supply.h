// Supply.
// Not built yet: each routine does the least, so the phase table can call it.
#pragma once

namespace game {

// Done of the supply check.
void end_supply_check();
// Hex click of a fleet supply run.
void click_fleet_supply(int, int, int, int);
// Done of the end-of-turn land supply.
void end_final_supply();
// 1 when the hex is in supply for the nation (every hex until supply is built).
int hex_in_supply_special(int, int, int, int);

// Allocates the search maps around a supply search, cleared: barred_hexes always, path_hexes
// when asked (fatal 42 and 43 when memory is exhausted). Maps already allocated are cleared.
void alloc_supply_maps(int with_path_map);
// Frees both search maps (a map not allocated is left alone).
void free_supply_maps();
// 1 when a land path through friendly hexes, none next to an enemy unit, joins the hexes.
int has_safe_path_between(int col, int row, int col2, int row2, int nation, int nationality);
// 1 when the hex is in land supply for the nation (every hex until supply is built).
int hex_in_supply(int col, int row, int nation, int nationality);
// 1 when a returning unit of the nation may be placed in the hex (every hex until supply is built).
int hex_supplied_or_friendly(int col, int row, int nation, int nationality);

// The supply check at the start of ground movement.
void check_supply_phase();
}  // namespace game
