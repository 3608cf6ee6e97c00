// Candidate-list tools of the computer's set-up and movement: an area's hexes from the three
// hex lists, the two line orderings by side score, the ring filter and small stack queries.
#pragma once

#include <cstdint>

namespace game {

// The area's hexes of the infantry, armour and minimum-defence lists, in that order, each
// hex once (count set to 0 first).
void get_front_hexes(std::int32_t* cols, std::int32_t* rows, int area, int& count);
// Sides of the hex that are closed: no land side nor crossing, off the map, or held by the
// hex controller's side with ground counters on it.
int count_closed_hexsides(int col, int row);
// The score of a hex for a side (lower is handled earlier): 0 for a hex of the side, else
// its unmarked ground factors plus its closed sides when there are any factors.
int side_hex_score(int col, int row, int side);
// Keeps the first entry, sorts the rest in chunks of six by ascending score (stable).
void order_front_hexes(std::int32_t* cols, std::int32_t* rows, int count, int side);
// Reorders the first hex's neighbours that stand on the list among their own positions.
void order_first_hex_neighbours(std::int32_t* cols, std::int32_t* rows, int count, int side);
// Keeps the ring hexes that stand on the candidate list, in the candidate list's order.
void filter_by_list(int& n, int* ring_cols, int* ring_rows, const std::int32_t* list_cols,
                    const std::int32_t* list_rows, int list_count);
// 1 when a ground counter of class infantry (armour) is in the hex.
int hex_has_infantry(int col, int row);
int hex_has_armor(int col, int row);
// Sets flags[1..6] for the major powers of the side that may act in the area (the United
// States from turn 12).
void majors_for_area(int side, int* flags, int area);
// 0 for the majors' areas, areas 23, 25, 36, 41, 42 and a conquered nation; else 1.
int is_active_minor_area(int area);

}  // namespace game
