// Game-screen services the rules call, in their least form until the game screen is built:
// the hex information, the counter panel, the work record and the turn indicator.
#pragma once

namespace game {

constexpr int no_hex_selected = 255;  // build_counter_list: empty the panel's list

// Shows the hex's information in the panel (nothing yet).
void select_hex(int col, int row);
// Fills the hex panel's counter list from the hex; no_hex_selected empties it.
void build_counter_list(int col, int row);
// True when the panel of the step shows a counter list.
bool panel_shows_counters(int phase, int step);
// Forgets that the panel was showing a counter list.
void forget_counter_panel();
// Replaces the current phase's work record by one of the kind (0 none); false when the
// record cannot be made.
bool set_work_buffer(int kind);
// The kind of the current work record (0 none).
int work_buffer_kind();
// Loads the turn indicator of a side (1 Allies, 2 Axis) or of a nation.
void load_side_turn_indicator(int side);
void load_nation_turn_indicator(int nation);

}  // namespace game
