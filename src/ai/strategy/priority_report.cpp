// What both sides' priority lists share: writing a preset list and the developer report.
#include <cstdio>
#include <string>

#include "ai/strategy/goals.h"
#include "ai/strategy/priorities.h"
#include "ai/strategy/state.h"
#include "ui/dialogs.h"
#include "ui/state.h"

namespace game {

// Writes a side's preset goals into its per-area table and shows the ranked result as pages of
// messages. apply_preset turns list order into ranks, so with three entries the first gets rank 3
// and the last rank 1. An entry outside the table is skipped, but the count still becomes the full
// length and its rank stays unused. Areas the list doesn't name keep what they held, and an area
// named twice keeps its later entry. The report reads the goals back through ranked_goal, and
// install_priority_hooks lets the interface reach both sides' routines.
void apply_preset(int side, const preset_goal* list, int length) {
  auto& goals = goals_of(side);
  for (int i = 0; i < length; ++i) {
    const int area = list[i].area;
    if (area < 1 || area >= nation_count) continue;
    ai_goal& g = goals[static_cast<std::size_t>(area)];
    g.rank = length - i;
    g.kind = list[i].kind;
    g.first_call = list[i].first_call;
  }
  goal_count_of(side) = length;
}

void report_priorities(int side) {
  const char* who = side == 2 ? "Axis" : "Allied";
  ranked_list list;
  const int count = ranked_goal(side, list);
  struct page {
    const char* title;
    int first;  // position of the first line
    int lines;
    int shown_above;  // the page shows when the count exceeds this
  };
  static constexpr page pages[] = {{"The top ten %s priorities are:", 1, 10, 0},
                                   {"The second ten %s priorities are:", 11, 10, 10},
                                   {"The third ten %s priorities are:", 21, 10, 20},
                                   {"The remaining %s priorities are:", 31, 12, 30}};
  for (const page& p : pages) {
    // With 10 goals the second page is dropped, with 11 it appears. The first page has threshold 0
    // and is shown even for an empty list, with blank lines.
    if (p.shown_above > 0 && count <= p.shown_above) break;
    char title[64];
    std::snprintf(title, sizeof title, p.title, who);
    // Thirteen strings hold the title and the 12 lines of the longest page, positions 31 to 42.
    std::string texts[13];
    const char* lines[13];
    texts[0] = title;
    for (int i = 0; i < p.lines; ++i) {
      const int position = p.first + i;
      if (position <= count && position < static_cast<int>(list.size()) &&
          list[static_cast<std::size_t>(position)].area != 0) {
        const ranked_entry& e = list[static_cast<std::size_t>(position)];
        texts[i + 1] = std::string(e.kind != 0 ? "Conquer " : "Defend ") + area_names[e.area];
      }
    }
    // The pointers are taken only once the texts are final, because assigning to a string can move
    // its characters.
    for (int i = 0; i <= p.lines; ++i) lines[i] = texts[i].c_str();
    show_message_lines(lines, p.lines + 1);
  }
}

void install_priority_hooks() {
  ui_hooks.choose_allied_strategy = choose_allied_strategy;
  ui_hooks.rechoose_allied_strategy = rechoose_allied_strategy;
  ui_hooks.update_allied_priorities = update_allied_priorities;
  ui_hooks.choose_axis_strategy = choose_axis_strategy;
  ui_hooks.rechoose_axis_strategy = rechoose_axis_strategy;
  ui_hooks.update_axis_priorities = update_axis_priorities;
  ui_hooks.report_allied_priorities = report_allied_priorities;
  ui_hooks.report_axis_priorities = report_axis_priorities;
}

}  // namespace game
