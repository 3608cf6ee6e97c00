// Modal dialogs (message box, yes/no box, text entry), the prompt line and screen saving.
#pragma once

#include "ui/prompt.h"

namespace game {

// Values of dialog_kind: which dialog is open, so that the hot keys know what applies.
constexpr int dialog_none = 0;
constexpr int dialog_message = 1;
constexpr int dialog_list = 2;
constexpr int dialog_yes_no = 55;
constexpr int dialog_number = 58;
constexpr int dialog_grid_one = 69;
constexpr int dialog_number_building = 77;
constexpr int dialog_grid_many = 105;

// Copies the whole screen to its save page (restore 0) or puts it back (restore nonzero).
// Message boxes, yes/no boxes, grids and full-screen pages use one page; the choosers use
// another, so a box opened over a chooser keeps the chooser's saved screen intact.
void save_restore_screen(int restore);
void save_restore_chooser_screen(int restore);

void message_box(const char* const* lines, int count, int colour, int alternate_font);
void show_message(const char* text);
void show_message_lines(const char* const* lines, int count);
void show_message_alt_font(const char* const* lines, int count);
int yes_no_box(const char* const* lines, int count, int alternate_font);  // 1 "Yes", 0 "No"
int ask_yes_no(const char* const* lines, int count);

// Prints at the text cursor in the current font, colour and alignment.
void set_text_cursor(int x, int y);
void draw_text(const char* text);
// A line editor on the keyboard; buffer holds size bytes, the text at most maximum of them
// (never more than size - 1). Returns 1.
int edit_text(const char* prompt, char* buffer, int size, int maximum);
void show_calendar_picture();
// The picture announcing a fallen country (kind 0) or a captured capital (kind 1), shown
// until a click or a key (with no human side: for the paced display time).
void announce_fall(const char* name, int side, int nation, int kind);

// Button and window routines of the boxes.
void answer_yes_no(int button_id, int mouse_button);
void draw_message_window(int window_id, int x1, int y1);

// Geometry of a box of w x h pixels for count lines: the upper-left corner, kept on screen.
void message_box_corner(int w, int h, bool always_lower, int& x1, int& y1);

}  // namespace game
