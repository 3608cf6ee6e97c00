// End of the player turn and of the game turn: the opening of each player turn (Sevastopol,
// the capitals that must be recaptured, the declarations of war), its close (the minors'
// sub-turns, the save question, the BRP accounts, the other side's turn or the end of the
// game turn with its resets, the United States' entry, pool additions, the year start and
// the late Strategic Warfare losses), and the small shared routines of the turn.
#pragma once

namespace game {

constexpr int sevastopol_col = 32, sevastopol_row = 21;
constexpr int suez_col = 33, suez_row = 38;

// Opens the player turn of phasing_side (the state at (4, 0)).
void start_player_turn();
// Closes a player turn or a minor country's sub-turn.
void end_player_turn();
// The per-turn reset at the end of a game turn: relation flags, the Suez repair, hex and
// unit state.
void end_game_turn_cleanup();
// The United States enters the war (turn 12).
void us_enters_war();
// Loads the turn indicator of the nation (199: the lead nation of the phasing side).
void show_turn_indicator(int nation);
// The BRPs a nation may still spend this player turn: the smaller of its total and its limit
// less what it spent (may be negative); a minor spends its controller's.
int spendable_brps(int nation);
// The major that leads a side: Germany, or Italy once Germany is conquered; for the Allies
// the unconquered major with the most BRPs (Britain when every one is conquered).
int lead_nation(int side);
// Every unit of that nationality, on the map and in its force pool, gets the controller.
void set_units_controller(int nation, int controller);
// Marks the airborne units that did not start the turn at an airbase or in a city.
void mark_unbased_airborne();
// The capital's name used in the recapture warnings.
const char* capital_city_name(int nation);
// 1 when Sevastopol has a safe Soviet land path to the map's eastern edge.
int sevastopol_land_link();
// 1 when one of Sevastopol's supply ports is Soviet and in supply.
int sevastopol_port_supplied();
// The East European region passes to code 39 (end of the first Axis turn).
void cede_east_europe();

}  // namespace game
