// The game executable: starts the platform layer and hands over to the game.
#include <cstdio>

#include "ai/operations/goals.h"
#include "ai/strategy/areas.h"
#include "ui/ui_hooks.h"

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  // The data model calls the layers above it through its hook table.
  game::install_ui_hooks();
  game::install_strategy_hooks();
  game::install_operations_hooks();
  std::puts("wargame: the game screen is not built yet; nothing to load.");
  return 0;
}
