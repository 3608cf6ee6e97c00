// The counter renderer: one 30 x 30 face per counter type of the counter groups, for "counter.bin".
#include <algorithm>
#include <cmath>
#include <sstream>

#include "pic.h"

namespace pictures {

namespace {

// Turns the counter list in groups.txt into small pictures. load_counter_types parses the lines
// into records, and counter_face draws one record on a fresh canvas, with a symbol in the upper
// part and the numbers in rows 19 to 25. build_counter_faces encodes the faces one after another
// into a file, while counter_previews returns the same faces with labels. Both read the list anew
// and share no state.
struct counter_type {
  int group = 0, type = 0, factors = 0, move = 0;
  std::string kind, ground_class;
};

// A "group N" line sets the group for the type lines after it, until the next such line.
std::vector<counter_type> load_counter_types(const std::string& path) {
  std::vector<counter_type> types;
  int group = 0;
  for (const std::string& line : read_lines(path)) {
    std::istringstream in(line);
    std::string first;
    in >> first;
    if (first == "group") {
      in >> group;
      continue;
    }
    counter_type t;
    t.group = group;
    t.type = std::stoi(first);
    std::string move;
    in >> t.kind >> t.factors >> move >> t.ground_class;
    // The stream fails when one of the five fields is missing, so kinds that ignore the ground
    // class still need a word there. A type line ahead of the first group line has group 0 and is
    // refused too.
    if (!in || group < 1 || group > 8) fail("bad counter type line: " + line);
    t.move = move == "-" ? 0 : std::stoi(move);
    types.push_back(t);
  }
  return types;
}

void digit(canvas& c, int x, int top, int d, std::uint8_t col) {
  const auto& g = digit_5x7(d);
  for (int y = 0; y < 7; ++y)
    for (int i = 0; i < 5; ++i)
      if (g[y] & (0x80 >> i)) c.set(x + i, top + y, col);
}

// A number of 5 x 7 digits, 6 columns apart, ending at column `right`.
void number_right(canvas& c, int right, int value, std::uint8_t col) {
  // Draws from the last digit leftwards: with right = 13, the value 12 puts the 2 at columns 9 to
  // 13 and the 1 at 3 to 7. The value must not be negative, since each character is used as a
  // digit.
  const std::string s = std::to_string(value);
  int x = right - 4;
  for (int k = static_cast<int>(s.size()) - 1; k >= 0; --k, x -= 6) digit(c, x, 19, s[k] - '0', col);
}

// A number of 5 x 7 digits, 6 columns apart, centred on column `centre`.
void number_centred(canvas& c, int centre, int value, std::uint8_t col) {
  // The last digit has no gap after it, hence the minus 1. Around column 15, one digit fills
  // columns 13 to 17 and two digits fill 10 to 20.
  const int width = 6 * static_cast<int>(std::to_string(value).size()) - 1;
  number_right(c, centre - width / 2 + width - 1, value, col);
}

}  // namespace

// Column of the printed movement digit, under the box the code paints the movement left in.
int movement_column(int group, int type, int factors) {
  if (group == 8) return type == 0 ? 14 : factors == 1 ? 15 : 16;
  if (group == 7) {
    if (type == 0 || type == 1 || type == 4 || type == 5) return 15;
    return factors == 1 ? 18 : 19;
  }
  return 19;
}

canvas counter_face(int group, int type, const std::string& kind, const std::string& ground_class,
                    int factors, int move) {
  const std::uint8_t face = group_face(group), print = group == 5 ? white : black;
  canvas c(30, 30, face);
  frame_rect(c, 0, 0, 29, 29, group == 5 ? dark_grey : black);
  if (kind == "ground") {
    frame_rect(c, 7, 4, 22, 14, print);
    if (ground_class == "infantry" || ground_class == "airborne") {
      draw_line(c, 7, 4, 22, 14, print);
      draw_line(c, 7, 14, 22, 4, print);
      if (ground_class == "airborne") {
        // A parachute canopy: the upper half of a ring of radius 4 above the crossing.
        for (int x = 11; x <= 18; ++x) {
          // 14.5 is the middle of the box's columns 7 to 22. The rounded rows for columns 11 to 18
          // are 7, 6, 5, 5, 5, 5, 6, 7.
          const double dx = x - 14.5;
          c.set(x, static_cast<int>(std::lround(9 - std::sqrt(std::max(0.0, 16 - dx * dx)))), print);
        }
      }
    } else if (ground_class == "armour") {
      // The hole is made by filling with 0, so the ring is built on a scratch canvas; drawn
      // straight on c, the hole would overwrite the face colour.
      canvas ring(30, 30);
      fill_ellipse(ring, 14.5, 9, 5, 2.6, 1);
      fill_ellipse(ring, 14.5, 9, 3.9, 1.5, 0);
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
          if (ring.get(x, y)) c.set(x, y, print);
    } else {
      // A ground class not named above ends here without an error.
      for (int y = 0; y < 7; ++y) {
        static constexpr std::uint8_t r[7] = {0xF0, 0x88, 0x88, 0xF0, 0xA0, 0x90, 0x88};
        for (int i = 0; i < 5; ++i)
          if (r[y] & (0x80 >> i)) c.set(13 + i, 6 + y, print);
      }
    }
    // The line is laid out backwards from m. With m = 19 the movement fills columns 19 to 23, the
    // dash 15 to 17, and the factors end at column 13. The movement must be one digit, while
    // longer factors grow to the left.
    const int m = movement_column(group, type, factors);
    digit(c, m, 19, move, print);
    fill_rect(c, m - 4, 22, m - 2, 22, print);
    number_right(c, m - 6, factors, print);
  } else if (kind == "air") {
    fill_rect(c, 14, 3, 15, 13, print);
    fill_polygon(c, {{6, 7}, {24, 7}, {24, 9}, {16, 9.5}, {14, 9.5}, {6, 9}}, print);
    fill_rect(c, 11, 12, 18, 13, print);
    // "factors-range", centred on column 15.
    const int width = 5 + 5 + 5 + 2;  // digit, gap and dash, digit
    const int left = 15 - width / 2;
    digit(c, left, 19, factors, print);
    fill_rect(c, left + 7, 22, left + 9, 22, print);
    digit(c, left + 12, 19, move, print);
  } else {
    // Any kind other than "ground" and "air" is drawn this way, and its move value is not printed.
    const std::vector<point> hull = {{4, 10}, {26, 10}, {23.5, 13}, {6.5, 13}};
    fill_polygon(c, hull, print);
    fill_rect(c, 10, 8, 19, 9, print);
    fill_rect(c, 13, 6, 16, 7, print);
    fill_rect(c, 14, 5, 15, 5, print);
    fill_rect(c, 7, 9, 8, 9, print);
    fill_rect(c, 21, 9, 22, 9, print);
    number_centred(c, 15, factors, print);
  }
  return c;
}

void build_counter_faces(const std::string& assets, const std::string& faces) {
  bytes all;
  for (const counter_type& t : load_counter_types(assets + "/counters/groups.txt")) {
    // Faces are joined with no index, so the line order of groups.txt alone decides where each
    // face lies.
    const bytes b = encode_f4(counter_face(t.group, t.type, t.kind, t.ground_class, t.factors, t.move));
    all.insert(all.end(), b.begin(), b.end());
  }
  write_file(faces, all);
}

std::vector<preview> counter_previews(const std::string& assets, const palette& pal) {
  std::vector<preview> out;
  for (const counter_type& t : load_counter_types(assets + "/counters/groups.txt"))
    out.push_back({std::to_string(t.group) + "/" + std::to_string(t.type),
                   counter_face(t.group, t.type, t.kind, t.ground_class, t.factors, t.move), pal, 2});
  return out;
}

}  // namespace pictures
