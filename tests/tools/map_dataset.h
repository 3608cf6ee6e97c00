// The built map, control and line files, loaded once for the map checks, with the grid
// geometry, the scenario maps the loader makes from them, and the fixed hexes the rules name.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/file_hooks.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/line_files.h"
#include "data/map_file.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/scenario.h"
#include "data/state.h"
#include "platform/backend.h"
#include "platform/platform.h"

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

// Owners and controllers of the map at the start of a scenario, after the loader's own
// completion of the map (the region-flag hexes, the control files in their order, Vichy
// territory). Scenario 1 is 1939 (and the campaign), 3 is 1942, 4 is 1944.
struct scenario_map {
  std::array<std::array<int, map_rows>, map_cols> owner{};
  std::array<std::array<int, map_rows>, map_cols> controller{};
  int own(pos h) const { return owner[static_cast<std::size_t>(h.col)][static_cast<std::size_t>(h.row)]; }
  int ctl(pos h) const { return controller[static_cast<std::size_t>(h.col)][static_cast<std::size_t>(h.row)]; }
};

// The control files of the later scenarios, with the nation each marks for.
struct control_file_def {
  const char* name;
  int nation;
};
inline constexpr control_file_def files_1942[] = {
    {"germ42.con", 5}, {"brit42.con", 2}, {"italy42.con", 6}, {"ussr42.con", 4}, {"vichy42.con", 40}};
inline constexpr control_file_def files_1944[] = {{"germ44.con", 5}, {"brit44.con", 2}, {"ussr44.con", 4}};

// Runs f with the headless platform started on the built data set, so that the data layer's
// loaders read the built files.
template <typename F>
void with_data_set(F f) {
  const char* dir = std::getenv("IV_DATA_DIR");
  const std::string user = std::filesystem::temp_directory_path().string() + "/dataset-user-" +
                           std::to_string(static_cast<long>(::getpid()));
  std::filesystem::create_directories(user);
  platform::platform_config config;
  config.data_dir = dir != nullptr ? dir : "data";
  config.user_dir = user;
  config.headless = true;
  config.mute = true;
  if (platform::platform_init_with(config, platform::headless_backend())) f();
  platform::platform_shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(user, ignored);
}

inline scenario_map make_scenario_map(int map_scenario) {
  const built_map& m = the_map();
  scenario_map s;
  if (!m.loaded) return s;
  // The loader numbers the scenarios 1 1939, 2 1942, 3 1944.
  const int loader_scenario = map_scenario == 3 ? 2 : map_scenario == 4 ? 3 : 1;
  with_data_set([&] {
    reset_file_hooks();
    hex_map = m.grid;
    build_nation_table();
    const std::int32_t kept = scenario;
    scenario = loader_scenario;
    setup_scenario_map();
    scenario = kept;
    for_each_pos([&](pos h) {
      const hex_record& r = hex_map[static_cast<std::size_t>(h.col)][static_cast<std::size_t>(h.row)];
      s.owner[static_cast<std::size_t>(h.col)][static_cast<std::size_t>(h.row)] = static_cast<int>(r.control & 63u);
      s.controller[static_cast<std::size_t>(h.col)][static_cast<std::size_t>(h.row)] = static_cast<int>((r.control >> 6) & 63u);
    });
    hex_map = m.grid;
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

// The game's fixed tables that name hexes. The capitals are the rule code's own table; the
// others stand here until the rule code that owns them exists.
struct capital_entry {
  int nation;
  pos hex;
};
inline const std::vector<capital_entry>& capital_table() {
  static const std::vector<capital_entry> table = [] {
    std::vector<capital_entry> t;
    for (int n = 1; n < nation_count; ++n) {
      int col = -1, row = -1;
      get_capital_hex(n, col, row);
      if (col >= 0) t.push_back({n, {col, row}});
    }
    return t;
  }();
  return table;
}

inline constexpr pos objectives[] = {
    {42, 17}, {33, 16}, {42, 20}, {34, 14}, {24, 15}, {29, 3},  {26, 15}, {37, 20}, {26, 7},
    {34, 7},  {31, 9},  {39, 13}, {24, 4},  {25, 12}, {14, 11}, {20, 11}, {11, 9},  {16, 13},
    {23, 14}, {23, 18}, {17, 12}, {19, 13}, {14, 18}, {12, 10}, {12, 8},  {13, 21}, {20, 2},
    {13, 14}, {31, 37}, {26, 29}, {23, 21}, {16, 20}, {4, 26},  {29, 25}, {6, 21},  {19, 32},
    {41, 30}, {16, 19}, {27, 21}, {18, 24}, {33, 38}, {18, 34}};

// The French block that Vichy France keeps, by the game's own test.
inline const std::vector<pos>& special_block() {
  static const std::vector<pos> hexes = [] {
    std::vector<pos> v;
    for_each_pos([&](pos h) {
      if (game::in_special_block(h.col, h.row) != 0) v.push_back(h);
    });
    return v;
  }();
  return hexes;
}
inline constexpr pos corsica[] = {{16, 22}, {15, 23}};
inline bool in_special_block(pos h) { return game::in_special_block(h.col, h.row) != 0; }

inline constexpr pos us_box[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}};
inline bool in_us_box(pos h) {
  for (pos b : us_box) {
    if (b == h) return true;
  }
  return false;
}
inline constexpr pos box_positions[] = {{4, 1}, {5, 1}, {0, 4}};

}  // namespace game::mapcheck
