// The window kit: windows, text, image and toggle buttons, scroll bars, fonts, click routing.
#pragma once

#include "ui/records.h"

namespace game {

// Fatal error numbers of the kit.
constexpr int fatal_window_memory = 2;
constexpr int fatal_button_memory = 3;
constexpr int fatal_caption_memory = 4;
constexpr int fatal_bitmap_memory = 5;
constexpr int fatal_bitmap_short = 6;

// Windows. A window id is looked up in window_list; while a dialog is open, the game
// screen's phase-name window (11) is found in the slot that holds the game screen's list.
int create_window(int id, int x1, int y1, int x2, int y2, int colour, click_routine on_click,
                  draw_routine on_draw);
void close_window(int id);
window_record* find_window(int id);
button_record* find_button(int window_id, int button_id);
void draw_window(int id);
void clear_screen(int colour);
void dispatch_click(int mouse_button, int x, int y);
void ignore_click(int window_id, int x, int y, int mouse_button);
void close_dialog(int button_id, int mouse_button);

// Buttons; each returns the button id, or 0 when the window is missing or has that id.
int add_text_button(int window_id, int button_id, int x1, int y1, int x2, int y2,
                    int fill_colour, const char* caption, int text_colour, int disabled,
                    press_routine on_press);
int add_image_button(int window_id, int button_id, int x1, int y1, int x2, int y2,
                     int fill_colour, const char* image_file, int width_bytes, int rows,
                     int disabled, press_routine on_press);
int add_toggle_button(int window_id, int button_id, int x1, int y1, int x2, int y2,
                      int fill_colour, int pressed, press_routine on_press);
void remove_button(int window_id, int button_id);
void free_buttons(int window_id);
void draw_button_up(int window_id, int button_id);
void draw_button_down(int window_id, int button_id);
// 0 when a button of the window took the click, 1 when none did.
int click_buttons(window_record* window, int mouse_button, int x, int y);
void press_scroll_button(int button_id);

// Scroll bars (one per window).
int add_scroll_bar(int window_id, int x1, int y1, int x2, int y2, int arrow_colour,
                   int trough_colour, int thumb_colour, std::int32_t* value, int max,
                   int line_step, int page_step, change_routine on_change);
void remove_scroll_bar(int window_id);
void draw_scroll_bar(int window_id);
void scroll_arrow_clicked(int button_id, int mouse_button);
int click_scroll_bar(int window_id, int mouse_button, int x, int y);
void drag_scroll_thumb(int window_id, int x, int y);
// Offset of the thumb from the bar's left end for a bar w pixels wide.
int scroll_thumb_offset(int width, int value, int max);

// Drawing.
void draw_bevel_box(int x1, int x2, int y1, int y2, int sunken, int fill);

// Fonts and the toggle images.
int load_small_font(const char* file);
int load_message_fonts(const char* file);
int font_width(int font, const char* text);
void load_check_mark();
void load_menu_check_mark();

// Main-menu variants.
int create_menu_window(int id, int x1, int y1, int x2, int y2, int colour,
                       click_routine on_click, draw_routine on_draw);
void draw_menu_window(int id);
void draw_menu_bevel(int x1, int x2, int y1, int y2, int sunken, int fill);
int load_menu_font(const char* file);

}  // namespace game
