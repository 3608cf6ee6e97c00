// The strategic overview; drawing comes with the screen.
#include "ui/overview.h"

namespace game {

void strategic_hex_xy(int, int, int& x, int& y) {
  x = 0;
  y = 0;
}

void draw_direction_tick(int, int, int, int) {}

}  // namespace game
