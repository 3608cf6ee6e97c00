// Saved games ("ivsave%02d.ivg") through the game's load, over the data set's map and counter
// definitions as the main menu's "Load Game" has them.
#include "data/counters.h"
#include "data/file_hooks.h"
#include "data/hex_map.h"
#include "data/save_game.h"
#include "fuzz_support.h"
#include "play/setup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::start();
  fuzz::put_file("ivsave01.ivg", {data, size});
  game::reset_file_hooks();
  game::file_hooks.load_nation_names = game::load_nation_names;
  fuzz::run_loader([] {
    game::load_hex_map();
    game::load_counters();
    game::load_game("ivsave01.ivg");
  });
  fuzz::clean_game();
  return 0;
}
