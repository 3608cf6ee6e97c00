// FLI/FLC animations: opened by the platform's player and played frame by frame (at most 64
// frames of an input, so that a huge frame count cannot stall the run).
#include "fuzz_support.h"
#include "platform/picture.h"
#include "platform/video.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::start();
  fuzz::put_file("fuzzanim.flc", {data, size});
  platform::video_set_mode(platform::video_mode::intro_256);
  if (platform::flic_player* flic = platform::flic_open("fuzzanim.flc", platform::file_area::game)) {
    const int frames = platform::flic_frame_count(flic);
    for (int i = 0; i < frames + 1 && i < 64; ++i) {
      if (!platform::flic_next_frame(flic, i % 2 == 0 ? 0 : 100, i % 3 == 0 ? 0 : 50)) break;
    }
    platform::flic_close(flic);
  }
  return 0;
}
