// Builds the four scenario files of the data set from their readable sources.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/scenario_file.h"

namespace {

using game::scenario_file;

[[noreturn]] void die(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
  std::exit(1);
}

std::vector<std::string> read_lines(const std::string& path) {
  std::ifstream in(path);
  if (!in) die(path, "cannot open");
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    // Lines emptied by a comment are kept, so that index + 1 is still the line number in the
    // source when an error is reported.
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> split(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// Parses one source, reporting errors as "file:line: ...".
class source_parser {
 public:
  // Keeps a reference to out, which must outlive the parser. Records are appended at the counts
  // already in out, so it should be handed a fresh scenario_file.
  source_parser(std::string path, scenario_file& out) : path_(std::move(path)), out_(out) {}

  // The first word of a line picks the branch, which then takes its words in order through word().
  // Only rec_ links one line to another: pool, set0 and set lines fill the record opened by the
  // latest nation line, so they must come after it.
  void parse(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      line_ = static_cast<int>(i + 1);
      words_ = split(lines[i]);
      next_ = 0;
      if (words_.empty()) continue;
      const std::string key = word();
      if (key == "turns") {
        out_.turn_number = number(1, 32);
        out_.last_turn = number(1, 32);
      } else if (key == "setup") {
        // Takes "nation:order" words up to the line's end: "7:3" is stored as {7, 3}. A further
        // setup line adds to the same list.
        while (more()) {
          if (out_.setup_count == game::scenario_max_setup_entries) fail("too many set-up entries");
          auto [nation, order] = pair(':', 1, 42, 1, 22);
          out_.setup[static_cast<std::size_t>(out_.setup_count++)] = {nation, order};
        }
      } else if (key == "brps") {
        // Fills the bases of nations 1..6 at indices 0..5; read_minor_brps fills the rest of the
        // array.
        for (int n = 0; n < 6; ++n) out_.brp_base[static_cast<std::size_t>(n)] = number(0, 1000);
      } else if (key == "growth") {
        out_.growth_count = 6;
        for (int n = 0; n < 6; ++n) out_.growth_rate[static_cast<std::size_t>(n)] = number(0, 60);
      } else if (key == "war") {
        if (out_.war_count == game::scenario_max_war_records) fail("too many war records");
        auto& war = out_.wars[static_cast<std::size_t>(out_.war_count++)];
        std::string head = word();
        // The colon must touch the number: "war 3: 1 2" gives nation 3 the enemies 1 and 2, while
        // "war 3 : 1" fails because the head is just "3".
        if (head.empty() || head.back() != ':') fail("expected 'N:' after war");
        head.pop_back();
        war.nation = to_number(head, 1, 42);
        while (more()) {
          if (war.enemy_count == game::scenario_max_war_enemies) fail("too many enemies");
          war.enemies[static_cast<std::size_t>(war.enemy_count++)] = number(1, 42);
        }
      } else if (key == "nation") {
        if (out_.nation_count == game::scenario_max_nations) fail("too many nation records");
        rec_ = &out_.nations[static_cast<std::size_t>(out_.nation_count++)];
        rec_->nation = number(1, 42);
        rec_->inf_num = keyed("group", 1, 8);
        rec_->setup_air = keyed("air", 0, 30);
        rec_->setup_naval = keyed("naval", 0, 90);
      } else if (key == "pool") {
        record();
        // A count above zero means that an earlier pool line has already filled this record.
        if (rec_->setup_types != 0) fail("second pool line");
        rec_->setup_types = entries(rec_->setup_pool, 70);
      } else if (key == "set0") {
        auto& set = record().builds[0];
        set.air = allowance("air", 70);
        set.naval = allowance("naval", 120);
        set.ntypes = units(set.entries, 35);
      } else if (key == "set") {
        auto& rec = record();
        if (rec.new_sets == game::scenario_max_new_sets) fail("more than two later sets");
        // builds[0] belongs to set0, so the count is raised before it is used as the index: the
        // first later set lands in builds[1] and leaves new_sets at 1. The array therefore needs
        // one place more than scenario_max_new_sets.
        auto& set = rec.builds[static_cast<std::size_t>(++rec.new_sets)];
        set.arrival_turn = keyed("turn", 1, 32);
        set.air = allowance("air", 30);
        set.naval = allowance("naval", 90);
        set.ntypes = units(set.entries, 35);
      } else {
        fail("unknown keyword '" + key + "'");
      }
      // Branches that read a fixed number of words leave any surplus behind, and it is refused
      // here instead of being dropped silently.
      if (more()) fail("unexpected '" + words_[next_] + "'");
    }
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    die(path_ + ":" + std::to_string(line_), what);
  }
  bool more() const { return next_ < words_.size(); }
  // Takes the next word and moves on. Every value is read through here, so a line that is too
  // short ends in an error and never in a read past words_.
  std::string word() {
    if (!more()) fail("line ends too early");
    return words_[next_++];
  }
  std::int16_t to_number(const std::string& text, int min, int max) const {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it can't use, so "12a" leaves end on the 'a'. Empty text
    // needs its own test, because there end already points at the terminator.
    if (text.empty() || *end != '\0') fail("'" + text + "' is not a number");
    // A number too big for long comes back as the largest or smallest long and fails here too.
    // Callers pass limits of at most 1000, so the cast to 16 bits loses nothing.
    if (value < min || value > max) {
      fail(text + " is outside " + std::to_string(min) + ".." + std::to_string(max));
    }
    return static_cast<std::int16_t>(value);
  }
  std::int16_t number(int min, int max) { return to_number(word(), min, max); }
  // Reads a label and its number as two words, so the labels must appear in exactly the order in
  // which parse asks for them.
  std::int16_t keyed(const std::string& key, int min, int max) {
    if (word() != key) fail("expected '" + key + "'");
    return number(min, max);
  }
  // "-" is "no change", written 0.
  std::int16_t allowance(const std::string& key, int max) {
    if (word() != key) fail("expected '" + key + "'");
    const std::string value = word();
    // A written 0 is refused because the lower limit is 1, which leaves "-" as the only way to get
    // the stored 0.
    return value == "-" ? std::int16_t{0} : to_number(value, 1, max);
  }
  std::pair<std::int16_t, std::int16_t> pair(char sep, int min1, int max1, int min2, int max2) {
    const std::string text = word();
    const auto at = text.find(sep);
    if (at == std::string::npos) fail("expected A" + std::string(1, sep) + "B in '" + text + "'");
    // Splits at the first separator; a second one stays in the right half and fails as "not a
    // number". "4x12" with 'x' gives 4 and 12, each held to its own range.
    return {to_number(text.substr(0, at), min1, max1), to_number(text.substr(at + 1), min2, max2)};
  }
  // Entries "SxC": slot S 0..16 (written S + 1), count C.
  std::int16_t entries(std::span<game::scenario_pool_entry> out, int max_count) {
    std::int16_t count = 0;
    while (more()) {
      // Tested before the store, since indexing a span is not relied on to check bounds.
      if (count == game::scenario_max_pool_types) fail("more than 17 entries");
      auto [slot, num] = pair('x', 0, 16, 1, max_count);
      // "0x3" is stored as {1, 3} and "16x3" as {17, 3}.
      out[static_cast<std::size_t>(count++)] = {static_cast<std::int16_t>(slot + 1), num};
    }
    return count;
  }
  std::int16_t units(std::span<game::scenario_pool_entry> out, int max_count) {
    // The unit list is optional: a set line may end after its allowances and then has no types.
    if (!more()) return 0;
    if (word() != "units") fail("expected 'units'");
    return entries(out, max_count);
  }
  game::scenario_nation_record& record() {
    if (rec_ == nullptr) fail("no nation record open");
    return *rec_;
  }

  std::string path_;
  scenario_file& out_;
  // Null until the first nation line; record() turns use before that into an error.
  game::scenario_nation_record* rec_ = nullptr;
  std::vector<std::string> words_;
  std::size_t next_ = 0;
  int line_ = 0;
};

// The minors' BRP bases, nations 7..42, every one exactly once.
void read_minor_brps(const std::string& path, scenario_file& out) {
  const auto lines = read_lines(path);
  // Indexed by the nation number itself, hence 43 places for a highest index of 42; places 0..6
  // stay unused.
  std::vector<bool> seen(43, false);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto words = split(lines[i]);
    if (words.empty()) continue;
    const std::string where = path + ":" + std::to_string(i + 1);
    if (words.size() != 2) die(where, "expected: nation base");
    const int nation = std::atoi(words[0].c_str());
    const int base = std::atoi(words[1].c_str());
    if (nation < 7 || nation > 42 || seen[static_cast<std::size_t>(nation)]) {
      die(where, "nation must be 7..42, each once");
    }
    if (base < 0 || base > 1000) die(where, "base outside 0..1000");
    seen[static_cast<std::size_t>(nation)] = true;
    // Nation 7 goes to index 6, straight after the six bases that the parser's "brps" line writes.
    out.brp_base[static_cast<std::size_t>(nation - 1)] = static_cast<std::int16_t>(base);
  }
  for (int n = 7; n <= 42; ++n) {
    if (!seen[static_cast<std::size_t>(n)]) die(path, "nation " + std::to_string(n) + " missing");
  }
  // Counts the whole array: the 36 bases set here and the six that come from the scenario source.
  out.brp_count = 42;
}

void build(const std::string& assets, const std::string& name, const std::string& out_dir) {
  auto file = std::make_unique<scenario_file>();
  read_minor_brps(assets + "/minor_brps.txt", *file);
  const std::string source = assets + "/" + name + ".txt";
  source_parser(source, *file).parse(read_lines(source));

  const auto bytes = game::write_scenario_file(*file);
  // The file must read back as written, with every range and count the game checks.
  auto back = std::make_unique<scenario_file>();
  game::scenario_file_error error;
  if (!game::read_scenario_file(bytes, *back, error)) {
    die(source, "refused by the reader: '" + std::string(error.label) + "' value " +
                    std::to_string(error.value) + " of nation " + std::to_string(error.nation));
  }
  // Acceptance alone would not show a value that was changed on the way but is still in range, so
  // the two structures are compared as well.
  if (!(*back == *file)) die(source, "does not read back as written");

  const std::string target = out_dir + "/" + name + ".bin";
  // The temporary file lies beside the target, so the rename stays within one directory and an
  // existing target is replaced only at the last step.
  const std::string temp = target + ".tmp";
  {
    // Text mode could expand a byte of value 10 into two on some platforms and shift everything
    // behind it.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) die(temp, "cannot write");
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) die(target, "cannot rename into place");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: build_scenarios ASSET_DIR OUT_DIR\n");
    return 2;
  }
  // An error in one scenario ends the program at once; the files of those before it have by then
  // been replaced.
  for (const char* name : {"39scen", "42scen", "44scen", "campscen"}) build(argv[1], name, argv[2]);
  return 0;
}
