// The small profile reader of the sound set-up file: sections in brackets, "key=value" lines.
#pragma once

#include <cstdint>
#include <string>

namespace game {

// One open set-up file: its whole text and the reader's cursors.
struct profile {
  std::string name;              // the file's name
  std::string text;              // the whole file
  std::size_t section_body = 0;  // start of the current section's body
  std::size_t section_end = 0;   // the next "[" after the body, or the end of the text
  std::size_t value_pos = 0;     // start of the current key's value
  std::size_t list_cursor = 0;   // where the next number of the value's list starts
  bool section_found = false;
};

// Reads the file whole (user directory, then the data directory). False when it is missing
// or cannot be read.
bool cfg_open(profile& p, const char* file);
// Makes "[name]" (exact case) the current section. False when the text has none.
bool cfg_find_section(profile& p, const char* name);
// Finds the key's text in the current section and the start of its value after "=".
// False when the key is absent or its line holds no "=".
bool cfg_find_key(profile& p, const char* key);
// Parses the next number of the current value: decimal, or hexadecimal when the second
// character is "x". A value may be a comma-separated list; each call takes the next number.
bool cfg_parse_number(profile& p, std::int32_t& value);
// cfg_find_key then cfg_parse_number.
bool cfg_get_number(profile& p, const char* key, std::int32_t& value);
// Releases the text.
void cfg_close(profile& p);

// The value of one hexadecimal digit of either case, -1 for any other character.
int hex_digit_value(char c);
// Up to 8 hexadecimal digits; false when there is none or one is not a digit.
bool parse_hex(const std::string& digits, std::int32_t& value);

}  // namespace game
