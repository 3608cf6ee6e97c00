// Checks of a game's soundness that an unattended run (or a test) asks for at the end of a
// player turn: every counter in one list only, no counter off the playable map, the BRP
// books balanced, stacking, supply states and outlines as the turn's end leaves them, and a
// saved game that loads and saves to the same bytes.
#pragma once

#include <cstdint>
#include <string>

namespace game {

// The name of the first broken invariant with what breaks it ("" when all hold): counters
// in two lists or twice in one, off the map, the BRP books, an overstacked hex or an air
// stack over its capacity of the side whose player turn ended last (`last_player_side`),
// counters with or among their enemies, a supply state the final supply check does not
// leave, an outline left on a counter. Changes nothing.
std::string check_game_invariants();

// Saves the game, takes the saved bytes back in and saves again: "" when both saves are
// the same bytes, else what differs. The loaded copy replaces the game state, so a run
// asks for this only where it stops.
std::string check_save_round_trip();

// The checksum (CRC-32) of the current game's saved bytes.
std::uint32_t saved_game_checksum();

}  // namespace game
