// The built counter, scenario and name files, loaded once for the data-set checks.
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

#include "data/scenario_file.h"

namespace game::dataset {

constexpr int kind_ground = 1, kind_naval = 2, kind_air = 3;
constexpr int class_infantry = 1, class_armor = 2, class_replacement = 3, class_airborne = 4;

inline std::string data_path(const std::string& name) {
  const char* dir = std::getenv("IV_DATA_DIR");
  return std::string(dir != nullptr ? dir : "data") + "/" + name;
}

// The whole file; an empty result (and a test failure) when it cannot be read.
inline std::vector<std::uint8_t> read_data_file(const std::string& name) {
  std::ifstream in(data_path(name), std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot open " << data_path(name);
    return {};
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One counter record of "counter.bin", the definition spread into its fields.
struct counter_record {
  std::uint8_t kind = 0;
  std::int16_t factors = 0;       // ground, air: the int16 at 4; naval: the byte at 4
  std::int16_t movement = 0;      // ground: movement; air: the printed range at 6
  std::int16_t ground_class = 0;  // ground: class; air: the int16 at 8
  std::uint8_t naval_extra = 0;   // naval: the byte at 5
  bool pointer_zero = false;      // definition bytes 0..3 all 0
  std::array<std::uint8_t, 450> picture{};
};

using counter_groups = std::array<std::vector<counter_record>, 8>;

// Walks the file by the layout of its records: eight groups, each G, N, then N records of
// kind, definition (10 bytes ground and air, 6 naval) and picture. Fails on anything else.
inline bool parse_counters(const std::vector<std::uint8_t>& b, counter_groups& groups,
                           std::string& why) {
  std::size_t pos = 0;
  auto i16 = [&](std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)));
  };
  std::array<bool, 8> seen{};
  for (int n = 0; n < 8; ++n) {
    if (b.size() - pos < 4) return why = "ends inside a group header", false;
    const int g = i16(pos);
    const int count = i16(pos + 2);
    pos += 4;
    if (g < 1 || g > 8 || seen[static_cast<std::size_t>(g - 1)]) {
      return why = "group number " + std::to_string(g), false;
    }
    seen[static_cast<std::size_t>(g - 1)] = true;
    if (count < 1 || count > 17) return why = "group " + std::to_string(g) + " count", false;
    auto& records = groups[static_cast<std::size_t>(g - 1)];
    records.assign(static_cast<std::size_t>(count), counter_record{});
    for (auto& r : records) {
      if (pos >= b.size()) return why = "ends inside group " + std::to_string(g), false;
      r.kind = b[pos++];
      if (r.kind < 1 || r.kind > 3) return why = "kind " + std::to_string(r.kind), false;
      const std::size_t size = r.kind == kind_naval ? 6 : 10;
      if (b.size() - pos < size + 450) return why = "ends inside group " + std::to_string(g), false;
      r.pointer_zero = b[pos] == 0 && b[pos + 1] == 0 && b[pos + 2] == 0 && b[pos + 3] == 0;
      if (r.kind == kind_naval) {
        r.factors = b[pos + 4];
        r.naval_extra = b[pos + 5];
      } else {
        r.factors = i16(pos + 4);
        r.movement = i16(pos + 6);
        r.ground_class = i16(pos + 8);
      }
      pos += size;
      std::copy_n(b.begin() + static_cast<std::ptrdiff_t>(pos), 450, r.picture.begin());
      pos += 450;
    }
  }
  if (pos != b.size()) return why = std::to_string(b.size() - pos) + " bytes after group 8", false;
  return true;
}

// The four scenario files in scenario order 1..4.
struct scenario_info {
  int code;
  const char* file;
};
inline constexpr std::array<scenario_info, 4> scenarios = {
    {{1, "39scen.bin"}, {2, "42scen.bin"}, {3, "44scen.bin"}, {4, "campscen.bin"}}};

// Everything the scenario checks need, read once for the whole program.
struct loaded_data {
  counter_groups groups;
  bool counters_ok = false;
  std::array<std::unique_ptr<scenario_file>, 4> files;
  std::array<bool, 4> files_ok{};
};

inline loaded_data load_data() {
  loaded_data d;
  std::string why;
  d.counters_ok = parse_counters(read_data_file("counter.bin"), d.groups, why);
  for (std::size_t i = 0; i < scenarios.size(); ++i) {
    d.files[i] = std::make_unique<scenario_file>();
    scenario_file_error error;
    d.files_ok[i] = read_scenario_file(read_data_file(scenarios[i].file), *d.files[i], error);
  }
  return d;
}

inline const loaded_data& data() {
  static const loaded_data loaded = load_data();
  return loaded;
}

inline const scenario_nation_record* find_record(const scenario_file& f, int nation) {
  for (int r = 0; r < f.nation_count; ++r) {
    if (f.nations[static_cast<std::size_t>(r)].nation == nation) {
      return &f.nations[static_cast<std::size_t>(r)];
    }
  }
  return nullptr;
}

inline int setup_position(const scenario_file& f, int nation) {
  for (int i = 0; i < f.setup_count; ++i) {
    if (f.setup[static_cast<std::size_t>(i)].nation == nation) return i;
  }
  return -1;
}

// Counters of one 0-based slot in a pool or addition.
inline int slot_count(std::span<const scenario_pool_entry> entries, int count, int slot) {
  for (int i = 0; i < count; ++i) {
    if (entries[static_cast<std::size_t>(i)].type == slot + 1) {
      return entries[static_cast<std::size_t>(i)].num;
    }
  }
  return 0;
}

}  // namespace game::dataset
