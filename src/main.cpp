// The game executable: starts the platform layer and hands over to the game.
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

#include "program_hooks.h"
#include "ui/game_start.h"

int main(int argc, char** argv) {
  if (!platform::platform_init(argc, argv, platform::sdl_backend())) platform::process_exit(255);
  game::install_program_hooks();
  platform::process_exit(game::program_main(argc, argv));
}
