// The map builder's model: the readable map sources, the rules that turn them into hex
// records, and the scenario control and line files made from them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "map_grid.h"

namespace mapgen {

inline constexpr int nation_count = 43;
inline constexpr int position_count = map_cols * map_rows;

inline int pos_index(hex_pos h) { return h.col * map_rows + h.row; }
inline hex_pos index_pos(int i) { return {i / map_rows, i % map_rows}; }

// One line of the nation table (assets/nations/nations.txt).
struct nation_row {
  std::string code;        // map code, "-" when the nation owns no hex in the sources
  char front = '-';        // W, E, M or '-'
  bool band = false;       // carries East beside East hexes of other nations
  std::string holder;      // code of the 1939 foreign holder, "-" for none
  std::optional<hex_pos> capital;
  bool capital_flag = false;
  std::string name;
  std::string adjective;
};

enum class side_kind : std::uint8_t { land, water, crossing, canal };

struct special_side {
  side_kind kind = side_kind::land;
  char water = 0;  // A, B, M, K or S
};

// A hexside named by its two hexes, smaller position index first.
using side_key = std::pair<int, int>;
inline side_key make_side(hex_pos a, hex_pos b) {
  const int i = pos_index(a);
  const int j = pos_index(b);
  return i < j ? side_key{i, j} : side_key{j, i};
}

struct map_sources {
  std::array<nation_row, nation_count> nations;
  std::array<std::string, position_count> political;  // token per position, "--" outside
  std::array<char, position_count> landform{};         // token per position, '-' outside
  std::map<side_key, special_side> sides;              // every hexside not a plain land one
  std::set<side_key> rivers;
  std::array<std::uint8_t, position_count> second{};   // second ocean set per land hex
  std::array<std::uint8_t, position_count> flags{};    // place flags, terrain bits 22..27
  std::array<std::uint8_t, position_count> fronts{};   // land-front exceptions, 0 none
  std::array<std::array<std::string, position_count>, 2> control;  // 1942, 1944
  int code_nation(const std::string& code) const;      // -1 when unknown
};

// Reads and checks every source; stops the program with a message naming file and line
// on the first fault.
map_sources read_sources(const std::string& assets_dir);

// The 22-byte record of one position, as the game stores it.
struct hex_cell {
  std::uint8_t label_letter = 0;
  std::uint8_t label_number = 0;
  std::uint32_t control = 0;
  std::uint32_t terrain = 0;
};
using hex_cells = std::array<hex_cell, position_count>;

hex_cells build_hex_map(const map_sources& src);

// Control files: name, nation and the 280-byte image.
struct control_file {
  std::string name;
  int nation = 0;
  std::array<std::uint8_t, 280> bits{};
};
std::vector<control_file> build_control_files(const map_sources& src, const hex_cells& map);

struct line_entry {
  std::uint8_t col = 0;
  std::uint8_t row = 0;
  std::uint8_t sides = 0;
};
struct line_file {
  std::string name;
  std::vector<line_entry> entries;
};
std::vector<line_file> build_line_files(const map_sources& src, const hex_cells& map);

// Writes the data set files into out_dir; false (with a message) when a write fails.
bool write_map_files(const std::string& out_dir, const hex_cells& map,
                     const std::vector<control_file>& cons, const std::vector<line_file>& lines);

[[noreturn]] void fail(const std::string& where, const std::string& message);

}  // namespace mapgen
