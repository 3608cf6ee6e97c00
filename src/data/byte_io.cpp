// Little-endian readers and writers of file images.
#include "data/byte_io.h"

#include <algorithm>

namespace game {

// Every wider read is built from u8, low byte first, and every wider write from u16, so the file
// layout does not depend on the machine's byte order. A read past the end parks pos one beyond the
// size, where left() gives 0 and later reads fail too.
std::uint8_t byte_reader::u8() {
  if (pos >= bytes.size()) {
    short_read = true;
    pos = bytes.size() + 1;
    return 0;
  }
  return bytes[pos++];
}

std::uint16_t byte_reader::u16() {
  // Two statements fix the order of the reads; within one expression the calls could run in either
  // order. Bytes 34 12 (hex) give 0x1234.
  const std::uint16_t low = u8();
  const std::uint16_t high = u8();
  return static_cast<std::uint16_t>(low | (high << 8));
}

std::int16_t byte_reader::i16() { return static_cast<std::int16_t>(u16()); }

std::uint32_t byte_reader::u32() {
  const std::uint32_t low = u16();
  const std::uint32_t high = u16();
  return low | (high << 16);
}

std::int32_t byte_reader::i32() { return static_cast<std::int32_t>(u32()); }

void byte_reader::read(std::span<std::uint8_t> out) {
  // With 3 bytes left and 5 wanted, 3 are copied, 2 become 0 and short_read is set.
  const std::size_t count = std::min(out.size(), left());
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(pos), count, out.begin());
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(count), out.end(), std::uint8_t{0});
  pos += count;
  if (count < out.size()) {
    short_read = true;
    pos = bytes.size() + 1;
  }
}

void byte_reader::skip(std::size_t count) {
  if (count > left()) {
    short_read = true;
    pos = bytes.size() + 1;
    return;
  }
  pos += count;
}

void byte_writer::u16(std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void byte_writer::u32(std::uint32_t value) {
  u16(static_cast<std::uint16_t>(value & 0xFFFF));
  u16(static_cast<std::uint16_t>(value >> 16));
}

void byte_writer::write(std::span<const std::uint8_t> data) {
  bytes.insert(bytes.end(), data.begin(), data.end());
}

void byte_writer::zeros(std::size_t count) { bytes.insert(bytes.end(), count, std::uint8_t{0}); }

}  // namespace game
