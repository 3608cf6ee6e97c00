// The border-line files and the ".con" control files: the first byte chooses the file, the
// rest is its content, read by the game's own loaders.
#include <array>

#include "data/line_files.h"
#include "fuzz_support.h"

namespace {

struct line_case {
  const char* file;
  int nation;  // the control file's nation, 0 for a line file
};

constexpr std::array cases = {
    line_case{"nsppline.bin", 0}, line_case{"1942line.bin", 0}, line_case{"1944line.bin", 0},
    line_case{"germ42.con", 2},   line_case{"vichy.con", 40},   line_case{"ussr44.con", 4},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::start();
  const auto [index, file] = fuzz::choose_case(data, size, cases.size());
  const line_case& c = cases[index];
  fuzz::put_file(c.file, file);
  fuzz::run_loader([&] {
    if (c.nation == 0) {
      game::load_nsppline(c.file);
    } else {
      game::load_control_file(c.nation, c.file);
    }
  });
  fuzz::remove_file(c.file);
  fuzz::clean_game();
  return 0;
}
