// The list, number and grid choosers, each run by the event loop until it is answered.
#include "ui/choosers.h"

#include <algorithm>
#include <cstdio>

#include "data/state.h"
#include "platform/input.h"
#include "platform/text.h"
#include "platform/video.h"
#include "ui/dialogs.h"
#include "ui/event_loop.h"
#include "ui/modal.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace game {

namespace {

// Runs modal choosers: each one saves the screen, puts its state into shared dialog variables,
// builds window 1 with its buttons and enters the event loop. Button handlers change that state
// and set quit_flag or close the dialog, after which the chooser reads the result, restores the
// screen and closes its modal frame. The drawing routines read the same variables, so these must
// hold the dialog's values before the window is drawn. The variables change meaning with the kind
// of dialog: dialog_value is the "Done" button's number in a list, the current number in a number
// chooser and the column count in a grid.
constexpr int page_rows_first = 12;  // entries on the first page of a long list
// One less than on the first page, since a later page also needs the "previous" row. Both kinds
// then fill 13 rows when "next" is shown too.
constexpr int page_rows_later = 11;  // entries on each later page
constexpr int list_fits = 14;        // a list this long needs no paging

// The rows, columns and selection bytes of the grid in grid_window.
struct grid_view {
  // Row_labels needs rows + 1 entries, because entry 0 is the heading of the label column. A
  // selection byte belongs to one row.
  int rows;
  int columns;
  std::uint8_t* selection;
  const char* const* column_labels;
  const char* const* row_labels;
  const char* title;
};

// Window 4 keeps its grid in variables of its own, so a dialog's values do not disturb it. Any
// other window uses the dialog variables, where dialog_line_count is the number of rows and
// dialog_value the number of columns.
grid_view current_grid() {
  if (grid_window == 4) {
    return {panel_grid_rows, panel_grid_cols, panel_grid_selection, panel_grid_col_labels,
            panel_grid_row_labels, panel_grid_title};
  }
  return {dialog_line_count, dialog_value, grid_selection, grid_col_labels, dialog_lines,
          dialog_title};
}

void draw_grid(int window_id, int x1, int y1, bool title_on_window) {
  window_record* w = find_window(window_id);
  if (w == nullptr) return;
  grid_view g = current_grid();
  int cw = grid_col_width;
  draw_bevel_box(x1, w->x2, y1, w->y2, 0, 7);
  platform::text_select_font(message_font);
  platform::video_set_colour(0);
  platform::text_set_alignment(0, 0);
  if (g.title != nullptr) {
    // A grid run as a dialog is centred on the screen, so 320 is its middle. The one-per-row grid
    // may stand elsewhere and uses the middle of its own window.
    platform::text_print(title_on_window ? (w->x2 - x1) / 2 + x1 : 320, y1 + 8, g.title);
  }
  for (int j = 0; j < g.columns && g.column_labels != nullptr; ++j) {
    // The same centre as the 20-pixel buttons of run_grid, which start at cw / 2 - 2 within their
    // column. Move one and the other must follow.
    platform::text_print(x1 + j * (cw + 6) + cw / 2 + 8, y1 + 24, g.column_labels[j]);
  }
  if (g.row_labels == nullptr || g.rows < 1) return;
  platform::text_set_alignment(-1, 0);
  int lx = x1 + g.columns * (cw + 6) + 8;
  platform::text_print(lx, y1 + 24, g.row_labels[0]);
  // Rows are 21 pixels apart like the buttons, with each label level with the middle of its
  // button.
  for (int i = 1; i <= g.rows; ++i) platform::text_print(lx, y1 + 21 * (i - 1) + 44, g.row_labels[i]);
}

// The column width, window width and height of a grid from its labels.
void grid_size(int columns, int rows, const char* const* column_labels, const char* const* row_labels,
               int& cw, int& n, int& h) {
  // A column is never narrower than its 20-pixel button.
  cw = 20;
  for (int j = 0; j < columns; ++j) cw = std::max(cw, font_width(message_font, column_labels[j]));
  int rw = 0;
  for (int i = 0; i <= rows; ++i) rw = std::max(rw, font_width(message_font, row_labels[i]));
  // With 3 columns of 20, 4 rows and row labels 60 wide, n is 60 + 20 + 78 + 21 = 179 and h is 84
  // + 61 = 145.
  n = rw + cw + columns * (cw + 6) + 21;
  h = 21 * rows + 61;
}

void run_grid(int columns, int rows, std::uint8_t* selection, const char* const* column_labels,
              const char* const* row_labels, const char* title, bool one_per_row) {
  int cw = 0;
  int n = 0;
  int h = 0;
  grid_size(columns, rows, column_labels, row_labels, cw, n, h);
  // Only the grid with many choices widens for a long title. The one-per-row grid keeps the plain
  // size, because grid_one_cell_point works out the cells again without knowing the title.
  if (!one_per_row && title != nullptr) {
    int tw = font_width(message_font, title) + 2;
    if (tw >= n) n = tw;
  }

  // Set before the window exists, because current_grid and pick_grid_choice use it to find the
  // right grid.
  grid_window = 1;
  load_check_mark();
  modal_frame frame = open_modal(false);
  dialog_value = columns;
  dialog_line_count = rows;
  dialog_lines = row_labels;
  dialog_title = title;
  grid_selection = selection;
  grid_col_labels = column_labels;
  grid_col_width = cw;
  // Both grids keep the screen under them: a wide grid reaches past the map window.
  save_restore_screen(0);
  dialog_kind = one_per_row ? dialog_grid_one : dialog_grid_many;

  int x1 = 320 - n / 2;
  int y1 = 240 - h / 2;
  create_window(1, x1, y1, x1 + n, y1 + h, 7, ignore_click,
                one_per_row ? draw_choice_grid_one : draw_choice_grid);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      int x = j * (cw + 6) + cw / 2 - 2;
      std::uint8_t byte = selection[i];
      // One per row stores the column counted from 1, with 0 for none. Otherwise each column is a
      // bit, so 5 marks columns 0 and 2, and a byte has room for 8 columns.
      bool chosen = one_per_row ? byte == j + 1 : ((byte >> j) & 1) != 0;
      // Buttons are numbered from 1 along the rows, and the handlers work the row and column back
      // from that number. The positions are relative to the window.
      add_toggle_button(1, i * columns + j + 1, x, 35 + 21 * i, x + 20, 55 + 21 * i, 7,
                        chosen ? 1 : 0, one_per_row ? pick_grid_choice : toggle_grid_choice);
    }
  }
  // The number after the last cell, so that it cannot clash with one and the removal below can
  // count down from it.
  int okay = rows * columns + 1;
  add_text_button(1, okay, n / 2 - 17, h - 17, n / 2 + 18, h - 7, 7, "Okay", 0, 0, close_dialog);

  run_event_loop();
  // The window was already closed during the loop, so nothing is restored or removed here. The
  // choices made so far stay in the caller's array, which each click changes directly.
  if (find_window(1) == nullptr) return;
  platform::mouse_set_visible(false);
  save_restore_screen(1);
  for (int id = okay; id >= 1; --id) remove_button(1, id);
  close_window(1);
  close_modal(frame);
}

}  // namespace

// --- List chooser ---

int choose_from_list(const char* title, const char* const* entries, int count,
                     std::int16_t& first, std::int16_t& last) {
  // An empty list has nothing to choose; a page kept from a longer list is brought in range.
  if (count <= 0) return 0;
  // The range is the caller's own, so a later call with the same variables opens on the page last
  // shown.
  first = static_cast<std::int16_t>(std::clamp<int>(first, 1, count));
  last = static_cast<std::int16_t>(std::clamp<int>(last, 1, count));

  modal_frame frame = open_modal(true);
  // Saved once for all pages. Every page restores from it, since the next window may be smaller
  // than the last.
  save_restore_chooser_screen(0);
  int widest = font_width(message_font, title);
  for (int i = 0; i < count; ++i) widest = std::max(widest, font_width(info_font, entries[i]));
  int w = widest + 36;
  // A range of one entry or less that stops before the end of the list is taken as no page at all,
  // and the whole list is tried.
  if (last - first <= 0 && last < count) {
    first = 1;
    last = static_cast<std::int16_t>(count);
  }
  if (last - first > list_fits - 1) {
    first = 1;
    last = page_rows_first;
  }
  list_title = title;
  list_entries = entries;

  int result = 0;
  for (;;) {
    bool prev = first > 1;
    bool more = last < count;
    // Rows without "Done": the entries plus one for each paging row. Entries 13 to 23 of 40 make
    // 11 + 2 = 13.
    int n = last - first + 1 + (prev ? 1 : 0) + (more ? 1 : 0);
    int h = 20 * n + 80;
    int x1 = 320 - w / 2;
    int y1 = 240 - h / 2;
    create_window(1, x1, y1, x1 + w - 1, y1 + h - 1, 7, ignore_click, draw_list_title);
    for (int r = 0; r < n; ++r) {
      const char* caption;
      if (r == 0 && prev) {
        caption = "<PREVIOUS CHOICES>";
      } else if (r == n - 1 && more) {
        caption = "<NEXT CHOICES>";
      } else {
        // Entries count from 0 and first from 1. On a page starting at 13, row 0 is "previous" and
        // row 1 shows entries[12], the thirteenth.
        caption = entries[first + r - (prev ? 1 : 0) - 1];
      }
      add_text_button(1, r + 1, 10, 30 + 20 * r, w - 16, 41 + 20 * r, 7, caption, 0, 0,
                      press_list_entry);
    }
    add_text_button(1, n + 1, 10, 30 + 20 * n, w - 16, 41 + 20 * n, 7, "Done", 0, 0,
                    press_list_entry);
    // Tells press_list_entry which button is "Done", as its number changes with the length of the
    // page.
    dialog_value = n + 1;
    // A computer-driven chooser that finds no posted choice returns "Done".
    dialog_answer = 0;
    dialog_kind = dialog_list;
    run_event_loop();
    dialog_kind = frame.outer_kind;
    if (find_window(1) == nullptr) return 0;
    close_window(1);
    // The button press set the flag to leave the loop; it is cleared because another page may run
    // the loop again.
    quit_flag = 0;
    save_restore_chooser_screen(1);

    int answer = dialog_answer;
    if (more && answer == n) {
      // A page that began off the usual steps still pages within the list.
      int start = std::min(first + page_rows_later + (prev ? 0 : 1), count);
      int end = std::min(start + page_rows_later - 1, count);
      // Takes in a single leftover entry instead of giving it a page of its own: with 24 entries
      // the second page is 13 to 24.
      if (end == count - 1) end = count;
      first = static_cast<std::int16_t>(start);
      last = static_cast<std::int16_t>(end);
      continue;
    }
    if (prev && answer == 1) {
      // From 13 the start becomes 2 and the end 12; the start then drops to 1, which gives the
      // longer first page again. From 24 it goes back to 13 to 23.
      int start = std::max(first - page_rows_later, 2);
      int end = std::min(start + page_rows_later - 1, count);
      if (start == 2) start = 1;
      if (end == count - 1) end = count;
      first = static_cast<std::int16_t>(start);
      last = static_cast<std::int16_t>(end);
      continue;
    }
    // Turns the button into an entry number. On a page starting at 13, button 2 is entry 13, as
    // button 1 is "previous". Without that row the page starts at 1 and the two numbers agree.
    result = answer != 0 && prev ? answer + first - 2 : answer;
    break;
  }
  close_modal(frame);
  return result;
}

void press_list_entry(int button_id, int) {
  // The paging rows pass through as ordinary numbers; choose_from_list tells them apart.
  dialog_answer = button_id == dialog_value ? 0 : button_id;
  quit_flag = 1;
}

void draw_list_title(int window_id, int x1, int y1) {
  window_record* w = find_window(window_id);
  if (w == nullptr) return;
  draw_bevel_box(x1, w->x2, y1, w->y2, 0, 7);
  platform::text_select_font(message_font);
  platform::video_set_colour(0);
  platform::text_set_alignment(0, 1);
  if (list_title != nullptr) platform::text_print(320, y1 + 2, list_title);
}

// --- Number chooser ---

int choose_number(const char* title, const char* text, int maximum, int start) {
  modal_frame frame = open_modal(true);
  // Marks the dialog as unfinished until its limit and value are set below.
  dialog_kind = dialog_number_building;
  int w = font_width(message_font, title) + 20;
  // The text is centred in the left half and the buttons in the right, so the window must hold
  // twice the text.
  int wide = 2 * font_width(info_font, text) + 30;
  if (wide >= w) w = wide;
  save_restore_chooser_screen(0);
  dialog_title = title;
  dialog_data = text;
  // A negative maximum (nothing to give) allows only 0.
  dialog_line_count = std::max(maximum, 0);
  dialog_value = std::clamp(start, 0, dialog_line_count);
  dialog_kind = dialog_number;
  // The right edge is worked out from w - w / 2 so that an odd width is kept: 101 runs from 270 to
  // 370.
  create_window(1, 320 - w / 2, 197, w - w / 2 + 319, 282, 7, ignore_click, draw_number_dialog);
  int q = 3 * w / 4;
  add_image_button(1, 1, q - 9, 15, q + 12, 36, 7, "plusbut.img", 9, 18, 0, press_number_button);
  add_image_button(1, 2, q - 9, 38, q + 12, 59, 7, "minbut.img", 9, 18, 0, press_number_button);
  add_text_button(1, 99, w / 2 - 20, 61, w / 2 + 20, 73, 7, "Done", 0, 0, press_number_button);
  run_event_loop();
  if (find_window(1) == nullptr) return 0;
  int value = dialog_value;
  save_restore_chooser_screen(1);
  remove_button(1, 99);
  remove_button(1, 1);
  remove_button(1, 2);
  close_window(1);
  close_modal(frame);
  return value;
}

void press_number_button(int button_id, int mouse_button) {
  // Button 1 steps by one and any other by ten, cut off at the limits: from 37 with a maximum of
  // 40, a step of ten gives 40.
  int step = mouse_button == 1 ? 1 : 10;
  if (button_id == 1) {
    if (dialog_value >= dialog_line_count) return;
    dialog_value = std::min(dialog_value + step, dialog_line_count);
  } else if (button_id == 2) {
    if (dialog_value <= 0) return;
    dialog_value = std::max(dialog_value - step, 0);
  } else {
    if (button_id == 99) quit_flag = 1;
    return;
  }
  draw_number_value();
}

void draw_number_dialog(int window_id, int x1, int y1) {
  window_record* w = find_window(window_id);
  if (w == nullptr) return;
  draw_bevel_box(x1, w->x2, y1, w->y2, 0, 7);
  platform::text_select_font(message_font);
  platform::video_set_colour(0);
  platform::text_set_alignment(0, 1);
  if (dialog_title != nullptr) platform::text_print(320, y1 + 4, dialog_title);
  int d = x1 + (w->x2 - x1 - 1) / 4;
  // Here dialog_answer holds the x of the text's centre for draw_number_value, so nothing else may
  // use it while this dialog is up. A window 200 wide from 220 gives 220 + 198 / 4 = 269.
  dialog_answer = d;
  platform::text_select_font(info_font);
  if (dialog_data != nullptr) platform::text_print(d, y1 + 29, dialog_data);
  draw_number_value();
}

void draw_number_value() {
  window_record* w = find_window(1);
  if (w == nullptr) return;
  platform::video_set_colour(7);
  // Clears the old figure first, or the end of a longer one would remain when 10 becomes 9.
  platform::video_fill_rect(w->x1 + 5, w->y1 + 40, w->x1 + (w->x2 - w->x1) / 2, w->y1 + 50);
  char text[32];
  std::snprintf(text, sizeof text, "Current: %d", dialog_value);
  platform::text_select_font(info_font);
  platform::text_set_alignment(0, 1);
  platform::video_set_colour(0);
  platform::text_print(dialog_answer, w->y1 + 42, text);
}

// --- Grids ---

void choose_grid_many(int columns, int rows, std::uint8_t* selection,
                      const char* const* column_labels, const char* const* row_labels,
                      const char* title) {
  run_grid(columns, rows, selection, column_labels, row_labels, title, false);
}

void choose_grid_one(int columns, int rows, std::uint8_t* selection,
                     const char* const* column_labels, const char* const* row_labels,
                     const char* title) {
  run_grid(columns, rows, selection, column_labels, row_labels, title, true);
}

void toggle_grid_choice(int button_id, int) {
  int c = dialog_value;
  if (c <= 0 || button_id < 1) return;
  int row = (button_id - 1) / c;
  int column = (button_id - 1) % c;
  if (row >= dialog_line_count) return;
  // Flips one bit and leaves the rest of the row alone. With 3 columns, button 6 is row 1, column
  // 2, and flips the value 4. The dialog variables are used directly, so this handler does not
  // serve the grid of window 4.
  grid_selection[row] = static_cast<std::uint8_t>(grid_selection[row] ^ (1 << column));
}

void pick_grid_choice(int button_id, int) {
  grid_view g = current_grid();
  int c = g.columns;
  if (c <= 0 || button_id < 1 || g.selection == nullptr) return;
  int row = (button_id - 1) / c;
  int column = (button_id - 1) % c;
  if (row >= g.rows) return;
  std::uint8_t& byte = g.selection[row];
  // Byte 0: the row has no current choice, so there is no cell to release.
  int current_id = byte != 0 ? byte + c * row : 0;
  // A click on the current choice keeps it pressed, so a row that has a choice cannot be cleared
  // by clicking.
  if (current_id == button_id) {
    button_record* b = find_button(grid_window, button_id);
    if (b != nullptr) b->pressed = 1;
    draw_button_down(grid_window, button_id);
  } else if (current_id != 0) {
    button_record* old = find_button(grid_window, current_id);
    if (old != nullptr) old->pressed = 0;
    draw_button_up(grid_window, current_id);
  }
  // Written last, because the old value was needed to find the cell to release.
  byte = static_cast<std::uint8_t>(column + 1);
}

void draw_choice_grid(int window_id, int x1, int y1) { draw_grid(window_id, x1, y1, false); }

void draw_choice_grid_one(int window_id, int x1, int y1) { draw_grid(window_id, x1, y1, true); }

void grid_one_cell_point(int columns, int rows, const char* const* column_labels,
                         const char* const* row_labels, int row, int column, int& x, int& y) {
  int cw = 0;
  int n = 0;
  int h = 0;
  // Must follow the layout of run_grid, from the window's place to the size of its cells.
  grid_size(columns, rows, column_labels, row_labels, cw, n, h);
  // The added 10 is half a button, so the point is the middle of the cell; row and column count
  // from 0. With cw 20, n 179 and h 145, row 1, column 2 lies at 301, 234.
  x = 320 - n / 2 + column * (cw + 6) + cw / 2 - 2 + 10;
  y = 240 - h / 2 + 45 + 21 * row;
}

}  // namespace game
