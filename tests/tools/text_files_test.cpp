// Checks of the game's text files in the built data set: limits, numbering, formats, widths.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/counter_file.h"

#ifndef IV_SOURCE_DIR
#error "IV_SOURCE_DIR must name the game's source folder"
#endif

namespace {

namespace fs = std::filesystem;

// IV_DATA_DIR picks the data set under test. When the variable is not set, the folder "data" is
// looked up relative to the working directory, so the result then depends on where the test
// program is started.
fs::path data_dir() {
  const char* dir = std::getenv("IV_DATA_DIR");
  return dir ? fs::path(dir) : fs::path("data");
}

// Keeps a missing file (found is false) apart from an empty one. The raw bytes stay beside the
// split lines because the split no longer shows whether the last line had its line end.
struct text_file {
  bool found = false;
  std::string bytes;
  std::vector<std::string> lines;  // without their line ends
};

// Opened in binary so that nothing is translated: with CR LF line ends the CR stays at the end of
// each line, where the printable-character check reports it. A missing file comes back with found
// false and no lines, and it is left to the caller to decide whether that is a failure.
text_file read_text_file(const std::string& name) {
  text_file file;
  std::ifstream in(data_dir() / name, std::ios::binary);
  if (!in) return file;
  file.found = true;
  file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::string line;
  for (char c : file.bytes) {
    if (c == '\n') {
      file.lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // Text after the last LF still counts as a line, so "a\nb" and "a\nb\n" both give two lines. The
  // line counts therefore don't reveal a missing final line end, and the limits test looks at the
  // last byte for that.
  if (!line.empty()) file.lines.push_back(line);
  return file;
}

// ---------------------------------------------------------------------------------------------
// The files, their readers' limits and the numbers that are placeholders.

// Visible characters one read of the game's fixed-buffer line reader takes, and the tighter
// limit of the place where the text is shown.
struct file_limits {
  // Each row gives a file's exact line count and two widths in characters. Both widths are tested,
  // so a text that fits the read can still fail for the place where it is shown: a 70-character
  // line of aimess.txt is within 88 but over 60.
  const char* name;
  std::size_t lines;
  std::size_t reader_max;
  std::size_t display_max;
};

// Some counts here depend on others. numphase.txt has 49 lines, one for the count and 48 for the
// entries that match the 48 names of phasenam.txt, and vic_cond.txt has 182, seven sections of 26.
// The counts of the four numbered files appear again in numbered_files(), so a file that grows
// needs both tables changed.
constexpr std::array<file_limits, 8> text_files = {{
    {"error.txt", 216, 88, 79},     // prompt line
    {"mess.txt", 218, 98, 79},      // prompt line
    {"critfail.txt", 125, 78, 78},  // printed on the text screen
    {"aimess.txt", 152, 88, 60},    // one-line message box
    {"ainames.txt", 42, 23, 23},    // developer pages
    {"phasenam.txt", 48, 28, 22},   // phase name band
    {"numphase.txt", 49, 79, 79},
    {"vic_cond.txt", 182, 98, 38},  // left of the victory page's column line
}};

// Both ends belong to the range, so {13, 13} is the single number 13 and {31, 32} is two numbers.
struct number_range {
  int first;
  int last;
};

// A numbered file: line n is message n. Unused numbers hold a placeholder so that later
// numbers stay in place; every other number is cited by a rule and must say something.
struct numbered_file {
  const char* name;
  int count;
  // Compared with the whole line. An unused number must hold exactly this text, and a used one
  // must not hold it.
  const char* placeholder;
  std::vector<number_range> unused;
};

// When the code starts to cite a number listed as unused, take it out of its range here and give
// its line a text. Otherwise the citation test fails on the placeholder, or the gap test fails on
// the new text.
const std::vector<numbered_file>& numbered_files() {
  static const std::vector<numbered_file> files = {
      {"error.txt", 216, "-",
       {{13, 13}, {20, 20}, {31, 32}, {44, 44}, {46, 46}, {82, 82}, {96, 96}, {111, 112},
        {137, 137}, {140, 140}, {154, 154}, {158, 158}, {179, 184}, {194, 194}, {198, 198}}},
      {"mess.txt", 218, "-",
       {{6, 6}, {14, 14}, {26, 26}, {29, 30}, {32, 32}, {54, 54}, {59, 59}, {65, 216}}},
      {"critfail.txt", 125, "Unexpected internal error.",
       {{7, 9}, {48, 48}, {59, 60}, {62, 67}, {69, 72}, {74, 92}, {96, 96}, {98, 98},
        {101, 117}}},
      {"aimess.txt", 152, "-", {{43, 43}, {47, 47}, {126, 126}}},
  };
  return files;
}

// The pointer leads into the static table and so stays valid until the program ends. Files whose
// lines have no message numbers, such as ainames.txt, give nullptr.
const numbered_file* find_numbered_file(const std::string& name) {
  for (const auto& file : numbered_files())
    if (name == file.name) return &file;
  return nullptr;
}

bool is_unused(const numbered_file& file, int n) {
  return std::any_of(file.unused.begin(), file.unused.end(),
                     [n](const number_range& r) { return n >= r.first && n <= r.last; });
}

// ---------------------------------------------------------------------------------------------
// Fatal errors that format their text: what each site passes, in order. 'd' an integer,
// 's' a text, 'z' a trailing zero some sites pass that the text never shows. The worst case
// gives the longest values a site can pass, to hold the formatted text to its 100 characters.

struct fatal_format {
  // The line number in critfail.txt, counted from 1. worst_case has one entry for each 'd' or 's'
  // of passed and none for a 'z': row 123 passes "sdssz" and lists four values.
  int n;
  const char* passed;
  std::vector<std::string> worst_case;
};

// A fatal error without a row here is taken to pass no values, and its line may then hold no
// percent sign at all. A new fatal call that passes values needs a row, with the longest texts and
// numbers it can show.
const std::vector<fatal_format>& fatal_formats() {
  static const std::vector<fatal_format> formats = {
      {10, "szz", {"IEASTEUR.txt"}},
      {28, "sss", {"num_countries w/ growth", "Lebanon-Syria", "campscen.bin"}},
      {29, "sdssdd",
       {"campscen.bin", "-32768", "num_countries w/ growth", "Lebanon-Syria", "-32768", "32767"}},
      {61, "ddddzz", {"12345", "24", "12345", "24"}},
      {118, "dddzzz", {"42", "42", "42"}},
      {119, "s", {"campscen.bin"}},
      {120, "ds", {"-2147483648", "campscen.bin"}},
      {121, "s", {"IEASTEUR.txt"}},
      {123, "sdssz", {"campscen.bin", "-32768", "num_countries w/ growth", "Lebanon-Syria"}},
      {124, "ssz", {"campscen.bin", "Lebanon-Syria"}},
      {125, "ssz", {"campscen.bin", "Lebanon-Syria"}},
  };
  return formats;
}

const fatal_format* find_fatal_format(int n) {
  for (const auto& format : fatal_formats())
    if (format.n == n) return &format;
  return nullptr;
}

// Drops the 'z' marks so that the result can be compared directly with the conversions found in
// the line: "sdssz" becomes "sdss".
std::string shown_arguments(const fatal_format& format) {
  std::string shown;
  for (char c : std::string(format.passed))
    if (c != 'z') shown += c;
  return shown;
}

// The conversions of a format line as the game's typed formatter reads it: "%d" and "%s"
// take an argument, "%%" is a percent sign. Anything else after a "%" is reported as stray.
struct conversions {
  // One letter for each conversion, in the order of the line, so the position in this string is
  // also the position of the value. "%s has %d%%" gives "sd" and one literal percent.
  std::string kinds;
  int literal_percents = 0;
  bool stray = false;
};

conversions parse_conversions(const std::string& line) {
  conversions result;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%') continue;
    // A "%" at the very end of the line has no next character. The zero byte used in its place
    // matches none of the accepted forms, so the line is reported as stray.
    char next = i + 1 < line.size() ? line[i + 1] : '\0';
    if (next == 'd' || next == 's') {
      result.kinds += next;
    } else if (next == '%') {
      ++result.literal_percents;
    } else {
      result.stray = true;
      // Skips the step below, so the character after a stray "%" is looked at again in its own
      // right.
      continue;
    }
    // Steps over the second character of the pair. Without it "%%d" would count the second "%" as
    // the start of a "%d" and find a value that the line does not take.
    ++i;
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// Fonts of the data set, for the pixel limits of the places where texts are drawn.

struct font_widths {
  std::array<int, 96> width{};  // characters 32..127
};

// The widths are read as 96 single bytes that follow the first two bytes of the file, so at least
// 98 bytes are needed. A missing file and one that is too short both give nullopt, and the pixel
// test lists either as not in the data set.
std::optional<font_widths> load_font(const std::string& name) {
  std::ifstream in(data_dir() / name, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 2 + 96) return std::nullopt;
  font_widths font;
  // The cast keeps widths above 127 positive where plain char is signed.
  for (int i = 0; i < 96; ++i) font.width[i] = static_cast<std::uint8_t>(bytes[2 + i]);
  return font;
}

// Adds up the widths from the font's table, which is indexed from the space: 'A' is character 65
// and uses entry 33. Characters outside 32 to 127 add nothing here; the limits test reports them
// for the files it covers.
int text_width(const font_widths& font, const std::string& text) {
  int width = 0;
  for (char c : text) {
    auto code = static_cast<unsigned char>(c);
    if (code >= 32 && code <= 127) width += font.width[code - 32];
  }
  return width;
}

// ---------------------------------------------------------------------------------------------
// Citations of message numbers in the game's sources.

struct citation_pattern {
  // The function name exactly as it stands in the source. One name may begin another, as
  // fatal_crit begins fatal_crit_args3, because the scanner wants the opening bracket right after
  // the name, with at most blanks or line ends between.
  const char* call;
  const char* file;
  bool formats;  // the rest of the call's arguments are the values of the format line
};

// Every call that cites a numbered line by a literal number. Extend this list when the
// code gains another way of citing a message.
constexpr std::array<citation_pattern, 13> citation_patterns = {{
    {"show_error", "error.txt", false},
    {"get_error_text", "error.txt", false},
    {"refuse_numbered", "error.txt", false},
    {"show_mess_line", "mess.txt", false},
    {"get_mess_text", "mess.txt", false},
    {"fatal_crit", "critfail.txt", true},
    {"fatal_crit_args3", "critfail.txt", true},
    {"fatal_crit_args5", "critfail.txt", true},
    {"fatal_crit_args6", "critfail.txt", true},
    {"get_crit_text", "critfail.txt", false},
    {"show_ai_message", "aimess.txt", false},
    {"read_ai_message", "aimess.txt", false},
    {"ai_message", "aimess.txt", false},
}};

// One cited number at one call. A call that chooses between two numbers gives two of these with
// the same place and the same arguments.
struct citation {
  std::string where;
  const citation_pattern* pattern;
  int number;
  // Filled whenever a comma follows the number, whichever function is called. The citation test
  // looks at it just for the patterns marked as formatting.
  std::vector<std::string> arguments;  // after the number, for the formatting calls
};

// Source text with comments blanked out, string and character literals kept.
std::string strip_comments(const std::string& source) {
  // Copies the text in one pass and keeps every line end, including those inside block comments,
  // because find_citations counts them to give the line of a call.
  std::string out;
  out.reserve(source.size());
  std::size_t i = 0;
  while (i < source.size()) {
    char c = source[i];
    char next = i + 1 < source.size() ? source[i + 1] : '\0';
    if (c == '/' && next == '/') {
      while (i < source.size() && source[i] != '\n') ++i;
    } else if (c == '/' && next == '*') {
      i += 2;
      while (i + 1 < source.size() && !(source[i] == '*' && source[i + 1] == '/')) {
        if (source[i] == '\n') out += '\n';
        ++i;
      }
      i += 2;
      out += ' ';
    } else if (c == '"' || c == '\'') {
      out += c;
      ++i;
      while (i < source.size() && source[i] != c) {
        // A backslash is copied together with the character after it, so an escaped quote does not
        // end the literal early.
        if (source[i] == '\\' && i + 1 < source.size()) out += source[i++];
        out += source[i++];
      }
      if (i < source.size()) out += source[i++];
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string trim(const std::string& s) {
  auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

// Splits the arguments of a call that starts just after its "(" at depth 0; a lone braced
// list of values counts as its elements.
std::vector<std::string> split_arguments(const std::string& text, std::size_t start) {
  // Collects text until a comma or the closing bracket at depth 0. Brackets of all three kinds
  // share one depth count, so "f(a, b), c" gives the two arguments "f(a, b)" and "c".
  std::vector<std::string> args;
  std::string current;
  int depth = 0;
  for (std::size_t i = start; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"' || c == '\'') {
      // A quoted literal is taken whole, with escapes stepped over in pairs, so commas and
      // brackets inside it neither split the arguments nor change the depth: "a,b" stays one
      // value.
      std::size_t j = i + 1;
      while (j < text.size() && text[j] != c) j += text[j] == '\\' ? 2 : 1;
      current += text.substr(i, j - i + 1);
      i = j;
      continue;
    }
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') {
      if (depth == 0) {
        // An empty list gives no arguments, not one empty argument. Once a comma has been seen the
        // last piece is kept even when it is blank.
        if (!trim(current).empty() || !args.empty()) args.push_back(trim(current));
        break;
      }
      --depth;
    }
    if (c == ',' && depth == 0) {
      args.push_back(trim(current));
      current.clear();
      continue;
    }
    current += c;
  }
  if (args.size() == 1 && args[0].size() >= 2 && args[0].front() == '{' &&
      args[0].back() == '}') {
    // The added ")" stands for the call's own closing bracket. The last element is stored when
    // that bracket is met, so without it {label, n} would give label alone.
    std::string inner = args[0].substr(1, args[0].size() - 2) + ")";
    args = split_arguments(inner, 0);
  }
  return args;
}

// Message numbers the code names as constants ("constexpr int fatal_event_memory = 122;"),
// so a citation through a name is checked like one through a literal.
using named_numbers = std::map<std::string, int>;

// Takes one exact form: the words "constexpr int", a name, "=", decimal digits and ";". Anything
// else, such as a negative value or an expression, is passed over, and a citation through such a
// name is then not checked.
void collect_named_numbers(const std::string& source, named_numbers& names) {
  const std::string text = strip_comments(source);
  const std::string key = "constexpr int ";
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    std::size_t i = at + key.size();
    const std::size_t name_start = i;
    while (i < text.size() && is_name_char(text[i])) ++i;
    const std::string name = text.substr(name_start, i - name_start);
    while (i < text.size() && text[i] == ' ') ++i;
    if (name.empty() || i >= text.size() || text[i] != '=') continue;
    ++i;
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // The semicolon must follow the digits, so "constexpr int a = 5 + k;" is not recorded as 5.
    if (i == digits || i >= text.size() || text[i] != ';') continue;
    // Names from all the scanned sources share one map without regard to scope, and a later
    // definition replaces an earlier one. A name used for message numbers must therefore mean the
    // same number throughout the tree.
    names[name] = std::stoi(text.substr(digits, i - digits));
  }
}

// Reads a literal number or a known constant's name at `i`; `i` moves past it when it is one.
bool read_cited_number(const std::string& text, std::size_t& i, const named_numbers& names,
                       int& number) {
  // Digits are tried first, then a whole name. On failure `i` is left where it was, which
  // find_citations needs in order to read the same text again as the condition of a choice.
  std::size_t end = i;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end > i) {
    number = std::stoi(text.substr(i, end - i));
    i = end;
    return true;
  }
  while (end < text.size() && is_name_char(text[end])) ++end;
  // When no name starts here, as at a quote or a minus sign, the lookup is made with an empty
  // text. It finds nothing, since collect_named_numbers stores no empty name.
  const auto named = names.find(text.substr(i, end - i));
  if (named == names.end()) return false;  // neither a literal nor a known constant
  number = named->second;
  i = end;
  return true;
}

// The result is ordered by pattern first and by place in the text second, so citations of
// different functions do not come out in source order. Calls whose number can't be read are left
// out without a report, which also drops declarations such as "void show_error(int n);".
std::vector<citation> find_citations(const std::string& source, const std::string& where,
                                     const named_numbers& names) {
  std::vector<citation> found;
  std::string text = strip_comments(source);
  for (const auto& pattern : citation_patterns) {
    std::string call = pattern.call;
    for (std::size_t at = text.find(call); at != std::string::npos;
         at = text.find(call, at + 1)) {
      // The match must start a name of its own: "my_show_error(5)" contains "show_error" but is
      // another function.
      if (at > 0 && is_name_char(text[at - 1])) continue;
      std::size_t i = at + call.size();
      while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
      if (i >= text.size() || text[i] != '(') continue;
      ++i;
      while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
      std::vector<int> numbers;
      int number = 0;
      if (!read_cited_number(text, i, names, number)) {
        // A choice between two cited numbers ("flat ? fatal_a : fatal_b") cites both.
        while (i < text.size() && is_name_char(text[i])) ++i;
        while (i < text.size() && text[i] == ' ') ++i;
        // The condition of a choice is recognized when it is one bare name, as in "flat ? fatal_a
        // : fatal_b". A longer condition such as "x > 1 ? 5 : 6" ends here and is not counted as a
        // citation.
        if (i >= text.size() || text[i] != '?') continue;
        ++i;
        while (i < text.size() && text[i] == ' ') ++i;
        int second = 0;
        if (!read_cited_number(text, i, names, number)) continue;
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size() || text[i] != ':') continue;
        ++i;
        while (i < text.size() && text[i] == ' ') ++i;
        // Both numbers of a choice must be readable or neither is recorded, so "ok ? 5 :
        // unknown_name" gives no citation, not even for the 5.
        if (!read_cited_number(text, i, names, second)) continue;
        numbers.push_back(second);
      }
      numbers.insert(numbers.begin(), number);
      // After the number must come a comma or the closing bracket. In "show_error(5 + k)" the next
      // character is "+", so the 5 is only part of an expression and is not a citation.
      std::size_t after = i;
      while (after < text.size() && (text[after] == ' ' || text[after] == '\n')) ++after;
      if (after >= text.size() || (text[after] != ',' && text[after] != ')')) continue;
      for (int cited : numbers) {
        citation c;
        // The line is one more than the number of line ends before the call. It agrees with the
        // source file because strip_comments keeps the line ends of the comments it removes.
        c.where = where + ":" + std::to_string(1 + std::count(text.begin(),
                                                              text.begin() + static_cast<long>(at),
                                                              '\n'));
        c.pattern = &pattern;
        c.number = cited;
        if (text[after] == ',') c.arguments = split_arguments(text, after + 1);
        found.push_back(std::move(c));
      }
    }
  }
  return found;
}

// Works in two passes over the .cpp and .h files below the source folder. Constants are gathered
// from every file before any call is looked at, since a constant in a header may be cited from a
// file that the directory walk reached earlier.
std::vector<citation> scan_source_tree() {
  std::vector<std::pair<std::string, std::string>> sources;  // (where, text)
  fs::path root = IV_SOURCE_DIR;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    sources.emplace_back(fs::relative(entry.path(), root).string(), std::move(source));
  }
  named_numbers names;
  for (const auto& [where, source] : sources) collect_named_numbers(source, names);
  std::vector<citation> all;
  for (const auto& [where, source] : sources) {
    auto found = find_citations(source, where, names);
    all.insert(all.end(), found.begin(), found.end());
  }
  return all;
}

// The type a literal argument shows, or '?' when it is not a literal.
char literal_kind(const std::string& arg) {
  // Recognizes string literals and plain decimal integers with an optional minus sign. Variables,
  // calls and expressions give '?', and the citation test makes no judgement on their type.
  if (!arg.empty() && arg.front() == '"') return 's';
  if (arg.empty()) return '?';
  std::size_t i = arg.front() == '-' ? 1 : 0;
  // The size check comes first because all_of is true for an empty range: a lone "-" would
  // otherwise count as an integer.
  if (i < arg.size() && std::all_of(arg.begin() + static_cast<long>(i), arg.end(),
                                    [](char c) { return c >= '0' && c <= '9'; }))
    return 'd';
  return '?';
}

// ---------------------------------------------------------------------------------------------

class TextFiles : public ::testing::Test {
 protected:
  // Each file is read once per process, and a missing one is remembered as missing. The references
  // stay valid while other files are added, because std::map does not move its entries, so a test
  // may hold two files at once.
  static const text_file& file(const std::string& name) {
    static std::map<std::string, text_file> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, read_text_file(name)).first;
    return it->second;
  }
};

TEST_F(TextFiles, EveryFileIsPlainAsciiWithinItsReadersLimits) {
  for (const auto& limits : text_files) {
    SCOPED_TRACE(limits.name);
    const auto& f = file(limits.name);
    ASSERT_TRUE(f.found) << "missing from " << data_dir();
    EXPECT_EQ(f.lines.size(), limits.lines);
    ASSERT_FALSE(f.bytes.empty());
    // Looks at the raw bytes because read_text_file accepts a last line without its line end.
    EXPECT_EQ(f.bytes.back(), '\n') << "the last line has no line end";
    for (std::size_t i = 0; i < f.lines.size(); ++i) {
      const std::string& line = f.lines[i];
      SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + line);
      EXPECT_LE(line.size(), limits.reader_max) << "the reader would split this line";
      EXPECT_LE(line.size(), limits.display_max) << "too long for where it is shown";
      for (char c : line) {
        auto code = static_cast<unsigned char>(c);
        EXPECT_TRUE(code >= 32 && code <= 126) << "byte " << int(code) << " is not printable";
      }
    }
  }
}

TEST_F(TextFiles, NumberedLinesHoldTextAndGapsHoldThePlaceholder) {
  for (const auto& numbered : numbered_files()) {
    SCOPED_TRACE(numbered.name);
    const auto& f = file(numbered.name);
    ASSERT_TRUE(f.found);
    // Must hold before the loop, which uses the message number less one as an index into the
    // lines.
    ASSERT_EQ(f.lines.size(), static_cast<std::size_t>(numbered.count));
    for (int n = 1; n <= numbered.count; ++n) {
      const std::string& line = f.lines[static_cast<std::size_t>(n - 1)];
      SCOPED_TRACE("number " + std::to_string(n) + ": " + line);
      if (is_unused(numbered, n)) {
        EXPECT_EQ(line, numbered.placeholder);
      } else {
        EXPECT_NE(line, numbered.placeholder) << "a cited number holds the placeholder";
        EXPECT_NE(trim(line), "") << "a cited number is blank";
      }
    }
  }
}

TEST_F(TextFiles, FatalFormatsTakeExactlyTheValuesTheirSitesPass) {
  const auto& f = file("critfail.txt");
  ASSERT_TRUE(f.found);
  for (std::size_t i = 0; i < f.lines.size(); ++i) {
    int n = static_cast<int>(i) + 1;
    const std::string& line = f.lines[i];
    SCOPED_TRACE("fatal error " + std::to_string(n) + ": " + line);
    conversions found = parse_conversions(line);
    EXPECT_FALSE(found.stray) << "a \"%\" that is neither %d, %s nor %%";
    const fatal_format* format = find_fatal_format(n);
    if (!format) {
      // A line without a row in the format table may not hold even a "%%".
      EXPECT_EQ(line.find('%'), std::string::npos) << "its site passes no values";
      continue;
    }
    EXPECT_EQ(found.kinds, shown_arguments(*format));
    // Takes the conversions out of the line length and puts the longest values in. Each "%d" or
    // "%s" is two characters that vanish, and each "%%" shrinks to one. A 30-character line with
    // one "%s" filled by "Lebanon-Syria" comes to 30 - 2 + 13 = 41.
    std::size_t formatted = line.size() - 2 * found.kinds.size() -
                            static_cast<std::size_t>(found.literal_percents);
    for (std::size_t a = 0; a < found.kinds.size() && a < format->worst_case.size(); ++a)
      formatted += format->worst_case[a].size();
    EXPECT_LE(formatted, 100u) << "the formatted text passes 100 characters";
  }
}

// A missing file has no lines and passes here; the limits test is the one that reports it.
TEST_F(TextFiles, NoPercentSignOutsideTheFatalFormats) {
  for (const auto& limits : text_files) {
    if (std::string(limits.name) == "critfail.txt") continue;
    SCOPED_TRACE(limits.name);
    const auto& f = file(limits.name);
    for (std::size_t i = 0; i < f.lines.size(); ++i)
      EXPECT_EQ(f.lines[i].find('%'), std::string::npos) << "line " << i + 1 << ": "
                                                         << f.lines[i];
  }
}

TEST_F(TextFiles, VictorySectionsAreFoundByTheirKeysAndShowTwentyFiveLines) {
  const auto& f = file("vic_cond.txt");
  ASSERT_TRUE(f.found);
  const std::string keys = "2345678";
  for (std::size_t k = 0; k < keys.size(); ++k) {
    SCOPED_TRACE(std::string("section ") + keys[k]);
    // The page's search: the first line whose first character is the key.
    auto key_line = std::find_if(f.lines.begin(), f.lines.end(), [&](const std::string& l) {
      return !l.empty() && l[0] == keys[k];
    });
    ASSERT_NE(key_line, f.lines.end()) << "no key line";
    auto index = static_cast<std::size_t>(key_line - f.lines.begin());
    // The first section starts at index 0, so key '4', the third, must be at index 52, and the
    // last key '8' at 156 with its 25 lines ending at 181, the last of the file's 182.
    EXPECT_EQ(index, k * 26) << "sections stand in key order, 26 lines each";
    EXPECT_EQ(*key_line, std::string(1, keys[k])) << "the key line holds the key alone";
    ASSERT_LE(index + 25, f.lines.size() - 1) << "fewer than 25 lines follow the key";
    for (std::size_t i = index + 1; i <= index + 25; ++i) {
      const std::string& line = f.lines[i];
      // The search goes by the first character alone, so a text line that begins with a digit
      // could be taken for the key of a later section.
      EXPECT_FALSE(!line.empty() && line[0] >= '0' && line[0] <= '9')
          << "line " << i + 1 << " starts with a digit: " << line;
    }
    // Passes over the last section: with 182 lines its index plus 26 is 182, which is past the
    // end, and there is no next key to compare.
    if (index + 26 < f.lines.size()) {
      EXPECT_EQ(f.lines[index + 26], std::string(1, keys[k + 1]))
          << "the 26th line after a key must be the next key";
    }
  }
}

// The set-up refusals name the counters the restriction counts ("2-3 infantry"): the names
// must be those of the counters in the force-pool slots the rule looks at.
TEST_F(TextFiles, SetUpRefusalsNameTheCountersTheRulesCount) {
  // The number of the refusal in error.txt, counted from 1. Group numbers also count from 1, while
  // slots count from 0 within the group.
  struct named_slots {
    int error;
    int group;               // counter group of the nation
    std::vector<int> slots;  // in the order the text names them
  };
  const std::vector<named_slots> refusals = {
      {164, 1, {0}}, {165, 1, {0}},                                   // France
      {166, 2, {2}}, {168, 2, {2}}, {169, 2, {2, 5}},                 // Britain
      {171, 4, {2}}, {172, 4, {5}}, {173, 4, {3}},                    // USSR
      {174, 6, {3}}, {175, 6, {3}},                                   // Italy
  };
  std::ifstream in(data_dir() / "counter.bin", std::ios::binary);
  ASSERT_TRUE(in) << "counter.bin is missing from " << data_dir();
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  game::counter_groups_image groups;
  ASSERT_EQ(game::parse_counter_file(bytes, groups).fault, game::counter_fault::none);
  const auto& errors = file("error.txt");
  ASSERT_TRUE(errors.found);

  for (const auto& refusal : refusals) {
    const std::string& line = errors.lines[static_cast<std::size_t>(refusal.error - 1)];
    SCOPED_TRACE("error " + std::to_string(refusal.error) + ": " + line);
    std::vector<std::string> named;  // each "f-m infantry" or "f-m armor" of the text
    for (std::size_t at = 0; at + 2 < line.size(); ++at) {
      bool digits = line[at] >= '0' && line[at] <= '9' && line[at + 1] == '-' &&
                    line[at + 2] >= '0' && line[at + 2] <= '9';
      // The size must stand at the start of the line or after a space. In "12-3" the part "2-3"
      // has the right form, but the digit before it rules it out.
      if (!digits || (at > 0 && line[at - 1] != ' ')) continue;
      std::istringstream words(line.substr(at));
      std::string size, kind;
      // Reads up to the next blank, so punctuation directly after the word stays attached: "2-3
      // infantry," would give "infantry," and fail the comparison.
      words >> size >> kind;
      named.push_back(size + " " + kind);
    }
    ASSERT_EQ(named.size(), refusal.slots.size());
    const auto& group = groups[static_cast<std::size_t>(refusal.group - 1)];
    for (std::size_t i = 0; i < named.size(); ++i) {
      auto slot = static_cast<std::size_t>(refusal.slots[i]);
      ASSERT_LT(slot, group.size());
      const auto& counter = group[slot];
      ASSERT_EQ(counter.kind, game::kind_ground);
      std::string kind = counter.ground_class == 1   ? "infantry"
                         : counter.ground_class == 2 ? "armor"
                                                     : "other";
      EXPECT_EQ(named[i], std::to_string(counter.factors) + "-" +
                              std::to_string(counter.movement) + " " + kind)
          << "slot " << slot << " of group " << refusal.group;
    }
  }
}

// The season and year of a game turn: turn 0 is Spring 1939.
std::string turn_name(int turn) {
  static const std::array<const char*, 4> seasons = {"Spring", "Summer", "Fall", "Winter"};
  // Four turns make a year. Turn 13 has remainder 1 and quotient 3, which is "Summer 1942", and
  // turn 28 is "Spring 1946".
  return std::string(seasons[static_cast<std::size_t>(turn % 4)]) + " " +
         std::to_string(1939 + turn / 4);
}

// The victory page names the last game turn of its scenario; it must be the one the
// scenario file ends on (the game also ends after turn 28 in any scenario).
TEST_F(TextFiles, VictorySectionsNameTheLastTurnOfTheirScenario) {
  struct scenario_sections {
    const char* file;
    std::string keys;
  };
  // Each key is a section of vic_cond.txt. Two keys with one file mean that both sections must
  // name the same last turn.
  const std::array<scenario_sections, 4> scenarios = {{
      {"39scen.bin", "23"},
      {"42scen.bin", "45"},
      {"44scen.bin", "6"},
      {"campscen.bin", "78"},
  }};
  const auto& f = file("vic_cond.txt");
  ASSERT_TRUE(f.found);
  std::vector<std::string> missing;
  for (const auto& scenario : scenarios) {
    SCOPED_TRACE(scenario.file);
    std::ifstream in(data_dir() / scenario.file, std::ios::binary);
    std::array<unsigned char, 4> head{};
    // A file shorter than four bytes is treated like a missing one. Either is noted, and the
    // remaining scenarios are still checked.
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) {
      missing.push_back(scenario.file);
      continue;
    }
    // The second little-endian int16 of a scenario file is its last game turn.
    int last_turn = static_cast<std::int16_t>(head[2] | (head[3] << 8));
    // The turn is held to 28 before it is named, so a scenario file with a later last turn still
    // expects "after the Spring 1946 game turn".
    std::string expected = "after the " + turn_name(std::min(last_turn, 28)) + " game turn";
    for (char key : scenario.keys) {
      SCOPED_TRACE(std::string("section ") + key);
      auto key_line = std::find(f.lines.begin(), f.lines.end(), std::string(1, key));
      ASSERT_NE(key_line, f.lines.end());
      // The lines are trimmed and joined with single spaces, so the phrase is found even when the
      // page breaks it across two lines.
      std::string text;
      for (auto it = key_line + 1; it != f.lines.end() && it <= key_line + 25; ++it)
        text += trim(*it) + " ";
      EXPECT_TRUE(text.find(expected) != std::string::npos) << "expected \"" << expected << "\"";
    }
  }
  // The skip comes after the loop, so the files that are present have been checked by then.
  if (!missing.empty()) {
    std::string list;
    for (const auto& m : missing) list += " " + m;
    GTEST_SKIP() << "not in the data set yet:" << list;
  }
}

TEST_F(TextFiles, PhaseNamesMatchTheirIndexFile) {
  const auto& index = file("numphase.txt");
  const auto& names = file("phasenam.txt");
  ASSERT_TRUE(index.found);
  ASSERT_TRUE(names.found);
  ASSERT_FALSE(index.lines.empty());
  int count = 0;
  ASSERT_TRUE(std::istringstream(index.lines[0]) >> count);
  ASSERT_TRUE(count >= 1 && count <= 255) << count;
  // The first line holds the count, so entry i stands on line index i + 1 of numphase.txt and its
  // name on line index i of phasenam.txt. The two lengths are asserted because the loop below
  // indexes both files by the count.
  ASSERT_EQ(index.lines.size(), static_cast<std::size_t>(count) + 1);
  ASSERT_EQ(names.lines.size(), static_cast<std::size_t>(count));

  std::map<std::pair<int, int>, int> entry_of;  // (phase, step) -> entry, the last one wins
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i) + ": " + index.lines[i + 1]);
    std::istringstream in(index.lines[static_cast<std::size_t>(i) + 1]);
    int phase = -1, step = -1;
    ASSERT_TRUE(in >> phase >> step);
    EXPECT_TRUE(phase >= 0 && phase <= 19);
    EXPECT_TRUE(step >= 0 && step <= 24);
    entry_of[{phase, step}] = i;
    const std::string& name = names.lines[static_cast<std::size_t>(i)];
    if (i == 0) {
      EXPECT_EQ(phase, 0);
      EXPECT_EQ(step, 0);
      EXPECT_EQ(name, "") << "name 0 is the empty default";
    } else {
      EXPECT_NE(name, "");
      EXPECT_TRUE(std::none_of(name.begin(), name.end(), [](char c) {
        return c >= 'a' && c <= 'z';
      })) << "phase names are upper case like the titles the code sets: " << name;
    }
  }
  // A step without an entry falls back to its phase's step-0 name.
  for (int phase = 1; phase <= 10; ++phase)
    EXPECT_TRUE(entry_of.count({phase, 0})) << "phase " << phase << " has no step-0 entry";

  // Steps whose title the code also sets itself carry the same words in the file.
  const std::vector<std::pair<std::pair<int, int>, std::string>> fixed_titles = {
      {{6, 0}, "MURMANSK MOVEMENT"},
      {{6, 5}, "CHECK SUPPLY"},
      {{7, 19}, "ATTRITION COMBAT"},
      {{7, 20}, "ATTRITION COMBAT"},
      {{8, 1}, "BUILD UNITS PHASE"},
  };
  for (const auto& [pair, title] : fixed_titles) {
    SCOPED_TRACE(title);
    // Must come before the lookup by [] below, which would add a missing pair with entry 0 and so
    // compare the title with the empty default name.
    ASSERT_TRUE(entry_of.count(pair));
    EXPECT_EQ(names.lines[static_cast<std::size_t>(entry_of[pair])], title);
  }
}

TEST_F(TextFiles, AreaAndNationNamesFitTheirReaders) {
  struct names_limits {
    const char* name;
    std::size_t max;
    bool required;
  };
  // The nation names files belong to the counter data and may not be built yet.
  const std::array<names_limits, 3> files = {{
      {"ainames.txt", 23, true},
      {"names.txt", 13, false},
      {"names2.txt", 15, false},
  }};
  for (const auto& limits : files) {
    SCOPED_TRACE(limits.name);
    const auto& f = file(limits.name);
    // A missing optional file is passed over, but once it is present it must meet the same rules
    // as the required one.
    if (!f.found && !limits.required) continue;
    ASSERT_TRUE(f.found);
    EXPECT_EQ(f.lines.size(), 42u);
    for (std::size_t k = 0; k < f.lines.size(); ++k) {
      EXPECT_LE(f.lines[k].size(), limits.max) << "name " << k + 1 << ": " << f.lines[k];
      EXPECT_NE(trim(f.lines[k]), "") << "name " << k + 1 << " is blank";
      // Trimming must change nothing, so a space or a stray CR at either end of a name fails here.
      EXPECT_EQ(trim(f.lines[k]), f.lines[k]) << "name " << k + 1 << " has outer spaces";
    }
  }
}

// Pixel limits of the places where the texts are drawn, in the data set's own fonts.
TEST_F(TextFiles, TextsFitThePixelWidthsOfTheirFonts) {
  struct pixel_limit {
    const char* file;
    const char* font;
    int max;
    // Its width counts against the limit: the 85 pixels for names.txt must hold "Controller: " and
    // the name together.
    const char* prefix;  // drawn before the text on the same line
    // Whole lines that are exempt from the limit. The match is exact, so a changed spelling of
    // such a name is measured again.
    std::vector<std::string> accepted;
  };
  const std::vector<pixel_limit> limits = {
      {"error.txt", "clasic12.fgf", 620, "", {}},
      {"mess.txt", "clasic12.fgf", 620, "", {}},
      {"aimess.txt", "message.fgf", 600, "", {}},
      {"phasenam.txt", "small11.fgf", 137, "", {}},
      {"vic_cond.txt", "block05.fgf", 219, "", {}},
      // The hex panel's column; two names the program's own texts also use run over it.
      {"names.txt", "small11.fgf", 85, "Controller: ", {"United States", "Lebanon-Syria"}},
  };
  std::vector<std::string> missing;
  for (const auto& limit : limits) {
    SCOPED_TRACE(std::string(limit.file) + " in " + limit.font);
    auto font = load_font(limit.font);
    const auto& f = file(limit.file);
    if (!font || !f.found) {
      // A font that could not be loaded is named first, even when the text file is missing too.
      // The other rows are still measured before the test is skipped.
      missing.push_back(!font ? limit.font : limit.file);
      continue;
    }
    for (std::size_t i = 0; i < f.lines.size(); ++i) {
      const std::string& line = f.lines[i];
      if (std::find(limit.accepted.begin(), limit.accepted.end(), line) != limit.accepted.end())
        continue;
      EXPECT_LE(text_width(*font, limit.prefix + line), limit.max)
          << "line " << i + 1 << ": " << line;
    }
  }
  if (!missing.empty()) {
    std::string list;
    for (const auto& m : missing) list += " " + m;
    GTEST_SKIP() << "not in the data set yet:" << list;
  }
}

// ---------------------------------------------------------------------------------------------
// Numbers the game's code cites.

TEST(TextCitations, ScannerFindsLiteralCitationsAndTheirValues) {
  struct scan_case {
    const char* source;
    std::vector<std::pair<std::string, int>> expected;  // call and number
    // One count for each citation, in the order find_citations returns them, which follows the
    // pattern table and not necessarily the source text.
    std::vector<std::size_t> argument_counts;
  };
  // Covers the forms that must be found (blanks around the bracket, a braced value list, a named
  // constant, a choice) and those that must be passed over (comments, longer names, expressions,
  // declarations, unknown names). A new form of citation should get a case here as well as its
  // pattern.
  const std::vector<scan_case> cases = {
      {"show_error(12);", {{"show_error", 12}}, {0}},
      {"if (x) show_error ( 7 );", {{"show_error", 7}}, {0}},
      {"show_mess_line(31); show_ai_message(96);",
       {{"show_mess_line", 31}, {"show_ai_message", 96}}, {0, 0}},
      {"fatal_crit_args3(10, name, 0, 0);", {{"fatal_crit_args3", 10}}, {3}},
      {"fatal_crit(28, {label, nation_text(n), \"a,b\"});", {{"fatal_crit", 28}}, {3}},
      {"fatal_crit(11);", {{"fatal_crit", 11}}, {0}},
      {"// show_error(99);\n/* show_mess_line(98); */ x;", {}, {}},
      {"my_show_error(5); show_error(n); show_error(5 + k);", {}, {}},
      {"void show_error(int n);", {}, {}},
      {"constexpr int fatal_queue_memory = 77;\nif (!e) fatal_crit(fatal_queue_memory);",
       {{"fatal_crit", 77}}, {0}},
      {"show_error(unknown_name);", {}, {}},
      {"constexpr int fatal_a = 32;\nconstexpr int fatal_b = 33;\n"
       "fatal_crit(flat ? fatal_a : fatal_b);",
       {{"fatal_crit", 32}, {"fatal_crit", 33}}, {0, 0}},
      {"refuse_numbered(164, c, r); get_mess_text(12);",
       {{"refuse_numbered", 164}, {"get_mess_text", 12}}, {2, 0}},
      {"show_error(ok ? 5 : unknown_name);", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    named_numbers names;
    collect_named_numbers(c.source, names);
    auto found = find_citations(c.source, "case", names);
    ASSERT_EQ(found.size(), c.expected.size());
    std::vector<std::pair<std::string, int>> got;
    for (const auto& f : found) got.emplace_back(f.pattern->call, f.number);
    // Both sides are sorted because the scanner groups its finds by pattern, so a case may list
    // its calls in any order.
    std::sort(got.begin(), got.end());
    auto expected = c.expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
    for (std::size_t i = 0; i < found.size() && i < c.argument_counts.size(); ++i)
      EXPECT_EQ(found[i].arguments.size(), c.argument_counts[i]);
  }
}

TEST_F(TextFiles, EveryNumberTheCodeCitesHasItsLine) {
  auto citations = scan_source_tree();
  for (const auto& c : citations) {
    SCOPED_TRACE(c.where + ": " + c.pattern->call + "(" + std::to_string(c.number) + ")");
    const numbered_file* numbered = find_numbered_file(c.pattern->file);
    const auto& f = file(c.pattern->file);
    ASSERT_NE(numbered, nullptr);
    ASSERT_TRUE(f.found) << c.pattern->file << " is missing from " << data_dir();
    if (c.number < 1 || c.number > numbered->count) {
      ADD_FAILURE() << c.pattern->file << " has no line " << c.number;
      // Goes on to the next citation, since a number outside the file cannot be used as a line
      // index below.
      continue;
    }
    EXPECT_FALSE(is_unused(*numbered, c.number))
        << "line " << c.number << " of " << c.pattern->file << " is a placeholder";
    if (!c.pattern->formats) continue;

    conversions kinds = parse_conversions(f.lines[static_cast<std::size_t>(c.number - 1)]);
    // A formatting call without values, such as "fatal_crit(11);", is right only for a line that
    // takes none.
    if (c.arguments.empty()) {
      EXPECT_EQ(kinds.kinds, "") << "the line takes values this site does not pass";
      continue;
    }
    EXPECT_NE(find_fatal_format(c.number), nullptr)
        << "this site passes values: add its row to the format table";
    // More values than conversions are accepted because some sites pass trailing zeros:
    // "fatal_crit_args3(10, name, 0, 0)" passes three values to a line that shows one text.
    EXPECT_GE(c.arguments.size(), kinds.kinds.size()) << "the site passes too few values";
    for (std::size_t a = 0; a < c.arguments.size() && a < kinds.kinds.size(); ++a) {
      char kind = literal_kind(c.arguments[a]);
      // Judges just the arguments whose type can be seen in the source. A string literal where the
      // line has "%d" fails, while a variable in the same place is let through.
      if (kind != '?') {
        EXPECT_EQ(kind, kinds.kinds[a]) << "value " << a + 1 << ": " << c.arguments[a];
      }
    }
  }
}

}  // namespace
