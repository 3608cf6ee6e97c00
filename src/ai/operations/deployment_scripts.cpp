// The computer's opening deployments.
#include "ai/operations/deployment_scripts.h"

#include "ai/operations/input.h"

namespace game {

void ai_setup_france() { post_done_unless_debug(); }
void ai_setup_britain() { post_done_unless_debug(); }
void ai_setup_united_states() { post_done_unless_debug(); }
void ai_setup_russia() { post_done_unless_debug(); }
void ai_setup_germany() { post_done_unless_debug(); }
void ai_setup_italy() { post_done_unless_debug(); }
void ai_setup_nation8() { post_done_unless_debug(); }
void ai_setup_nation10() { post_done_unless_debug(); }
void ai_setup_nation12() { post_done_unless_debug(); }
void ai_setup_nation15() { post_done_unless_debug(); }
void ai_setup_nation16() { post_done_unless_debug(); }
void ai_setup_nation41() { post_done_unless_debug(); }
void ai_place_italian_fleet() {}

}  // namespace game
