// Attrition combat. Not built yet: the least form of the routines the combat phase calls.
#pragma once

namespace game {

// The attrition front choice of steps 19 and 20; with no entry the phase goes on at once.
void start_attrition_choice();

}  // namespace game
