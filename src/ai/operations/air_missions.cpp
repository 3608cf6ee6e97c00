// The computer's air merging, counter-air and interception.
#include "ai/operations/air_missions.h"

namespace game {

void ai_air_interceptions() {}
void ai_move_air_missions() {}
void ai_merge_air_units() {}
int has_mergeable_air_pair(int, int, int) { return 0; }
void merge_air_units_in_hex(int, int, int) {}

}  // namespace game
