// Hex grid geometry of the map builder: neighbours, the valid region, printed hex names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mapgen {

inline constexpr int map_cols = 51;
inline constexpr int map_rows = 40;

struct hex_pos {
  int col = 0;
  int row = 0;
  friend bool operator==(hex_pos, hex_pos) = default;
};

// One step in direction 1..6 (NE, E, SE, SW, W, NW); odd rows lie half a hex east.
inline hex_pos step(hex_pos h, int d) {
  const bool odd = (h.row & 1) != 0;
  switch (d) {
    case 1: return {odd ? h.col + 1 : h.col, h.row - 1};
    case 2: return {h.col + 1, h.row};
    case 3: return {odd ? h.col + 1 : h.col, h.row + 1};
    case 4: return {odd ? h.col : h.col - 1, h.row + 1};
    case 5: return {h.col - 1, h.row};
    case 6: return {odd ? h.col : h.col - 1, h.row - 1};
    default: return h;
  }
}

inline int opposite(int d) { return (d + 2) % 6 + 1; }

inline bool on_grid(hex_pos h) {
  return h.col >= 0 && h.col < map_cols && h.row >= 0 && h.row < map_rows &&
         !((h.row & 1) != 0 && h.col == 50);
}

// The playable region of the map; everything else is off the map.
inline bool in_valid_region(hex_pos h) {
  if (!on_grid(h)) return false;
  const int c = h.col;
  const int r = h.row;
  if (r == 0 || r == 2) return c >= 8;
  if (r == 1 || r == 3) return c >= 7;
  if (r <= 10) return c >= 4;
  if (r <= 16) return true;
  if (r <= 18) return c != 15 && c != 16;
  if (r <= 27) return true;
  if (r == 28) return c <= 45;
  if (r == 29) return c <= 44;
  if (r == 30) return c <= 45 && (c < 6 || c > 11);
  if (r == 31) return c <= 44 && (c < 5 || c > 11);
  if (r == 32) return c >= 12 && c <= 45;
  return c >= 12 && c <= 40;
}

inline int label_number(hex_pos h) { return h.col - h.row / 2 + 16; }

// Printed name ("O22", "AA7"); meaningful where the label number is at least 1.
inline std::string hex_name(hex_pos h) {
  std::string s;
  if (h.row < 26) {
    s += static_cast<char>('A' + h.row);
  } else {
    s.append(2, static_cast<char>('A' + h.row - 26));
  }
  return s + std::to_string(label_number(h));
}

// Both forms of a hex for messages: "O22 (13,14)".
inline std::string hex_text(hex_pos h) {
  return hex_name(h) + " (" + std::to_string(h.col) + "," + std::to_string(h.row) + ")";
}

// Converts a printed name back to a position; nothing for a malformed name or one that
// names no position of the grid.
inline std::optional<hex_pos> parse_hex_name(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] >= 'A' && s[i] <= 'Z') ++i;
  if (i == 0 || i > 2 || i == s.size()) return std::nullopt;
  if (i == 2 && s[0] != s[1]) return std::nullopt;
  int row = s[0] - 'A' + (i == 2 ? 26 : 0);
  int number = 0;
  for (std::size_t j = i; j < s.size(); ++j) {
    if (s[j] < '0' || s[j] > '9' || number > 1000) return std::nullopt;
    number = number * 10 + (s[j] - '0');
  }
  hex_pos h{number + row / 2 - 16, row};
  if (!on_grid(h) || hex_name(h) != s) return std::nullopt;
  return h;
}

}  // namespace mapgen
