// The counter definitions image: hand-made golden bytes, round trip, and every refusal.
#include <gtest/gtest.h>

#include <vector>

#include "data/counter_file.h"

namespace game {
namespace {

// Builds a small set of counter groups in memory and checks that writing them gives exact bytes,
// that parsing those bytes gives the same records back, and that damaged bytes are refused. One
// shared set of groups feeds the four tests: the first spells out its bytes by hand, and the
// others start from the writer's output. The byte offsets used to shuffle and damage that output
// follow from the record sizes, so a change to the shared groups must be carried into the golden
// bytes and those offsets.
counter_record_image record(std::uint8_t kind, std::int16_t factors, std::int16_t movement,
                            std::int16_t ground_class, std::uint8_t extra, std::uint8_t fill) {
  counter_record_image r;
  r.kind = kind;
  r.factors = factors;
  r.movement = movement;
  r.ground_class = ground_class;
  r.naval_extra = extra;
  // Byte i is fill + i modulo 256, so a picture with fill 10 wraps to 0 at index 246. Different
  // fills expose a picture that lands in the wrong record.
  for (std::size_t i = 0; i < r.picture.size(); ++i) {
    r.picture[i] = static_cast<std::uint8_t>(fill + i);
  }
  return r;
}

// Groups with one record each: every kind of record appears once.
counter_groups_image small_groups() {
  counter_groups_image groups;
  // Fields that a kind has no bytes for stay 0. The naval record, for example, stores no movement,
  // so a nonzero value here could not survive the round trip.
  groups[0] = {record(kind_ground, 3, 4, class_armor, 0, 10),
               record(kind_naval, 9, 0, 0, 7, 20), record(kind_air, 5, 4, 0, 0, 30)};
  groups[1] = {record(kind_airbase, 0, 0, 0, 0, 40)};
  groups[2] = {record(kind_bridgehead, 0, 0, 0, 0, 50)};
  for (int g = 3; g < counter_group_count; ++g) {
    groups[static_cast<std::size_t>(g)] = {record(kind_ground, static_cast<std::int16_t>(g), 3,
                                                  class_infantry, 0, static_cast<std::uint8_t>(g))};
  }
  return groups;
}

void append(std::vector<std::uint8_t>& out, std::initializer_list<std::uint8_t> bytes) {
  out.insert(out.end(), bytes);
}

// Repeats the fill rule of record() independently, so the golden bytes owe nothing to the writer.
void append_picture(std::vector<std::uint8_t>& out, std::uint8_t fill) {
  for (int i = 0; i < 450; ++i) out.push_back(static_cast<std::uint8_t>(fill + i));
}

TEST(CounterFile, MatchesTheFormatByteForByte) {
  std::vector<std::uint8_t> golden;
  // Numbers are 16 bits, low byte first, and groups count from 1 in the file but from 0 in the
  // array.
  append(golden, {0x01, 0x00, 0x03, 0x00});                    // group 1, 3 records
  // One kind byte, four zero bytes and three 16-bit values make 11 bytes; with the 450-byte
  // picture the record takes 461.
  append(golden, {0x01, 0, 0, 0, 0, 0x03, 0x00, 0x04, 0x00, 0x02, 0x00});  // ground 3-4 armor
  append_picture(golden, 10);
  // A naval record keeps its factors in one byte and the extra byte after it, 7 bytes before the
  // picture and 457 in all.
  append(golden, {0x02, 0, 0, 0, 0, 0x09, 0x07});              // naval 9, kept byte 7
  append_picture(golden, 20);
  append(golden, {0x03, 0, 0, 0, 0, 0x05, 0x00, 0x04, 0x00, 0x00, 0x00});  // air 5, range 4
  append_picture(golden, 30);
  append(golden, {0x02, 0x00, 0x01, 0x00, 0x04, 0, 0, 0, 0});  // group 2: an airbase
  append_picture(golden, 40);
  append(golden, {0x03, 0x00, 0x01, 0x00, 0x05, 0, 0, 0, 0});  // group 3: a bridgehead
  append_picture(golden, 50);
  for (std::uint8_t g = 3; g < 8; ++g) {
    append(golden, {static_cast<std::uint8_t>(g + 1), 0x00, 0x01, 0x00});
    append(golden, {0x01, 0, 0, 0, 0, g, 0x00, 0x03, 0x00, 0x01, 0x00});
    append_picture(golden, g);
  }
  EXPECT_EQ(write_counter_file(small_groups()), golden);
}

TEST(CounterFile, RoundTripKeepsEveryField) {
  const counter_groups_image groups = small_groups();
  counter_groups_image back;
  const counter_check check = parse_counter_file(write_counter_file(groups), back);
  ASSERT_EQ(check.fault, counter_fault::none);
  for (int g = 0; g < counter_group_count; ++g) {
    const auto& want = groups[static_cast<std::size_t>(g)];
    const auto& got = back[static_cast<std::size_t>(g)];
    // The sizes must agree before the loop below indexes got.
    ASSERT_EQ(got.size(), want.size()) << "group " << g + 1;
    for (std::size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "group " << g + 1 << " record " << i);
      EXPECT_EQ(got[i].kind, want[i].kind);
      EXPECT_EQ(got[i].factors, want[i].factors);
      EXPECT_EQ(got[i].movement, want[i].movement);
      EXPECT_EQ(got[i].ground_class, want[i].ground_class);
      EXPECT_EQ(got[i].naval_extra, want[i].naval_extra);
      EXPECT_EQ(got[i].picture, want[i].picture);
    }
  }
}

TEST(CounterFile, GroupNumberNotPositionPicksTheTable) {
  // Group records in the order 3, 1, 2, 4..8: the file order does not matter.
  const counter_groups_image groups = small_groups();
  const std::vector<std::uint8_t> in_order = write_counter_file(groups);
  // Group 1 takes 1383 bytes and groups 2 and 3 take 459 each, so group 3 spans offsets 1842 to
  // 2300.
  const std::size_t g1 = 4 + 461 + 457 + 461, g2 = 4 + 455, g3 = 4 + 455;
  std::vector<std::uint8_t> shuffled(in_order.begin() + g1 + g2, in_order.begin() + g1 + g2 + g3);
  shuffled.insert(shuffled.end(), in_order.begin(), in_order.begin() + g1 + g2);
  shuffled.insert(shuffled.end(), in_order.begin() + g1 + g2 + g3, in_order.end());
  counter_groups_image back;
  ASSERT_EQ(parse_counter_file(shuffled, back).fault, counter_fault::none);
  ASSERT_EQ(back[2].size(), 1u);
  EXPECT_EQ(back[2][0].kind, kind_bridgehead);
  EXPECT_EQ(back[0].size(), 3u);
}

TEST(CounterFile, DamagedFilesAreRefusedAndNothingIsTaken) {
  const std::vector<std::uint8_t> good = write_counter_file(small_groups());
  // Offsets in the good file: group 1 header at 0, its first record's kind at 4; group 2's
  // header after group 1 (4 + 461 + 457 + 461 bytes).
  const std::size_t group2 = 4 + 461 + 457 + 461;
  struct fault_case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    counter_fault fault;
    int group;
  };
  std::vector<fault_case> cases;
  // Works on a fresh copy, so the damage of one case does not carry into the next.
  auto patched = [&](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> b = good;
    b[at] = value;
    return b;
  };
  cases.push_back({"empty file", {}, counter_fault::short_file, 0});
  // The cut falls in the picture of the last group, hence group 8.
  cases.push_back({"last byte missing", {good.begin(), good.end() - 1}, counter_fault::short_file,
                   8});
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  cases.push_back({"one byte left over", longer, counter_fault::trailing_bytes, 0});
  cases.push_back({"group 0", patched(0, 0), counter_fault::bad_group, 0});
  cases.push_back({"group 9", patched(0, 9), counter_fault::bad_group, 9});
  cases.push_back({"group 1 twice", patched(group2, 1), counter_fault::duplicate_group, 1});
  cases.push_back({"no records", patched(2, 0), counter_fault::bad_count, 1});
  cases.push_back({"18 records", patched(2, 18), counter_fault::bad_count, 1});
  // Offset 3 is the high byte of the count: 0x0003 becomes 0x8003, which is -32765 as a signed
  // 16-bit number.
  cases.push_back({"negative count", patched(3, 0x80), counter_fault::bad_count, 1});
  cases.push_back({"kind 0", patched(4, 0), counter_fault::bad_kind, 1});
  cases.push_back({"kind 6", patched(4, 6), counter_fault::bad_kind, 1});
  cases.push_back({"kind 255", patched(4, 255), counter_fault::bad_kind, 1});
  for (const fault_case& c : cases) {
    SCOPED_TRACE(c.what);
    counter_groups_image groups;
    // An air record marks the output before the call. The good file has a ground record in this
    // group, so a parser that stored its results before finding the fault would replace the mark
    // or fill groups[0].
    groups[4] = {record(kind_air, 1, 2, 3, 0, 0)};
    const counter_check check = parse_counter_file(c.bytes, groups);
    EXPECT_EQ(check.fault, c.fault);
    EXPECT_EQ(check.group, c.group);
    ASSERT_EQ(groups[4].size(), 1u);
    EXPECT_EQ(groups[4][0].kind, kind_air);
    EXPECT_TRUE(groups[0].empty());
  }
}

}  // namespace
}  // namespace game
