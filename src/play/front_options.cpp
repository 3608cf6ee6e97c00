// Front options, minor sub-turns and voluntary destruction: the least form of each routine.
#include "play/front_options.h"

namespace game {

void next_front_option_nation() { }

void end_voluntary_destruction() { }

void click_destroy_unit(int, int, int, int) { }

void clear_destruction_records() { }

void select_front_options() { }

void set_up_forces() { }

}  // namespace game
