// The text-chart renderer: the rule charts "table%d.tab" from readable layouts in assets/.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "data/geometry.h"
#include "data/map_file.h"
#include "pic.h"

namespace pictures {

namespace {

struct chart_fonts {
  game_font title, message, simple, small;
  // Any name other than message or small gives the simple font, so a misspelt font in a layout
  // raises no error.
  const game_font& named(const std::string& n) const {
    if (n == "message") return message;
    if (n == "small") return small;
    return simple;
  }
};

// Empty cells keep their place, so later ones stay in their columns: "a |  | b" gives "a", "" and
// "b". A separator at the very end adds no further cell.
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
  // Rows may differ in length. The longest sets the number of columns, and shorter rows get blank
  // cells at their end.
  std::size_t cols = 0;
  for (const auto& r : rows) cols = std::max(cols, r.size());
  // A column is as wide as its widest text plus 10 pixels, but never narrower than min_cell. All
  // rows must be measured before anything is drawn.
  std::vector<int> widths(cols, min_cell);
  for (const auto& r : rows)
    for (std::size_t k = 0; k < r.size(); ++k)
      widths[k] = std::max(widths[k], text_width(f, r[k]) + 10);
  const int row_h = f.height() + 5;
  int total = 0;
  for (int w : widths) total += w;
  for (std::size_t j = 0; j < rows.size(); ++j) {
    const int top = y + static_cast<int>(j) * row_h;
    // Each fill reaches one pixel into the next row, which then paints over it. The grid lines are
    // drawn after all the fills, or the backgrounds would wipe them out.
    fill_rect(c, x, top, x + total, top + row_h, j == 0 ? lavender : white);
    int left = x;
    for (std::size_t k = 0; k < cols; ++k) {
      // Below the header, the first column is given the header's colour to serve as row titles.
      if (k == 0 && j > 0) fill_rect(c, left, top, left + widths[k], top + row_h, lavender);
      if (k < rows[j].size())
        draw_text_centred(c, f, left + widths[k] / 2, top + 3, rows[j][k], black);
      left += widths[k];
    }
  }
  const int bottom = y + static_cast<int>(rows.size()) * row_h;
  // One line more than there are rows, to close the grid at the bottom; the loop over columns does
  // the same on the right.
  for (std::size_t j = 0; j <= rows.size(); ++j)
    fill_rect(c, x, y + static_cast<int>(j) * row_h, x + total, y + static_cast<int>(j) * row_h, black);
  int left = x;
  for (std::size_t k = 0; k <= cols; ++k) {
    fill_rect(c, left, y, left, bottom, black);
    if (k < cols) left += widths[k];
  }
  // Counts the lines at both edges: three rows of 17 pixels give 52.
  return bottom - y + 1;
}

// Map legend samples: a hex of each landform and symbol, cut out of the built map picture.
int terrain_samples(canvas& c, int x, int y, bool relief, const std::string& assets,
                    const std::string& data, const game_font& f) {
  // The map data is used to find a fitting hex for each sample, and the finished map picture
  // supplies its pixels, so the two must belong together.
  const std::string raw = read_text(data + "/binmap.bin");
  game::hex_grid map{};
  if (game::parse_binmap(bytes(raw.begin(), raw.end()), map).fault != game::map_fault::none)
    fail("binmap.bin refused");
  std::set<std::pair<int, int>> desert;
  for (const std::string& line : read_lines(assets + "/map/desert.txt")) {
    std::istringstream in(line);
    for (std::string h; in >> h;) {
      // A hex name is letters followed by a row part, split at the first character that is not a
      // letter. Names that cannot be converted are left out of the set.
      std::size_t k = 0;
      while (k < h.size() && std::isalpha(static_cast<unsigned char>(h[k]))) ++k;
      int col = 0, row = 0;
      if (game::hex_name_to_rowcol(h.substr(0, k).c_str(), h.substr(k).c_str(), row, col))
        desert.insert({col, row});
    }
  }
  // Gives 0 for positions off the map, so tests on neighbours can ask for a landform without
  // checking bounds first.
  const auto lf = [&](int col, int row) {
    return game::is_map_position(col, row) ? static_cast<int>(map[col][row].terrain >> 28) : 0;
  };
  // Unlike lf, this and owner index the map directly and need a valid column and row. The result
  // is six place flags, in which 8 is a city, 4 a port and 2 an objective in the tests below.
  const auto places = [&](int col, int row) { return (map[col][row].terrain >> 22) & 63; };
  const auto owner = [&](int col, int row) { return map[col][row].control & 63; };
  const auto all_around = [&](int col, int row, auto test) {
    for (int d = 1; d <= 6; ++d) {
      int nc = col, nr = row;
      game::step_hex(nc, nr, d);
      if (!test(nc, nr)) return false;
    }
    return true;
  };
  const auto plain_land = [&](int col, int row) {
    return lf(col, row) == 1 && places(col, row) == 0 && !desert.count({col, row});
  };
  struct sample {
    const char* label;
    std::function<bool(int, int)> fits;
  };
  // The order here is the order in the legend. The tests hold references to the local lambdas and
  // the map, so the list must not outlive this call. Border wants at least one clear neighbour
  // with another owner: its inner test accepts every other neighbour, and the result is negated.
  // Capital and Island Fort each name one fixed hex.
  const std::vector<sample> samples = {
      {"Clear", [&](int c2, int r2) { return plain_land(c2, r2) && ((map[c2][r2].terrain >> 16) & 63) == 0 &&
                                             all_around(c2, r2, [&](int a, int b) { return lf(a, b) == 1 && owner(a, b) == owner(c2, r2); }); }},
      {"Ocean", [&](int c2, int r2) { return lf(c2, r2) == 9 && all_around(c2, r2, [&](int a, int b) { return lf(a, b) == 9; }); }},
      {"Mountain", [&](int c2, int r2) { return lf(c2, r2) == 2 && places(c2, r2) == 0; }},
      {"Swamp", [&](int c2, int r2) { return lf(c2, r2) == 5 && places(c2, r2) == 0; }},
      {"Desert", [&](int c2, int r2) { return lf(c2, r2) == 1 && places(c2, r2) == 0 && desert.count({c2, r2}) &&
                                              all_around(c2, r2, [&](int a, int b) { return lf(a, b) == 1; }); }},
      {"Quattera", [&](int c2, int r2) { return lf(c2, r2) == 8; }},
      {"Beach", [&](int c2, int r2) { return lf(c2, r2) == 4 && places(c2, r2) == 0; }},
      {"Island", [&](int c2, int r2) { return lf(c2, r2) == 3; }},
      {"Fortress", [&](int c2, int r2) { return lf(c2, r2) == 6 && places(c2, r2) == 0; }},
      {"City", [&](int c2, int r2) { return lf(c2, r2) == 1 && places(c2, r2) == 8; }},
      {"Capital", [&](int c2, int r2) { return c2 == 13 && r2 == 14; }},
      {"Port", [&](int c2, int r2) { return places(c2, r2) == (4 | 8); }},
      {"Objective", [&](int c2, int r2) { return lf(c2, r2) == 1 && places(c2, r2) == (2 | 8); }},
      {"River", [&](int c2, int r2) { return plain_land(c2, r2) && ((map[c2][r2].terrain >> 16) & 63) != 0; }},
      {"Border", [&](int c2, int r2) { return plain_land(c2, r2) && !all_around(c2, r2, [&](int a, int b) { return lf(a, b) != 1 || owner(a, b) == owner(c2, r2); }); }},
      {"Island Fort", [&](int c2, int r2) { return c2 == 19 && r2 == 32; }}};
  const std::string pic = read_text(data + (relief ? "/relifmap.jsf" : "/fullmap.jsf"));
  // The picture has four bit planes: each group of 4 bytes holds 8 pixels, one byte per plane, and
  // a row is 345 groups or 2760 pixels. For px = 10 that is group 1, bit 5 of each byte, and plane
  // p supplies bit p of the colour.
  const auto at = [&](int px, int py) {
    const std::size_t g = (static_cast<std::size_t>(py) * 345 + px / 8) * 4;
    int v = 0;
    for (int p = 0; p < 4; ++p) v |= ((static_cast<std::uint8_t>(pic[g + p]) >> (7 - px % 8)) & 1) << p;
    return static_cast<std::uint8_t>(v);
  };
  const std::string mask_raw = read_text(data + "/hex.map");
  const bytes mask_bytes(mask_raw.begin(), mask_raw.end());
  int k = 0;
  for (const sample& s : samples) {
    // The sample nearest the middle of the map.
    int best_c = -1, best_r = -1, best_d = 1 << 30;
    // Staying two hexes away from the edges keeps the neighbours that the tests look at inside the
    // map array.
    for (int col = 2; col < game::map_cols - 2; ++col)
      for (int row = 2; row < game::map_rows - 2; ++row)
        if (s.fits(col, row)) {
          // Squared distance is enough for comparing. On a tie the first hex found stays, so the
          // choice is the same on every run.
          const int d = (col - 22) * (col - 22) + (row - 18) * (row - 18);
          if (d < best_d) best_d = d, best_c = col, best_r = row;
        }
    // Leaves before k is raised, so a missing sample makes no gap in the legend.
    if (best_c < 0) continue;  // the map has no such hex
    const int px = x + (k % 8) * 70, py = y + (k / 8) * 82;
    ++k;
    // A hex is 54 pixels across, rows are 47 apart and odd rows start 27 further right: column 3,
    // row 5 begins at 189, 235.
    const int X = 54 * best_c + (best_r % 2 ? 27 : 0), Y = 47 * best_r;
    for (int r = 0; r < 63; ++r)
      for (int i = 0; i < 56; ++i) {
        // The mask has 7 bytes per row and is stored from the bottom up, so picture row 0 uses
        // mask row 62. A set bit lies outside the hex and leaves the chart's background as it is.
        const std::size_t byte = static_cast<std::size_t>(62 - r) * 7 + i / 8;
        if ((mask_bytes[byte] >> (7 - i % 8)) & 1) continue;
        c.set(px + i, py + r, at(X + i - 1, Y + r));
      }
    draw_text_centred(c, f, px + 28, py + 65, s.label, black);
  }
  // Room for two lines of eight samples, returned even when some samples were left out, so that
  // what follows keeps its place.
  return 2 * 82 + 4;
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
    // A 30 by 30 picture at 4 bits a pixel is 450 bytes, and each one in the file has prefix bytes
    // before it. Index 4 with prefix 4 gives 4 * 454 + 4 = 1820.
    const std::size_t at = static_cast<std::size_t>(p.index) * (450 + p.prefix) + p.prefix;
    const int px = x + (k % 6) * 92, py = y + (k / 6) * 56;
    // Colour 0 is transparent in the blit that follows, so this black square is what shows through
    // the picture there.
    fill_rect(c, px + 31, py, px + 60, py + 29, black);
    blit(c, decode_f4(b, at, 30, 30), px + 31, py, true);
    draw_text_centred(c, f, px + 46, py + 33, p.label, black);
    ++k;
  }
  return 2 * 56 + 4;
}

// The minor countries with their BRP bases (from the scenario sources) and counter colours.
int minor_table(canvas& c, int x, int y, const std::string& assets, const game_font& f) {
  const std::vector<nation> nations = load_nations(assets);
  std::map<int, int> brps;
  for (const std::string& line : read_lines(assets + "/scenarios/minor_brps.txt")) {
    std::istringstream in(line);
    int n = 0, b = 0;
    // Lines without two numbers are ignored, and a later line for the same country replaces an
    // earlier one.
    if (in >> n >> b) brps[n] = b;
  }
  const char* colour_names[9] = {"-", "light blue", "yellow", "olive", "brick", "black",
                                 "light green", "tan", "violet"};
  std::vector<std::vector<std::string>> left = {{"Country", "BRPs", "Counters"}}, right = left;
  int k = 0;
  // The list must reach at least number 39, as it is indexed directly. Countries with no base, or
  // a base of 0, are skipped without raising k, so the two tables keep filling in turn.
  for (int n = 7; n <= 39; ++n) {
    const auto it = brps.find(n);
    if (it == brps.end() || it->second == 0) continue;
    const nation& na = nations[static_cast<std::size_t>(n)];
    // Keeps the index within the nine colour names whatever group the source gives.
    const int g = std::clamp(na.group, 0, 8);
    (k++ % 2 ? right : left).push_back({na.name, std::to_string(it->second), colour_names[g]});
  }
  // The left table gets the first country and every second one after it, so it is never the
  // shorter, and its height serves for both.
  const int h = draw_table(c, x, y, left, f, 40);
  draw_table(c, x + 300, y, right, f, 40);
  return h;
}

}  // namespace

// Runs each layout file as a list of commands that move a pen position x, y down the chart. The
// folder out is read as well as written: the fonts, map files and counter pictures must be there
// before this is called.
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
      // What follows the command word is kept whole, inner spaces included, because titles, notes
      // and table cells need them.
      if (const auto b = rest.find_first_not_of(' '); b != std::string::npos) rest = rest.substr(b);
      else rest.clear();
      if (word == "size") {
        int w = 0, h = 0;
        std::istringstream(rest) >> w >> h;
        // Unreadable or missing numbers leave a value below 16, so they are refused here as well.
        if (w < 16 || h < 16 || w > 640 || h > 480) fail("bad chart size in " + path);
        c = canvas(w, h, light_grey);
      } else if (c.w == 0) {
        fail("a chart starts with its size: " + path);
      } else if (word == "title") {
        fill_rect(c, 3, 3, c.w - 4, 32, blue);
        draw_text_centred(c, fonts.title, c.w / 2, 9, rest, white);
      } else if (word == "at") {
        std::istringstream(rest) >> x >> y;
        // Remembers where the block starts, so that a later column command can go back up to it:
        // after "at 16 44" and a long table, "column 300" goes on at 300, 44.
        top = y;
      } else if (word == "column") {
        std::istringstream(rest) >> x;
        y = top;
      } else if (word == "font") {
        // Applies to tables alone, and is looked up when the table ends; headings and notes have
        // fixed fonts.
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
        // Rows are only gathered here, since the column widths depend on all of them. A row or end
        // outside a table matches no command and stops the run as an unknown line.
        rows.push_back(split_cells(rest));
      } else if (word == "end" && in_table) {
        // The height that comes back moves the pen below the grid, with a gap of 6 pixels before
        // the next item.
        y += draw_table(c, x, y, rows, fonts.named(font), min_cell) + 6;
        in_table = false;
      } else if (word == "samples") {
        if (rest == "terrain-flat") y += terrain_samples(c, x, y, false, assets, out, fonts.small);
        else if (rest == "terrain-relief") y += terrain_samples(c, x, y, true, assets, out, fonts.small);
        else if (rest == "counters") y += counter_samples(c, x, y, out, fonts.small);
        else if (rest == "minors") y += minor_table(c, x, y, assets, fonts.simple) + 6;
        else fail("unknown samples in " + path);
      } else {
        fail("unknown chart line in " + path + ": " + line);
      }
    }
    // The raised edge goes on last, so that nothing drawn close to the border can cover it.
    bevel(c, 0, 0, c.w - 1, c.h - 1, true, 2);
    save_pcx(out, name + ".tab", c, pal);
  }
}

}  // namespace pictures
