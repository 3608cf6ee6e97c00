// The computer's set-up placement of force-pool counters.
#include "ai/operations/setup_placement.h"

#include "ai/operations/input.h"

namespace game {

void ai_setup_nation40() { post_done_key(); }
void ai_setup_minor_40_axis() { post_done_key(); }
void ai_place_leftover_units(int) { post_done_unless_debug(); }

}  // namespace game
