// The modal choosers: a paged list, a number with plus and minus, and grids of toggle cells.
#pragma once

#include <cstdint>

namespace game {

// The chosen entry 1..count, or 0 for "Done" (and for an empty list). first and last give
// the page shown first and return the page shown last, so a caller can reopen it there.
int choose_from_list(const char* title, const char* const* entries, int count,
                     std::int16_t& first, std::int16_t& last);
void press_list_entry(int button_id, int mouse_button);
void draw_list_title(int window_id, int x1, int y1);

// The chosen number 0..maximum, starting from `start` (brought into range; 0 for every
// chooser but the economy editors, which start at the figure in force).
int choose_number(const char* title, const char* text, int maximum, int start = 0);
void press_number_button(int button_id, int mouse_button);
void draw_number_dialog(int window_id, int x1, int y1);
void draw_number_value();

// Grids of columns x rows toggle cells over the caller's selection bytes (one per row):
// several choices per row (bit j for column j) or one (the chosen column + 1, 0 none).
void choose_grid_many(int columns, int rows, std::uint8_t* selection,
                      const char* const* column_labels, const char* const* row_labels,
                      const char* title);
void choose_grid_one(int columns, int rows, std::uint8_t* selection,
                     const char* const* column_labels, const char* const* row_labels,
                     const char* title);
// The screen point of the middle of a cell of a one-choice grid with these labels, where a
// click chooses it (the computer's posted choices).
void grid_one_cell_point(int columns, int rows, const char* const* column_labels,
                         const char* const* row_labels, int row, int column, int& x, int& y);
void toggle_grid_choice(int button_id, int mouse_button);
void pick_grid_choice(int button_id, int mouse_button);
void draw_choice_grid(int window_id, int x1, int y1);
void draw_choice_grid_one(int window_id, int x1, int y1);

}  // namespace game
