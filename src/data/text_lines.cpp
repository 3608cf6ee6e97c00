// The one line reader for every text data file.
#include "data/text_lines.h"

namespace game {

namespace {

std::string strip_line_end(std::span<const std::uint8_t> text, std::size_t from, std::size_t to) {
  // to is the position of the LF (or the end); a CR just before it belongs to the line end.
  if (to > from && text[to - 1] == '\r') --to;
  return std::string(text.begin() + static_cast<std::ptrdiff_t>(from),
                     text.begin() + static_cast<std::ptrdiff_t>(to));
}

}  // namespace

bool text_line(std::span<const std::uint8_t> text, int n, std::string& line) {
  line.clear();
  if (n < 1) return false;
  std::size_t start = 0;
  int number = 1;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\n') ++end;
    if (number == n) {
      line = strip_line_end(text, start, end);
      return true;
    }
    ++number;
    start = end + 1;
  }
  return false;
}

std::vector<std::string> text_lines(std::span<const std::uint8_t> text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\n') ++end;
    lines.push_back(strip_line_end(text, start, end));
    start = end + 1;
  }
  return lines;
}

std::string cut_line(const std::string& line, std::size_t visible) {
  return line.size() <= visible ? line : line.substr(0, visible);
}

}  // namespace game
