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

// The Allied goals, by area 0..42 (row 0 collects stray units).
extern std::array<ai_goal, nation_count> allied_goals;
// The Axis goals, by area 0..42.
extern std::array<ai_goal, nation_count> axis_goals;

}  // namespace game
