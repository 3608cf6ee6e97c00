// The numbered text files ("error.txt", "mess.txt", "critfail.txt") and the keyed pages of
// "vic_cond.txt": the first byte chooses the file, the rest is its text, read through the
// game's own lookups at the numbers and keys they are asked for.
#include <array>
#include <vector>

#include "data/data_files.h"
#include "data/messages.h"
#include "fuzz_support.h"
#include "ui/status_figures.h"

namespace {

constexpr std::array files = {"error.txt", "mess.txt", "critfail.txt", "vic_cond.txt"};
constexpr std::array numbers = {-1, 0, 1, 2, 13, 119, 120, 121, 216, 218, 5000};

void look_up(std::size_t file) {
  for (int n : numbers) {
    switch (file) {
      case 0: game::get_error_text(n); break;
      case 1: game::get_mess_text(n); break;
      case 2: game::get_crit_text(n); break;
      default: break;
    }
  }
  if (file == 2) {
    // The formats of the fatal errors with values, as the loaders raise them.
    fuzz::run_loader([] { game::fatal_crit_args3(29, 5, "type", "nation 3"); });
    fuzz::run_loader([] { game::fatal_crit_args6(29, 1, "a", "b", 2, 3, 4); });
  }
  if (file == 3) {
    std::vector<std::uint8_t> bytes;
    if (game::load_data_file(files[3], bytes)) {
      for (char key = '1'; key <= '9'; ++key) game::victory_text_lines(bytes, key);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::start();
  const auto [index, file] = fuzz::choose_case(data, size, files.size());
  fuzz::put_file(files[index], file);
  fuzz::run_loader([i = index] { look_up(i); });
  fuzz::remove_file(files[index]);
  fuzz::clean_game();
  return 0;
}
