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
#include <utility>
#include <vector>

#include "data/counter_file.h"
#include "data/scenario_file.h"

namespace game::dataset {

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

using counter_record = counter_record_image;
using counter_groups = counter_groups_image;

// Reads "counter.bin" with the game's own reader; `why` names the fault.
inline bool parse_counters(const std::vector<std::uint8_t>& bytes, counter_groups& groups,
                           std::string& why) {
  const counter_check check = parse_counter_file(bytes, groups);
  if (check.fault == counter_fault::none) return true;
  why = "fault " + std::to_string(static_cast<int>(check.fault)) + " in group " +
        std::to_string(check.group) + " record " + std::to_string(check.record);
  return false;
}

// The picture-pointer placeholders (definition bytes 0..3) of a file the reader took,
// in file order; the reader skips them.
inline std::vector<bool> placeholders_zero(const std::vector<std::uint8_t>& b) {
  std::vector<bool> zero;
  std::size_t pos = 0;
  while (pos + 4 <= b.size()) {
    const int count = b[pos + 2] | (b[pos + 3] << 8);
    pos += 4;
    for (int i = 0; i < count && pos < b.size(); ++i) {
      const std::size_t size = definition_size(b[pos]);
      zero.push_back(pos + 5 <= b.size() && b[pos + 1] == 0 && b[pos + 2] == 0 && b[pos + 3] == 0 &&
                     b[pos + 4] == 0);
      pos += 1 + size + counter_picture_size;
    }
  }
  return zero;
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

// Runs `check`(scenario, file, record) over every record of every scenario file, with
// the file and the nation in the trace of each failure.
template <class Check>
void for_each_record(Check&& check) {
  const auto& d = data();
  for (std::size_t i = 0; i < scenarios.size(); ++i) {
    ASSERT_TRUE(d.files_ok[i]) << scenarios[i].file;
    const auto& f = *d.files[i];
    for (int r = 0; r < f.nation_count; ++r) {
      const auto& rec = f.nations[static_cast<std::size_t>(r)];
      SCOPED_TRACE(std::string(scenarios[i].file) + " nation " + std::to_string(rec.nation));
      check(scenarios[i], f, rec);
    }
  }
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

// What the scenario set-up does to the nations of each scenario (1..4): the pairs it
// allies, and the nations it conquers (the loader check holds these two to what the game's
// scenario loader makes of the built files). The nations listed for set-up are those with a
// computer deployment script in that scenario, so that a computer side never waits.
struct scenario_setup_facts {
  std::vector<std::pair<int, int>> allied;
  std::vector<int> conquered;
  std::vector<int> scripted;
};

inline const scenario_setup_facts& facts(int code) {
  static const std::array<scenario_setup_facts, 4> table = {{
      {{{2, 1}, {2, 15}}, {28, 29, 30, 31, 32, 33, 34, 35, 37, 38}, {1, 2, 4, 5, 6, 15}},
      {{{5, 16}, {2, 3}, {2, 4}, {5, 6}, {5, 10}, {5, 8}, {5, 12}, {2, 41}},
       {1, 7, 9, 11, 13, 14, 15, 20, 21, 28, 29, 30, 31, 32, 33, 34, 35, 37, 38, 39},
       {2, 3, 4, 5, 6, 8, 10, 12, 16, 40, 41}},
      {{{2, 3}, {2, 4}, {5, 16}, {5, 10}, {5, 8}, {5, 12}, {2, 41}},
       {1, 6, 7, 9, 11, 13, 14, 15, 20, 21, 28, 29, 30, 31, 32, 33, 34, 35, 37, 38, 39, 40},
       {2, 3, 4, 5, 8, 10, 12, 16, 41}},
      {{{2, 1}, {2, 15}}, {28, 29, 30, 31, 32, 33, 34, 35, 37, 38}, {1, 2, 4, 5, 6, 15}},
  }};
  return table[static_cast<std::size_t>(code - 1)];
}

}  // namespace game::dataset
