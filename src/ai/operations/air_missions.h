// The computer's air merging, counter-air and interception.
#pragma once

namespace game {

// Posts the interceptions of the enemy's defensive air support.
void ai_air_interceptions();
// Posts the air missions the plans hold.
void ai_move_air_missions();
// Merges one-factor air counters into larger ones.
void ai_merge_air_units();

}  // namespace game
