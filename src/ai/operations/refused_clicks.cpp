// The hexes whose click the rules refused in the current situation.
#include "ai/operations/refused_clicks.h"

namespace game {

namespace {

// Remembers, for one situation, the hexes whose posted click left that situation unchanged:
// begin() enters the last posted() click in the table when the same key returns and empties the
// table otherwise.
std::uint16_t hex_key(int col, int row) { return static_cast<std::uint16_t>((col & 0xFF) << 8 | (row & 0xFF)); }

}  // namespace

void refused_clicks::begin(std::int64_t situation) {
  if (situation != situation_) {
    clear();
  } else if (has_last_) {
    add(last_col_, last_row_);
  }
  // Set after the branch because clear() puts -1 here.
  situation_ = situation;
  has_last_ = false;
}

void refused_clicks::posted(int col, int row) {
  has_last_ = true;
  last_col_ = col;
  last_row_ = row;
}

bool refused_clicks::refused(int col, int row) const {
  const std::uint16_t key = hex_key(col, row);
  for (int i = 0; i < count_; ++i) {
    if (hexes_[static_cast<std::size_t>(i)] == key) return true;
  }
  return false;
}

void refused_clicks::add(int col, int row) {
  if (refused(col, row) || count_ >= capacity) return;
  hexes_[static_cast<std::size_t>(count_++)] = hex_key(col, row);
}

void refused_clicks::clear() {
  count_ = 0;
  has_last_ = false;
  situation_ = -1;
}

std::int64_t situation_key(int a, int b, int c, int d, int e) {
  std::int64_t key = 0;
  // Each value is cut to its low 10 bits, so -1 counts as 1023; the key is then at least 0 and
  // cannot equal the -1 of a cleared table.
  for (int v : {a, b, c, d, e}) key = key * 1009 + (v & 0x3FF);
  return key;
}

}  // namespace game
