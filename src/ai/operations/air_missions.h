// The computer's air merging, counter-air and interception.
#pragma once

namespace game {

// Posts the interceptions of the enemy's defensive air support.
void ai_air_interceptions();
// Posts the air missions the plans hold.
void ai_move_air_missions();
// Merges one-factor air counters into larger ones.
void ai_merge_air_units();
// 1 when the hex holds two 1-factor air counters of the nationality that may merge.
int has_mergeable_air_pair(int nationality, int col, int row);
// Merges the hex's 1-factor air counters of the nationality into one force-pool counter.
void merge_air_units_in_hex(int nationality, int col, int row);

}  // namespace game
