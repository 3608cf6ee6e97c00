// The operations of the actions menu: entry points the menu and the hot keys reach.
#include "play/actions.h"

#include "play/grants.h"
#include "play/hooks.h"
#include "ui/state.h"

namespace game {

// The operations themselves come with the unit operations and the lend-lease rules; until
// then choosing one leaves the game as it was.
void start_place_airbase() {}
void start_break_up_air() {}
void start_combine_air() {}
void start_combine_naval() {}

void install_action_hooks() {
  ui_hooks.start_place_airbase = start_place_airbase;
  ui_hooks.start_break_up_air = start_break_up_air;
  ui_hooks.start_combine_air = start_combine_air;
  ui_hooks.start_combine_naval = start_combine_naval;
  ui_hooks.recall_grants = recall_grants;
  // The BRP-base editor sets the computer's spending limits again through the table the
  // computer opponent fills.
  ui_hooks.set_spending_limits = [] { play_hooks.set_spending_limits(); };
}

}  // namespace game
