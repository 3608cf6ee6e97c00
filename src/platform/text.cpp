// Fonts of the game's format, loaded whole and checked; text with colour and underline escapes.
#include "platform/text.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "platform/internal.h"
#include "platform/video.h"

namespace platform {

namespace {

constexpr int font_slots = 32;  // handles 1..32; 1 is the built-in font
// Counts bytes read, escapes included, not glyphs drawn.
constexpr int max_text = 256;
constexpr int escape = 127;

struct font {
  bool loaded;
  int cell;  // bytes of one glyph cell
  // In pixels, indexed by character code minus 32.
  std::array<std::uint8_t, 96> widths, heights;
  std::vector<std::uint8_t> cells;
  int height;   // rows of "A"
  int descent;  // blank rows at the bottom of "A"
};

// One extra entry lets a handle index the array directly; entry 0 stays unloaded.
std::array<font, font_slots + 1> fonts{};
int selected = builtin_font;
// Horizontal: x is the left edge (-1), the centre (0) or just past the right edge (1). Vertical: y
// is the baseline row (-1), the middle (0) or the top row (1).
int align_h = -1, align_v = -1;

// Parses a font file; false (with the reason) when it is short or a glyph overflows its cell.
bool parse_font(const std::vector<std::uint8_t>& file, font& out, const char* name) {
  if (file.size() < 2) {
    std::fprintf(stderr, "font %s: too short\n", name);
    return false;
  }
  int cell = file[0] * file[1];
  // 194 is 2 size bytes plus 96 widths and 96 heights. Size bytes 2 and 16 make a 32-byte cell, so
  // the file needs 194 + 3072 = 3266 bytes.
  std::size_t need = 194 + static_cast<std::size_t>(96) * cell;
  if (file.size() < need) {
    std::fprintf(stderr, "font %s: %zu bytes, its glyph table needs %zu\n", name, file.size(),
                 need);
    return false;
  }
  // Filled in a local, so a rejected file leaves the caller's slot as it was.
  font f{};
  f.cell = cell;
  for (int c = 0; c < 96; ++c) {
    f.widths[static_cast<std::size_t>(c)] = file[static_cast<std::size_t>(2 + c)];
    f.heights[static_cast<std::size_t>(c)] = file[static_cast<std::size_t>(98 + c)];
    // Rows are padded to whole bytes: 9 pixels wide and 16 high takes 2 * 16 = 32 bytes. The check
    // below keeps the reads in text_print inside the glyph's own cell.
    int bytes =
        (f.widths[static_cast<std::size_t>(c)] + 7) / 8 * f.heights[static_cast<std::size_t>(c)];
    if (bytes > cell) {
      std::fprintf(stderr, "font %s: glyph %d does not fit its cell\n", name, c + 32);
      return false;
    }
  }
  f.cells.assign(file.begin() + 194, file.begin() + static_cast<std::ptrdiff_t>(need));
  constexpr int a = 'A' - 32;
  int w = f.widths[a], h = f.heights[a], row_bytes = (w + 7) / 8;
  f.height = h;
  f.descent = 0;
  // Counts from the bottom row up to the first row with ink; an entirely blank "A" gives a descent
  // equal to its height.
  for (int r = h - 1; r >= 0; --r) {
    bool blank = true;
    for (int b = 0; b < row_bytes; ++b) {
      if (f.cells[static_cast<std::size_t>(a * cell + r * row_bytes + b)]) blank = false;
    }
    if (!blank) break;
    ++f.descent;
  }
  f.loaded = true;
  out = std::move(f);
  return true;
}

const font& current_font() {
  const font& f = fonts[static_cast<std::size_t>(selected)];
  return f.loaded ? f : fonts[builtin_font];
}

bool known(int handle) {
  return handle >= 1 && handle <= font_slots && fonts[static_cast<std::size_t>(handle)].loaded;
}

// Walks the printable glyphs of a text: calls `glyph`(character, underlined) for each, and
// sets the colour at each colour escape when `apply_colour` is set.
template <typename Glyph>
void walk(const char* text, bool apply_colour, Glyph&& glyph) {
  if (!text) return;
  bool underline = false;
  int n = 0;
  while (n < max_text && text[n]) {
    auto c = static_cast<unsigned char>(text[n++]);
    if (c == escape) {
      if (n >= max_text || !text[n]) break;  // a 127 at the end ends the text
      // An escape takes two bytes. Since '_' toggles the underline, its code, 95, cannot be chosen
      // as a colour here.
      auto e = static_cast<unsigned char>(text[n++]);
      if (e == '_') {
        underline = !underline;
      } else if (apply_colour) {
        // This sets the drawing colour itself, so the last colour escape stays in force after the
        // text.
        video_set_colour(e);
      }
      continue;
    }
    // Skipped bytes add no width, and the glyph index c - 32 stays within 0 to 94.
    if (c < 32 || c > 126) continue;
    glyph(c, underline);
  }
}

}  // namespace

namespace core {

void text_reset_all() {
  fonts = {};
  parse_font(builtin_font_file(), fonts[builtin_font], "built-in");
  selected = builtin_font;
  align_h = -1;
  align_v = -1;
}

}  // namespace core

int text_load_font(const char* name) {
  // This has to come before a slot is filled, because the reset empties all of them.
  if (!fonts[builtin_font].loaded) core::text_reset_all();
  std::vector<std::uint8_t> file;
  if (!file_load(name, file)) return 0;
  // The lowest free slot is taken, so a freed handle can later name a different font.
  for (int h = 2; h <= font_slots; ++h) {
    font& slot = fonts[static_cast<std::size_t>(h)];
    if (slot.loaded) continue;
    if (!parse_font(file, slot, name)) return 0;
    return h;
  }
  std::fprintf(stderr, "font %s: no free font slot\n", name);
  return 0;
}

void text_free_font(int handle) {
  if (handle <= builtin_font || !known(handle)) return;
  fonts[static_cast<std::size_t>(handle)] = {};
  // Keeps the selection on a loaded font.
  if (selected == handle) selected = builtin_font;
}

void text_free_all_fonts() {
  for (int h = 2; h <= font_slots; ++h) text_free_font(h);
}

void text_select_font(int handle) {
  if (known(handle)) selected = handle;
}

int text_selected_font() { return selected; }

void text_set_alignment(int horizontal, int vertical) {
  align_h = horizontal < 0 ? -1 : (horizontal > 0 ? 1 : 0);
  align_v = vertical < 0 ? -1 : (vertical > 0 ? 1 : 0);
}

int text_width(const char* text) {
  const font& f = current_font();
  int w = 0;
  // Colour escapes are not applied here, so measuring changes no drawing state.
  walk(text, false, [&](unsigned char c, bool) { w += f.widths[c - 32]; });
  return w;
}

void text_print(int x, int y, const char* text) {
  if (!core::drawing_enabled() || !text) return;
  const font& f = current_font();
  int width = text_width(text);
  // For x = 100 and a width of 40 the text starts at 100, 80 or 60.
  int left = align_h < 0 ? x : (align_h == 0 ? x - width / 2 : x - width);
  // On the baseline, height 16, descent 3 and y = 100 give top = 88; the last inked row of "A" is
  // row 12, at 100, and the underline falls on 101.
  int top = align_v < 0 ? y - (f.height - 1 - f.descent) : (align_v == 0 ? y - f.height / 2 : y);
  int underline_row = top + f.height - f.descent;  // the row below the baseline
  walk(text, true, [&](unsigned char c, bool underline) {
    int g = c - 32;
    int w = f.widths[static_cast<std::size_t>(g)], h = f.heights[static_cast<std::size_t>(g)];
    int row_bytes = (w + 7) / 8;
    const std::uint8_t* cell = f.cells.data() + static_cast<std::ptrdiff_t>(g) * f.cell;
    for (int r = 0; r < h; ++r) {
      for (int col = 0; col < w; ++col) {
        // The highest bit is the leftmost pixel: column 9 tests 0x40 in the row's second byte.
        if (cell[r * row_bytes + col / 8] & (0x80 >> (col % 8)))
          core::draw_point(left + col, top + r);
      }
    }
    if (underline) {
      for (int col = 0; col < w; ++col) core::draw_point(left + col, underline_row);
    }
    left += w;
  });
  // The points drawn above count as a change to the shown page only once this call is made.
  core::finish_drawing();
}

int text_font_height(int handle) {
  return known(handle) ? fonts[static_cast<std::size_t>(handle)].height : 0;
}

int text_font_descent(int handle) {
  return known(handle) ? fonts[static_cast<std::size_t>(handle)].descent : 0;
}

}  // namespace platform
