// The map renderer: both styles of the tactical map, the overview, the small maps, the patches.
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "data/geometry.h"
#include "data/map_file.h"
#include "pic.h"
#include "ui/map_view.h"
#include "ui/overview.h"

namespace pictures {

namespace {

// Both widths are multiples of 8, so encode_p4 loses no columns when it packs the maps.
constexpr int map_w = 2760, map_h = 1927;
constexpr int view_w = 624, view_h = 344;

// The hex under a picture pixel is the one a click there selects: the game's own geometry.
using game::overview_pixel_to_hex;
using game::pixel_to_hex;

// Odd rows stand half a hex to the right: column 3 of row 5 starts at 54 * 3 + 27 = 189.
int hex_x(int col, int row) { return 54 * col + (row % 2 ? 27 : 0); }
// Rows are 47 apart though a hex is about 63 high, because the slanted parts of neighbouring rows
// interlock.
int hex_y(int row) { return 47 * row; }

// Side j (0..5) faces direction j + 1: its end points relative to the hex's top-left.
constexpr int side_ends[6][4] = {{27, 0, 54, 16},  {54, 16, 54, 46}, {54, 46, 27, 63},
                                 {27, 63, 0, 46},  {0, 46, 0, 16},   {0, 16, 27, 0}};

// The colours of one map style. The sea colour also tells the styles apart: the drawing code takes
// blue sea for relief and light blue sea for flat, so changing it switches other details too.
struct style {
  std::uint8_t sea, land, desert_dot, grid_land, grid_sea, coast, border, peak, peak_lit,
      peak_shade, swamp, port, label_land, label_sea, panel;
};
constexpr style flat{light_blue, white, sand, light_grey, blue, blue, dark_grey, light_grey,
                     white, dark_grey, olive, blue, dark_grey, blue, white};
// Within a style, coast and land must differ from sea, and land from the off-map dark grey,
// because the coast search reads these colours back from the picture.
constexpr style relief{blue, light_green, tan, olive, light_blue, black, black, tan,
                       orange, dark_grey, olive, black, olive, light_blue, light_grey};

// The parsed map with its two side tables, all keyed by column and row. The getters answer 0 or
// false off the map, so callers may pass a neighbour from step_hex without checking it first.
struct map_data {
  game::hex_grid hexes{};
  std::set<std::pair<int, int>> desert;
  std::map<std::pair<int, int>, std::string> names;
  // The landform is the top four bits of the terrain word. 0 marks a hex that is not part of the
  // playing area.
  int landform(int c, int r) const {
    return game::is_map_position(c, r) ? static_cast<int>(hexes[c][r].terrain >> 28) : 0;
  }
  // The owner is the low six bits of the control word. start_controllers reads the holder at a
  // scenario's start from the next six.
  int owner(int c, int r) const {
    return game::is_map_position(c, r) ? static_cast<int>(hexes[c][r].control & 63) : 0;
  }
  bool flag(int c, int r, int bit) const {
    return game::is_map_position(c, r) && (hexes[c][r].terrain >> bit & 1);
  }
  bool land(int c, int r) const {
    const int l = landform(c, r);
    // 9 is sea; 0 counts as neither land nor sea, which is why some callers test the landform as
    // well.
    return l != 0 && l != 9;
  }
};

bool parse_hex_name(const std::string& name, int& col, int& row) {
  // Splits the name at the first character that is not a letter: "AB12" becomes "AB" and "12". The
  // converter hands back the row before the column.
  std::size_t k = 0;
  while (k < name.size() && std::isalpha(static_cast<unsigned char>(name[k]))) ++k;
  return game::hex_name_to_rowcol(name.substr(0, k).c_str(), name.substr(k).c_str(), row, col);
}

// The binary map is read from the data directory and must parse, while the two text tables come
// from the assets. Entries there whose hex name does not parse are passed over.
map_data load_map(const std::string& assets, const std::string& data) {
  map_data m;
  const std::string raw = read_text(data + "/binmap.bin");
  const bytes b(raw.begin(), raw.end());
  if (game::parse_binmap(b, m.hexes).fault != game::map_fault::none) fail("binmap.bin refused");
  for (const std::string& line : read_lines(assets + "/map/desert.txt")) {
    std::istringstream in(line);
    for (std::string h; in >> h;) {
      int c = 0, r = 0;
      if (parse_hex_name(h, c, r)) m.desert.insert({c, r});
    }
  }
  for (const std::string& line : read_lines(assets + "/map/places.txt")) {
    // The first blank ends the hex name and everything after it is the place name, which may
    // itself hold blanks. A second line for the same hex replaces the first.
    const auto space = line.find(' ');
    int c = 0, r = 0;
    if (space != std::string::npos && parse_hex_name(line.substr(0, space), c, r))
      m.names[{c, r}] = line.substr(space + 1);
  }
  return m;
}

// The hex of every tactical pixel, -1 outside the grid.
struct hex_index {
  // Column and row are packed as column * 64 + row, so users take them apart with / 64 and % 64.
  // Hex (25, 20) is 1620.
  std::vector<std::int16_t> id;
  // The geometry is asked once per pixel here, since the later passes look up the same pixels many
  // times.
  hex_index() : id(static_cast<std::size_t>(map_w) * map_h, -1) {
    for (int y = 0; y < map_h; ++y)
      for (int x = 0; x < map_w; ++x) {
        int c = 0, r = 0;
        pixel_to_hex(x, y, c, r);
        if (game::is_map_position(c, r)) id[static_cast<std::size_t>(y) * map_w + x] = static_cast<std::int16_t>(c * 64 + r);
      }
  }
  int at(int x, int y) const {
    // The bounds test lets callers probe past the picture's edge and get -1, the same answer as
    // for a pixel outside the grid.
    return x >= 0 && y >= 0 && x < map_w && y < map_h ? id[static_cast<std::size_t>(y) * map_w + x] : -1;
  }
};

// A smooth wobble of -1..1 (value noise on a 23-pixel lattice), so that coasts between hex
// centres do not run as straight lines.
double wobble(int x, int y) {
  const auto at = [](int i, int j) {
    // Hashes the lattice point to a fixed number, so the coast comes out alike on every run and in
    // both styles.
    std::uint32_t h = static_cast<std::uint32_t>(i) * 73856093u ^ static_cast<std::uint32_t>(j) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low 16 bits, 0..65535, are stretched to -1..1.
    return (h & 0xFFFF) / 32767.5 - 1.0;
  };
  const double fx = x / 23.0, fy = y / 23.0;
  const int i = static_cast<int>(std::floor(fx)), j = static_cast<int>(std::floor(fy));
  const double u = fx - i, v = fy - j;
  // Smoothstep weights: the slope is 0 at the lattice points, so no creases show along the lattice
  // lines.
  const double su = u * u * (3 - 2 * u), sv = v * v * (3 - 2 * v);
  const double top = at(i, j) + (at(i + 1, j) - at(i, j)) * su;
  const double bottom = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * su;
  return top + (bottom - top) * sv;
}

// Land (1) or sea (0) per pixel. The land share of a point is interpolated between the three
// hex centres around it (1 for a land hex, 0 for a sea hex) and the midpoints of the three
// lines joining them: half way between a land and a sea centre the share is a little over one
// half, so the coast runs there, slightly to the sea's side; between two land hexes it is 1
// across a land hexside and lower across a strait (0 for a water hexside, 0.35 for a
// crossing), so the strait shows as a channel that opens into the sea at its ends. Every land
// hex is drawn mostly land and every sea hex mostly sea, and a chain of land hexes keeps one
// coast. A gentle wobble and a blur round the coasts.
std::vector<std::uint8_t> land_mask(const map_data& m, const hex_index& hx) {
  std::vector<float> v(static_cast<std::size_t>(map_w) * map_h, 0);
  struct corner {
    int col, row;
    double share;
  };
  const auto vertex = [&](int col, int row, double own) {
    double share = own;  // off the map: no coast towards the edge
    // A hex off the map takes the share of the pixel's own hex. With a sea share instead, land at
    // the map's edge would get a false coast.
    if (game::is_map_position(col, row) && m.landform(col, row) != 0) share = m.land(col, row) ? 1.0 : 0.0;
    return corner{col, row, share};
  };
  // The share half way between two neighbouring centres; d is the direction from a to b.
  const auto between = [&](const corner& a, const corner& b, int d) {
    // With 0.58 in the middle the share falls to one half about 57 percent of the way from the
    // land centre to the sea centre.
    if (a.share != b.share) return 0.58;  // the coast, a little towards the sea
    // Two sea hexes give 0. Two shares of 1 can still include an off-map corner that borrowed its
    // value; it has no hexside data, so it must leave here before the table is read.
    if (a.share == 0.0 || !m.land(a.col, a.row) || !m.land(b.col, b.row)) return a.share;
    const std::uint32_t ctl = m.hexes[a.col][a.row].control, ter = m.hexes[a.col][a.row].terrain;
    // Direction d from 1 to 6 selects bits 0 to 5 here and bits 6 to 11 for a crossing. The order
    // counts: a land side wins over a crossing, and a crossing over water. A side with none of
    // these bits is land.
    if ((ter >> (d - 1)) & 1) return 1.0;         // land (or canal) hexside
    if ((ter >> (d + 5)) & 1) return 0.35;        // crossing
    // Either of two groups of six bits in the control word, 16 to 21 or 22 to 27, makes a water
    // hexside.
    if (((ctl >> (15 + d)) | (ctl >> (21 + d))) & 1) return 0.0;  // water hexside
    return 1.0;
  };
  // Linear on each sixth of the triangle p, q, s (weights wp, wq, ws): a sixth joins a centre,
  // the midpoint of one of its lines and the triangle's middle. The middle takes the mean of
  // the midpoints; where a strait meets the sea or another strait in this triangle it takes a
  // strait's share, so that the channel runs on through it.
  const auto blend = [&](const corner& p, const corner& q, const corner& s, int dpq, int dqs, int dsp,
                         double wp, double wq, double ws) {
    const double mpq = between(p, q, dpq), mqs = between(q, s, dqs), msp = between(s, p, dsp);
    const bool sea = p.share == 0.0 || q.share == 0.0 || s.share == 0.0;
    double narrowest = 1, widest = 0;
    int straits = 0;
    for (const auto& [mid, a, b] : {std::tuple{mpq, &p, &q}, std::tuple{mqs, &q, &s}, std::tuple{msp, &s, &p}})
      if (a->share == 1.0 && b->share == 1.0 && mid < 0.5) {
        ++straits;
        narrowest = std::min(narrowest, mid);
        widest = std::max(widest, mid);
      }
    double middle = (mpq + mqs + msp) / 3;
    // The mean of the three midpoints would close the channel in the middle of the triangle, hence
    // the strait's own share in these cases.
    if (straits && sea) middle = narrowest;  // the strait opens into the sea
    else if (straits > 1) middle = widest;   // two straits meet
    struct part {
      double w, share;
    };
    std::array<part, 3> k = {part{wp, p.share}, part{wq, q.share}, part{ws, s.share}};
    // The midpoint shares as a symmetric table, so that they can be looked up by any two corners
    // after sorting.
    const double mids[3][3] = {{0, mpq, msp}, {mpq, 0, mqs}, {msp, mqs, 0}};
    int order[3] = {0, 1, 2};
    // Sorting by weight finds the sixth: the nearest corner, then the second, then the farthest.
    std::sort(order, order + 3, [&](int i, int j) { return k[i].w > k[j].w; });
    const int x = order[0], y = order[1], z = order[2];
    // The three factors are the point's weights within its sixth and add up to 1. Corner weights
    // 0.6, 0.3 and 0.1 give 0.3 for the centre, 0.4 for the midpoint and 0.3 for the middle.
    return (k[x].w - k[y].w) * k[x].share + 2 * (k[y].w - k[z].w) * mids[x][y] + 3 * k[z].w * middle;
  };
  for (int y = 0; y < map_h; ++y)
    for (int x = 0; x < map_w; ++x) {
      const int id = hx.at(x, y);
      if (id < 0) continue;
      // The share of the hex under the pixel, lent to corners that lie off the map.
      const double own = m.land(id / 64, id % 64) ? 1.0 : 0.0;
      // The rows of centres above and below the point, and the point between them.
      const double fy = (y - 31.5) / 47.0;
      const int r0 = static_cast<int>(std::floor(fy)), r1 = r0 + 1;
      const double t = std::clamp(fy - r0, 0.0, 1.0);
      // The remainder of a negative number is negative in C++; adding 2 makes row -1 count as odd.
      const int o0 = (r0 % 2 + 2) % 2 ? 27 : 0;
      const double u0 = (x - 27.0 - o0) / 54.0;
      const int c0 = static_cast<int>(std::floor(u0));
      const double f = u0 - c0;
      // An odd upper row is already shifted half a hex right, so the lower centre between its
      // columns c0 and c0 + 1 has the number c0 + 1.
      const int cb = c0 + (o0 ? 1 : 0);  // the lower centre between the upper c0 and c0 + 1
      const corner t0 = vertex(c0, r0, own), t1 = vertex(c0 + 1, r0, own), b = vertex(cb, r1, own);
      double share;
      // The strip between two rows of centres is cut into triangles, and f and t tell which one
      // holds the point. The outer cases have one upper and two lower corners, the last has two
      // upper and one lower. The numbers 4, 2, 6 or 2, 4, 6 are the directions along the
      // triangle's sides in corner order, and the three weights add up to 1.
      if (f < 0.5 * t)
        share = blend(t0, vertex(cb - 1, r1, own), b, 4, 2, 6, 1 - t, 0.5 * t - f, 0.5 * t + f);
      else if (f > 1 - 0.5 * t)
        share = blend(t1, b, vertex(cb + 1, r1, own), 4, 2, 6, 1 - t, 1 + 0.5 * t - f, f - 1 + 0.5 * t);
      else
        share = blend(t0, t1, b, 2, 4, 6, 1 - f - 0.5 * t, f - 0.5 * t, t);
      // The wobble shifts the share by at most 0.07, so it bends the coast where the share is near
      // one half and leaves solid land and open sea alone.
      v[static_cast<std::size_t>(y) * map_w + x] = static_cast<float>(share + 0.07 * wobble(x, y));
    }
  // Separable Gaussian, sigma 5.
  std::vector<float> k(31);
  float sum = 0;
  // 50 is twice sigma squared, and 15 pixels are three sigmas, beyond which the weights hardly
  // count.
  for (int i = -15; i <= 15; ++i) sum += k[i + 15] = std::exp(-i * i / 50.f);
  // With weights that add up to 1 a plain area keeps its value, which the threshold of one half
  // relies on.
  for (float& e : k) e /= sum;
  std::vector<float> t(v.size());
  for (int y = 0; y < map_h; ++y)
    for (int x = 0; x < map_w; ++x) {
      float s = 0;
      // Rows first, then columns on the result: 62 products per pixel instead of 961. Positions
      // past the edge repeat the edge pixel.
      for (int i = -15; i <= 15; ++i) s += k[i + 15] * v[static_cast<std::size_t>(y) * map_w + std::clamp(x + i, 0, map_w - 1)];
      t[static_cast<std::size_t>(y) * map_w + x] = s;
    }
  std::vector<std::uint8_t> out(v.size());
  for (int y = 0; y < map_h; ++y)
    for (int x = 0; x < map_w; ++x) {
      float s = 0;
      for (int i = -15; i <= 15; ++i) s += k[i + 15] * t[static_cast<std::size_t>(std::clamp(y + i, 0, map_h - 1)) * map_w + x];
      out[static_cast<std::size_t>(y) * map_w + x] = s >= 0.5f;
    }
  // Every hex keeps its own centre.
  for (int c = 0; c < game::map_cols; ++c)
    for (int r = 0; r < game::map_rows; ++r) {
      // Off-map hexes have no centre to keep.
      const int lf = m.landform(c, r);
      if (lf == 0) continue;
      const int cx = hex_x(c, r) + 27, cy = hex_y(r) + 31;
      for (int y = cy - 6; y <= cy + 6; ++y)
        for (int x = cx - 6; x <= cx + 6; ++x)
          if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= 36 && x >= 0 && x < map_w && y >= 0 && y < map_h)
            out[static_cast<std::size_t>(y) * map_w + x] = lf != 9;
    }
  return out;
}

const std::set<std::pair<int, int>>& box_hexes() {
  // The hexes that draw_boxes covers with panels; symbols, places and labels are left out there.
  // The list must agree with the panels drawn by draw_boxes.
  static const std::set<std::pair<int, int>> b = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2},
                                                  {1, 2}, {2, 2}, {5, 1}, {4, 1}, {0, 4}, {0, 5},
                                                  {2, 5}};
  return b;
}

// The terrain layer: sea, land, tints, coasts, terrain symbols; what the small map shows.
canvas terrain_layer(const map_data& m, const hex_index& hx, const std::vector<std::uint8_t>& mask,
                     const style& s) {
  // Built in three passes: the ground colour per pixel, the coastline found by comparing those
  // colours, then the symbols by hex. Both styles use the same mask, so their coasts coincide.
  canvas c(map_w, map_h);
  for (int y = 0; y < map_h; ++y)
    for (int x = 0; x < map_w; ++x) {
      const int id = hx.at(x, y);
      const int col = id < 0 ? -1 : id / 64, row = id < 0 ? -1 : id % 64;
      std::uint8_t v;
      // Dark grey stands for off the map from here on. Later passes test for it to keep coasts and
      // grid lines away from those areas.
      if (id < 0 || m.landform(col, row) == 0) v = dark_grey;
      else if (!mask[static_cast<std::size_t>(y) * map_w + x]) v = s.sea;
      else {
        v = s.land;
        if (m.desert.count({col, row})) {
          v = s.sea == blue ? static_cast<std::uint8_t>(sand) : s.land;
          // Dots lie on each third row, six apart, and shift by three from one dotted row to the
          // next: x = 0, 6, 12 in row 0 and 3, 9, 15 in row 3.
          if (x % 6 == (y / 3 % 2) * 3 && y % 3 == 0) v = s.desert_dot;
        }
        // Landform 8 is stippled with tan on even rows, more densely in relief than in flat.
        if (m.landform(col, row) == 8 && (x + y) % (s.sea == blue ? 3 : 4) == 0 && y % 2 == 0) v = tan;
      }
      c.px[c.idx(x, y)] = v;
    }
  // Coastline: land next to sea.
  canvas out = c;
  // The outermost pixels are skipped because the four neighbours are read without a bounds test.
  for (int y = 1; y < map_h - 1; ++y)
    for (int x = 1; x < map_w - 1; ++x) {
      const std::uint8_t v = c.px[c.idx(x, y)];
      if (v == s.sea || v == dark_grey) continue;
      if (c.px[c.idx(x + 1, y)] == s.sea || c.px[c.idx(x - 1, y)] == s.sea ||
          c.px[c.idx(x, y + 1)] == s.sea || c.px[c.idx(x, y - 1)] == s.sea)
        out.px[out.idx(x, y)] = s.coast;
    }
  // Terrain symbols: mountains, swamps, beaches.
  for (int col = 0; col < game::map_cols; ++col)
    for (int row = 0; row < game::map_rows; ++row) {
      const int X = hex_x(col, row), Y = hex_y(row), lf = m.landform(col, row);
      if (box_hexes().count({col, row})) continue;
      if (lf == 2) {
        // Three peaks side by side, the middle one 6 pixels higher.
        const int peaks[3][2] = {{X + 16, Y + 40}, {X + 27, Y + 34}, {X + 38, Y + 40}};
        for (const auto& p : peaks) {
          const double px = p[0], py = p[1];
          fill_polygon(out, {{px, py - 9}, {px + 8, py + 4}, {px - 8, py + 4}}, s.peak);
          // In relief the left slope gets the lit colour and the right one the shade. The flat
          // style shades both and closes the triangle with a base line.
          draw_line(out, p[0], p[1] - 9, p[0] - 8, p[1] + 4, s.sea == blue ? s.peak_lit : s.peak_shade);
          draw_line(out, p[0], p[1] - 9, p[0] + 8, p[1] + 4, s.peak_shade);
          if (s.sea == light_blue) draw_line(out, p[0] - 8, p[1] + 4, p[0] + 8, p[1] + 4, s.peak_shade);
        }
      } else if (lf == 5) {
        for (int t = 0; t < 6; ++t) {
          // Six tufts in two rows of three, the lower row moved 6 to the right. Tuft 4, the middle
          // one below, stands at X + 31, Y + 44.
          const int tx = X + 13 + (t % 3) * 12 + (t / 3) * 6, ty = Y + 36 + (t / 3) * 8;
          draw_line(out, tx, ty, tx - 2, ty - 3, s.swamp);
          draw_line(out, tx, ty, tx, ty - 4, s.swamp);
          draw_line(out, tx, ty, tx + 2, ty - 3, s.swamp);
          draw_line(out, tx - 3, ty + 1, tx + 3, ty + 1, s.swamp);
        }
      } else if (lf == 4) {
        for (int y = Y; y < Y + 63; ++y)
          for (int x = X; x < X + 54; ++x) {
            // The bounding box also takes in corners of neighbouring hexes, so the pixel must
            // belong to this hex and be land.
            if (hx.at(x, y) != col * 64 + row || !mask[static_cast<std::size_t>(y) * map_w + x]) continue;
            bool near = false;
            // Looks for sea one and two pixels away in the four directions, with positions held
            // inside the map.
            for (int d = 1; d <= 2 && !near; ++d)
              near = !mask[static_cast<std::size_t>(std::min(y + d, map_h - 1)) * map_w + x] ||
                     !mask[static_cast<std::size_t>(std::max(y - d, 0)) * map_w + x] ||
                     !mask[static_cast<std::size_t>(y) * map_w + std::min(x + d, map_w - 1)] ||
                     !mask[static_cast<std::size_t>(y) * map_w + std::max(x - d, 0)];
            // The coastline itself is kept, so the sand shows as a thin strip on its landward
            // side.
            if (near && out.px[out.idx(x, y)] != s.coast) out.px[out.idx(x, y)] = sand;
          }
      }
    }
  return out;
}

void dashed(canvas& c, int x0, int y0, int x1, int y1, std::uint8_t col, int width) {
  // One step per pixel along the longer axis.
  const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= n; ++i) {
    // Three pixels drawn, two left out, counted from the first end point. The same line drawn from
    // its other end may have its gaps elsewhere.
    if (i % 5 >= 3) continue;
    // The max keeps a line of a single point from dividing by zero.
    const int x = x0 + (x1 - x0) * i / std::max(n, 1), y = y0 + (y1 - y0) * i / std::max(n, 1);
    // Extra width goes downwards for a level line and to the right for all others.
    for (int w = 0; w < width; ++w) c.set(x + (y1 != y0 ? w : 0), y + (y1 == y0 ? w : 0), col);
  }
}

// Everything above the terrain that never changes in play.
void draw_lines_and_places(canvas& c, const map_data& m, const std::vector<std::uint8_t>& mask,
                           const style& s, const game_font& names_font) {
  const auto on_land = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < map_w && y < map_h && mask[static_cast<std::size_t>(y) * map_w + x];
  };
  for (int col = 0; col < game::map_cols; ++col)
    for (int row = 0; row < game::map_rows; ++row) {
      // Off-map hexes get no outline, but the box hexes do, even where their landform is 0.
      if (m.landform(col, row) == 0 && !box_hexes().count({col, row})) continue;
      const int X = hex_x(col, row), Y = hex_y(row);
      for (int j = 0; j < 6; ++j) {
        const int* e = side_ends[j];
        // The code's front lines run between the side's end points each less 1.
        const int x0 = X + e[0] - 1, y0 = Y + e[1] - 1, x1 = X + e[2] - 1, y1 = Y + e[3] - 1;
        // The grid, in the colour of what lies under it.
        const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= n; ++i) {
          const int x = x0 + (x1 - x0) * i / n, y = y0 + (y1 - y0) * i / n;
          const std::uint8_t under = c.get(x, y);
          // The coast and the off-map grey stay as they are; the grid is drawn on the rest.
          if (under == s.coast || under == dark_grey) continue;
          // The colour follows the mask pixel by pixel, so one hexside can change from land grid
          // to sea grid on its way.
          c.set(x, y, on_land(x, y) ? s.grid_land : s.grid_sea);
        }
        int nc = col, nr = row;
        // Side j faces direction j + 1. The step may leave the map, which the getters of map_data
        // allow for.
        game::step_hex(nc, nr, j + 1);
        const std::uint32_t ter = m.hexes[col][row].terrain;
        // Bits 16 to 21 are the river sides; the overview reads the same bits.
        if ((ter >> (16 + j)) & 1) draw_line(c, x0, y0, x1, y1, blue, 3);
        // Bits 6 to 11 are the crossings that land_mask draws as narrow channels. A short bar is
        // laid over the side's middle: level on a vertical side, upright on a slanted one.
        if ((ter >> (6 + j)) & 1) {
          const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
          if (x0 == x1) fill_rect(c, mx - 4, my - 1, mx + 4, my + 1, black);
          else fill_rect(c, mx - 1, my - 4, mx + 1, my + 4, black);
        }
        // Both hexes see the same side, so only the one with the smaller column, or the smaller
        // row in the same column, draws the border. From the other hex the line would run
        // backwards and its dashes could fill the gaps.
        if (m.land(col, row) && m.land(nc, nr) && m.owner(col, row) != m.owner(nc, nr) &&
            m.owner(col, row) && m.owner(nc, nr) && (col < nc || (col == nc && row < nr)))
          dashed(c, x0, y0, x1, y1, s.border, 2);
      }
    }
  // Places: city, capital, objective, port, name; then the hex labels.
  std::set<std::string> named;
  // Rows come first, so when several hexes carry one name the northernmost prints it, and the
  // westernmost within a row. The set named stops the rest.
  for (int row = 0; row < game::map_rows; ++row)
    for (int col = 0; col < game::map_cols; ++col) {
      if (box_hexes().count({col, row})) continue;
      const int X = hex_x(col, row), Y = hex_y(row), cx = X + 27, cy = Y + 21;
      // Hex (12, 17) has its capital flag ignored and is drawn by its other flags.
      const bool city = m.flag(col, row, 25), capital = m.flag(col, row, 22) && !(col == 12 && row == 17);
      const bool port = m.flag(col, row, 24);
      if (capital) {
        // The larger black star is drawn first so that it remains as an outline round the red one.
        fill_star(c, cx, cy, 5.5, black);
        fill_star(c, cx, cy, 4.0, red);
      } else if (city) {
        // Bit 26 splits the city mark into two squares with a gap at the centre; otherwise it is
        // one.
        if (m.flag(col, row, 26)) {
          fill_rect(c, cx - 6, cy - 2, cx - 2, cy + 2, black);
          fill_rect(c, cx + 2, cy - 2, cx + 6, cy + 2, black);
        } else {
          fill_rect(c, cx - 2, cy - 2, cx + 2, cy + 2, black);
        }
      }
      if (m.flag(col, row, 23)) draw_ring(c, cx, cy, 7, 1.3, red);
      if (port) {
        // The anchor stands to the right of the centre, which leaves room for a city or capital
        // mark in the same hex.
        const int ax = cx + 11, ay = cy - 3;
        fill_rect(c, ax, ay, ax, ay + 6, s.port);
        fill_rect(c, ax - 2, ay + 1, ax + 2, ay + 1, s.port);
        draw_line(c, ax - 3, ay + 4, ax, ay + 6, s.port);
        draw_line(c, ax + 3, ay + 4, ax, ay + 6, s.port);
      }
      if (city || capital || port) {
        const auto it = m.names.find({col, row});
        if (it != m.names.end() && !named.count(it->second)) {
          named.insert(it->second);
          draw_text_centred(c, names_font, cx, cy + 9, it->second, black);
        }
      }
      if (m.landform(col, row) != 0) {
        // Numbers run along the slanted hex columns, so they drop by one for every two rows:
        // column 12 gives 28 in row 0 and 20 in row 17. Values under 1 get no label.
        const int number = col - row / 2 + 16;
        if (number < 1) continue;
        const std::string label = game::hex_row_letters(row + 1) + std::to_string(number);
        draw_tiny(c, X + 27 - tiny_width(label) / 2, Y + 8, label,
                  m.land(col, row) ? s.label_land : s.label_sea);
      }
    }
}

void draw_boxes(canvas& c, const hex_index& hx, const style& s, const game_font& title) {
  // Fills a group of hexes as one panel. Hexes of the same set count as inside, so the dark edge
  // runs round the whole group and not between its hexes.
  const auto panel = [&](const std::set<std::pair<int, int>>& hexes) {
    for (const auto& [col, row] : hexes) {
      const int X = hex_x(col, row), Y = hex_y(row);
      for (int y = Y; y < Y + 64; ++y)
        for (int x = X; x < X + 55; ++x) {
          const int id = hx.at(x, y);
          if (id < 0 || !hexes.count({id / 64, id % 64})) continue;
          bool edge = false;
          for (int d = -1; d <= 1 && !edge; d += 2) {
            const int a = hx.at(x + d, y), b = hx.at(x, y + d);
            // A pixel is edge when one of its four neighbours lies outside the grid or in a hex
            // that is not in the set.
            edge = a < 0 || b < 0 || !hexes.count({a / 64, a % 64}) || !hexes.count({b / 64, b % 64});
          }
          c.set(x, y, edge ? static_cast<std::uint8_t>(dark_grey) : s.panel);
        }
    }
  };
  // The eight hexes of the US box make one panel; the five after it are passed one by one and get
  // an outline each.
  panel({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}});
  for (const auto& h : {std::pair{5, 1}, {4, 1}, {0, 4}, {0, 5}, {2, 5}}) panel({h});
  // Titles and labels come after the panels, which would otherwise paint over them.
  draw_text_centred(c, title, hex_x(2, 0) + 27, 20, "US BOX", black);
  const std::pair<std::pair<int, int>, const char*> slots[] = {
      {{0, 0}, "INFANTRY"}, {{1, 0}, "ARMOR"}, {{0, 1}, "AIRBORNE"}, {{1, 1}, "REPL."},
      {{0, 2}, "NAVAL"},    {{1, 2}, "AIR"},   {{5, 1}, "MURMANSK"}, {{4, 1}, "ESCORT"},
      {{0, 4}, "SUEZ"}};
  for (const auto& [h, label] : slots)
    draw_tiny(c, hex_x(h.first, h.second) + 27 - tiny_width(label) / 2, hex_y(h.second) + 6, label, black);
  // Lend-lease boxes: the labels go into the off-map hexes beside them, the digit area stays plain.
  const auto plain = [&](int col, int row) {
    const int X = hex_x(col, row), Y = hex_y(row);
    // A plain white field of 36 by 37 pixels in the middle of the hex.
    fill_rect(c, X + 8, Y + 13, X + 43, Y + 49, white);
  };
  plain(0, 5);
  plain(2, 5);
  // Their labels stand in the off-map hexes above them, white on the off-map grey.
  draw_tiny(c, hex_x(1, 4) + 27 - tiny_width("LEND-LEASE") / 2, hex_y(4) + 40, "LEND-LEASE", white);
  draw_tiny(c, hex_x(3, 4) + 27 - tiny_width("FROZEN") / 2, hex_y(4) + 40, "FROZEN", white);
}

// The symbols that patches paint over when they end in play.
const std::set<std::pair<int, int>>& vichy_zone() {
  // Built at the first call and kept, since draw_changeable asks for it at every side of the
  // patched hexes.
  static const std::set<std::pair<int, int>> z = [] {
    std::set<std::pair<int, int>> s;
    for (int r = 18; r <= 21; ++r) s.insert({13, r}), s.insert({14, r});
    for (int r = 17; r <= 20; ++r) s.insert({11, r}), s.insert({12, r});
    s.insert({10, 19});
    return s;
  }();
  return z;
}

// The hexes whose inner border line is drawn in draw_changeable. The vichy table in build_map
// lists the same seven; a hex missing there would have no patch to take its line away.
constexpr std::pair<int, int> vichy_patched[] = {{12, 18}, {11, 18}, {10, 19}, {13, 18},
                                                 {12, 17}, {11, 17}, {14, 18}};

// Drawn last, on a copy of the finished map. What it changes is exactly what make_patch later
// finds, so anything added here becomes part of the patches of its hex.
void draw_changeable(canvas& c, const map_data& m) {
  for (int col = 0; col < game::map_cols; ++col)
    for (int row = 0; row < game::map_rows; ++row) {
      const int X = hex_x(col, row), Y = hex_y(row);
      // Landform 6 gets a low grey block with six notches on top and a small black opening.
      if (m.landform(col, row) == 6) {
        fill_rect(c, X + 17, Y + 52, X + 37, Y + 56, dark_grey);
        for (int k = 0; k < 6; ++k) fill_rect(c, X + 17 + 4 * k, Y + 50, X + 18 + 4 * k, Y + 51, dark_grey);
        frame_rect(c, X + 17, Y + 52, X + 37, Y + 56, black);
        fill_rect(c, X + 26, Y + 54, X + 28, Y + 56, black);
      }
      if ((col == 19 && row == 32) || (col == 4 && row == 26)) draw_ring(c, X + 27, Y + 31, 17, 1.5, dark_grey);
    }
  for (const auto& [col, row] : vichy_patched) {
    const int X = hex_x(col, row), Y = hex_y(row);
    for (int j = 0; j < 6; ++j) {
      int nc = col, nr = row;
      game::step_hex(nc, nr, j + 1);
      // The line is drawn on sides facing land of owner 1 outside the zone. Sides within the zone
      // or towards the sea stay open.
      if (vichy_zone().count({nc, nr}) || !m.land(nc, nr) || m.owner(nc, nr) != 1) continue;
      // The side pulled 4 pixels towards the centre.
      const int* e = side_ends[j];
      const double cx = 27, cy = 31.5;
      const auto in = [&](double px, double py, double& ox, double& oy) {
        // d is the distance from the corner to the hex's centre, so both ends move 6 pixels along
        // the line to it. That keeps the dashes inside their own hex, and make_patch copies pixels
        // of that hex alone.
        const double dx = cx - px, dy = cy - py, d = std::hypot(dx, dy);
        ox = px + dx / d * 6;
        oy = py + dy / d * 6;
      };
      double ax, ay, bx, by;
      in(e[0], e[1], ax, ay);
      in(e[2], e[3], bx, by);
      dashed(c, X + static_cast<int>(ax), Y + static_cast<int>(ay), X + static_cast<int>(bx),
             Y + static_cast<int>(by), red, 2);
    }
  }
}

// A patch's hex and the shift of its picture in each style. The shifts decide which part of the
// map the 56 x 64 picture covers.
struct patch_entry {
  int col, row;
  int dx_flat, dy_flat, dx_relief, dy_relief;
};

// Pictures are joined without any header, so a reader must know their sizes, and their order in
// the list is their order in the file.
void save_f4_list(const std::string& path, const std::vector<canvas>& pics) {
  bytes all;
  for (const canvas& p : pics) {
    const bytes b = encode_f4(p);
    all.insert(all.end(), b.begin(), b.end());
  }
  write_file(path, all);
}

canvas make_patch(const canvas& with, const canvas& without, const hex_index& hx, const patch_entry& e,
                  bool relief_style) {
  const int X = hex_x(e.col, e.row), Y = hex_y(e.row);
  // For hex (16, 13) in flat the shifts -21 and 16 put the left edge at X - 2 and the bottom row
  // at Y + 66.
  const int left = X + 19 + (relief_style ? e.dx_relief : e.dx_flat);
  const int bottom = Y + 50 + (relief_style ? e.dy_relief : e.dy_flat);
  canvas p(56, 64);
  for (int j = 0; j < 64; ++j)
    for (int i = 0; i < 56; ++i) {
      const int x = left + i, y = bottom - 63 + j;
      // Neighbouring hexes inside the rectangle are left out, so one patch does not undo a symbol
      // next door.
      if (hx.at(x, y) != e.col * 64 + e.row) continue;
      // Where the two maps differ the patch takes the pixel beneath the symbol; the others keep
      // the new canvas's value.
      if (with.get(x, y) != without.get(x, y)) p.set(i, j, without.get(x, y));
    }
  return p;
}

// Who holds each hex when a scenario starts: the map's controllers, then for 1942 and 1944
// the German hold on the flagged region and the scenario's control files.
using controller_grid = std::array<std::array<int, game::map_rows>, game::map_cols>;

controller_grid start_controllers(const map_data& m, int scenario, const std::string& data) {
  controller_grid ctl{};
  for (int c = 0; c < game::map_cols; ++c)
    for (int r = 0; r < game::map_rows; ++r) {
      // Three layers, each over the one before: the control word's bits 6 to 11, the flagged
      // region in columns 10 to 40, then the files.
      ctl[c][r] = static_cast<int>((m.hexes[c][r].control >> 6) & 63);
      if ((scenario == 1 || scenario == 2) && ((m.hexes[c][r].control >> 12) & 1) && c >= 10 && c <= 40)
        ctl[c][r] = 5;
    }
  // The files are applied in this order, so a hex set in two of them goes to the later nation.
  // Scenarios 0 and 3 have no files and show the map's own controllers.
  const std::vector<std::pair<const char*, int>> files =
      scenario == 1 ? std::vector<std::pair<const char*, int>>{{"germ42.con", 5}, {"brit42.con", 2},
                                                               {"italy42.con", 6}, {"ussr42.con", 4},
                                                               {"vichy42.con", 40}}
      : scenario == 2 ? std::vector<std::pair<const char*, int>>{{"germ44.con", 5}, {"brit44.con", 2},
                                                                 {"ussr44.con", 4}}
                      : std::vector<std::pair<const char*, int>>{};
  for (const auto& [name, nation] : files) {
    const std::string raw = read_text(data + "/" + name);
    if (raw.size() != 280) fail(std::string(name) + " is not 280 bytes");
    // Seven bytes a row, the leftmost column in the top bit: column 10 is bit 5 of the row's
    // second byte. A clear bit leaves the earlier holder in place.
    for (int r = 0; r < game::map_rows; ++r)
      for (int c = 0; c < game::map_cols; ++c)
        if ((static_cast<std::uint8_t>(raw[static_cast<std::size_t>(r * 7 + c / 8)]) >> (7 - c % 8)) & 1)
          ctl[c][r] = nation;
  }
  return ctl;
}

// The side colour of a controller: Axis red, Allies blue, everyone else grey.
std::uint8_t side_colour(int nation, int scenario) {
  // Some nations change colour with the scenario: 8, 10, 12 and 16 are red in scenarios 1 and 2
  // alone, and 15 is blue in the other two.
  const bool later = scenario == 1 || scenario == 2;
  if (nation == 5 || nation == 6) return red;
  if (later && (nation == 8 || nation == 10 || nation == 12 || nation == 16)) return red;
  if (nation == 1 || nation == 2 || nation == 3 || nation == 4 || nation == 41) return blue;
  if (!later && nation == 15) return blue;
  return light_grey;
}

// The main menu's scenario pictures: the map at 1/16, land in its holders' colours.
void scenario_pictures(const map_data& m, const hex_index& hx, const std::vector<std::uint8_t>& mask,
                       const std::string& data, const game_font& title, const std::string& out) {
  const std::vector<std::vector<std::string>> scen_names = {{"1939"}, {"1942"}, {"1944"}, {"Cam-", "paign"}};
  bytes all;
  for (int s = 0; s < 4; ++s) {
    const controller_grid ctl = start_controllers(m, s, data);
    canvas land(172, 118);
    for (int j = 0; j < 118; ++j)
      for (int i = 0; i < 172; ++i) {
        // The point at the middle of each 16 x 16 cell decides its colour. The last column samples
        // x = 2744, still inside the map.
        const int tx = 16 * i + 8, ty = 16 * j + 8, id = hx.at(tx, ty);
        if (id < 0 || m.landform(id / 64, id % 64) == 0) land.set(i, j, dark_grey);
        else if (!mask[static_cast<std::size_t>(ty) * map_w + tx]) land.set(i, j, light_blue);
        else land.set(i, j, side_colour(ctl[id / 64][id % 64], s));
      }
    canvas c(226, 120, dark_grey);
    for (int j = 0; j < 118; ++j)
      for (int i = 0; i < 172; ++i) {
        std::uint8_t v = land.get(i, j);
        const auto sea = [&](int a, int b) { return land.get(a, b) == light_blue; };
        // Land beside sea becomes black. The test reads the land canvas while the result goes to
        // c, so pixels already blackened don't affect it.
        if (v != light_blue && v != dark_grey && (sea(i + 1, j) || sea(i - 1, j) || sea(i, j + 1) || sea(i, j - 1)))
          v = black;
        // The map starts at column 53, right of the dividing line, with one row free above and
        // below for the frame.
        c.set(53 + i, 1 + j, v);
      }
    const auto& words = scen_names[static_cast<std::size_t>(s)];
    // Centres the words on row 60: one word starts at 49, two start at 38 and 60.
    const int top = 60 - static_cast<int>(words.size()) * 11;
    for (std::size_t k = 0; k < words.size(); ++k)
      draw_text_centred(c, title, 27, top + static_cast<int>(k) * 22, words[k], white);
    frame_rect(c, 0, 0, 225, 119, black);
    fill_rect(c, 52, 1, 52, 118, black);
    const bytes b = encode_f4(c);
    // The four pictures follow one another in scenario order in a single file.
    all.insert(all.end(), b.begin(), b.end());
  }
  write_file(out + "/scenpic.img", all);
}

}  // namespace

void build_map(const std::string& assets, const std::string& out) {
  // The output directory is also an input: the binary map, the three fonts and the scenario
  // control files must be there before this step runs.
  const map_data m = load_map(assets, out);
  const hex_index hx;
  // The mask and the hex index are built once and shared by both styles and by the small pictures.
  const std::vector<std::uint8_t> mask = land_mask(m, hx);
  const game_font names_font = load_font(out + "/block05.fgf");
  const game_font title = load_font(out + "/regal18.fgf");
  const game_font message = load_font(out + "/message.fgf");

  const patch_entry symbols[] = {
      {16, 13, -21, 16, -20, 12}, {29, 3, -20, 12, -20, 12},  {17, 14, -20, 16, -20, 12},
      {15, 15, -20, 16, -20, 12}, {17, 15, -20, 11, -20, 11}, {17, 12, -20, 11, -20, 11},
      {32, 21, -20, 11, -20, 11}, {16, 15, -20, 12, -20, 12}, {16, 16, -20, 12, -19, 10}};
  const patch_entry vichy[] = {{12, 17, -21, 15, -21, 15}, {11, 17, -21, 15, -21, 15},
                               {11, 18, -21, 15, -21, 15}, {10, 19, -21, 15, -21, 15},
                               {12, 18, -19, 11, -19, 11}, {13, 18, -18, 10, -21, 14},
                               {14, 18, -21, 10, -21, 15}};
  // Fills the slots of the patch files that have no patch, so that the others keep their
  // positions.
  const canvas none(56, 64);

  for (const bool is_relief : {false, true}) {
    const style& s = is_relief ? relief : flat;
    // Kept apart from the later layers, because the small map is made from the terrain without
    // grid, names or boxes.
    const canvas terrain = terrain_layer(m, hx, mask, s);
    canvas without = terrain;
    draw_lines_and_places(without, m, mask, s, names_font);
    draw_boxes(without, hx, s, title);
    // The map is held twice, with and without the changeable symbols. The first is written out as
    // the playing map, and the difference between the two makes the patches.
    canvas with = without;
    draw_changeable(with, m);
    write_file(out + (is_relief ? "/relifmap.jsf" : "/fullmap.jsf"), encode_p4(with));

    std::vector<canvas> sym;
    for (const patch_entry& e : symbols) sym.push_back(make_patch(with, without, hx, e, is_relief));
    std::vector<canvas> vi;
    for (const patch_entry& e : vichy) vi.push_back(make_patch(with, without, hx, e, is_relief));
    const std::string st = is_relief ? "green" : "white";
    // The file layouts differ between the styles: the third white file starts with an empty slot
    // and the green one does not, and the vichy files place their empty slots differently too.
    save_f4_list(out + "/1" + st + ".img", {sym[0], sym[1], sym[2], sym[3]});
    save_f4_list(out + "/2" + st + ".img", {sym[4], none, sym[5], sym[6]});
    if (is_relief) save_f4_list(out + "/3green.img", {sym[7], sym[8], none, none});
    else save_f4_list(out + "/3white.img", {none, sym[7], sym[8], none, none});
    const std::string v = is_relief ? "g" : "w";
    save_f4_list(out + "/1" + v + "vichy.img", {vi[0], vi[1], vi[2], vi[3], vi[4]});
    if (is_relief) save_f4_list(out + "/2gvichy.img", {none, vi[5], none, vi[6]});
    else save_f4_list(out + "/2wvichy.img", {vi[5], none, none, vi[6]});

    // The overview: each pixel the terrain of the tactical point it stands for.
    canvas ov(view_w, view_h, dark_grey);
    for (int y = 0; y < view_h; ++y)
      for (int x = 0; x < view_w; ++x) {
        int col = 0, row = 0;
        // The picture has a margin of a few pixels before the hex grid, hence the shift here and
        // in the sampling below. Pixels over no playable hex keep the dark grey.
        overview_pixel_to_hex(x - 6, y - 11, col, row);
        if (!game::is_map_position(col, row) || m.landform(col, row) == 0) continue;
        // One overview pixel spans 4.5 by 5.875 tactical ones: (100, 100) samples the point (427,
        // 528).
        const int tx = std::clamp(static_cast<int>((x - 5) * 4.5), 0, map_w - 1);
        const int ty = std::clamp(static_cast<int>((y - 10) * 5.875), 0, map_h - 1);
        const bool l = mask[static_cast<std::size_t>(ty) * map_w + tx];
        std::uint8_t v = l ? s.land : s.sea;
        // Later tests win, so a desert hex shows sand even if it is also mountain or swamp.
        if (l && m.landform(col, row) == 2) v = s.peak;
        if (l && (m.landform(col, row) == 5)) v = s.swamp;
        if (l && m.desert.count({col, row})) v = sand;
        ov.set(x, y, v);
      }
    canvas ov2 = ov;
    for (int y = 1; y < view_h - 1; ++y)
      for (int x = 1; x < view_w - 1; ++x) {
        const std::uint8_t v = ov.get(x, y);
        if (v == s.sea || v == dark_grey) continue;
        if (ov.get(x + 1, y) == s.sea || ov.get(x - 1, y) == s.sea || ov.get(x, y + 1) == s.sea ||
            ov.get(x, y - 1) == s.sea)
          ov2.set(x, y, s.coast);
      }
    // Rivers and borders, one pixel on the side of the hex outline.
    constexpr int ov_ends[6][4] = {{6, 0, 12, 3}, {12, 3, 12, 8}, {12, 8, 6, 11},
                                   {6, 11, 0, 8}, {0, 8, 0, 3},   {0, 3, 6, 0}};
    for (int col = 0; col < game::map_cols; ++col)
      for (int row = 0; row < game::map_rows; ++row) {
        if (!m.land(col, row)) continue;
        // Overview hexes are 12 apart across and 8 down, and odd rows move 6 to the right, the
        // same layout as the tactical map in small.
        const int ox = 12 * col + (row % 2 ? 6 : 0) + 5, oy = 8 * row + 10;
        for (int j = 0; j < 6; ++j) {
          int nc = col, nr = row;
          game::step_hex(nc, nr, j + 1);
          const int* e = ov_ends[j];
          // A side that is both river and border shows the river.
          if ((m.hexes[col][row].terrain >> (16 + j)) & 1)
            draw_line(ov2, ox + e[0], oy + e[1], ox + e[2], oy + e[3], is_relief ? light_blue : blue);
          else if (m.land(nc, nr) && m.owner(nc, nr) && m.owner(col, row) &&
                   m.owner(nc, nr) != m.owner(col, row))
            draw_line(ov2, ox + e[0], oy + e[1], ox + e[2], oy + e[3], s.border);
        }
      }
    write_file(out + (is_relief ? "/strelif.jsf" : "/storig.jsf"), encode_p4(ov2));

    // The small map: the most frequent colour of each source cell of the terrain layer.
    canvas small(138, 95);
    for (int j = 0; j < 95; ++j)
      for (int i = 0; i < 138; ++i) {
        int count[16] = {};
        // Cells are 20 columns by 19.7 rows, so their height changes between 19 and 20 rows, and
        // neighbouring cells neither overlap nor leave a gap.
        for (int y = static_cast<int>(j * 19.7); y < static_cast<int>((j + 1) * 19.7) && y < map_h; ++y)
          for (int x = 20 * i; x < 20 * i + 20 && x < map_w; ++x) ++count[terrain.px[terrain.idx(x, y)] & 15];
        // The first of equal counts is taken, so a tie goes to the lower colour number.
        small.set(i, j, static_cast<std::uint8_t>(std::max_element(count, count + 16) - count));
      }
    write_file(out + (is_relief ? "/relief.img" : "/smallmap.img"), encode_f4(small));

    // The US Box picture of the magnifier.
    canvas us(56, 63);
    // Hex (25, 20) serves just as a template for the hex shape, whose outline is the same
    // everywhere. The hex mask at the end uses the same hex and the same one-column shift, so
    // picture and mask fit together.
    const int X = hex_x(25, 20), Y = hex_y(20);
    for (int r = 0; r < 63; ++r)
      for (int k = 0; k < 56; ++k)
        if (hx.at(X + k - 1, Y + r) == 25 * 64 + 20) us.set(k, r, s.panel);
    draw_text_centred(us, title, 28, 6, "US", black);
    draw_text_centred(us, message, 28, 24, "BOX", black);
    for (int y = 0; y < 12; ++y) fill_rect(us, 18, 40 + y, 37, 40 + y, static_cast<std::uint8_t>(y % 2 ? white : red));
    // Drawn after the stripes because it covers their upper left corner.
    fill_rect(us, 18, 40, 26, 46, blue);
    write_file(out + (is_relief ? "/washdc2.img" : "/washdc1.img"), encode_f4(us));
  }

  // The theatre's land mask for the other pictures, at a quarter of the tactical size.
  if (!land_mask_file.empty()) {
    const int qw = map_w / 4, qh = map_h / 4;
    // The file starts with width and height, low byte first: 690 and 481 give B2 02 E1 01 in hex.
    // One byte per cell follows, from the top row down.
    bytes q = {static_cast<std::uint8_t>(qw & 0xFF), static_cast<std::uint8_t>(qw >> 8),
               static_cast<std::uint8_t>(qh & 0xFF), static_cast<std::uint8_t>(qh >> 8)};
    for (int y = 0; y < qh; ++y)
      for (int x = 0; x < qw; ++x) {
        // A pixel near the middle of the 4 x 4 cell decides whether the cell is off the map.
        const int id = hx.at(4 * x + 2, 4 * y + 2);
        const bool off = id < 0 || m.landform(id / 64, id % 64) == 0;
        int land = 0;
        for (int j = 0; j < 4; ++j)
          for (int i = 0; i < 4; ++i) land += mask[static_cast<std::size_t>(4 * y + j) * map_w + 4 * x + i];
        // 2 is off the map, 1 land and 0 sea; half of the 16 pixels are enough for land.
        q.push_back(static_cast<std::uint8_t>(off ? 2 : land >= 8 ? 1 : 0));
      }
    write_file(land_mask_file, q);
  }

  // The same directory is passed twice, first as the source of the control files and then as the
  // target.
  scenario_pictures(m, hx, mask, out, title, out);

  // The hex mask of the magnifier: set bits lie outside the hex.
  canvas hex_mask(56, 63);
  const int X = hex_x(25, 20), Y = hex_y(20);
  for (int r = 0; r < 63; ++r)
    for (int k = 0; k < 56; ++k)
      if (hx.at(X + k - 1, Y + r) != 25 * 64 + 20) hex_mask.set(k, r, 1);
  // 56 columns make 7 whole bytes a row, so the file holds no padding bits. encode_f1 stores the
  // bottom row first.
  write_file(out + "/hex.map", encode_f1(hex_mask));
}

}  // namespace pictures
