// The start-up of the hook tables: every layer fills the entries it owns.
#include "program_hooks.h"

#include "ai/operations/goals.h"
#include "ai/operations/step_dispatch.h"
#include "ai/strategy/areas.h"
#include "combat/combat_hooks.h"
#include "play/actions.h"
#include "play/install.h"
#include "ui/status_menu.h"
#include "ui/ui_hooks.h"

namespace game {

void install_program_hooks() {
  // The data model calls the layers above it through its hook tables.
  install_ui_hooks();
  install_play_hooks();
  install_combat_hooks();
  install_strategy_hooks();
  install_operations_hooks();
  register_ai_step_dispatch();
  install_menu_hooks();
  install_action_hooks();
}

}  // namespace game
