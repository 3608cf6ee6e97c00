// The Allied turn plan: front options, declarations of war, commitments and goal postures.
#pragma once

#include <array>
#include <cstdint>

#include "ai/strategy/force_levels.h"

namespace game {

// The spendable BRPs of France, Britain, the United States and the Soviet Union (entries
// 1..4) taken once per plan, and the declarations planned so far.
struct allied_budgets {
  std::array<std::int32_t, 5> brps{};
  std::int32_t dows = 0;
};

// Set-up of the Allies by the computer: the sea-zone totals and the break-up of air units.
void plan_allied_opening();
// The whole plan of an Allied player turn.
void plan_allied_turn();
// Tallies, postures, front options and planned declarations back to nothing.
void clear_allied_plan();
// The front-option rules and the first-call goals, then the rest.
void plan_allied_forces(const enemy_forces& enemy, const force_levels& levels);
// The other goals, the re-evaluation of every goal and the closing rules.
void plan_allied_forces_rest(const enemy_forces& enemy, const force_levels& levels,
                             allied_budgets& budgets);
// The area whose listed hex is weakest (area 5 when every candidate is excluded).
int choose_weakest_target();
// Every unit in the American hexes of the map corner is marked for the area.
void mark_corner_units(int area);
// Posts the planned declarations of war, in order, up to the first empty entry.
void execute_allied_dows();
// Posts the nation's three front options.
void answer_allied_front_options(int nation);
// Developer mode: a page per goal with a posture, and the stray units.
void report_allied_immediate_goals();
// The same pages for either side's goals (1 Allies, 2 Axis).
void report_immediate_goals(int side);

}  // namespace game
