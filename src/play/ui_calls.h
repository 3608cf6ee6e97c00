// The dialogs, sounds and window drawing the rules of play use, behind one table: it points
// at the user interface's routines, and tests replace single entries to answer a question or
// record a message.
#pragma once

namespace game {

struct play_ui_table {
  void (*show_message)(const char* text);                      // a message box with Ok
  void (*show_message_lines)(const char* const* lines, int count);
  bool (*ask_yes_no)(const char* question);                    // false: No
  bool (*ask_yes_no_lines)(const char* const* lines, int count);  // a question of several lines
  void (*play_sound)(const char* name);                        // a sample such as "build.raw"
  void (*beep)(int hertz, int milliseconds);                   // the bare refusal tone
  void (*draw_window)(int id);                                 // a game-screen window by id
  void (*run_event_loop)();                                    // a nested loop until quit_flag
  void (*post_key)(int key);                                   // the computer's answer key
  int (*load_font)(const char* name);                          // a handle, 0 when it failed
  void (*add_palette_scroll_bar)(int value, int maximum);      // the palette's scroll bar
  void (*remove_palette_scroll_bar)();
  // The picture of a fallen country (kind 0) or a captured capital (kind 1).
  void (*announce_fall)(const char* name, int side, int nation, int kind);
  void (*wait_seconds)(int seconds);                           // the turn indicator kept moving
  int (*choose_number)(const char* title, const char* text, int maximum);  // 0..maximum
  // One choice per row over the selection bytes (the chosen column + 1, 0 none).
  void (*choose_grid_one)(int columns, int rows, unsigned char* selection,
                          const char* const* column_labels, const char* const* row_labels,
                          const char* title);
  void (*wait_key_or_click)();  // until a key or the first mouse button, the indicator moving
  void (*print_text)(int x, int y, const char* text);           // in the selected font
  int (*choose_from_list)(const char* title, const char* const* entries, int count);  // 1..count, 0 none
};

// The table; its entries are never null.
extern play_ui_table play_ui;

// Points every entry back at the user interface (tests).
void reset_play_ui();

}  // namespace game
