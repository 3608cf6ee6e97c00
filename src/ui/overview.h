// The strategic overview: positions and border ticks of its hexes.
#pragma once

namespace game {

// The overview position of a hex (no overview yet: 0, 0).
void strategic_hex_xy(int col, int row, int& x, int& y);
// Draws the border tick of one hexside of an overview hex (nothing is drawn yet).
void draw_direction_tick(int x, int y, int hexside, int colour);

}  // namespace game
