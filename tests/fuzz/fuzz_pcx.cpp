// PCX pictures (".pcx" and the charts' ".tab"): the header query and the display with and
// without the file's palette, placed inside the screen, across its edges and centred by its
// own size as the charts are.
#include "fuzz_support.h"
#include "platform/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::start();
  fuzz::put_file("fuzzpic.pcx", {data, size});
  int width = 0, height = 0;
  if (platform::pcx_size("fuzzpic.pcx", width, height) == platform::picture_result::ok) {
    platform::pcx_show("fuzzpic.pcx", 0, 0, true);
    platform::pcx_show("fuzzpic.pcx", 600, 450, false);
    platform::pcx_show("fuzzpic.pcx", -30, -20, false);
    platform::pcx_show("fuzzpic.pcx", 320 - width / 2, 240 - height / 2, false);
  }
  return 0;
}
