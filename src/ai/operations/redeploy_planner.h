// The computer's strategic redeployments.
#pragma once

namespace game {

// Plans and posts the strategic redeployments of the phasing side.
void ai_plan_redeployment();
// The Allied redeployments of the later war (from turn 12).
void ai_allied_redeploy_late();

}  // namespace game
