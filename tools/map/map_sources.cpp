// Reads and checks the readable map sources of assets/map and the nation table.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "map_build.h"

namespace mapgen {

// Loads the text sources below the assets directory into one map_sources and checks entries as
// they are read. A failed check prints the place and the reason and ends the process with status
// 1, so the code after it can rely on what was demanded. The order in read_sources matters: the
// nation table comes first because tokens are looked up in it, and the political grid second
// because landforms, hexsides, flags, fronts and control grids are compared with it. The readers
// share helpers that drop comments, split lines and resolve hex names.
void fail(const std::string& where, const std::string& message) {
  std::fprintf(stderr, "map builder: %s: %s\n", where.c_str(), message.c_str());
  std::exit(1);
}

// The comparison is exact, so a caller that accepts lower case must raise it first. Rows coded "-"
// are passed over, and asking for "-" gives -1 like an unknown code.
int map_sources::code_nation(const std::string& code) const {
  for (int n = 0; n < nation_count; ++n) {
    if (nations[n].code != "-" && nations[n].code == code) return n;
  }
  return -1;
}

namespace {

struct source_line {
  int number = 0;
  std::string text;  // without the comment
};

// Comments and blank lines are dropped, so a returned text has at least one character besides
// space and tab; the readers rely on this when they use the first token unchecked.
std::vector<source_line> read_lines(const std::string& path) {
  // Binary mode keeps a carriage return visible on platforms that would translate line ends, so
  // the CR test below can see it.
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(path, "cannot be opened");
  std::vector<source_line> out;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counts dropped lines too, so messages give the line's true place in the file.
    ++number;
    if (!line.empty() && line.back() == '\r') fail(path + ":" + std::to_string(number), "CR line end");
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    out.push_back({number, line});
  }
  return out;
}

std::vector<std::string> split_ws(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  std::string tok;
  while (in >> tok) out.push_back(tok);
  return out;
}

std::string trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const auto b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// Empty fields are kept, so n bars give n + 1 fields: "a||b" yields three, the middle one empty,
// and a bar at the line's end adds one more.
std::vector<std::string> split_bar(const std::string& s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const auto bar = s.find('|', start);
    out.push_back(trim(s.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return out;
}

// Accepts one to four digits and no sign, so the value stays at or below 9999 and cannot overflow.
// out changes only on success.
bool parse_int(const std::string& s, int& out) {
  if (s.empty() || s.size() > 4) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

// Tests only the grid, not the valid region, so a position off the playable map passes. No blank
// may stand next to the comma.
std::optional<hex_pos> parse_col_row(const std::string& s) {
  const auto comma = s.find(',');
  int c = 0;
  int r = 0;
  if (comma == std::string::npos || !parse_int(s.substr(0, comma), c) ||
      !parse_int(s.substr(comma + 1), r)) {
    return std::nullopt;
  }
  hex_pos h{c, r};
  if (!on_grid(h)) return std::nullopt;
  return h;
}

void read_nations(const std::string& path, map_sources& src) {
  const auto lines = read_lines(path);
  int expected = 0;
  for (const auto& l : lines) {
    const std::string where = path + ":" + std::to_string(l.number);
    const auto f = split_bar(l.text);
    int n = 0;
    if (f.size() != 10 || !parse_int(f[0], n)) fail(where, "expected ten fields separated by '|'");
    // The number must equal the count of rows so far, which rules out gaps and repeats and, with
    // the upper bound, makes n a valid index.
    if (n != expected || n >= nation_count) fail(where, "nations must run 0..42 in order");
    nation_row& row = src.nations[n];
    row.code = f[1];
    if (row.code != "-" && (row.code.size() != 2 || row.code[0] < 'A' || row.code[0] > 'Z' ||
                            row.code[1] < 'A' || row.code[1] > 'Z')) {
      fail(where, "code must be two capital letters or '-'");
    }
    if (f[3].size() != 1 || std::string("WEM-").find(f[3][0]) == std::string::npos) {
      fail(where, "front must be W, E, M or '-'");
    }
    row.front = f[3][0];
    if (f[4] != "band" && f[4] != "-") fail(where, "band must be 'band' or '-'");
    row.band = f[4] == "band";
    row.holder = f[5];
    if (f[6] != "-") {
      row.capital = parse_col_row(f[6]);
      if (!row.capital) fail(where, "capital must be col,row on the grid");
    }
    if (f[7] != "yes" && f[7] != "no" && f[7] != "-") fail(where, "flag must be yes, no or '-'");
    row.capital_flag = f[7] == "yes";
    row.name = f[8];
    row.adjective = f[9];
    if (row.name.empty() || row.name.size() > 13) fail(where, "name must have 1..13 characters");
    if (row.adjective.empty() || row.adjective.size() > 15) {
      fail(where, "adjective must have 1..15 characters");
    }
    ++expected;
  }
  if (expected != nation_count) fail(path, "must list the 43 nations 0..42");
  // Holders and codes are checked after the last row, because a holder may be listed below the
  // nation that names it. Comparing with m < n tests each pair once; "-" may repeat.
  for (int n = 0; n < nation_count; ++n) {
    const auto& h = src.nations[n].holder;
    if (h != "-" && src.code_nation(h) < 0) fail(path, "nation " + std::to_string(n) + ": unknown holder " + h);
    for (int m = 0; m < n; ++m) {
      if (src.nations[n].code != "-" && src.nations[n].code == src.nations[m].code) {
        fail(path, "code " + src.nations[n].code + " used twice");
      }
    }
  }
}

// Reads a grid file of 40 rows into one token per position; check says whether a token
// may stand at a position.
template <typename Check>
std::array<std::string, position_count> read_grid(const std::string& path, std::size_t width,
                                                  Check check) {
  std::array<std::string, position_count> grid;
  const auto lines = read_lines(path);
  int row = 0;
  for (const auto& l : lines) {
    const std::string where = path + ":" + std::to_string(l.number);
    const auto toks = split_ws(l.text);
    const std::string label = std::string(row < 10 ? "r0" : "r") + std::to_string(row);
    if (row >= map_rows || toks.empty() || toks[0] != label) {
      fail(where, "expected row " + (row < map_rows ? label : std::string("(none)")));
    }
    // Odd rows have one hex fewer: row 7 needs the label r07 and 50 tokens, row 8 needs r08 and
    // 51. Column 50 of an odd row keeps its empty string.
    const std::size_t cols = map_cols - (row & 1);
    if (toks.size() != cols + 1) fail(where, "expected " + std::to_string(cols) + " tokens");
    for (std::size_t c = 0; c < cols; ++c) {
      const std::string& t = toks[c + 1];
      const hex_pos h{static_cast<int>(c), row};
      // Width is tested before check runs, because the checks index the characters of the token.
      if (t.size() != width) fail(where, "token '" + t + "' has the wrong width");
      const std::string err = check(h, t);
      if (!err.empty()) fail(where, hex_text(h) + ": " + err);
      grid[pos_index(h)] = t;
    }
    ++row;
  }
  if (row != map_rows) fail(path, "expected 40 rows");
  return grid;
}

std::string region_check(hex_pos h, bool outside_token) {
  if (in_valid_region(h) && outside_token) return "a position of the valid region must be land or sea";
  if (!in_valid_region(h) && !outside_token) return "outside the valid region";
  return {};
}

hex_pos parse_hex(const std::string& where, const std::string& s) {
  const auto h = parse_hex_name(s);
  // fail does not return, so the dereference below only happens for a hex inside the valid region.
  if (!h || !in_valid_region(*h)) fail(where, "'" + s + "' is not a valid hex");
  return *h;
}

bool land_token(const std::string& t) { return t[0] != '~' && t[0] != '-'; }

// The Caspian letter C, allowed in political tokens, is refused here for hexsides.
char water_letter(const std::string& where, const std::string& s) {
  if (s.size() != 1 || std::string("ABMKS").find(s[0]) == std::string::npos) {
    fail(where, "water must be one of A, B, M, K, S");
  }
  return s[0];
}

// Gives 0 for a hex paired with itself as well, since no step in 1..6 stays in place.
int direction_between(hex_pos a, hex_pos b) {
  for (int d = 1; d <= 6; ++d) {
    if (step(a, d) == b) return d;
  }
  return 0;
}

void read_hexsides(const std::string& path, map_sources& src) {
  auto is_land = [&](hex_pos h) { return land_token(src.political[pos_index(h)]); };
  // The key it returns does not depend on the order of the names, so "A B" and "B A" are caught as
  // the same hexside.
  auto land_pair = [&](const std::string& where, const std::string& a, const std::string& b) {
    const hex_pos ha = parse_hex(where, a);
    const hex_pos hb = parse_hex(where, b);
    if (!direction_between(ha, hb)) fail(where, a + " and " + b + " are not neighbours");
    if (!is_land(ha) || !is_land(hb)) fail(where, a + "|" + b + " is not between two land hexes");
    return make_side(ha, hb);
  };
  for (const auto& l : read_lines(path)) {
    const std::string where = path + ":" + std::to_string(l.number);
    const auto t = split_ws(l.text);
    if (t[0] == "water" || t[0] == "crossing" || t[0] == "canal") {
      if (t.size() != 4) fail(where, "expected '" + t[0] + " A B w'");
      const side_key k = land_pair(where, t[1], t[2]);
      if (src.sides.count(k)) fail(where, "hexside listed twice");
      special_side s;
      s.kind = t[0] == "water" ? side_kind::water : t[0] == "crossing" ? side_kind::crossing : side_kind::canal;
      s.water = water_letter(where, t[3]);
      src.sides[k] = s;
    } else if (t[0] == "second") {
      if (t.size() < 3) fail(where, "expected 'second H d...'");
      const hex_pos h = parse_hex(where, t[1]);
      if (!is_land(h)) fail(where, t[1] + " is not a land hex");
      // A non-zero mask means an earlier line named this hex, since an accepted line sets at least
      // one direction.
      if (src.second[pos_index(h)]) fail(where, t[1] + " listed twice");
      for (std::size_t i = 2; i < t.size(); ++i) {
        int d = 0;
        if (!parse_int(t[i], d) || d < 1 || d > 6) fail(where, "direction must be 1..6");
        src.second[pos_index(h)] |= static_cast<std::uint8_t>(1u << (d - 1));
      }
    } else if (t[0] == "river") {
      if (t.size() < 3) fail(where, "expected 'river NAME A|B...'");
      for (std::size_t i = 2; i < t.size(); ++i) {
        const auto bar = t[i].find('|');
        if (bar == std::string::npos) fail(where, "expected a hexside A|B, not '" + t[i] + "'");
        const side_key k = land_pair(where, t[i].substr(0, bar), t[i].substr(bar + 1));
        src.rivers.insert(k);  // two rivers may share a hexside where they meet
      }
    } else {
      fail(where, "unknown item '" + t[0] + "'");
    }
  }
  // Waits until the whole file is read, because a special hexside may be listed after the river
  // that runs on it.
  for (const side_key& k : src.rivers) {
    if (src.sides.count(k)) {
      fail(path, "river on " + hex_name(index_pos(k.first)) + "|" + hex_name(index_pos(k.second)) +
                     ", which is not a land hexside");
    }
  }
}

void read_flags(const std::string& path, map_sources& src) {
  // The position in this list is the bit number, and build_hex_map shifts the mask to terrain bits
  // 22..27, so reordering the names would change the output.
  static const char* const names[] = {"capital", "objective", "port", "city", "dualcity", "dualport"};
  for (const auto& l : read_lines(path)) {
    const std::string where = path + ":" + std::to_string(l.number);
    const auto t = split_ws(l.text);
    const hex_pos h = parse_hex(where, t[0]);
    if (!land_token(src.political[pos_index(h)])) fail(where, t[0] + " is not a land hex");
    auto& f = src.flags[pos_index(h)];
    if (f) fail(where, t[0] + " listed twice");
    if (t.size() < 2) fail(where, "no flag given");
    for (std::size_t i = 1; i < t.size(); ++i) {
      int bit = -1;
      for (int b = 0; b < 6; ++b) {
        if (t[i] == names[b]) bit = b;
      }
      if (bit < 0) fail(where, "unknown flag '" + t[i] + "'");
      f |= static_cast<std::uint8_t>(1u << bit);
    }
    // Tested after the loop so the flags may come in either order: city with dualcity gives 0x18
    // and passes, dualcity alone gives 0x10 and fails.
    if ((f & 0x10) && !(f & 0x08)) fail(where, "dualcity without city");
    if ((f & 0x20) && !(f & 0x04)) fail(where, "dualport without port");
  }
}

void read_fronts(const std::string& path, map_sources& src) {
  for (const auto& l : read_lines(path)) {
    const std::string where = path + ":" + std::to_string(l.number);
    const auto t = split_ws(l.text);
    const hex_pos h = parse_hex(where, t[0]);
    if (!land_token(src.political[pos_index(h)])) fail(where, t[0] + " is not a land hex");
    if (t.size() < 2) fail(where, "no front given");
    // The bits match front_bits in the map builder, and several letters combine: W with E gives 3.
    // In build_hex_map this mask replaces the nation's own front.
    std::uint8_t bits = 0;
    for (std::size_t i = 1; i < t.size(); ++i) {
      if (t[i] == "W") bits |= 1;
      else if (t[i] == "E") bits |= 2;
      else if (t[i] == "M") bits |= 4;
      else fail(where, "front must be W, E or M");
    }
    if (src.fronts[pos_index(h)]) fail(where, t[0] + " listed twice");
    src.fronts[pos_index(h)] = bits;
  }
}

// The picture sources: each names valid land hexes, each hex once.
void check_hex_list(const std::string& path, const map_sources& src, bool named) {
  std::set<int> seen;
  for (const auto& l : read_lines(path)) {
    const std::string where = path + ":" + std::to_string(l.number);
    const auto t = split_ws(l.text);
    // In a named list only the first token is a hex and the rest is the name; otherwise each token
    // is a hex. Nothing is stored, the lists are only checked.
    const std::size_t count = named ? 1 : t.size();
    if (named && t.size() < 2) fail(where, "expected 'H name'");
    for (std::size_t i = 0; i < count; ++i) {
      const hex_pos h = parse_hex(where, t[i]);
      if (!land_token(src.political[pos_index(h)])) fail(where, t[i] + " is not a land hex");
      if (!seen.insert(pos_index(h)).second) fail(where, t[i] + " listed twice");
    }
  }
}

}  // namespace

map_sources read_sources(const std::string& assets_dir) {
  map_sources src;
  read_nations(assets_dir + "/nations/nations.txt", src);
  const std::string dir = assets_dir + "/map/";
  src.political = read_grid(dir + "political.txt", 2, [&](hex_pos h, const std::string& t) -> std::string {
    if (t == "--") return region_check(h, true);
    if (auto e = region_check(h, false); !e.empty()) return e;
    if (t[0] == '~') {
      return std::string("ABMKSC").find(t[1]) == std::string::npos ? "unknown water '" + t + "'" : "";
    }
    std::string up = t;
    for (char& c : up) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    // Once one letter is lower case, both must be: "ab" goes on to the lookup, while "Ab" and "aB"
    // stop here.
    if (up != t && (t[0] < 'a' || t[1] < 'a')) return "mixed case code '" + t + "'";
    const int n = src.code_nation(up);
    if (n < 0) return "unknown nation code '" + t + "'";
    // East Europe and Vichy France get their land from the loader; the US Box is fixed.
    if (n < 1 || n > 38 || n == 3 || n == 25 || n == 36) return "nation " + std::to_string(n) + " owns no land on the map";
    if (up != t && n != 15 && n != 16 && n != 23) return "the region flag only on Polish, Rumanian and Baltic land";
    return {};
  });
  const auto forms = read_grid(dir + "landform.txt", 1, [&](hex_pos h, const std::string& t) -> std::string {
    // The two grids must agree position by position on outside, sea and land, which lets
    // build_hex_map take the kind from one and the landform from the other.
    const std::string& p = src.political[pos_index(h)];
    if (t == "-") return p == "--" ? "" : "outside in landform.txt but not in political.txt";
    if (t == "~") return p[0] == '~' ? "" : "sea in landform.txt but not in political.txt";
    if (std::string("cmibsfFq").find(t[0]) == std::string::npos) return "unknown landform '" + t + "'";
    return land_token(p) ? "" : "land in landform.txt but not in political.txt";
  });
  for (int i = 0; i < position_count; ++i) src.landform[i] = forms[i][0];
  read_hexsides(dir + "hexsides.txt", src);
  read_flags(dir + "flags.txt", src);
  read_fronts(dir + "fronts.txt", src);
  check_hex_list(dir + "places.txt", src, true);
  check_hex_list(dir + "desert.txt", src, false);
  const char* const control_names[2] = {"control42.txt", "control44.txt"};
  for (int s = 0; s < 2; ++s) {
    // Codes are looked up as written, so lower case is refused, and a nation that the political
    // grid rejects as owner may still hold a hex here. A land hex thus always has a known code,
    // which build_control_files relies on.
    src.control[s] = read_grid(dir + control_names[s], 2, [&](hex_pos h, const std::string& t) -> std::string {
      const std::string& p = src.political[pos_index(h)];
      if (t == "--") return p == "--" ? "" : "outside here but not in political.txt";
      if (t == "~~") return p[0] == '~' ? "" : "sea here but not in political.txt";
      if (!land_token(p)) return "land here but not in political.txt";
      return src.code_nation(t) < 0 ? "unknown nation code '" + t + "'" : "";
    });
  }
  return src;
}

}  // namespace mapgen
