// The tactical map view: the services every rule calls after it changes a hex.
#pragma once

namespace game {

// Redraws one hex and what it touches (nothing is drawn yet: the view is not built).
void redraw_hex(int col, int row);
// Brings a hex into view, recentring when needed (nothing is drawn yet).
void make_hex_visible(int col, int row);
// True when a neighbour of the hex lies wholly inside the tactical view (no view yet: false).
bool neighbour_wholly_in_view(int col, int row);

}  // namespace game
