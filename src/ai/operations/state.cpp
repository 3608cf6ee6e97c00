// Definitions of the computer opponent's operations's globals.
#include "ai/operations/state.h"

#include "ai/operations/advance.h"
#include "ai/operations/attack_on_hex.h"
#include "ai/operations/attack_planner.h"
#include "ai/operations/attrition.h"
#include "ai/operations/defensive_air.h"
#include "ai/operations/handlers.h"
#include "ai/operations/hex_fillers.h"
#include "ai/operations/invasions.h"
#include "ai/operations/loss_choice.h"
#include "ai/operations/movement_queries.h"
#include "ai/operations/redeploy_planner.h"
#include "ai/operations/sea_routes.h"
#include "ai/operations/sea_zones.h"
#include "ai/operations/setup_placement.h"
#include "ai/operations/supply_runs.h"
#include "ai/operations/unit_routing.h"
#include "ai/strategy/build_placement.h"
#include "ai/strategy/spending_limits.h"
#include "ai/strategy/state.h"

namespace game {

// State kept inside other modules is cleared through their own reset functions, and the globals
// visible here are assigned directly. Anything new that survives between answers needs a line here
// or in one of those functions; otherwise its last value carries into the next game of the same
// process.
void reset_computer_player() {
  reset_strategy_state();
  ai_spending_limit = {};
  reset_build_placement();

  reset_handler_state();
  reset_attack_walk();
  reset_advance_tries();
  reset_attrition_answers();
  reset_loss_choice();
  reset_invasion_state();
  reset_defensive_air_plans();
  reset_supply_runs();
  reset_sea_routes();
  // The resting value is 42, not zero, so this global cannot be cleared like the ones below it.
  naval_support_nation = 42;
  ai_all_targets = 0;
  ai_armour_fill = 0;
  area30_hold_a = area30_hold_b = 0;
  hold_if_room = 0;
  moved_units_only = 0;
  // The plan it pointed at went with the last game's plans.
  move_plan = nullptr;
  sea_zone_factors = {};
  sr_first_pass = 0;
  sr_scan_col = 0;
  sr_list_cursors = {};
}

}  // namespace game
