// Front options, minor sub-turns and voluntary destruction.
// Not built yet: each routine does the least, so the phase table can call it.
#pragma once

namespace game {

// Done of a nation's front options.
void next_front_option_nation();
// Done of the voluntary destruction of units.
void end_voluntary_destruction();
// Hex click of the voluntary destruction.
void click_destroy_unit(int, int, int, int);
// Forgets the units destroyed voluntarily in the last player turns.
void clear_destruction_records();
// Begins the front options of the phasing side.
void select_front_options();
// Begins the set-up of newly activated nations (not built yet: nothing happens).
void set_up_forces();

}  // namespace game
