// The computer's supply runs and BRP grants.
#pragma once

namespace game {

// The fleet supply runs of the phasing side; ends the step.
void ai_fleet_supply();
// The first Africa supply step; ends it.
void ai_supply_africa();
// The second Africa supply step; ends it.
void ai_africa_supply_done();
// Posts the BRP grants of the phasing side.
void ai_brp_grants();

}  // namespace game
