// The rules that tie the map and counter pictures to the code: click geometry, patches, boxes,
// reserved colours, the movement digits under the code's box.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "data/counter_file.h"
#include "data/geometry.h"
#include "data/map_file.h"
#include "data/records.h"
#include "pictures_data.h"
#include "ui/map_view.h"

namespace pictures_test {
namespace {

constexpr int map_w = 2760, map_h = 1927;

// The hex a click on a tactical picture pixel selects.
void click_hex(int x, int y, int& col, int& row) { game::pixel_to_hex(x, y, col, row); }

int hex_x(int col, int row) { return 54 * col + (row % 2 ? 27 : 0); }

// A picture in the four-plane layout, rows top first.
struct planar {
  bytes b;
  int w;
  int at(int x, int y) const {
    const std::size_t g = (static_cast<std::size_t>(y) * (w / 8) + x / 8) * 4;
    int v = 0;
    for (int p = 0; p < 4; ++p) v |= ((b[g + p] >> (7 - x % 8)) & 1) << p;
    return v;
  }
};

TEST(MapPictures, HexMaskIsTheClickAreaOfAHex) {
  const bytes b = read_file("hex.map");
  ASSERT_EQ(b.size(), 441u);
  const picture mask = decode_f1(b, 0, 56, 63);
  for (const auto& [col, row] : {std::pair{25, 20}, std::pair{24, 21}}) {
    SCOPED_TRACE(row % 2 ? "odd row" : "even row");
    for (int r = 0; r < 63; ++r)
      for (int k = 0; k < 56; ++k) {
        int c = 0, rr = 0;
        click_hex(hex_x(col, row) + k - 1, 47 * row + r, c, rr);
        ASSERT_EQ(mask.at(k, r), (c == col && rr == row) ? 0 : 1) << k << "," << r;
      }
  }
}

TEST(MapPictures, LendLeaseBoxesArePlainWhereTheCodePaintsItsDigits) {
  for (const char* name : {"fullmap.jsf", "relifmap.jsf"}) {
    const planar p{read_file(name), map_w};
    ASSERT_EQ(p.b.size(), 2659260u) << name;
    for (const auto& [col, row] : {std::pair{0, 5}, std::pair{2, 5}}) {
      SCOPED_TRACE(std::string(name) + " box " + std::to_string(col));
      const int X = hex_x(col, row), Y = 47 * row;
      for (int y = Y + 13; y <= Y + 49; ++y)
        for (int x = X + 8; x <= X + 43; ++x) ASSERT_EQ(p.at(x, y), 15) << x << "," << y;
    }
  }
}

// Colour 1 is the code's: front lines, rings and boxes drawn over the map must show.
TEST(MapPictures, NoMapPictureUsesTheCodesLineColour) {
  for (const auto& [name, w, h] : {std::tuple{"fullmap.jsf", map_w, map_h},
                                   std::tuple{"relifmap.jsf", map_w, map_h},
                                   std::tuple{"storig.jsf", 624, 344},
                                   std::tuple{"strelif.jsf", 624, 344}}) {
    SCOPED_TRACE(name);
    const planar p{read_file(name), w};
    ASSERT_EQ(p.b.size(), static_cast<std::size_t>(w / 2) * h);
    int ones = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ones += p.at(x, y) == 1;
    EXPECT_EQ(ones, 0);
  }
  for (const char* name : {"smallmap.img", "relief.img", "washdc1.img", "washdc2.img",
                           "boxnums.img", "1white.img", "2white.img", "3white.img",
                           "1green.img", "2green.img", "3green.img", "1wvichy.img",
                           "1gvichy.img", "2wvichy.img", "2gvichy.img"}) {
    SCOPED_TRACE(name);
    const bytes b = read_file(name);
    ASSERT_FALSE(b.empty());
    for (std::uint8_t v : b) ASSERT_TRUE((v >> 4) != 1 && (v & 15) != 1);
  }
}

// What a hex shows is what the rules make of it: in both styles every land hex is drawn
// mostly land and every sea hex mostly sea (the boxes, drawn as panels, aside).
TEST(MapPictures, LandHexesAreDrawnMostlyLandAndSeaHexesMostlySea) {
  const bytes b = read_file("binmap.bin");
  game::hex_grid map{};
  ASSERT_EQ(game::parse_binmap(b, map).fault, game::map_fault::none);
  const std::set<std::pair<int, int>> boxes = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2},
                                               {1, 2}, {2, 2}, {4, 1}, {5, 1}, {0, 4}};
  // The sea's colours: flat sea; relief sea and the grid and labels drawn on it.
  const std::pair<const char*, std::set<int>> styles[] = {{"fullmap.jsf", {14}}, {"relifmap.jsf", {12, 14}}};
  for (const auto& [name, sea] : styles) {
    SCOPED_TRACE(name);
    const planar p{read_file(name), map_w};
    ASSERT_EQ(p.b.size(), 2659260u);
    std::vector<int> all(game::map_cols * game::map_rows), wet(all.size());
    for (int y = 0; y < map_h; ++y)
      for (int x = 0; x < map_w; ++x) {
        int c = 0, r = 0;
        click_hex(x, y, c, r);
        if (!game::is_map_position(c, r)) continue;
        ++all[c * game::map_rows + r];
        wet[c * game::map_rows + r] += sea.count(p.at(x, y)) ? 1 : 0;
      }
    int land = 0, water = 0;
    for (int c = 0; c < game::map_cols; ++c)
      for (int r = 0; r < game::map_rows; ++r) {
        const int form = static_cast<int>(map[c][r].terrain >> 28), k = c * game::map_rows + r;
        if (form == 0 || boxes.count({c, r})) continue;
        const std::string where = std::to_string(c) + "," + std::to_string(r) + " drawn with " +
                                  std::to_string(100 * wet[k] / std::max(all[k], 1)) + "% sea";
        if (form == 9) {
          EXPECT_GT(2 * wet[k], all[k]) << "sea hex " << where;
          ++water;
        } else {
          EXPECT_LT(2 * wet[k], all[k]) << "land hex " << where;
          ++land;
        }
      }
    EXPECT_GT(land, 1000);
    EXPECT_GT(water, 500);
  }
}

// The map pictures print a name under every city, capital and port symbol, from the place
// names beside the map sources, and each name once: every symbol needs a name of its own.
// The names stand on land hexes, one name a hex.
TEST(MapPictures, EveryPlaceSymbolHasANameOfItsOwn) {
  const bytes b = read_file("binmap.bin");
  game::hex_grid map{};
  ASSERT_EQ(game::parse_binmap(b, map).fault, game::map_fault::none);
  std::ifstream in(std::string(IV_SOURCE_DIR) + "/../assets/map/places.txt");
  ASSERT_TRUE(in.good());
  std::map<std::pair<int, int>, std::string> names;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t space = line.find(' ');
    ASSERT_NE(space, std::string::npos) << line;
    const std::string hex = line.substr(0, space);
    const std::size_t digits = hex.find_first_of("0123456789");
    int col = -1, row = -1;
    ASSERT_TRUE(digits != std::string::npos &&
                game::hex_name_to_rowcol(hex.substr(0, digits).c_str(), hex.substr(digits).c_str(), row, col))
        << line;
    const int form = game::is_map_position(col, row) ? static_cast<int>(map[col][row].terrain >> 28) : 0;
    EXPECT_TRUE(form >= 1 && form <= 8 && !(row <= 2 && col <= 2)) << line << ": not a land hex";
    EXPECT_TRUE(names.emplace(std::pair{col, row}, line.substr(space + 1)).second) << line << ": named twice";
  }
  const std::set<std::pair<int, int>> us_box = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}};
  std::map<std::string, std::string> printed;  // name -> the hex that shows it
  for (int c = 0; c < game::map_cols; ++c)
    for (int r = 0; r < game::map_rows; ++r) {
      const std::uint32_t symbols = game::terrain_capital | game::terrain_city | game::terrain_port;
      if (!(map[c][r].terrain & symbols) || us_box.count({c, r})) continue;
      const std::string hex = game::hex_row_letters(r + 1) + std::to_string(c - r / 2 + 16);
      const auto it = names.find({c, r});
      if (it == names.end()) {
        ADD_FAILURE() << hex << ": a place symbol without a name";
        continue;
      }
      const auto [at, fresh] = printed.emplace(it->second, hex);
      EXPECT_TRUE(fresh) << hex << " and " << at->second << " would both show " << it->second;
    }
  EXPECT_GT(printed.size(), 100u);
}

std::set<std::pair<int, int>> fortress_hexes() {
  return {{16, 13}, {29, 3}, {17, 14}, {15, 15}, {17, 15}, {17, 12}, {32, 21}, {16, 15}, {16, 16}};
}

TEST(MapPictures, OnlyPatchedHexesCarryAFortress) {
  const bytes b = read_file("binmap.bin");
  game::hex_grid map{};
  ASSERT_EQ(game::parse_binmap(b, map).fault, game::map_fault::none);
  for (int c = 0; c < game::map_cols; ++c)
    for (int r = 0; r < game::map_rows; ++r)
      if ((map[c][r].terrain >> 28) == 6) {
        EXPECT_TRUE(fortress_hexes().count({c, r})) << c << "," << r;
      }
}

struct patch_case {
  const char* file;
  int index, col, row, dx, dy;
  const char* map;
};

// Drawing a patch over its hex hides the fortress wall, touches only its own hex, and never
// needs to paint black.
TEST(MapPictures, FortressPatchesCoverTheWallInsideTheirHex) {
  const patch_case cases[] = {
      {"1white.img", 0, 16, 13, -21, 16, "fullmap.jsf"}, {"1white.img", 1, 29, 3, -20, 12, "fullmap.jsf"},
      {"1white.img", 2, 17, 14, -20, 16, "fullmap.jsf"}, {"1white.img", 3, 15, 15, -20, 16, "fullmap.jsf"},
      {"2white.img", 0, 17, 15, -20, 11, "fullmap.jsf"}, {"2white.img", 2, 17, 12, -20, 11, "fullmap.jsf"},
      {"2white.img", 3, 32, 21, -20, 11, "fullmap.jsf"}, {"3white.img", 1, 16, 15, -20, 12, "fullmap.jsf"},
      {"3white.img", 2, 16, 16, -20, 12, "fullmap.jsf"},
      {"1green.img", 0, 16, 13, -20, 12, "relifmap.jsf"}, {"1green.img", 1, 29, 3, -20, 12, "relifmap.jsf"},
      {"1green.img", 2, 17, 14, -20, 12, "relifmap.jsf"}, {"1green.img", 3, 15, 15, -20, 12, "relifmap.jsf"},
      {"2green.img", 0, 17, 15, -20, 11, "relifmap.jsf"}, {"2green.img", 2, 17, 12, -20, 11, "relifmap.jsf"},
      {"2green.img", 3, 32, 21, -20, 11, "relifmap.jsf"}, {"3green.img", 0, 16, 15, -20, 12, "relifmap.jsf"},
      {"3green.img", 1, 16, 16, -19, 10, "relifmap.jsf"}};
  const bytes map_bytes = read_file("binmap.bin");
  game::hex_grid map{};
  ASSERT_EQ(game::parse_binmap(map_bytes, map).fault, game::map_fault::none);
  for (const patch_case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.index));
    const picture p = decode_f4(read_file(c.file), static_cast<std::size_t>(c.index) * 1792, 56, 64);
    const int X = hex_x(c.col, c.row), Y = 47 * c.row, left = X + 19 + c.dx, top = Y + 50 + c.dy - 63;
    int painted = 0;
    for (int j = 0; j < 64; ++j)
      for (int i = 0; i < 56; ++i) {
        if (!p.at(i, j)) continue;
        ++painted;
        int col = 0, row = 0;
        click_hex(left + i, top + j, col, row);
        EXPECT_TRUE(col == c.col && row == c.row) << "outside the hex at " << i << "," << j;
      }
    if ((map[c.col][c.row].terrain >> 28) != 6) continue;  // no wall drawn: nothing to hide
    EXPECT_GT(painted, 0);
    // The wall's body must be covered, in colours other than its own.
    for (int y = Y + 52; y <= Y + 56; ++y)
      for (int x = X + 17; x <= X + 37; ++x) {
        const int i = x - left, j = y - top;
        ASSERT_TRUE(i >= 0 && i < 56 && j >= 0 && j < 64);
        EXPECT_NE(p.at(i, j), 0) << x - X << "," << y - Y;
        EXPECT_NE(p.at(i, j), 8) << x - X << "," << y - Y;
      }
  }
}

// The code paints the movement left in a box over columns M..M+4 of rows 19..25.
TEST(CounterPictures, PrintedMovementLiesUnderTheCodesBox) {
  static constexpr std::uint8_t digits[10][7] = {
      {0x70, 0x88, 0x98, 0xA8, 0xC8, 0x88, 0x70}, {0x20, 0x60, 0x20, 0x20, 0x20, 0x20, 0x70},
      {0x70, 0x88, 0x08, 0x10, 0x20, 0x40, 0xF8}, {0xF8, 0x10, 0x20, 0x10, 0x08, 0x88, 0x70},
      {0x10, 0x30, 0x50, 0x90, 0xF8, 0x10, 0x10}, {0xF8, 0x80, 0xF0, 0x08, 0x08, 0x88, 0x70},
      {0x30, 0x40, 0x80, 0xF0, 0x88, 0x88, 0x70}, {0xF8, 0x08, 0x10, 0x20, 0x40, 0x40, 0x40},
      {0x70, 0x88, 0x88, 0x70, 0x88, 0x88, 0x70}, {0x70, 0x88, 0x88, 0x78, 0x08, 0x10, 0x60}};
  static constexpr int face[8] = {14, 11, 3, 2, 0, 10, 4, 5};
  const bytes b = read_file("counter.bin");
  game::counter_groups_image groups;
  ASSERT_EQ(game::parse_counter_file(b, groups).fault, game::counter_fault::none);
  int checked = 0;
  for (int g = 1; g <= 8; ++g)
    for (std::size_t t = 0; t < groups[g - 1].size(); ++t) {
      const auto& rec = groups[g - 1][t];
      if (rec.kind != game::kind_ground) continue;
      SCOPED_TRACE("group " + std::to_string(g) + " type " + std::to_string(t));
      int m = 19;
      if (g == 8) m = t == 0 ? 14 : rec.factors == 1 ? 15 : 16;
      if (g == 7) m = (t == 0 || t == 1 || t == 4 || t == 5) ? 15 : rec.factors == 1 ? 18 : 19;
      const bytes pic(rec.picture.begin(), rec.picture.end());
      const picture p = decode_f4(pic, 0, 30, 30);
      const int print = g == 5 ? 15 : 0;
      for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x) {
          const bool ink = digits[rec.movement % 10][y] & (0x80 >> x);
          ASSERT_EQ(p.at(m + x, 19 + y), ink ? print : face[g - 1]) << m + x << "," << 19 + y;
        }
      ++checked;
    }
  EXPECT_GT(checked, 20);
}

}  // namespace
}  // namespace pictures_test

namespace pictures_test {
namespace {

// The F2 key swaps the two styles under a view that stays put: the grid of inland hexes must
// lie on the same pixels, on the segments where the code draws its front lines.
TEST(MapPictures, BothStylesDrawTheGridOnTheSameSegments) {
  const bytes b = read_file("binmap.bin");
  game::hex_grid map{};
  ASSERT_EQ(game::parse_binmap(b, map).fault, game::map_fault::none);
  const planar flat{read_file("fullmap.jsf"), map_w}, relief{read_file("relifmap.jsf"), map_w};
  ASSERT_EQ(flat.b.size(), 2659260u);
  ASSERT_EQ(relief.b.size(), 2659260u);
  constexpr int ends[6][4] = {{27, 0, 54, 16}, {54, 16, 54, 46}, {54, 46, 27, 63},
                              {27, 63, 0, 46}, {0, 46, 0, 16},   {0, 16, 27, 0}};
  int checked = 0;
  for (int c = 1; c < game::map_cols - 1; ++c)
    for (int r = 1; r < game::map_rows - 1; ++r) {
      const auto& h = map[c][r];
      // A clear hex with no river, crossing, place or ocean side, inside one country.
      if ((h.terrain >> 28) != 1 || ((h.terrain >> 6) & 0x3F) || ((h.terrain >> 16) & 0x3F) ||
          ((h.terrain >> 22) & 0x3F) || ((h.control >> 16) & 0xFFF))
        continue;
      bool inland = true;
      for (int d = 1; d <= 6; ++d) {
        int nc = c, nr = r;
        game::step_hex(nc, nr, d);
        const auto& n = map[nc][nr];
        inland = inland && (n.terrain >> 28) == 1 && (n.control & 63) == (h.control & 63) &&
                 !((n.terrain >> 16) & 0x3F);
      }
      if (!inland) continue;
      SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
      for (const auto& e : ends) {
        // The middle dot of the code's front line: end points each less 1, half way.
        const int x = hex_x(c, r) + e[0] - 1 + (e[2] - e[0]) / 2;
        const int y = 47 * r + e[1] - 1 + (e[3] - e[1]) / 2;
        // Grid at the middle (within a row of it on slanted sides), on the same pixels.
        int grid = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          const bool f = flat.at(x, y + dy) == 7, g = relief.at(x, y + dy) == 3;
          EXPECT_EQ(f, g) << "side midpoint " << x << "," << y + dy;
          grid += f;
        }
        EXPECT_GE(grid, 1) << "no grid near " << x << "," << y;
      }
      ++checked;
    }
  EXPECT_GT(checked, 20) << checked;
}

}  // namespace
}  // namespace pictures_test
