// PCX pictures: 16-colour (4 planes of 1 bit) and 8-bit files read, 8-bit files written.
#include <array>
#include <vector>

#include "platform/files.h"
#include "platform/internal.h"
#include "platform/picture.h"
#include "platform/video.h"

namespace platform {

namespace {

constexpr std::size_t header_size = 128;
constexpr std::size_t trailing_palette = 769;

int u16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

struct pcx_header {
  int bits, planes, width, height, bytes_per_line;
};

bool read_header(const std::uint8_t* h, std::size_t size, pcx_header& out) {
  if (size < header_size || h[0] != 10 || h[2] != 1) return false;
  int bits = h[3], planes = h[65];
  if (!((bits == 1 && planes == 4) || (bits == 8 && planes == 1))) return false;
  int xmin = u16(h + 4), ymin = u16(h + 6), xmax = u16(h + 8), ymax = u16(h + 10);
  if (xmax < xmin || ymax < ymin) return false;
  int w = xmax - xmin + 1, hgt = ymax - ymin + 1;
  if (w > page_width || hgt > page_height) return false;
  int bpl = u16(h + 66);
  if (bpl < (bits == 1 ? (w + 7) / 8 : w)) return false;
  out = {bits, planes, w, hgt, bpl};
  return true;
}

// Decodes the run-length stream into pixels (width x height); false when the stream is short.
bool decode(const std::vector<std::uint8_t>& file, const pcx_header& h,
            std::vector<std::uint8_t>& pixels, std::size_t& end) {
  std::size_t line_bytes = static_cast<std::size_t>(h.bytes_per_line) * h.planes;
  std::vector<std::uint8_t> line(line_bytes);
  pixels.assign(static_cast<std::size_t>(h.width) * h.height, 0);
  std::size_t pos = header_size;
  std::size_t run = 0;
  std::uint8_t value = 0;
  for (int row = 0; row < h.height; ++row) {
    for (std::size_t i = 0; i < line_bytes; ++i) {
      while (run == 0) {  // a run of 0 stands for nothing
        if (pos >= file.size()) return false;
        std::uint8_t b = file[pos++];
        if (b >= 0xC0) {
          if (pos >= file.size()) return false;
          run = b & 0x3F;
          value = file[pos++];
        } else {
          run = 1;
          value = b;
        }
      }
      line[i] = value;
      --run;
    }
    std::uint8_t* out = pixels.data() + static_cast<std::size_t>(row) * h.width;
    if (h.bits == 8) {
      for (int x = 0; x < h.width; ++x) out[x] = line[static_cast<std::size_t>(x)];
    } else {
      for (int x = 0; x < h.width; ++x) {
        int c = 0;
        for (int p = 0; p < 4; ++p) {
          std::uint8_t byte = line[static_cast<std::size_t>(p * h.bytes_per_line + x / 8)];
          if (byte & (0x80 >> (x % 8))) c |= 1 << p;
        }
        out[x] = static_cast<std::uint8_t>(c);
      }
    }
  }
  end = pos;
  return true;
}

std::uint8_t widen(std::uint8_t c6) { return static_cast<std::uint8_t>((c6 << 2) | (c6 >> 4)); }

}  // namespace

picture_result pcx_show(const char* name, int x, int y, bool use_file_palette) {
  std::vector<std::uint8_t> file;
  if (!file_load(name, file)) return picture_result::missing;
  pcx_header h{};
  if (!read_header(file.data(), file.size(), h)) return picture_result::invalid;
  std::vector<std::uint8_t> pixels;
  std::size_t end = 0;
  if (!decode(file, h, pixels, end)) return picture_result::invalid;
  const std::uint8_t* trailing = nullptr;
  if (h.bits == 8 && file.size() - end >= trailing_palette &&
      file[file.size() - trailing_palette] == 0x0C) {
    trailing = file.data() + file.size() - trailing_palette + 1;
  }
  core::put_block(x, y, pixels.data(), h.width, h.height, h.width, -1);
  if (use_file_palette) {
    std::array<std::uint8_t, 768> rgb{};
    int count = 16;
    const std::uint8_t* source = file.data() + 16;
    if (video_get_mode() == video_mode::game_16) {
      if (trailing) source = trailing;
    } else if (trailing) {
      source = trailing;
      count = 256;
    }
    for (int i = 0; i < count * 3; ++i) rgb[static_cast<std::size_t>(i)] = source[i] >> 2;
    palette_set(0, count, rgb.data());
  }
  return picture_result::ok;
}

picture_result pcx_size(const char* name, int& width, int& height) {
  file_handle* f = file_open_read(name);
  if (!f) return picture_result::missing;
  std::array<std::uint8_t, header_size> h{};
  std::size_t n = file_read(f, h.data(), h.size());
  file_close(f);
  pcx_header header{};
  if (!read_header(h.data(), n, header)) return picture_result::invalid;
  width = header.width;
  height = header.height;
  return picture_result::ok;
}

bool pcx_save(const char* name, int x1, int y1, int x2, int y2) {
  int w = x2 - x1 + 1, h = y2 - y1 + 1;
  if (w < 1 || h < 1 || w > page_width || h > page_height) return false;
  int bpl = (w + 1) & ~1;
  std::array<std::uint8_t, 768> pal{};
  palette_get(0, 256, pal.data());
  std::vector<std::uint8_t> out(header_size, 0);
  out[0] = 10;
  out[1] = 5;
  out[2] = 1;
  out[3] = 8;
  auto put16 = [&](std::size_t at, int v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  put16(8, w - 1);
  put16(10, h - 1);
  put16(12, w);
  put16(14, h);
  for (int i = 0; i < 48; ++i)
    out[static_cast<std::size_t>(16 + i)] = widen(pal[static_cast<std::size_t>(i)]);
  out[65] = 1;
  put16(66, bpl);
  put16(68, 1);
  std::vector<std::uint8_t> line(static_cast<std::size_t>(bpl));
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < bpl; ++col) {
      line[static_cast<std::size_t>(col)] =
          col < w ? static_cast<std::uint8_t>(video_get_pixel(x1 + col, y1 + row)) : 0;
    }
    for (int i = 0; i < bpl;) {
      std::uint8_t v = line[static_cast<std::size_t>(i)];
      int n = 1;
      while (i + n < bpl && n < 63 && line[static_cast<std::size_t>(i + n)] == v) ++n;
      if (n > 1 || v >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | n));
      out.push_back(v);
      i += n;
    }
  }
  out.push_back(0x0C);
  for (std::uint8_t c : pal) out.push_back(widen(c));
  file_handle* f = file_open_write(name);
  if (!f) return false;
  if (file_write(f, out.data(), out.size()) != out.size()) {
    file_abandon(f);
    return false;
  }
  return file_close(f);
}

}  // namespace platform
