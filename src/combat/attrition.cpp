// Attrition combat: the least form (no entry to resolve).
#include "combat/attrition.h"

#include "combat/combat_steps.h"

namespace game {

void start_attrition_choice() { continue_combat_phase(); }

}  // namespace game
