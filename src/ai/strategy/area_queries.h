// What the computer asks of an area: the fronts of its key hex, which nations may serve there,
// which nation stands for it, whom it may attack, its minimum defence and ground strengths.
#pragma once

namespace game {

// Mutual war, alliance (the relation's low four bits are 2) and conquest, as the computer tests
// them.
bool ai_at_war(int a, int b);
bool ai_allied_with(int nation, int other);
bool ai_conquered(int nation);
// The alignment of a nation (0 for a number outside 0..42).
int ai_alignment(int nation);

// The land-front bits (1 West, 2 East, 4 Mediterranean) of the area's key hex; 0 when it has
// none on the map.
int get_target_hex_fronts(int area);
// 1 when the nation's units may be committed to, bought for or moved toward the area.
int may_operate_in_nation(int nation, int area);
// The nation that stands for the area in relation and war tests.
int get_effective_nation(int area);
// 1 when the Soviet Union may plan a declaration of war on the nation.
int ai_may_target_nation(int nation);
// 0 when the nation's plans must leave the target alone.
int ai_may_attack_nation(int nation, int target);
// The minimum-defence infantry level of the area, from the non-phasing side's sea-zone totals.
int get_min_defence_level(int area);

// Combat factors of ground counters on cols 1..50, rows 1..39: in hexes whose land fronts
// meet the mask, of units of the side.
int sum_side_ground_in_fronts(int front_mask, int side);
// In the hexes of the area (as sum_side_ground_in_area), of units the nation controls.
int sum_nation_ground_in_area(int area, int nation);
// In cols col0..col1-1, rows row0..row1-1 of the map, of units whose nationality has the
// alignment.
int sum_aligned_ground_in_box(int col0, int col1, int row0, int row1, int alignment);

}  // namespace game
