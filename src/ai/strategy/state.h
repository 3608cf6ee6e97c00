// Global state of the computer opponent's strategy: one line of comment per global.
#pragma once

#include <array>
#include <cstdint>

#include "data/records.h"

namespace game {

// One goal of a side's ranked list, per area.
struct ai_goal {
  std::int32_t rank = 0;         // 0 not listed; the goal with rank = count is the top
  std::int32_t kind = 0;         // 1 Conquer, 0 Defend
  std::int32_t first_call = 0;   // treated in the first pass of the plans
  std::int32_t infantry = 0;     // factors committed, by class
  std::int32_t armor = 0;
  std::int32_t air = 0;
  std::int32_t naval = 0;
  std::int32_t airborne = 0;
  std::int32_t replacement = 0;
  std::int32_t posture = 0;      // 0 none, 1..4 minimum defence .. best attack
};

// One planned declaration of war; declarer 0 ends a plan.
struct dow_entry {
  std::int32_t declarer = 0;
  std::int32_t target = 0;
};
constexpr int dow_plan_size = 10;

// The number of listed Allied goals (the highest rank in use).
extern std::int32_t allied_goal_count;
// The number of listed Axis goals.
extern std::int32_t axis_goal_count;
// The option the computer answers per nation and front (East, West, Mediterranean): 1
// Offensive, 2 Pass, 3 Attrition, 0 nothing.
extern std::int32_t ai_front_options[nation_count][3];
// The Allied declarations of war planned for this turn.
extern std::array<dow_entry, dow_plan_size> allied_dow_plan;
// The Axis declarations of war planned for this turn.
extern std::array<dow_entry, dow_plan_size> axis_dow_plan;

// The Allied goals, by area 0..42 (row 0 collects stray units).
extern std::array<ai_goal, nation_count> allied_goals;
// The Axis goals, by area 0..42.
extern std::array<ai_goal, nation_count> axis_goals;
// The hex lists of the areas and sea fronts: (col, row) bytes, each run ended by (255, 255).
constexpr int mops_capacity = 1000;
constexpr int aops_capacity = 2000;
constexpr int iops_capacity = 3000;
constexpr int sea_front_capacity = 1000;
constexpr std::uint8_t hex_list_end = 255;
// Minimum-defence hexes of areas 1..42.
extern std::array<std::uint8_t, mops_capacity> mops_cols, mops_rows;
// Armour hexes of areas 1..42.
extern std::array<std::uint8_t, aops_capacity> aops_cols, aops_rows;
// Infantry hexes of areas 1..42.
extern std::array<std::uint8_t, iops_capacity> iops_cols, iops_rows;
// Ports of the four sea fronts: West, Baltic, Mediterranean, Black Sea.
extern std::array<std::uint8_t, sea_front_capacity> sea_front_cols, sea_front_rows;
// The names of areas 1..42 for the reports; entry 0 stays empty.
extern char area_names[nation_count][25];

// Empties both sides' goal lists, front options and planned declarations of war (a new game).
void reset_strategy_state();

}  // namespace game
