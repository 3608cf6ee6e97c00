// Pages and drawing: clipping, bitmap anchors, the planar blit, page copies, rasterisation,
// modes, palette and the dissolve.
#include "platform/video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "platform/headless.h"
#include "platform/headless_fixture.h"
#include "platform/input.h"
#include "platform/internal.h"
#include "platform/timer.h"

namespace {

using namespace platform;
using pixel_set = std::set<std::pair<int, int>>;

// Each test runs drawing, palette or mode calls on the in-memory platform and reads the result
// back as page bytes or single pixels. The helper drawn turns a page into a set of coordinates, so
// one comparison catches missing pixels as well as stray ones. The current page, colour, clip and
// palette persist between calls, which is why the table-driven tests clear pages and reset state
// around their cases. Changing the mode puts that state back to its defaults, and the fixture does
// so before a test body runs, so a test starts on page 0 with colour 15.
class video : public platform_test::headless {
 protected:
  void SetUp() override {
    platform_test::headless::SetUp();
    video_set_mode(video_mode::game_16);
  }
};

// Every pixel of page `page` that differs from `background`.
pixel_set drawn(int page, int background = 0) {
  pixel_set s;
  const std::uint8_t* p = video_page_data(page);
  for (int y = 0; y < page_height; ++y) {
    for (int x = 0; x < page_width; ++x) {
      // The row stride stays page_width even in the 320 x 400 mode, where pixel 319,399 is still
      // looked up at 399 * page_width + 319.
      if (p[y * page_width + x] != background) s.insert({x, y});
    }
  }
  return s;
}

// Turns offsets from a centre into absolute coordinates, so a shape can be listed independently of
// where it is drawn. Repeated offsets collapse in the set.
pixel_set around(int cx, int cy, const std::vector<std::pair<int, int>>& offsets) {
  pixel_set s;
  for (auto [dx, dy] : offsets) s.insert({cx + dx, cy + dy});
  return s;
}

TEST_F(video, EveryPrimitiveStaysInsideTheClipAndThePage) {
  video_set_page(1);
  video_set_clip(8, 0, 15, 46);
  // The image is 15 bytes wide, two pixels to a byte, so it covers 30 columns. Every nibble is 7
  // because a 0 pixel would look undrawn to the helper.
  std::vector<std::uint8_t> image(15 * 30, 0x77);
  video_put_image4(3, 29, image.data(), 15, 30);
  for (const auto& [x, y] : drawn(1)) {
    ASSERT_TRUE(x >= 8 && x <= 15 && y >= 0 && y <= 29) << x << "," << y;
  }
  // The image covers x 3 to 32 and y 0 to 29. The clip's inclusive columns 8 to 15 leave 8 of
  // them, over all 30 rows.
  EXPECT_EQ(drawn(1).size(), 8u * 30u);

  video_clear(0);
  video_reset_clip();
  video_set_colour(22);
  video_fill_rect(15, 0, 640, 13);  // the prompt band reaches x 640
  pixel_set band = drawn(1);
  // Both corners are inclusive: x 15 to 639 is 625 columns once x 640 is cut off, and y 0 to 13 is
  // 14 rows.
  EXPECT_EQ(band.size(), 625u * 14u);
  EXPECT_EQ(video_page_data(1)[0 * 640 + 15], 6);  // colour 22 is 6 in the game mode
  EXPECT_TRUE(drawn(2).empty());                   // nothing spilled into the next page

  // The lambdas capture nothing, so they convert to the plain function pointer held in the table.
  struct draw_case {
    const char* name;
    void (*draw)();
  } cases[] = {
      {"box past the bottom", [] { video_box(0, 300, 639, 600); }},
      {"circle at the corner", [] { video_circle(0, 0, 25); }},
      {"filled circle at the corner", [] { video_fill_circle(639, 479, 25); }},
      {"pixels at -1 and the far corner",
       [] {
         video_put_pixel(-1, -1);
         video_put_pixel(639, 479);
       }},
      {"line off the page", [] { video_line(-50, -50, 700, 500); }},
      {"mono beyond the right edge",
       [] {
         // The width is in bytes, so this is one row of 16 pixels. From x 636 only the first four,
         // up to x 639, are on the page.
         static const std::uint8_t m[] = {0xFF, 0xFF};
         video_draw_mono(636, 10, m, 2, 1);
       }},
      {"image8 at negative x",
       [] {
         // Three pixels wide from x -2, so only the last column lands, at x 0: value 3 on the
         // bottom row y 1 and value 6 on y 0.
         static const std::uint8_t m[6] = {1, 2, 3, 4, 5, 6};
         video_put_image8(-2, 1, m, 3, 2);
       }},
  };
  for (const draw_case& c : cases) {
    SCOPED_TRACE(c.name);
    video_clear(0);
    video_set_clip(100, 100, 99, 200);  // empty: nothing may be drawn
    c.draw();
    EXPECT_TRUE(drawn(1).empty());
    video_reset_clip();
    // The same call is repeated with the full clip. Without this second half, a primitive that
    // draws nothing at all would pass the empty-clip check.
    c.draw();
    EXPECT_FALSE(drawn(1).empty());
    EXPECT_TRUE(drawn(2).empty());
  }
}

TEST_F(video, BitmapsAreAnchoredAtTheirLowerLeftCorner) {
  // The high nibble is the left pixel and the first row is the bottom one. Bytes 0x12 0x34 become
  // 1, 2, 3, 4 at y 20, 0x56 0x78 lie at y 19 and 0x9A 0xB0 at y 18.
  const std::uint8_t image4[6] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xB0};  // 2 bytes x 3 rows
  video_put_image4(10, 20, image4, 2, 3);
  struct at {
    int x, y, value;
  } expected[] = {{10, 20, 1}, {11, 20, 2}, {12, 20, 3},  {13, 20, 4}, {10, 19, 5},
                  {13, 19, 8}, {10, 18, 9}, {12, 18, 11}, {13, 18, 0}, {10, 21, 0}};
  for (const at& e : expected) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y);
    EXPECT_EQ(video_get_pixel(e.x, e.y), e.value);
  }

  std::vector<std::uint8_t> back(6);
  // Reading the rectangle back must use the same anchor, nibble order and row order as writing it,
  // so the bytes come back unchanged. Drawing them on page 2 then has to reproduce page 0.
  video_get_image4(10, 20, back.data(), 2, 3);
  EXPECT_EQ(back, std::vector<std::uint8_t>(image4, image4 + 6));
  video_set_page(2);
  video_put_image4(10, 20, back.data(), 2, 3);
  for (int y = 18; y <= 20; ++y) {
    for (int x = 10; x <= 13; ++x) {
      EXPECT_EQ(video_page_data(2)[y * 640 + x], video_page_data(0)[y * 640 + x]);
    }
  }

  // A background of 9 separates the two calls: the put variant would store the 0 nibble at 13,18,
  // while the draw variant leaves the 9 there.
  video_clear(9);
  video_draw_image4(10, 20, image4, 2, 3);
  EXPECT_EQ(video_get_pixel(13, 18), 9);  // a 0 nibble is transparent when drawing
  EXPECT_EQ(video_get_pixel(12, 18), 11);

  video_clear(0);
  const std::uint8_t mono[2] = {0x81, 0x3C};
  video_set_colour(5);
  video_draw_mono(40, 50, mono, 1, 2);
  // Bit 7 is the leftmost pixel. 0x81 sets bits 7 and 0, giving x 40 and 47 on the bottom row, and
  // 0x3C sets bits 5 to 2, giving x 42 to 45 one row higher.
  EXPECT_EQ(drawn(2), (pixel_set{{40, 50}, {47, 50}, {42, 49}, {43, 49}, {44, 49}, {45, 49}}));
  EXPECT_EQ(video_get_pixel(40, 50), 5);

  video_clear(0);
  const std::uint8_t image8[6] = {1, 2, 3, 4, 5, 6};
  video_put_image8(0, 1, image8, 3, 2);
  EXPECT_EQ(video_get_pixel(0, 1), 1);
  EXPECT_EQ(video_get_pixel(2, 0), 6);
}

TEST_F(video, PlanarLinesGiveTheColourOfTheirFourPlanes) {
  // Pixels 0, 1, 2, 4, 8, 15, 6, 9 from plane bytes (bit 7 is the leftmost pixel).
  const std::vector<int> colours = {0, 1, 2, 4, 8, 15, 6, 9};
  std::uint8_t group[4] = {};
  for (int i = 0; i < 8; ++i) {
    for (int p = 0; p < 4; ++p) {
      // Bit p of a colour goes to plane byte p, at the bit of its pixel. Colour 6 at index 6 sets
      // 0x02 in planes 1 and 2; plane 0 collects colours 1, 15 and 9 as 0x40, 0x04 and 0x01.
      if (colours[static_cast<std::size_t>(i)] & (1 << p)) group[p] |= 0x80 >> i;
    }
  }
  // Second line: all colour 1.
  std::vector<std::uint8_t> two_lines = {group[0], group[1], group[2], group[3], 0xFF, 0, 0, 0};

  // The page to blit to is passed explicitly and differs from the active page in two cases, so a
  // blit that followed the active page would fail.
  struct planar_case {
    const char* name;
    int page, active, x, bottom;
  } cases[] = {{"page 0, page 1 active", 0, 1, 8, 100},
               {"page 1, page 0 active", 1, 0, 8, 100},
               {"x 13 taken as 8", 0, 0, 13, 100},
               {"bottom 0 skips the second line", 0, 0, 8, 0}};
  for (const planar_case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int p = 0; p < page_count; ++p) {
      video_set_page(p);
      video_clear(0);
    }
    video_set_page(c.active);
    video_set_clip(0, 0, 0, 0);  // the blit ignores the clip
    video_blit_planar(c.page, c.x, c.bottom, two_lines.data(), 1, 2);
    const std::uint8_t* page = video_page_data(c.page);
    // The offset is 8 for every case, including the one called with x 13, because x is rounded
    // down to a multiple of 8.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(page[c.bottom * 640 + 8 + i], colours[i]);
    if (c.bottom > 0) {
      EXPECT_EQ(page[(c.bottom - 1) * 640 + 8], 1);
    }
    // The first line shows 7 pixels, since its colour 0 pixel equals the background, and the
    // second adds 8. With bottom 0 the second line would lie at y -1 and is dropped.
    EXPECT_EQ(drawn(c.page).size(), c.bottom > 0 ? 15u : 7u);
  }
  std::vector<std::uint8_t> wide(80 * 4, 0xFF);  // 80 groups from x 8: group 79 is off the page
  video_blit_planar(2, 8, 5, wide.data(), 80, 1);
  // 80 groups are 640 pixels, and starting at x 8 leaves room for 632. The count also relies on
  // page 2 having been cleared in the last case and not drawn on since.
  EXPECT_EQ(drawn(2, 0).size(), 632u);
  EXPECT_EQ(video_page_data(2)[5 * 640 + 639], 15);

  // The game's source offset: source line 2 of a buffer whose bottom line is 1 is buffer line 1.
  std::vector<std::uint8_t> buffer = {0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0x80};
  int bottom_line = 1, source_line = 2;
  video_set_page(3);
  video_clear(0);
  video_blit_planar(3, 0, 50, buffer.data() + (source_line - bottom_line) * 4, 1, 2);
  EXPECT_EQ(video_page_data(3)[50 * 640], 1);
  EXPECT_EQ(video_page_data(3)[49 * 640], 8);
}

TEST_F(video, PageCopiesMatchACopyThroughATemporary) {
  auto fill_pattern = [] {
    std::vector<std::uint8_t> line(640 * 4);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        video_set_colour((y * 640 + x) % 16);
        video_put_pixel(x, y);
      }
    }
  };
  // The target x, y is where the lower left corner of the source, x1 and y2, ends up. Source
  // corners are inclusive.
  struct copy_case {
    const char* name;
    int from, x1, y1, x2, y2, to, x, y;
  } cases[] = {
      {"down by 47", 0, 8, 17, 631, 313, 0, 8, 360},
      {"up by 47", 0, 8, 64, 631, 360, 0, 8, 313},
      {"left by 56", 0, 64, 17, 631, 360, 0, 8, 360},
      {"right by 8", 0, 8, 17, 623, 360, 0, 16, 360},
      {"page 1 to page 0", 1, 100, 0, 200, 281, 0, 100, 281 + 17 + 47},
      {"half off the screen", 0, 0, 0, 99, 99, 0, 600, 450},
  };
  for (const copy_case& c : cases) {
    SCOPED_TRACE(c.name);
    video_set_page(0);
    fill_pattern();
    video_set_page(1);
    fill_pattern();
    video_set_page(1);
    video_set_colour(3);
    // Marks page 1 inside the area that the page 1 to page 0 case copies, so a copy that read the
    // wrong page would give a different result.
    video_fill_rect(150, 100, 160, 110);
    // Both pages are saved before the call. Building the expected result from this untouched
    // source models a copy whose overlapping areas do not overwrite pixels still to be read.
    std::vector<std::uint8_t> from(video_page_data(c.from), video_page_data(c.from) + 640 * 480);
    std::vector<std::uint8_t> expected(video_page_data(c.to), video_page_data(c.to) + 640 * 480);
    for (int sy = c.y1; sy <= c.y2; ++sy) {
      for (int sx = c.x1; sx <= c.x2; ++sx) {
        // Rows are counted up from the bottom. When moving down by 47, source row 313 goes to 360
        // and source row 17 to 64.
        int dx = c.x + (sx - c.x1), dy = c.y - (c.y2 - sy);
        // Target pixels off the page are dropped, not wrapped to the next row: in the last case
        // columns 600 to 699 are asked for and 600 to 639 are kept.
        if (dx >= 0 && dx < 640 && dy >= 0 && dy < 480) {
          expected[static_cast<std::size_t>(dy * 640 + dx)] =
              from[static_cast<std::size_t>(sy * 640 + sx)];
        }
      }
    }
    video_copy_rect(c.from, c.x1, c.y1, c.x2, c.y2, c.to, c.x, c.y);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), video_page_data(c.to)));
  }
}

TEST_F(video, RasterisationGivesExactPixelSets) {
  // Expected sets are complete, so an extra pixel fails too. The dashed line's pixels at 1, 3, 5,
  // 7 and 9 fit a pattern read from its top bit down, as 0x5555 begins 0, 1, 0, 1.
  struct shape_case {
    const char* name;
    void (*draw)();
    pixel_set expected;
  } cases[] = {
      {"circle radius 0", [] { video_circle(50, 50, 0); }, {{50, 50}}},
      {"circle radius 1", [] { video_circle(50, 50, 1); },
       around(50, 50, {{1, 0}, {-1, 0}, {0, 1}, {0, -1}})},
      {"circle radius 3", [] { video_circle(50, 50, 3); },
       around(50, 50,
              {{3, 0},
               {-3, 0},
               {0, 3},
               {0, -3},
               {3, 1},
               {3, -1},
               {-3, 1},
               {-3, -1},
               {1, 3},
               {-1, 3},
               {1, -3},
               {-1, -3},
               {2, 2},
               {2, -2},
               {-2, 2},
               {-2, -2}})},
      {"negative radius", [] { video_circle(50, 50, -1); }, {}},
      {"filled radius 1", [] { video_fill_circle(50, 50, 1); },
       around(50, 50, {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}})},
      {"dashed 0x5555",
       [] { video_dashed_line(0, 0, 9, 0, 0x5555); },
       {{1, 0}, {3, 0}, {5, 0}, {7, 0}, {9, 0}}},
      {"box 1 x 1", [] { video_box(5, 5, 5, 5); }, {{5, 5}}},
      {"box 2 x 2", [] { video_box(5, 5, 6, 6); }, {{5, 5}, {6, 5}, {5, 6}, {6, 6}}},
      {"reversed box", [] { video_box(6, 5, 5, 6); }, {}},
      {"reversed fill", [] { video_fill_rect(5, 6, 6, 5); }, {}},
      {"vertical line", [] { video_line(3, 7, 3, 4); }, {{3, 4}, {3, 5}, {3, 6}, {3, 7}}},
  };
  for (const shape_case& c : cases) {
    SCOPED_TRACE(c.name);
    video_clear(0);
    c.draw();
    EXPECT_EQ(drawn(0), c.expected);
  }

  video_clear(0);
  video_fill_circle(100, 100, 5);
  // Half the width of each row, indexed by its distance from the centre row. At distance 3 it is
  // 4, so x 96 to 104 is filled and 95 and 105 are not.
  const int half[] = {5, 5, 5, 4, 3, 2};
  for (int d = -5; d <= 5; ++d) {
    SCOPED_TRACE(d);
    int m = half[d < 0 ? -d : d];
    EXPECT_EQ(video_get_pixel(100 - m, 100 + d), 15);
    EXPECT_EQ(video_get_pixel(100 - m - 1, 100 + d), 0);
    EXPECT_EQ(video_get_pixel(100 + m, 100 + d), 15);
    EXPECT_EQ(video_get_pixel(100 + m + 1, 100 + d), 0);
  }

  for (auto [x2, y2] : {std::pair{27, 16}, std::pair{0, 0}}) {
    video_clear(0);
    // The second pass swaps the ends of the same line, so both drawing directions are covered.
    int x1 = x2 == 0 ? 27 : 0, y1 = x2 == 0 ? 16 : 0;
    video_line(x1, y1, x2, y2);
    pixel_set s = drawn(0);
    // The line spans 27 columns and 16 rows, so x is the longer axis and each column from 0 to 27
    // holds one pixel.
    EXPECT_EQ(s.size(), 28u);
    EXPECT_TRUE(s.count({0, 0}) && s.count({27, 16}));
  }
}

TEST_F(video, AModeChangeClearsTheScreenStateButKeepsTheKeyboard) {
  video_set_mode(video_mode::intro_256);
  EXPECT_EQ(video_width(), 640);
  video_set_colour(22);
  video_put_pixel(1, 1);
  EXPECT_EQ(video_get_pixel(1, 1), 22);  // 256 colours keep the whole value
  // From here on the test dirties page, clip, palette, mouse and keyboard, so that each check
  // after the mode change has something to undo or, for the key, to keep.
  video_set_page(3);
  video_fill_rect(0, 0, 10, 10);
  video_set_clip(0, 0, 5, 5);
  std::uint8_t grey[3] = {9, 9, 9};
  palette_set(0, 1, grey);
  mouse_init();
  mouse_set_visible(true);
  headless_push_key('k', 0);
  headless_set_button(1, true);
  EXPECT_TRUE(key_waiting());

  video_set_mode(video_mode::game_16);
  for (int p = 0; p < page_count; ++p) EXPECT_TRUE(drawn(p).empty());
  EXPECT_EQ(video_page(), 0);
  EXPECT_EQ(video_colour(), 15);
  std::uint8_t rgb[3];
  palette_get(0, 1, rgb);
  // Entry 1 had red 9, so reading 0 shows that the default palette is back.
  EXPECT_EQ(rgb[0], 0);
  EXPECT_FALSE(mouse_visible());
  int x, y, a, s;
  EXPECT_EQ(mouse_take_presses(1, x, y), 0);
  EXPECT_EQ(mouse_state(x, y), 0);
  EXPECT_TRUE(key_poll(a, s));
  EXPECT_EQ(a, 'k');
  video_fill_rect(600, 470, 639, 479);  // the clip is the whole screen again
  EXPECT_EQ(video_get_pixel(639, 479), 15);

  video_set_mode(video_mode::text);
  EXPECT_EQ(video_width(), 0);
  // Text mode has no pixels: drawing is ignored and reads give 0. The same calls work again once a
  // graphics mode returns.
  video_fill_rect(0, 0, 10, 10);
  EXPECT_EQ(video_get_pixel(5, 5), 0);
  video_set_mode(video_mode::game_16);
  video_fill_rect(0, 0, 10, 10);
  EXPECT_EQ(video_get_pixel(5, 5), 15);

  video_set_mode(video_mode::eyes_256);
  EXPECT_EQ(video_width(), 320);
  EXPECT_EQ(video_height(), 400);
  video_put_pixel(319, 399);
  // Column 320 is outside this mode's width and must be dropped, although the stored row has room
  // for it.
  video_put_pixel(320, 0);
  EXPECT_EQ(drawn(0), (pixel_set{{319, 399}}));
}

TEST_F(video, ThePaletteMasksComponentsAndResetsToTheGameColours) {
  std::vector<std::uint8_t> all(768);
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(i * 7);
  palette_set(0, 256, all.data());
  std::vector<std::uint8_t> back(768);
  palette_get(0, 256, back.data());
  // Only the low six bits of a component are kept: byte 10 is written as 70 and read back as 6.
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(back[i], all[i] & 63);
  std::uint8_t high[6] = {64, 255, 63, 1, 2, 3};
  palette_set(255, 2, high);  // entry 256 is ignored
  palette_get(255, 1, back.data());
  EXPECT_EQ(back[0], 0);
  EXPECT_EQ(back[1], 63);
  EXPECT_EQ(back[2], 63);
  palette_reset();
  palette_get(0, 16, back.data());
  // Three bytes per entry, so bytes 18 to 20 are entry 6 and bytes 45 to 47 are entry 15.
  EXPECT_EQ(std::vector<std::uint8_t>(back.begin() + 18, back.begin() + 21),
            (std::vector<std::uint8_t>{42, 21, 0}));  // brown
  EXPECT_EQ(std::vector<std::uint8_t>(back.begin() + 45, back.begin() + 48),
            (std::vector<std::uint8_t>{63, 63, 63}));
}

std::int64_t dissolve_start = 0;
std::vector<std::uint8_t> halfway;
void snapshot_after_ten_batches() {
  // The dissolve spends 15 ms on a batch, so 150 ms is the end of the tenth. The emptiness check
  // keeps the first snapshot if the callback runs again within that millisecond.
  if (clock_ms() - dissolve_start == 150 && halfway.empty()) {
    halfway.assign(video_page_data(0), video_page_data(0) + 640 * 480);
  }
}

TEST_F(video, TheDissolveFillsPageZeroInAFixedOrder) {
  std::vector<std::vector<std::uint8_t>> runs;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    video_set_page(1);
    video_clear(4);
    video_set_page(0);
    video_clear(7);
    // Without this the second run would keep the first run's snapshot, and the final comparison
    // would compare it with itself.
    halfway.clear();
    int id = timer_add(1000, snapshot_after_ten_batches);
    dissolve_start = clock_ms();
    video_dissolve(0, 3);
    timer_remove(id);
    // A page has 640 * 480 / 64 = 4800 blocks, which at 150 a batch makes 32 batches.
    EXPECT_EQ(clock_ms() - dissolve_start, 32 * 15);
    EXPECT_TRUE(drawn(0).empty());
    EXPECT_EQ(drawn(1, 4).size(), 0u);
    ASSERT_EQ(halfway.size(), 640u * 480u);
    auto cleared = std::count(halfway.begin(), halfway.end(), 0);
    EXPECT_EQ(cleared, 10 * 150 * 64);  // 10 batches of 150 blocks of 8 x 8
    runs.push_back(halfway);
  }
  // Equal counts alone would allow different blocks, so the two half-finished pages are compared
  // byte by byte.
  EXPECT_TRUE(runs[0] == runs[1]);
}

TEST_F(video, TheComposedFrameWidensSixBitComponents) {
  const std::uint8_t rgb[9] = {0, 32, 63, 63, 0, 32, 32, 63, 0};
  palette_set(1, 3, rgb);
  for (int c = 1; c <= 3; ++c) {
    video_set_colour(c);
    video_put_pixel(c, 0);
  }
  std::vector<std::uint32_t> frame(640 * 480);
  core::compose_frame(frame.data());
  // The layout is alpha, red, green, blue from the top byte. Widening repeats the top bits at the
  // bottom: 32 becomes 32 * 4 + 32 / 16 = 130, or 0x82.
  EXPECT_EQ(frame[1], 0xFF0082FFu);  // 0 -> 0, 32 -> 130, 63 -> 255
  EXPECT_EQ(frame[2], 0xFFFF0082u);
  EXPECT_EQ(frame[3], 0xFF82FF00u);
  EXPECT_EQ(frame[4], 0xFF000000u);
  video_set_mode(video_mode::eyes_256);
  video_set_colour(3);
  video_put_pixel(319, 399);
  core::compose_frame(frame.data());
  // The 320 x 400 picture fills the 640 x 480 frame, so source column 319 covers x 638 and 639,
  // while x 637 belongs to the black column 318. The mode change also replaced the entry 3 set
  // above.
  EXPECT_EQ(frame[479 * 640 + 639], 0xFF00AAAAu);  // stretched: the default colour 3
  EXPECT_EQ(frame[479 * 640 + 637], 0xFF000000u);
}

}  // namespace
