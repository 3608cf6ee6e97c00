// Movement and combat's upward calls and their least behaviour.
#include "combat/hooks.h"

#include "play/hooks.h"
#include "ui/event_loop.h"

namespace game {

namespace {

int no_sea_path(int, int, int, int, int) { return 0; }
int no_airborne_units() { return 0; }

void accept_fronts() { play_hooks.post_ok_key(); }

// With no one to choose a bridgehead, the choice is left by its own exit, Done.
void leave_bridgehead_choice() { post_key('d', 0); }

int no_marked_hex(int&, int&) { return 0; }

constexpr combat_hook_table least_hooks = {
    .post_naval_path_clicks = no_sea_path,
    .ai_accept_attrition_fronts = accept_fronts,
    .ai_choose_old_bridgehead = leave_bridgehead_choice,
    .find_marked_hex = no_marked_hex,
    .side_has_airborne_units = no_airborne_units,
};

}  // namespace

constinit combat_hook_table combat_hooks = least_hooks;

void reset_combat_hooks() { combat_hooks = least_hooks; }

}  // namespace game
