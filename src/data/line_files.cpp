// Border-line and control files: field-by-field readers and writers.
#include "data/line_files.h"

#include <algorithm>
#include <cstring>

#include "data/byte_io.h"
#include "data/memory.h"
#include "data/messages.h"
#include "data/state.h"

namespace game {

// Converts border-line and control files between bytes and records, then applies them to the
// game's tables and map. The parsers work on a fresh copy and assign it only after the checks
// pass, returning a fault code otherwise. The two loaders open the file, parse it and turn a fault
// into the fatal damaged-file report.
line_file_fault parse_line_file(std::span<const std::uint8_t> bytes,
                                std::array<line_entry, line_table_size>& table) {
  byte_reader in(bytes);
  const int count = in.i16();
  if (in.short_read) return line_file_fault::short_file;
  if (count < 0) return line_file_fault::negative_count;
  const int read = std::min(count, line_table_size);
  // Starting from the current table keeps entries beyond the count: a file of 3 replaces entries
  // 0..2 and leaves 3..66 as they were.
  std::array<line_entry, line_table_size> fresh = table;
  for (int i = 0; i < read; ++i) {
    line_entry& e = fresh[static_cast<std::size_t>(i)];
    e.col = in.u8();
    e.row = in.u8();
    e.sides = in.u8();
  }
  // One test covers the whole loop, which relies on short_read staying set once a read fails.
  if (in.short_read) return line_file_fault::short_file;
  table = fresh;
  return line_file_fault::none;
}

std::vector<std::uint8_t> write_line_file(std::span<const line_entry> entries) {
  byte_writer out;
  out.i16(static_cast<std::int16_t>(entries.size()));
  for (const line_entry& e : entries) {
    out.u8(e.col);
    out.u8(e.row);
    out.u8(e.sides);
  }
  return std::move(out.bytes);
}

line_file_fault parse_control_file(std::span<const std::uint8_t> bytes, hex_bitmap& marks) {
  if (bytes.size() < control_file_size) return line_file_fault::short_file;
  if (bytes.size() > control_file_size) return line_file_fault::wrong_size;
  // The bitmap is one byte longer than the file, so the spare last byte stays zero.
  hex_bitmap fresh{};
  std::copy(bytes.begin(), bytes.end(), fresh.begin());
  marks = fresh;
  return line_file_fault::none;
}

std::vector<std::uint8_t> write_control_file(const hex_bitmap& marks) {
  // Stops before the spare byte, so the output has exactly the length the parser demands.
  return {marks.begin(), marks.begin() + control_file_size};
}

void apply_control_marks(const hex_bitmap& marks, int nation, hex_grid& map) {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      if (hex_bit(marks, col, row)) set_hex_controller(map[col][row], nation);
    }
  }
}

void load_nsppline(const char* name) {
  const std::vector<std::uint8_t> bytes = open_file_or_die(name);
  // The comparison is exact, so callers must spell this name in lower case to reach
  // nsppline_table.
  const bool pact_line = std::strcmp(name, "nsppline.bin") == 0;
  auto& table = pact_line ? nsppline_table : line_table;
  if (parse_line_file(bytes, table) != line_file_fault::none) {
    fatal_crit_args3(fatal_damaged_file, name, 0, 0);
  }
}

void load_control_file(int nation, const char* name) {
  const std::vector<std::uint8_t> bytes = open_file_or_die(name);
  hex_bitmap marks{};
  if (parse_control_file(bytes, marks) != line_file_fault::none) {
    fatal_crit_args3(fatal_damaged_file, name, 0, 0);
  }
  // Unmarked hexes keep their controller, so where files for several nations overlap, the last one
  // loaded wins.
  apply_control_marks(marks, nation, hex_map);
}

}  // namespace game
