// Builds "names.txt" and "names2.txt" from the nation table, the one source of nation names.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void die(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
  std::exit(1);
}

// Strips spaces only: a tab or carriage return stays in the text, and check_text then refuses it
// in a name. A text of nothing but spaces comes back empty.
std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Returns one field more than there are bars, keeping empty ones: "a||b" gives "a", "" and "b".
// For the last field bar is npos, and the huge length makes substr take the rest of the line.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const auto bar = line.find('|', start);
    out.push_back(trim(line.substr(start, bar - start)));
    if (bar == std::string::npos) return out;
    start = bar + 1;
  }
}

// The game reads at most 14 and 16 characters a line, line end included: a longer name
// would shift every later nation by one line.
void check_text(const std::string& where, const std::string& text, std::size_t max) {
  if (text.empty() || text.size() > max) {
    die(where, "'" + text + "' must have 1.." + std::to_string(max) + " characters");
  }
  for (char c : text) {
    // Where char is signed, bytes above 127 are negative and fail the first test; where it is
    // unsigned, the second one catches them.
    if (c < 32 || c > 126) die(where, "only printable ASCII");
  }
}

void write_lines(const std::string& path, const std::vector<std::string>& lines) {
  const std::string temp = path + ".tmp";
  {
    // Binary mode keeps each line end a single byte, which the length limits count on. The inner
    // block closes the file before it is renamed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    for (const auto& line : lines) out << line << '\n';
    if (!out) die(temp, "cannot write");
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) die(path, "cannot rename into place");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: build_names NATIONS_TXT OUT_DIR\n");
    return 2;
  }
  const std::string source = argv[1];
  std::ifstream in(source);
  if (!in) die(source, "cannot open");
  std::vector<std::string> names, adjectives;
  std::string line;
  // The nation number the next record must carry; after nation 42 it stands at 43.
  int expected = 0;
  for (int number = 1; std::getline(in, line); ++number) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    if (trim(line).empty()) continue;
    const std::string where = source + ":" + std::to_string(number);
    const auto f = fields(line);
    if (f.size() != 10) die(where, "expected ten fields");
    // Compared as text, so "07" is refused where "7" is expected. A record for nation 43 would
    // still pass here, but it raises expected to 44 and fails the check after the loop.
    if (f[0] != std::to_string(expected)) die(where, "nations are listed 0..42 in order");
    ++expected;
    if (f[0] == "0") continue;  // nation 0 has no line in the name files
    // The limits are the game's 14 and 16 less one character for the line end that write_lines
    // adds.
    check_text(where, f[8], 13);
    check_text(where, f[9], 15);
    names.push_back(f[8]);
    adjectives.push_back(f[9]);
  }
  if (expected != 43) die(source, "needs nations 0..42");
  // Nothing is written until the whole source has been accepted. Line N of either file belongs to
  // nation N, as nation 0 was left out.
  write_lines(std::string(argv[2]) + "/names.txt", names);
  write_lines(std::string(argv[2]) + "/names2.txt", adjectives);
  return 0;
}
