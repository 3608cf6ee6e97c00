// Numbered message files and the fatal end.
#include "data/messages.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "data/data_files.h"
#include "data/hooks.h"
#include "data/teardown.h"
#include "data/text_lines.h"

namespace game {

namespace {

// Turns a message number into the text of a numbered line and shows it, or ends the process with
// it. The three getters read their files through message_line and trim a found line with cut_line.
// The fatal functions fetch the line with get_crit_text, fill in values with format_crit where
// they have any, and finish in fatal_message. That last step keeps its state in in_fatal_end and
// first_fatal_report, so an error raised during the ending is told apart from the first one.
void append_number(std::string& out, long value, bool hex) {
  char digits[24];
  // 24 characters hold any 64-bit long: the longest, -9223372036854775808, takes 20 and the
  // terminator one more.
  std::snprintf(digits, sizeof digits, hex ? "%lx" : "%ld", value);
  out += digits;
}

// Line n of a message file: 1 found, 0 past the end, -1 no file.
int message_line(const char* file, int n, std::string& line) {
  std::vector<std::uint8_t> text;
  if (!load_data_file(file, text)) return -1;
  return text_line(text, n, line) ? 1 : 0;
}

std::string missing_message(int n) {
  const crit_arg args[] = {n};
  return format_crit("[message %d missing]", args);
}

// Sets `shown` only when the file could not be opened, because that notice has already gone to
// bad_click; show_error tests it so that the player is not stopped twice for one error.
std::string error_text(int n, bool& shown) {
  shown = false;
  if (n <= 0) {
    const crit_arg args[] = {n};
    return format_crit("Illegal error message number %d", args);
  }
  std::string line;
  const int found = message_line("error.txt", n, line);
  if (found < 0) {
    const crit_arg args[] = {n};
    const std::string notice = format_crit("Could not open 'error.txt' for error message %d", args);
    data_hooks.bad_click(notice.c_str());
    shown = true;
    return notice;
  }
  if (found == 0) return missing_message(n);
  return cut_line(line, error_line_visible);
}

bool in_fatal_end = false;
std::string first_fatal_report;  // the text of the fatal error being ended

}  // namespace

// One pass over the format, taking the next value at each known conversion. "Error %d in %s" with
// {7, "a.dat"} gives "Error 7 in a.dat". A lone "%" at the very end has no conversion after it and
// is printed.
std::string format_crit(std::string_view format, std::span<const crit_arg> args,
                        std::size_t limit) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size() && out.size() < limit; ++i) {
    const char c = format[i];
    if (c != '%' || i + 1 >= format.size()) {
      out += c;
      continue;
    }
    const char conversion = format[i + 1];
    if (conversion == '%') {
      out += '%';
      ++i;
      continue;
    }
    if (conversion != 'd' && conversion != 's' && conversion != 'c' && conversion != 'x') {
      out += c;  // not ours: printed as it stands
      continue;
    }
    ++i;
    if (next >= args.size()) {
      out += '?';
      continue;
    }
    const crit_arg& arg = args[next++];
    // A value of the wrong type is still used up, so later conversions keep their own values: "%s
    // %d" with {5, 7} gives "? 7".
    if ((conversion == 's') != arg.is_text) {
      out += '?';
    } else if (conversion == 's') {
      out += arg.text != nullptr ? arg.text : "(null)";
    } else if (conversion == 'c') {
      out += static_cast<char>(arg.number);
    } else {
      append_number(out, arg.number, conversion == 'x');
    }
  }
  // The loop tests the limit only between pieces, so one long text value can run past it and is
  // cut here.
  if (out.size() > limit) out.resize(limit);
  return out;
}

std::string get_error_text(int n) {
  bool shown = false;
  return error_text(n, shown);
}

void show_error(int n) {
  bool shown = false;
  const std::string text = error_text(n, shown);
  if (!shown) data_hooks.bad_click(text.c_str());
}

std::string get_mess_text(int n) {
  if (n <= 0) return {};
  std::string line;
  if (message_line("mess.txt", n, line) <= 0) return missing_message(n);
  return cut_line(line, mess_line_visible);
}

void show_mess_line(int n) { data_hooks.show_prompt(get_mess_text(n).c_str()); }

std::string get_crit_text(int n) {
  const crit_arg args[] = {n};
  if (n < 1) return format_crit("Illegal crit message number %d", args);
  std::string line;
  const int found = message_line("critfail.txt", n, line);
  if (found < 0) {
    // Goes straight to fatal_message, not through fatal_crit, which would look for its text in the
    // same missing file and recurse. The call does not return, so below this point the file was
    // read.
    fatal_message(format_crit("Could not open 'critfail.txt' for fail message %d", args).c_str());
  }
  if (found == 0) return format_crit("Fatal error %d (no text in critfail.txt)", args);
  return cut_line(line, crit_line_visible);
}

void fatal_message(const char* text) {
  // The text is copied before the teardown, so the report stays valid even if `text` points into
  // data that is then freed.
  const std::string report = std::string(text != nullptr ? text : "") + "\nAborting...\n";
  if (in_fatal_end) {
    // Raised while ending: the teardown is not run again, and the first error, the cause,
    // is shown before this one.
    report_fatal_text((first_fatal_report + report).c_str());
    end_process(255);
  }
  // Set before any teardown step runs, so that a fatal error raised inside one takes the short
  // branch above.
  in_fatal_end = true;
  first_fatal_report = report;
  data_hooks.restore_video_mode();
  free_all_game_data();
  data_hooks.free_screen_buffers();
  report_fatal_text(report.c_str());
  end_process(255);
}

void fatal_crit(int n) { fatal_message(get_crit_text(n).c_str()); }

void fatal_crit_args3(int n, crit_arg a, crit_arg b, crit_arg c) {
  const std::array<crit_arg, 3> args = {a, b, c};
  // The line is cut to its visible length before the values go in; format_crit then limits the
  // finished text to 100 characters.
  fatal_message(format_crit(get_crit_text(n), args).c_str());
}

void fatal_crit_args5(int n, crit_arg a, crit_arg b, crit_arg c, crit_arg d, crit_arg e) {
  const std::array<crit_arg, 5> args = {a, b, c, d, e};
  fatal_message(format_crit(get_crit_text(n), args).c_str());
}

void fatal_crit_args6(int n, crit_arg a, crit_arg b, crit_arg c, crit_arg d, crit_arg e,
                      crit_arg f) {
  const std::array<crit_arg, 6> args = {a, b, c, d, e, f};
  fatal_message(format_crit(get_crit_text(n), args).c_str());
}

}  // namespace game
