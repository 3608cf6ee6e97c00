// The computer opponent's numbered messages.
#include "ai/operations/messages.h"

#include <cstdio>
#include <string>
#include <vector>

#include "data/state.h"
#include "data/text_lines.h"
#include "platform/files.h"
#include "play/ui_calls.h"

namespace game {

namespace {

// Builds the computer opponent's developer notices, either from a numbered line of "aimess.txt" or
// from a printf format with values, and hands them to play_ui. With debug_mode at 0 the show
// functions return before they format text or open the file.
void copy_text(const std::string& text, char* buffer, std::size_t size) {
  if (size == 0) return;
  std::snprintf(buffer, size, "%s", text.c_str());
}

}  // namespace

// Problems are reported as text in the buffer, not by a return value, so the caller shows the
// result the same way in either case. Given a usable buffer, the text is always terminated.
void read_ai_message(int number, char* buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) return;
  buffer[0] = '\0';
  if (number < 1) {
    std::snprintf(buffer, size, "Illegal ai message number %d\n", number);
    return;
  }
  std::vector<std::uint8_t> bytes;
  if (!platform::file_load("aimess.txt", bytes)) {
    std::snprintf(buffer, size, "Could not open 'aimess.txt' for ai message %d\n", number);
    return;
  }
  std::string line;
  if (!text_line(bytes, number, line)) {
    const auto lines = static_cast<int>(text_lines(bytes).size());
    std::snprintf(buffer, size, "No ai message %d: 'aimess.txt' ends after %d lines\n", number,
                  lines);
    return;
  }
  // Cut for display first; snprintf then shortens it further if the caller's buffer is smaller.
  copy_text(cut_line(line, ai_message_shown), buffer, size);
}

void show_ai_message(int number) {
  if (debug_mode == 0) return;
  char buffer[ai_message_size];
  read_ai_message(number, buffer, sizeof buffer);
  play_ui.show_message(buffer);
}

// The format must take exactly one int, since snprintf cannot check its arguments.
void show_ai_notice(const char* format, int value) {
  if (debug_mode == 0) return;
  char buffer[ai_message_size];
  std::snprintf(buffer, sizeof buffer, format, value);
  play_ui.show_message(buffer);
}

void show_ai_notice(const char* format, int first, int second) {
  if (debug_mode == 0) return;
  char buffer[ai_message_size];
  std::snprintf(buffer, sizeof buffer, format, first, second);
  play_ui.show_message(buffer);
}

void show_ai_notice(const char* format, const char* name) {
  if (debug_mode == 0) return;
  char buffer[ai_message_size];
  std::snprintf(buffer, sizeof buffer, format, name);
  play_ui.show_message(buffer);
}

}  // namespace game
