// Saved games ("ivsave%02d.ivg") through the game's load, over the data set's map and counter
// definitions as the main menu's "Load Game" has them, and through the chooser's list of saved
// files. A file the game takes must save again to bytes that load and save to the same bytes.
#include <cstdlib>
#include <vector>

#include "data/counters.h"
#include "data/file_hooks.h"
#include "data/hex_map.h"
#include "data/save_game.h"
#include "fuzz_support.h"
#include "play/setup.h"

namespace {

void load_and_save_again() {
  game::load_hex_map();
  game::load_counters();
  if (!game::load_game("ivsave01.ivg")) return;
  const std::vector<std::uint8_t> saved = game::write_saved_game("again");
  if (game::read_saved_game(saved) != game::save_fault::none) std::abort();  // its own save refused
  if (game::write_saved_game("again") != saved) std::abort();  // a load that changes the game
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::start();
  fuzz::put_file("ivsave01.ivg", {data, size});
  game::reset_file_hooks();
  game::file_hooks.load_nation_names = game::load_nation_names;
  fuzz::run_loader(load_and_save_again);
  fuzz::clean_game();
  game::find_save_files();
  return 0;
}
