// Pictures of the computer opponent's hex lists over the built map, for review by eye: one
// per area and variant (the map by owner; minimum-defence squares, armour diamonds and
// infantry dots, each numbered in list order; the key hex ringed) and one per sea front.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../map/map_grid.h"
#include "../map/png_writer.h"

namespace {

using mapgen::hex_pos;

// Draws the hex lists over a coloured map and saves one PNG for each area, variant and sea front.
// main unpacks the control and terrain words of binmap.bin into map_cells, and draw_map paints
// them once into a base picture. Each output starts as a copy of that base; read_list supplies the
// hexes, and the picture methods and draw_number add marks and list positions at the pixel centres
// given by centre_x and centre_y. The size of the map file must be checked before its words are
// read, since the reads have no bounds check of their own.
struct rgb {
  std::uint8_t r, g, b;
};

// Pixels between the centres of neighbouring hexes in a row. Rows lie scale * sqrt(3) / 2 apart,
// about 22.5 pixels.
constexpr double scale = 26.0;
constexpr int margin = 12;

// Odd rows are shifted right by half a hex: column 0 has its centre at x 25 in row 0 and at x 38
// in row 1.
double centre_x(hex_pos h) { return margin + scale * (h.col + 0.5 * (h.row & 1)) + scale / 2; }
double centre_y(hex_pos h) { return margin + scale * h.row * std::sqrt(3.0) / 2 + scale / 2; }

struct picture {
  int w, h;
  // Three bytes a pixel, red first, row by row from the top. The size must be w * h * 3, because
  // set relies on it.
  std::vector<std::uint8_t> px;
  void set(int x, int y, rgb c) {
    // Points outside are dropped, so the shapes below may run over the edge without clipping
    // themselves.
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    auto* p = &px[(static_cast<std::size_t>(y) * w + x) * 3];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
  }
  // A hole above 0 leaves a ring between the two radii. The default of -1 is below any distance,
  // so the disc is filled.
  void disc(double cx, double cy, double r, rgb c, double hole = -1) {
    for (int y = static_cast<int>(cy - r - 1); y <= cy + r + 1; ++y) {
      for (int x = static_cast<int>(cx - r - 1); x <= cx + r + 1; ++x) {
        const double d = std::hypot(x - cx, y - cy);
        if (d <= r && d >= hole) set(x, y, c);
      }
    }
  }
  // The diamond keeps the points whose horizontal and vertical distances add up to at most r.
  void box(double cx, double cy, double r, rgb c, bool diamond) {
    for (int y = static_cast<int>(cy - r); y <= cy + r; ++y) {
      for (int x = static_cast<int>(cx - r); x <= cx + r; ++x) {
        if (!diamond || std::abs(x - cx) + std::abs(y - cy) <= r) set(x, y, c);
      }
    }
  }
};

// A 3 x 5 pixel font of digits.
const char* const digits[10] = {
    "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
    "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111"};

// The number centred on x, or starting at x.
void draw_number(picture& pic, int x, int y, int n, rgb ink, bool centred = true) {
  // n must not be negative, as a minus sign would index outside the digit table.
  const std::string text = std::to_string(n);
  // A digit takes 4 pixels with its gap, so half the width is 2 a digit: 12 starts 4 pixels left
  // of x.
  if (centred) x -= static_cast<int>(text.size()) * 2;
  for (char ch : text) {
    const char* g = digits[ch - '0'];
    // The glyph is stored row by row, three cells to a row, so i % 3 is the column and i / 3 the
    // row.
    for (int i = 0; i < 15; ++i) {
      if (g[i] == '1') pic.set(x + i % 3, y + i / 3, ink);
    }
    x += 4;
  }
}

rgb nation_colour(int n) {
  // Steps of 47 degrees keep neighbouring numbers apart in hue, and since 47 and 360 share no
  // factor, no hue repeats within the 64 possible owners. Number 0 has no saturation and comes out
  // grey.
  const int hue = (n * 47) % 360;
  const double s = n == 0 ? 0.0 : 0.30, v = 0.80 + (n % 3) * 0.07;
  // The usual HSV to RGB conversion. For n = 1 the hue is 47, s 0.30 and v 0.87, which ends as
  // 222, 207, 155.
  const double c = v * s, xx = c * (1 - std::fabs(std::fmod(hue / 60.0, 2) - 1)), m = v - c;
  double r = 0, g = 0, b = 0;
  if (hue < 60)
    r = c, g = xx;
  else if (hue < 120)
    r = xx, g = c;
  else if (hue < 180)
    g = c, b = xx;
  else if (hue < 240)
    g = xx, b = c;
  else if (hue < 300)
    r = xx, b = c;
  else
    r = c, b = xx;
  auto to8 = [](double v8) { return static_cast<std::uint8_t>(std::lround(v8 * 255)); };
  return {to8(r + m), to8(g + m), to8(b + m)};
}

struct map_cells {
  std::array<std::array<std::uint32_t, 40>, 51> control{}, terrain{};
  // The top four bits of the terrain word. Value 0 means that the hex is not part of the map, and
  // draw_map treats 9 as sea.
  int form(hex_pos h) const { return static_cast<int>(terrain[h.col][h.row] >> 28); }
  // on_grid has to come first, because form indexes the arrays unchecked.
  bool on_map(hex_pos h) const { return mapgen::on_grid(h) && form(h) != 0; }
};

// Reading stops at the first thing that is not a pair of numbers. A file that cannot be opened
// gives an empty list, hence a picture without those marks.
std::vector<hex_pos> read_list(const std::string& path) {
  std::vector<hex_pos> out;
  std::ifstream in(path);
  int c = 0, r = 0;
  while (in >> c >> r) out.push_back({c, r});
  return out;
}

picture draw_map(const map_cells& m) {
  // 52 columns leave room for the 51 of the grid and the half-hex shift of odd rows.
  const int width = static_cast<int>(2 * margin + scale * 52);
  const int height = static_cast<int>(2 * margin + scale * (40 * std::sqrt(3.0) / 2 + 1));
  picture pic{width, height,
              std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3, 255)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Each pixel belongs to the hex with the nearest centre, which yields the hexagon shapes
      // without drawing outlines. The runner-up is kept to find the borders.
      double best = 1e9, second = 1e9;
      hex_pos bh{-1, -1}, sh{-1, -1};
      // A rough guess from the pixel position. The loops try four rows and four columns around it,
      // so rounding and the row shift do not lose the nearest centre.
      const int row0 = static_cast<int>((y - margin - scale / 2) / (scale * std::sqrt(3.0) / 2));
      for (int r = row0 - 1; r <= row0 + 2; ++r) {
        const int col0 = static_cast<int>((x - margin - scale / 2) / scale - 0.5 * (r & 1));
        for (int c = col0 - 1; c <= col0 + 2; ++c) {
          const hex_pos h{c, r};
          if (!mapgen::on_grid(h)) continue;
          const double d = std::hypot(x - centre_x(h), y - centre_y(h));
          if (d < best) {
            // The old best must move to second place before it is overwritten.
            second = best, sh = bh, best = d, bh = h;
          } else if (d < second) {
            second = d, sh = h;
          }
        }
      }
      // A hex corner lies about 15 pixels from the centre, so the limit of 16.1 cuts only pixels
      // beyond the outer cells. Skipped pixels stay white.
      if (bh.col < 0 || best > scale * 0.62 || !m.on_map(bh)) continue;
      const int f = m.form(bh);
      const int owner = static_cast<int>(m.control[bh.col][bh.row] & 63u);
      rgb col = f == 9 ? rgb{232, 240, 250} : nation_colour(owner);
      // Nearly equal distances mean that the pixel lies on the line between two hexes. A coast is
      // drawn dark grey, a border between two owners on land black, and sea against sea gets no
      // line.
      if (sh.col >= 0 && second - best < 1.4 && m.on_map(sh)) {
        const bool land_here = f != 9, land_there = m.form(sh) != 9;
        const int other = static_cast<int>(m.control[sh.col][sh.row] & 63u);
        if (land_here != land_there)
          col = {60, 60, 60};
        else if (land_here && other != owner)
          col = {0, 0, 0};
      }
      pic.set(x, y, col);
    }
  }
  return pic;
}

bool save(const picture& pic, const std::string& path) {
  if (mapgen::write_png(path, pic.w, pic.h, pic.px)) return true;
  std::fprintf(stderr, "ai_lists_preview: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, out;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--data") == 0)
      data = argv[i + 1];
    else if (std::strcmp(argv[i], "--out") == 0)
      out = argv[i + 1];
  }
  if (data.empty() || out.empty()) {
    std::fprintf(stderr, "usage: ai_lists_preview --data DIR --out DIR\n");
    return 2;
  }
  std::ifstream in(data + "/binmap.bin", std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  // 51 columns of 40 records of 22 bytes make 44,880.
  if (bytes.size() != 44880) {
    std::fprintf(stderr, "ai_lists_preview: %s/binmap.bin is not 44,880 bytes\n", data.c_str());
    return 1;
  }
  map_cells m;
  // Puts the bytes together low byte first, so the result does not depend on the machine's byte
  // order.
  auto word = [&](std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) |
           (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
  };
  for (int c = 0; c < 51; ++c) {
    for (int r = 0; r < 40; ++r) {
      // Columns are stored one after another, 40 * 22 = 880 bytes each. Column 2, row 3 starts at
      // 1760 + 66 = 1826, with its control word at 1836.
      const std::size_t at = static_cast<std::size_t>(c) * 880 + static_cast<std::size_t>(r) * 22;
      m.control[c][r] = word(at + 10);
      m.terrain[c][r] = word(at + 14);
    }
  }
  const picture base = draw_map(m);
  const rgb mark_colour[3] = {{200, 0, 0}, {0, 90, 200}, {0, 130, 0}};
  struct area_picture {
    std::string name;
    std::string files[3];  // minimum defence, armour, infantry
    hex_pos key;
  };
  std::vector<area_picture> pictures;
  for (int a = 1; a <= 42; ++a) {
    const std::string n = std::to_string(a);
    pictures.push_back({"area" + std::string(a < 10 ? "0" : "") + n,
                        {"mops" + n + ".txt", "Aops" + n + ".txt", "Iops" + n + ".txt"},
                        {-1, -1}});
  }
  pictures.push_back(
      {"area01_liberation", {"mFRANCE.txt", "afrance.txt", "IFRANCE.txt"}, {-1, -1}});
  // Only the infantry list differs here; the other two are the plain lists of area 39.
  pictures.push_back(
      {"area39_from_turn16", {"mops39.txt", "Aops39.txt", "IEASTEUR.txt"}, {-1, -1}});
  pictures.push_back({"area40_vichy", {"mvichy.txt", "avichy.txt", "Ivichy.txt"}, {-1, -1}});
  for (const area_picture& p : pictures) {
    picture pic = base;
    // The key hex is the first entry of the first list that is not empty, tried in the order
    // minimum defence, armour, infantry.
    hex_pos key{-1, -1};
    for (int k = 0; k < 3; ++k) {
      const std::vector<hex_pos> list = read_list(data + "/" + p.files[k]);
      if (!list.empty() && key.col < 0) key = list.front();
      // Three rows in each hex, a mark and its number, so that a hex on several lists shows
      // them all.
      const double dy = (k - 1) * 6.5;
      for (std::size_t i = 0; i < list.size(); ++i) {
        const hex_pos h = list[i];
        // Skipped hexes still use up a number, so a number in the picture is the entry's position
        // in its list.
        if (!mapgen::on_grid(h)) continue;
        // The mark sits 6 pixels left of the centre to leave room for its number on the right.
        const double cx = centre_x(h) - 6, cy = centre_y(h) + dy;
        if (k == 0)
          pic.box(cx, cy, 2.5, mark_colour[k], false);
        else if (k == 1)
          pic.box(cx, cy, 3.0, mark_colour[k], true);
        else
          pic.disc(cx, cy, 2.6, mark_colour[k]);
        draw_number(pic, static_cast<int>(cx) + 4, static_cast<int>(cy) - 2, static_cast<int>(i + 1),
                    mark_colour[k], false);
      }
    }
    if (key.col >= 0)
      pic.disc(centre_x(key), centre_y(key), scale * 0.55, {0, 0, 0}, scale * 0.55 - 2.2);
    if (!save(pic, out + "/" + p.name + ".png")) return 1;
  }
  const char* const fronts[4][2] = {{"pwest.txt", "sea_west"},
                                    {"pbalt.txt", "sea_baltic"},
                                    {"pmed.txt", "sea_mediterranean"},
                                    {"pblack.txt", "sea_black"}};
  for (const auto& f : fronts) {
    picture pic = base;
    const std::vector<hex_pos> list = read_list(data + "/" + f[0]);
    for (std::size_t i = 0; i < list.size(); ++i) {
      const hex_pos h = list[i];
      if (!mapgen::on_grid(h)) continue;
      // One list to a picture, so the mark and its number can stand above each other at the hex
      // centre.
      pic.disc(centre_x(h), centre_y(h) - 3, 3.5, {0, 0, 140});
      draw_number(pic, static_cast<int>(centre_x(h)), static_cast<int>(centre_y(h) + 2),
                  static_cast<int>(i + 1), {0, 0, 140});
    }
    if (!save(pic, out + "/" + f[1] + ".png")) return 1;
  }
  return 0;
}
