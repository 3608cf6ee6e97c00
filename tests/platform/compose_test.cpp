// The frame composed piece by piece, only where something changed, equals the frame composed
// whole after every step of a sequence of draws: overlapping shapes, pictures cut by the
// page's edges, scrolls within the page, pages copied in, palette changes, the pointer.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless_fixture.h"
#include "platform/input.h"
#include "platform/internal.h"
#include "platform/text.h"
#include "platform/video.h"

namespace {

using namespace platform;

class compose : public platform_test::headless {
 protected:
  void SetUp() override {
    // The base fixture is set up first; the video and mouse calls work on the platform it
    // provides.
    platform_test::headless::SetUp();
    video_set_mode(video_mode::game_16);
    mouse_init();
  }
};

using step = std::function<void()>;

// Steps run in order on one screen, and each draws over what the earlier ones left. Colour, clip
// and page carry over too, which is why a step that draws on another page goes back to page 0
// before it ends.
struct draw_sequence {
  const char* name;
  std::vector<step> steps;
};

// Neighbouring bytes differ by 37 modulo 256, so the pattern repeats only after 256 bytes and a
// shifted or misplaced piece shows up. With seed 1 it starts 1, 38, 75, and byte 7 is 260 - 256 =
// 4.
std::vector<std::uint8_t> picture(int width_bytes, int rows, int seed) {
  std::vector<std::uint8_t> p(static_cast<std::size_t>(width_bytes * rows));
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(i * 37 + seed);
  return p;
}

TEST_F(compose, AFrameComposedByChangedAreasEqualsTheWholeComposition) {
  // The pictures are static so that the steps can use them without capturing anything.
  static const std::vector<std::uint8_t> small = picture(35, 44, 1);
  static const std::vector<std::uint8_t> wide = picture(60, 30, 5);
  static const std::vector<std::uint8_t> planar = picture(4 * 10, 20, 9);
  static const std::uint8_t greys[] = {10, 10, 10, 40, 40, 40, 63, 0, 0};
  const std::vector<draw_sequence> sequences = {
      {"overlapping shapes",
       {[] { video_set_colour(4); video_fill_rect(10, 10, 200, 120); },
        [] { video_set_colour(9); video_fill_rect(150, 100, 400, 300); },
        [] { video_set_colour(14); video_line(0, 479, 639, 0); },
        [] { video_set_colour(2); video_circle(320, 240, 100); },
        [] { video_set_colour(5); video_fill_circle(600, 30, 50); },
        [] { video_set_colour(1); video_box(5, 400, 630, 470); video_put_pixel(639, 479); }}},
      {"pictures at the edges",
       {[] { video_put_image4(424, 462, small.data(), 35, 44); },
        [] { video_draw_image4(620, 20, wide.data(), 60, 30); },
        [] { video_put_image4(-30, 479, wide.data(), 60, 30); },
        [] { video_draw_mono(630, 10, wide.data(), 3, 12); },
        [] { video_put_image8(300, 5, wide.data(), 40, 20); },
        [] { video_blit_planar(0, 600, 479, planar.data(), 10, 20); }}},
      {"clipped drawing and text",
       {[] { video_set_clip(100, 100, 300, 200); video_set_colour(6); video_fill_rect(0, 0, 639, 479); },
        [] { video_set_colour(11); text_print(120, 150, "Clipped words that run far past the edge"); },
        [] { video_reset_clip(); video_set_colour(13); text_print(5, 470, "Bottom line"); }}},
      {"scrolls and pages",
       {[] { video_set_colour(3); video_fill_rect(0, 0, 639, 479); video_set_colour(12); video_fill_rect(50, 50, 90, 90); },
        [] { video_copy_rect(0, 0, 0, 400, 300, 0, 16, 300 + 16); },  // scrolled down-right
        [] { video_copy_rect(0, 16, 16, 416, 316, 0, 0, 300); },      // and back
        [] { video_set_page(1); video_set_colour(7); video_fill_rect(0, 0, 639, 479); video_set_page(0); },
        [] { video_copy_rect(1, 100, 100, 200, 180, 0, 400, 460); },
        [] { video_set_page(2); video_set_colour(8); video_fill_rect(0, 0, 639, 479); video_set_page(0); }}},
      {"palette changes",
       {[] { video_set_colour(1); video_fill_rect(0, 0, 100, 100); },
        [] { palette_set(1, 3, greys); },
        [] { video_set_colour(2); video_fill_rect(300, 300, 310, 310); palette_set(3, 1, greys + 3); },
        [] { palette_reset(); }}},
      {"the pointer",
       {[] { mouse_set_visible(true); },
        [] { mouse_warp(100, 100); },
        [] { video_set_colour(10); video_fill_rect(95, 95, 105, 105); },
        [] { mouse_warp(635, 475); },
        [] { mouse_set_visible(false); },
        [] { mouse_set_visible(true); mouse_warp(0, 0); video_clear(4); }}},
  };
  for (const draw_sequence& s : sequences) {
    SCOPED_TRACE(s.name);
    video_set_mode(video_mode::game_16);
    std::vector<std::uint32_t> by_areas(640 * 480);
    std::vector<std::uint32_t> whole(640 * 480);
    // by_areas is composed whole just this once. From here on only changed areas are written into
    // it, so a change that is not reported leaves an old pixel behind for the comparison to find.
    core::compose_frame(by_areas.data());
    int n = 0;
    for (const step& draw : s.steps) {
      SCOPED_TRACE(testing::Message() << "after step " << ++n);
      draw();
      const core::frame_area a = core::changed_area();
      // The area may be empty, as when a step draws only on a hidden page.
      if (a.w > 0 && a.h > 0) {
        // The target pointer is the area's top left pixel within the full frame, and 640 is the
        // step from one row to the next. An area at x 424, y 419 starts at 419 * 640 + 424 =
        // 268584.
        core::compose_area(by_areas.data() + a.y * 640 + a.x, 640, a);
      }
      // Asked before the whole composition below, which takes up pending changes itself and would
      // hide any that compose_area left.
      EXPECT_FALSE(core::frame_changed());
      core::compose_frame(whole.data());
      // Only the first differing pixel is kept, so a bad step gives one message instead of
      // thousands. The index turns back into a position: 268584 is x 424, y 419.
      int first_difference = -1;
      for (std::size_t i = 0; i < whole.size() && first_difference < 0; ++i) {
        if (whole[i] != by_areas[i]) first_difference = static_cast<int>(i);
      }
      EXPECT_EQ(first_difference, -1) << "at x " << first_difference % 640 << ", y "
                                      << first_difference / 640;
    }
  }
}

TEST_F(compose, OnlyTheChangedPartIsComposed) {
  std::vector<std::uint32_t> frame(640 * 480);
  // Composing the whole frame first clears what the set-up changed, so the area read below belongs
  // to the picture alone.
  core::compose_frame(frame.data());
  video_put_image4(424, 462, picture(35, 44, 3).data(), 35, 44);
  const core::frame_area a = core::changed_area();
  EXPECT_EQ(a.x, 424);
  // The y passed in is the picture's bottom row, so the top is 462 - 44 + 1 = 419. The width is
  // given in bytes of two pixels each, hence 35 * 2 = 70.
  EXPECT_EQ(a.y, 419);
  EXPECT_EQ(a.w, 70);
  EXPECT_EQ(a.h, 44);
  // Drawing on a hidden page changes nothing on the screen.
  core::compose_area(frame.data() + a.y * 640 + a.x, 640, a);
  // The picture's area has just been composed, so any change reported after this drawing could
  // come only from page 1.
  video_set_page(1);
  video_fill_rect(0, 0, 639, 479);
  video_set_page(0);
  EXPECT_FALSE(core::frame_changed());
  // A palette change touches every pixel.
  palette_reset();
  const core::frame_area all = core::changed_area();
  EXPECT_EQ(all.w * all.h, 640 * 480);
}

}  // namespace
