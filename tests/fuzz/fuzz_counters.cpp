// The counter definitions "counter.bin" through the counter loader, which also makes the
// templates, pools and fixed pictures from them. A file the reader takes writes back to
// bytes that read and write the same.
#include <cstdlib>

#include "data/counter_file.h"
#include "data/counters.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::start();
  game::counter_groups_image groups;
  if (game::parse_counter_file({data, size}, groups).fault == game::counter_fault::none) {
    const std::vector<std::uint8_t> written = game::write_counter_file(groups);
    game::counter_groups_image again;
    if (game::parse_counter_file(written, again).fault != game::counter_fault::none) std::abort();
    if (game::write_counter_file(again) != written) std::abort();
  }
  fuzz::put_file("counter.bin", {data, size});
  fuzz::run_loader([] { game::load_counters(); });
  fuzz::clean_game();
  return 0;
}
