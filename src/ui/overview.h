// The strategic overview: the whole map at 12 x 8 pixels a hex with one symbol per hex, the
// map window's draw and click routines, and the selection of a hex for information.
#pragma once

#include "data/records.h"

namespace game {

constexpr int overview_picture_row_bytes = 312;  // 624 pixels
constexpr int overview_picture_rows = 344;
constexpr int no_selection = 255;
constexpr int us_box_selection = 254;

// The overview position of a hex (screen pixels, less the cell offsets).
void strategic_hex_xy(int col, int row, int& x, int& y);
void overview_pixel_to_hex(int x, int y, int& col, int& row);
// Draws side `hexside` of the overview outline whose top-left is (x, y).
void draw_direction_tick(int x, int y, int hexside, int colour);

void draw_strategic_map();
void redraw_strategic_hex(int col, int row);
void draw_overview_marks();
void draw_overview_counter(int col, int row);

// Map window 1: draw routine (tactical view or overview) and click routine.
void draw_map_window(int window_id, int x1, int y1);
void map_clicked(int window_id, int x, int y, int mouse_button);
// The hex-click dispatch: the current phase's handler once the rules fill it; until then a
// click selects the hex. Coordinates outside the map are refused here.
void dispatch_map_click(int window_id, int col, int row, int mouse_button);

// Selection for information: cycles the stack, selects the hex or the US Box, rebuilds the
// counter list and redraws the panel.
void select_hex(int col, int row);
// Redraws every hex holding a unit with the moved mark.
void mark_moved_hexes();

}  // namespace game
