// The computer's deployments of minor countries activated during play (the set-up of a
// step 2), for the side the minor joins. Each ends the set-up with Done.
#pragma once

namespace game {

void ai_setup_minor_7_allied();
void ai_setup_minor_7_axis();
void ai_setup_minor_8_allied();
void ai_setup_minor_8_axis();
void ai_setup_minor_10_allied();
void ai_setup_minor_10_axis();
void ai_setup_minor_11_allied();
void ai_setup_minor_11_axis();
void ai_setup_minor_12_allied();
void ai_setup_minor_12_axis();
void ai_setup_minor_14_allied();
void ai_setup_minor_14_axis();
void ai_setup_minor_16_allied();
void ai_setup_minor_16_axis();
void ai_setup_minor_17_allied();
void ai_setup_minor_17_axis();
void ai_setup_minor_18_allied();
void ai_setup_minor_18_axis();
void ai_setup_minor_19_allied();
void ai_setup_minor_19_axis();
void ai_setup_minor_20_allied();
void ai_setup_minor_20_axis();
void ai_setup_minor_9();
void ai_setup_minor_13();

}  // namespace game
