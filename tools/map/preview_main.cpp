// Map preview: draws the built "binmap.bin" as two pictures, by owner and by landform,
// with borders, coasts, rivers, straits and place marks, for review by eye.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "map_grid.h"
#include "png_writer.h"

namespace {

using mapgen::hex_pos;

// Two words of a hex's 22-byte record, held as packed bit fields that the drawing code takes apart
// with shifts and masks.
struct cell {
  std::uint32_t control = 0;
  std::uint32_t terrain = 0;
};

struct rgb {
  std::uint8_t r, g, b;
};

constexpr double scale = 18.0;
constexpr int margin = 12;

// Owner and controller are six-bit fields and can reach 63, while the table ends at 42; larger
// numbers take entry 0.
rgb nation_colour(int n) {
  static const rgb table[43] = {
      {200, 200, 200}, {70, 110, 220}, {200, 60, 60},  {120, 160, 80},  {190, 30, 30},  {90, 90, 90},
      {40, 160, 70},   {240, 200, 60}, {120, 170, 90}, {230, 120, 120}, {250, 250, 250}, {110, 170, 230},
      {200, 160, 90},  {240, 140, 40}, {170, 90, 160}, {240, 130, 150}, {230, 210, 80}, {250, 190, 40},
      {60, 120, 200},  {200, 120, 60}, {150, 110, 190}, {120, 200, 200}, {80, 190, 90},  {160, 200, 120},
      {90, 170, 130},  {200, 200, 200}, {190, 150, 110}, {210, 190, 120}, {130, 150, 230}, {120, 190, 110},
      {230, 170, 130}, {180, 220, 160}, {200, 140, 170}, {150, 160, 240}, {220, 180, 150}, {220, 80, 160},
      {200, 200, 200}, {140, 160, 250}, {160, 170, 240}, {140, 140, 140}, {100, 100, 170}, {90, 140, 200},
      {0, 0, 0}};
  return table[n < 43 ? n : 0];
}

rgb water_colour(std::uint32_t nibble) {
  switch (nibble) {
    case 1: return {40, 80, 150};
    case 2: return {50, 120, 150};
    case 4: return {60, 120, 200};
    case 10: return {30, 50, 110};
    case 9: return {100, 60, 150};
    default: return {120, 130, 140};
  }
}

// The landform is a four-bit field, so 10 to 15 are possible and take entry 0.
rgb landform_colour(int form) {
  static const rgb table[10] = {{0, 0, 0},       {170, 210, 130}, {150, 110, 70},  {240, 230, 110},
                                {230, 210, 150}, {110, 140, 80},  {200, 40, 40},   {140, 20, 60},
                                {200, 170, 110}, {60, 110, 190}};
  return table[form < 10 ? form : 0];
}

// Odd rows sit half a hex to the right. Column 2 of row 1 gives 12 + 18 * 2.5 + 9 = 66.
double centre_x(hex_pos h) { return margin + scale * (h.col + 0.5 * (h.row & 1)) + scale / 2; }
// Rows are scale * sqrt(3) / 2 apart, about 15.6 pixels, which puts all six neighbours of a hex at
// the same distance from its centre. The nearest-centre search in main depends on that.
double centre_y(hex_pos h) { return margin + scale * h.row * std::sqrt(3.0) / 2 + scale / 2; }

// The pixels are rows from the top, three bytes each, which is the layout write_png takes; px must
// hold w * h * 3 bytes.
struct picture {
  int w, h;
  std::vector<std::uint8_t> px;
  // Pixels outside the picture are dropped, so dots and names near an edge need no clipping of
  // their own.
  void set(int x, int y, rgb c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    auto* p = &px[(static_cast<std::size_t>(y) * w + x) * 3];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
  }
  // Tests each pixel of a box slightly larger than the circle. A ring keeps just the outer 1.5
  // pixels of the radius, so what lies inside it stays visible.
  void dot(double cx, double cy, double r, rgb c, bool ring = false) {
    for (int y = static_cast<int>(cy - r - 1); y <= cy + r + 1; ++y) {
      for (int x = static_cast<int>(cx - r - 1); x <= cx + r + 1; ++x) {
        const double d = std::hypot(x - cx, y - cy);
        if (ring ? (d <= r && d >= r - 1.5) : d <= r) set(x, y, c);
      }
    }
  }
};

// A 3 x 5 pixel font of capital letters, for the capitals' names.
const char* const glyphs[26] = {
    "010101111101101", "110101110101110", "011100100100011", "110101101101110", "111100110100111",
    "111100110100100", "011100101101011", "101101111101101", "111010010010111", "001001001101010",
    "101101110101101", "100100100100111", "101111111101101", "110101101101101", "010101101101010",
    "110101110100100", "010101101110011", "110101110101101", "011100010001110", "111010010010010",
    "101101101101111", "101101101101010", "101101111111101", "101101010101101", "101101010010010",
    "111001010100111"};

// A glyph is 15 characters read row by row, so i % 3 is the column and i / 3 the row: i = 7 is the
// middle pixel of the third row. Small letters are drawn as capitals; other characters leave a
// blank of the same 4-pixel pitch.
void draw_text(picture& pic, int x, int y, const std::string& text, rgb ink) {
  for (char ch : text) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    if (ch >= 'A' && ch <= 'Z') {
      const char* g = glyphs[ch - 'A'];
      for (int i = 0; i < 15; ++i) {
        if (g[i] == '1') pic.set(x + i % 3, y + i / 3, ink);
      }
    }
    x += 4;
  }
}

// Names of the hexes that carry the capital flag, from the place-name source.
std::vector<std::pair<hex_pos, std::string>> read_names(const std::string& path) {
  std::vector<std::pair<hex_pos, std::string>> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // The first space ends the hex name and everything after it is the text, so a place name may
    // itself contain spaces. Lines without a space or with an unreadable hex name are passed over.
    const auto space = line.find(' ');
    if (space == std::string::npos) continue;
    const auto h = mapgen::parse_hex_name(line.substr(0, space));
    if (h) out.push_back({*h, line.substr(space + 1)});
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data;
  std::string out;
  std::string places;
  // Options are taken in pairs. An unknown option is skipped with its value, and a last option
  // without a value is not looked at.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--data") == 0) data = argv[i + 1];
    else if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    else if (std::strcmp(argv[i], "--places") == 0) places = argv[i + 1];
  }
  if (data.empty() || out.empty()) {
    std::fprintf(stderr, "usage: map_preview --data DIR --out DIR\n");
    return 2;
  }
  std::ifstream in(data + "/binmap.bin", std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 51 columns * 40 rows * 22 bytes = 44,880. This check keeps every later read by word within the
  // buffer, and it also catches a file that could not be opened, which reads as zero bytes.
  if (bytes.size() != 44880) {
    std::fprintf(stderr, "map_preview: %s/binmap.bin is not 44,880 bytes\n", data.c_str());
    return 1;
  }
  std::array<std::array<cell, 40>, 51> map{};
  // Puts the bytes together lowest first, so the result does not depend on the byte order or
  // alignment of the machine.
  auto word = [&](std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
  };
  for (int c = 0; c < 51; ++c) {
    for (int r = 0; r < 40; ++r) {
      // The file runs down each column before the next: 40 rows * 22 bytes = 880 per column.
      // Column 2, row 3 starts at 1760 + 66 = 1826.
      const std::size_t at = static_cast<std::size_t>(c) * 880 + static_cast<std::size_t>(r) * 22;
      map[c][r] = {word(at + 10), word(at + 14)};
    }
  }
  auto form = [&](hex_pos h) { return static_cast<int>(map[h.col][h.row].terrain >> 28); };
  // The grid test must come first, because form indexes the map without a check of its own.
  // Landform 0 marks a grid position that is not part of the map.
  auto on_map = [&](hex_pos h) { return mapgen::on_grid(h) && form(h) != 0; };
  // One column more than the map's 51 makes room for the half-hex shift of odd rows; the width
  // comes to 24 + 18 * 52 = 960.
  const int width = static_cast<int>(2 * margin + scale * 52);
  const int height = static_cast<int>(2 * margin + scale * (40 * std::sqrt(3.0) / 2 + 1));

  const auto names = places.empty() ? std::vector<std::pair<hex_pos, std::string>>{} : read_names(places);
  for (int mode = 0; mode < 3; ++mode) {
    // Starts all white, which is what remains wherever no hex is painted.
    picture pic{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3, 255)};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The nearest centre gives the hex; the second nearest, when almost as near, the hexside.
        double best = 1e9, second = 1e9;
        hex_pos bh{-1, -1}, sh{-1, -1};
        // Inverts centre_y to estimate the row, and col0 does the same for the column. The
        // estimates are truncated, so the loops look from one before to two after: y = 60 gives
        // 2.5, hence row 2, and rows 1 to 4 are tried.
        const int row0 = static_cast<int>((y - margin - scale / 2) / (scale * std::sqrt(3.0) / 2));
        for (int r = row0 - 1; r <= row0 + 2; ++r) {
          const int col0 = static_cast<int>((x - margin - scale / 2) / scale - 0.5 * (r & 1));
          for (int c = col0 - 1; c <= col0 + 2; ++c) {
            const hex_pos h{c, r};
            if (!mapgen::on_grid(h)) continue;
            const double d = std::hypot(x - centre_x(h), y - centre_y(h));
            if (d < best) {
              // The former nearest hex has to move down to second place before it is overwritten,
              // or the neighbour across the hexside would be lost.
              second = best;
              sh = bh;
              best = d;
              bh = h;
            } else if (d < second) {
              second = d;
              sh = h;
            }
          }
        }
        // A hex corner lies about 0.58 of scale from its centre, so a limit of 0.62 keeps whole
        // hexes and cuts off the space beyond the map's edge.
        if (bh.col < 0 || best > scale * 0.62 || !on_map(bh)) continue;
        const cell& c = map[bh.col][bh.row];
        const int f = form(bh);
        // In control, bits 0 to 5 are the owner, bits 6 to 11 the controller, bit 12 the region
        // flag, and the top four bits the kind of water.
        const int owner = static_cast<int>(c.control & 63u);
        const int controller = static_cast<int>((c.control >> 6) & 63u);
        rgb col;
        if (f == 9) {
          col = water_colour(c.control >> 28);
        } else if (mode == 2) {
          // Land fronts: West blue, East red, Mediterranean yellow, mixed in stripes.
          const unsigned fr = (c.terrain >> 12) & 15u;
          std::vector<rgb> parts;
          if (fr & 1u) parts.push_back({90, 130, 230});
          if (fr & 2u) parts.push_back({220, 80, 80});
          if (fr & 4u) parts.push_back({240, 210, 80});
          // Dividing x + y by 4 makes diagonal bands four pixels wide that take the fronts in
          // turn. Magenta shows up a land hex with no front bit set.
          col = parts.empty() ? rgb{255, 0, 255} : parts[static_cast<std::size_t>((x + y) / 4) % parts.size()];
        } else if (mode == 0) {
          col = nation_colour(owner);
          // Foreign-held and region-flag hexes are striped.
          if (controller != owner && ((x + y) / 3) % 3 == 0) col = nation_colour(controller);
          // Adding 1000 keeps the dividend positive, since y stays below the height of 665; the
          // stripes slant the other way from those of the controller, so both can be seen.
          if ((c.control & (1u << 12)) && ((x - y + 1000) / 3) % 4 == 0) col = {60, 60, 60};
        } else {
          col = landform_colour(f);
        }
        // On a hexside the two distances are equal. Half a pixel away they differ by about 1, as
        // with 8.5 and 9.5, so this limit gives a line roughly 1.6 pixels wide across both hexes.
        if (sh.col >= 0 && second - best < 1.6) {
          int d = 0;
          for (int k = 1; k <= 6; ++k) {
            if (mapgen::step(bh, k) == sh) d = k;
          }
          // Direction d owns bit d - 1 in each six-bit group of side flags; direction 3 gives 4.
          // If no step from bh reaches sh, the bit is 0 and the river, crossing and canal tests
          // all fail.
          const std::uint32_t bit = d ? 1u << (d - 1) : 0;
          const bool nb = on_map(sh);
          // Off the map the hex stands in for its own neighbour, so the owner comparison below
          // finds no border there.
          const cell& o = nb ? map[sh.col][sh.row] : c;
          const bool land_here = f >= 1 && f <= 8;
          const bool land_there = nb && form(sh) >= 1 && form(sh) <= 8;
          // The first match wins, so a river hides a crossing and both hide coasts and borders. In
          // terrain, bits 0 to 5 mark sides joined by land, 6 to 11 crossings and 16 to 21 rivers.
          // A canal needs a joined side and its bit in either of two groups of control, 16 to 21
          // or 22 to 27.
          if (c.terrain & (bit << 16)) col = {0, 60, 255};                    // river
          else if (c.terrain & (bit << 6)) col = {230, 0, 230};               // crossing
          else if (land_here && land_there && (c.terrain & bit) && ((c.control | c.control >> 6) & (bit << 16)))
            col = {0, 230, 230};                                              // canal
          else if (land_here && land_there && !(c.terrain & bit)) col = {0, 200, 255};  // water hexside
          else if (land_here != land_there) col = {20, 20, 20};              // coast
          else if (land_here && (o.control & 63u) != static_cast<std::uint32_t>(owner)) col = {0, 0, 0};
          else if (mode == 0 && land_here) col = {static_cast<std::uint8_t>(col.r * 0.85), static_cast<std::uint8_t>(col.g * 0.85), static_cast<std::uint8_t>(col.b * 0.85)};
        }
        pic.set(x, y, col);
      }
    }
    for (int c = 0; c < 51; ++c) {
      for (int r = 0; r < 40; ++r) {
        const hex_pos h{c, r};
        if (!on_map(h)) continue;
        const std::uint32_t t = map[c][r].terrain;
        const double cx = centre_x(h), cy = centre_y(h);
        // Marks are drawn after all the hexes so that no hex paints over them. The larger black
        // dot covers the white one where a hex has both flags, and the red ring leaves either
        // visible.
        if (t & (1u << 25)) pic.dot(cx, cy, 2.5, {255, 255, 255});
        if (t & (1u << 24)) pic.dot(cx + 4, cy + 3, 1.8, {0, 0, 160});
        if (t & (1u << 22)) pic.dot(cx, cy, 3.0, {0, 0, 0});
        if (t & (1u << 23)) pic.dot(cx, cy, 5.5, {220, 0, 0}, true);
      }
    }
    for (const auto& [h, text] : names) {
      // The list may name other places too; just hexes with the capital flag, bit 22, are
      // labelled.
      if (!on_map(h) || !(map[h.col][h.row].terrain & (1u << 22))) continue;
      // Two pixels per character is half of the 4-pixel pitch, which centres the name under the
      // hex.
      const int tx = static_cast<int>(centre_x(h)) - static_cast<int>(text.size()) * 2;
      const int ty = static_cast<int>(centre_y(h)) + 6;
      // Nine white copies, each shifted by at most one pixel, form an outline. The black text must
      // come last or they would cover it.
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) draw_text(pic, tx + dx, ty + dy, text, {255, 255, 255});
      }
      draw_text(pic, tx, ty, text, {0, 0, 0});
    }
    // The order must match the mode numbers: 0 owners, 1 landforms, 2 fronts.
    const char* const files[3] = {"/map_owners.png", "/map_landforms.png", "/map_fronts.png"};
    const std::string path = out + files[mode];
    if (!mapgen::write_png(path, width, height, pic.px)) {
      std::fprintf(stderr, "map_preview: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
