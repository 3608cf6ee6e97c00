// Movement and combat's upward calls and their least behaviour.
#include "combat/hooks.h"

namespace game {

namespace {

int no_sea_path(int, int, int, int, int) { return 0; }
int no_airborne_units() { return 0; }

constexpr combat_hook_table least_hooks = {
    .post_naval_path_clicks = no_sea_path,
    .side_has_airborne_units = no_airborne_units,
};

}  // namespace

constinit combat_hook_table combat_hooks = least_hooks;

void reset_combat_hooks() { combat_hooks = least_hooks; }

}  // namespace game
