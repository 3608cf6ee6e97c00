// The computer opponent's numbered messages ("aimess.txt"), shown only in developer mode.
#pragma once

#include <cstddef>

namespace game {

constexpr std::size_t ai_message_size = 100;  // the buffer a message is read into
constexpr std::size_t ai_message_shown = 89;  // characters of a line that are shown

// Line `number` (from 1) of "aimess.txt", cut to what is shown; a notice in its place for a
// number below 1, a file that cannot be read or a number past the file's end.
void read_ai_message(int number, char* buffer, std::size_t size);
// In developer mode reads message `number` and shows it in a message box; otherwise nothing
// (the file is not even opened).
void show_ai_message(int number);
// In developer mode shows a notice formatted with one number or one name; otherwise nothing.
void show_ai_notice(const char* format, int value);
void show_ai_notice(const char* format, int first, int second);
void show_ai_notice(const char* format, const char* name);

}  // namespace game
