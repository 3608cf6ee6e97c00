// The game executable: starts the platform layer and hands over to the game.
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

#include "ai/operations/goals.h"
#include "ai/operations/step_dispatch.h"
#include "ai/strategy/areas.h"
#include "combat/combat_hooks.h"
#include "play/actions.h"
#include "play/install.h"
#include "ui/game_start.h"
#include "ui/status_menu.h"
#include "ui/ui_hooks.h"

int main(int argc, char** argv) {
  if (!platform::platform_init(argc, argv, platform::sdl_backend())) platform::process_exit(255);
  // The data model calls the layers above it through its hook table.
  game::install_ui_hooks();
  game::install_play_hooks();
  game::install_combat_hooks();
  game::install_strategy_hooks();
  game::install_operations_hooks();
  game::register_ai_step_dispatch();
  game::install_menu_hooks();
  game::install_action_hooks();
  platform::process_exit(game::program_main(argc, argv));
}
