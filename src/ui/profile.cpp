// The small profile reader of the sound set-up file.
#include "ui/profile.h"

#include <cstring>
#include <vector>

#include "platform/files.h"

namespace game {

namespace {

// The longest number text taken from a value; a longer one is refused.
constexpr std::size_t number_text_max = 31;

bool is_line_end(char c) { return c == '\r' || c == '\n'; }

}  // namespace

bool cfg_open(profile& p, const char* file) {
  cfg_close(p);
  p.name = file;
  std::vector<std::uint8_t> bytes;
  if (!platform::file_load(file, bytes)) return false;
  p.text.assign(bytes.begin(), bytes.end());
  return true;
}

bool cfg_find_section(profile& p, const char* name) {
  p.section_found = false;
  const std::string wanted = std::string("[") + name + "]";
  const std::size_t at = p.text.find(wanted);
  if (at == std::string::npos) return false;
  // The body starts after the end of the section's line.
  std::size_t body = p.text.find('\n', at + wanted.size());
  body = body == std::string::npos ? p.text.size() : body + 1;
  std::size_t end = p.text.find('[', body);
  p.section_body = body;
  p.section_end = end == std::string::npos ? p.text.size() : end;
  p.section_found = true;
  return true;
}

bool cfg_find_key(profile& p, const char* key) {
  if (!p.section_found || key[0] == '\0') return false;
  const std::size_t at = p.text.find(key, p.section_body);
  const std::size_t key_length = std::strlen(key);
  if (at == std::string::npos || at + key_length > p.section_end) return false;
  for (std::size_t i = at + key_length; i < p.text.size(); ++i) {
    if (is_line_end(p.text[i])) return false;  // the key's line holds no value
    if (p.text[i] == '=') {
      p.value_pos = i + 1;
      p.list_cursor = i + 1;
      return true;
    }
  }
  return false;
}

int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool parse_hex(const std::string& digits, std::int32_t& value) {
  if (digits.empty()) return false;
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < digits.size() && i < 8; ++i) {
    const int d = hex_digit_value(digits[i]);
    if (d < 0) return false;
    v = v << 4 | static_cast<std::uint32_t>(d);
  }
  value = static_cast<std::int32_t>(v);
  return true;
}

bool cfg_parse_number(profile& p, std::int32_t& value) {
  const std::string& t = p.text;
  std::size_t i = p.list_cursor;
  while (i < t.size() && t[i] == ' ') ++i;
  if (i >= t.size() || is_line_end(t[i])) return false;
  // The number's text, up to a comma, a space or the end of the line, never past the text.
  std::string number;
  while (i < t.size() && t[i] != ',' && t[i] != ' ' && !is_line_end(t[i])) {
    if (number.size() == number_text_max) return false;
    number.push_back(t[i++]);
  }
  if (number.empty()) return false;
  while (i < t.size() && t[i] == ' ') ++i;
  if (i < t.size() && t[i] == ',') ++i;
  p.list_cursor = i;

  if (number.size() >= 2 && number[1] == 'x') return parse_hex(number.substr(2), value);
  // Decimal with an optional sign, in 32-bit arithmetic; the digits end at any other byte.
  std::size_t k = 0;
  bool negative = false;
  if (number[0] == '-' || number[0] == '+') {
    negative = number[0] == '-';
    k = 1;
  }
  if (k >= number.size() || number[k] < '0' || number[k] > '9') return false;
  std::uint32_t v = 0;
  for (; k < number.size() && number[k] >= '0' && number[k] <= '9'; ++k) {
    v = v * 10u + static_cast<std::uint32_t>(number[k] - '0');
  }
  if (negative) v = 0u - v;
  value = static_cast<std::int32_t>(v);
  return true;
}

bool cfg_get_number(profile& p, const char* key, std::int32_t& value) {
  return cfg_find_key(p, key) && cfg_parse_number(p, value);
}

void cfg_close(profile& p) {
  p.text.clear();
  p.text.shrink_to_fit();
  p.section_body = p.section_end = p.value_pos = p.list_cursor = 0;
  p.section_found = false;
}

}  // namespace game
