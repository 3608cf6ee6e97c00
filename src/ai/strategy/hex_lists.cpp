// The computer opponent's data files: area names, area hex lists and sea-front lists.
#include "ai/strategy/hex_lists.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "ai/operations/fronts.h"
#include "ai/strategy/state.h"
#include "data/file_hooks.h"
#include "data/geometry.h"
#include "data/memory.h"
#include "data/messages.h"
#include "data/state.h"
#include "data/text_lines.h"
#include "platform/files.h"
#include "play/hooks.h"
#include "ui/event_loop.h"
#include "ui/state.h"

namespace game {

namespace {

// Loads the computer opponent's area names and hex lists from text files and serves the lists back
// as runs. The files of one list type are packed end to end in a pair of column and row arrays,
// each run closed by an end mark, and a run is found by counting those marks. Position is
// therefore the only link between a run and its area or front, and loading must go in number
// order. Planners then gather runs into candidate arrays without duplicates. The files chosen
// depend on the game state at load time, so a change in that state shows only after a reload.
constexpr int fatal_bad_line = 120;
constexpr int fatal_too_many = 121;

bool is_conquered(int nation) {
  return nation_table[static_cast<std::size_t>(nation)].status == status_conquered;
}

// One "col row" line: two decimal numbers, blanks around them, nothing else.
bool parse_hex_line(const std::string& line, int& col, int& row) {
  // Accepts "12 7" with blanks before, between or after; rejects "12,7", "-1 5" and a lone "12".
  // The outputs may be partly set when it fails, so use them only on success.
  const char* p = line.c_str();
  auto skip_blanks = [&p] {
    while (*p == ' ' || *p == '\t') ++p;
  };
  auto number = [&p](int& value) {
    if (*p < '0' || *p > '9') return false;
    long v = 0;
    while (*p >= '0' && *p <= '9') {
      v = v * 10 + (*p - '0');
      // Stops at the fifth significant digit, long before the value could overflow.
      if (v > 9999) return false;
      ++p;
    }
    value = static_cast<int>(v);
    return true;
  };
  skip_blanks();
  if (!number(col)) return false;
  if (*p != ' ' && *p != '\t') return false;
  skip_blanks();
  if (!number(row)) return false;
  skip_blanks();
  return *p == '\0';
}

// A list being filled: its arrays and the next free index.
struct list_fill {
  // Views of the caller's arrays, not copies; `next` carries on from one run to the following one.
  std::span<std::uint8_t> cols;
  std::span<std::uint8_t> rows;
  std::size_t next = 0;
};

void store(list_fill& fill, int col, int row, const std::string& name) {
  // The write below relies on this fatal call not returning.
  if (fill.next >= fill.cols.size()) fatal_crit_args3(fatal_too_many, name.c_str(), 0, 0);
  fill.cols[fill.next] = static_cast<std::uint8_t>(col);
  fill.rows[fill.next] = static_cast<std::uint8_t>(row);
  ++fill.next;
}

// Reads one file into the next entries and ends its run; a missing file gives only the end.
void load_run(list_fill& fill, const std::string& name) {
  std::vector<std::uint8_t> text;
  // A missing file is no error: the end mark stored afterwards leaves an empty run, so later areas
  // keep their numbers.
  if (platform::file_load(name.c_str(), text)) {
    const std::vector<std::string> lines = text_lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      // Blank lines are skipped but still counted, so the number reported for a bad line matches
      // the file.
      if (line.find_first_not_of(" \t") == std::string::npos) continue;
      int col = 0;
      int row = 0;
      if (!parse_hex_line(line, col, row) || is_valid_hex(col, row) == 0) {
        fatal_crit_args3(fatal_bad_line, static_cast<int>(i + 1), name.c_str(), 0);
      }
      store(fill, col, row, name);
    }
  }
  // The end mark needs its own room too.
  store(fill, hex_list_end, hex_list_end, name);
}

void load_area_lists(area_list list, std::span<std::uint8_t> cols, std::span<std::uint8_t> rows) {
  list_fill fill{cols, rows};
  // One run per area in ascending order, even when empty, is what lets find_run treat the area
  // number as the run number.
  for (int area = 1; area <= 42; ++area) load_run(fill, area_list_file(list, area));
}

hex_run find_run(std::span<const std::uint8_t> cols, int k) {
  // Passes k - 1 end marks to reach run k. With E as the mark and columns 5 6 E E 9 E, run 2
  // starts at index 3 with count 0, and run 3 starts at index 4 with count 1.
  std::size_t i = 0;
  for (int seen = 1; seen < k; ++i) {
    if (i >= cols.size()) return {};
    if (cols[i] == hex_list_end) ++seen;
  }
  hex_run run{static_cast<int>(i), 0};
  while (i < cols.size() && cols[i] != hex_list_end) ++i;
  // A run that reaches the end of the array without its mark is treated as absent.
  if (i >= cols.size()) return {};
  run.count = static_cast<int>(i) - run.first;
  return run;
}

struct list_arrays {
  std::span<const std::uint8_t> cols;
  std::span<const std::uint8_t> rows;
};

list_arrays arrays_of(area_list list) {
  switch (list) {
    case area_list::minimum_defence:
      return {mops_cols, mops_rows};
    case area_list::armor:
      return {aops_cols, aops_rows};
    case area_list::infantry:
      return {iops_cols, iops_rows};
  }
  return {mops_cols, mops_rows};
}

// Appends the run's hexes not yet in the list; fatal 121 naming the area past the arrays.
void append_distinct(std::int32_t* cols, std::int32_t* rows, int& count, list_arrays lists,
                     hex_run run, const char* what) {
  // Starts from the caller's count, so successive calls merge several runs into one list and a hex
  // shared between them stays at its first position.
  for (int i = run.first; i < run.first + run.count; ++i) {
    const std::int32_t col = lists.cols[static_cast<std::size_t>(i)];
    const std::int32_t row = lists.rows[static_cast<std::size_t>(i)];
    bool known = false;
    for (int j = 0; j < count && !known; ++j) known = cols[j] == col && rows[j] == row;
    animate_turn_indicator();
    if (known) continue;
    // Tested after the duplicate check, so a full list still accepts hexes it already holds.
    if (count >= candidate_capacity) fatal_crit_args3(fatal_too_many, what, 0, 0);
    cols[count] = col;
    rows[count] = row;
    ++count;
  }
}

}  // namespace

std::string area_list_file(area_list list, int area, bool france_conquered, bool vichy_conquered,
                           int turn) {
  static const char* const vichy[] = {"mvichy.txt", "avichy.txt", "Ivichy.txt"};
  static const char* const france[] = {"mFRANCE.txt", "afrance.txt", "IFRANCE.txt"};
  static const char* const numbered[] = {"mops%d.txt", "Aops%d.txt", "Iops%d.txt"};
  // The enum value picks the column, so the three name tables must keep the order minimum defence,
  // armour, infantry.
  const auto k = static_cast<std::size_t>(list);
  // Special cases come before the numbered names. With France conquered and Vichy not, area 40
  // switches to the Vichy files while area 1 keeps its numbered ones; once both are conquered,
  // area 40 has no file and area 1 takes the France files.
  if (area == 40 && france_conquered && !vichy_conquered) return vichy[k];
  if (area == 40 && france_conquered && vichy_conquered) return "notafile";
  if (area == 1 && france_conquered && vichy_conquered) return france[k];
  // Only the infantry list changes from turn 16; the other two lists of area 39 keep their
  // numbered files.
  if (area == 39 && turn >= 16 && list == area_list::infantry) return "IEASTEUR.txt";
  char name[32];
  std::snprintf(name, sizeof name, numbered[k], area);
  return name;
}

std::string area_list_file(area_list list, int area) {
  return area_list_file(list, area, is_conquered(1), is_conquered(40), turn_number);
}

const char* sea_front_file(int front) {
  static const char* const names[] = {"pwest.txt", "pbalt.txt", "pmed.txt", "pblack.txt"};
  return front >= 1 && front <= 4 ? names[front - 1] : "notafile";
}

void load_ai_names() {
  const std::vector<std::uint8_t> text = open_file_or_die("ainames.txt");
  const std::vector<std::string> lines = text_lines(text);
  if (lines.size() < 42) {
    // Reports the first missing line: a file of 40 lines gives 41.
    fatal_crit_args3(fatal_bad_line, static_cast<int>(lines.size() + 1), "ainames.txt", 0);
  }
  std::memset(area_names[0], 0, sizeof area_names[0]);
  for (int area = 1; area <= 42; ++area) {
    const std::string name = cut_line(lines[static_cast<std::size_t>(area - 1)], 24);
    char* field = area_names[area];
    // Zeroing first pads a short name and removes the tail of a longer one loaded earlier.
    std::memset(field, 0, sizeof area_names[area]);
    std::memcpy(field, name.data(), name.size());
  }
}

void clear_ops_lists() {
  mops_cols.fill(0);
  mops_rows.fill(0);
  aops_cols.fill(0);
  aops_rows.fill(0);
  iops_cols.fill(0);
  iops_rows.fill(0);
  sea_front_cols.fill(0);
  sea_front_rows.fill(0);
}

void load_mops_lists() { load_area_lists(area_list::minimum_defence, mops_cols, mops_rows); }
void load_aops_lists() { load_area_lists(area_list::armor, aops_cols, aops_rows); }
void load_iops_lists() { load_area_lists(area_list::infantry, iops_cols, iops_rows); }

void load_sea_front_lists() {
  list_fill fill{sea_front_cols, sea_front_rows};
  for (int front = 1; front <= 4; ++front) load_run(fill, sea_front_file(front));
}

void load_ops_files() {
  // Loading overwrites from index 0 but leaves what lies beyond the new runs, so old entries are
  // wiped first.
  clear_ops_lists();
  load_mops_lists();
  load_aops_lists();
  load_iops_lists();
  load_sea_front_lists();
}

hex_run area_run(area_list list, int area) {
  // Without this check, area 0 or a negative one would get the first run, because find_run would
  // skip no marks.
  if (area < 1 || area > 42) return {};
  return find_run(arrays_of(list).cols, area);
}

hex_run sea_front_run(int front) {
  if (front < 1 || front > 4) return {};
  return find_run(sea_front_cols, front);
}

void clear_hex_list(std::int32_t* cols, std::int32_t* rows, int& count) {
  // Both arrays must have room for candidate_capacity entries, whatever the count was.
  for (int i = 0; i < candidate_capacity; ++i) {
    cols[i] = 0;
    rows[i] = 0;
    animate_turn_indicator();
  }
  count = 0;
}

void collect_area_hexes(std::int32_t* cols, std::int32_t* rows, int area, int& count) {
  // Only the count is reset; entries beyond the new count keep their old values.
  count = 0;
  char what[32];
  std::snprintf(what, sizeof what, "the hex lists of area %d", area);
  for (area_list list : {area_list::minimum_defence, area_list::infantry, area_list::armor}) {
    append_distinct(cols, rows, count, arrays_of(list), area_run(list, area), what);
  }
}

void collect_area_sea_hexes(std::int32_t* cols, std::int32_t* rows, int area, int& count) {
  count = 0;
  // Bits 1, 2 and 4 stand for West, East and Mediterranean. East alone adds nothing: the line
  // tests decide between Baltic, Black Sea or both, so fronts = 6 with line B only gives
  // Mediterranean, then Black Sea.
  const int fronts = get_nation_fronts(area);
  const list_arrays sea{sea_front_cols, sea_front_rows};
  char what[40];
  std::snprintf(what, sizeof what, "the sea-front lists of area %d", area);
  if ((fronts & 1) != 0) append_distinct(cols, rows, count, sea, sea_front_run(1), what);
  if ((fronts & 2) != 0 && uses_east_line_a(area) != 0) {
    append_distinct(cols, rows, count, sea, sea_front_run(2), what);
  }
  if ((fronts & 4) != 0) append_distinct(cols, rows, count, sea, sea_front_run(3), what);
  if ((fronts & 2) != 0 && uses_east_line_b(area) != 0) {
    append_distinct(cols, rows, count, sea, sea_front_run(4), what);
  }
}

void install_hex_list_hooks() {
  // Both hook tables get the same loader, so a reload from either refills the same shared arrays.
  ui_hooks.load_ops_files = load_ops_files;
  play_hooks.load_ops_files = load_ops_files;
  play_hooks.load_ai_names = load_ai_names;
  file_hooks.load_ai_names = load_ai_names;
}

}  // namespace game
