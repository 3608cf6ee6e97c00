// Scenario file records ("39scen.bin" and its siblings): read and written field by field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

inline constexpr int scenario_max_setup_entries = 22;  // "num_countries_setup"
inline constexpr int scenario_max_nations = 42;        // nations 1..42 of the nation table
inline constexpr int scenario_max_war_records = 43;    // "num_countries at war"
inline constexpr int scenario_max_war_enemies = 20;    // "num war enemies"
inline constexpr int scenario_max_pool_types = 17;     // force-pool slots 0..16
inline constexpr int scenario_max_new_sets = 2;        // pool additions after set 0
inline constexpr int scenario_max_nation_setup = 43;   // "num nation setup"
inline constexpr int scenario_build_sets = 1 + scenario_max_new_sets;

// One entry of the set-up list: the nation and its order, which becomes its alignment.
struct scenario_setup_entry {
  std::int16_t nation;
  std::int16_t order;
  friend bool operator==(const scenario_setup_entry&, const scenario_setup_entry&) = default;
};

// One nation's side of the wars in force; the other side has a record of its own.
struct scenario_war_record {
  std::int16_t nation;
  std::int16_t enemy_count;
  std::array<std::int16_t, scenario_max_war_enemies> enemies;
  friend bool operator==(const scenario_war_record&, const scenario_war_record&) = default;
};

// A force-pool entry: `type` is 1-based, so the counters go to slot type - 1.
struct scenario_pool_entry {
  std::int16_t type;
  std::int16_t num;
  friend bool operator==(const scenario_pool_entry&, const scenario_pool_entry&) = default;
};

// A force-pool addition: set 0 ("1st build", arrival_turn 0) or a later set ("next build").
struct scenario_build_set {
  std::int16_t arrival_turn;
  std::int16_t ntypes;
  std::int16_t air;
  std::int16_t naval;
  std::array<scenario_pool_entry, scenario_max_pool_types> entries;
  friend bool operator==(const scenario_build_set&, const scenario_build_set&) = default;
};

// The record of one nation with counters.
struct scenario_nation_record {
  std::int16_t nation;
  std::int16_t inf_num;      // counter group 1..8
  std::int16_t setup_types;  // entries of setup_pool
  std::int16_t setup_air;
  std::int16_t setup_naval;
  std::int16_t new_sets;                                       // sets after set 0
  std::array<scenario_build_set, scenario_build_sets> builds;  // set 0, then sets 1..new_sets
  std::array<scenario_pool_entry, scenario_max_pool_types> setup_pool;
  std::int16_t nation_setup_count;  // read and ignored by the game
  std::array<std::int16_t, scenario_max_nation_setup> nation_setup;
  friend bool operator==(const scenario_nation_record&, const scenario_nation_record&) = default;
};

// A whole scenario file.
struct scenario_file {
  std::int16_t turn_number;
  std::int16_t last_turn;
  std::int16_t setup_count;
  std::array<scenario_setup_entry, scenario_max_setup_entries> setup;
  std::int16_t brp_count;  // BRP bases of nations 1..brp_count
  std::array<std::int16_t, scenario_max_nations> brp_base;
  std::int16_t growth_count;  // growth percent of nations 1..growth_count
  std::array<std::int16_t, scenario_max_nations> growth_rate;
  std::int16_t war_count;
  std::array<scenario_war_record, scenario_max_war_records> wars;
  std::int16_t nation_count;  // records in file order
  std::array<scenario_nation_record, scenario_max_nations> nations;
  friend bool operator==(const scenario_file&, const scenario_file&) = default;
};

// Why a scenario file was refused, with the fatal error number the game raises for it:
// 28 a field is missing, 29 a value is out of range, 119 the file is damaged otherwise
// (a nation number outside 1..42, a second record for a nation, a slot given twice in
// one pool, a type beyond its counter group, a stray byte at the end).
// Fatal errors of the scenario checks beyond the field ranges of 28 and 29: a pool slot or a
// nation record given twice (with the value, the field and the nation), and a set-up list
// that names a nation unable to set up (with the file and the nation).
constexpr int fatal_scenario_repeated = 123;
constexpr int fatal_setup_us_too_early = 124;
constexpr int fatal_setup_no_capital = 125;

struct scenario_file_error {
  int fatal = 0;
  std::string_view label;  // the field's label as the fatal messages name it
  int nation = 0;          // the record's nation, 0 outside the nation records
  int value = 0;
  int min = 0;
  int max = 0;
};

// Reads a whole scenario file from its bytes. On failure returns false, fills `error`
// and leaves `out` unspecified; the caller takes nothing of it.
bool read_scenario_file(std::span<const std::uint8_t> bytes, scenario_file& out,
                        scenario_file_error& error);

// Checks every pool entry of every record against the size of the record's counter
// group (`group_sizes`[g - 1] types in group g). Fails with fatal 119.
bool check_scenario_types(const scenario_file& file, std::span<const std::int16_t, 8> group_sizes,
                          scenario_file_error& error);

// Writes the file's bytes in field order. Only the counted entries are written; every
// count must lie within its array, as the reader leaves them.
std::vector<std::uint8_t> write_scenario_file(const scenario_file& file);

}  // namespace game
