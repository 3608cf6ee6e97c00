// Helpers of the data-set picture tests: finding, reading and decoding the built files.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <strings.h>
#include <vector>

namespace pictures_test {

using bytes = std::vector<std::uint8_t>;

inline std::string data_dir() {
  const char* d = std::getenv("IV_DATA_DIR");
  return d ? d : "data";
}

// The file of the data directory whose name matches, ignoring case, as the game looks it up.
inline std::optional<std::string> find_file(const std::string& name) {
  std::optional<std::string> found;
  if (DIR* dir = opendir(data_dir().c_str())) {
    while (const dirent* e = readdir(dir))
      if (strcasecmp(e->d_name, name.c_str()) == 0) found = data_dir() + "/" + e->d_name;
    closedir(dir);
  }
  return found;
}

inline bytes read_file(const std::string& name) {
  const auto path = find_file(name);
  if (!path) return {};
  std::ifstream in(*path, std::ios::binary);
  return bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An indexed picture, top row first.
struct picture {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  std::uint8_t at(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
};

// A 16-colour packed bitmap stored bottom row first, high nibble the left pixel.
inline picture decode_f4(const bytes& b, std::size_t offset, int w, int h) {
  picture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h)};
  const int row = (w + 1) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t v = b.at(offset + static_cast<std::size_t>(h - 1 - y) * row + x / 2);
      p.px[static_cast<std::size_t>(y) * w + x] = x % 2 ? v & 15 : v >> 4;
    }
  return p;
}

// A 1-bit bitmap stored bottom row first: 1 where the bit is set.
inline picture decode_f1(const bytes& b, std::size_t offset, int w, int h) {
  picture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h)};
  const int row = (w + 7) / 8;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.px[static_cast<std::size_t>(y) * w + x] =
          (b.at(offset + static_cast<std::size_t>(h - 1 - y) * row + x / 8) >> (7 - x % 8)) & 1;
  return p;
}

// The game font file, with the measures the screens rely on.
struct font {
  int a = 0, b = 0;
  bytes file;
  int width(unsigned char ch) const { return ch >= 32 && ch < 128 ? file[2 + ch - 32] : 0; }
  int height(unsigned char ch) const { return file[98 + ch - 32]; }
  int text_width(const std::string& s) const {
    int w = 0;
    for (unsigned char ch : s) w += ch < 127 ? width(ch) : 0;
    return w;
  }
  bool ink(unsigned char ch, int x, int y) const {
    const int row = (width(ch) + 7) / 8;
    return (file[194 + static_cast<std::size_t>(ch - 32) * a * b + y * row + x / 8] >> (7 - x % 8)) & 1;
  }
  int descent() const {
    int blank = 0;
    for (int y = height('A') - 1; y >= 0; --y) {
      bool any = false;
      for (int x = 0; x < width('A'); ++x) any |= ink('A', x, y);
      if (any) break;
      ++blank;
    }
    return blank;
  }
};

inline std::optional<font> load_font(const std::string& name) {
  font f;
  f.file = read_file(name);
  if (f.file.size() < 194) return std::nullopt;
  f.a = f.file[0];
  f.b = f.file[1];
  if (f.file.size() != 194 + 96u * f.a * f.b) return std::nullopt;
  return f;
}

// The nation names the game prints: "names.txt" when the data set has it.
inline std::vector<std::string> nation_names() {
  std::vector<std::string> names;
  const bytes b = read_file("names.txt");
  std::string line;
  for (std::uint8_t ch : b) {
    if (ch == '\n') names.push_back(line), line.clear();
    else if (ch != '\r') line.push_back(static_cast<char>(ch));
  }
  return names;
}

}  // namespace pictures_test
