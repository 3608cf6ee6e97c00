// The font builder: rasterises the system's DejaVu faces with FreeType into game font files;
// a glyph sheet drawn by hand replaces the rasterised glyphs of its font.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "pic.h"

#ifndef DEJAVU_DIR
#define DEJAVU_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace pictures {

namespace {

struct font_recipe {
  const char* file;
  const char* face;
  int pixels;
};

// One pixel size per font; the sizes keep every text the screens print inside its place.
constexpr font_recipe font_recipes[] = {
    {"small11.fgf", "DejaVuSansCondensed.ttf", 8},
    {"message.fgf", "DejaVuSansCondensed-Bold.ttf", 12},
    {"fixmess.fgx", "DejaVuSansMono.ttf", 12},
    {"clasic12.fgf", "DejaVuSerifCondensed.ttf", 12},
    {"ironvl.fgf", "DejaVuSansCondensed-Bold.ttf", 9},
    {"simple09.fgf", "DejaVuSans.ttf", 9},
    {"block05.fgf", "DejaVuSansCondensed-Bold.ttf", 7},
    {"regal18.fgf", "DejaVuSerifCondensed-Bold.ttf", 17},
    {"conq18.fgf", "DejaVuSerif-Bold.ttf", 18},
};

struct glyph {
  int width = 0;                 // advance including the space after the glyph
  int left = 0, top = 0;         // ink offset from the origin, rows above the baseline
  int ink_w = 0, ink_h = 0;
  std::vector<std::uint8_t> ink;  // ink_w x ink_h, 1 = set
};

// A font as the file holds it: every glyph `height` rows of `width` pixels, 1 = ink.
struct font_image {
  int height = 0;
  std::array<int, 96> widths{};
  std::array<std::vector<std::uint8_t>, 96> ink;
  bool at(int i, int x, int y) const {
    return ink[static_cast<std::size_t>(i)][static_cast<std::size_t>(y) * widths[static_cast<std::size_t>(i)] + x] != 0;
  }
};

font_image rasterise(FT_Library lib, const font_recipe& r) {
  const std::string path = std::string(DEJAVU_DIR) + "/" + r.face;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path.c_str(), 0, &face)) fail("cannot open font face " + path);
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(r.pixels))) fail("bad size for " + path);
  std::array<glyph, 96> glyphs;
  int ascent = 0, descent = 0;
  for (int ch = 32; ch < 127; ++ch) {
    if (FT_Load_Char(face, static_cast<FT_ULong>(ch),
                     FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME))
      fail("cannot render a glyph of " + path);
    const FT_GlyphSlot s = face->glyph;
    glyph& g = glyphs[ch - 32];
    g.width = static_cast<int>((s->advance.x + 32) >> 6);
    g.left = s->bitmap_left;
    g.top = s->bitmap_top;
    g.ink_w = static_cast<int>(s->bitmap.width);
    g.ink_h = static_cast<int>(s->bitmap.rows);
    g.ink.assign(static_cast<std::size_t>(g.ink_w) * g.ink_h, 0);
    bool any = false;
    for (int y = 0; y < g.ink_h; ++y)
      for (int x = 0; x < g.ink_w; ++x) {
        const std::uint8_t byte = s->bitmap.buffer[y * s->bitmap.pitch + x / 8];
        if (byte & (0x80 >> (x % 8))) {
          g.ink[static_cast<std::size_t>(y) * g.ink_w + x] = 1;
          any = true;
        }
      }
    if (!any) {
      g.ink_w = g.ink_h = 0;
      continue;
    }
    ascent = std::max(ascent, g.top);
    descent = std::max(descent, g.ink_h - g.top);
  }
  FT_Done_Face(face);

  font_image out;
  out.height = ascent + descent;
  for (int i = 0; i < 95; ++i) {
    glyph& g = glyphs[static_cast<std::size_t>(i)];
    // Ink left of the origin moves right to 0; ink past the advance widens the glyph.
    g.left = std::max(g.left, 0);
    g.width = std::max(g.width, g.left + g.ink_w);
    out.widths[static_cast<std::size_t>(i)] = g.width;
    std::vector<std::uint8_t>& cell = out.ink[static_cast<std::size_t>(i)];
    cell.assign(static_cast<std::size_t>(g.width) * out.height, 0);
    for (int y = 0; y < g.ink_h; ++y)
      for (int x = 0; x < g.ink_w; ++x)
        if (g.ink[static_cast<std::size_t>(y) * g.ink_w + x])
          cell[static_cast<std::size_t>(ascent - g.top + y) * g.width + g.left + x] = 1;
  }
  // At small sizes the hinted "i" and "j" can lose the gap under their dot (or the dot
  // itself) and read as "l": put the dot on its own row, a blank row under it.
  auto blank = [&out](int i, int y) {
    for (int x = 0; x < out.widths[static_cast<std::size_t>(i)]; ++x)
      if (out.at(i, x, y)) return false;
    return true;
  };
  int x_top = 0;
  while (x_top < out.height && blank('x' - 32, x_top)) ++x_top;
  for (const char ch : {'i', 'j'}) {
    const int i = ch - 32, w = out.widths[static_cast<std::size_t>(i)];
    std::vector<std::uint8_t>& g = out.ink[static_cast<std::size_t>(i)];
    int top = 0;
    while (top < x_top && blank(i, top)) ++top;
    bool gap = false;
    for (int y = top; y < x_top; ++y) gap |= blank(i, y);
    if (gap || x_top + 1 >= out.height) continue;
    const int dot = std::max(0, std::min(top, x_top - 2));
    const int stem_top = std::max(x_top, dot + 2);
    for (int y = 0; y < stem_top; ++y)
      for (int x = 0; x < w; ++x)
        g[static_cast<std::size_t>(y) * w + x] =
            y == dot ? g[static_cast<std::size_t>(x_top + 1) * w + x] : 0;
  }
  return out;
}

// A glyph sheet drawn by hand ("assets/fonts/<name>.txt"): a "height N" line, then per glyph
// a line starting with its character code and N rows of "#" (ink) and "." (blank), all of one
// length; the glyph's width is that length plus one blank column. Lines starting with ";" are
// comments. A sheet with every character 32..126 makes the whole font; a partial one replaces
// those glyphs of the rasterised font and must have its height.
void apply_glyph_sheet(font_image& font, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return;
  std::vector<std::string> lines;
  std::string line;
  for (int c; (c = std::fgetc(f)) != EOF;) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line.push_back(static_cast<char>(c));
    }
  }
  if (!line.empty()) lines.push_back(line);
  std::fclose(f);

  auto bad = [&path](std::size_t n, const std::string& what) {
    fail(path + " line " + std::to_string(n + 1) + ": " + what);
  };
  int height = 0;
  std::array<int, 96> widths{};
  std::array<std::vector<std::uint8_t>, 96> ink;
  std::array<bool, 96> given{};
  int count = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& l = lines[n];
    if (l.empty() || l[0] == ';') continue;
    if (l.rfind("height ", 0) == 0) {
      if (height != 0) bad(n, "a second height");
      height = std::atoi(l.c_str() + 7);
      if (height < 1 || height > 32) bad(n, "height outside 1 to 32");
      continue;
    }
    if (l[0] < '0' || l[0] > '9') bad(n, "expected a character code");
    if (height == 0) bad(n, "a glyph before the height line");
    const int code = std::atoi(l.c_str());
    if (code < 32 || code > 126) bad(n, "character code outside 32 to 126");
    const auto i = static_cast<std::size_t>(code - 32);
    if (given[i]) bad(n, "character " + std::to_string(code) + " given twice");
    given[i] = true;
    ++count;
    if (n + static_cast<std::size_t>(height) >= lines.size()) bad(n, "the glyph has too few rows");
    const std::size_t w = lines[n + 1].size();
    if (w < 1 || w > 31) bad(n + 1, "a row must be 1 to 31 pixels long");
    ink[i].clear();
    for (int y = 1; y <= height; ++y) {
      const std::string& row = lines[n + static_cast<std::size_t>(y)];
      if (row.size() != w) bad(n + static_cast<std::size_t>(y), "rows of one glyph differ in length");
      for (const char c : row) {
        if (c != '#' && c != '.') bad(n + static_cast<std::size_t>(y), "a row holds only # and .");
        ink[i].push_back(c == '#' ? 1 : 0);
      }
      ink[i].push_back(0);  // the blank column after the glyph
    }
    widths[i] = static_cast<int>(w) + 1;
    n += static_cast<std::size_t>(height);
  }
  if (height == 0) fail(path + ": no height line");
  if (count < 95 && height != font.height)
    fail(path + ": a partial sheet must have the font's height " + std::to_string(font.height));
  if (count == 95) font = font_image{height, {}, {}};
  for (std::size_t i = 0; i < 95; ++i)
    if (given[i]) {
      font.widths[i] = widths[i];
      font.ink[i] = std::move(ink[i]);
    }
}

bytes encode(const font_image& font) {
  int widest = 0;
  for (const int w : font.widths) widest = std::max(widest, w);
  const int a = (widest + 7) / 8, b = font.height, cell = a * b;
  bytes out(194 + 96 * static_cast<std::size_t>(cell), 0);
  out[0] = static_cast<std::uint8_t>(a);
  out[1] = static_cast<std::uint8_t>(b);
  // Character 127, the escape byte, keeps width 0 and no ink.
  for (int i = 0; i < 96; ++i) {
    const int w = i < 95 ? font.widths[static_cast<std::size_t>(i)] : 0;
    out[2 + i] = static_cast<std::uint8_t>(w);
    out[98 + i] = static_cast<std::uint8_t>(b);
    const int row = (w + 7) / 8;
    for (int y = 0; y < b; ++y)
      for (int x = 0; x < w; ++x)
        if (font.at(i, x, y))
          out[194 + static_cast<std::size_t>(i) * cell + y * row + x / 8] |=
              static_cast<std::uint8_t>(0x80 >> (x % 8));
  }
  return out;
}

}  // namespace

void build_fonts(const std::string& assets, const std::string& out) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib)) fail("cannot start FreeType");
  for (const font_recipe& r : font_recipes) {
    font_image font = rasterise(lib, r);
    std::string sheet = r.file;
    sheet = assets + "/fonts/" + sheet.substr(0, sheet.find('.')) + ".txt";
    apply_glyph_sheet(font, sheet);
    write_file(out + "/" + r.file, encode(font));
  }
  FT_Done_FreeType(lib);
}

}  // namespace pictures

namespace pictures {

canvas rasterise_text(const std::string& face_file, int pixels, const std::string& text,
                      bool smooth, int* baseline) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib)) fail("cannot start FreeType");
  const std::string path = std::string(DEJAVU_DIR) + "/" + face_file;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path.c_str(), 0, &face)) fail("cannot open font face " + path);
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
  const int asc = static_cast<int>(face->size->metrics.ascender >> 6);
  const int desc = static_cast<int>(-face->size->metrics.descender >> 6);
  int width = 0;
  for (unsigned char ch : text) {
    FT_Load_Char(face, ch, smooth ? FT_LOAD_DEFAULT : FT_LOAD_TARGET_MONO);
    width += static_cast<int>((face->glyph->advance.x + 32) >> 6);
  }
  canvas out(width + 2, asc + desc + 2);
  int pen = 1;
  for (unsigned char ch : text) {
    FT_Load_Char(face, ch,
                 FT_LOAD_RENDER | (smooth ? FT_LOAD_DEFAULT : FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME));
    const FT_GlyphSlot s = face->glyph;
    for (int y = 0; y < static_cast<int>(s->bitmap.rows); ++y)
      for (int x = 0; x < static_cast<int>(s->bitmap.width); ++x) {
        const std::uint8_t* row = s->bitmap.buffer + y * s->bitmap.pitch;
        const int v = smooth ? row[x] : (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
        const int px = pen + s->bitmap_left + x, py = 1 + asc - s->bitmap_top + y;
        if (v > out.get(px, py)) out.set(px, py, static_cast<std::uint8_t>(v));
      }
    pen += static_cast<int>((s->advance.x + 32) >> 6);
  }
  if (baseline) *baseline = 1 + asc;
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return out;
}

}  // namespace pictures
