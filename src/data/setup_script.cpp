// Setup scripts: writing a side's positions and placing a set-up from them.
#include "data/setup_script.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/file_hooks.h"
#include "data/geometry.h"
#include "data/save_game.h"
#include "data/state.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "platform/video.h"

namespace game {
namespace {

// Turns the counters on the map into a text file and such a file back into counters on the map.
// Saving walks the map hex by hex and writes a title line, then one line for each counter of the
// chosen side. Loading splits the file into lines, checks each one, and moves a matching counter
// from its nation's off-map pools to the named hex, so the pools must be filled before a script
// runs. Scripts of one scenario and side share a numeric extension, which both the save dialog and
// the load list use to find their files.
constexpr std::int64_t script_space_needed = 3000;
constexpr int max_script_number = 99;  // "script99.244" still fits an 8.3 name
constexpr int title_length = 100;

// Indexes the table by nation number without a range check, so callers test the number first.
nation_record& nation(int n) { return nation_table[static_cast<std::size_t>(n)]; }

// A nation belongs to a side by its own setup_order, or by being allied to nation 5 for side 2 or
// to nation 2 for side 1. Nation 40 counts for side 2 whatever its relations are.
bool belongs_to_side(const unit_node& u, int side) {
  const int n = u.nationality;
  if (n >= nation_count) return false;
  if (nation(n).setup_order == side) return true;
  if (side == 2) return (nation(n).relations[5] & relation_mask) == relation_allied || n == 40;
  if (side == 1) return (nation(n).relations[2] & relation_mask) == relation_allied;
  return false;
}

// The int16 at offset 4 of a counter's definition: the factors, for a fleet its factors
// byte and the byte after it.
int definition_word(const counter_type& type, int kind) {
  // The factors fill the low byte and naval_extra the next: factors 9 with naval_extra 1 give 9 +
  // 256 = 265.
  if (kind == kind_naval) return (type.factors & 0xFF) | (type.naval_extra << 8);
  return type.factors;
}

// "script" + digits + "." + the extension: the only names listed.
bool is_script_name(const std::string& name, int extension) {
  const std::string tail = "." + std::to_string(extension);
  // Demands at least one digit: with extension 244, "script.244" has 10 characters and is refused,
  // while "script7.244" has 11 and goes on.
  if (name.size() <= 6 + tail.size()) return false;
  // Only the word "script" is compared without regard to case, and only A to Z are folded, so the
  // locale plays no part.
  auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
  for (std::size_t i = 0; i < 6; ++i) {
    if (lower(name[i]) != "script"[i]) return false;
  }
  const std::size_t digits_end = name.size() - tail.size();
  if (name.compare(digits_end, tail.size(), tail) != 0) return false;
  // The search pattern's wildcard also matches names such as "scriptold.244"; this loop drops
  // them.
  for (std::size_t i = 6; i < digits_end; ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
  }
  return true;
}

// Keeps empty lines, so an index in the result plus 1 is the line number in the file. A carriage
// return before the newline is removed.
std::vector<std::string> split_lines(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::uint8_t b : bytes) {
    if (b == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(b));
    }
  }
  // Text after the last newline counts as a line, but a file that ends in a newline gains no empty
  // one.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Exactly six fields: four numbers and two words.
bool parse_script_line(const std::string& line, int (&numbers)[4], std::string& letters,
                       std::string& number) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    // Runs of blanks yield no field, so the space that the writer leaves before each newline does
    // no harm.
    if (j > i) fields.push_back(line.substr(i, j - i));
    i = j;
  }
  if (fields.size() != 6) return false;
  for (int k = 0; k < 4; ++k) {
    const std::string& f = fields[static_cast<std::size_t>(k)];
    char* end = nullptr;
    const long v = std::strtol(f.c_str(), &end, 10);
    // Six characters at most keep the value well inside an int. The other two tests refuse a field
    // without digits and one with something after them, such as "12x".
    if (f.size() > 6 || end == f.c_str() || *end != '\0') return false;
    numbers[k] = static_cast<int>(v);
  }
  letters = fields[4];
  number = fields[5];
  return true;
}

// Gives an empty title when the file cannot be loaded or is empty, so the caller still has one
// title per name.
std::string first_line_of(const char* name) {
  std::vector<std::uint8_t> bytes;
  if (!platform::file_load(name, bytes)) return {};
  const std::vector<std::string> lines = split_lines(bytes);
  std::string title = lines.empty() ? std::string{} : lines.front();
  if (title.size() > 99) title.resize(99);
  return title;
}

}  // namespace

// Scenario 3 for side 2 gives 100 + 44 = 144, and scenario 4 for side 1 gives 200 + 50 = 250. A
// code outside 1..4 gives 0.
int script_extension(int scenario_code, int side) {
  static constexpr int years[] = {39, 42, 44, 50};
  if (scenario_code < 1 || scenario_code > 4) return 0;
  return (side == 2 ? 100 : 200) + years[scenario_code - 1];
}

bool write_setup_script(const char* name, int side, const char* title) {
  platform::file_handle* file = platform::file_open_write(name);
  if (!file) {
    file_hooks.show_message("Could not open file");
    return false;
  }
  std::string text = title;
  // The title must stay on one line, because the loader skips exactly one line before the
  // counters.
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  // `ok` is part of the condition of all three loops, so the first failed write ends the whole
  // walk.
  bool ok = platform::file_write_text(file, (text + "\n").c_str());
  for (int col = 0; col < map_cols && ok; ++col) {
    for (int row = 0; row < map_rows && ok; ++row) {
      const hex_record& hex = hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
      const std::string letters = hex_row_letters(hex.label_letter);
      for (const unit_node* u = hex.units; u && ok; u = u->next) {
        // Bridgeheads and construction markers are not placed by scripts.
        if (u->kind == kind_bridgehead || u->kind == kind_construction) continue;
        if (!belongs_to_side(*u, side)) continue;
        char line[64];
        if (u->kind == kind_airbase) {
          // The two values are constants here: the loader takes an airbase from its own list
          // without comparing them.
          std::snprintf(line, sizeof line, "%d %d 0 5 %s %d \n", u->nationality, 4,
                        letters.c_str(), hex.label_number);
        } else if (u->kind == kind_naval) {
          std::snprintf(line, sizeof line, "%d %d 0 %d %s %d \n", u->nationality, 2,
                        u->type_rec ? u->type_rec->factors & 0xFF : 0, letters.c_str(),
                        hex.label_number);
        } else {
          // Written for air units as well, though the loader compares value1 for ground units
          // only. A counter without a type record gets 0 for both values.
          const int value1 = u->type_rec ? u->type_rec->ground_class : 0;
          const int value2 = u->type_rec ? u->type_rec->factors : 0;
          std::snprintf(line, sizeof line, "%d %d %d %d %s %d \n", u->nationality, u->kind,
                        value1, value2, letters.c_str(), hex.label_number);
        }
        ok = platform::file_write_text(file, line);
      }
    }
  }
  if (!ok) {
    // The handle goes to file_abandon here and to file_close on success, one or the other and not
    // both.
    platform::file_abandon(file);
    file_hooks.show_message("Could not open file");
    return false;
  }
  // Buffered data may reach the disk only at the close, so a failed close counts as a failed save.
  if (!platform::file_close(file)) {
    file_hooks.show_message("Could not open file");
    return false;
  }
  return true;
}

// Asks for the side and then the title, picks a free file name, and leaves the writing to
// write_setup_script. Cancelling the side choice ends it before any file is touched.
void save_setup_file() {
  if (free_disk_space() < script_space_needed) {
    file_hooks.show_message("Out of disk space.  Could not save setup file.");
    return;
  }
  const std::array<std::string, 2> choices = {"  Axis Player  ", "  Allied Player  "};
  const int chosen = file_hooks.choose_grid_one("Select Which setup you wish to save:", choices);
  if (chosen < 0) return;
  const int side = chosen == 0 ? 2 : 1;
  const int extension = script_extension(scenario, side);
  std::string title;
  file_hooks.edit_text("Enter a name for this setup file", title, title_length);
  if (title.size() > title_length) title.resize(title_length);
  // A new script takes the first number no script of this extension uses.
  char name[32] = "";
  // Stops at the first gap: with numbers 0, 1 and 3 in use the new script gets 2. If all of 0..99
  // are taken, name stays empty.
  for (int k = 0; k <= max_script_number && name[0] == '\0'; ++k) {
    char candidate[32];
    std::snprintf(candidate, sizeof candidate, "script%d.%d", k, extension);
    if (!platform::file_exists(candidate)) std::snprintf(name, sizeof name, "%s", candidate);
  }
  if (name[0] == '\0') {
    file_hooks.show_message("Could not open file");
    return;
  }
  // write_setup_script shows its own message on failure, so only success is announced here.
  if (write_setup_script(name, side, title.c_str())) file_hooks.show_message("Saved Setup File");
}

// Builds names and titles in step, so the index chosen from the titles also picks the file name.
void setup_script_name(std::string& out, int scenario_code, int side) {
  const int extension = script_extension(scenario_code, side);
  char pattern[32];
  std::snprintf(pattern, sizeof pattern, "script*.%d", extension);
  std::vector<std::string> found;
  platform::file_find(pattern, found);
  std::vector<std::string> names;
  std::vector<std::string> titles;
  for (const std::string& name : found) {
    if (!is_script_name(name, extension)) continue;
    names.push_back(name);
    titles.push_back(first_line_of(name.c_str()));
  }
  if (names.empty()) {
    file_hooks.show_message("No Setup Files Found");
    return;
  }
  // A single script is taken without asking.
  if (names.size() == 1) {
    out = names.front();
    return;
  }
  file_hooks.hide_pointer();
  const int chosen = file_hooks.choose_from_list("Choose a setup to load", titles);
  // An index outside the list, such as a negative one, is treated as a cancelled choice.
  out = chosen >= 0 && chosen < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(chosen)]
                                                                : std::string{};
  file_hooks.show_pointer();
}

void run_setup_script(const char* name) {
  std::vector<std::uint8_t> bytes;
  // The null test comes first because the later ones read the name.
  if (name == nullptr || name[0] == '\0' || !platform::file_load(name, bytes)) {
    file_hooks.show_message("No script found!!");
    return;
  }
  const std::vector<std::string> lines = split_lines(bytes);
  for (std::size_t i = 1; i < lines.size(); ++i) {  // line 1 is the title
    int v[4];
    std::string letters;
    std::string number;
    // The order matters: v is filled only when parsing succeeds, so its range is tested after
    // that.
    const bool usable = parse_script_line(lines[i], v, letters, number) && v[0] >= 1 &&
                        v[0] <= 42 && letters.size() <= 3 && number.size() <= 3;
    if (!usable) {
      // A line a script may not hold is left out, and said so for whoever edits scripts.
      char note[160];
      std::snprintf(note, sizeof note, "Setup script %s: line %zu skipped\n", name, i + 1);
      platform::console_print(note);
      continue;
    }
    const int n = v[0];
    if (scenario == 2 && n == 3) continue;  // the US units go to the US Box by themselves
    // A counter that is no longer in the pools is passed over without a note, unlike a malformed
    // line.
    place_script_unit(n, v[1], v[2], v[3], letters.c_str(), number.c_str());
  }
  file_hooks.draw_window(1);
}

// Finds a counter in the nation's pools, then moves it. The refusals all come before the counter
// is unlinked, so a refused line leaves the pools as they were.
void place_script_unit(int n, int kind, int value1, int value2, const char* letters,
                       const char* number) {
  if (n < 1 || n > 42) return;
  int row = 0;
  int col = 0;
  if (!hex_name_to_rowcol(letters, number, row, col)) return;
  const bool box = std::strcmp(letters, "A") == 0 && std::strcmp(number, "1") == 0;
  // The box name skips the map test because its position is replaced by a box slot further down.
  if (!box && !is_map_position(col, row)) return;
  nation_record& pools = nation(n);
  // Points at the head pointer itself, so the same unlinking serves the airbase list and a pool
  // slot.
  unit_node** list = nullptr;
  if (kind == kind_airbase) {
    if (box) return;  // airbases have no box slot
    list = &pools.airbases;
  } else if (kind >= kind_ground && kind <= kind_air) {
    for (unit_node*& slot : pools.slots) {
      const unit_node* first = slot;
      // Only the first counter of a slot is examined, and it stands for the whole slot.
      if (first == nullptr || first->kind != kind || first->type_rec == nullptr) continue;
      if (kind == kind_ground && first->type_rec->ground_class != value1) continue;
      if (definition_word(*first->type_rec, kind) != value2) continue;
      list = &slot;
      break;
    }
  }
  if (list == nullptr || *list == nullptr) return;
  unit_node* u = *list;
  if (box) {
    // The box slot of the counter's own kind and class; a class without a slot stays out.
    int box_col = -1;
    int box_row = -1;
    // type_rec can be read here because the search above accepts only a slot whose first counter
    // has one.
    get_box_slot(u->kind, u->kind == kind_ground ? u->type_rec->ground_class : 0, box_col, box_row);
    if (box_col < 0) return;
    col = box_col;
    row = box_row;
  }
  *list = u->next;
  hex_record& hex = hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
  // The counter goes on top of the hex's stack, so it must already be off its pool list, as both
  // lists use the same next pointer.
  u->next = hex.units;
  hex.units = u;
  // Clamped before narrowing to 8 bits: 3 left minus 5 gives 0, where a plain cast of -2 would
  // give 254.
  if (kind == kind_air) pools.air_left = static_cast<std::uint8_t>(std::max(0, pools.air_left - value2));
  if (kind == kind_naval) {
    pools.naval_left = static_cast<std::uint8_t>(std::max(0, pools.naval_left - value2));
  }
}

void reload_palette() {
  platform::video_set_page(1);
  platform::pcx_show("palette.pcx", 0, 0, true);
  // Without this, later drawing would go to page 1.
  platform::video_set_page(0);
}

}  // namespace game
