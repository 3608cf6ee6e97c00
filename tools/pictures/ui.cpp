// The interface pictures: buttons, check marks, badges, flags, turn indicators, calendar pictures.
#include <cmath>
#include <map>
#include <random>
#include <sstream>

#include "pic.h"

namespace pictures {

namespace {

// Draws the interface pictures on small canvases of colour numbers, where 0 counts as nothing
// drawn, and writes them out encoded. build_ui runs the set: small functions return finished
// canvases, and save_f4 joins the encoded pictures of one file end to end. Flags go through
// draw_flag, which draws six nations by hand, takes others from a text file loaded on first need,
// and falls back to the nation's initial. theatre_mask isn't part of that run; it shrinks a land
// mask read from a file.
void save_f4(const std::string& path, const std::vector<canvas>& pics) {
  bytes all;
  for (const canvas& c : pics) {
    const bytes b = encode_f4(c);
    all.insert(all.end(), b.begin(), b.end());
  }
  write_file(path, all);
}

// ---- arrow buttons ----

canvas arrow_button(double degrees) {
  // An arrow pointing up about the button centre (9, 9), turned clockwise.
  const std::vector<point> up = {{9, 2},   {15.5, 9}, {11, 9},  {11, 16},
                                 {7, 16},  {7, 9},    {2.5, 9}};
  // With y running down, a positive angle turns clockwise: at 90 the tip (9, 2) lands on (16, 9).
  // Slanted arrows are enlarged by 12 percent.
  const double a = degrees * M_PI / 180, s = std::fmod(degrees, 90.0) != 0 ? 1.12 : 1.0;
  std::vector<point> p;
  for (const point& q : up) {
    const double x = (q.x - 9) * s, y = (q.y - 9) * s;
    p.push_back({9 + x * std::cos(a) - y * std::sin(a), 9 + x * std::sin(a) + y * std::cos(a)});
  }
  canvas c(18, 18);
  fill_polygon(c, p, sand);
  canvas out = c;
  // Filled pixels with nothing above or to the left turn white, as if lit from the upper left. The
  // loop may ask for row or column -1, so get has to cope with places outside the canvas.
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 18; ++x)
      if (c.get(x, y) && (!c.get(x, y - 1) || !c.get(x - 1, y))) out.set(x, y, white);
  return out;
}

canvas centre_button() {
  canvas c(18, 18);
  draw_ring(c, 8.5, 8.5, 6, 2.2, sand);
  fill_rect(c, 8, 8, 9, 9, white);
  return c;
}

canvas plus_minus(bool plus) {
  canvas c(18, 18);
  if (plus) {
    fill_rect(c, 3, 8, 14, 10, blue);
    fill_rect(c, 8, 3, 10, 14, blue);
  } else {
    fill_rect(c, 3, 8, 14, 10, red);
  }
  return c;
}

canvas level_arrow(bool right) {
  canvas c(20, 19);
  std::vector<point> p = right ? std::vector<point>{{4, 3}, {16, 9.5}, {4, 16}}
                               : std::vector<point>{{16, 3}, {4, 9.5}, {16, 16}};
  fill_polygon(c, p, blue);
  canvas out = c;
  // All four neighbours count here, so the white edge runs right round the triangle, unlike in
  // arrow_button.
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x)
      if (c.get(x, y) && (!c.get(x, y - 1) || !c.get(x, y + 1) || !c.get(x - 1, y) ||
                          !c.get(x + 1, y)))
        out.set(x, y, white);
  return out;
}

canvas scroll_arrow(bool right) {
  // A triangle 4 wide and 5 high, its point towards the arrow's way.
  canvas c(6, 6);
  static constexpr int widths[5] = {1, 3, 4, 3, 1};
  // Rows grow from the flat side: from column 1 rightwards for the right arrow, from column 4
  // leftwards for the left one, so both use columns 1 to 4.
  for (int y = 0; y < 5; ++y)
    for (int k = 0; k < widths[y]; ++k) c.set(right ? 1 + k : 4 - k, y, dark_grey);
  return c;
}

canvas tick() {
  canvas c(16, 16);
  draw_line(c, 2, 8, 6, 12, blue, 2);
  draw_line(c, 6, 12, 13, 3, blue, 2);
  return c;
}

// ---- badges, selector ----

canvas badge(int digit, std::uint8_t colour) {
  canvas c(12, 11, white);
  frame_rect(c, 0, 0, 11, 10, dark_grey);
  // A row holds its leftmost pixel in the top bit, hence 0x80 >> x. The digit takes columns 4 to 8
  // and rows 2 to 8, inside the frame.
  const auto& g = digit_5x7(digit);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 5; ++x)
      if (g[y] & (0x80 >> x)) c.set(4 + x, 2 + y, colour);
  return c;
}

canvas selector() {
  canvas c(36, 36);
  frame_rect(c, 0, 0, 35, 35, sand);
  frame_rect(c, 1, 1, 34, 34, sand);
  frame_rect(c, 2, 2, 33, 33, white);
  return c;
}

// ---- calendar ----

const char* const season_names[4] = {"Spring", "Summer", "Fall", "Winter"};

void season_art(canvas& c, int season) {
  std::mt19937 scatter(1939u + static_cast<unsigned>(season));  // the same leaves every build
  // The background area, corners included: columns 1 to 68 and rows 12 to 45, which leaves the
  // rows above for the season's name.
  const int x1 = 1, y1 = 12, x2 = 68, y2 = 45;
  switch (season) {
    case 0:  // spring: green hills under a pale sky, flowers
      fill_rect(c, x1, y1, x2, y2, light_blue);
      fill_ellipse(c, 12, 44, 26, 16, light_green);
      fill_ellipse(c, 46, 48, 34, 14, olive);
      fill_ellipse(c, 30, 47, 22, 10, light_green);
      for (int k = 0; k < 14; ++k) {
        const int x = 3 + static_cast<int>(scatter() % 60), y = 36 + static_cast<int>(scatter() % 9);
        c.set(x, y, k % 2 ? sand : white);
        c.set(x, y - 1, k % 2 ? orange : sand);
      }
      break;
    case 1:  // summer: a sun over the sky and ripe fields
      fill_rect(c, x1, y1, x2, y2, light_blue);
      fill_circle(c, 13, 21, 6, sand);
      for (int k = 0; k < 8; ++k) {
        const double a = k * M_PI / 4;
        draw_line(c, 13 + static_cast<int>(8 * std::cos(a)), 21 + static_cast<int>(8 * std::sin(a)),
                  13 + static_cast<int>(10 * std::cos(a)), 21 + static_cast<int>(10 * std::sin(a)),
                  sand);
      }
      fill_rect(c, x1, 33, x2, y2, light_green);
      fill_rect(c, x1, 38, x2, y2, sand);
      for (int y = 39; y <= y2; y += 2) draw_line(c, x1, y, x2, y, olive);
      break;
    case 2:  // fall: leaves coming down on dark ground
      fill_rect(c, x1, y1, x2, y2, dark_grey);
      fill_rect(c, 8, 20, 10, y2, brick);
      draw_line(c, 9, 24, 3, 18, brick);
      draw_line(c, 9, 27, 16, 21, brick);
      for (int k = 0; k < 40; ++k) {
        // Columns stop at 65 and rows at 44, so the extra pixels to the right and below stay
        // inside the picture.
        const int x = 2 + static_cast<int>(scatter() % 64), y = 13 + static_cast<int>(scatter() % 32);
        const std::uint8_t col = k % 3 == 0 ? orange : k % 3 == 1 ? brick : tan;
        c.set(x, y, col);
        c.set(x + 1, y, col);
        c.set(x, y + 1, col);
      }
      break;
    default:  // winter: snow under a grey sky, dark firs
      // Painted back to front: blue stays on rows 12 to 22, grey on 23 to 36 and snow from 37.
      fill_rect(c, x1, y1, x2, y2, light_grey);
      fill_rect(c, x1, y1, x2, 22, light_blue);
      fill_rect(c, x1, 37, x2, y2, white);
      for (int t = 0; t < 3; ++t) {
        const double cx = 6 + t * 9, base = 40 - (t % 2) * 3;
        fill_polygon(c, {{cx, base - 16}, {cx + 5, base}, {cx - 5, base}}, dark_grey);
        fill_rect(c, static_cast<int>(cx) - 1, static_cast<int>(base), static_cast<int>(cx),
                  static_cast<int>(base) + 2, brick);
      }
      for (int k = 0; k < 18; ++k) c.set(2 + static_cast<int>(scatter() % 66), 13 + static_cast<int>(scatter() % 22), white);
      break;
  }
}

canvas calendar(int season, const game_font& small) {
  canvas c(70, 47, black);
  // The art goes first because the year box is laid over it.
  season_art(c, season);
  draw_text(c, small, 15, 2, season_names[season], white);
  frame_rect(c, 29, 23, 62, 39, dark_grey);
  // The white inside is 32 x 15, the size that year_picture returns.
  fill_rect(c, 30, 24, 61, 38, white);
  fill_rect(c, 1, 1, 12, 11, black);
  return c;
}

// Year digits: 7 x 11, strokes 2 pixels wide.
const char* const year_digits[10][11] = {
    {" ##### ", "##   ##", "##   ##", "##   ##", "##   ##", "##   ##", "##   ##", "##   ##",
     "##   ##", "##   ##", " ##### "},
    {"  ##   ", " ###   ", "####   ", "  ##   ", "  ##   ", "  ##   ", "  ##   ", "  ##   ",
     "  ##   ", "  ##   ", "###### "},
    {" ##### ", "##   ##", "     ##", "     ##", "    ## ", "   ##  ", "  ##   ", " ##    ",
     "##     ", "##     ", "#######"},
    {" ##### ", "##   ##", "     ##", "     ##", "  #### ", "     ##", "     ##", "     ##",
     "     ##", "##   ##", " ##### "},
    {"    ## ", "   ### ", "  #### ", " ## ## ", "##  ## ", "##  ## ", "#######", "    ## ",
     "    ## ", "    ## ", "    ## "},
    {"#######", "##     ", "##     ", "###### ", "     ##", "     ##", "     ##", "     ##",
     "     ##", "##   ##", " ##### "},
    {" ##### ", "##   ##", "##     ", "##     ", "###### ", "##   ##", "##   ##", "##   ##",
     "##   ##", "##   ##", " ##### "},
    {"#######", "     ##", "     ##", "    ## ", "    ## ", "   ##  ", "   ##  ", "  ##   ",
     "  ##   ", "  ##   ", "  ##   "},
    {" ##### ", "##   ##", "##   ##", "##   ##", " ##### ", "##   ##", "##   ##", "##   ##",
     "##   ##", "##   ##", " ##### "},
    {" ##### ", "##   ##", "##   ##", "##   ##", "##   ##", " ######", "     ##", "     ##",
     "     ##", "##   ##", " ##### "},
};

// Needs a year of four digits, since exactly four characters are looked up in year_digits. Each
// takes 8 columns, 7 for the digit and 1 for the gap, so four fill the 32.
canvas year_picture(int year) {
  canvas c(32, 15);
  const std::string s = std::to_string(year);
  for (int k = 0; k < 4; ++k)
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 7; ++x)
        if (year_digits[s[k] - '0'][y][x] == '#') c.set(8 * k + x, 2 + y, 1);
  return c;
}

// ---- flags ----

struct flag_design {
  // across means stripes lying flat, listed from top to bottom; otherwise they stand upright,
  // listed from left to right. An empty emblem means none.
  bool across = true;
  std::vector<std::uint8_t> stripes;
  std::string emblem;
  std::uint8_t emblem_colour = 0;
};

// A line gives number, direction, stripe colours and an optional emblem with its colour, as in 12
// h 3 5 3 disc 7. A second line for the same number replaces the first.
std::map<int, flag_design> load_flag_designs(const std::string& assets) {
  std::map<int, flag_design> designs;
  for (const std::string& line : read_lines(assets + "/pictures/flags.txt")) {
    std::istringstream in(line);
    int n = -1;
    std::string dir;
    in >> n >> dir;
    flag_design d;
    d.across = dir == "h";
    // If the number can't be read, the stream has failed and dir stays empty, so such a line is
    // caught here too.
    if (n < 0 || n > 42 || (dir != "h" && dir != "v")) fail("bad flag line: " + line);
    for (std::string w; in >> w;) {
      if (w == "disc" || w == "cross" || w == "star") {
        int col = -1;
        in >> col;
        d.emblem = w;
        d.emblem_colour = static_cast<std::uint8_t>(col);
      } else {
        d.stripes.push_back(static_cast<std::uint8_t>(std::stoi(w)));
      }
    }
    if (d.stripes.empty() || d.stripes.size() > 3) fail("a flag needs 1 to 3 stripes: " + line);
    designs[n] = d;
  }
  return designs;
}

void stripes(canvas& c, int x, int y, int w, int h, const flag_design& d) {
  const int n = static_cast<int>(d.stripes.size());
  // Edges come from h * k / n, so rounding leaves no gaps or overlaps: 40 rows in 3 stripes give 0
  // to 12, 13 to 25 and 26 to 39.
  for (int k = 0; k < n; ++k) {
    if (d.across)
      fill_rect(c, x, y + h * k / n, x + w - 1, y + h * (k + 1) / n - 1, d.stripes[k]);
    else
      fill_rect(c, x + w * k / n, y, x + w * (k + 1) / n - 1, y + h - 1, d.stripes[k]);
  }
}

void offset_cross(canvas& c, int x, int y, int w, int h, std::uint8_t col, bool edged) {
  // The upright sits left of the middle, at 36 percent of the width: for 55 x 40 that is column
  // 19, with bars 8 thick.
  const int bar = std::max(2, h / 5), cx = x + w * 36 / 100, cy = y + h / 2;
  // The white goes down first and reaches 2 pixels further on each side, so it shows as an edging
  // round the coloured bars.
  if (edged) {
    fill_rect(c, cx - bar / 2 - 2, y, cx + bar / 2 + 1, y + h - 1, white);
    fill_rect(c, x, cy - bar / 2 - 2, x + w - 1, cy + bar / 2 + 1, white);
  }
  fill_rect(c, cx - bar / 2, y, cx + bar / 2 - 1, y + h - 1, col);
  fill_rect(c, x, cy - bar / 2, x + w - 1, cy + bar / 2 - 1, col);
}

}  // namespace

// A group outside 0 to 8 gets light grey, so callers needn't check the range.
std::uint8_t group_face(int group) {
  static constexpr std::uint8_t faces[9] = {light_grey, light_blue, sand,   olive, brick,
                                            black,      light_green, tan, violet};
  return group >= 0 && group <= 8 ? faces[group] : static_cast<std::uint8_t>(light_grey);
}

void draw_flag(canvas& c, int x, int y, int w, int h, int who, const std::string& assets,
               const std::vector<nation>& nations) {
  // Sizes are given for a 55 x 40 flag and scaled by whole-number division: at 40 x 26, sx(24) is
  // 17 and sy(21) is 13.
  const auto sx = [&](int v) { return v * w / 55; };
  const auto sy = [&](int v) { return v * h / 40; };
  // Numbers 1 to 6 return from here, before the text file is looked at, so a line for them in
  // flags.txt has no effect.
  switch (who) {
    case 1: stripes(c, x, y, w, h, {false, {blue, white, red}, "", 0}); return;
    case 6: stripes(c, x, y, w, h, {false, {light_green, white, red}, "", 0}); return;
    case 2: {
      fill_rect(c, x, y, x + w - 1, y + h - 1, blue);
      canvas layer(w, h);
      const double t = 3.0 * h / 40;
      for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
          // u and v run from 0 towards 1 whatever the shape, so the diagonals meet the corners at
          // any size. d1 measures from the falling one and d2 from the rising one.
          const double u = static_cast<double>(i) / w, v = static_cast<double>(j) / h;
          const double d1 = std::abs(u * h - v * h) * 0.83, d2 = std::abs(u * h - (1 - v) * h) * 0.83;
          if (d1 < t || d2 < t) layer.set(i, j, white);
          // The red diagonals sit off the centre line, as on the real pattern.
          if ((d1 < t * 0.4 && (u > v) == (u > 0.5)) || (d2 < t * 0.4 && (u + v > 1) != (u > 0.5)))
            layer.set(i, j, red);
        }
      // Half widths: at 40 rows the white bars are 10 wide and the red ones 6. The minimums keep
      // both visible on small flags, and white must come before red.
      const int cw = std::max(2, sy(10) / 2), rw = std::max(1, sy(6) / 2);
      fill_rect(layer, w / 2 - cw, 0, w / 2 + cw - 1, h - 1, white);
      fill_rect(layer, 0, h / 2 - cw, w - 1, h / 2 + cw - 1, white);
      fill_rect(layer, w / 2 - rw, 0, w / 2 + rw - 1, h - 1, red);
      fill_rect(layer, 0, h / 2 - rw, w - 1, h / 2 + rw - 1, red);
      blit(c, layer, x, y, true);
      return;
    }
    case 3: {
      // Rows are scaled to 40 and grouped in threes, which gives 13 stripes on rows 0 to 38. Row
      // 39 would begin a white fourteenth, so it is forced to red.
      for (int j = 0; j < h; ++j)
        fill_rect(c, x, y + j, x + w - 1, y + j, (j * 40 / h / 3) % 2 == 0 || j * 40 / h >= 39 ? red : white);
      const int cw = sx(24), ch = sy(21);
      fill_rect(c, x, y, x + cw - 1, y + ch - 1, blue);
      // Dots sit in the middle of the cells of a 5 x 4 grid: with cw 24 the columns are 2, 7, 12,
      // 16 and 21.
      for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 5; ++k) c.set(x + (2 * k + 1) * cw / 10, y + (2 * r + 1) * ch / 8, white);
      return;
    }
    case 4:
      fill_rect(c, x, y, x + w - 1, y + h - 1, red);
      fill_star(c, x + sx(12), y + sy(11), std::max(2.5, 5.5 * h / 40), sand);
      return;
    case 5: {
      fill_rect(c, x, y, x + w - 1, y + h - 1, light_grey);
      // Half the bar width, 4 at 40 rows, and an edge of 2. Both white bars are painted before
      // both black ones, or white would cut through the black crossing.
      const int arm = std::max(2, sy(8) / 2), edge = std::max(1, sy(2));
      fill_rect(c, x + w / 2 - arm - edge, y, x + w / 2 + arm + edge - 1, y + h - 1, white);
      fill_rect(c, x, y + h / 2 - arm - edge, x + w - 1, y + h / 2 + arm + edge - 1, white);
      fill_rect(c, x + w / 2 - arm, y, x + w / 2 + arm - 1, y + h - 1, black);
      fill_rect(c, x, y + h / 2 - arm, x + w - 1, y + h / 2 + arm - 1, black);
      return;
    }
    default: break;
  }
  // Kept for the life of the program: once loaded, the designs are reused whatever assets a later
  // call passes.
  static std::map<int, flag_design> designs;
  static bool loaded = false;
  // loaded is set after the load, so a load that throws is tried again next time.
  if (!loaded) designs = load_flag_designs(assets), loaded = true;
  const auto it = designs.find(who);
  if (it == designs.end()) {
    const int group = who >= 0 && who < static_cast<int>(nations.size())
                          ? nations[static_cast<std::size_t>(who)].group : 0;
    // The initial is drawn in black, so a black face is swapped for light grey.
    const std::uint8_t face = group_face(group) == black ? static_cast<std::uint8_t>(light_grey) : group_face(group);
    fill_rect(c, x, y, x + w - 1, y + h - 1, face);
    frame_rect(c, x, y, x + w - 1, y + h - 1, dark_grey);
    const std::string name = who < static_cast<int>(nations.size())
                                 ? nations[static_cast<std::size_t>(who)].name : "?";
    // std::toupper is undefined for most negative values, which a plain char may hold; hence the
    // cast.
    const std::string initial(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
    draw_tiny(c, x + w / 2 - 1, y + h / 2 - 2, initial, black);
    return;
  }
  const flag_design& d = it->second;
  stripes(c, x, y, w, h, d);
  // The stripes are already down, so the emblem lies on top. Half a pixel is taken off because the
  // middle of rows 0 to 39 is 19.5.
  if (d.emblem == "disc") fill_circle(c, x + w / 2.0 - 0.5, y + h / 2.0 - 0.5, h / 4.5, d.emblem_colour);
  else if (d.emblem == "star") fill_star(c, x + w / 2.0, y + h / 2.0, h / 3.2, d.emblem_colour);
  else if (d.emblem == "cross") offset_cross(c, x, y, w, h, d.emblem_colour, d.emblem_colour != white);
}

// theatre_mask reads the file at this path, so it has to be set before that call.
std::string land_mask_file;

canvas theatre_mask(int w, int h) {
  // The map renderer's land mask at a quarter of the tactical picture: 0 sea, 1 land,
  // 2 off the map. Each pixel takes the majority of four samples.
  const std::string raw = read_text(land_mask_file);
  if (raw.size() < 4) fail("land mask missing: " + land_mask_file);
  const auto* b = reinterpret_cast<const std::uint8_t*>(raw.data());
  // Width and height lead the file, low byte first: bytes 64 and 1 mean 64 + 256 = 320.
  const int mw = b[0] | b[1] << 8, mh = b[2] | b[3] << 8;
  // One byte a pixel follows the 4 header bytes. This check must come before the loop, which
  // indexes b without looking at the size.
  if (raw.size() != 4 + static_cast<std::size_t>(mw) * mh) fail("land mask damaged: " + land_mask_file);
  canvas out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int count[3] = {};
      for (int s = 0; s < 4; ++s) {
        // Samples lie a quarter and three quarters across the pixel. With mw four times w, x = 3
        // reads columns 13 and 15.
        const int sx = std::min(mw - 1, static_cast<int>((x + 0.25 + 0.5 * (s % 2)) * mw / w));
        const int sy = std::min(mh - 1, static_cast<int>((y + 0.25 + 0.5 * (s / 2)) * mh / h));
        ++count[std::min<int>(b[4 + static_cast<std::size_t>(sy) * mw + sx], 2)];
      }
      // Two land samples of four are enough, so a tie goes to land. Otherwise off the map must
      // outnumber sea; two of each give sea.
      out.set(x, y, static_cast<std::uint8_t>(count[1] >= 2 ? 1 : count[2] > count[0] ? 2 : 0));
    }
  return out;
}

void build_ui(const std::string& assets, const std::string& out) {
  // The indicators index this list up to 42, so it needs at least 43 entries.
  const std::vector<nation> nations = load_nations(assets);
  // The font is read from the output folder, so it has to be there before this runs.
  const game_font small = load_font(out + "/block05.fgf");

  // Buttons: the scroll pad's eight directions and its centre, the number chooser, arrows.
  const std::pair<const char*, double> pad[] = {{"um.img", 0},   {"ur.img", 45},  {"mr.img", 90},
                                                {"lr.img", 135}, {"lm.img", 180}, {"ll.img", 225},
                                                {"ml.img", 270}, {"ul.img", 315}};
  for (const auto& [name, angle] : pad) save_f4(out + "/" + name, {arrow_button(angle)});
  save_f4(out + "/m.img", {centre_button()});
  save_f4(out + "/plusbut.img", {plus_minus(true)});
  save_f4(out + "/minbut.img", {plus_minus(false)});
  save_f4(out + "/leftar.img", {level_arrow(false)});
  save_f4(out + "/rightar.img", {level_arrow(true)});
  save_f4(out + "/lsbut.img", {scroll_arrow(false)});
  save_f4(out + "/rsbut.img", {scroll_arrow(true)});
  save_f4(out + "/checksel.img", {tick()});
  save_f4(out + "/checkse2.img", {tick()});

  save_f4(out + "/one.img", {badge(1, blue)});
  save_f4(out + "/two.img", {badge(2, red)});
  save_f4(out + "/selector.img", {selector()});

  for (int s = 0; s < 4; ++s)
    save_f4(out + "/cal" + std::to_string(s + 1) + ".img", {calendar(s, small)});
  for (int k = 1; k <= 9; ++k)
    write_file(out + "/date" + std::to_string(k) + ".imm", encode_f1(year_picture(1938 + k)));

  // Flags of the majors: a 55 x 40 design, column 55 left black for the code's box.
  std::vector<canvas> flags;
  // The six go into one file in number order, so a picture's place, counted from 0, is the nation
  // number less one.
  for (int n = 1; n <= 6; ++n) {
    canvas f(56, 40);
    draw_flag(f, 0, 0, 55, 40, n, assets, nations);
    flags.push_back(f);
  }
  save_f4(out + "/flags.img", flags);

  // Turn indicators: the nation's flag waving on a pole, its name below.
  const auto indicator = [&](int n) {
    canvas flag(40, 26);
    draw_flag(flag, 0, 0, 40, 26, n, assets, nations);
    std::vector<canvas> frames;
    // Six steps make one full wave, so the last frame leads back into the first.
    for (int k = 0; k < 6; ++k) {
      canvas c(70, 44, black);
      fill_rect(c, 6, 4, 7, 41, white);
      fill_rect(c, 5, 2, 8, 3, sand);
      for (int col = 0; col < 40; ++col) {
        // A column moves up or down by at most 2 rows, with one wave across the width; a larger k
        // carries the crest away from the pole.
        const int shift = static_cast<int>(
            std::lround(2 * std::sin(2 * M_PI * (col / 40.0 - k / 6.0))));
        // With the shift, the flag stays within rows 3 to 32, above the name at row 34.
        for (int row = 0; row < 26; ++row) c.set(8 + col, 5 + row + shift, flag.get(col, row));
      }
      const std::string& name = nations[static_cast<std::size_t>(n)].name;
      draw_text_centred(c, small, 35, 34, name, white);
      frames.push_back(c);
    }
    return frames;
  };
  const std::pair<int, const char*> majors[] = {{1, "allies3.tur"}, {2, "allies1.tur"},
                                                {3, "allies2.tur"}, {4, "allies4.tur"},
                                                {5, "axis.tur"},    {6, "axis2.tur"}};
  for (const auto& [n, name] : majors) save_f4(out + "/" + name, indicator(n));
  // Nation 6 has two files with the same pictures, axis2.tur and neut6.tur.
  save_f4(out + "/neut6.tur", indicator(6));
  // Stops at 42, the highest number load_flag_designs accepts; a nation with no design there still
  // gets the fallback flag.
  for (int n = 7; n <= 42; ++n) save_f4(out + "/neut" + std::to_string(n) + ".tur", indicator(n));

}

}  // namespace pictures
