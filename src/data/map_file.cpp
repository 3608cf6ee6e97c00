// Reading and writing the map file "binmap.bin" field by field.
#include "data/map_file.h"

#include <memory>

namespace game {

void write_hex_record(byte_writer& out, const hex_record& hex) {
  out.u32(0);  // the unit list pointer: a stored map holds no counters
  out.write(hex.reserved);
  out.u8(hex.label_letter);
  out.u8(hex.label_number);
  out.u8(hex.marks);
  out.u32(hex.control);
  out.u32(hex.terrain);
  out.u32(hex.start_control);
}

hex_record read_hex_record(byte_reader& in) {
  hex_record hex;
  in.skip(4);  // a stored pointer means nothing in this process
  in.read(hex.reserved);
  hex.label_letter = in.u8();
  hex.label_number = in.u8();
  hex.marks = in.u8();
  hex.control = in.u32();
  hex.terrain = in.u32();
  hex.start_control = in.u32();
  return hex;
}

std::vector<std::uint8_t> write_binmap(const hex_grid& map) {
  byte_writer out;
  out.bytes.reserve(binmap_size);
  for (const auto& column : map) {
    for (const hex_record& hex : column) write_hex_record(out, hex);
  }
  return std::move(out.bytes);
}

map_check parse_binmap(std::span<const std::uint8_t> bytes, hex_grid& map) {
  if (bytes.size() != binmap_size) return {map_fault::wrong_size, -1, -1};
  // Owners and controllers index the 43-entry nation table; landforms above 9 mean nothing.
  auto fresh = std::make_unique<hex_grid>();
  byte_reader in(bytes);
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      const hex_record hex = read_hex_record(in);
      if (hex_owner(hex) > max_nation_code) return {map_fault::bad_owner, col, row};
      if (hex_controller(hex) > max_nation_code) return {map_fault::bad_controller, col, row};
      if (hex_landform(hex) > landform_last) return {map_fault::bad_landform, col, row};
      (*fresh)[col][row] = hex;
    }
  }
  map = *fresh;
  return {};
}

}  // namespace game
