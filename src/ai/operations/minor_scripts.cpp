// The computer's deployments of activated minor countries.
#include "ai/operations/minor_scripts.h"

#include "ai/operations/input.h"

namespace game {

void ai_setup_minor_7_allied() { post_done_unless_debug(); }
void ai_setup_minor_7_axis() { post_done_unless_debug(); }
void ai_setup_minor_8_allied() { post_done_unless_debug(); }
void ai_setup_minor_8_axis() { post_done_unless_debug(); }
void ai_setup_minor_10_allied() { post_done_unless_debug(); }
void ai_setup_minor_10_axis() { post_done_unless_debug(); }
void ai_setup_minor_11_allied() { post_done_unless_debug(); }
void ai_setup_minor_11_axis() { post_done_unless_debug(); }
void ai_setup_minor_12_allied() { post_done_unless_debug(); }
void ai_setup_minor_12_axis() { post_done_unless_debug(); }
void ai_setup_minor_14_allied() { post_done_unless_debug(); }
void ai_setup_minor_14_axis() { post_done_unless_debug(); }
void ai_setup_minor_16_allied() { post_done_unless_debug(); }
void ai_setup_minor_16_axis() { post_done_unless_debug(); }
void ai_setup_minor_17_allied() { post_done_unless_debug(); }
void ai_setup_minor_17_axis() { post_done_unless_debug(); }
void ai_setup_minor_18_allied() { post_done_unless_debug(); }
void ai_setup_minor_18_axis() { post_done_unless_debug(); }
void ai_setup_minor_19_allied() { post_done_unless_debug(); }
void ai_setup_minor_19_axis() { post_done_unless_debug(); }
void ai_setup_minor_20_allied() { post_done_unless_debug(); }
void ai_setup_minor_20_axis() { post_done_unless_debug(); }
void ai_setup_minor_9() { post_done_unless_debug(); }
void ai_setup_minor_13() { post_done_unless_debug(); }

}  // namespace game
