// Sound samples (".raw"): read by the game's sample loader, started on the headless output
// and mixed for a while.
#include <array>
#include <vector>

#include "fuzz_support.h"
#include "platform/headless.h"
#include "platform/internal.h"
#include "platform/sound.h"
#include "ui/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::start();
  if (!platform::sound_is_open()) {
    platform::sound_open(1);
    platform::core::mixer_configure(44100, 2);
  }
  fuzz::put_file("fuzzsnd.raw", {data, size});
  std::vector<std::uint8_t> bytes;
  if (game::load_sample("fuzzsnd.raw", platform::file_area::game, bytes)) {
    const int handle = platform::sound_start_sample(bytes.data(), bytes.size(), "fuzzsnd.raw");
    std::array<std::int16_t, 2 * 512> out{};
    for (int i = 0; i < 4; ++i) platform::core::mixer_fill(out.data(), 512, 2);
    platform::sound_stop_sample(handle);
  }
  platform::headless_clear_audio_events();
  return 0;
}
