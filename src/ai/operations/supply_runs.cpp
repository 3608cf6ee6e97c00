// The computer's supply runs and BRP grants.
#include "ai/operations/supply_runs.h"

#include "ai/operations/input.h"

namespace game {

void ai_fleet_supply() { post_done_unless_debug(); }
void ai_supply_africa() { post_done_unless_debug(); }
void ai_africa_supply_done() { post_done_unless_debug(); }
void ai_brp_grants() {}

}  // namespace game
