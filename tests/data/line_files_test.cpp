// Line and control files: the byte layout, the 67-entry cut and every refusal.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/line_files.h"

namespace game {
namespace {

// count goes into the header and entries is what really follows, so a test can make a file whose
// header does not match its contents. A count of -1 is stored as FF FF.
std::vector<std::uint8_t> line_file_of(int count, int entries) {
  std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(count & 0xFF),
                                     static_cast<std::uint8_t>((count >> 8) & 0xFF)};
  for (int i = 0; i < entries; ++i) {
    // The values stay within the map, columns 0 to 50 and rows 0 to 39, and each entry has one of
    // the six side bits set.
    bytes.push_back(static_cast<std::uint8_t>(i % 51));
    bytes.push_back(static_cast<std::uint8_t>(i % 40));
    bytes.push_back(static_cast<std::uint8_t>(1 << (i % 6)));
  }
  return bytes;
}

TEST(LineFile, GoldenBytesReadIntoTheFirstEntries) {
  // The count is two bytes, low byte first, and each entry is three: column, row and sides. 0x21
  // sets the first and last of the six side bits, 0x3F all of them.
  const std::vector<std::uint8_t> golden = {0x02, 0x00, 12, 17, 0x21, 50, 39, 0x3F};
  std::array<line_entry, line_table_size> table{};
  table[2] = {9, 9, 9};  // beyond the file's entries: kept
  ASSERT_EQ(parse_line_file(golden, table), line_file_fault::none);
  EXPECT_EQ(table[0].col, 12);
  EXPECT_EQ(table[0].row, 17);
  EXPECT_EQ(table[0].sides, 0x21);
  EXPECT_EQ(table[1].col, 50);
  EXPECT_EQ(table[1].sides, 0x3F);
  EXPECT_EQ(table[2].col, 9);
  const line_entry entries[] = {{12, 17, 0x21}, {50, 39, 0x3F}};
  EXPECT_EQ(write_line_file(entries), golden);
}

TEST(LineFile, SeventyEntriesFillTheTableWithTheFirstSixtySeven) {
  std::array<line_entry, line_table_size> table{};
  ASSERT_EQ(parse_line_file(line_file_of(70, 70), table), line_file_fault::none);
  // Entry 66 is the last that fits, with column 15 and row 26. The three entries after it in the
  // file are passed over.
  EXPECT_EQ(table[66].col, 66 % 51);
  EXPECT_EQ(table[66].row, 66 % 40);
  // A count above 67 with only 67 entries present reads them all and nothing more.
  ASSERT_EQ(parse_line_file(line_file_of(100, 67), table), line_file_fault::none);
}

TEST(LineFile, DamagedFilesAreRefusedAndTheTableKept) {
  struct damaged {
    const char* what;
    std::vector<std::uint8_t> bytes;
    line_file_fault fault;
  };
  // The bytes needed are 2 + 3 x the count, with the count cut to 67 first. With 90 counted that
  // is 203, and 66 entries give only 200. FF FF must be read as a signed number to be refused as
  // negative.
  const damaged cases[] = {
      {"empty", {}, line_file_fault::short_file},
      {"half a count", {0x01}, line_file_fault::short_file},
      {"negative count", line_file_of(-1, 3), line_file_fault::negative_count},
      {"fewer entries than counted", line_file_of(3, 2), line_file_fault::short_file},
      {"67 counted, 66 present", line_file_of(90, 66), line_file_fault::short_file},
      {"entry cut in the middle", {0x01, 0x00, 5, 5}, line_file_fault::short_file},
  };
  for (const damaged& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<line_entry, line_table_size> table{};
    // A mark in the first entry. With three entries counted and two present the first could be
    // read, so its survival shows that the size is checked before anything is stored.
    table[0] = {7, 8, 9};
    EXPECT_EQ(parse_line_file(c.bytes, table), c.fault);
    EXPECT_EQ(table[0].col, 7);
    EXPECT_EQ(table[0].sides, 9);
  }
}

TEST(ControlFile, FirstAndLastHexBitsAndController) {
  std::vector<std::uint8_t> bytes(control_file_size, 0);
  // Each row takes 7 bytes, 56 bits for 51 columns, with the lowest column in the highest bit. Row
  // 39 starts at byte 273 and column 50 is in its last byte, 279, so 40 rows make 280 bytes.
  bytes[0] = 0x80;    // (0, 0)
  bytes[279] = 0x20;  // (50, 39): bit 7 - 50 mod 8 of byte 39 x 7 + 6
  hex_bitmap marks{};
  ASSERT_EQ(parse_control_file(bytes, marks), line_file_fault::none);
  auto map = std::make_unique<hex_grid>();
  (*map)[0][0].control = 0xF0000000u | 7u;  // water fronts and owner stay
  // The unmarked neighbour, whose bit is next to the one for (0, 0). It has to keep its
  // controller.
  set_hex_controller((*map)[1][0], 9);
  apply_control_marks(marks, 40, *map);
  EXPECT_EQ(hex_controller((*map)[0][0]), 40);
  EXPECT_EQ(hex_owner((*map)[0][0]), 7);
  EXPECT_EQ((*map)[0][0].control >> 28, 0xFu);
  EXPECT_EQ(hex_controller((*map)[50][39]), 40);
  EXPECT_EQ(hex_controller((*map)[1][0]), 9);
  // Counts over the whole map, so a wrong bit order or row length that marks some other hex is
  // noticed.
  int marked = 0;
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) marked += hex_controller((*map)[col][row]) == 40;
  }
  EXPECT_EQ(marked, 2);
  EXPECT_EQ(write_control_file(marks), bytes);
}

TEST(ControlFile, OnlyExactly280BytesAreTaken) {
  for (std::size_t size : {std::size_t{0}, std::size_t{279}, std::size_t{281}}) {
    SCOPED_TRACE(size);
    hex_bitmap marks{};
    marks[5] = 0x11;
    // Bytes of 0xFF would mark every hex, so marks[5] keeping 0x11 shows that nothing was copied
    // before the size was refused.
    const std::vector<std::uint8_t> bytes(size, 0xFF);
    EXPECT_NE(parse_control_file(bytes, marks), line_file_fault::none);
    EXPECT_EQ(marks[5], 0x11);
  }
}

}  // namespace
}  // namespace game
