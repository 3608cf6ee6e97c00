// Encoders of the data set's picture formats, and the PNG writer of the contact sheet.
#include <zlib.h>

#include <array>

#include "platform/backend.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "platform/video.h"

#include "pic.h"

namespace pictures {

// Packs two pixels to a byte, the left one in the high half, and stores the bottom row first. An
// odd width rounds up: 5 pixels take 3 bytes, and the last low half stays 0.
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

// One bit per pixel, leftmost in the top bit, bottom row first as in encode_f4. A nonzero pixel
// sets its bit, and a width that is no multiple of 8 leaves zero bits at the row's end.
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

// Planar, and top row first unlike the other encoders here. Eight pixels become four neighbouring
// bytes, one per bit of the colour: a lone leftmost pixel of colour 5 gives 80 00 80 00 in hex.
// Columns past the last whole group of 8 are dropped.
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


void save_pcx(const std::string& dir, const std::string& name, const canvas& c, const palette& pal) {
  // The platform's own PCX writer saves a rectangle of its screen: the picture is put on a
  // headless screen whose user directory is the data directory.
  static std::string started;
  // The screen stays up between calls for the same directory. Another directory needs a restart,
  // because the directory is handed over only in the start-up configuration.
  if (started != dir) {
    if (!started.empty()) platform::platform_shutdown();
    platform::platform_config config;
    config.data_dir = dir;
    config.user_dir = dir;
    config.headless = true;
    config.mute = true;
    if (!platform::platform_init_with(config, platform::headless_backend()))
      fail("cannot start the headless screen");
    platform::video_set_mode(platform::video_mode::game_16);
    started = dir;
  }
  if (c.w > platform::page_width || c.h > platform::page_height) fail("picture too large: " + name);
  std::array<std::uint8_t, 768> rgb6{};
  for (int i = 0; i < 256; ++i) {
    rgb6[3 * i] = pal[i].r;
    rgb6[3 * i + 1] = pal[i].g;
    rgb6[3 * i + 2] = pal[i].b;
  }
  platform::palette_set(0, 256, rgb6.data());
  platform::video_reset_clip();
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      platform::video_set_colour(c.get(x, y));
      platform::video_put_pixel(x, y);
    }
  // The corners are inclusive, hence the less 1.
  if (!platform::pcx_save(name.c_str(), 0, 0, c.w - 1, c.h - 1)) fail("cannot write " + dir + "/" + name);
}

namespace {
void chunk(bytes& png, const char* type, const bytes& data) {
  // The length counts the data alone, while the checksum below covers the four type letters as
  // well; PNG readers reject a chunk that mixes these up.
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
  // Eight bits per channel, colour type 2 (RGB without a palette). The three bytes left at 0 mean
  // deflate, the standard filter set and no interlace.
  ihdr[8] = 8;
  ihdr[9] = 2;
  chunk(png, "IHDR", ihdr);
  bytes raw;
  raw.reserve(static_cast<std::size_t>(w * 3 + 1) * h);
  for (int y = 0; y < h; ++y) {
    // PNG wants a filter number before each row; 0 leaves the row unfiltered.
    raw.push_back(0);
    raw.insert(raw.end(), rgb8.begin() + static_cast<long>(y) * w * 3,
               rgb8.begin() + static_cast<long>(y + 1) * w * 3);
  }
  // The bound is the worst case. compress2 then lowers size to the bytes really written, so z must
  // be cut to it before it becomes a chunk.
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
