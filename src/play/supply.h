// Supply: which hexes and units are in supply, the supply check that opens the land part of a
// player turn (step 6.5) and the final check that ends it (step 11.1), with the elimination
// of what is still out of supply. The fleet supply runs and the Africa budget of both steps
// are in africa_supply.h.
#pragma once

namespace game {

// Fixed hexes of the supply rules.
constexpr int paris_col = 13, paris_row = 14;
constexpr int london_col = 12, london_row = 10;
constexpr int alexandria_col = 31, alexandria_row = 37;
constexpr int athens_col = 26, athens_row = 29;
constexpr int box_fleet_col = 0, box_fleet_row = 2;
constexpr int german_extra_col = 24, german_extra_row = 9;
constexpr int italian_extra_col = 23, italian_extra_row = 26;

// Allocates the search maps around a supply search, cleared: barred_hexes always, path_hexes
// when asked (fatal 42 and 43 when memory is exhausted). Maps already allocated are cleared.
void alloc_supply_maps(int with_path_map);
// Frees both search maps (a map not allocated is left alone).
void free_supply_maps();

// 1 when the hex is in supply for units controlled by `nation` of that nationality; `special`
// applies the sources that need no path first (Fortress, Island Fort, the box, Greece). The
// caller has allocated the search maps; the barred map is cleared before the search.
int check_supply(int col, int row, int nation, int nationality, int special);
// check_supply with the special sources, on search maps of its own.
int hex_in_supply_special(int col, int row, int nation, int nationality);
// check_supply without the special sources, on search maps of its own.
int hex_in_supply(int col, int row, int nation, int nationality);
// 1 when a friendly land path joins the hexes.
int has_supply_path_between(int col, int row, int col2, int row2, int nation, int nationality);
// 1 when a land path through friendly hexes, none next to an enemy unit, joins the hexes.
int has_safe_path_between(int col, int row, int col2, int row2, int nation, int nationality);
// 1 when a returning unit or airbase of the nation may be placed in the hex: the hex or a
// neighbour across a land side or crossing is the nation's or an ally's, or holds a friendly
// ground unit; else the hex must be in supply through another hex.
int hex_supplied_or_friendly(int col, int row, int nation, int nationality);
// 0 when Anglo-French cooperation binds the nation and no friendly path leads from the hex
// to one of the French sources, else 1.
int check_anglo_french_supply(int col, int row, int nation);
// Drops each extra supply source for good once its hex is in supply through another source.
void update_extra_sources();

// Step 6.5: tests every stack of the acting player; the step is shown only when a unit is
// left out of supply.
void check_supply_phase();
// Sets the supply state of the stack: type 0 supplied, 1 unsupplied, 2 supplied through the
// Axis African ports (German-controlled non-Italian units only).
void mark_stack_supply(int col, int row, int type);
// Brings the hex's first outlined unit to the top.
void raise_selected_unit(int col, int row);
// Removes the outline of every fleet whose own hex is out of supply.
void unmark_unsupplied_fleets();

// Step 11.1: 0 when nothing is left unsupplied, 1 when the step waits for supply runs.
int check_land_supply();
// Done of step 11.1.
void end_final_supply();
// Eliminates every unsupplied unit once the player agrees: 0 declined, 1 done.
int eliminate_unsupplied();

// Hex click of a fleet supply run (steps 6.5 and 11.1).
void click_fleet_supply(int kind, int col, int row, int button);
// Done of the supply check (step 6.5).
void end_supply_check();

}  // namespace game
