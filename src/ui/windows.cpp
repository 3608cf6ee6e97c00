// The window kit: window lists, buttons in a raised or pressed 3-D look, scroll bars, fonts.
#include "ui/windows.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "data/memory.h"
#include "data/messages.h"
#include "data/state.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "ui/sound.h"
#include "ui/state.h"

namespace game {

namespace {

// Keeps the windows of the screen in a linked list, draws them and routes mouse clicks to them. A
// window owns its buttons and at most one scroll bar, whose coordinates count from the window's
// corner; closing the window frees them. dispatch_click picks the first window under the pointer
// and offers the click to its buttons, then its scroll bar, then its own click routine. Windows
// and buttons are addressed by id, so a window must be in the list before anything is added to it.
// The check marks, font handles and current scroll bar are globals shared by all windows.
constexpr int check_mark_bytes = 128;  // 8 bytes by 16 rows
constexpr int button_pause_ms = 250;   // the pressed look stays this long

// The window whose button routine is running; its scroll bar is the one the arrows move.
int pressing_window_id = 0;

// Returns the first match in list order, or null when the id is absent or the list is empty.
window_record* find_in(window_record* list, int id) {
  for (window_record* w = list; w != nullptr; w = w->next) {
    if (w->id == id) return w;
  }
  return nullptr;
}

// The list that holds the game screen's windows while dialogs are open.
window_record* game_list_under_dialogs() {
  // The chooser's saved list takes precedence when both are set.
  return chooser_window_list != nullptr ? chooser_window_list : saved_window_list;
}

// All four edges belong to the rectangle, so two areas that share an edge both contain it, and the
// one tested first gets the click.
bool contains(int x1, int y1, int x2, int y2, int x, int y) {
  return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

// A button owns its caption or picture, except for the two check marks. These are shared between
// toggles, and deleting one here would leave the others pointing at freed memory.
void free_button(button_record* b) {
  if (b->image != check_mark && b->image != menu_check_mark) delete[] b->image;
  delete b;
}

// Takes window-relative coordinates and a window that is not null. Fields not set here start at
// zero, which means enabled, raised, without picture and without routine until the caller fills
// them in.
button_record* new_button(window_record* w, int button_id, int x1, int y1, int x2, int y2,
                          int fill_colour) {
  auto* b = new (std::nothrow) button_record{};
  if (b == nullptr) fatal_crit(fatal_button_memory);
  b->x1 = x1;
  b->y1 = y1;
  b->x2 = x2;
  b->y2 = y2;
  b->fill_colour = fill_colour;
  b->id = button_id;
  // Appended, so that the walk of a click follows the order of creation.
  button_record** tail = &w->buttons;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = b;
  return b;
}

// Paints the box first, which also wipes the previous state, then the contents. Pressed contents
// sit one pixel further right and down than raised ones, matching the shifted face of
// draw_bevel_box. Only the picture changes here; b->pressed is left alone.
void draw_button(const window_record* w, const button_record* b, bool down) {
  int wx = w->x1;
  int wy = w->y1;
  draw_bevel_box(wx + b->x1, wx + b->x2, wy + b->y1, wy + b->y2, down ? 1 : 0, b->fill_colour);
  if (b->is_text) {
    platform::text_select_font(info_font);
    platform::text_set_alignment(0, 0);
    platform::video_set_colour(b->text_colour);
    int shift = down ? 1 : 0;
    // For a text button the image block holds the caption as a zero-terminated string.
    platform::text_print(wx + b->x1 + (b->x2 - b->x1) / 2 + shift,
                         wy + b->y1 + (b->y2 - b->y1) / 2 + shift,
                         reinterpret_cast<const char*>(b->image));
  } else if (b->toggle) {
    // A toggle shows its mark only while down. Raised, the fresh box alone is enough, because its
    // fill has covered the mark.
    if (down && b->image != nullptr) {
      platform::video_draw_image4(wx + b->x1 + 3, wy + b->y1 + b->image_height + 2, b->image,
                                  b->image_width, b->image_height);
    }
  } else if (b->image != nullptr) {
    if (down) {
      platform::video_draw_image4(wx + b->x1 + 3, wy + b->y1 + b->image_height + 2, b->image,
                                  b->image_width, b->image_height);
    } else {
      platform::video_draw_image4(wx + b->x1 + 2, wy + b->y1 + b->image_height + 1, b->image,
                                  b->image_width, b->image_height);
    }
  }
}

void load_mark(std::uint8_t*& mark, const char* file) {
  if (mark != nullptr) return;  // loaded once per run and shared by every toggle
  std::vector<std::uint8_t> bytes = open_file_or_die(file);
  // Checked before the copy, which reads exactly 128 bytes; a longer file is accepted and its rest
  // ignored.
  if (bytes.size() < check_mark_bytes) fatal_crit(fatal_bitmap_short);
  auto* block = new (std::nothrow) std::uint8_t[check_mark_bytes]();
  if (block == nullptr) fatal_crit(fatal_bitmap_memory);
  std::memcpy(block, bytes.data(), check_mark_bytes);
  mark = block;
}

}  // namespace

// --- Windows ---

window_record* find_window(int id) {
  // The current list is searched first, so a dialog's own window 11 wins. Only id 11 is also
  // looked for in the list set aside while a dialog is open, which lets that window be redrawn
  // beneath it.
  window_record* w = find_in(window_list, id);
  if (w == nullptr && id == 11 && dialog_kind != 0) w = find_in(game_list_under_dialogs(), id);
  return w;
}

button_record* find_button(int window_id, int button_id) {
  window_record* w = find_window(window_id);
  if (w == nullptr) return nullptr;
  for (button_record* b = w->buttons; b != nullptr; b = b->next) {
    if (b->id == button_id) return b;
  }
  return nullptr;
}

// Returns the id, or 0 when the current list already has that id. Windows in a list set aside do
// not count as duplicates. The window is drawn at once, still without buttons; the add functions
// draw their own parts later.
int create_window(int id, int x1, int y1, int x2, int y2, int colour, click_routine on_click,
                  draw_routine on_draw) {
  if (find_in(window_list, id) != nullptr) return 0;
  auto* w = new (std::nothrow) window_record{};
  if (w == nullptr) fatal_crit(fatal_window_memory);
  w->x1 = x1;
  w->y1 = y1;
  w->x2 = x2;
  w->y2 = y2;
  w->colour = colour;
  w->id = id;
  w->on_click = on_click != nullptr ? on_click : ignore_click;
  w->on_draw = on_draw;
  window_record** tail = &window_list;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = w;
  draw_window(id);
  return id;
}

// Works on the current list only, and an unknown id does nothing.
void close_window(int id) {
  window_record** link = &window_list;
  while (*link != nullptr && (*link)->id != id) link = &(*link)->next;
  window_record* w = *link;
  if (w == nullptr) return;
  // The scroll bar and buttons go while the window is still linked, because both calls look it up
  // by id. Unlinking first would make them find nothing and leak their memory. The scroll bar goes
  // first, since it removes its own two arrow buttons.
  remove_scroll_bar(id);
  free_buttons(id);
  *link = w->next;
  delete w;
}

void draw_window(int id) {
  window_record* w = find_window(id);
  if (w == nullptr) return;
  platform::video_set_colour(w->colour);
  // The window's own picture comes first, so that buttons and scroll bar lie on top of it. The
  // colour is already selected for the routine.
  if (w->on_draw != nullptr) w->on_draw(id, w->x1, w->y1);
  for (button_record* b = w->buttons; b != nullptr; b = b->next) {
    // Toggles come back in their stored state; other buttons are drawn raised.
    draw_button(w, b, b->toggle && b->pressed);
  }
  if (w->scroll != nullptr) draw_scroll_bar(id);
  // Drawn under a dialog: the dialog's restore will paint over it, so draw it again then.
  if (find_in(window_list, id) == nullptr) phase_title_stale = 1;
}

void clear_screen(int colour) {
  platform::video_set_colour(colour);
  // The corners are inclusive, so this covers 640 by 480 pixels.
  platform::video_fill_rect(0, 0, 639, 479);
}

void dispatch_click(int mouse_button, int x, int y) {
  window_record* w = window_list;
  while (w != nullptr && !contains(w->x1, w->y1, w->x2, w->y2, x, y)) w = w->next;
  if (w == nullptr) return;
  // 0 means that a button took the click. The window is not touched after that, because the
  // button's routine may have closed it.
  if (click_buttons(w, mouse_button, x, y) == 0) return;
  platform::mouse_set_visible(false);
  // The window's own routine runs only when the scroll bar answers 1, that is, when the click was
  // outside it.
  if (click_scroll_bar(w->id, mouse_button, x, y) != 0) w->on_click(w->id, x, y, mouse_button);
  platform::mouse_set_visible(true);
}

void ignore_click(int, int, int, int) {}

// Only raises the flag; the window itself is not closed here.
void close_dialog(int, int) { quit_flag = 1; }

// --- Buttons ---

int add_text_button(int window_id, int button_id, int x1, int y1, int x2, int y2,
                    int fill_colour, const char* caption, int text_colour, int disabled,
                    press_routine on_press) {
  // The add functions for buttons return 0 and change nothing when the window is unknown or
  // already has a button with this id.
  window_record* w = find_window(window_id);
  if (w == nullptr || find_button(window_id, button_id) != nullptr) return 0;
  std::size_t length = std::strlen(caption);
  // The caption is copied with its terminating zero, so the caller's string need not outlive the
  // call.
  auto* copy = new (std::nothrow) std::uint8_t[length + 1];
  if (copy == nullptr) fatal_crit(fatal_caption_memory);
  std::memcpy(copy, caption, length + 1);
  button_record* b = new_button(w, button_id, x1, y1, x2, y2, fill_colour);
  b->image = copy;
  b->is_text = 1;
  b->text_colour = text_colour;
  b->disabled = disabled != 0 ? 1 : 0;
  b->on_press = on_press;
  draw_button(w, b, false);
  return button_id;
}

int add_image_button(int window_id, int button_id, int x1, int y1, int x2, int y2,
                     int fill_colour, const char* image_file, int width_bytes, int rows,
                     int disabled, press_routine on_press) {
  window_record* w = find_window(window_id);
  if (w == nullptr || find_button(window_id, button_id) != nullptr) return 0;
  std::vector<std::uint8_t> bytes = open_file_or_die(image_file);
  // The width is in bytes, not pixels: the scroll arrows, 3 bytes by 6 rows, need 18 bytes. Extra
  // bytes in the file are ignored.
  std::size_t size = static_cast<std::size_t>(width_bytes) * static_cast<std::size_t>(rows);
  if (bytes.size() < size) fatal_crit(fatal_bitmap_short);
  auto* image = new (std::nothrow) std::uint8_t[size];
  if (image == nullptr) fatal_crit(fatal_bitmap_memory);
  std::memcpy(image, bytes.data(), size);
  button_record* b = new_button(w, button_id, x1, y1, x2, y2, fill_colour);
  b->image = image;
  b->image_width = width_bytes;
  b->image_height = rows;
  b->disabled = disabled != 0 ? 1 : 0;
  b->on_press = on_press;
  draw_button(w, b, false);
  return button_id;
}

int add_toggle_button(int window_id, int button_id, int x1, int y1, int x2, int y2,
                      int fill_colour, int pressed, press_routine on_press) {
  window_record* w = find_window(window_id);
  if (w == nullptr || find_button(window_id, button_id) != nullptr) return 0;
  button_record* b = new_button(w, button_id, x1, y1, x2, y2, fill_colour);
  // Borrows a shared mark, preferring the menu's. If neither is loaded the pointer stays null, and
  // a pressed toggle is just a sunken box.
  b->image = menu_check_mark != nullptr ? menu_check_mark : check_mark;
  b->image_width = 8;
  b->image_height = 16;
  b->toggle = 1;
  b->pressed = pressed != 0 ? 1 : 0;
  b->on_press = on_press;
  draw_button(w, b, b->pressed != 0);
  return button_id;
}

// Frees the button but paints nothing, so its picture stays until something draws over it.
void remove_button(int window_id, int button_id) {
  window_record* w = find_window(window_id);
  if (w == nullptr) return;
  button_record** link = &w->buttons;
  while (*link != nullptr && (*link)->id != button_id) link = &(*link)->next;
  button_record* b = *link;
  if (b == nullptr) return;
  *link = b->next;
  free_button(b);
}

void free_buttons(int window_id) {
  window_record* w = find_window(window_id);
  if (w == nullptr) return;
  while (w->buttons != nullptr) {
    button_record* b = w->buttons;
    // The head moves on before the button is freed, so the list never starts at a freed record.
    w->buttons = b->next;
    free_button(b);
  }
}

// Changes only the look: no sound, no routine and no change to the stored state.
void draw_button_up(int window_id, int button_id) {
  window_record* w = find_window(window_id);
  button_record* b = find_button(window_id, button_id);
  if (w != nullptr && b != nullptr) draw_button(w, b, false);
}

void draw_button_down(int window_id, int button_id) {
  window_record* w = find_window(window_id);
  button_record* b = find_button(window_id, button_id);
  if (w != nullptr && b != nullptr) draw_button(w, b, true);
}

// Returns 0 when a button took the click and 1 when none did. The first enabled button in creation
// order wins where two overlap.
int click_buttons(window_record* w, int mouse_button, int x, int y) {
  for (button_record* b = w->buttons; b != nullptr; b = b->next) {
    if (!contains(w->x1 + b->x1, w->y1 + b->y1, w->x1 + b->x2, w->y1 + b->y2, x, y)) continue;
    platform::mouse_set_visible(false);
    // A disabled button does not swallow the click: the search goes on, and the click can still
    // reach the scroll bar or the window's own routine.
    if (b->disabled) continue;
    // The id and routine are copied out before anything runs, so that the call needs nothing
    // further from the button record.
    int button_id = b->id;
    press_routine on_press = b->on_press;
    if (b->toggle) {
      // The state flips before the routine runs, so the routine reads the new value. A toggle has
      // no pause, because its new look is meant to stay.
      b->pressed = b->pressed != 0 ? 0 : 1;
      play_sound("ivbut.raw");
      draw_button(w, b, b->pressed != 0);
    } else {
      // The computer's rapid choices on the year-start purchase screen are silent.
      bool quiet = event_queue != nullptr && phase == 10 && step == 1;
      if (!quiet) {
        play_sound("ivbut.raw");
        draw_button(w, b, true);
      }
      platform::mouse_set_visible(true);
      platform::clock_wait_ms(button_pause_ms);
      platform::mouse_set_visible(false);
      draw_button(w, b, false);
    }
    // The routine may open a dialog whose buttons are pressed in turn. Saving and restoring the id
    // keeps the outer window in force after such a nested press.
    int outer_window = pressing_window_id;
    pressing_window_id = w->id;
    if (on_press != nullptr) on_press(button_id, mouse_button);
    pressing_window_id = outer_window;
    platform::mouse_set_visible(true);
    return 0;
  }
  return 1;
}

// Presses a button of window 2 from code by clicking five pixels inside its corner. It takes the
// path of a real click, with sound, pause and routine, and does nothing if the window or button is
// absent.
void press_scroll_button(int button_id) {
  window_record* w = find_window(2);
  button_record* b = find_button(2, button_id);
  if (w == nullptr || b == nullptr) return;
  platform::mouse_set_visible(false);
  click_buttons(w, 1, w->x1 + b->x1 + 5, w->y1 + b->y1 + 5);
  platform::mouse_set_visible(true);
}

// --- Scroll bars ---

int scroll_thumb_offset(int width, int value, int max) {
  // Maps value 1 to max onto pixels, keeping the thumb between the arrows. With width 122 and max
  // 11, value 1 gives 10, value 6 gives 60, and value 11 would give 110 but is held at 101, so the
  // thumb ends at 111, just before the right arrow at 112. For max 1 the span is set to 1, which
  // avoids a division by zero.
  int span = max > 1 ? max - 1 : 1;
  int a = (width - 22) * (value - 1) / span;
  return a + 10 <= width - 22 ? a + 10 : width - 21;
}

int add_scroll_bar(int window_id, int x1, int y1, int x2, int y2, int arrow_colour,
                   int trough_colour, int thumb_colour, std::int32_t* value, int max,
                   int line_step, int page_step, change_routine on_change) {
  window_record* w = find_window(window_id);
  // One scroll bar per window, since the arrows use the fixed button ids 99 and 100.
  if (w == nullptr || w->scroll != nullptr) return 0;
  auto* bar = new (std::nothrow) scroll_bar{};
  if (bar == nullptr) return 0;
  bar->x1 = x1;
  bar->y1 = y1;
  bar->x2 = x2;
  bar->y2 = y2;
  bar->window_id = window_id;
  bar->arrow_colour = arrow_colour;
  bar->trough_colour = trough_colour;
  bar->thumb_colour = thumb_colour;
  // The bar keeps the caller's pointer and reads and writes through it, so the variable must
  // outlive the bar and hold a valid position before the first drawing below.
  bar->value = value;
  bar->max = max;
  bar->line_step = line_step;
  bar->page_step = page_step;
  bar->on_change = on_change;
  w->scroll = bar;
  add_image_button(window_id, 99, x1, y1, x1 + 10, y1 + 10, arrow_colour, "lsbut.img", 3, 6, 0,
                   scroll_arrow_clicked);
  add_image_button(window_id, 100, x2 - 10, y2 - 10, x2, y2, arrow_colour, "rsbut.img", 3, 6, 0,
                   scroll_arrow_clicked);
  draw_scroll_bar(window_id);
  current_scroll_bar = bar;
  return window_id;
}

void remove_scroll_bar(int window_id) {
  window_record* w = find_window(window_id);
  if (w == nullptr || w->scroll == nullptr) return;
  scroll_bar* bar = w->scroll;
  remove_button(window_id, 100);
  remove_button(window_id, 99);
  // The area is painted over in colour 7 while the bar's coordinates can still be read.
  platform::video_set_colour(7);
  platform::video_fill_rect(w->x1 + bar->x1, w->y1 + bar->y1, w->x1 + bar->x2, w->y1 + bar->y2);
  // Otherwise scroll_arrow_clicked could fall back on a freed bar.
  if (current_scroll_bar == bar) current_scroll_bar = nullptr;
  w->scroll = nullptr;
  delete bar;
}

void draw_scroll_bar(int window_id) {
  window_record* w = find_window(window_id);
  if (w == nullptr || w->scroll == nullptr) return;
  const scroll_bar* bar = w->scroll;
  int bx1 = w->x1 + bar->x1;
  int bx2 = w->x1 + bar->x2;
  int by1 = w->y1 + bar->y1;
  int by2 = w->y1 + bar->y2;
  // Click and drag work out the thumb's place with the same function, so what is drawn and what
  // can be grabbed agree.
  int t = bx1 + scroll_thumb_offset(bx2 - bx1, *bar->value, bar->max);
  platform::video_set_colour(0);
  platform::video_box(bx1 + 10, by1, bx2 - 10, by2);
  platform::video_set_colour(bar->trough_colour);
  platform::video_fill_rect(bx1 + 11, by1 + 1, bx2 - 11, by2 - 1);
  platform::video_set_colour(0);
  platform::video_box(t, by1, t + 10, by2);
  platform::video_set_colour(bar->thumb_colour);
  platform::video_fill_rect(t + 1, by1 + 1, t + 9, by2 - 1);
}

void scroll_arrow_clicked(int button_id, int) {
  // The arrows move the bar of the window they belong to, not merely the newest bar.
  window_record* w = find_window(pressing_window_id);
  scroll_bar* bar = w != nullptr && w->scroll != nullptr ? w->scroll : current_scroll_bar;
  if (bar == nullptr) return;
  std::int32_t& value = *bar->value;
  if (button_id == 99) {
    // At either end the arrow returns early, without a redraw and without a call to on_change.
    if (value <= 1) return;
    --value;
  } else if (button_id == 100) {
    if (value >= bar->max) return;
    ++value;
  } else {
    return;
  }
  draw_scroll_bar(bar->window_id);
  if (bar->on_change != nullptr) bar->on_change();
}

// Returns 0 when the click was on the bar and 1 otherwise. The arrows lie inside the bar's
// rectangle, but click_buttons has already had its turn in dispatch_click, so what arrives here
// concerns the thumb or the trough.
int click_scroll_bar(int window_id, int, int x, int y) {
  window_record* w = find_window(window_id);
  if (w == nullptr || w->scroll == nullptr) return 1;
  scroll_bar* bar = w->scroll;
  int bx1 = w->x1 + bar->x1;
  int bx2 = w->x1 + bar->x2;
  if (!contains(bx1, w->y1 + bar->y1, bx2, w->y1 + bar->y2, x, y)) return 1;
  int t = bx1 + scroll_thumb_offset(bx2 - bx1, *bar->value, bar->max);
  if (x >= t && x <= t + 10) {
    drag_scroll_thumb(window_id, x, y);
    return 0;
  }
  std::int32_t& value = *bar->value;
  if (x > t + 10) {
    // A click beside the thumb moves one page toward the pointer, held within 1 to max. With a
    // page of 10 and max 50, 45 goes to 50 rather than 55, and on the other side 4 goes to 1.
    value = value + bar->page_step > bar->max ? bar->max : value + bar->page_step;
  } else {
    value = value - bar->page_step < 1 ? 1 : value - bar->page_step;
  }
  draw_scroll_bar(window_id);
  if (bar->on_change != nullptr) bar->on_change();
  return 0;
}

// Follows the mouse until its button is released. The value changes by one for each move of more
// than ten pixels, however far the jump. Pressed at 200, the pointer at 211 adds one and makes 211
// the new reference, so 215 does nothing yet.
void drag_scroll_thumb(int window_id, int x, int y) {
  window_record* w = find_window(window_id);
  if (w == nullptr || w->scroll == nullptr) return;
  scroll_bar* bar = w->scroll;
  int reference = x;
  int px = x;
  int py = y;
  while (platform::mouse_state(px, py) != 0) {
    std::int32_t& value = *bar->value;
    int distance = px - reference;
    bool moved = false;
    if (distance > 10 && value < bar->max) {
      ++value;
      moved = true;
    } else if (distance < -10 && value > 1) {
      --value;
      moved = true;
    }
    if (moved) {
      reference = px;
      draw_scroll_bar(window_id);
      if (bar->on_change != nullptr) bar->on_change();
    } else {
      // Idles only when nothing moved, so the loop does not spin while the mouse is held still.
      platform::platform_idle();
    }
  }
  int bx1 = w->x1 + bar->x1;
  // The steps do not track the pointer exactly, so at the end it is set on the thumb's left edge,
  // at the height of the press.
  platform::mouse_warp(bx1 + scroll_thumb_offset(bar->x2 - bar->x1, *bar->value, bar->max), y);
}

// --- Drawing ---

void draw_bevel_box(int x1, int x2, int y1, int y2, int sunken, int fill) {
  platform::video_set_colour(0);
  platform::video_box(x1, y1, x2, y2);
  if (sunken == 0) {
    platform::video_set_colour(15);
    platform::video_line(x1 + 1, y2 - 2, x1 + 1, y1 + 1);
    platform::video_line(x1 + 1, y1 + 1, x2 - 2, y1 + 1);
    platform::video_set_colour(8);
    platform::video_line(x1 + 1, y2 - 1, x2 - 1, y2 - 1);
    platform::video_line(x2 - 1, y2 - 1, x2 - 1, y1 + 1);
    platform::video_line(x1 + 2, y2 - 2, x2 - 2, y2 - 2);
    platform::video_line(x2 - 2, y2 - 2, x2 - 2, y1 + 2);
    platform::video_set_colour(fill);
    platform::video_fill_rect(x1 + 2, y1 + 2, x2 - 3, y2 - 3);
  } else {
    platform::video_set_colour(8);
    platform::video_line(x1 + 1, y2 - 1, x1 + 1, y1 + 1);
    platform::video_line(x1 + 1, y1 + 1, x2 - 1, y1 + 1);
    platform::video_line(x1 + 2, y2 - 1, x1 + 2, y1 + 2);
    platform::video_line(x1 + 2, y1 + 2, x2 - 1, y1 + 2);
    platform::video_set_colour(fill);
    platform::video_fill_rect(x1 + 3, y1 + 3, x2 - 2, y2 - 2);
  }
}

// --- Fonts and toggle images ---

int load_small_font(const char* file) {
  // A font already loaded is kept, whatever file is named, and counts as success. The font loaders
  // return 0 for success and 1 for failure.
  if (info_font != 0) return 0;
  info_font = platform::text_load_font(file);
  return info_font != 0 ? 0 : 1;
}

int load_message_fonts(const char* file) {
  message_font = platform::text_load_font(file);
  if (message_font == 0) return 1;
  fixed_message_font = platform::text_load_font("fixmess.fgx");
  // The second font is optional. Without it both handles name the same font, and the call still
  // succeeds.
  if (fixed_message_font == 0) fixed_message_font = message_font;
  return 0;
}

// Leaves the given font selected, so a caller in the middle of printing has to select its own
// again.
int font_width(int font, const char* text) {
  platform::text_select_font(font);
  return platform::text_width(text);
}

void load_check_mark() { load_mark(check_mark, "checksel.img"); }

void load_menu_check_mark() { load_mark(menu_check_mark, "checkse2.img"); }

// --- Main-menu variants ---

int create_menu_window(int id, int x1, int y1, int x2, int y2, int colour,
                       click_routine on_click, draw_routine on_draw) {
  // Menu windows go into the same list as the others and share their range of ids.
  return create_window(id, x1, y1, x2, y2, colour, on_click, on_draw);
}

void draw_menu_window(int id) { draw_window(id); }

void draw_menu_bevel(int x1, int x2, int y1, int y2, int sunken, int fill) {
  draw_bevel_box(x1, x2, y1, y2, sunken, fill);
}

int load_menu_font(const char* file) {
  // The old font is released before the new one loads, so after a failure menu_font is 0 and not
  // the earlier font.
  if (menu_font != 0) platform::text_free_font(menu_font);
  menu_font = platform::text_load_font(file);
  return menu_font != 0 ? 0 : 1;
}

}  // namespace game
