// The commitment of units to goals: enemy strength counted around a goal (marking the enemy
// units counted), a nation's units committed from a goal's hex lists, a box or a radius, fleets
// brought along, unassigned units swept up, force-pool counters marked to be bought, and the
// marks cleared.
#pragma once

#include <cstdint>

#include "data/records.h"

namespace game {

// The majors whose units a sweep took (Axis: Italy, Germany; Allies: the other four).
struct major_flags {
  int italy = 0;
  int germany = 0;
  int france = 0;
  int britain = 0;
  int usa = 0;
  int ussr = 0;
};

// Enemy strength. `side` is whose units are counted, `mark_side` whose mark is written.
void tally_hex_units(int col, int row, int side, int goal, int& sum, int mark_side);
void tally_hex_armor(int col, int row, int side, int goal, int& sum, int mark_side);
void tally_goal_units(int goal, int side, int& sum, int mark_side);
void tally_goal_armor(int goal, int side, int& sum, int mark_side);
// what 3: air units; what 4: airborne units; within radius of (col, row).
int sum_enemy_around(int area, int what, int side, int radius, int col, int row, int mark_side);

// Commitment of a nation's units (class 0 is air).
int commit_hex_units(int col, int row, int goal, int& total, int nation, int side, int target,
                     int unit_class);
void commit_units_in_radius(int goal, int unit_class, int radius, int col, int row, int side,
                            int target, int nation, int& total);
void commit_units_in_box(int goal, int col0, int col1, int row0, int row1, int nation, int& total,
                         int target, int side, int unit_class);
void allocate_from_mops(int side, int goal, int target, int nation, int unit_class);
void allocate_from_iops(int side, int goal, int target, int nation, int unit_class);
void allocate_from_iops_aops(int side, int goal, int target, int nation, int unit_class);
void allocate_near_goal(int side, int goal, int target, int nation);
void allocate_near_goal_class(int side, int goal, int target, int nation, int unit_class);
void allocate_with_ships(int side, int goal, int target, int nation, int unit_class);
int hex_has_goal_fleet(int col, int row, int goal, int side, int nation);
int goal_has_fleet(int goal, int side, int nation);
void mark_hex_fleets(int col, int row, int goal, int side);

// Sweeps of still unmarked units into a goal's tallies (goal 0: row 0).
void count_hex_goal_forces(int col, int row, int goal, int side, major_flags& flags, int adjacency);
void count_goal_forces(int side, int goal, major_flags& flags, int adjacency);
void count_stray_units(int goal, int col0, int col1, int row0, int row1, int side,
                       major_flags& flags, int adjacency);

// Marking by area and clearing.
void clear_unit_goals(int side);
void mark_hex_units_for_goal(int col, int row, int goal, int side);
void mark_area_units(int side, int area);
void mark_hex_if_engaged(int col, int row, int side, int area);
void clear_pool_goal_marks();
int mark_pool_unit(int nation, int goal, int unit_class, int side, int size);
int mark_pool_unit_of_size(int nation, int size, int goal, int unit_class, int side);
// A strategic-redeployment plan whose first waypoint is (0, 0); the prompt line is cleared.
unit_plan* new_sr_plan();

}  // namespace game
