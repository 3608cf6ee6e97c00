// The font builder: rasterises the system's DejaVu faces with FreeType into game font files.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>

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

bytes rasterise(FT_Library lib, const font_recipe& r) {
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

  const int height = ascent + descent;
  int widest = 0;
  for (glyph& g : glyphs) {
    // Ink left of the origin moves right to 0; ink past the advance widens the glyph.
    g.left = std::max(g.left, 0);
    g.width = std::max(g.width, g.left + g.ink_w);
    widest = std::max(widest, g.width);
  }
  glyphs[127 - 32] = glyph{};
  const int a = (widest + 7) / 8, b = height, cell = a * b;
  bytes out(194 + 96 * static_cast<std::size_t>(cell), 0);
  out[0] = static_cast<std::uint8_t>(a);
  out[1] = static_cast<std::uint8_t>(b);
  for (int i = 0; i < 96; ++i) {
    const glyph& g = glyphs[i];
    out[2 + i] = static_cast<std::uint8_t>(g.width);
    out[98 + i] = static_cast<std::uint8_t>(height);
    const int row = (g.width + 7) / 8;
    for (int y = 0; y < g.ink_h; ++y)
      for (int x = 0; x < g.ink_w; ++x) {
        if (!g.ink[static_cast<std::size_t>(y) * g.ink_w + x]) continue;
        const int py = ascent - g.top + y, px = g.left + x;
        out[194 + static_cast<std::size_t>(i) * cell + py * row + px / 8] |=
            static_cast<std::uint8_t>(0x80 >> (px % 8));
      }
  }
  // At small sizes the hinted "i" and "j" can lose the gap under their dot (or the dot
  // itself) and read as "l": put the dot on its own row, a blank row under it.
  const int x_top = ascent - glyphs['x' - 32].top;
  for (const char ch : {'i', 'j'}) {
    const int i = ch - 32, row = (glyphs[static_cast<std::size_t>(i)].width + 7) / 8;
    std::uint8_t* g = out.data() + 194 + static_cast<std::size_t>(i) * cell;
    auto blank = [&](int y) {
      for (int k = 0; k < row; ++k)
        if (g[y * row + k] != 0) return false;
      return true;
    };
    int top = 0;
    while (top < x_top && blank(top)) ++top;
    bool gap = false;
    for (int y = top; y < x_top; ++y) gap |= blank(y);
    if (gap || x_top + 1 >= height) continue;
    const int dot = std::max(0, std::min(top, x_top - 2));
    const int stem_top = std::max(x_top, dot + 2);
    for (int y = 0; y < stem_top; ++y)
      for (int k = 0; k < row; ++k)
        g[y * row + k] = y == dot ? g[(x_top + 1) * row + k] : 0;
  }
  return out;
}

}  // namespace

void build_fonts(const std::string& out) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib)) fail("cannot start FreeType");
  for (const font_recipe& r : font_recipes) write_file(out + "/" + r.file, rasterise(lib, r));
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
