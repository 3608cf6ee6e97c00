// Little-endian readers and writers of file images, one field at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace game {

// Reads fields from a byte buffer. A read past the end yields 0 and sets `short_read`, which
// stays set: the caller checks it once after the whole record or file.
struct byte_reader {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
  bool short_read = false;

  explicit byte_reader(std::span<const std::uint8_t> data) : bytes(data) {}

  std::size_t left() const { return pos <= bytes.size() ? bytes.size() - pos : 0; }
  bool at_end() const { return pos >= bytes.size(); }

  std::uint8_t u8();
  std::int16_t i16();
  std::uint16_t u16();
  std::int32_t i32();
  std::uint32_t u32();
  void read(std::span<std::uint8_t> out);  // fills with 0 past the end
  void skip(std::size_t count);
};

// Appends fields to a growing byte buffer.
struct byte_writer {
  std::vector<std::uint8_t> bytes;

  void u8(std::uint8_t value) { bytes.push_back(value); }
  void i16(std::int16_t value) { u16(static_cast<std::uint16_t>(value)); }
  void u16(std::uint16_t value);
  void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
  void u32(std::uint32_t value);
  void write(std::span<const std::uint8_t> data);
  void zeros(std::size_t count);
};

}  // namespace game
