// The text-chart renderer: the rule charts "table%d.tab" from readable layouts in assets/.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "pic.h"

namespace pictures {

namespace {

struct chart_fonts {
  game_font title, message, simple, small;
  const game_font& named(const std::string& n) const {
    if (n == "message") return message;
    if (n == "small") return small;
    return simple;
  }
};

std::vector<std::string> split_cells(const std::string& s) {
  std::vector<std::string> cells;
  std::istringstream in(s);
  for (std::string cell; std::getline(in, cell, '|');) {
    const auto b = cell.find_first_not_of(' '), e = cell.find_last_not_of(' ');
    cells.push_back(b == std::string::npos ? "" : cell.substr(b, e - b + 1));
  }
  return cells;
}

// A grid: header row on 13, body on 15, lines of 0; returns its height.
int draw_table(canvas& c, int x, int y, const std::vector<std::vector<std::string>>& rows,
               const game_font& f, int min_cell) {
  std::size_t cols = 0;
  for (const auto& r : rows) cols = std::max(cols, r.size());
  std::vector<int> widths(cols, min_cell);
  for (const auto& r : rows)
    for (std::size_t k = 0; k < r.size(); ++k)
      widths[k] = std::max(widths[k], text_width(f, r[k]) + 10);
  const int row_h = f.height() + 5;
  int total = 0;
  for (int w : widths) total += w;
  for (std::size_t j = 0; j < rows.size(); ++j) {
    const int top = y + static_cast<int>(j) * row_h;
    fill_rect(c, x, top, x + total, top + row_h, j == 0 ? lavender : white);
    int left = x;
    for (std::size_t k = 0; k < cols; ++k) {
      if (k == 0 && j > 0) fill_rect(c, left, top, left + widths[k], top + row_h, lavender);
      if (k < rows[j].size())
        draw_text_centred(c, f, left + widths[k] / 2, top + 3, rows[j][k], black);
      left += widths[k];
    }
  }
  const int bottom = y + static_cast<int>(rows.size()) * row_h;
  for (std::size_t j = 0; j <= rows.size(); ++j)
    fill_rect(c, x, y + static_cast<int>(j) * row_h, x + total, y + static_cast<int>(j) * row_h, black);
  int left = x;
  for (std::size_t k = 0; k <= cols; ++k) {
    fill_rect(c, left, y, left, bottom, black);
    if (k < cols) left += widths[k];
  }
  return bottom - y + 1;
}

void hexagon(canvas& c, double x, double y, double r, std::uint8_t fill, std::uint8_t edge) {
  std::vector<point> p;
  for (int k = 0; k < 6; ++k) {
    const double a = (60 * k + 30) * M_PI / 180;
    p.push_back({x + r * std::cos(a), y + r * std::sin(a)});
  }
  fill_polygon(c, p, fill);
  for (int k = 0; k < 6; ++k)
    draw_line(c, static_cast<int>(std::lround(p[k].x)), static_cast<int>(std::lround(p[k].y)),
              static_cast<int>(std::lround(p[(k + 1) % 6].x)),
              static_cast<int>(std::lround(p[(k + 1) % 6].y)), edge);
}

// Map legend samples: a hex of each landform and symbol, in the colours of the style.
int terrain_samples(canvas& c, int x, int y, bool relief, const game_font& f) {
  const std::uint8_t sea = relief ? blue : light_blue, land = relief ? light_green : white;
  const std::uint8_t grid = relief ? olive : light_grey;
  struct sample {
    const char* label;
    int kind;
  };
  const sample samples[] = {{"Clear", 0},      {"Ocean", 1},     {"Mountain", 2}, {"Swamp", 3},
                            {"Desert", 4},     {"Quattera", 5},  {"Beach", 6},    {"Island", 7},
                            {"Fortress", 8},   {"City", 9},      {"Capital", 10}, {"Port", 11},
                            {"Objective", 12}, {"River", 13},    {"Border", 14},  {"Off map", 15}};
  const int per_row = 8, dx = 70, dy = 64;
  for (int k = 0; k < 16; ++k) {
    const double cx = x + 26 + (k % per_row) * dx, cy = y + 26 + (k / per_row) * dy;
    const int kind = samples[k].kind;
    hexagon(c, cx, cy, 22, kind == 1 ? sea : kind == 15 ? static_cast<std::uint8_t>(dark_grey) : land, grid);
    switch (kind) {
      case 2:
        for (int p = -1; p <= 1; ++p)
          fill_polygon(c, {{cx + p * 9.0, cy - 8}, {cx + p * 9.0 + 6, cy + 4}, {cx + p * 9.0 - 6, cy + 4}},
                       relief ? tan : light_grey);
        break;
      case 3:
        for (int t = 0; t < 5; ++t) {
          const int tx = static_cast<int>(cx) - 12 + t * 6, ty = static_cast<int>(cy) - 4 + (t % 2) * 6;
          draw_line(c, tx, ty, tx - 2, ty - 3, olive);
          draw_line(c, tx, ty, tx, ty - 4, olive);
          draw_line(c, tx, ty, tx + 2, ty - 3, olive);
        }
        break;
      case 4: dither(c, static_cast<int>(cx) - 20, static_cast<int>(cy) - 20, static_cast<int>(cx) + 20,
                     static_cast<int>(cy) + 20, land, relief ? tan : sand, 3); break;
      case 5: dither(c, static_cast<int>(cx) - 20, static_cast<int>(cy) - 20, static_cast<int>(cx) + 20,
                     static_cast<int>(cy) + 20, land, tan, 2); break;
      case 6: fill_rect(c, static_cast<int>(cx) - 18, static_cast<int>(cy) + 8, static_cast<int>(cx) + 18,
                        static_cast<int>(cy) + 9, sand); fill_rect(c, static_cast<int>(cx) - 18,
                        static_cast<int>(cy) + 10, static_cast<int>(cx) + 18, static_cast<int>(cy) + 20, sea); break;
      case 7: hexagon(c, cx, cy, 22, sea, grid); fill_circle(c, cx, cy, 9, land); draw_ring(c, cx, cy, 9, 1, relief ? black : blue); break;
      case 8:
        fill_rect(c, static_cast<int>(cx) - 10, static_cast<int>(cy), static_cast<int>(cx) + 10, static_cast<int>(cy) + 6, dark_grey);
        for (int m = 0; m < 4; ++m) fill_rect(c, static_cast<int>(cx) - 10 + m * 6, static_cast<int>(cy) - 3,
                                              static_cast<int>(cx) - 7 + m * 6, static_cast<int>(cy) - 1, dark_grey);
        frame_rect(c, static_cast<int>(cx) - 10, static_cast<int>(cy), static_cast<int>(cx) + 10, static_cast<int>(cy) + 6, black);
        break;
      case 9: fill_rect(c, static_cast<int>(cx) - 2, static_cast<int>(cy) - 2, static_cast<int>(cx) + 2, static_cast<int>(cy) + 2, black); break;
      case 10: fill_star(c, cx, cy, 6, black); fill_star(c, cx, cy, 4.5, red); break;
      case 11:
        fill_rect(c, static_cast<int>(cx) - 2, static_cast<int>(cy) - 2, static_cast<int>(cx) + 2, static_cast<int>(cy) + 2, black);
        draw_line(c, static_cast<int>(cx) + 7, static_cast<int>(cy) - 4, static_cast<int>(cx) + 7, static_cast<int>(cy) + 3, relief ? black : blue);
        draw_line(c, static_cast<int>(cx) + 4, static_cast<int>(cy) + 1, static_cast<int>(cx) + 7, static_cast<int>(cy) + 3, relief ? black : blue);
        draw_line(c, static_cast<int>(cx) + 10, static_cast<int>(cy) + 1, static_cast<int>(cx) + 7, static_cast<int>(cy) + 3, relief ? black : blue);
        draw_line(c, static_cast<int>(cx) + 5, static_cast<int>(cy) - 2, static_cast<int>(cx) + 9, static_cast<int>(cy) - 2, relief ? black : blue);
        break;
      case 12: fill_rect(c, static_cast<int>(cx) - 2, static_cast<int>(cy) - 2, static_cast<int>(cx) + 2, static_cast<int>(cy) + 2, black);
               draw_ring(c, cx, cy, 6, 1.2, red); break;
      case 13: draw_line(c, static_cast<int>(cx) + 19, static_cast<int>(cy) - 11, static_cast<int>(cx) + 19, static_cast<int>(cy) + 11, blue, 3); break;
      case 14: for (int t = -11; t <= 11; t += 5) fill_rect(c, static_cast<int>(cx) + 18, static_cast<int>(cy) + t, static_cast<int>(cx) + 19, static_cast<int>(cy) + t + 2, relief ? black : dark_grey); break;
      default: break;
    }
    draw_text_centred(c, f, static_cast<int>(cx), static_cast<int>(cy) + 25, samples[k].label, black);
  }
  return 2 * dy + 8;
}

// Counter legend samples: the built counter and marker pictures with captions.
int counter_samples(canvas& c, int x, int y, const std::string& data, const game_font& f) {
  struct piece {
    const char* file;
    int index, prefix;
    const char* label;
  };
  const piece pieces[] = {{"brhead.img", 0, 4, "Bridgehead"},  {"airbase.img", 4, 4, "Airbase"},
                          {"bfleet.img", 2, 0, "Fleet building"}, {"swcounts.img", 0, 0, "ASW"},
                          {"swcounts.img", 1, 0, "SAC"},       {"swcounts.img", 2, 0, "Interceptors"},
                          {"swcounts.img", 3, 0, "Submarines"}, {"stack.img", 0, 0, "Stack of 5+"},
                          {"selectr2.img", 0, 0, "Selected"},   {"selectr2.img", 1, 0, "Moved"},
                          {"selectr2.img", 2, 0, "Alert"},      {"selectr2.img", 3, 0, "Used"}};
  int k = 0;
  for (const piece& p : pieces) {
    const std::string raw = read_text(data + "/" + p.file);
    const bytes b(raw.begin(), raw.end());
    const std::size_t at = static_cast<std::size_t>(p.index) * (450 + p.prefix) + p.prefix;
    const int px = x + (k % 6) * 92, py = y + (k / 6) * 56;
    fill_rect(c, px + 31, py, px + 60, py + 29, black);
    blit(c, decode_f4(b, at, 30, 30), px + 31, py, true);
    draw_text_centred(c, f, px + 46, py + 33, p.label, black);
    ++k;
  }
  return 2 * 56 + 4;
}

}  // namespace

void build_charts(const std::string& assets, const std::string& out) {
  const palette pal = load_game_palette(assets + "/pictures/palette.txt");
  const chart_fonts fonts{load_font(out + "/regal18.fgf"), load_font(out + "/message.fgf"),
                          load_font(out + "/simple09.fgf"), load_font(out + "/small11.fgf")};
  const std::vector<std::string> names = {"table1",  "table2",  "table3", "table5",
                                          "table6",  "table7",  "table8", "table8a",
                                          "table9",  "table10", "table11"};
  for (const std::string& name : names) {
    const std::string path = assets + "/pictures/charts/" + name + ".txt";
    canvas c;
    int x = 16, y = 44, top = 44, min_cell = 24;
    std::string font = "message";
    std::vector<std::vector<std::string>> rows;
    bool in_table = false;
    for (const std::string& line : read_lines(path)) {
      std::istringstream in(line);
      std::string word;
      in >> word;
      std::string rest;
      std::getline(in, rest);
      if (const auto b = rest.find_first_not_of(' '); b != std::string::npos) rest = rest.substr(b);
      else rest.clear();
      if (word == "size") {
        int w = 0, h = 0;
        std::istringstream(rest) >> w >> h;
        if (w < 16 || h < 16 || w > 640 || h > 480) fail("bad chart size in " + path);
        c = canvas(w, h, light_grey);
      } else if (c.w == 0) {
        fail("a chart starts with its size: " + path);
      } else if (word == "title") {
        fill_rect(c, 3, 3, c.w - 4, 32, blue);
        draw_text_centred(c, fonts.title, c.w / 2, 9, rest, white);
      } else if (word == "at") {
        std::istringstream(rest) >> x >> y;
        top = y;
      } else if (word == "column") {
        std::istringstream(rest) >> x;
        y = top;
      } else if (word == "font") {
        font = rest;
      } else if (word == "cell") {
        min_cell = std::stoi(rest);
      } else if (word == "heading") {
        draw_text(c, fonts.message, x, y, rest, black);
        y += fonts.message.height() + 4;
      } else if (word == "note") {
        draw_text(c, fonts.simple, x, y, rest, black);
        y += fonts.simple.height() + 2;
      } else if (word == "gap") {
        y += std::stoi(rest);
      } else if (word == "table") {
        in_table = true;
        rows.clear();
      } else if (word == "row" && in_table) {
        rows.push_back(split_cells(rest));
      } else if (word == "end" && in_table) {
        y += draw_table(c, x, y, rows, fonts.named(font), min_cell) + 6;
        in_table = false;
      } else if (word == "samples") {
        if (rest == "terrain-flat") y += terrain_samples(c, x, y, false, fonts.small);
        else if (rest == "terrain-relief") y += terrain_samples(c, x, y, true, fonts.small);
        else if (rest == "counters") y += counter_samples(c, x, y, out, fonts.small);
        else fail("unknown samples in " + path);
      } else {
        fail("unknown chart line in " + path + ": " + line);
      }
    }
    bevel(c, 0, 0, c.w - 1, c.h - 1, true, 2);
    save_pcx(out, name + ".tab", c, pal);
  }
}

}  // namespace pictures
