// The tactical map view; drawing comes with the screen.
#include "ui/map_view.h"

namespace game {

void redraw_hex(int, int) {}

void make_hex_visible(int, int) {}

bool neighbour_wholly_in_view(int, int) { return false; }

}  // namespace game
