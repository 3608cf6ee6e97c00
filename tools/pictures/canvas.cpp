// Drawing on indexed canvases: rectangles, lines, polygons, circles, patterns and text.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "pic.h"

namespace pictures {

// Does not return: it ends the process with status 1, so code after a call can rely on the
// condition it tested. std::exit does not run the destructors of the callers' local objects.
void fail(const std::string& what) {
  std::fprintf(stderr, "make_pictures: %s\n", what.c_str());
  std::exit(1);
}

// Both corners are included, so x1 == x2 gives a line one pixel wide. The range is clipped to the
// canvas before the loops and px is written directly; reversed corners draw nothing.
void fill_rect(canvas& c, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  for (int y = std::max(y1, 0); y <= std::min(y2, c.h - 1); ++y)
    for (int x = std::max(x1, 0); x <= std::min(x2, c.w - 1); ++x) c.px[c.idx(x, y)] = colour;
}

void frame_rect(canvas& c, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  fill_rect(c, x1, y1, x2, y1, colour);
  fill_rect(c, x1, y2, x2, y2, colour);
  fill_rect(c, x1, y1, x1, y2, colour);
  fill_rect(c, x2, y1, x2, y2, colour);
}

// Each pass draws a frame one pixel further in. The dark sides are drawn after the light ones and
// so take the top right and bottom left corners, where the two meet. A sunken bevel just swaps the
// colours.
void bevel(canvas& c, int x1, int y1, int x2, int y2, bool raised, int width) {
  const std::uint8_t light = raised ? white : dark_grey, dark = raised ? dark_grey : white;
  for (int k = 0; k < width; ++k) {
    fill_rect(c, x1 + k, y1 + k, x2 - k, y1 + k, light);
    fill_rect(c, x1 + k, y1 + k, x1 + k, y2 - k, light);
    fill_rect(c, x1 + k, y2 - k, x2 - k, y2 - k, dark);
    fill_rect(c, x2 - k, y1 + k, x2 - k, y2 - k, dark);
  }
}

// Bresenham's line in integers for every direction, with both end points drawn. Each step stamps a
// square of thick by thick pixels: 3 covers offsets -1 to 1, while 2 covers 0 to 1 and so leans
// right and down.
void draw_line(canvas& c, int x0, int y0, int x1, int y1, std::uint8_t colour, int thick) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  const int lo = -(thick - 1) / 2, hi = thick / 2;
  for (;;) {
    for (int a = lo; a <= hi; ++a)
      for (int b = lo; b <= hi; ++b) c.set(x0 + a, y0 + b, colour);
    if (x0 == x1 && y0 == y1) break;
    // The error is doubled and saved before either test, so both tests judge the same value and
    // one pass can step in x and y together, which gives the diagonal moves.
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

// Scan-line fill by the even-odd rule: for each pixel row it collects where the edges cross the
// row's middle, sorts those positions and fills between pairs. Areas that the outline covers twice
// stay empty. The outline closes itself, from the last point back to the first.
void fill_polygon(canvas& c, const std::vector<point>& poly, std::uint8_t colour) {
  if (poly.size() < 3) return;
  double ymin = poly[0].y, ymax = poly[0].y;
  for (const point& p : poly) ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
  std::vector<double> xs;
  for (int y = std::max(0, static_cast<int>(std::floor(ymin)));
       y <= std::min(c.h - 1, static_cast<int>(std::ceil(ymax))); ++y) {
    const double yc = y + 0.5;
    xs.clear();
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const point& a = poly[i];
      const point& b = poly[(i + 1) % poly.size()];
      // Using <= for both ends counts a corner lying exactly on the scan line for one side only,
      // so crossings always come in pairs. A level edge never passes the test, which also rules
      // out division by zero.
      if ((a.y <= yc) != (b.y <= yc)) xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
      // A pixel is filled when its middle lies in the span. Crossings at 2.3 and 5.6 give 2 to 5,
      // whose middles are 2.5 to 5.5.
      const int xa = static_cast<int>(std::ceil(xs[i] - 0.5));
      const int xb = static_cast<int>(std::floor(xs[i + 1] - 0.5));
      for (int x = xa; x <= xb; ++x) c.set(x, y, colour);
    }
  }
}

void fill_circle(canvas& c, double cx, double cy, double r, std::uint8_t colour) {
  fill_ellipse(c, cx, cy, r, r, colour);
}

// Scales each offset by its radius and keeps pixels within the unit circle. Here a pixel's
// position is its whole-number coordinate, not its middle as in fill_polygon. A radius of 0 draws
// nothing, because the quotients are infinite or not a number and fail the test.
void fill_ellipse(canvas& c, double cx, double cy, double rx, double ry, std::uint8_t colour) {
  for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); ++y)
    for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); ++x) {
      const double u = (x - cx) / rx, v = (y - cy) / ry;
      if (u * u + v * v <= 1.0) c.set(x, y, colour);
    }
}

// The band is centred on r: radius 10 and width 2 colour distances from 9 to 11. The box searched
// reaches 2 pixels beyond r, enough for widths up to 4.
void draw_ring(canvas& c, double cx, double cy, double r, double width, std::uint8_t colour) {
  for (int y = static_cast<int>(cy - r - 2); y <= static_cast<int>(cy + r + 2); ++y)
    for (int x = static_cast<int>(cx - r - 2); x <= static_cast<int>(cx + r + 2); ++x) {
      const double d = std::hypot(x - cx, y - cy);
      if (d <= r + width / 2 && d >= r - width / 2) c.set(x, y, colour);
    }
}

// In transparent mode colour 0 of src is skipped, and what dst already has there shows through.
void blit(canvas& dst, const canvas& src, int x, int y, bool transparent) {
  for (int j = 0; j < src.h; ++j)
    for (int i = 0; i < src.w; ++i) {
      const std::uint8_t v = src.px[src.idx(i, j)];
      if (!transparent || v != 0) dst.set(x + i, y + j, v);
    }
}

canvas crop(const canvas& src, int x, int y, int w, int h) {
  canvas out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.px[out.idx(i, j)] = src.get(x + i, y + j);
  return out;
}

// Recolours a sparse grid of pixels on even rows, and just those that now have the colour from, so
// other shapes in the area are kept. With step 4, rows 0 and 2 take x = 0, 4, 8 and rows 4 and 6
// take x = 1, 5, 9, since the offset changes every step rows. The step must not be 0.
void dither(canvas& c, int x1, int y1, int x2, int y2, std::uint8_t from, std::uint8_t to,
            int step) {
  for (int y = std::max(y1, 0); y <= std::min(y2, c.h - 1); ++y)
    for (int x = std::max(x1, 0); x <= std::min(x2, c.w - 1); ++x)
      if ((x + (y / step) * (step / 2 + 1)) % step == 0 && y % 2 == 0 && c.get(x, y) == from)
        c.set(x, y, to);
}

// The outlines go to a separate layer first, because hexes at the rim reach outside the rectangle;
// the copy at the end takes just what lies inside. Colour 1 on the layer is no more than a mark.
void hex_pattern(canvas& c, int x1, int y1, int x2, int y2, int r, std::uint8_t colour) {
  canvas layer(c.w, c.h);
  // Spacing for hexes with a corner at the top: r * sqrt(3) between columns and 1.5 * r between
  // rows, with odd rows half a column over. Both loops start at -1 so that the left and top rims
  // are covered as well.
  const double dx = r * std::sqrt(3.0), dy = r * 1.5;
  for (int row = -1; row * dy <= y2 - y1 + dy; ++row)
    for (int col = -1; col * dx <= x2 - x1 + dx; ++col) {
      const double cx = x1 + col * dx + (row % 2 ? dx / 2 : 0), cy = y1 + row * dy;
      for (int k = 0; k < 6; ++k) {
        // The corners are at 30, 90, 150 degrees and so on, and each side joins two successive
        // ones. Rounding the ends keeps sides shared by neighbouring hexes together.
        const double a0 = (60 * k + 30) * M_PI / 180, a1 = (60 * k + 90) * M_PI / 180;
        draw_line(layer, static_cast<int>(std::lround(cx + r * std::cos(a0))),
                  static_cast<int>(std::lround(cy + r * std::sin(a0))),
                  static_cast<int>(std::lround(cx + r * std::cos(a1))),
                  static_cast<int>(std::lround(cy + r * std::sin(a1))), 1);
      }
    }
  for (int y = std::max(y1, 0); y <= std::min(y2, c.h - 1); ++y)
    for (int x = std::max(x1, 0); x <= std::min(x2, c.w - 1); ++x)
      if (layer.get(x, y)) c.set(x, y, colour);
}

// Ten corners 36 degrees apart, alternating between the full radius and 0.42 of it. The first
// angle is -90 degrees, which points up because y grows downwards.
void fill_star(canvas& c, double cx, double cy, double r, std::uint8_t colour) {
  std::vector<point> p;
  for (int k = 0; k < 10; ++k) {
    const double a = -M_PI / 2 + k * M_PI / 5, rr = k % 2 ? r * 0.42 : r;
    p.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
  }
  fill_polygon(c, p, colour);
}

// ---- game fonts ----

game_font load_font(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot read font " + path);
  bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The header is 2 size bytes, 96 widths and 96 heights: 194 bytes. It must be known to be there
  // before a and b are read, since they decide how long the rest should be.
  if (data.size() < 194) fail("font too short: " + path);
  game_font f;
  f.a = data[0];
  f.b = data[1];
  std::copy(data.begin() + 2, data.begin() + 98, f.widths.begin());
  std::copy(data.begin() + 98, data.begin() + 194, f.heights.begin());
  // Each of the 96 characters from code 32 up has a cell of a * b bytes. Sizes 2 and 16 give 32
  // bytes each and a total of 194 + 3072 = 3266; bytes beyond that are ignored.
  const std::size_t need = 194 + 96u * f.a * f.b;
  if (data.size() < need) fail("font too short: " + path);
  f.cells.assign(data.begin() + 194, data.begin() + static_cast<long>(need));
  return f;
}

// Finds the space below the baseline by counting the empty pixel rows under the letter A, which
// has no part hanging down. If A has no ink at all, the result is the full height.
int game_font::descent() const {
  // Rows are packed to whole bytes by the width of the character, not by the cell: a letter 9
  // pixels wide takes 2 bytes per row.
  const int s = a * b, h = height(), row = (widths['A' - 32] + 7) / 8;
  int blank = 0;
  for (int y = h - 1; y >= 0; --y) {
    bool ink = false;
    for (int k = 0; k < row; ++k) ink |= cells[('A' - 32) * s + y * row + k] != 0;
    if (ink) break;
    ++blank;
  }
  return blank;
}

// Skips the same characters as draw_text does, which must stay so for centred text to come out in
// the middle.
int text_width(const game_font& f, std::string_view s) {
  int w = 0;
  for (unsigned char ch : s)
    if (ch >= 32 && ch < 127) w += f.widths[ch - 32];
  return w;
}

void draw_text(canvas& c, const game_font& f, int x, int top, std::string_view s,
               std::uint8_t colour) {
  const int cell = f.a * f.b;
  for (unsigned char ch : s) {
    if (ch < 32 || ch >= 127) continue;
    const int g = ch - 32, w = f.widths[g], row = (w + 7) / 8;
    // The high bit is the left pixel. For i = 9 this reads the second byte of the row with mask
    // 0x40.
    for (int y = 0; y < f.heights[g]; ++y)
      for (int i = 0; i < w; ++i)
        if (f.cells[g * cell + y * row + i / 8] & (0x80 >> (i % 8))) c.set(x + i, top + y, colour);
    x += w;
  }
}

void draw_text_centred(canvas& c, const game_font& f, int cx, int top, std::string_view s,
                       std::uint8_t colour) {
  draw_text(c, f, cx - text_width(f, s) / 2, top, s, colour);
}

// ---- the 3 x 5 font ----

namespace {
// Each glyph: five rows of three bits, the high bit the left pixel.
struct tiny_glyph {
  char ch;
  std::uint8_t rows[5];
};
constexpr tiny_glyph tiny_glyphs[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
    {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}},
    {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}},
    {'6', {3, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}}, {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 6}},
    {'-', {0, 0, 7, 0, 0}}, {'.', {0, 0, 0, 0, 2}}, {' ', {0, 0, 0, 0, 0}},
};
}  // namespace

// Each character takes 4 pixels, and the gap after the last one is not counted: two characters are
// 7 wide. Empty text is handled apart, as it would otherwise give -1.
int tiny_width(std::string_view s) { return s.empty() ? 0 : static_cast<int>(s.size()) * 4 - 1; }

// A character without a glyph, such as any small letter, draws nothing but still moves on by 4, in
// step with tiny_width.
void draw_tiny(canvas& c, int x, int top, std::string_view s, std::uint8_t colour) {
  for (char ch : s) {
    for (const tiny_glyph& g : tiny_glyphs)
      if (g.ch == ch)
        for (int y = 0; y < 5; ++y)
          for (int i = 0; i < 3; ++i)
            if (g.rows[y] & (4 >> i)) c.set(x + i, top + y, colour);
    x += 4;
  }
}

// Returns a reference into a static table, so it stays valid. Numbers above 9 give their last
// digit, 12 the shape of 2; d must not be negative.
const std::array<std::uint8_t, 7>& digit_5x7(int d) {
  // Rows top first, the digit in the five most significant bits.
  static constexpr std::array<std::array<std::uint8_t, 7>, 10> digits = {{
      {0x70, 0x88, 0x98, 0xA8, 0xC8, 0x88, 0x70},
      {0x20, 0x60, 0x20, 0x20, 0x20, 0x20, 0x70},
      {0x70, 0x88, 0x08, 0x10, 0x20, 0x40, 0xF8},
      {0xF8, 0x10, 0x20, 0x10, 0x08, 0x88, 0x70},
      {0x10, 0x30, 0x50, 0x90, 0xF8, 0x10, 0x10},
      {0xF8, 0x80, 0xF0, 0x08, 0x08, 0x88, 0x70},
      {0x30, 0x40, 0x80, 0xF0, 0x88, 0x88, 0x70},
      {0xF8, 0x08, 0x10, 0x20, 0x40, 0x40, 0x40},
      {0x70, 0x88, 0x88, 0x70, 0x88, 0x88, 0x70},
      {0x70, 0x88, 0x88, 0x78, 0x08, 0x10, 0x60},
  }};
  return digits[static_cast<std::size_t>(d % 10)];
}

// ---- files ----

std::string read_text(const std::string& path) {
  // Binary mode hands over every byte unchanged, which callers need for picture and map data. It
  // also leaves carriage returns in place for read_lines to remove.
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> read_lines(const std::string& path) {
  std::istringstream in(read_text(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // The comment is cut before the trailing blanks are, so that spaces in front of the # go too
    // and a line with nothing but a comment ends up empty and is dropped. Leading blanks are kept.
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t'))
      line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

void write_file(const std::string& path, const bytes& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<long>(data.size()));
  // A stream that failed to open stays failed through the write, so this one test covers both
  // cases.
  if (!out) fail("cannot write " + path);
}

palette load_game_palette(const std::string& path) {
  palette pal{};
  int count = 0;
  for (const std::string& line : read_lines(path)) {
    std::istringstream in(line);
    int index = -1, r = -1, g = -1, b = -1;
    std::string name;
    in >> index >> name >> r >> g >> b;
    // Colour parts run from 0 to 63, not 255. A missing or unreadable number puts the stream in a
    // failed state, which is tested first.
    if (!in || index < 0 || index > 15 || r < 0 || r > 63 || g < 0 || g > 63 || b < 0 || b > 63)
      fail("bad palette line: " + line);
    pal[static_cast<std::size_t>(index)] = {static_cast<std::uint8_t>(r),
                                            static_cast<std::uint8_t>(g),
                                            static_cast<std::uint8_t>(b)};
    ++count;
  }
  if (count != 16) fail("the palette needs 16 colours: " + path);
  return pal;
}

}  // namespace pictures
