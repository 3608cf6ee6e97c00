// The Axis turn plan: front options, declarations of war, commitments and goal postures.
#pragma once

#include <array>
#include <cstdint>

#include "ai/strategy/force_levels.h"

namespace game {

// The spendable BRPs of Germany and Italy (entries 5 and 6) taken once per plan, and the
// declarations planned so far.
struct axis_budgets {
  std::array<std::int32_t, 7> brps{};
  std::int32_t dows = 0;
};

// Set-up of the Axis by the computer: the sea-zone totals, the break-up of air units and
// the opening plan of the first Axis turn.
void plan_axis_opening();
// The whole plan of an Axis player turn; nothing on the first Axis turn, which the opening
// plan covers.
void plan_axis_turn();
// Tallies, postures, front options and planned declarations back to nothing.
void clear_axis_plan();
// The opening plans of the 1939 (and campaign) and of the 1942 scenarios.
void preset_axis_goals_1939();
void preset_axis_goals_1942();
// The opening rules and the first-call goals, then the rest.
void plan_axis_forces(const enemy_forces& enemy, const force_levels& levels);
// The other goals, the re-evaluation of every goal and the stray units.
void plan_axis_forces_rest(const enemy_forces& enemy, const force_levels& levels,
                           axis_budgets& budgets);
// Posts the planned declarations of war, in order, up to the first empty entry.
void execute_axis_dows();
// Posts the nation's three front options.
void answer_axis_front_options(int nation);
// Developer mode: a page per goal with a posture, and the stray units.
void report_axis_immediate_goals();

}  // namespace game
