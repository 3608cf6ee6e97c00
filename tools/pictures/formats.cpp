// Encoders of the data set's picture formats, and the PNG writer of the contact sheet.
#include <zlib.h>

#include <array>

#include "pic.h"

namespace pictures {

bytes encode_f4(const canvas& c) {
  const int row = (c.w + 1) / 2;
  bytes out(static_cast<std::size_t>(row) * c.h, 0);
  for (int y = 0; y < c.h; ++y) {
    const std::size_t base = static_cast<std::size_t>(c.h - 1 - y) * row;
    for (int x = 0; x < c.w; ++x) {
      const std::uint8_t v = c.get(x, y) & 15;
      out[base + x / 2] |= static_cast<std::uint8_t>(x % 2 ? v : v << 4);
    }
  }
  return out;
}

bytes encode_f1(const canvas& c) {
  const int row = (c.w + 7) / 8;
  bytes out(static_cast<std::size_t>(row) * c.h, 0);
  for (int y = 0; y < c.h; ++y) {
    const std::size_t base = static_cast<std::size_t>(c.h - 1 - y) * row;
    for (int x = 0; x < c.w; ++x)
      if (c.get(x, y)) out[base + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  }
  return out;
}

bytes encode_p4(const canvas& c) {
  const int groups = c.w / 8;
  bytes out(static_cast<std::size_t>(groups) * 4 * c.h, 0);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < groups * 8; ++x) {
      const std::uint8_t v = c.get(x, y);
      const std::size_t g = (static_cast<std::size_t>(y) * groups + x / 8) * 4;
      for (int p = 0; p < 4; ++p)
        if (v & (1 << p)) out[g + p] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
  return out;
}

bytes encode_b8(const canvas& c) {
  bytes out;
  out.reserve(c.px.size());
  for (int y = c.h - 1; y >= 0; --y)
    for (int x = 0; x < c.w; ++x) out.push_back(c.get(x, y));
  return out;
}

namespace {
void put16(bytes& b, std::size_t at, int v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
}  // namespace

bytes encode_pcx(const canvas& c, const palette& pal) {
  bytes out(128, 0);
  out[0] = 10;
  out[1] = 5;
  out[2] = 1;
  out[3] = 8;
  put16(out, 8, c.w - 1);
  put16(out, 10, c.h - 1);
  put16(out, 12, 72);
  put16(out, 14, 72);
  for (int i = 0; i < 16; ++i) {
    out[16 + 3 * i] = c8(pal[i].r);
    out[17 + 3 * i] = c8(pal[i].g);
    out[18 + 3 * i] = c8(pal[i].b);
  }
  out[65] = 1;
  const int line = (c.w + 1) & ~1;
  put16(out, 66, line);
  put16(out, 68, 1);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(line));
  for (int y = 0; y < c.h; ++y) {
    for (int x = 0; x < line; ++x) row[x] = x < c.w ? c.get(x, y) : 0;
    for (int x = 0; x < line;) {
      int run = 1;
      while (x + run < line && run < 63 && row[x + run] == row[x]) ++run;
      if (run > 1 || row[x] >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
      out.push_back(row[x]);
      x += run;
    }
  }
  out.push_back(0x0C);
  for (const rgb& e : pal) {
    out.push_back(c8(e.r));
    out.push_back(c8(e.g));
    out.push_back(c8(e.b));
  }
  return out;
}

namespace {
void chunk(bytes& png, const char* type, const bytes& data) {
  const auto n = static_cast<std::uint32_t>(data.size());
  for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<std::uint8_t>(n >> s));
  bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  const auto crc = static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())));
  for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<std::uint8_t>(crc >> s));
}
}  // namespace

void write_png(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgb8) {
  bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  bytes ihdr(13, 0);
  for (int s = 0; s < 4; ++s) {
    ihdr[s] = static_cast<std::uint8_t>(w >> (24 - 8 * s));
    ihdr[4 + s] = static_cast<std::uint8_t>(h >> (24 - 8 * s));
  }
  ihdr[8] = 8;
  ihdr[9] = 2;
  chunk(png, "IHDR", ihdr);
  bytes raw;
  raw.reserve(static_cast<std::size_t>(w * 3 + 1) * h);
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgb8.begin() + static_cast<long>(y) * w * 3,
               rgb8.begin() + static_cast<long>(y + 1) * w * 3);
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  bytes z(size);
  if (compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
    fail("cannot compress " + path);
  z.resize(size);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", {});
  write_file(path, png);
}

}  // namespace pictures
