// Hex control and displacement: a unit entering a hex takes it, with what hangs on that
// (captured capitals, fortresses, the Suez Canal), and the other side's air units, fleets,
// airbases, bridgeheads and construction markers leave the hex or are eliminated.
#pragma once

#include "data/records.h"

namespace game {

struct move_combat_work_record;

// The nation's unit has entered the hex; with no record given the current movement record
// notes captured capitals.
void take_hex_control(int nation, int col, int row, move_combat_work_record* record = nullptr);
// Displaces the airbases, bridgeheads, fleets, air units and construction markers that are
// not of the phasing side; 1 when any of them was displaced or eliminated.
int displace_units_in_hex(int col, int row);
int displace_kind(int kind, int col, int row);
// The nearest hex an air unit of the nation with these factors may rebase to (within 9):
// 1 and the hex written back, else 0.
int nearest_air_base(int& col, int& row, int nation, int air_factors);
// The nearest port on the same sea front a fleet may rebase to: 1 and the hex, else 0.
int nearest_naval_port(int& col, int& row, int nation, int naval_factors);
// The pending fleet behind a construction marker goes back to its pool.
void release_construction(unit_node* marker, int col, int row);
// Puts the first spare bridgehead of the side on top of the hex.
void place_bridgehead(int col, int row, int side, int state);

// Fortresses whose landform changes with the war.
void clear_fortress_on_capture(int col, int row);
void clear_fortress_change_flags();
void clear_french_fortresses();
void set_1944_fortresses();
void clear_1944_fortresses();

}  // namespace game
