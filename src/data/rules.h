// Rule queries over the nation table and the map: sides, relations, stacking, factor sums,
// capitals. None of them changes the game state.
#pragma once

#include "data/records.h"

namespace game {

constexpr int no_substitute = 999;  // find_naval_substitute / find_air_substitute: none

// 1 Allies, 2 Axis, 0 neutral, by the nation's alignment.
int get_side(int nation);
// The other side: 1 for 2, else 2.
int other_side(int side);
// Both relations of a toward b and of b toward a are "at war".
bool mutually_at_war(int a, int b);
// 1 when the two nations may stack and act together.
int nations_cooperate(int nation1, int nation2);
// 0 when Anglo-French cooperation bars a French (1) or British (2) unit from the hex.
int anglo_french_allows(int col, int row, int nation);
// 0 when a unit of a restricted minor ally (8, 10, 12, 16, 17, 19) may not use the hex.
int minor_ally_hex_ok(int col, int row, int nation);
// 1 when a counts as hostile to b in the computer opponent's planning.
int are_enemies(int a, int b, int c);
// 1 when a unit mutually at war with the nation stands across a land hexside of the hex (or
// a crossing hexside when `crossings` is set).
int hex_adjacent_to_enemy(int nation, int col, int row, int crossings);
// 1 when a ground unit stands in the hex (a US Box hex asks the whole box).
int hex_has_ground_unit(int col, int row);
// 1 when a hex owned by 3 among cols 0..4, rows 0..4 holds a ground unit.
int us_box_has_ground_unit();
int hex_always_ok(int col, int row, int nation);
// Distance to the nearest hex controlled by an enemy of the nation; 100 if none within 12.
int dist_to_enemy_hex(int nation, int col, int row);
// The same counting only hexes that hold counters.
int dist_to_enemy_units(int nation, int col, int row);

// Factor sums over a unit list.
int stack_strength(const unit_node* list);
int ground_factors_unmarked(int ignored, const unit_node* list);
int air_factors_not_at_war(int nation, const unit_node* list);
int air_factors_at_war(int nation, const unit_node* list);
int intercept_air_factors(const unit_node* list);
int committed_air_factors(const unit_node* list);
int air_factors_in_hex(int col, int row);

// The force-pool slot whose first counter has the most factors not above `factors`
// (the later slot among equals); no_substitute when none with factors above 0.
int find_naval_substitute(int nation, int factors);
int find_air_substitute(int nation, int factors);

int hex_has_airbase(int col, int row, int nation);
int air_capacity(int col, int row, int nation);
int air_room(int col, int row, int nation);
int naval_room(int col, int row);
int ground_stack_limit(int nation, int col, int row);
int stacking_unit_count(int col, int row);
// 0 room left, 1 exactly full, 2 overstacked.
int ground_stack_state(int nation, int col, int row);

// The capital of the nation, or -1, -1.
void get_capital_hex(int nation, int& col, int& row);

// True when a hex with the capital flag is owned by the nation; Vichy France's capital is
// the hex (12, 17). Only such a nation can be asked to garrison its capital.
bool has_own_capital_hex(int nation);

}  // namespace game
