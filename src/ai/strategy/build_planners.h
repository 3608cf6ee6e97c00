// The computer's build planners: force-pool counters marked for goals within the side's
// budgets, caps and allowances, and every goal's posture. Nothing is bought here; the placer
// (ai/strategy/build_placement.h) posts the purchases.
#pragma once

#include "ai/strategy/build_placement.h"
#include "ai/strategy/force_levels.h"

namespace game {

// Plans the Axis builds of the player turn.
void plan_axis_builds();
// Plans the Allied builds of the player turn.
void plan_allied_builds();
// The body of each plan: commitments, purchases, postures and the stray count.
void run_allied_build_passes(const enemy_forces& enemy, const force_levels& levels);
void run_axis_build_passes(const enemy_forces& enemy, const force_levels& levels);
// While Germany and Italy are allied and neither is conquered, Italian air counters on the
// map are controlled by Italy in North Africa and by Germany elsewhere.
void set_italian_air_control();

}  // namespace game
