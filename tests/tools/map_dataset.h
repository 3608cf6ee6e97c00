// The built map, control and line files, loaded once for the map checks, with the grid
// geometry, the scenario maps the loader makes from them, and the fixed hexes the rules name.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/line_files.h"
#include "data/map_file.h"
#include "data/records.h"
#include "data/state.h"

namespace game::mapcheck {

struct pos {
  int col = 0;
  int row = 0;
  friend bool operator==(pos, pos) = default;
};

// One step in direction 1..6 (NE, E, SE, SW, W, NW), by the game's own geometry.
inline pos step(pos h, int d) {
  step_hex(h.col, h.row, d);
  return h;
}
inline int opposite(int d) { return (d + 2) % 6 + 1; }
inline int direction_to(pos a, pos b) {
  for (int d = 1; d <= 6; ++d) {
    if (step(a, d) == b) return d;
  }
  return 0;
}

inline bool on_grid(pos h) {
  return h.col >= 0 && h.col < map_cols && h.row >= 0 && h.row < map_rows &&
         !((h.row & 1) != 0 && h.col == 50);
}

// The playable region, row by row.
inline bool in_region(pos h) {
  if (!on_grid(h)) return false;
  struct band {
    int first_row, last_row, first_col, last_col, gap_first, gap_last;
  };
  static constexpr band bands[] = {
      {0, 0, 8, 50, -1, -1},   {1, 1, 7, 49, -1, -1},   {2, 2, 8, 50, -1, -1},  {3, 3, 7, 49, -1, -1},
      {4, 10, 4, 50, -1, -1},  {11, 16, 0, 50, -1, -1}, {17, 18, 0, 50, 15, 16}, {19, 27, 0, 50, -1, -1},
      {28, 28, 0, 45, -1, -1}, {29, 29, 0, 44, -1, -1}, {30, 30, 0, 45, 6, 11},  {31, 31, 0, 44, 5, 11},
      {32, 32, 12, 45, -1, -1}, {33, 39, 12, 40, -1, -1}};
  for (const band& b : bands) {
    if (h.row < b.first_row || h.row > b.last_row) continue;
    return h.col >= b.first_col && h.col <= b.last_col && !(h.col >= b.gap_first && h.col <= b.gap_last);
  }
  return false;
}

inline std::string name_of(pos h) {
  std::string s;
  if (h.row < 26) s += static_cast<char>('A' + h.row);
  else s.append(2, static_cast<char>('A' + h.row - 26));
  return s + std::to_string(h.col - h.row / 2 + 16);
}
// Both forms, for failure messages: "O22 (13,14)".
inline std::string hex_text(pos h) {
  return name_of(h) + " (" + std::to_string(h.col) + "," + std::to_string(h.row) + ")";
}

inline std::string data_path(const std::string& name) {
  const char* dir = std::getenv("IV_DATA_DIR");
  return std::string(dir != nullptr ? dir : "data") + "/" + name;
}

inline std::vector<std::uint8_t> read_file(const std::string& name) {
  std::ifstream in(data_path(name), std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Field accessors over one record.
struct hex_view {
  const hex_record* r = nullptr;
  int owner() const { return static_cast<int>(r->control & 63u); }
  int controller() const { return static_cast<int>((r->control >> 6) & 63u); }
  bool region_flag() const { return (r->control >> 12) & 1u; }
  unsigned flags4() const { return (r->control >> 12) & 15u; }
  unsigned ocean1() const { return (r->control >> 16) & 63u; }
  unsigned ocean2() const { return (r->control >> 22) & 63u; }
  unsigned ocean() const { return ocean1() | ocean2(); }
  unsigned water() const { return r->control >> 28; }
  unsigned land() const { return r->terrain & 63u; }
  unsigned crossing() const { return (r->terrain >> 6) & 63u; }
  unsigned front() const { return (r->terrain >> 12) & 15u; }
  unsigned river() const { return (r->terrain >> 16) & 63u; }
  unsigned places() const { return (r->terrain >> 22) & 63u; }
  bool capital() const { return places() & 1u; }
  bool objective() const { return places() & 2u; }
  bool port() const { return places() & 4u; }
  bool city() const { return places() & 8u; }
  bool dual_city() const { return places() & 16u; }
  bool dual_port() const { return places() & 32u; }
  int landform() const { return static_cast<int>(r->terrain >> 28); }
};

struct built_map {
  std::vector<std::uint8_t> bytes;
  hex_grid grid{};
  bool loaded = false;

  hex_view at(pos h) const { return {&grid[static_cast<std::size_t>(h.col)][static_cast<std::size_t>(h.row)]}; }
  // A playable hex by the game's own mask (the game's map holds this file, see the_map()),
  // which must agree with the region table of the map's design.
  bool valid(pos h) const { return on_grid(h) && is_valid_hex(h.col, h.row) == 1; }
  bool land(pos h) const { return valid(h) && at(h).landform() >= 1 && at(h).landform() <= 8; }
  bool sea(pos h) const { return valid(h) && at(h).landform() == landform_ocean; }
  // The Caspian: a sea hex with no water front.
  bool caspian(pos h) const { return sea(h) && at(h).water() == 0; }
};

inline const built_map& the_map() {
  static const std::unique_ptr<built_map> m = [] {
    auto b = std::make_unique<built_map>();
    b->bytes = read_file("binmap.bin");
    b->loaded = parse_binmap(b->bytes, b->grid).fault == map_fault::none;
    if (b->loaded) hex_map = b->grid;  // the game's queries read the map they are given
    return b;
  }();
  return *m;
}

// Runs f(pos) over every position of the grid.
template <typename F>
void for_each_pos(F f) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (on_grid({c, r})) f(pos{c, r});
    }
  }
}

using control_image = hex_bitmap;
inline bool control_bit(const control_image& img, pos h) { return hex_bit(img, h.col, h.row); }

struct line_entry {
  int col, row;
  unsigned sides;
};
// A line file's entries; false when its size does not match its count exactly.
inline bool read_line_entries(const std::vector<std::uint8_t>& b, std::vector<line_entry>& out) {
  if (b.size() < 2) return false;
  const int n = static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
  if (n < 0 || b.size() != 2 + 3 * static_cast<std::size_t>(n)) return false;
  for (int i = 0; i < n; ++i) {
    out.push_back({b[2 + 3 * i], b[3 + 3 * i], b[4 + 3 * i]});
  }
  return true;
}

// Owners and controllers of the map at the start of a scenario, after the loader's fixed
// steps: the region-flag hexes to East Europe held by Germany, the control files in their
// order, and Vichy territory. Scenario 1 is 1939 (and the campaign), 3 is 1942, 4 is 1944.
struct scenario_map {
  std::array<std::array<int, map_rows>, map_cols> owner{};
  std::array<std::array<int, map_rows>, map_cols> controller{};
  int own(pos h) const { return owner[static_cast<std::size_t>(h.col)][static_cast<std::size_t>(h.row)]; }
  int ctl(pos h) const { return controller[static_cast<std::size_t>(h.col)][static_cast<std::size_t>(h.row)]; }
};

struct control_file_def {
  const char* name;
  int nation;
};
inline constexpr control_file_def files_1942[] = {
    {"germ42.con", 5}, {"brit42.con", 2}, {"italy42.con", 6}, {"ussr42.con", 4}, {"vichy42.con", 40}};
inline constexpr control_file_def files_1944[] = {{"germ44.con", 5}, {"brit44.con", 2}, {"ussr44.con", 4}};

inline scenario_map make_scenario_map(int scenario) {
  const built_map& m = the_map();
  auto grid = std::make_unique<hex_grid>(m.grid);
  auto owner_of = [&](pos h) -> hex_record& { return (*grid)[static_cast<std::size_t>(h.col)][static_cast<std::size_t>(h.row)]; };
  if (scenario == 3 || scenario == 4) {
    // The region-flag hexes go to East Europe, held by Germany.
    for_each_pos([&](pos h) {
      hex_record& r = owner_of(h);
      if (((r.control >> 12) & 1u) && h.col >= 10 && h.col <= 40) r.control = (r.control & ~0xFFFu) | 39u | (5u << 6);
    });
    const auto& files = scenario == 3 ? std::vector<control_file_def>(std::begin(files_1942), std::end(files_1942))
                                      : std::vector<control_file_def>(std::begin(files_1944), std::end(files_1944));
    for (const auto& f : files) {
      hex_bitmap marks{};
      if (parse_control_file(read_file(f.name), marks) == line_file_fault::none) apply_control_marks(marks, f.nation, *grid);
    }
    if (scenario == 3) {
      // Vichy territory: France-owned hexes that Vichy France holds become its own.
      for_each_pos([&](pos h) {
        hex_record& r = owner_of(h);
        if ((r.control & 63u) == 1 && ((r.control >> 6) & 63u) == 40) r.control = (r.control & ~63u) | 40u;
      });
    }
  }
  scenario_map s;
  for_each_pos([&](pos h) {
    const hex_record& r = owner_of(h);
    s.owner[static_cast<std::size_t>(h.col)][static_cast<std::size_t>(h.row)] = static_cast<int>(r.control & 63u);
    s.controller[static_cast<std::size_t>(h.col)][static_cast<std::size_t>(h.row)] = static_cast<int>((r.control >> 6) & 63u);
  });
  return s;
}

inline const scenario_map& scenario(int n) {
  static const std::array<scenario_map, 5> maps = [] {
    std::array<scenario_map, 5> a{};
    a[1] = make_scenario_map(1);
    a[3] = make_scenario_map(3);
    a[4] = make_scenario_map(4);
    return a;
  }();
  return maps[static_cast<std::size_t>(n)];
}

// The game's fixed tables that name hexes. They stand here until the rule code that owns
// them exists; then the checks read the code's own tables.
struct capital_entry {
  int nation;
  pos hex;
};
inline constexpr capital_entry capital_table[] = {
    {1, {13, 14}}, {2, {12, 10}}, {3, {0, 0}},   {4, {34, 7}},  {5, {20, 11}}, {6, {18, 24}},
    {7, {15, 12}}, {8, {26, 24}}, {9, {20, 8}},  {10, {26, 3}}, {11, {26, 29}}, {12, {23, 18}},
    {13, {15, 10}}, {14, {20, 2}}, {15, {25, 12}}, {16, {28, 22}}, {17, {6, 21}}, {18, {24, 4}},
    {19, {33, 26}}, {20, {23, 21}}, {21, {16, 14}}, {22, {9, 7}},  {24, {2, 21}}, {30, {32, 38}},
    {31, {36, 36}}, {32, {37, 36}}, {33, {36, 33}}, {36, {15, 10}}, {40, {12, 17}}};

inline constexpr pos objectives[] = {
    {42, 17}, {33, 16}, {42, 20}, {34, 14}, {24, 15}, {29, 3},  {26, 15}, {37, 20}, {26, 7},
    {34, 7},  {31, 9},  {39, 13}, {24, 4},  {25, 12}, {14, 11}, {20, 11}, {11, 9},  {16, 13},
    {23, 14}, {23, 18}, {17, 12}, {19, 13}, {14, 18}, {12, 10}, {12, 8},  {13, 21}, {20, 2},
    {13, 14}, {31, 37}, {26, 29}, {23, 21}, {16, 20}, {4, 26},  {29, 25}, {6, 21},  {19, 32},
    {41, 30}, {16, 19}, {27, 21}, {18, 24}, {33, 38}, {18, 34}};

inline constexpr pos special_block[] = {{11, 17}, {12, 17}, {11, 18}, {12, 18}, {13, 18}, {14, 18},
                                        {11, 19}, {12, 19}, {13, 19}, {14, 19}, {10, 19}, {11, 20},
                                        {12, 20}, {13, 20}, {14, 20}, {13, 21}, {14, 21}};
inline constexpr pos corsica[] = {{16, 22}, {15, 23}};
inline bool in_special_block(pos h) {
  for (pos b : special_block) {
    if (b == h) return true;
  }
  return false;
}

inline constexpr pos us_box[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}};
inline bool in_us_box(pos h) {
  for (pos b : us_box) {
    if (b == h) return true;
  }
  return false;
}
inline constexpr pos box_positions[] = {{4, 1}, {5, 1}, {0, 4}};

}  // namespace game::mapcheck
