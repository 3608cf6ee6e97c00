// Making the map, the counters and the nation table.
#pragma once

#include "data/records.h"

namespace game {

// Fills hex_map from "binmap.bin". A missing file is fatal 10, a file that is not exactly
// 44,880 bytes fatal 15, an owner or controller above 42 or a landform above 9 fatal 119;
// the map is taken only when the whole file checked out.
void load_hex_map();

// A new list of count counters of type `type` of counter group inf_num (1..8), in making
// order, each zeroed with nationality and controlling nation `nation`; null for count 0.
// Ground counters other than replacements get a cleared record of entered hexes. The callers
// check inf_num and type against the loaded groups; a request outside them makes nothing.
unit_node* make_stack(int nation, int inf_num, int type, int count);

// A new zeroed counter (fatal 12).
unit_node* new_unit_node();
// Gives a counter a new cleared record of entered hexes (fatal 24).
void alloc_entered_block(unit_node* node);

// Clears nation_table (front options Pass) and pool_additions, and takes the initial
// controllers from the map: a country some of whose hexes another nation controls gets
// status 5 and that controller; two different such controllers are fatal 118.
void build_nation_table();

// Copies every hex's controller into bits 0-5 of its start-of-move word, keeping the
// fortress flags above them: the controllers when a move or a player turn begins.
void snapshot_hex_control();

}  // namespace game
