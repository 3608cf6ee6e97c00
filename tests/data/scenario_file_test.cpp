// Scenario file reader and writer: the byte layout, a round trip, and every refusal.
#include "data/scenario_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

// A two-record file written out by hand from the format: turns 2..15, Poland the only
// set-up entry, one BRP base, one growth rate, Germany at war with Poland, then Poland
// (group 7, three pool entries) and Italy (one later set and one "num nation setup" value).
const std::vector<std::uint8_t> golden = {
    0x02, 0x00, 0x0f, 0x00,                          // turns 2 and 15
    0x01, 0x00, 0x0f, 0x00, 0x01, 0x00,              // set-up list: Poland, order 1
    0x01, 0x00, 0x0c, 0x00,                          // one BRP base: 12
    0x01, 0x00, 0x0f, 0x00,                          // one growth rate: 15
    0x01, 0x00, 0x05, 0x00, 0x01, 0x00, 0x0f, 0x00,  // Germany at war with Poland
    // Poland: group 7, 3 entries, air 2, naval 0, set 0 empty, no new sets
    0x0f, 0x00, 0x07, 0x00, 0x03, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x09, 0x00, 0x07, 0x00, 0x0a, 0x00, 0x03, 0x00, 0x0b, 0x00, 0x02, 0x00,  // pool
    0x00, 0x00,  // no nation set-up
    // Italy: group 6, 1 entry, air 10, naval 36; set 0: 1 type, air 15, naval 45; 1 new set
    0x06, 0x00, 0x06, 0x00, 0x01, 0x00, 0x0a, 0x00, 0x24, 0x00, 0x01, 0x00, 0x0f, 0x00, 0x2d, 0x00,
    0x01, 0x00, 0x06, 0x00, 0x01, 0x00, 0x14, 0x00, 0x36,
    0x00,                    // set 1: turn 6, 1 type, air 20, naval 54
    0x01, 0x00, 0x02, 0x00,  // pool: type 1 x2
    0x02, 0x00, 0x04, 0x00,  // set 0: type 2 x4
    0x05, 0x00, 0x02, 0x00,  // set 1: type 5 x2
    0x01, 0x00, 0x03, 0x00,  // nation set-up: one value, 3
};

std::unique_ptr<scenario_file> golden_records() {
  auto f = std::make_unique<scenario_file>();
  f->turn_number = 2;
  f->last_turn = 15;
  f->setup_count = 1;
  f->setup[0] = {15, 1};
  f->brp_count = 1;
  f->brp_base[0] = 12;
  f->growth_count = 1;
  f->growth_rate[0] = 15;
  f->war_count = 1;
  f->wars[0].nation = 5;
  f->wars[0].enemy_count = 1;
  f->wars[0].enemies[0] = 15;
  f->nation_count = 2;
  auto& poland = f->nations[0];
  poland.nation = 15;
  poland.inf_num = 7;
  poland.setup_types = 3;
  poland.setup_air = 2;
  poland.setup_pool[0] = {9, 7};
  poland.setup_pool[1] = {10, 3};
  poland.setup_pool[2] = {11, 2};
  auto& italy = f->nations[1];
  italy.nation = 6;
  italy.inf_num = 6;
  italy.setup_types = 1;
  italy.setup_air = 10;
  italy.setup_naval = 36;
  italy.new_sets = 1;
  italy.builds[0].ntypes = 1;
  italy.builds[0].air = 15;
  italy.builds[0].naval = 45;
  italy.builds[0].entries[0] = {2, 4};
  italy.builds[1].arrival_turn = 6;
  italy.builds[1].ntypes = 1;
  italy.builds[1].air = 20;
  italy.builds[1].naval = 54;
  italy.builds[1].entries[0] = {5, 2};
  italy.setup_pool[0] = {1, 2};
  italy.nation_setup_count = 1;
  italy.nation_setup[0] = 3;
  return f;
}

// The golden file as int16 values, so that a case can change one field.
std::vector<std::int16_t> golden_values() {
  std::vector<std::int16_t> values;
  for (std::size_t i = 0; i < golden.size(); i += 2) {
    values.push_back(static_cast<std::int16_t>(golden[i] | (golden[i + 1] << 8)));
  }
  return values;
}

std::vector<std::uint8_t> to_bytes(const std::vector<std::int16_t>& values) {
  std::vector<std::uint8_t> bytes;
  for (auto v : values) {
    bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) & 0xff));
    bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8));
  }
  return bytes;
}

TEST(ScenarioFile, WritesTheHandWrittenBytes) {
  EXPECT_EQ(write_scenario_file(*golden_records()), golden);
}

TEST(ScenarioFile, ReadsTheHandWrittenBytes) {
  auto read = std::make_unique<scenario_file>();
  scenario_file_error error;
  ASSERT_TRUE(read_scenario_file(golden, *read, error)) << error.label;
  EXPECT_TRUE(*read == *golden_records());
  EXPECT_EQ(read->nations[1].builds[1].arrival_turn, 6);
  EXPECT_EQ(read->nations[0].setup_pool[2].num, 2);
}

// Every field a distinct value inside its range, every list at its largest.
TEST(ScenarioFile, RoundTripKeepsEveryField) {
  auto f = std::make_unique<scenario_file>();
  f->turn_number = 3;
  f->last_turn = 31;
  f->setup_count = scenario_max_setup_entries;
  for (int i = 0; i < f->setup_count; ++i) {
    f->setup[static_cast<std::size_t>(i)] = {static_cast<std::int16_t>(42 - i),
                                             static_cast<std::int16_t>(i + 1)};
  }
  f->brp_count = 42;
  f->growth_count = 41;
  for (int i = 0; i < 42; ++i) {
    f->brp_base[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(1000 - 7 * i);
    if (i < 41) f->growth_rate[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(60 - i);
  }
  f->war_count = scenario_max_war_records;
  for (int i = 0; i < f->war_count; ++i) {
    auto& war = f->wars[static_cast<std::size_t>(i)];
    war.nation = static_cast<std::int16_t>(i % 42 + 1);
    war.enemy_count = static_cast<std::int16_t>(i % 21);
    for (int e = 0; e < war.enemy_count; ++e) {
      war.enemies[static_cast<std::size_t>(e)] = static_cast<std::int16_t>((i + e) % 42 + 1);
    }
  }
  f->nation_count = scenario_max_nations;
  for (int r = 0; r < f->nation_count; ++r) {
    auto& rec = f->nations[static_cast<std::size_t>(r)];
    rec.nation = static_cast<std::int16_t>(42 - r);
    rec.inf_num = static_cast<std::int16_t>(r % 8 + 1);
    rec.setup_types = static_cast<std::int16_t>(r % 17 + 1);
    rec.setup_air = static_cast<std::int16_t>(r % 31);
    rec.setup_naval = static_cast<std::int16_t>(90 - r);
    rec.new_sets = static_cast<std::int16_t>(r % 3);
    for (int s = 0; s <= rec.new_sets; ++s) {
      auto& set = rec.builds[static_cast<std::size_t>(s)];
      set.arrival_turn = static_cast<std::int16_t>(s == 0 ? 0 : 10 + s + r % 10);
      set.ntypes = static_cast<std::int16_t>((r + s) % 18);
      set.air = static_cast<std::int16_t>((s == 0 ? 70 : 30) - s - r % 5);
      set.naval = static_cast<std::int16_t>((s == 0 ? 120 : 90) - s - r);
      for (int i = 0; i < set.ntypes; ++i) {
        set.entries[static_cast<std::size_t>(i)] = {static_cast<std::int16_t>(17 - i),
                                                    static_cast<std::int16_t>(35 - i - s)};
      }
    }
    for (int i = 0; i < rec.setup_types; ++i) {
      rec.setup_pool[static_cast<std::size_t>(i)] = {static_cast<std::int16_t>(i + 1),
                                                     static_cast<std::int16_t>(70 - i - r)};
    }
    rec.nation_setup_count = static_cast<std::int16_t>(r == 0 ? 43 : r % 4);
    for (int i = 0; i < rec.nation_setup_count; ++i) {
      rec.nation_setup[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(43 - i);
    }
  }

  const auto bytes = write_scenario_file(*f);
  auto read = std::make_unique<scenario_file>();
  scenario_file_error error;
  ASSERT_TRUE(read_scenario_file(bytes, *read, error))
      << error.fatal << " " << error.label << " nation " << error.nation << " value "
      << error.value;
  EXPECT_TRUE(*read == *f);
  EXPECT_EQ(write_scenario_file(*read), bytes);
}

struct refusal_case {
  const char* what;
  std::vector<std::int16_t> values;
  int fatal;
  std::string label;
  int nation;
  int min;
  int max;
};

std::vector<std::int16_t> with(std::size_t index, std::int16_t value) {
  auto v = golden_values();
  v[index] = value;
  return v;
}

std::vector<std::int16_t> cut(std::size_t count) {
  auto v = golden_values();
  v.resize(count);
  return v;
}

// Indexes into golden_values(): 2 the set-up count, 3 the set-up nation, 6 the BRP base,
// 10 the "nation at war", 13 Poland's nation number, 21 its "Number of new sets", 22 and 24
// its first two pool types, 29 Italy's nation number, 33 its naval, 37 its new-set count.
TEST(ScenarioFile, RefusesDamagedFiles) {
  const std::vector<refusal_case> cases = {
      {"empty file", {}, 28, "scen turn_number", 0, 1, 32},
      {"cut inside the header", cut(6), 28, "BRPs", 0, 0, 1000},
      {"cut inside a record", cut(23), 28, "1st build num", 15, 1, 70},
      {"cut before num nation setup", cut(28), 28, "num nation setup", 15, 0, 43},
      {"start turn 0", with(0, 0), 29, "scen turn_number", 0, 1, 32},
      {"set-up count 23", with(2, 23), 29, "num_countries_setup", 0, 1, 22},
      {"set-up nation 43", with(3, 43), 29, "setup nation", 0, 1, 42},
      {"negative BRPs", with(6, -1), 29, "BRPs", 0, 0, 1000},
      {"nation at war 43", with(10, 43), 29, "nation at war", 0, 1, 42},
      {"three new sets", with(21, 3), 29, "Number of new sets", 15, 0, 2},
      {"pool type 18", with(22, 18), 29, "1st build type", 15, 1, 17},
      {"Italian naval 91", with(33, 91), 29, "setup total naval", 6, 0, 90},
      {"Italian new sets 3", with(37, 3), 29, "Number of new sets", 6, 0, 2},
      {"record for nation 0", with(13, 0), 119, "nation number", 0, 1, 42},
      {"record for nation 43", with(29, 43), 119, "nation number", 0, 1, 42},
      {"two records for Poland", with(29, 15), fatal_scenario_repeated, "nation number", 0, 1, 42},
      {"slot given twice", with(24, 9), fatal_scenario_repeated, "1st build type", 15, 1, 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto read = std::make_unique<scenario_file>();
    scenario_file_error error;
    EXPECT_FALSE(read_scenario_file(to_bytes(c.values), *read, error));
    EXPECT_EQ(error.fatal, c.fatal);
    EXPECT_EQ(error.label, c.label);
    EXPECT_EQ(error.nation, c.nation);
    EXPECT_EQ(error.min, c.min);
    EXPECT_EQ(error.max, c.max);
  }
}

TEST(ScenarioFile, RefusesAStrayByteAtTheEnd) {
  auto bytes = golden;
  bytes.push_back(0x06);
  auto read = std::make_unique<scenario_file>();
  scenario_file_error error;
  EXPECT_FALSE(read_scenario_file(bytes, *read, error));
  EXPECT_EQ(error.fatal, 28);
  EXPECT_EQ(error.label, "nation number");
}

TEST(ScenarioFile, MinorRecordWithSetsIsReadThrough) {
  // A minor's later sets are read like a major's; only the loader decides what to use.
  auto f = golden_records();
  f->nations[0].new_sets = 2;
  f->nations[0].builds[1] = {7, 1, 5, 9, {}};
  f->nations[0].builds[1].entries[0] = {3, 35};
  f->nations[0].builds[2] = {9, 0, 0, 0, {}};
  auto read = std::make_unique<scenario_file>();
  scenario_file_error error;
  ASSERT_TRUE(read_scenario_file(write_scenario_file(*f), *read, error)) << error.label;
  EXPECT_EQ(read->nation_count, 2);
  EXPECT_TRUE(read->nations[0] == f->nations[0]);
  EXPECT_TRUE(read->nations[1] == f->nations[1]);
}

TEST(ScenarioFile, TypesAreCheckedAgainstTheirGroup) {
  auto f = golden_records();
  std::array<std::int16_t, 8> sizes = {15, 17, 15, 16, 17, 17, 13, 10};
  scenario_file_error error;
  EXPECT_TRUE(check_scenario_types(*f, sizes, error));

  sizes[6] = 10;  // Poland's type 11 lies beyond a group of 10
  EXPECT_FALSE(check_scenario_types(*f, sizes, error));
  EXPECT_EQ(error.fatal, 119);
  EXPECT_EQ(error.nation, 15);
  EXPECT_EQ(error.value, 11);
  EXPECT_EQ(error.max, 10);

  sizes[6] = 13;
  f->nations[1].builds[1].entries[0].type = 17;  // Italy's later set, group 6 of 17: fine
  EXPECT_TRUE(check_scenario_types(*f, sizes, error));
  sizes[5] = 16;
  EXPECT_FALSE(check_scenario_types(*f, sizes, error));
  EXPECT_EQ(error.label, "next build type");
  EXPECT_EQ(error.nation, 6);
}

}  // namespace
}  // namespace game
