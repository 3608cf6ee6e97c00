// Border-line files ("nsppline.bin", "1942line.bin", "1944line.bin") and control files
// (".con"): their readers and writers, and applying them to the map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "data/hex_bitmap.h"
#include "data/records.h"
#include "data/saved_globals.h"

namespace game {

constexpr std::size_t control_file_size = 280;  // 40 rows of 7 bytes

// Why a line or control file was refused.
enum class line_file_fault {
  none,
  negative_count,  // a line file whose count is below 0
  short_file,      // fewer entries than its count (up to 67), or a control file under 280
  wrong_size,      // a control file over 280 bytes
};

// Reads a line file into the first entries of `table`: at most 67 entries are read and any
// beyond them ignored. On a fault the table is left as it was.
line_file_fault parse_line_file(std::span<const std::uint8_t> bytes,
                                std::array<line_entry, line_table_size>& table);
// Writes a line file of the given entries (at most 67 are meaningful to the reader).
std::vector<std::uint8_t> write_line_file(std::span<const line_entry> entries);

// Reads a control file's bits. On a fault `marks` is left as it was.
line_file_fault parse_control_file(std::span<const std::uint8_t> bytes, hex_bitmap& marks);
// Writes the 280 bytes of a control file.
std::vector<std::uint8_t> write_control_file(const hex_bitmap& marks);
// Gives every marked hex the nation as controller; nothing else of the hex changes.
void apply_control_marks(const hex_bitmap& marks, int nation, hex_grid& map);

// The game's loaders: a missing file is fatal 10 and a damaged one fatal 119, each naming
// the file. "nsppline.bin" fills nsppline_table, the other line files line_table.
void load_nsppline(const char* name);
void load_control_file(int nation, const char* name);

}  // namespace game
