// The map file "binmap.bin": the 22-byte hex record image and the whole-map reader and writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "data/byte_io.h"
#include "data/records.h"

namespace game {

constexpr std::size_t hex_image_size = 22;
constexpr std::size_t map_column_image_size = hex_image_size * map_rows;  // 880
constexpr std::size_t binmap_size = map_column_image_size * map_cols;     // 44,880
constexpr int max_nation_code = nation_count - 1;                         // 42

// One hex record image, fields in file order. The unit pointer is written as 0 (a file holds
// no counters) and ignored when read, so `units` of the read record is always null.
void write_hex_record(byte_writer& out, const hex_record& hex);
hex_record read_hex_record(byte_reader& in);

// Why a map image was refused.
enum class map_fault {
  none,
  wrong_size,      // not exactly 44,880 bytes
  bad_owner,       // an owner above 42
  bad_controller,  // a controller above 42
  bad_landform,    // a landform above 9
};

struct map_check {
  map_fault fault = map_fault::none;
  int col = -1;  // the first hex at fault (column-major order), -1 for the size
  int row = -1;
};

// The whole map image: 51 column blocks of 40 records, col 0 and row 0 first.
std::vector<std::uint8_t> write_binmap(const hex_grid& map);

// Reads a map image into `map`. On a fault `map` is left exactly as it was: nothing of a
// damaged file is taken.
map_check parse_binmap(std::span<const std::uint8_t> bytes, hex_grid& map);

}  // namespace game
