// The computer's opening deployments of the majors and of the minors set up with them.
// Each script places its nation's force pool and ends the nation's set-up with Done.
#pragma once

namespace game {

void ai_setup_france();
void ai_setup_britain();
void ai_setup_united_states();
void ai_setup_russia();
void ai_setup_germany();
void ai_setup_italy();
void ai_setup_nation8();
void ai_setup_nation10();
void ai_setup_nation12();
void ai_setup_nation15();
void ai_setup_nation16();
void ai_setup_nation41();
// The 1944 Italian fleet placed in a German-held Mediterranean port.
void ai_place_italian_fleet();

}  // namespace game
