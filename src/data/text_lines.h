// The one line reader for every text data file: whole physical lines, line ends removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace game {

// Line n (from 1) of a text: the n-th physical line, however long, without its LF and a CR
// before it. False when the text has fewer lines (or n < 1); `line` is then empty. A last
// line without a line end counts as a line.
bool text_line(std::span<const std::uint8_t> text, int n, std::string& line);

// All physical lines of a text, as text_line gives them.
std::vector<std::string> text_lines(std::span<const std::uint8_t> text);

// The first `visible` characters of a line: what a fixed display field can show.
std::string cut_line(const std::string& line, std::size_t visible);

}  // namespace game
