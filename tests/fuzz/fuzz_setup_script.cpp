// Setup scripts ("script%d.%d"): the first byte chooses the scenario, the rest is a script
// placed over that scenario's freshly loaded set-up.
#include "data/counters.h"
#include "data/file_hooks.h"
#include "data/hex_map.h"
#include "data/saved_globals.h"
#include "data/scenario.h"
#include "data/setup_script.h"
#include "data/state.h"
#include "fuzz_support.h"
#include "play/setup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::start();
  const auto [index, file] = fuzz::choose_case(data, size, 4);
  const int code = static_cast<int>(index) + 1;
  fuzz::put_file("fuzzscr.1", file);
  game::reset_file_hooks();
  game::file_hooks.load_nation_names = game::load_nation_names;
  game::setup_script_sides = 0;
  game::phase = 1;
  game::scenario = code;
  fuzz::run_loader([] {
    game::load_hex_map();
    game::load_counters();
    game::load_scenario();
    game::run_setup_script("fuzzscr.1");
  });
  fuzz::clean_game();
  return 0;
}
