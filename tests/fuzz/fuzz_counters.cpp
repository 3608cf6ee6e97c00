// The counter definitions "counter.bin" through the counter loader, which also makes the
// templates, pools and fixed pictures from them.
#include "data/counters.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::start();
  fuzz::put_file("counter.bin", {data, size});
  fuzz::run_loader([] { game::load_counters(); });
  fuzz::clean_game();
  return 0;
}
