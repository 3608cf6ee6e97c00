// Shared pieces of the picture, font and sound builders: canvas, palette, game fonts, writers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pictures {

using bytes = std::vector<std::uint8_t>;

// A palette entry with 6-bit components, as the video card's colour registers hold them.
struct rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};
using palette = std::array<rgb, 256>;

// 6-bit component to the 8-bit value written into files and shown on screen.
constexpr std::uint8_t c8(std::uint8_t c6) { return static_cast<std::uint8_t>((c6 << 2) | (c6 >> 4)); }

// Colour indices of the game palette, named by look.
enum colour : std::uint8_t {
  black = 0, magenta = 1, brick = 2, olive = 3, tan = 4, violet = 5, orange = 6, light_grey = 7,
  dark_grey = 8, red = 9, light_green = 10, sand = 11, blue = 12, lavender = 13, light_blue = 14,
  white = 15
};

// An indexed picture, top row first in memory; drawing outside it is clipped.
struct canvas {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  canvas() = default;
  canvas(int width, int height, std::uint8_t fill = 0)
      : w(width), h(height), px(static_cast<std::size_t>(width) * height, fill) {}
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  std::uint8_t get(int x, int y) const { return inside(x, y) ? px[idx(x, y)] : 0; }
  void set(int x, int y, std::uint8_t c) {
    if (inside(x, y)) px[idx(x, y)] = c;
  }
  std::size_t idx(int x, int y) const { return static_cast<std::size_t>(y) * w + x; }
};

struct point {
  double x, y;
};

void fill_rect(canvas& c, int x1, int y1, int x2, int y2, std::uint8_t colour);
void frame_rect(canvas& c, int x1, int y1, int x2, int y2, std::uint8_t colour);
// Raised: light top and left, dark bottom and right; sunken the other way round.
void bevel(canvas& c, int x1, int y1, int x2, int y2, bool raised, int width = 1);
void draw_line(canvas& c, int x0, int y0, int x1, int y1, std::uint8_t colour, int thick = 1);
// Fills the pixels whose centres lie inside the polygon (even-odd rule).
void fill_polygon(canvas& c, const std::vector<point>& poly, std::uint8_t colour);
void fill_circle(canvas& c, double cx, double cy, double r, std::uint8_t colour);
void draw_ring(canvas& c, double cx, double cy, double r, double width, std::uint8_t colour);
void fill_ellipse(canvas& c, double cx, double cy, double rx, double ry, std::uint8_t colour);
// Copies src with its top-left at (x, y); with `transparent` colour 0 leaves dst unchanged.
void blit(canvas& dst, const canvas& src, int x, int y, bool transparent = false);
canvas crop(const canvas& src, int x, int y, int w, int h);
// Pixels of colour `from` inside the rectangle on a checker of `step` become `to`.
void dither(canvas& c, int x1, int y1, int x2, int y2, std::uint8_t from, std::uint8_t to,
            int step);
// A faint pattern of hexagon outlines, radius r, over a rectangle.
void hex_pattern(canvas& c, int x1, int y1, int x2, int y2, int r, std::uint8_t colour);
// A five-pointed star of outer radius r.
void fill_star(canvas& c, double cx, double cy, double r, std::uint8_t colour);

// A game font as stored in its file, for measuring and for baking text into pictures.
struct game_font {
  int a = 0, b = 0;  // cell of a bytes by b rows
  std::array<std::uint8_t, 96> widths{}, heights{};
  std::vector<std::uint8_t> cells;
  int height() const { return heights['A' - 32]; }
  int descent() const;  // blank rows at the bottom of "A"
};
game_font load_font(const std::string& path);
int text_width(const game_font& f, std::string_view s);
// Text with the glyph tops on row `top`, starting at x.
void draw_text(canvas& c, const game_font& f, int x, int top, std::string_view s,
               std::uint8_t colour);
void draw_text_centred(canvas& c, const game_font& f, int cx, int top, std::string_view s,
                       std::uint8_t colour);
// The 3 x 5 pixel font of hex labels and counter names: capitals, digits, "-", ".".
void draw_tiny(canvas& c, int x, int top, std::string_view s, std::uint8_t colour);
int tiny_width(std::string_view s);
// The 5 x 7 digit face of counters and "nums.map" (rows top first, 5 high bits).
const std::array<std::uint8_t, 7>& digit_5x7(int d);

// File encodings of the data set.
bytes encode_f4(const canvas& c);                      // 16 colours, rows bottom first
bytes encode_f1(const canvas& c);                      // set bit = non-zero pixel, bottom first
bytes encode_p4(const canvas& c);                      // four planes a group, rows top first
bytes encode_b8(const canvas& c);
canvas decode_f4(const bytes& b, std::size_t at, int w, int h);  // the reverse of encode_f4                      // one byte a pixel, rows bottom first
// Writes a picture of at most 640 x 480 as "name" in the directory with the platform's PCX writer.
void save_pcx(const std::string& dir, const std::string& name, const canvas& c, const palette& pal);

// FLC animation of 8-bit frames with their palette; frames must be of even width.
bytes encode_flc(const std::vector<canvas>& frames, const palette& pal, int ms_per_frame);
std::vector<canvas> decode_flc(const bytes& b, palette& pal);

// The game palette from its readable source (entries 16..255 black).
palette load_game_palette(const std::string& path);

void write_file(const std::string& path, const bytes& data);
std::string read_text(const std::string& path);
std::vector<std::string> read_lines(const std::string& path);  // '#' comments and blanks dropped
[[noreturn]] void fail(const std::string& what);

// A preview of a picture for the contact sheet: its pixels and the palette it is shown with.
struct preview {
  std::string caption;
  canvas pic;
  palette pal;
  int scale = 1;
};
void write_png(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgb8);

// Builders; each writes its files into the data directory.
void build_fonts(const std::string& assets, const std::string& out);
void build_sounds(const std::string& assets, const std::string& out);
void build_config(const std::string& assets, const std::string& out);
void build_ui(const std::string& assets, const std::string& out);
void build_screens(const std::string& assets, const std::string& out);
void build_charts(const std::string& assets, const std::string& out);
void build_intro(const std::string& assets, const std::string& out);
void build_sheet(const std::string& assets, const std::string& data, const std::string& png);

// What the pictures need of the nation table: names and counter groups, by nation number.
struct nation {
  std::string name;
  int group = 0;  // counter group 1..8, 0 for none
};
std::vector<nation> load_nations(const std::string& assets);
// Face colour of a counter group's counters (0 for none).
std::uint8_t group_face(int group);
// Land (1), sea (0) and off-map (2) of the theatre at the given size, from the map
// renderer's mask file (named on the command line of the steps that need it).
extern std::string land_mask_file;
canvas theatre_mask(int w, int h);
// A flag design in a rectangle: majors 1..6 as fixed, the others from the flag table.
void draw_flag(canvas& c, int x, int y, int w, int h, int who, const std::string& assets,
               const std::vector<nation>& nations);
void build_markers(const std::string& out);
void build_map(const std::string& assets, const std::string& out);
// Counter faces of every type of the counter groups, 450 bytes each in the groups' order.
void build_counter_faces(const std::string& assets, const std::string& faces);
std::vector<preview> counter_previews(const std::string& assets, const palette& pal);
int movement_column(int group, int type, int factors);
// Text in a system face at a pixel size: coverage 0..255 (smooth) or 0/255, on a canvas
// from the face's ascender to its descender; `baseline` gets the baseline row.
canvas rasterise_text(const std::string& face_file, int pixels, const std::string& text,
                      bool smooth, int* baseline = nullptr);
// The ink's bounding box of a canvas (non-zero pixels).
struct box {
  int x1, y1, x2, y2;
};
box ink_box(const canvas& c);
// Area resampling of a coverage canvas to a new size.
canvas resample(const canvas& c, int w, int h);

}  // namespace pictures
