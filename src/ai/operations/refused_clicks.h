// The hexes whose click the rules refused in the situation the computer is answering now, so
// that a one-click answer never posts the same refused click again. A click counts as refused
// when the next answer finds the situation unchanged.
#pragma once

#include <array>
#include <cstdint>

namespace game {

class refused_clicks {
 public:
  // Starts an answer in the given situation: the same situation as at the last posted click
  // records that click as refused; another situation empties the table.
  void begin(std::int64_t situation);
  // The click this answer posts.
  void posted(int col, int row);
  bool refused(int col, int row) const;
  // Records a refused click (a full table keeps its entries).
  void add(int col, int row);
  void clear();

 private:
  static constexpr int capacity = 64;
  std::int64_t situation_ = -1;
  int count_ = 0;
  bool has_last_ = false;
  int last_col_ = 0, last_row_ = 0;
  std::array<std::uint16_t, capacity> hexes_{};
};

// The situation key of several small numbers, for refused_clicks::begin.
std::int64_t situation_key(int a, int b, int c, int d, int e);

}  // namespace game
