// Numbered message files ("error.txt", "mess.txt", "critfail.txt") and the fatal end.
#pragma once

#include <concepts>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace game {

// What a display field can show of a line of each file.
constexpr std::size_t error_line_visible = 88;
constexpr std::size_t mess_line_visible = 98;
constexpr std::size_t crit_line_visible = 78;
constexpr std::size_t crit_text_limit = 100;  // a formatted fatal text

// One value for a fatal text: a number or a text, never an untyped word.
struct crit_arg {
  bool is_text = false;
  long number = 0;
  const char* text = nullptr;

  template <std::integral T>
  constexpr crit_arg(T value) : number(static_cast<long>(value)) {}  // NOLINT: implicit on purpose
  constexpr crit_arg(const char* value) : is_text(true), text(value) {}  // NOLINT
};

// Substitutes the values in order for %d, %x, %c (numbers) and %s (texts), and "%%" by "%".
// Any other "%" sequence stays as it stands; a conversion of the wrong type or without a
// value left shows "?"; surplus values are ignored. The result is cut at `limit` characters.
// A line of a data file is never handed to printf.
std::string format_crit(std::string_view format, std::span<const crit_arg> args,
                        std::size_t limit = crit_text_limit);

// Line n of "error.txt", "[message n missing]" past its end. When the file cannot be opened
// the refusal names it and is also shown at once (with the bad-click feedback).
std::string get_error_text(int n);
// Shows line n of "error.txt" as a refusal (bad-click sound, prompt line, pause).
void show_error(int n);
// Line n of "mess.txt"; "[message n missing]" past its end or without the file; empty n < 1.
std::string get_mess_text(int n);
// Shows line n of "mess.txt" as the current prompt.
void show_mess_line(int n);
// Line n of "critfail.txt"; a notice with the number past its end. A missing file is itself
// fatal.
std::string get_crit_text(int n);

// The fatal end: restores the display, frees all game data and the screen buffers, shows the
// text and "Aborting...", and ends the process with status 255. A fatal error raised on the
// way (say during the teardown) does not start it again: its text is shown and the process
// ends at once.
[[noreturn]] void fatal_message(const char* text);
// Fatal error n with its line of "critfail.txt" as the text, used as it stands.
[[noreturn]] void fatal_crit(int n);
// Fatal error n with its line formatted with the values its site passes.
[[noreturn]] void fatal_crit_args3(int n, crit_arg a, crit_arg b, crit_arg c);
[[noreturn]] void fatal_crit_args5(int n, crit_arg a, crit_arg b, crit_arg c, crit_arg d,
                                   crit_arg e);
[[noreturn]] void fatal_crit_args6(int n, crit_arg a, crit_arg b, crit_arg c, crit_arg d,
                                   crit_arg e, crit_arg f);

// Fatal error numbers of the checks the data loaders add where a file was taken on trust.
constexpr int fatal_damaged_file = 119;  // %s: a data file of the wrong size or a bad value
constexpr int fatal_bad_text_line = 120; // %d line, %s file: a line that cannot be used
constexpr int fatal_list_too_long = 121; // %s: a list passes the capacity of its table

}  // namespace game
