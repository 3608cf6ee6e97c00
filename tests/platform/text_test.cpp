// Fonts: loading and refusing files, selection, widths with escapes, alignment.
#include "platform/text.h"

#include <gtest/gtest.h>

#include "platform/headless_fixture.h"
#include "platform/video.h"

namespace {

using namespace platform;

// Writes small font files into the data directory, loads them through the text functions, and
// checks handles, widths and the pixels that printing leaves on page 0. The glyphs are solid
// blocks of known size, so every expected position can be worked out from the font's numbers.
// SetUp picks a 640 x 480 mode after the base fixture has started the platform, since printing and
// ink_box work on its page.
class text : public platform_test::headless {
 protected:
  void SetUp() override {
    platform_test::headless::SetUp();
    video_set_mode(video_mode::game_16);
  }
  // A font of cells A x B bytes; every glyph w x h, its first `ink_rows` rows solid.
  void make_font(const char* name, int a, int b, int w, int h, int ink_rows, int cut = 0) {
    int cell = a * b;
    // Two bytes of cell size, 96 widths from offset 2 and 96 heights from offset 98 make 194
    // bytes, followed by one cell for each of the 96 glyphs.
    std::string f(static_cast<std::size_t>(194 + 96 * cell), '\0');
    f[0] = static_cast<char>(a);
    f[1] = static_cast<char>(b);
    // Rows take whole bytes: a glyph 9 wide needs 2 bytes a row.
    int row_bytes = (w + 7) / 8;
    for (int c = 0; c < 96; ++c) {
      f[static_cast<std::size_t>(2 + c)] = static_cast<char>(w);
      f[static_cast<std::size_t>(98 + c)] = static_cast<char>(h);
      for (int r = 0; r < ink_rows && r * row_bytes < cell; ++r) {
        for (int x = 0; x < w; ++x) {
          // The leftmost pixel is the highest bit of its byte.
          f[static_cast<std::size_t>(194 + c * cell + r * row_bytes + x / 8)] |=
              static_cast<char>(0x80 >> (x % 8));
        }
      }
    }
    f.resize(f.size() - static_cast<std::size_t>(cut));
    platform_test::write_bytes(data + "/" + name, f);
  }
  // The ink bounding box on page 0.
  void ink_box(int& left, int& top, int& right, int& bottom) {
    // On an empty page these values remain, with left greater than right.
    left = top = 10000;
    right = bottom = -1;
    const std::uint8_t* p = video_page_data(0);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        // Colour 0 does not count as ink, so the text must be printed in another colour to be
        // found.
        if (p[y * 640 + x]) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
      }
    }
  }
};

TEST_F(text, FontsAreRefusedWhenShortOrAGlyphOverflowsItsCell) {
  // The glyph fills its cell exactly: 2 bytes by 8 rows is 16, the largest that is accepted.
  make_font("good.fgf", 2, 8, 9, 8, 8);
  make_font("short.fgf", 2, 8, 9, 8, 8, 1);
  make_font("overflow.fgf", 2, 8, 9, 9, 8);  // 2 x 9 bytes in a cell of 16
  // All but one of the 290 bytes are cut off, so even the two size bytes are incomplete.
  make_font("tiny.fgf", 1, 1, 1, 1, 1, 194 + 96 - 1);
  EXPECT_GE(text_load_font("good.fgf"), 2);
  EXPECT_EQ(text_load_font("short.fgf"), 0);
  EXPECT_EQ(text_load_font("overflow.fgf"), 0);
  EXPECT_EQ(text_load_font("tiny.fgf"), 0);
  EXPECT_EQ(text_load_font("missing.fgf"), 0);
}

TEST_F(text, SelectionKeepsTheCurrentFontForUnknownHandlesAndFreeingFallsBack) {
  make_font("f.fgf", 2, 8, 9, 8, 8);
  EXPECT_EQ(text_selected_font(), builtin_font);
  std::vector<int> handles;
  // Loading the same file again takes a new slot each time, so one file is enough to fill the
  // table.
  for (int i = 0; i < 31; ++i) {
    int h = text_load_font("f.fgf");
    ASSERT_NE(h, 0) << i;
    handles.push_back(h);
  }
  EXPECT_EQ(text_load_font("f.fgf"), 0);  // 31 fonts at once
  text_select_font(handles[3]);
  text_select_font(0);
  EXPECT_EQ(text_selected_font(), handles[3]);
  text_free_font(handles[5]);
  // A freed handle is treated like an unknown one, and the selection stays.
  text_select_font(handles[5]);
  EXPECT_EQ(text_selected_font(), handles[3]);
  text_free_font(handles[3]);
  EXPECT_EQ(text_selected_font(), builtin_font);
  // The built-in font must survive both calls, since it is selected and measured afterwards.
  text_free_font(builtin_font);
  text_free_all_fonts();
  text_select_font(builtin_font);
  EXPECT_EQ(text_selected_font(), builtin_font);
  EXPECT_EQ(text_width("Hit any key to Start"), 20 * 8);  // 8 x 16 cells
  EXPECT_EQ(text_font_height(builtin_font), 16);
  EXPECT_EQ(text_font_descent(builtin_font), 2);
}

// Byte 0x7F and the byte after it add no width, nor do control bytes or bytes from 0x80 up. Only
// the first 256 bytes are measured, so 300 letters of width 6 give 1536.
TEST_F(text, WidthsCountOnlyPrintedGlyphsAndAColourEscapeOutlivesThePrint) {
  make_font("w.fgf", 1, 8, 6, 8, 8);
  text_select_font(text_load_font("w.fgf"));
  struct width_case {
    const char* name;
    std::string text;
    int width;
  } cases[] = {
      {"plain", "AB", 12},
      {"underline escapes", "A\x7F_B\x7F_C", 18},
      {"colour escape",
       "A\x7F\x05"
       "B",
       12},
      {"control and high bytes",
       "A\x01\x80"
       "B",
       12},
      {"only 256 bytes", std::string(300, 'x'), 256 * 6},
      {"escape at the end", "A\x7F", 6},
  };
  for (const width_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text_width(c.text.c_str()), c.width);
  }
  video_set_colour(0);
  text_set_alignment(-1, 1);
  // The literal is split because B is a hex digit and would otherwise be read as part of the
  // escape.
  text_print(100, 100,
             "A\x7F\x05"
             "B");
  // The escape changes the drawing colour itself, so it is still 5 after the print.
  EXPECT_EQ(video_colour(), 5);
  EXPECT_EQ(video_get_pixel(100, 100), 0);  // "A" in colour 0
  EXPECT_EQ(video_get_pixel(106, 100), 5);  // "B" in colour 5
  video_set_colour(3);
  text_print(200, 200, "\x7F_A");
  // With the top at 200 and glyphs 8 rows high, row 208 is the first below them; the line spans
  // the full glyph width, 200 to 205.
  EXPECT_EQ(video_get_pixel(200, 208), 3);  // the underline below the baseline
  EXPECT_EQ(video_get_pixel(205, 208), 3);
}

// The glyph is 6 wide, so x = 100 puts its left edge at 100, 97 or 94. Vertically, 1 puts the top
// row at y, and -1 puts the last inked row at y: 46 + 4 = 50. The two blank rows below the ink are
// the descent.
TEST_F(text, AlignmentPlacesTheInkOfA) {
  make_font("a.fgf", 1, 8, 6, 7, 5);  // "A" 7 rows, the bottom 2 blank
  int font = text_load_font("a.fgf");
  text_select_font(font);
  EXPECT_EQ(text_font_height(font), 7);
  EXPECT_EQ(text_font_descent(font), 2);
  struct align_case {
    int h, v, left, top;
  } cases[] = {{-1, -1, 100, 46}, {0, -1, 97, 46}, {1, -1, 94, 46},
               {-1, 1, 100, 50},  {0, 1, 97, 50},  {1, 1, 94, 50},
               {-1, 0, 100, 47},  {0, 0, 97, 47},  {1, 0, 94, 47}};
  for (const align_case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << "," << c.v);
    // The ink box covers the whole page, so the previous case must be wiped first.
    video_clear(0);
    text_set_alignment(c.h, c.v);
    text_print(100, 50, "A");
    int l, t, r, b;
    ink_box(l, t, r, b);
    EXPECT_EQ(l, c.left);
    EXPECT_EQ(t, c.top);
    EXPECT_EQ(r, c.left + 5);
    EXPECT_EQ(b, c.top + 4);
  }
  video_clear(0);
  text_set_alignment(-1, 1);
  text_print(-10, 0, "AAAA");  // starts left of the screen: clipped, nothing wraps
  int l, t, r, b;
  ink_box(l, t, r, b);
  EXPECT_EQ(l, 0);
  // Four glyphs of 6 from -10 end at column 13; ink wrapped to the right edge would make this
  // larger.
  EXPECT_EQ(r, 13);
}

}  // namespace
