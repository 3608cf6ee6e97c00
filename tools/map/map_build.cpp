// Turns the map sources into hex records, control files and line files by the map's rules.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

#include "data/line_files.h"
#include "data/map_file.h"
#include "map_build.h"

namespace mapgen {

namespace {

// Terrain word fields.
constexpr int land_shift = 0;
// Each hexside set takes six bits, bit d - 1 standing for direction d, so crossings fill bits
// 6..11 above the land set in bits 0..5.
constexpr int crossing_shift = 6;
constexpr int land_front_shift = 12;
constexpr int river_shift = 16;
constexpr int place_shift = 22;
constexpr int landform_shift = 28;
// Control word fields.
constexpr int controller_shift = 6;
constexpr std::uint32_t region_flag = 1u << 12;
constexpr int ocean1_shift = 16;
constexpr int ocean2_shift = 22;
constexpr int water_shift = 28;

// These positions lie outside the valid region, so the later passes of build_hex_map skip them and
// the values set by hand survive.
constexpr hex_pos us_box[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}};
constexpr hex_pos box_positions[] = {{4, 1}, {5, 1}, {0, 4}};

bool is_land_token(const std::string& t) { return t[0] != '~' && t[0] != '-'; }

int landform_code(char t) {
  switch (t) {
    case 'c': return 1;
    case 'm': return 2;
    case 'i': return 3;
    case 'b': return 4;
    case 's': return 5;
    case 'f': return 6;
    case 'F': return 7;
    case 'q': return 8;
    case '~': return 9;
    default: return 0;
  }
}

// Values are ORed when a land hex touches several waters, so A with B gives 3. K (10) already
// contains B's bit and S (9) contains A's.
std::uint32_t water_nibble(char letter) {
  switch (letter) {
    case 'A': return 1;
    case 'B': return 2;
    case 'M': return 4;
    case 'K': return 10;
    case 'S': return 9;
    default: return 0;  // the Caspian
  }
}

std::uint32_t front_bits(char f) { return f == 'W' ? 1 : f == 'E' ? 2 : f == 'M' ? 4 : 0; }

// Reads the sources through a reference, so it must not outlive them. The kind tests check the
// region before calling tok, because a step from the map edge can give column -1 and tok indexes
// the array without a range check.
struct view {
  const map_sources& src;
  const std::string& tok(hex_pos h) const { return src.political[pos_index(h)]; }
  bool valid(hex_pos h) const { return in_valid_region(h); }
  bool land(hex_pos h) const { return valid(h) && is_land_token(tok(h)); }
  bool sea(hex_pos h) const { return valid(h) && tok(h)[0] == '~'; }
  bool caspian(hex_pos h) const { return valid(h) && tok(h) == "~C"; }
  int owner(hex_pos h) const {
    if (!land(h)) return 0;
    std::string up = tok(h);
    for (char& c : up) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return src.code_nation(up);
  }
  bool flagged(hex_pos h) const { return land(h) && tok(h)[0] >= 'a' && tok(h)[0] <= 'z'; }
  // A nation without a foreign holder holds its own hexes. The lookup needs no test for -1,
  // because read_nations rejects unknown holder codes.
  int holder(hex_pos h) const {
    const int o = owner(h);
    const auto& hd = src.nations[o].holder;
    return hd == "-" ? o : src.code_nation(hd);
  }
  // Kind of the hexside between two land hexes.
  special_side side(hex_pos a, hex_pos b) const {
    const auto it = src.sides.find(make_side(a, b));
    return it == src.sides.end() ? special_side{} : it->second;
  }
};

}  // namespace

// Works in passes: labels, the fixed box hexes, the land fronts, then both words of each valid
// hex. The owners found here index the nation table directly, so src must come from read_sources.
hex_cells build_hex_map(const map_sources& src) {
  const view v{src};
  hex_cells cells{};
  for (int i = 0; i < position_count; ++i) {
    const hex_pos h = index_pos(i);
    if (!on_grid(h)) continue;
    // The number drops by one every two rows, so the lower left has none: column 0 gives 16 in row
    // 0 but 0 in row 32, where the label stays zero.
    const int number = label_number(h);
    if (number >= 1) {
      cells[i].label_letter = static_cast<std::uint8_t>(h.row + 1);
      cells[i].label_number = static_cast<std::uint8_t>(number);
    }
  }
  for (hex_pos h : us_box) {
    hex_cell& c = cells[pos_index(h)];
    c.label_letter = 1;
    c.label_number = 1;
    c.control = 3u | (3u << controller_shift);
    c.terrain = 1u << landform_shift;
  }
  cells[pos_index({0, 0})].terrain |= 1u << place_shift;        // the US capital
  cells[pos_index({0, 2})].terrain |= 1u << (place_shift + 2);  // the box's naval slot
  cells[pos_index({0, 2})].control |= 1u << water_shift;
  for (hex_pos h : box_positions) cells[pos_index(h)].terrain = 9u << landform_shift;

  // Land fronts before the junction band, which reads the neighbours' fronts.
  std::array<std::uint32_t, position_count> fronts{};
  for (int i = 0; i < position_count; ++i) {
    const hex_pos h = index_pos(i);
    if (!v.land(h)) continue;
    if (v.flagged(h)) {
      fronts[i] = 2;
    } else {
      fronts[i] = front_bits(src.nations[v.owner(h)].front);
    }
    // An exception replaces the mask instead of adding to it, so a hex that is to keep its
    // nation's front must list that one as well.
    if (src.fronts[i]) fronts[i] = src.fronts[i];
    if (!fronts[i]) fail(hex_text(h), "land hex without a land front");
  }

  for (int i = 0; i < position_count; ++i) {
    const hex_pos h = index_pos(i);
    if (!v.valid(h)) continue;
    hex_cell& c = cells[i];
    const std::uint32_t form = static_cast<std::uint32_t>(landform_code(src.landform[i]));
    std::uint32_t land = 0, crossing = 0, river = 0, ocean = 0, water = 0;
    for (int d = 1; d <= 6; ++d) {
      const hex_pos n = step(h, d);
      const std::uint32_t bit = 1u << (d - 1);
      if (!v.valid(n)) continue;
      if (v.sea(h)) {
        // Beside a sea hex both land and sea neighbours count as ocean hexsides, but the Caspian
        // is kept out of the set from either side.
        if (!v.caspian(h) && !v.caspian(n)) ocean |= bit;
        continue;
      }
      if (v.sea(n)) {
        if (!v.caspian(n)) {
          ocean |= bit;
          water |= water_nibble(v.tok(n)[1]);
        }
        continue;
      }
      const special_side s = v.side(h, n);
      switch (s.kind) {
        case side_kind::land: land |= bit; break;
        case side_kind::water: ocean |= bit; break;
        case side_kind::crossing: crossing |= bit; ocean |= bit; break;
        case side_kind::canal: land |= bit; ocean |= bit; break;
      }
      if (s.kind != side_kind::land) water |= water_nibble(s.water);
      if (src.rivers.count(make_side(h, n))) river |= bit;
    }
    const std::uint32_t second = src.second[i];
    // The second set only moves ocean bits, never adds them: with ocean 000011 and second 000100
    // the leftover 000100 stops the build.
    if (second & ~ocean) fail(hex_text(h), "a second-set direction is not an ocean hexside");
    if (v.sea(h)) {
      water = water_nibble(v.tok(h)[1]);
      c.control = ((ocean & 63u) << ocean1_shift) | (water << water_shift);
      c.terrain = form << landform_shift;
      continue;
    }
    std::uint32_t front = fronts[i];
    if (src.nations[v.owner(h)].band) {
      // Gives East to a band nation's hex beside an East hex of a nation without band. It reads
      // the fronts array, not the widened front, so the band stays one hex deep and the result
      // does not depend on scan order; a West hex goes from 1 to 3.
      for (int d = 1; d <= 6 && !(front & 2); ++d) {
        const hex_pos n = step(h, d);
        if (!v.land(n) || !(((land | crossing) >> (d - 1)) & 1u)) continue;
        if ((fronts[pos_index(n)] & 2) && !src.nations[v.owner(n)].band) front |= 2;
      }
    }
    const int owner = v.owner(h);
    const int controller = v.holder(h);
    // Owner and controller 5 give 5 + 5 * 64 = 325 in the low bits. Masking with ~second keeps an
    // ocean direction in exactly one set: ocean 000111 with second 000100 splits into 000011 and
    // 000100.
    c.control = static_cast<std::uint32_t>(owner) | (static_cast<std::uint32_t>(controller) << controller_shift) |
                (v.flagged(h) ? region_flag : 0u) | ((ocean & ~second & 63u) << ocean1_shift) |
                ((second & 63u) << ocean2_shift) | (water << water_shift);
    c.terrain = (land << land_shift) | (crossing << crossing_shift) | (front << land_front_shift) |
                (river << river_shift) | (static_cast<std::uint32_t>(src.flags[i]) << place_shift) |
                (form << landform_shift);
  }
  return cells;
}

namespace {

int controller_of(const hex_cell& c) { return static_cast<int>((c.control >> controller_shift) & 63u); }
int owner_of(const hex_cell& c) { return static_cast<int>(c.control & 63u); }

// Controller of every land hex just before a later scenario reads its control files:
// the map's own, Germany for the region-flag hexes the loader hands over.
int controller_before_files(hex_pos h, const hex_cell& c) {
  if ((c.control & region_flag) && h.col >= 10 && h.col <= 40) return 5;
  return controller_of(c);
}

void mark(control_file& f, hex_pos h) {
  // Seven bytes hold a row, with the leftmost column in the highest bit: column 13, row 14 is byte
  // 14 * 7 + 1 = 99, mask 0x80 >> 5 = 0x04.
  f.bits[static_cast<std::size_t>(h.row * 7 + h.col / 8)] |= static_cast<std::uint8_t>(0x80u >> (h.col % 8));
}

}  // namespace

// Records only changes: a hex is marked in the file of the nation that shall hold it in a scenario
// when that differs from the controller before the files are read.
std::vector<control_file> build_control_files(const map_sources& src, const hex_cells& map) {
  struct file_def {
    const char* name;
    int nation;
    int scenario;  // 0: 1942, 1: 1944
  };
  static const file_def defs[] = {{"germ42.con", 5, 0}, {"brit42.con", 2, 0}, {"italy42.con", 6, 0},
                                  {"ussr42.con", 4, 0}, {"vichy42.con", 40, 0}, {"germ44.con", 5, 1},
                                  {"brit44.con", 2, 1}, {"ussr44.con", 4, 1}};
  std::vector<control_file> files;
  // Keeps files[k] and defs[k] in step, which the search below relies on; the vichy file therefore
  // joins the list only after the loop.
  for (const auto& d : defs) files.push_back({d.name, d.nation, {}});
  control_file vichy{"vichy.con", 40, {}};
  const view v{src};
  for (int i = 0; i < position_count; ++i) {
    const hex_pos h = index_pos(i);
    if (!v.land(h)) continue;
    const int before = controller_before_files(h, map[i]);
    for (int s = 0; s < 2; ++s) {
      const int intended = src.code_nation(src.control[s][i]);
      // Stands before the equality test, so vichy.con also gets those of nation 1's hexes whose
      // controller would not change.
      if (s == 0 && intended == 40 && owner_of(map[i]) == 1) mark(vichy, h);
      if (intended == before) continue;
      bool marked = false;
      for (std::size_t k = 0; k < files.size(); ++k) {
        if (defs[k].scenario == s && defs[k].nation == intended) {
          mark(files[k], h);
          marked = true;
        }
      }
      // A change that no file can express stops the build: nation 6, for example, has a file for
      // 1942 but none for 1944.
      if (!marked) {
        fail(std::string(s == 0 ? "control42.txt" : "control44.txt") + ": " + hex_text(h),
             "no control file of the scenario gives the hex to " + src.control[s][i]);
      }
    }
  }
  files.push_back(vichy);
  return files;
}

namespace {

// Greedy cover of a set of hexsides by line entries: the hex that covers the most
// remaining hexsides first (ties: lower row, then lower col).
std::vector<line_entry> cover_sides(std::set<side_key> remaining) {
  std::vector<line_entry> entries;
  while (!remaining.empty()) {
    std::map<int, std::uint8_t> per_hex;
    for (const side_key& k : remaining) {
      const hex_pos a = index_pos(k.first);
      const hex_pos b = index_pos(k.second);
      for (int d = 1; d <= 6; ++d) {
        // A hexside counts for both of its hexes, with opposite bits: if b lies east of a, a gets
        // 2 and b gets 16.
        if (step(a, d) == b) per_hex[pos_index(a)] |= static_cast<std::uint8_t>(1u << (d - 1));
        if (step(b, d) == a) per_hex[pos_index(b)] |= static_cast<std::uint8_t>(1u << (d - 1));
      }
    }
    int best = -1;
    int best_count = -1;
    for (const auto& [idx, bits] : per_hex) {
      const int count = __builtin_popcount(bits);
      const hex_pos h = index_pos(idx);
      // The first hex always wins on count, so index_pos(best) is never called with -1. The map
      // runs by column first, so ties need the explicit row test.
      if (count > best_count ||
          (count == best_count && (h.row < index_pos(best).row ||
                                   (h.row == index_pos(best).row && h.col < index_pos(best).col)))) {
        best = idx;
        best_count = count;
      }
    }
    const hex_pos h = index_pos(best);
    const std::uint8_t bits = per_hex[best];
    entries.push_back({static_cast<std::uint8_t>(h.col), static_cast<std::uint8_t>(h.row), bits});
    for (int d = 1; d <= 6; ++d) {
      if (bits & (1u << (d - 1))) remaining.erase(make_side(h, step(h, d)));
    }
  }
  return entries;
}

bool axis_holder(int n) { return n == 5 || n == 6 || n == 8 || n == 10 || n == 12 || n == 16; }
bool allied_holder(int n) { return n == 2 || n == 3 || n == 4 || n == 41; }

}  // namespace

std::vector<line_file> build_line_files(const map_sources& src, const hex_cells& map) {
  const view v{src};
  auto joined = [&](hex_pos a, int d) {
    const std::uint32_t t = map[pos_index(a)].terrain;
    return (((t >> land_shift) | (t >> crossing_shift)) >> (d - 1) & 1u) != 0;
  };
  std::set<side_key> pact;
  std::array<std::set<side_key>, 2> fronts;
  for (int i = 0; i < position_count; ++i) {
    const hex_pos a = index_pos(i);
    if (!v.land(a)) continue;
    for (int d = 1; d <= 6; ++d) {
      const hex_pos b = step(a, d);
      // land(b) has to come first: it keeps a step off the grid from being used as an index below.
      if (!v.land(b) || !joined(a, d)) continue;
      const hex_cell& ca = map[i];
      const hex_cell& cb = map[pos_index(b)];
      // Each pair is visited from both hexes, so testing one order is enough; the side is found
      // from its flagged hex.
      if ((ca.control & region_flag) && !(cb.control & region_flag) && owner_of(cb) != 4) {
        pact.insert(make_side(a, b));
      }
      for (int s = 0; s < 2; ++s) {
        const int ha = src.code_nation(src.control[s][i]);
        const int hb = src.code_nation(src.control[s][pos_index(b)]);
        if (axis_holder(ha) && allied_holder(hb)) fronts[s].insert(make_side(a, b));
      }
    }
  }
  std::vector<line_file> files{{"nsppline.bin", cover_sides(pact)},
                               {"1942line.bin", cover_sides(fronts[0])},
                               {"1944line.bin", cover_sides(fronts[1])}};
  for (const auto& f : files) {
    if (f.entries.size() > 67) fail(f.name, "more than 67 entries");
  }
  return files;
}

namespace {

bool write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // Writing beside the target and renaming at the end keeps an existing file whole when the write
  // fails.
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing first lets the test below see errors of buffered data; the block then closes the
    // stream before the rename.
    out.flush();
    if (!out) return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace

bool write_map_files(const std::string& out_dir, const hex_cells& map,
                     const std::vector<control_file>& cons, const std::vector<line_file>& lines) {
  // The record image is the game's own: one home for the format.
  auto grid = std::make_unique<game::hex_grid>();
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      const hex_cell& c = map[pos_index({col, row})];
      game::hex_record& r = (*grid)[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
      r.label_letter = c.label_letter;
      r.label_number = c.label_number;
      r.control = c.control;
      r.terrain = c.terrain;
    }
  }
  const std::vector<std::uint8_t> bin = game::write_binmap(*grid);
  bool ok = write_bytes(out_dir + "/binmap.bin", bin);
  for (const auto& f : cons) {
    game::hex_bitmap marks{};
    std::copy(f.bits.begin(), f.bits.end(), marks.begin());
    // After a failed write, ok skips the remaining ones; files already renamed stay in place.
    ok = ok && write_bytes(out_dir + "/" + f.name, game::write_control_file(marks));
  }
  for (const auto& f : lines) {
    std::vector<game::line_entry> entries;
    for (const auto& e : f.entries) entries.push_back({e.col, e.row, e.sides});
    ok = ok && write_bytes(out_dir + "/" + f.name, game::write_line_file(entries));
  }
  if (!ok) std::fprintf(stderr, "map builder: cannot write into %s\n", out_dir.c_str());
  return ok;
}

}  // namespace mapgen
