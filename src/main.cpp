// The game executable: starts the platform layer and hands over to the game.
#include <string>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

#include "ai/operations/goals.h"
#include "ai/operations/step_dispatch.h"
#include "ai/strategy/areas.h"
#include "combat/combat_hooks.h"
#include "play/install.h"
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
  const platform::platform_config& c = platform::platform_settings();
  std::string paths = "data: " + c.data_dir + "\nuser: " + c.user_dir + "\nsounds: " +
                      c.sounds_dir + "\n";
  platform::console_print(paths.c_str());
  platform::console_print("wargame: the game screen is not built yet; nothing to load.\n");
  platform::process_exit(0);
}
