// Hex control and displacement: a unit entering a hex takes it, and the other side's air
// units, fleets and airbases leave it.
// Stand-in until movement's hex control lands: the controller changes, nothing is displaced.
#pragma once

#include "data/records.h"

namespace game {

struct move_combat_work_record;

// The nation's unit has entered the hex.
void take_hex_control(int nation, int col, int row, move_combat_work_record* record = nullptr);
// Displaces the units of the kind that are not of the phasing side; 1 when any was.
int displace_kind(int kind, int col, int row);
// Displaces every non-ground unit that is not of the phasing side; 1 when any was.
int displace_units_in_hex(int col, int row);

}  // namespace game
