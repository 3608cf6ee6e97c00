// A small PNG writer for captures: indexed 8-bit, one IDAT of stored deflate blocks.
#include <array>
#include <cstdio>
#include <vector>

#include "platform/internal.h"

namespace platform::core {

namespace {

// Builds a complete PNG in memory and writes it to disk in one go. write_indexed_png lays out the
// rows, wraps them in a zlib stream that copies the bytes without compressing them, and passes
// each part to chunk, which frames it and uses this table for the checksum. The table is worked
// out once, on the first call, and shared after that.
const std::array<std::uint32_t, 256>& crc_table() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

// The length counts the data alone, while the CRC covers the type and the data, so start is taken
// after the length has been written.
void chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  std::size_t start = out.size();
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(type[i]));
  out.insert(out.end(), data.begin(), data.end());
  std::uint32_t crc = 0xFFFFFFFFu;
  const auto& t = crc_table();
  for (std::size_t i = start; i < out.size(); ++i) crc = t[(crc ^ out[i]) & 0xFF] ^ (crc >> 8);
  put32(out, crc ^ 0xFFFFFFFFu);
}

}  // namespace

// Reads 768 palette bytes from rgb8 and width bytes from each row; stride may be larger than
// width, and the rest of the row is skipped.
bool write_indexed_png(const char* path, const std::uint8_t* pixels, int width, int height,
                       int stride, const std::uint8_t* rgb8) {
  if (!path || !pixels || !rgb8 || width <= 0 || height <= 0) return false;
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(width + 1) * height);
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // filter: none
    const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    raw.insert(raw.end(), row, row + width);
  }
  std::vector<std::uint8_t> z = {0x78, 0x01};
  std::size_t at = 0;
  // A stored block holds at most 65535 bytes, after a last-block flag and its length and inverted
  // length, low byte first. A 640 x 480 picture gives 641 * 480 = 307680 raw bytes: four full
  // blocks and a last one of 45540.
  do {
    std::size_t n = raw.size() - at > 65535 ? 65535 : raw.size() - at;
    bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n));
    z.push_back(static_cast<std::uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, (b << 16) | a);

  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<std::uint8_t> ihdr;
  put32(ihdr, static_cast<std::uint32_t>(width));
  put32(ihdr, static_cast<std::uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, 3, 0, 0, 0});
  chunk(png, "IHDR", ihdr);
  chunk(png, "PLTE", std::vector<std::uint8_t>(rgb8, rgb8 + 768));
  chunk(png, "IDAT", z);
  chunk(png, "IEND", {});
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // Buffered bytes may reach the disk only at the close, so a failure here counts as a failed
  // write.
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

}  // namespace platform::core
