// The game executable: starts the platform layer and hands over to the game.
#include <cstdlib>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

#include "autoplay.h"
#include "program_hooks.h"
#include "ui/game_start.h"

int main(int argc, char** argv) {
  game::autoplay_options autoplay;
  if (!game::take_autoplay_options(argc, argv, autoplay)) return 255;
  // An unattended game has no window and no input script: the platform is told so.
  static char unattended[] = "--unattended";
  std::vector<char*> args(argv, argv + argc);
  if (autoplay.active) args.insert(args.begin() + (argc > 0 ? 1 : 0), unattended);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  if (!platform::platform_init(count, args.data(), platform::sdl_backend())) platform::process_exit(255);
  game::install_program_hooks();
  if (autoplay.active) platform::process_exit(game::run_autoplay(autoplay));
  platform::process_exit(game::program_main(count, args.data()));
}
