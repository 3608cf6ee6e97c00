// Attrition combat: the fronts a side fights by attrition, one roll for all its units next to
// the enemy there, then the defender's eliminations, the attacker's choice of hexes, the
// retreat out of them and the advance into them.
#pragma once

#include <cstdint>

namespace game {

// What follows the last entry (or no entry): continue_combat_phase; tests replace it.
extern void (*after_attrition)();

// The front's bit in the land-front bits of a hex: East 2, West 1, Med 4, else 0.
int front_bit_of(int front);
// The two attrition tables: ground units and hexes the defender loses for a die roll (1..6)
// and the attacking factors (at least 1).
int attrition_units_result(int die, int factors);
int attrition_hexes_result(int die, int factors);
// One roll on the tables (factors 0: nothing, no roll, no message).
void roll_attrition(int factors, int& hexes, int& units);

// Builds the phasing side's entries; in step 19 asks which to resolve now, in step 20
// resolves the others.
void start_attrition_choice();
// Done of steps 19 and 20: the sub-step machine of the current entry.
void do_attrition_step();
// Hex click of steps 19 and 20.
void click_attrition(int kind, int col, int row, int button);

// The caps on the units and hexes the current entry's defender can lose.
int attrition_unit_cap();
int attrition_hex_cap();

// The panel picture under the windows and the windows over it, drawn again.
void redraw_interface();

}  // namespace game
