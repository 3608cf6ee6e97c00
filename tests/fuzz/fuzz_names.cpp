// The names files "names.txt" and "names2.txt": the first byte chooses the file, the rest is
// its text, read by the game's name loader with the data set's other file.
#include <array>

#include "fuzz_support.h"
#include "play/setup.h"

namespace {
constexpr std::array files = {"names.txt", "names2.txt"};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::start();
  const auto [index, file] = fuzz::choose_case(data, size, files.size());
  fuzz::put_file(files[index], file);
  fuzz::run_loader([] {
    game::load_nation_names();
    for (int n = -1; n <= 43; ++n) game::nation_name(n);
  });
  fuzz::remove_file(files[index]);
  fuzz::clean_game();
  return 0;
}
