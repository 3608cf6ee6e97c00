// The game's font files (".fgf"): loaded by the platform's font loader, then measured and
// printed on a page with every character code, clipped at the page's edges.
#include <array>

#include "fuzz_support.h"
#include "platform/text.h"
#include "platform/video.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::start();
  fuzz::put_file("fuzzfont.fgf", {data, size});
  const int font = platform::text_load_font("fuzzfont.fgf");
  if (font != 0) {
    std::array<char, 256> all{};
    for (int c = 1; c < 256; ++c) all[static_cast<std::size_t>(c - 1)] = static_cast<char>(c);
    platform::text_select_font(font);
    platform::text_font_height(font);
    platform::text_font_descent(font);
    platform::text_width(all.data());
    for (int h = -1; h <= 1; ++h) {
      platform::text_set_alignment(h, h);
      platform::text_print(320, 240, all.data());
      platform::text_print(-5, 2, "Ag%");
      platform::text_print(630, 478, "Wy");
    }
    platform::text_select_font(0);
    platform::text_free_font(font);
  }
  return 0;
}
