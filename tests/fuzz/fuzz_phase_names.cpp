// The phase name files: "numphase.txt" up to the input's first zero byte, "phasenam.txt"
// after it (the data set's own when there is none), read by the game screen's loader.
#include <algorithm>

#include "fuzz_support.h"
#include "ui/game_screen.h"
#include "ui/state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::start();
  const std::uint8_t* split = std::find(data, data + size, std::uint8_t{0});
  fuzz::put_file("numphase.txt", {data, static_cast<std::size_t>(split - data)});
  const bool names_given = split != data + size;
  if (names_given) fuzz::put_file("phasenam.txt", {split + 1, static_cast<std::size_t>(data + size - split - 1)});
  fuzz::run_loader([] { game::load_phase_names(); });
  fuzz::run_loader([] { game::free_phase_names(); });
  fuzz::remove_file("numphase.txt");
  if (names_given) fuzz::remove_file("phasenam.txt");
  fuzz::clean_game();
  return 0;
}
