// The computer's set-up placement of force-pool counters: every placement is a force-pool
// choice and a hex click carried out by the ordinary set-up handler.
#pragma once

#include <cstdint>

namespace game {

// When 1, the hex-filling room test of the movement planner lets armour fill a hex.
extern std::int32_t ai_armour_fill;

// Queues one counter of the slot at the hex of the printed name ("GG", "19").
void place_counter_at_hex_name(int slot, const char* letters, const char* number);
// Queues the counters of a placement list written as the scripts print it: runs of one slot
// separated by semicolons, each a slot, a colon and hex names, a name followed by xN for N
// counters ("0: K23x2 J25; 1: K25").
void place_counter_runs(const char* runs);
// Places one counter of the slot at the hex now, the event loop run computer-driven.
void ai_place_one_counter(int col, int row, int slot);
// 1 when the hex may take a set-up counter of the nation (room asked when need_room).
int setup_hex_acceptable(int col, int row, int nation, int need_room);
// 1 when a counted neighbour of the side holds armour of the side committed to the area.
int has_adjacent_goal_armour(int col, int row, int area, int side);
// Places armour at the hex while it has room, budget is left and goal armour stands next to it.
void fill_hex_next_to_armour(int col, int row, int area, int side, int slot, int* count);
// The generic placer: up to *count counters of the slot along the area's line, by the rule
// of (mode, list); each posted placement spends one of the budget.
void ai_place_units_on_line(int area, int mode, int slot, int* count, int side, int list);

// Nation 40's placement tests and placers.
int class_hex_acceptable(int ground_class, int col, int row, int need);
void ai_place_class_from_slots(int ground_class);
void ai_place_air_from_slots();

// Nation 40 activated on the Axis side.
void ai_setup_minor_40_axis();
// Places the force-pool counters of a nation without a script of its own.
void ai_place_leftover_units(int nation);

}  // namespace game
