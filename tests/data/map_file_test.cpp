// The map file image: hand-made golden record, round trip, and every refusal.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/map_file.h"

namespace game {
namespace {

// A map whose every hex has distinct field values that stay inside the accepted ranges.
std::unique_ptr<hex_grid> distinct_map() {
  auto map = std::make_unique<hex_grid>();
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      hex_record& hex = (*map)[col][row];
      // n numbers the hexes from 0 to 2039 in file order, and the other values are derived from
      // it. The function gives the same map on every call, which the tests use to compare against
      // a fresh copy.
      const int n = col * map_rows + row;
      hex.reserved = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), 7};
      hex.label_letter = static_cast<std::uint8_t>(row + 1);
      hex.label_number = static_cast<std::uint8_t>(col - row / 2 + 16);
      hex.marks = static_cast<std::uint8_t>(n & 0x0D);
      // This varies the bits from 12 upwards. The two setters then put owner and controller, both
      // 0 to 42, into the low twelve.
      hex.control = 0xABCDE000u ^ static_cast<std::uint32_t>(n << 12);
      set_hex_owner(hex, n % 43);
      set_hex_controller(hex, (n + 5) % 43);
      // The product is unsigned and wraps, which scatters the bits. The mask clears the top four,
      // where the landform, 0 to 9, is stored next.
      hex.terrain = 0x0FFFFFFFu & static_cast<std::uint32_t>(n * 2654435761u);
      set_hex_landform(hex, n % 10);
      hex.start_control = static_cast<std::uint32_t>(n) * 3u;
    }
  }
  return map;
}

bool same_hex(const hex_record& a, const hex_record& b) {
  // Compares field by field, the counter pointer included, so two hexes match only if both have
  // the same list head; after loading that is null.
  return a.units == b.units && a.reserved == b.reserved && a.label_letter == b.label_letter &&
         a.label_number == b.label_number && a.marks == b.marks && a.control == b.control &&
         a.terrain == b.terrain && a.start_control == b.start_control;
}

TEST(HexRecordImage, MatchesTheFormatByteForByte) {
  unit_node stray;
  hex_record hex;
  hex.units = &stray;  // never stored: a file holds no counters
  hex.reserved = {0xA1, 0xA2, 0xA3};
  hex.label_letter = 0x03;
  hex.label_number = 0x14;
  hex.marks = 0x01;
  hex.control = 0x11223344;
  hex.terrain = 0x90000001;
  hex.start_control = 0x00000005;
  byte_writer out;
  write_hex_record(out, hex);
  // A record is 22 bytes: four zeros in place of the counter pointer, three reserved bytes,
  // letter, number and marks, then three 32-bit words with the low byte first. So control
  // 0x11223344 is stored as 44 33 22 11 from offset 10.
  const std::vector<std::uint8_t> golden = {0x00, 0x00, 0x00, 0x00, 0xA1, 0xA2, 0xA3, 0x03,
                                            0x14, 0x01, 0x44, 0x33, 0x22, 0x11, 0x01, 0x00,
                                            0x00, 0x90, 0x05, 0x00, 0x00, 0x00};
  EXPECT_EQ(out.bytes, golden);

  byte_reader in(golden);
  const hex_record back = read_hex_record(in);
  EXPECT_FALSE(in.short_read);
  EXPECT_EQ(back.units, nullptr);
  EXPECT_EQ(back.control, 0x11223344u);
  EXPECT_EQ(back.terrain, 0x90000001u);
  EXPECT_EQ(back.start_control, 5u);
  EXPECT_EQ(back.label_letter, 3);
  EXPECT_EQ(back.label_number, 0x14);
  EXPECT_EQ(back.marks, 1);
  // The landform is the top four bits of the terrain word, so 0x90000001 gives 9, the ocean.
  EXPECT_EQ(hex_landform(back), landform_ocean);
}

TEST(BinmapFile, RoundTripKeepsEveryFieldAtItsOffset) {
  const auto map = distinct_map();
  const std::vector<std::uint8_t> bytes = write_binmap(*map);
  ASSERT_EQ(bytes.size(), 44880u);
  // The hex (col, row) starts at col x 880 + row x 22; its control word sits at offset 10.
  const hex_record& probe = (*map)[17][23];
  // 14960 + 506 + 10 = 15476. Checking the lowest and the highest byte of the word fixes both its
  // place and its byte order.
  const std::size_t at = 17 * 880 + 23 * 22 + 10;
  EXPECT_EQ(bytes[at], probe.control & 0xFF);
  EXPECT_EQ(bytes[at + 3], probe.control >> 24);

  auto back = std::make_unique<hex_grid>();
  const map_check check = parse_binmap(bytes, *back);
  ASSERT_EQ(check.fault, map_fault::none);
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      SCOPED_TRACE(testing::Message() << "hex (" << col << ", " << row << ")");
      EXPECT_TRUE(same_hex((*back)[col][row], (*map)[col][row]));
    }
  }
}

TEST(BinmapFile, StoredUnitPointerIsIgnored) {
  auto map = std::make_unique<hex_grid>();
  std::vector<std::uint8_t> bytes = write_binmap(*map);
  // The pointer field is the first four bytes of a record, here from 4400 + 44 = 4444. Values left
  // there must neither be followed nor make the file invalid.
  bytes[5 * 880 + 2 * 22 + 0] = 0xEF;
  bytes[5 * 880 + 2 * 22 + 3] = 0xBE;
  auto back = std::make_unique<hex_grid>();
  ASSERT_EQ(parse_binmap(bytes, *back).fault, map_fault::none);
  EXPECT_EQ((*back)[5][2].units, nullptr);
}

TEST(BinmapFile, DamagedImagesAreRefusedAndNothingIsTaken) {
  struct fault_case {
    const char* what;
    std::size_t size;
    // 0 can stand for "none" because byte 0 belongs to the ignored pointer field and is never
    // worth changing here.
    std::size_t patch_at;  // byte to change, or 0 for none
    std::uint8_t value;
    map_fault fault;
    int col, row;
  };
  // Hex (3, 4) starts at 3 x 880 + 4 x 22 = 2728; control at +10, terrain at +14.
  const std::size_t control = 2728 + 10;
  const std::size_t terrain_top = 2728 + 14 + 3;
  const fault_case cases[] = {
      {"one byte short", 44879, 0, 0, map_fault::wrong_size, -1, -1},
      {"one byte long", 44881, 0, 0, map_fault::wrong_size, -1, -1},
      {"empty", 0, 0, 0, map_fault::wrong_size, -1, -1},
      {"owner 43", 44880, control, 43, map_fault::bad_owner, 3, 4},
      {"owner 63", 44880, control, 63, map_fault::bad_owner, 3, 4},
      // Controller bits 6-11: 43 << 6 = 0x0AC0, low byte 0xC0 with owner 0, high byte 0x0A.
      {"controller 43", 44880, control + 1, 0x0A, map_fault::bad_controller, 3, 4},
      {"landform 10", 44880, terrain_top, 0xA0, map_fault::bad_landform, 3, 4},
      {"landform 15", 44880, terrain_top, 0xF0, map_fault::bad_landform, 3, 4},
  };
  for (const fault_case& c : cases) {
    SCOPED_TRACE(c.what);
    auto blank = std::make_unique<hex_grid>();
    // A blank map is accepted as it is, so the changed byte is the only reason for a refusal, and
    // (3, 4) must be the hex reported.
    std::vector<std::uint8_t> bytes = write_binmap(*blank);
    bytes.resize(c.size);
    if (c.patch_at != 0) bytes[c.patch_at] = c.value;
    // The controller lies across two bytes, so one patch cannot make it 43; the low byte is set
    // here.
    if (c.fault == map_fault::bad_controller) bytes[control] = 0xC0;
    // Parsing goes into a filled map, and the first and last hex are compared with a fresh copy.
    // The bad hex comes after (0, 0), so a parser that stored hexes as it went would already have
    // changed that one.
    auto map = distinct_map();
    const map_check check = parse_binmap(bytes, *map);
    EXPECT_EQ(check.fault, c.fault);
    EXPECT_EQ(check.col, c.col);
    EXPECT_EQ(check.row, c.row);
    const auto untouched = distinct_map();
    EXPECT_TRUE(same_hex((*map)[0][0], (*untouched)[0][0]));
    EXPECT_TRUE(same_hex((*map)[50][39], (*untouched)[50][39]));
  }
}

TEST(BinmapFile, HighestAcceptedValuesLoad) {
  auto map = std::make_unique<hex_grid>();
  // The last hex in the file, with 42 and 9 as the highest values the checks let through; 43 and
  // 10 are refused above.
  hex_record& hex = (*map)[50][39];
  set_hex_owner(hex, 42);
  set_hex_controller(hex, 42);
  set_hex_landform(hex, 9);
  auto back = std::make_unique<hex_grid>();
  ASSERT_EQ(parse_binmap(write_binmap(*map), *back).fault, map_fault::none);
  EXPECT_EQ(hex_owner((*back)[50][39]), 42);
  EXPECT_EQ(hex_controller((*back)[50][39]), 42);
  EXPECT_EQ(hex_landform((*back)[50][39]), 9);
}

}  // namespace
}  // namespace game
