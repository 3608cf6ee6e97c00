// Hex geometry, the playable-map mask, hex names, stack moves and the game's random numbers.
#pragma once

#include <cstdint>
#include <string>

#include "data/records.h"

namespace game {

// Directions: 1 north-east, 2 east, 3 south-east, 4 south-west, 5 west, 6 north-west.
// Odd rows lie half a hex further east than even rows.

// Moves the coordinates one hex in the direction; any other direction leaves them as they
// are. No map check.
void step_hex(int& col, int& row, int direction);
// The number of hex steps between two positions.
int hex_distance(int col1, int row1, int col2, int row2);
// The direction 1..6 in which the second hex is a valid neighbour of the first, else 0.
int direction_to(int col, int row, int col2, int row2);
// 1 when the position is a playable map hex.
int is_valid_hex(int col, int row);
// True for a position of the 51 x 40 grid, whether or not it is a map hex.
constexpr bool is_map_position(int col, int row) {
  return col >= 0 && col < map_cols && row >= 0 && row < map_rows;
}
// The path search's map mask: is_valid_hex without its exclusion of cols 15-16 in rows
// 17-18 (those positions have landform 0 in the map file, so the mask still leaves them out).
int on_search_map(int col, int row);
// 1 for the hexes of the special block (the French block of the overview).
int in_special_block(int col, int row);

// A printed hex name to coordinates: letters "A".."Z" (rows 0..25) or a doubled letter
// "AA".."NN" (rows 26..39) and a decimal number (col = number + row/2 - 16). False for any
// other text and for a result off the grid; the box name "A" "1" (row 0, col -15) is
// accepted, since setup scripts use it for the box slots.
bool hex_name_to_rowcol(const char* letters, const char* number, int& row, int& col);
// The row part of a printed name from a hex's label letter: "A".."Z", then "AA".."NN".
std::string hex_row_letters(int label_letter);
// The printed name of a hex from its labels, such as "C20".
std::string hex_name(int col, int row);

// Moves the last counter of the hex's list to the front and returns the new head.
unit_node* rotate_stack(int col, int row);
// Rotates the hex's list until the node is on top: 1; 0 when it is not in the hex (the list
// is then back in its former order).
int bring_unit_to_top(unit_node* node, int col, int row);
// Moves the top counter of the first hex to the top of the second, adding cost to its
// movement used, and has the screen show both hexes. 0 when the first hex is empty.
int move_top_unit_cost(int col, int row, int col2, int row2, int cost);
int move_top_unit(int col, int row, int col2, int row2);
int move_top_unit_dir(int col, int row, int direction, int cost);
// Brings the node to the top and moves it one hex in the direction; 0 when the node is not
// in the hex (nothing moves).
int move_unit_dir_cost(unit_node* node, int col, int row, int direction, int cost);
int move_unit_dir(unit_node* node, int col, int row, int direction);
// Brings the node to the top and moves it to (col2, row2), into its box slot when the
// destination is a box hex. Nothing happens when the node is not in the hex.
void move_unit(unit_node* node, int col, int row, int col2, int row2);
// The slot of a counter in the off-map US Box: infantry (0,0), airborne (0,1), armour (1,0),
// replacement (1,1), naval (0,2), air (1,2); other kinds and classes leave col and row.
void get_box_slot(int kind, int ground_class, int& col, int& row);

// Draws the outer border of the special block on the strategic overview for one hex.
void draw_region_border(int col, int row);

// The game's one random generator: seed = seed x 1103515245 + 12345 (mod 2^32), value = bits
// 16..30 of the new seed.
void seed_random(std::uint32_t seed);
int random_value();  // 0..32767
// One draw 0..n-1. Defined for n 1..32767 only: any other n is a caller fault that returns 0
// without a draw (and stops a developer build).
int random_below(int n);

}  // namespace game
