// The list, number and grid choosers: paging, answers by posted clicks and keys, screens.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text.h"
#include "ui/choosers.h"
#include "ui/dialogs.h"
#include "ui/event_loop.h"
#include "ui/state.h"
#include "ui/windows.h"
#include "ui_fixture.h"

namespace {

using namespace game;

class choosers : public ui_test::kit {
 protected:
  std::vector<std::string> names;
  std::vector<const char*> entries;

  void make_entries(int count) {
    names.clear();
    entries.clear();
    for (int i = 1; i <= count; ++i) names.push_back("Entry " + std::to_string(i));
    for (const std::string& n : names) entries.push_back(n.c_str());
  }
};

// The middle of row r of a list page of n rows (Done is row n).
int list_row_y(int n, int r) { return 240 - (20 * n + 80) / 2 + 35 + 20 * r; }

TEST_F(choosers, ListPagesAndEntryNumbers) {
  struct list_case {
    const char* name;
    int count;
    std::vector<std::pair<int, int>> clicks;  // (rows on the page, row clicked)
    int expected;
    int first, last;  // the page shown last
  } cases[] = {
      {"one page of 14", 14, {{14, 13}}, 14, 1, 14},
      {"second of three", 3, {{3, 1}}, 2, 1, 3},
      {"Done", 3, {{3, 3}}, 0, 1, 3},
      // 15 entries: 1..12 with <NEXT CHOICES>, then 13..15 under <PREVIOUS CHOICES>.
      {"last of fifteen", 15, {{13, 12}, {4, 3}}, 15, 13, 15},
      // 30 entries: the second entry of page 13..23 is 14.
      {"second of page two", 30, {{13, 12}, {13, 2}}, 14, 13, 23},
      {"Done on page three", 30, {{13, 12}, {13, 12}, {8, 8}}, 0, 24, 30},
      {"back to page one", 30, {{13, 12}, {13, 0}, {13, 0}}, 1, 1, 12},
  };
  for (const list_case& c : cases) {
    SCOPED_TRACE(c.name);
    make_entries(c.count);
    for (auto [rows, row] : c.clicks) post_mouse_click(1, 1, 320, list_row_y(rows, row));
    std::int16_t first = 1;
    std::int16_t last = 1;
    EXPECT_EQ(choose_from_list("Choose a country", entries.data(), c.count, first, last),
              c.expected);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
    EXPECT_EQ(event_queue, nullptr);
    EXPECT_EQ(window_list, nullptr);
    EXPECT_EQ(dialog_kind, 0);
  }
}

TEST_F(choosers, ListDoneKeyEmptyListAndAStalePage) {
  make_entries(5);
  std::int16_t first = 1;
  std::int16_t last = 5;
  post_key('d', 0);
  EXPECT_EQ(choose_from_list("Units", entries.data(), 5, first, last), 0);

  // Nothing to choose: no window, no reading of entries, nothing chosen.
  first = 3;
  last = 9;
  EXPECT_EQ(choose_from_list("Units", nullptr, 0, first, last), 0);
  EXPECT_EQ(window_list, nullptr);

  // A page kept from a longer list is brought within this one: 5..5 under PREVIOUS.
  first = 20;
  last = 30;
  post_mouse_click(1, 1, 320, list_row_y(2, 1));
  EXPECT_EQ(choose_from_list("Units", entries.data(), 5, first, last), 5);

  // Paging from a page that does not start where paging puts pages stays within the list.
  make_entries(30);
  struct odd_page {
    const char* name;
    std::int16_t first, last;
    int rows, row;  // the paging row clicked on the odd page
    int first_after, last_after, rows_after;
  } odd_pages[] = {
      {"back from 5..10", 5, 10, 8, 0, 1, 12, 13},
      {"on from 20..21", 20, 21, 4, 3, 30, 30, 2},
  };
  ai_driven = 1;  // a click that misses ends the chooser instead of waiting
  for (const odd_page& c : odd_pages) {
    SCOPED_TRACE(c.name);
    first = c.first;
    last = c.last;
    post_mouse_click(1, 1, 320, list_row_y(c.rows, c.row));
    post_mouse_click(1, 1, 320, list_row_y(c.rows_after, c.rows_after));  // Done
    EXPECT_EQ(choose_from_list("Units", entries.data(), 30, first, last), 0);
    EXPECT_EQ(first, c.first_after);
    EXPECT_EQ(last, c.last_after);
    EXPECT_EQ(event_queue, nullptr);
  }
  ai_driven = 0;
  make_entries(5);

  // A computer-driven chooser with nothing posted returns Done, not a stale answer.
  dialog_answer = 3;
  ai_driven = 1;
  first = 1;
  last = 5;
  EXPECT_EQ(choose_from_list("Units", entries.data(), 5, first, last), 0);
}

int plus_x(const char* title, const char* text) {
  int w = font_width(message_font, title) + 20;
  int wide = 2 * font_width(info_font, text) + 30;
  if (wide >= w) w = wide;
  return 320 - w / 2 + 3 * w / 4;
}

TEST_F(choosers, NumberChooserSteps) {
  const char* title = "Grant BRPs";
  const char* text = "Britain has 20";
  int x = plus_x(title, text);
  struct number_case {
    const char* name;
    int maximum;
    std::vector<std::pair<int, int>> presses;  // (mouse button, y of plus 25 or minus 48)
    int expected;
  } cases[] = {
      {"right button on plus with maximum 7", 7, {{2, 25}}, 7},
      {"left button", 30, {{1, 25}, {1, 25}, {1, 25}}, 3},
      {"ten up, one down", 30, {{2, 25}, {1, 48}}, 9},
      {"minus at 0", 5, {{1, 48}}, 0},
      {"negative maximum allows only 0", -4, {{1, 25}, {2, 25}}, 0},
  };
  for (const number_case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto [button, y] : c.presses) post_mouse_click(button, 1, x, 197 + y);
    post_key('d', 0);
    EXPECT_EQ(choose_number(title, text, c.maximum), c.expected);
    EXPECT_EQ(event_queue, nullptr);
    EXPECT_EQ(dialog_kind, 0);
  }
  // Done by a click on its button.
  post_mouse_click(1, 1, 320, 197 + 67);
  EXPECT_EQ(choose_number(title, text, 9), 0);
  EXPECT_EQ(window_list, nullptr);
}

// The middle of cell (row, column) of a grid, from the layout rules.
struct grid_layout {
  int x1, y1, cw;
  int cell_x(int column) const { return x1 + column * (cw + 6) + cw / 2 - 2 + 10; }
  int cell_y(int row) const { return y1 + 45 + 21 * row; }
};

grid_layout layout(int columns, int rows, const char* const* col_labels,
                   const char* const* row_labels) {
  int cw = 20;
  for (int j = 0; j < columns; ++j) cw = std::max(cw, font_width(message_font, col_labels[j]));
  int rw = 0;
  for (int i = 0; i <= rows; ++i) rw = std::max(rw, font_width(message_font, row_labels[i]));
  int n = rw + cw + columns * (cw + 6) + 21;
  int h = 21 * rows + 61;
  return {320 - n / 2, 240 - h / 2, cw};
}

TEST_F(choosers, OneChoicePerRowGrid) {
  const char* cols[] = {"Air", "Sea"};
  const char* rows[] = {"", "Mission"};
  grid_layout g = layout(2, 1, cols, rows);
  struct grid_case {
    const char* name;
    std::uint8_t start;
    std::vector<int> columns_clicked;
    std::uint8_t expected;
  } cases[] = {
      {"the chosen cell again stays chosen", 1, {0}, 1},
      {"the other cell moves the choice", 1, {1}, 2},
      {"there and back", 1, {1, 0}, 1},
      {"a row without a choice", 0, {1}, 2},
  };
  for (const grid_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint8_t selection[1] = {c.start};
    for (int column : c.columns_clicked) post_mouse_click(1, 1, g.cell_x(column), g.cell_y(0));
    post_key('o', 0);  // the o key clicks (325, 270): the Okay button of a one-row grid
    ui_test::paint_pattern();
    std::vector<std::uint8_t> before = ui_test::screen();
    choose_grid_one(2, 1, selection, cols, rows, "Air mission");
    EXPECT_EQ(selection[0], c.expected);
    EXPECT_EQ(event_queue, nullptr);
    EXPECT_EQ(ui_test::screen(), before);
  }
}

TEST_F(choosers, SeveralChoicesPerRowGridFlipsBitsAndKeepsTheScreen) {
  const char* cols[] = {"W", "E", "M"};
  const char* rows[] = {"", "Germany", "Italy"};
  grid_layout g = layout(3, 2, cols, rows);
  std::uint8_t selection[2] = {0x1, 0x0};
  post_mouse_click(1, 1, g.cell_x(0), g.cell_y(0));  // clears bit 0 of row 0
  post_mouse_click(1, 1, g.cell_x(2), g.cell_y(0));  // sets bit 2 of row 0
  post_mouse_click(1, 1, g.cell_x(1), g.cell_y(1));  // sets bit 1 of row 1
  // "Okay" is button r x c + 1, at the bottom middle.
  post_mouse_click(1, 1, 320, g.y1 + (21 * 2 + 61) - 12);
  ui_test::paint_pattern();
  std::vector<std::uint8_t> before = ui_test::screen();
  choose_grid_many(3, 2, selection, cols, rows, "Fronts");
  EXPECT_EQ(selection[0], 0x4);
  EXPECT_EQ(selection[1], 0x2);
  EXPECT_EQ(ui_test::screen(), before);
  EXPECT_EQ(dialog_kind, 0);
}

// Developer-mode reports opened by Q and W while a chooser is up: boxes over the chooser.
std::vector<std::uint8_t> under_box;
std::vector<std::uint8_t> after_box;
int steps_ended = 0;
void report_allied_limits() {
  under_box = ui_test::screen();
  show_message("AI Spending Limit: Britain  12 BRPS");
}
void look_after_box() { after_box = ui_test::screen(); }
void end_step(int, int) { ++steps_ended; }

TEST_F(choosers, MessageBoxOverAListChooserRestoresBothScreens) {
  ui_hooks.update_allied_priorities = report_allied_limits;
  ui_hooks.update_axis_priorities = look_after_box;
  ui_hooks.press_done = end_step;
  steps_ended = 0;
  const char* list[] = {"Paris", "Rome", "Berlin"};
  ui_test::paint_pattern();
  std::vector<std::uint8_t> game_screen = ui_test::screen();

  post_key('Q', 0);  // the box opens over the chooser
  post_key('o', 0);  // and closes
  post_key('W', 0);  // the chooser's screen is looked at
  post_key('d', 0);  // Done of the chooser, not the end of the step
  ai_driven = 1;     // whatever happens, the loop ends with the queue
  std::int16_t first = 1;
  std::int16_t last = 3;
  EXPECT_EQ(choose_from_list("Capitals", list, 3, first, last), 0);
  EXPECT_EQ(event_queue, nullptr);
  ASSERT_FALSE(under_box.empty());
  ASSERT_FALSE(after_box.empty());
  EXPECT_NE(under_box, game_screen);  // the chooser was drawn
  EXPECT_EQ(after_box, under_box);    // the box gave back the chooser's screen
  EXPECT_EQ(ui_test::screen(), game_screen);  // the chooser gave back the game's
  EXPECT_EQ(steps_ended, 0);
  EXPECT_EQ(dialog_kind, 0);
  EXPECT_EQ(chooser_window_list, nullptr);
  EXPECT_EQ(saved_window_list, nullptr);
}

// A grid raised over a list chooser (by Q's planning routine): the chooser's Done is still Done.
void ask_mission_grid() {
  static const char* cols[] = {"Air", "Sea"};
  static const char* rows[] = {"", "Mission"};
  std::uint8_t selection[1] = {1};
  choose_grid_one(2, 1, selection, cols, rows, "Air mission");
}

TEST_F(choosers, AGridOverAListChooserLeavesTheChoosersDoneButton) {
  ui_hooks.choose_allied_strategy = ask_mission_grid;
  const char* list[] = {"Paris", "Rome", "Berlin"};
  post_key('Q', 0);                               // the grid opens over the chooser
  post_key('o', 0);                               // Okay of the grid
  post_mouse_click(1, 1, 320, list_row_y(3, 3));  // a click on the chooser's Done
  ai_driven = 1;                                  // whatever happens, the loop ends with the queue
  std::int16_t first = 1;
  std::int16_t last = 3;
  EXPECT_EQ(choose_from_list("Capitals", list, 3, first, last), 0);
  EXPECT_EQ(event_queue, nullptr);
  EXPECT_EQ(dialog_kind, 0);
}

}  // namespace
