// Builds the computer opponent's hex-list files of the data set from the readable sources
// in assets/ai: one source per area ("areaNN.txt") and one of the sea fronts. Every hex is
// written by its printed name; the output holds "col row" lines, LF, nothing else. A name
// that cannot be read, a hex off the built map, an unknown or repeated section is refused
// with the file and line.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "data/geometry.h"
#include "data/map_file.h"
#include "data/state.h"

namespace {

namespace fs = std::filesystem;

// Turns hand-written hex lists into the "col row" text files of the data set. main parses the map,
// then hands the sea-front source and the 42 area sources one at a time to build_source, which
// looks up section heads in the table from section_table and gathers the converted lines in a map
// keyed by output file name. Writing starts only after the sources have all parsed and each table
// row has its section, so a refused source leaves the output directory untouched. The first
// refusal ends the run.
struct section_file {
  int area;  // 0: the sea-front source
  const char* section;
  std::string output;
};

// Every section a source may hold and the file it becomes.
std::vector<section_file> section_table() {
  std::vector<section_file> t;
  // Three lists for each of 42 areas make 126 rows and the special ones below add 11, so a
  // complete run writes 137 files.
  for (int a = 1; a <= 42; ++a) {
    t.push_back({a, "minimum", "mops" + std::to_string(a) + ".txt"});
    t.push_back({a, "armor", "Aops" + std::to_string(a) + ".txt"});
    t.push_back({a, "infantry", "Iops" + std::to_string(a) + ".txt"});
  }
  // Rows with the same area share one source file: area 1 must give six sections, area 39 four and
  // area 40 six.
  t.push_back({1, "minimum liberation", "mFRANCE.txt"});
  t.push_back({1, "armor liberation", "afrance.txt"});
  t.push_back({1, "infantry liberation", "IFRANCE.txt"});
  t.push_back({39, "infantry from turn 16", "IEASTEUR.txt"});
  t.push_back({40, "minimum vichy", "mvichy.txt"});
  t.push_back({40, "armor vichy", "avichy.txt"});
  t.push_back({40, "infantry vichy", "Ivichy.txt"});
  t.push_back({0, "west", "pwest.txt"});
  t.push_back({0, "baltic", "pbalt.txt"});
  t.push_back({0, "mediterranean", "pmed.txt"});
  t.push_back({0, "black sea", "pblack.txt"});
  return t;
}

// The carriage return counts as blank, so sources with CRLF line ends read like those with LF. An
// all-blank string gives "", which build_source skips.
std::string trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

bool refuse(const std::string& file, int line, const std::string& what) {
  std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, what.c_str());
  return false;
}

// A printed name such as "O22" or "DD17" to its hex.
bool read_hex_name(const std::string& text, int& col, int& row) {
  std::size_t i = 0;
  while (i < text.size() && text[i] >= 'A' && text[i] <= 'Z') ++i;
  if (i == 0 || i > 2 || i == text.size()) return false;
  // A second letter must repeat the first: "DD17" splits into "DD" and "17", while "AB3" is
  // refused.
  if (i == 2 && text[0] != text[1]) return false;
  const std::string letters = text.substr(0, i);
  const std::string number = text.substr(i);
  if (number.find_first_not_of("0123456789") != std::string::npos || number.size() > 2)
    return false;
  // The call takes row before col, the reverse of this function's own parameters.
  return game::hex_name_to_rowcol(letters.c_str(), number.c_str(), row, col);
}

bool build_source(const fs::path& path, int area, const std::vector<section_file>& table,
                  std::map<std::string, std::string>& outputs) {
  std::ifstream in(path);
  const std::string file = path.filename().string();
  if (!in) return refuse(file, 0, "cannot be read");
  std::string text;
  // Points into the caller's table, which must not change while the source is read. Null means no
  // section is open yet.
  const section_file* current = nullptr;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Without a '#', find gives npos and substr keeps the whole line.
    const std::string body = trim(line.substr(0, line.find('#')));
    if (body.empty()) continue;
    if (body.front() == '[') {
      if (body.back() != ']') return refuse(file, number, "a section head ends with ']'");
      const std::string head = body.substr(1, body.size() - 2);
      // Cleared first, so that an unknown head is refused instead of leaving the previous section
      // open.
      current = nullptr;
      for (const section_file& s : table) {
        if (s.area == area && head == s.section) current = &s;
      }
      if (current == nullptr) return refuse(file, number, "unknown section [" + head + "]");
      if (outputs.count(current->output) != 0) {
        return refuse(file, number, "section [" + head + "] given twice");
      }
      // The empty entry marks the section as given. A section without hexes therefore passes the
      // check in main and becomes an empty file.
      outputs[current->output] = "";
      continue;
    }
    if (current == nullptr) return refuse(file, number, "a hex before the first section");
    if (body.find_first_of(" \t") != std::string::npos) {
      return refuse(file, number, "one hex a line: '" + body + "'");
    }
    int col = 0;
    int row = 0;
    if (!read_hex_name(body, col, row))
      return refuse(file, number, "not a hex name: '" + body + "'");
    if (game::is_valid_hex(col, row) == 0) return refuse(file, number, body + " is off the map");
    // Source order is kept, and a hex named twice is written twice.
    outputs[current->output] += std::to_string(col) + " " + std::to_string(row) + "\n";
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string sources;
  std::string map_path;
  std::string out;
  // Options come in pairs. An unknown one is skipped with its value, and a last word without a
  // partner is not looked at.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--sources") == 0)
      sources = argv[i + 1];
    else if (std::strcmp(argv[i], "--map") == 0)
      map_path = argv[i + 1];
    else if (std::strcmp(argv[i], "--out") == 0)
      out = argv[i + 1];
  }
  if (sources.empty() || map_path.empty() || out.empty()) {
    std::fprintf(stderr, "usage: ai_lists_builder --sources DIR --map binmap.bin --out DIR\n");
    return 2;
  }
  std::ifstream map_in(map_path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(map_in)), {});
  // Fills game::hex_map before any source is read.
  if (game::parse_binmap(bytes, game::hex_map).fault != game::map_fault::none) {
    std::fprintf(stderr, "%s: not a map file\n", map_path.c_str());
    return 1;
  }
  const std::vector<section_file> table = section_table();
  std::map<std::string, std::string> outputs;
  bool ok = true;
  for (int area = 0; area <= 42 && ok; ++area) {
    char name[32];
    if (area == 0)
      std::snprintf(name, sizeof name, "sea_fronts.txt");
    else
      std::snprintf(name, sizeof name, "area%02d.txt", area);
    const fs::path path = fs::path(sources) / name;
    if (!fs::exists(path)) {
      std::fprintf(stderr, "%s: missing source\n", path.string().c_str());
      return 1;
    }
    ok = build_source(path, area, table, outputs);
  }
  if (!ok) return 1;
  // Catches sections that no source gave, which build_source cannot see because it only meets the
  // heads that are there.
  for (const section_file& s : table) {
    if (outputs.count(s.output) == 0) {
      std::fprintf(stderr, "no section [%s] for %s\n", s.section, s.output.c_str());
      return 1;
    }
  }
  fs::create_directories(out);
  for (const auto& [file, content] : outputs) {
    std::ofstream o(fs::path(out) / file, std::ios::binary | std::ios::trunc);
    o << content;
    if (!o) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
