// The counter renderer's pictures outside "counter.bin": spare counters, markers, overview symbols.
#include <algorithm>
#include <cmath>

#include "pic.h"

namespace pictures {

// Draws small palette-coloured pictures in code and writes them out as files of encoded records.
// build_markers drives everything: it calls one drawing helper per picture, gathers the canvases
// in vectors and hands each vector to save_f4, which encodes them back to back. A picture's place
// in its vector is therefore its record position in the file. Most helpers start from a blank
// counter or an empty canvas and paint in order, later shapes covering earlier ones. The large
// digits instead start as rendered text, which ink_box measures and resample squeezes to size.
box ink_box(const canvas& c) {
  // Starts inverted, so the first inked pixel replaces all four corners. A canvas without ink
  // returns this value unchanged, with x2 below x1; otherwise both corners are inclusive.
  box b{c.w, c.h, -1, -1};
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x)
      if (c.get(x, y)) b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
  return b;
}

// Area-averaging resize: each output pixel is the mean of the source rectangle it covers, with
// partly covered source pixels weighted by their overlap. Going from 20 columns to 14, output
// column 1 spans 1.43 to 2.86, so source column 1 counts 0.57 and column 2 counts 0.86.
canvas resample(const canvas& c, int w, int h) {
  canvas out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Multiplying before dividing makes the last cell end exactly at c.w, so the ceil below
      // cannot step past the source edge.
      const double x0 = static_cast<double>(x) * c.w / w, x1 = static_cast<double>(x + 1) * c.w / w;
      const double y0 = static_cast<double>(y) * c.h / h, y1 = static_cast<double>(y + 1) * c.h / h;
      double sum = 0, area = 0;
      for (int j = static_cast<int>(y0); j < std::ceil(y1); ++j)
        for (int i = static_cast<int>(x0); i < std::ceil(x1); ++i) {
          const double a = (std::min(x1, i + 1.0) - std::max(x0, static_cast<double>(i))) *
                           (std::min(y1, j + 1.0) - std::max(y0, static_cast<double>(j)));
          sum += a * c.get(i, j);
          area += a;
        }
      // The floor on the area avoids dividing by zero when the source has no width or height.
      out.set(x, y, static_cast<std::uint8_t>(std::lround(sum / std::max(area, 1e-9))));
    }
  return out;
}

namespace {

// Each record gets record_prefix zero bytes in front of it, not just the file as a whole.
void save_f4(const std::string& path, const std::vector<canvas>& pics, int record_prefix = 0) {
  bytes all;
  for (const canvas& c : pics) {
    all.insert(all.end(), static_cast<std::size_t>(record_prefix), 0);
    const bytes b = encode_f4(c);
    all.insert(all.end(), b.begin(), b.end());
  }
  write_file(path, all);
}

// 5 x 7 capitals used on counters, rows top first in the five high bits.
const std::array<std::uint8_t, 7>& letter_5x7(char ch) {
  // The tables are static because the function returns a reference to one of them. Any character
  // other than B or H yields R.
  static constexpr std::array<std::uint8_t, 7> B = {0xF0, 0x88, 0x88, 0xF0, 0x88, 0x88, 0xF0};
  static constexpr std::array<std::uint8_t, 7> H = {0x88, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x88};
  static constexpr std::array<std::uint8_t, 7> R = {0xF0, 0x88, 0x88, 0xF0, 0xA0, 0x90, 0x88};
  return ch == 'B' ? B : ch == 'H' ? H : R;
}

// Bit 7 is the leftmost column, so a row of 0x88 sets columns 0 and 4. Clear bits leave the canvas
// untouched.
void glyph_5x7(canvas& c, int x, int top, const std::array<std::uint8_t, 7>& g, std::uint8_t col) {
  for (int y = 0; y < 7; ++y)
    for (int i = 0; i < 5; ++i)
      if (g[y] & (0x80 >> i)) c.set(x + i, top + y, col);
}

// Filled by position in brace initialisers, so the field order matters.
struct counter_colours {
  std::uint8_t face, print, border;
};

// Group 5 is handled before group_face is consulted, as it needs white print on a black face.
counter_colours colours_of(int group) {
  if (group == 5) return {black, white, dark_grey};
  return {group_face(group), black, black};
}

canvas blank_counter(std::uint8_t face, std::uint8_t border) {
  canvas c(30, 30, face);
  frame_rect(c, 0, 0, 29, 29, border);
  return c;
}

// A warship in profile, 22 x 8, at x 4..25, y 5..12.
void ship(canvas& c, std::uint8_t col, bool outline_only = false) {
  // Polygon corners are pixel edges while fill_rect takes inclusive pixel numbers: the edge at 26
  // ends the hull at column 25.
  const std::vector<point> hull = {{4, 10}, {26, 10}, {23.5, 13}, {6.5, 13}};
  // The parts are merged on a scratch canvas first, so the outline follows the whole silhouette
  // and is not confused by the counter's face colour.
  canvas s(30, 30);
  fill_polygon(s, hull, 1);
  fill_rect(s, 10, 8, 19, 9, 1);   // deck house
  fill_rect(s, 13, 6, 16, 7, 1);   // bridge
  fill_rect(s, 14, 5, 15, 5, 1);   // mast top
  fill_rect(s, 7, 9, 8, 9, 1);     // fore turret
  fill_rect(s, 21, 9, 22, 9, 1);   // aft turret
  draw_line(s, 20, 9, 24, 8, 1);   // aft gun
  draw_line(s, 6, 8, 9, 9, 1);     // fore gun
  // In outline mode a pixel survives only if one of its four neighbours is empty; (14, 11), deep
  // in the hull, is dropped.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x)
      if (s.get(x, y) && (!outline_only || !s.get(x - 1, y) || !s.get(x + 1, y) ||
                          !s.get(x, y - 1) || !s.get(x, y + 1)))
        c.set(x, y, col);
}

// An aircraft from above, span 18 and length 11, at x 6..23, y 3..13; `engines` adds nacelles.
void aircraft(canvas& c, std::uint8_t col, int engines = 0) {
  fill_rect(c, 14, 3, 15, 13, col);                                            // fuselage
  fill_polygon(c, {{6, 7}, {24, 7}, {24, 9}, {16, 9.5}, {14, 9.5}, {6, 9}}, col);  // wings
  fill_rect(c, 11, 12, 18, 13, col);                                           // tail plane
  for (int k = 0; k < engines; ++k) {
    // The first half steps inward from the left wing, the second half from the right: four engines
    // land at x 8, 11, 20 and 17.
    const int x = k < engines / 2 ? 8 + 3 * k : 20 - 3 * (k - engines / 2);
    fill_rect(c, x, 6, x, 6, col);
  }
}

canvas airbase(int group) {
  const counter_colours k = colours_of(group);
  canvas c = blank_counter(k.face, k.border);
  draw_ring(c, 14.5, 14.5, 8, 1.6, k.print);
  fill_polygon(c, {{3, 15}, {9, 13.5}, {9, 15.5}}, k.print);
  fill_polygon(c, {{27, 15}, {21, 13.5}, {21, 15.5}}, k.print);
  fill_rect(c, 14, 10, 15, 19, k.print);
  fill_rect(c, 11, 14, 18, 15, k.print);
  return c;
}

canvas bridgehead(bool allies) {
  canvas c = blank_counter(allies ? blue : red, black);
  // Each glyph is five wide, so starting at 9 and 16 leaves two clear columns between the letters.
  glyph_5x7(c, 9, 11, letter_5x7('B'), white);
  glyph_5x7(c, 16, 11, letter_5x7('H'), white);
  draw_line(c, 5, 22, 24, 22, white);
  return c;
}

// Stages run from 0 to 3 and fill stage + 1 of the four progress boxes, so stage 0 already shows
// one filled.
canvas construction(int stage) {
  canvas c = blank_counter(light_grey, dark_grey);
  ship(c, black, true);
  for (int k = 0; k < 4; ++k) {
    const int x = 5 + 5 * k;
    if (k <= stage) fill_rect(c, x, 22, x + 3, 24, black);
    else frame_rect(c, x, 22, x + 3, 24, black);
  }
  return c;
}

// Valid values are 0 to 3, since the value also indexes the label table; 2 and 3 take the German
// colours.
canvas strategic(int which) {
  const bool german = which >= 2;
  const counter_colours k = german ? counter_colours{black, white, dark_grey}
                                   : counter_colours{sand, black, black};
  canvas c = blank_counter(k.face, k.border);
  switch (which) {
    case 0:  // escorts: a ship with a depth-charge burst
      ship(c, k.print);
      draw_ring(c, 22, 16, 2.2, 1.0, k.print);
      c.set(22, 16, k.print);
      break;
    case 1: aircraft(c, k.print, 4); break;
    case 2: {
      fill_rect(c, 14, 4, 15, 12, k.print);
      fill_polygon(c, {{7, 8}, {22, 8}, {22, 9}, {7, 9}}, k.print);
      fill_rect(c, 12, 12, 17, 12, k.print);
      break;
    }
    default:  // a submarine in profile
      fill_ellipse(c, 14.5, 11, 10, 2, k.print);
      fill_rect(c, 12, 6, 16, 9, k.print);
      fill_rect(c, 14, 4, 14, 6, k.print);
      break;
  }
  // Must stay in the same order as the switch cases above.
  const char* names[] = {"ASW", "SAC", "INT", "SUB"};
  draw_tiny(c, 15 - tiny_width(names[which]) / 2, 20, names[which], k.print);
  return c;
}

canvas pile() {
  canvas c(30, 30);
  // Painted back to front so the nearest counter covers the others. Layer 2 spans (4, 0) to (29,
  // 25), layer 0 spans (0, 4) to (25, 29).
  for (int layer = 2; layer >= 0; --layer) {
    const int d = 2 * layer;
    fill_rect(c, d, 4 - d, 25 + d, 29 - d, light_grey);
    fill_rect(c, d, 4 - d, 25 + d, 4 - d, white);
    fill_rect(c, d, 4 - d, d, 29 - d, white);
    // The dark edges come after the white ones and so own the two corners they share.
    fill_rect(c, d, 29 - d, 25 + d, 29 - d, dark_grey);
    fill_rect(c, 25 + d, 4 - d, 25 + d, 29 - d, dark_grey);
  }
  return c;
}

std::vector<canvas> selection_marks() {
  canvas selected(30, 30);
  frame_rect(selected, 0, 0, 29, 29, white);
  frame_rect(selected, 1, 1, 28, 28, magenta);
  canvas moved(30, 30);
  // Builds a right triangle one pixel wider per row, from (22, 1) down to 22..28 on row 7, with
  // its sloping edge in white.
  for (int j = 0; j < 7; ++j)
    for (int i = 0; i <= j; ++i) moved.set(22 + i, 1 + j, i == j ? white : orange);
  canvas alert(30, 30);
  fill_rect(alert, 1, 1, 7, 9, red);
  fill_rect(alert, 4, 2, 4, 6, white);
  fill_rect(alert, 4, 8, 4, 8, white);
  canvas used(30, 30);
  for (int y = 26; y <= 28; ++y)
    for (int x = 2; x <= 27; ++x)
      if ((x + y) % 2 == 0) used.set(x, y, dark_grey);
  return {selected, moved, alert, used};
}

std::vector<canvas> hex_marks() {
  canvas target(10, 9);
  draw_ring(target, 4, 4, 3.6, 1.3, red);
  fill_rect(target, 4, 4, 5, 5, white);
  canvas second(10, 9);
  for (int y = 0; y < 9; ++y) {
    // Half-width grows from 0 at row 0 to 4 at row 4 and shrinks again, giving a diamond over
    // columns 0 to 8.
    const int half = 4 - std::abs(y - 4);
    fill_rect(second, 4 - half, y, 4 + half, y, light_blue);
  }
  return {target, second};
}

// Overview symbols, 7 x 7 in an 8 x 7 picture (column 7 stays 0).
const char* const overview_patterns[7][7] = {
    {"...#...", "...#...", "#######", "..###..", "...#...", "..###..", "......."},
    {"#######", "##...##", "#.#.#.#", "#..#..#", "#.#.#.#", "##...##", "#######"},
    {"#######", "#.....#", "#.###.#", "#.#.#.#", "#.###.#", "#.....#", "#######"},
    {"#######", "#.###.#", "##...##", "#.#.#.#", "#..#..#", "#.#.#.#", "#######"},
    {"#######", "#.....#", "#.###.#", "#.#.#.#", "#.##..#", "#.#.#.#", "#######"},
    {".......", "...#...", "..###..", "#######", ".#####.", "..###..", "......."},
    {"..###..", ".#...#.", "#..#..#", "#.###.#", "#..#..#", ".#...#.", "..###.."},
};
const char* const bridgehead_pattern[7] = {"..###..", ".#####.", "##...##", "#.....#",
                                           "#.....#", "#.....#", "......."};

// Expects exactly seven rows of at least seven characters; the array size in the parameter is not
// enforced.
canvas pattern(const char* const rows[7], std::uint8_t col) {
  canvas c(8, 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x)
      if (rows[y][x] == '#') c.set(x, y, col);
  return c;
}

canvas box_digit(int d) {
  // A bold digit squeezed into 14 x 31, from the system's bold sans face.
  canvas big = rasterise_text("DejaVuSans-Bold.ttf", 96, std::to_string(d), true);
  const box b = ink_box(big);
  // The box is inclusive, hence the + 1. Cropping to the ink makes every digit fill the full 14 x
  // 31, even a narrow 1.
  const canvas ink = resample(crop(big, b.x1, b.y1, b.x2 - b.x1 + 1, b.y2 - b.y1 + 1), 14, 31);
  canvas c(18, 37, white);
  // Thresholding turns the smoothed greys into pure black on white, centred with margins of 2
  // columns and 3 rows.
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 14; ++x)
      if (ink.get(x, y) >= 110) c.set(2 + x, 3 + y, black);
  return c;
}

}  // namespace

void build_markers(const std::string& out) {
  save_f4(out + "/brhead.img", {bridgehead(true), bridgehead(false)}, 4);
  std::vector<canvas> bases;
  for (int g = 1; g <= 6; ++g) bases.push_back(airbase(g));
  save_f4(out + "/airbase.img", bases, 4);
  save_f4(out + "/bfleet.img", {construction(0), construction(1), construction(2), construction(3)});
  save_f4(out + "/stack.img", {pile()});
  save_f4(out + "/selectr2.img", selection_marks());
  save_f4(out + "/mark.img", hex_marks());
  save_f4(out + "/swcounts.img", {strategic(0), strategic(1), strategic(2), strategic(3)});
  const std::uint8_t nation_colours[8] = {light_blue, sand, olive, brick, white, light_green, tan, violet};
  std::vector<canvas> symbols;
  // Nation is the outer loop, so symbol s of nation n is record 7 * n + s; nation 3, symbol 2 is
  // record 23.
  for (int n = 0; n < 8; ++n)
    for (int s = 0; s < 7; ++s) symbols.push_back(pattern(overview_patterns[s], nation_colours[n]));
  save_f4(out + "/scounts.img", symbols);
  save_f4(out + "/smbrhead.img", {pattern(bridgehead_pattern, red), pattern(bridgehead_pattern, blue)});
  bytes nums;
  // These seven digits use encode_f1 rather than encode_f4, so they are joined here instead of
  // through save_f4.
  for (int d = 0; d <= 6; ++d) {
    canvas c(8, 7);
    glyph_5x7(c, 0, 0, digit_5x7(d), 1);
    const bytes b = encode_f1(c);
    nums.insert(nums.end(), b.begin(), b.end());
  }
  write_file(out + "/nums.map", nums);
  write_file(out + "/iw_buf.img", bytes(23968, 0));
  std::vector<canvas> digits;
  for (int d = 0; d <= 9; ++d) digits.push_back(box_digit(d));
  save_f4(out + "/boxnums.img", digits);
}

}  // namespace pictures
