// Message box, yes/no box, text entry and the prompt line, on the modal convention.
#include "ui/dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/rules.h"
#include "data/state.h"
#include "platform/input.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "platform/platform.h"
#include "platform/video.h"
#include "ui/event_loop.h"
#include "ui/modal.h"
#include "ui/sound.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace game {

namespace {

// Message and yes/no boxes share one path: the open dialog's globals and window list are set aside
// in a frame, the screen is copied to a save page, window 1 is created, and the event loop runs
// until a button sets quit_flag. Closing undoes those steps, so a box can open over another
// dialog. The text editor and the fall picture save the screen too, but read input themselves
// instead of entering the event loop. Callers get the result of a yes/no box through
// dialog_answer.
constexpr int box_save_page = 2;
constexpr int chooser_save_page = 3;

int text_cursor_x = 0;
int text_cursor_y = 0;

// The destination is given as column 0 and the last row, not the top-left corner.
void copy_page(int from, int to) {
  platform::video_copy_rect(from, 0, 0, platform::page_width - 1, platform::page_height - 1, to,
                            0, platform::page_height - 1);
}

int widest_line(int font, const char* const* lines, int count) {
  int widest = 0;
  for (int i = 0; i < count; ++i) widest = std::max(widest, font_width(font, lines[i]));
  return widest;
}

// Puts back the screen and the windows under a box when its window is still there.
void close_box(const modal_frame& frame) {
  if (find_window(1) == nullptr) return;
  platform::mouse_set_visible(false);
  // The box's buttons and window go first, because close_modal overwrites window_list with the
  // outer list.
  save_restore_screen(1);
  free_buttons(1);
  close_window(1);
  close_modal(frame);
}

// Opens a box of the given lines with its buttons and runs the loop until one is pressed.
void run_box(const char* const* lines, int count, int colour, int alternate_font,
             bool yes_no) {
  // Must come before the dialog globals are assigned below, since the frame records their outer
  // values.
  modal_frame frame = open_modal(false);
  platform::mouse_set_visible(false);
  // The pointer is already hidden here, so it does not end up in the saved picture.
  save_restore_screen(0);
  use_alt_font = alternate_font != 0 ? 1 : 0;
  dialog_lines = lines;
  dialog_line_count = count;
  int font = use_alt_font != 0 ? fixed_message_font : message_font;
  // Two lines with the widest at 200 pixels give a box 240 wide and 90 high; both sizes stop at
  // the page size.
  int w = std::min(widest_line(font, lines, count) + 40, platform::page_width);
  int h = std::min(25 * count + 40, platform::page_height);
  int x1 = 0;
  int y1 = 0;
  message_box_corner(w, h, yes_no, x1, y1);
  create_window(1, x1, y1, x1 + w, y1 + h, colour, ignore_click, draw_message_window);
  if (yes_no) {
    add_text_button(1, 1, w / 2 - 60, h - 20, w / 2 - 20, h - 8, 7, "Yes", 0, 0, answer_yes_no);
    add_text_button(1, 2, w / 2 + 20, h - 20, w / 2 + 60, h - 8, 7, "No", 0, 0, answer_yes_no);
    // A computer-driven box that finds no posted answer says No, never a stale answer.
    dialog_answer = 0;
    dialog_kind = dialog_yes_no;
  } else {
    dialog_kind = dialog_message;
    add_text_button(1, 1, w / 2 - 20, h - 20, w / 2 + 20, h - 8, 7, "Ok", 0, 0, close_dialog);
  }
  platform::mouse_set_visible(true);
  // The event loop measures from here how long an unattended message has been on show.
  dialog_opened_ms = platform::clock_ms();
  run_event_loop();
  // close_box puts the outer dialog's answer back, so this box's answer is taken out first. A
  // yes/no box then stores it again for its caller; a message box leaves the outer answer in
  // force.
  int answer = dialog_answer;
  close_box(frame);
  if (yes_no) dialog_answer = answer;
}

}  // namespace

// --- The modal convention ---

modal_frame open_modal(bool chooser) {
  modal_frame frame;
  frame.chooser = chooser;
  // Choosers and boxes keep the set-aside window list in separate slots. The slot's previous
  // content goes into the frame, so a box opened over another box does not lose the list the first
  // one set aside.
  window_record*& slot = chooser ? chooser_window_list : saved_window_list;
  frame.outer_slot = slot;
  frame.outer_kind = dialog_kind;
  frame.outer_lines = dialog_lines;
  frame.outer_line_count = dialog_line_count;
  frame.outer_alt_font = use_alt_font;
  frame.outer_answer = dialog_answer;
  frame.outer_value = dialog_value;
  slot = window_list;
  // The new dialog starts with an empty list; the outer windows stay out of it until close_modal.
  window_list = nullptr;
  return frame;
}

// Takes the frame of the matching open_modal. Nested dialogs must close innermost first, or the
// slots get the wrong lists back.
void close_modal(const modal_frame& frame) {
  window_record*& slot = frame.chooser ? chooser_window_list : saved_window_list;
  window_list = slot;
  slot = frame.outer_slot;
  // A box closed over a chooser leaves the chooser's kind, not "no dialog".
  dialog_kind = frame.outer_kind;
  dialog_lines = frame.outer_lines;
  dialog_line_count = frame.outer_line_count;
  use_alt_font = frame.outer_alt_font;
  dialog_answer = frame.outer_answer;
  dialog_value = frame.outer_value;  // a grid keeps its column count here
  // The button set this to end the dialog's own loop. Left at 1, it would end the outer loop as
  // well.
  quit_flag = 0;
  // A stale phase title is redrawn only when the outermost dialog has closed; until then the flag
  // stays set.
  if (dialog_kind == dialog_none && phase_title_stale != 0) {
    phase_title_stale = 0;
    draw_window(11);
  }
}

// The page holds a single picture, so each save replaces the one before it.
void save_restore_screen(int restore) {
  if (restore != 0) {
    copy_page(box_save_page, 0);
  } else {
    copy_page(0, box_save_page);
  }
}

void save_restore_chooser_screen(int restore) {
  if (restore != 0) {
    copy_page(chooser_save_page, 0);
  } else {
    copy_page(0, chooser_save_page);
  }
}

// --- Boxes ---

void message_box_corner(int w, int h, bool always_lower, int& x1, int& y1) {
  // For one line in a box 240 wide, h is 65, x1 200 and y1 208; 208 + 65 + 78 = 351 is under 362,
  // so the box drops to 286. Two lines give h 90 and y1 195; the sum is 363 and the box stays,
  // unless always_lower is set.
  x1 = 320 - w / 2;
  y1 = 240 - h / 2;
  // Short messages sit over the lower map rather than its centre.
  if (always_lower || y1 + h + 78 < 362) y1 += 78;
  // Long lines or many lines: moved up and left so the box stays on the screen.
  x1 = std::max(0, std::min(x1, platform::page_width - 1 - w));
  // For a box as high as the page the inner limit is -1, and the outer max brings it back to 0.
  y1 = std::max(0, std::min(y1, platform::page_height - 1 - h));
}

void message_box(const char* const* lines, int count, int colour, int alternate_font) {
  run_box(lines, count, colour, alternate_font, false);
}

void show_message(const char* text) {
  // dialog_lines will point at this local array. It lives long enough because message_box returns
  // only after the box has ended.
  const char* line[] = {text};
  message_box(line, 1, 7, 0);
}

void show_message_lines(const char* const* lines, int count) {
  // Three or more lines appear only in debug mode; otherwise the call does nothing.
  if (count <= 2 || debug_mode != 0) message_box(lines, count, 7, 0);
}

void show_message_alt_font(const char* const* lines, int count) {
  message_box(lines, count, 7, 1);
}

int yes_no_box(const char* const* lines, int count, int alternate_font) {
  run_box(lines, count, 7, alternate_font, true);
  return dialog_answer;
}

int ask_yes_no(const char* const* lines, int count) { return yes_no_box(lines, count, 0); }

void answer_yes_no(int button_id, int) {
  // Any button other than 1 counts as No.
  dialog_answer = button_id == 1 ? 1 : 0;
  quit_flag = 1;
}

void draw_message_window(int window_id, int x1, int y1) {
  window_record* w = find_window(window_id);
  if (w == nullptr) return;
  draw_bevel_box(x1, w->x2, y1, w->y2, 0, w->colour);
  // Must be the same font choice as in run_box, which measured the lines with it to size the box.
  platform::text_select_font(use_alt_font != 0 ? fixed_message_font : message_font);
  platform::text_set_alignment(0, 0);
  platform::video_set_colour(0);
  for (int i = 0; i < dialog_line_count; ++i) platform::text_print(320, y1 + 25 * i + 10, dialog_lines[i]);
}

// --- Prompt line and text ---

void show_prompt(const char* text) {
  if (debug_mode != 0 && std::strlen(text) > 79) {
    show_message("This line is to big for the yellow box, pleas make a note");
  }
  // The caller may pass prompt_text itself to have it redrawn; printing a buffer into itself is
  // undefined.
  if (text != prompt_text.data()) {
    std::snprintf(prompt_text.data(), prompt_text.size(), "%s", text);
  }
  draw_window(9);
}

void set_text_cursor(int x, int y) {
  text_cursor_x = x;
  text_cursor_y = y;
}

void draw_text(const char* text) { platform::text_print(text_cursor_x, text_cursor_y, text); }

int edit_text(const char* prompt, char* buffer, int size, int maximum) {
  if (size <= 0) return 1;
  int limit = std::min(maximum, size - 1);
  // Ends the buffer before strlen, in case the caller's text has no terminator.
  buffer[size - 1] = '\0';
  int length = static_cast<int>(std::strlen(buffer));
  // Text already too long is cut: size 10 and maximum 20 give a limit of 9 characters.
  if (length > limit) {
    length = limit < 0 ? 0 : limit;
    buffer[length] = '\0';
  }
  platform::mouse_set_visible(false);
  save_restore_screen(0);
  draw_bevel_box(30, 609, 214, 265, 0, 7);
  platform::text_select_font(message_font);
  platform::video_set_colour(0);
  platform::text_set_alignment(-1, 1);
  platform::text_print(38, 222, prompt);
  auto draw_entry = [&] {
    platform::video_set_colour(8);
    // The field is filled afresh each time, which wipes deleted characters.
    platform::video_fill_rect(38, 242, 601, 257);
    if (buffer[0] != '\0') {
      platform::text_select_font(message_font);
      platform::text_set_alignment(-1, -1);
      platform::video_set_colour(15);
      platform::text_print(41, 254, buffer);
    }
  };
  draw_entry();
  for (;;) {
    int key = 0;
    int scan = 0;
    platform::key_wait(key, scan);
    if (key == 0) continue;  // an arrow or function key is no letter
    if (key == 13) break;
    if (key == 8) {
      if (length > 0) buffer[--length] = '\0';
    } else if (key == 27) {
      // Esc empties the text but goes on editing; only Enter leaves the loop.
      length = 0;
      buffer[0] = '\0';
    } else if (key >= 32 && key <= 126 && length < limit) {
      buffer[length++] = static_cast<char>(key);
      buffer[length] = '\0';
    } else {
      continue;
    }
    draw_entry();
  }
  save_restore_screen(1);
  platform::mouse_set_visible(true);
  return 1;
}

void announce_fall(const char* name, int side, int nation, int kind) {
  // Nation 26 gets no picture when side 1 controls it while side 2 is phasing.
  if (nation == 26 &&
      get_side(nation_table[static_cast<std::size_t>(nation)].controller) == 1 &&
      phasing_side == 2) {
    return;
  }
  platform::mouse_set_visible(false);
  save_restore_screen(0);
  platform::pcx_show(side == 2 ? "gmantemp.pcx" : "alistemp.pcx", 160, 120, false);
  show_calendar_picture();
  if (title_font == 0) title_font = platform::text_load_font("regal18.fgf");
  platform::text_select_font(title_font);
  platform::text_set_alignment(-1, -1);
  platform::video_set_colour(0);
  // Subtracting half the width centres the name on x 310: a name 100 pixels wide starts at 260.
  platform::text_print(310 - platform::text_width(name) / 2, 215, name);
  // For a kind other than 0 or 1 only the name is printed.
  const char* second = kind == 0 ? "Falls" : kind == 1 ? "Captured" : nullptr;
  if (second != nullptr) platform::text_print(310 - platform::text_width(second) / 2, 245, second);
  int key = 0;
  int scan = 0;
  // Takes one key already waiting, so that it does not dismiss the picture at once.
  platform::key_poll(key, scan);
  play_sound(nation == 4 ? "surren.raw" : side == 1 ? "allies.raw" : "axis.raw");
  platform::mouse_set_visible(true);
  // With no human side nobody clicks: the picture stays for the paced display time.
  std::int64_t shown = platform::clock_ms();
  for (;;) {
    int x = 0;
    int y = 0;
    if (platform::mouse_take_presses(1, x, y) > 0) break;
    if (platform::key_poll(key, scan)) break;
    if (computer_sides == 3 && platform::clock_ms() - shown >= unattended_display_ms) break;
    animate_turn_indicator();
    platform::platform_idle();
  }
  platform::mouse_set_visible(false);
  save_restore_screen(1);
  platform::mouse_set_visible(true);
}

void show_calendar_picture() {
  char name[32];
  // Four turns share a picture: turns 0 to 3 show cal1.pcx, turn 4 starts cal2.pcx.
  std::snprintf(name, sizeof name, "cal%d.pcx", turn_number / 4 + 1);
  platform::pcx_show(name, 415, 162, false);
}

}  // namespace game
