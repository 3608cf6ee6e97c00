// The map file "binmap.bin" through the game's map loader.
#include "data/hex_map.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::start();
  fuzz::put_file("binmap.bin", {data, size});
  fuzz::run_loader([] { game::load_hex_map(); });
  fuzz::clean_game();
  return 0;
}
