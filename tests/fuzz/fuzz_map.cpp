// The map file "binmap.bin" through the game's map loader. A map the reader takes writes back
// to bytes that read and write the same.
#include <cstdlib>
#include <memory>

#include "data/hex_map.h"
#include "data/map_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::start();
  auto map = std::make_unique<game::hex_grid>();
  if (game::parse_binmap({data, size}, *map).fault == game::map_fault::none) {
    const std::vector<std::uint8_t> written = game::write_binmap(*map);
    auto again = std::make_unique<game::hex_grid>();
    if (game::parse_binmap(written, *again).fault != game::map_fault::none) std::abort();
    if (game::write_binmap(*again) != written) std::abort();
  }
  fuzz::put_file("binmap.bin", {data, size});
  fuzz::run_loader([] { game::load_hex_map(); });
  fuzz::clean_game();
  return 0;
}
