// The scenario files: the first byte chooses the scenario (1939, 1942, 1944, the campaign),
// the rest is its file, loaded after the data set's map and counters as a new game does. A
// file the reader takes writes back to bytes that read to the same records.
#include <cstdlib>
#include <memory>
#include <vector>
#include "data/counters.h"
#include "data/file_hooks.h"
#include "data/hex_map.h"
#include "data/saved_globals.h"
#include "data/scenario.h"
#include "data/scenario_file.h"
#include "data/state.h"
#include "fuzz_support.h"
#include "play/setup.h"

namespace {

void read_write_read(std::span<const std::uint8_t> file) {
  auto first = std::make_unique<game::scenario_file>();
  auto second = std::make_unique<game::scenario_file>();
  game::scenario_file_error error;
  if (!game::read_scenario_file(file, *first, error)) return;
  const std::vector<std::uint8_t> written = game::write_scenario_file(*first);
  if (!game::read_scenario_file(written, *second, error)) std::abort();
  if (game::write_scenario_file(*second) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::start();
  const auto [index, file] = fuzz::choose_case(data, size, 4);
  read_write_read(file);
  const int code = static_cast<int>(index) + 1;
  const char* name = game::scenario_file_name(code);
  fuzz::put_file(name, file);
  game::reset_file_hooks();
  game::file_hooks.load_nation_names = game::load_nation_names;
  game::setup_script_sides = 0;
  game::phase = 1;
  game::scenario = code;
  fuzz::run_loader([] {
    game::load_hex_map();
    game::load_counters();
    game::load_scenario();
  });
  fuzz::remove_file(name);
  fuzz::clean_game();
  return 0;
}
