// One bit per hex: the search maps of the path search and the control files' layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace game {

constexpr int hex_bitmap_row_bytes = 7;  // cols 0..50 in 7 bytes, the last 5 bits unused
constexpr int hex_bitmap_size = 281;     // 40 rows of 7 bytes and one spare byte
using hex_bitmap = std::array<std::uint8_t, hex_bitmap_size>;

// The byte and bit of (col, row): bit 7 - (col mod 8) of byte row x 7 + col / 8.
constexpr std::size_t hex_bit_byte(int col, int row) {
  return static_cast<std::size_t>(row * hex_bitmap_row_bytes + col / 8);
}
constexpr std::uint8_t hex_bit_mask(int col) {
  return static_cast<std::uint8_t>(0x80 >> (col % 8));
}
// Callers pass map positions (col 0..50, row 0..39).
inline bool hex_bit(const hex_bitmap& map, int col, int row) {
  return (map[hex_bit_byte(col, row)] & hex_bit_mask(col)) != 0;
}
inline void set_hex_bit(hex_bitmap& map, int col, int row) {
  map[hex_bit_byte(col, row)] |= hex_bit_mask(col);
}

}  // namespace game
