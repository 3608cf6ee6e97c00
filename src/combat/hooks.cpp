// The least behaviour of the combat layer's calls into the computer opponent.
#include "combat/hooks.h"

namespace game {

namespace {

int answer_zero() { return 0; }

constexpr combat_hook_table least_combat_hooks{
    .side_has_airborne_units = answer_zero,
};

}  // namespace

combat_hook_table combat_hooks = least_combat_hooks;

void reset_combat_hooks() { combat_hooks = least_combat_hooks; }

}  // namespace game
