// The main menu: scenario, players, computer levels, set-up preference, and its file chooser.
#include "ui/main_menu.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/byte_io.h"
#include "data/hooks.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "platform/video.h"
#include "ui/dialogs.h"
#include "ui/intro.h"
#include "ui/modal.h"
#include "ui/sound.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace game {

namespace {

// The chooser opens its window under this same id 1 after open_modal has run, so an id alone does
// not tell menu and chooser apart: button 3 is a scenario here and a list row there.
constexpr int menu_window = 1;
constexpr int menu_fill = 13;
constexpr int picture_bytes_row = 113;
constexpr int picture_rows = 120;
constexpr std::size_t picture_bytes = picture_bytes_row * picture_rows;  // 13,560
// The button routines work from the ids: 1 to 4 scenarios, 5 to 8 player kinds, 9 to 12 level
// arrows, 16 to 19 set-up toggles. Renumbering a button means changing the routine it calls.
constexpr int id_new_game = 13;
constexpr int id_load_game = 14;
constexpr int id_exit_game = 15;
// Saved-game header: the description, then the scenario at 192 and the turn at 204.
constexpr std::size_t description_bytes = 180;
constexpr std::size_t header_bytes = 208;
constexpr std::size_t entry_bytes = 100;
// The widest entry text of the saved-game list: its chooser then fits the screen.
constexpr int saved_entry_width = 560;

// The scenario picture now shown.
std::vector<std::uint8_t> scenario_picture;
// The chooser's entries and title while it is open.
const char* const* chooser_entries = nullptr;
const char* chooser_title = nullptr;

// Ends the program from the menu: the start-up video mode again, sound stopped, status 0.
[[noreturn]] void leave_from_menu() {
  restore_saved_mode();
  sound_shutdown();
  platform::process_exit(0);
}

// Changes the stored state and the drawing together. An id with no button is passed over, so
// force_manual_setup may run while the window is still without its toggles.
void set_toggle(int button_id, bool pressed) {
  button_record* b = find_button(menu_window, button_id);
  if (b == nullptr) return;
  b->pressed = pressed ? 1 : 0;
  if (pressed) {
    draw_button_down(menu_window, button_id);
  } else {
    draw_button_up(menu_window, button_id);
  }
}

// One group of radio toggles: the clicked one pressed, the others of the group raised.
void pick_in_group(int first_id, int last_id, int clicked) {
  for (int id = first_id; id <= last_id; ++id) set_toggle(id, id == clicked);
}

void print_at(int x, int y, const char* text) { platform::text_print(x, y, text); }

}  // namespace

// --- Drawing ---

void draw_main_menu(int, int x1, int y1) {
  platform::mouse_set_visible(true);
  platform::pcx_show("intro.pcx", x1, y1, false);
  platform::text_select_font(menu_font);
  platform::video_set_colour(0);
  platform::text_set_alignment(-1, -1);
  print_at(x1 + 12, y1 + 16, "Choose Scenario");
  print_at(x1 + 49, y1 + 39, "1939");
  print_at(x1 + 49, y1 + 64, "1942");
  print_at(x1 + 49, y1 + 89, "1944");
  print_at(x1 + 48, y1 + 114, "Campaign");
  print_at(x1 + 11, y1 + 144, "Choose Opponents");
  print_at(x1 + 11, y1 + 249, "Choose Setup Preference");
  print_at(x1 + 19, y1 + 181, "Axis");
  print_at(x1 + 15, y1 + 211, "Allies");
  print_at(x1 + 58, y1 + 162, "Human");
  print_at(x1 + 124, y1 + 162, "Computer");
  print_at(x1 + 224, y1 + 144, "Computer Level");
  print_at(x1 + 154, y1 + 262, "Manual");
  print_at(x1 + 204, y1 + 262, "File");
  // These two captions take their y from the screen, not from y1: with the window's top at 128
  // they stand 280 and 320 below it. Moving the window means changing them, and the fixed
  // positions in draw_level_names and show_scenario_picture too.
  print_at(x1 + 19, 408, "Axis");
  print_at(x1 + 19, 448, "Allies");
  draw_level_names();
  show_scenario_picture();
}

// The earlier choice is not kept: a side set to File, switched to Computer and back to Human,
// comes back as Manual.
void force_manual_setup() {
  // A computer-played side always sets up by the computer's own means.
  if (allies_is_computer != 0) {
    set_toggle(16, true);
    set_toggle(17, false);
    allies_from_file = 0;
  }
  if (axis_is_computer != 0) {
    set_toggle(18, true);
    set_toggle(19, false);
    axis_from_file = 0;
  }
}

// A human side shows name 0, "None", while its level variable keeps its value, so switching back
// to Computer brings the former level back. start_menu_choice clears it when a new game starts.
void draw_level_names() {
  force_manual_setup();
  platform::video_set_colour(menu_fill);
  platform::video_fill_rect(329, 297, 424, 315);
  platform::video_fill_rect(329, 327, 424, 345);
  platform::text_select_font(menu_font);
  platform::video_set_colour(0);
  platform::text_set_alignment(-1, 0);
  const int axis = axis_is_computer != 0 ? std::clamp(axis_menu_level, 0, 8) : 0;
  const int allies = allies_is_computer != 0 ? std::clamp(allied_menu_level, 0, 8) : 0;
  print_at(331, 306, level_names[static_cast<std::size_t>(axis)]);
  print_at(331, 336, level_names[static_cast<std::size_t>(allies)]);
  platform::text_set_alignment(-1, -1);
}

void show_scenario_picture() {
  platform::file_handle* file = platform::file_open_read("scenpic.img");
  // A missing picture file ends the program, whereas a short one returns below and leaves the
  // picture area as it was.
  if (file == nullptr) leave_from_menu();
  scenario_picture.assign(picture_bytes, 0);
  const int k = std::clamp<int>(scenario, 1, 4);
  const bool whole =
      platform::file_seek(file, static_cast<std::int64_t>(k - 1) * picture_bytes,
                          platform::file_origin::start) &&
      platform::file_read(file, scenario_picture.data(), picture_bytes) == picture_bytes;
  platform::file_close(file);
  // A picture cut short is not shown.
  if (!whole) return;
  platform::video_put_image4(201, 253, scenario_picture.data(), picture_bytes_row, picture_rows);
}

// --- Button routines ---

void pick_scenario(int button_id, int) {
  // The ids of these four toggles are the scenario numbers themselves, so the id can be stored as
  // it is.
  pick_in_group(1, 4, button_id);
  scenario = button_id;
  show_scenario_picture();
}

void pick_player_kind(int button_id, int) {
  if (button_id <= 6) {
    pick_in_group(5, 6, button_id);
    axis_is_computer = button_id == 6 ? 1 : 0;
  } else {
    pick_in_group(7, 8, button_id);
    allies_is_computer = button_id == 8 ? 1 : 0;
  }
  draw_level_names();
}

// Ids 16 and 17 are Manual and File for the Allies, 18 and 19 for the Axis. A click on File for a
// computer side is turned into Manual: with a computer Axis, button 19 gives chosen = 18, so 18
// goes down, 19 comes up and axis_from_file becomes 0.
void pick_setup_preference(int button_id, int) {
  const bool allies = button_id <= 17;
  const int manual = allies ? 16 : 18;
  std::int32_t& from_file = allies ? allies_from_file : axis_from_file;
  const bool computer = (allies ? allies_is_computer : axis_is_computer) != 0;
  const int chosen = computer ? manual : button_id;
  pick_in_group(manual, manual + 1, chosen);
  from_file = chosen == manual ? 0 : 1;
}

// Ids 9 and 11 step down, 10 and 12 step up, the first pair for the Axis. The arrows do nothing
// for a human side. A step from 8 to 9 or from 1 to 0 is dropped, while a level of 0 can still be
// raised to 1.
void step_computer_level(int button_id, int) {
  const bool axis = button_id == 9 || button_id == 10;
  if ((axis ? axis_is_computer : allies_is_computer) == 0) return;
  std::int32_t& level = axis ? axis_menu_level : allied_menu_level;
  const int stepped = level + (button_id == 9 || button_id == 11 ? -1 : 1);
  if (stepped < 1 || stepped > 8) return;
  level = stepped;
  draw_level_names();
}

// Load Game settles its file while the menu is still open, so "Done" or a failed chooser simply
// returns to the running loop. After that the three choices share the same clearing up: window
// closed, check mark freed, video mode restored.
void start_menu_choice(int button_id, int) {
  std::string chosen;
  if (button_id == id_load_game) {
    std::vector<std::string> names;
    if (platform::file_find("ivsave*.ivg", names, platform::file_area::user) == 0) {
      show_message("There is no saved game to load.");
      return;
    }
    chosen = choose_saved_game();
    if (chosen.empty()) return;
  }
  close_window(menu_window);
  // The game's toggles use their own check mark.
  delete[] menu_check_mark;
  // Nulled because the menu can be built again: a second delete[] of the same block would be an
  // error, while delete[] of null does nothing.
  menu_check_mark = nullptr;
  restore_saved_mode();

  if (button_id == id_exit_game) {
    sound_shutdown();
    platform::process_exit(0);
  }
  if (button_id == id_new_game) {
    // One bit for each computer side: 1 for the Allies, 2 for the Axis, so 3 when the computer
    // plays both.
    const std::int32_t sides = (allies_is_computer != 0 ? 1 : 0) + (axis_is_computer != 0 ? 2 : 0);
    if (allies_is_computer == 0) allied_menu_level = 0;
    if (axis_is_computer == 0) axis_menu_level = 0;
    // The hand-off file is read by nothing in the game; a failure to write it is only noted.
    byte_writer out;
    out.i32(scenario);
    out.i32(sides);
    platform::file_handle* file = platform::file_open_write("info.bin");
    bool written = false;
    if (file != nullptr) {
      platform::file_write(file, out.bytes.data(), out.bytes.size());
      written = platform::file_close(file);  // false when any write failed
    }
    if (!written) platform::console_print("info.bin could not be written\n");
    quit_flag = 0;
    // menu_font and chooser_font hold the same font, so both are cleared with it; build_main_menu
    // loads it again if the menu returns.
    platform::text_free_all_fonts();
    menu_font = 0;
    chooser_font = 0;
    if (menu_game_start == nullptr) {
      quit_flag = 1;
      return;
    }
    menu_game_start(8, "", scenario, sides, axis_menu_level, allied_menu_level, allies_from_file,
                    axis_from_file);
    return;
  }
  platform::text_free_all_fonts();
  menu_font = 0;
  chooser_font = 0;
  if (menu_game_start == nullptr) {
    quit_flag = 1;
    return;
  }
  menu_game_start(2, chosen.c_str(), 0, 0, 0, 0, 0, 0);
  // The game start comes back only when the saved game was refused (the player was told):
  // the menu opens again in the game mode, over whatever the game start had made.
  if (quit_flag != 0) return;
  while (window_list != nullptr) close_window(window_list->id);
  // The video mode was set back before the load, so mode, mouse and palette are prepared again
  // before the menu is drawn. The loop that dispatched this click is still running and goes on
  // with the new window.
  platform::video_set_mode(platform::video_mode::game_16);
  platform::mouse_init();
  platform::pcx_show("palette.pcx", 0, 0, true);
  build_main_menu();
}

// --- The menu and its loop ---

void show_main_menu() {
  build_main_menu();
  run_menu_loop();
}

// Used by show_main_menu and again after a refused saved game, so the toggles take their states
// from the game variables. Button positions count from the window's top left corner.
void build_main_menu() {
  if (scenario < 1 || scenario > 4) scenario = 1;
  // No turn indicator exists before a game: it stays stopped.
  turn_indicator_frame = 7;
  if (load_menu_font("message.fgf") != 0) {
    restore_saved_mode();
    const std::string text = "The font message.fgf in the data folder " +
                             platform::platform_settings().data_dir +
                             " could not be loaded: the data set is damaged.\n";
    platform::console_alert(text.c_str());
    platform::process_exit(255);
  }
  chooser_font = menu_font;
  clear_screen(0);
  create_menu_window(menu_window, 81, 128, 525, 465, 7, ignore_click, draw_main_menu);
  load_menu_check_mark();
  for (int id = 1; id <= 4; ++id) {
    // The rows lie 25 pixels apart: id 3 gives 77 to 96, beside the caption "1944" at 89.
    add_toggle_button(menu_window, id, 12, 27 + 25 * (id - 1), 31, 46 + 25 * (id - 1), menu_fill,
                      scenario == id ? 1 : 0, pick_scenario);
  }
  add_toggle_button(menu_window, 5, 65, 168, 84, 187, menu_fill, axis_is_computer == 0,
                    pick_player_kind);
  add_toggle_button(menu_window, 6, 142, 168, 161, 187, menu_fill, axis_is_computer != 0,
                    pick_player_kind);
  add_toggle_button(menu_window, 7, 65, 198, 84, 217, menu_fill, allies_is_computer == 0,
                    pick_player_kind);
  add_toggle_button(menu_window, 8, 142, 198, 161, 217, menu_fill, allies_is_computer != 0,
                    pick_player_kind);
  add_toggle_button(menu_window, 16, 155, 308, 175, 329, menu_fill, allies_from_file == 0,
                    pick_setup_preference);
  add_toggle_button(menu_window, 17, 210, 308, 231, 329, menu_fill, allies_from_file != 0,
                    pick_setup_preference);
  add_toggle_button(menu_window, 18, 155, 268, 175, 289, menu_fill, axis_from_file == 0,
                    pick_setup_preference);
  add_toggle_button(menu_window, 19, 210, 268, 231, 289, menu_fill, axis_from_file != 0,
                    pick_setup_preference);
  add_image_button(menu_window, 9, 371, 168, 392, 188, menu_fill, "leftar.img", 10, 19, 0,
                   step_computer_level);
  add_image_button(menu_window, 10, 400, 168, 421, 188, menu_fill, "rightar.img", 10, 19, 0,
                   step_computer_level);
  add_image_button(menu_window, 11, 371, 198, 392, 218, menu_fill, "leftar.img", 10, 19, 0,
                   step_computer_level);
  add_image_button(menu_window, 12, 400, 198, 421, 218, menu_fill, "rightar.img", 10, 19, 0,
                   step_computer_level);
  add_text_button(menu_window, id_new_game, 358, 12, 429, 41, menu_fill, "New Game", 0, 0,
                  start_menu_choice);
  add_text_button(menu_window, id_load_game, 358, 52, 429, 81, menu_fill, "Load Game", 0, 0,
                  start_menu_choice);
  add_text_button(menu_window, id_exit_game, 358, 91, 429, 120, menu_fill, "Exit Game", 0, 0,
                  start_menu_choice);
  platform::mouse_set_visible(true);
}

// Runs nested when Load Game opens the chooser: the same loop starts again inside dispatch_click,
// and choose_paged_entry clears quit_flag afterwards so that the outer loop carries on.
void run_menu_loop() {
  if (mouse_ready == 0) {
    if (platform::mouse_init() == 0) {
      restore_saved_mode();
      data_hooks.free_screen_buffers();
      platform::console_alert("ERROR:  No mouse driver loaded.\n");
      platform::process_exit(255);
    }
    mouse_ready = 1;
  }
  platform::mouse_set_visible(true);
  while (quit_flag == 0) {
    bool acted = false;
    // quit_flag is tested between the two buttons as well, so a click that ends the loop is not
    // followed by another one.
    for (int button = 1; button <= 2 && quit_flag == 0; ++button) {
      int x = 0;
      int y = 0;
      if (platform::mouse_take_presses(button, x, y) > 0) {
        dispatch_click(button, x, y);
        acted = true;
      }
    }
    int ascii = 0;
    int scan = 0;
    if (platform::key_poll(ascii, scan)) {
      if (ascii == 'M' || ascii == 'm') platform::mouse_set_visible(true);
      acted = true;
    }
    // The window's close button is "Exit Game", in the menu and in its chooser.
    if (platform::platform_take_close_request()) leave_from_menu();
    if (!acted && quit_flag == 0) platform::platform_idle();
  }
}

// --- The saved-game chooser ---

std::string saved_game_entry(const std::string& file_name) {
  // Both tables are indexed from 0: scenario 2 with turn 13 gives "Sc1942: ", season 13 % 4 = 1
  // and year 13 / 4 + 39 = 42, so the line starts "Sc1942: Sum42 - ".
  static constexpr const char* prefixes[] = {"Sc1939: ", "Sc1942: ", "Sc1944: ", "Camp: "};
  static constexpr const char* seasons[] = {"Spr", "Sum", "Fall", "Win"};
  // A file that cannot be read is listed by its name, so that it can still be told apart.
  platform::file_handle* file =
      platform::file_open_read(file_name.c_str(), platform::file_area::user);
  if (file == nullptr) return file_name;
  std::vector<std::uint8_t> head(header_bytes, 0);
  const std::size_t got = platform::file_read(file, head.data(), head.size());
  platform::file_close(file);
  if (got < header_bytes) return file_name;
  byte_reader in(head);
  // The description may fill its field without a terminator. It comes from outside: a byte
  // that is not a printable character (a colour escape, a control code) is shown as "?".
  std::string description;
  for (std::size_t i = 0; i < description_bytes; ++i) {
    const std::uint8_t c = in.u8();
    if (c == 0) break;
    description.push_back(c >= 32 && c <= 126 ? static_cast<char>(c) : '?');
  }
  if (description.empty()) description = file_name;
  // Set outright, because the loop above may stop at a zero byte well before the end of the field.
  in.pos = 192;
  const std::int32_t scen = in.i32();
  in.pos = 204;
  const std::int32_t turn = in.i32();
  // Both numbers come from the file and are tested before use as an index: an unknown scenario
  // gets no prefix, and a negative turn, whose remainder could be negative, shows "?".
  const char* prefix = scen >= 1 && scen <= 4 ? prefixes[scen - 1] : "";
  const char* season = turn >= 0 ? seasons[turn % 4] : "?";
  char entry[entry_bytes];
  // snprintf cuts the line to 99 characters and a terminator, so a full 180-byte description loses
  // its end.
  std::snprintf(entry, sizeof entry, "%s%s%d - %s", prefix, season, turn / 4 + 39,
                description.c_str());
  return entry;
}

// Measures again after each character dropped. The loop also ends at the empty string, so a width
// too small for one letter gives an empty result.
std::string fit_text_width(const std::string& text, int font, int width) {
  std::string cut = text;
  while (!cut.empty() && font_width(font, cut.c_str()) > width) cut.pop_back();
  return cut;
}

// names and entries run in the same order, so the chooser's answer n, counted from 1, is names[n -
// 1]. "Done" (0) and a failed screen save (-1) both come back as an empty name.
std::string choose_saved_game() {
  std::vector<std::string> names;
  platform::file_find("ivsave*.ivg", names, platform::file_area::user);
  if (names.empty()) return {};
  std::vector<std::string> texts;
  std::vector<const char*> entries;
  texts.reserve(names.size());
  for (const std::string& name : names) {
    texts.push_back(fit_text_width(saved_game_entry(name), menu_font, saved_entry_width));
  }
  // The pointers are taken when texts is complete, since growing the vector could move the strings
  // and leave them dangling.
  for (const std::string& text : texts) entries.push_back(text.c_str());
  int first = 0;
  int last = 0;
  const int chosen = choose_paged_entry("Choose a game to load", entries.data(),
                                        static_cast<int>(entries.size()), first, last);
  if (chosen < 1 || chosen > static_cast<int>(names.size())) return {};
  return names[static_cast<std::size_t>(chosen - 1)];
}

// first and last are read as the page to open and hold the last page shown on return. Each page
// gets a window of its own; its rows, paging rows included, answer through dialog_answer.
int choose_paged_entry(const char* title, const char* const* entries, int count, int& first,
                       int& last) {
  if (count <= 0) return 0;
  // The screen under the chooser is kept in a picture file of the user directory.
  if (!platform::pcx_save("ivscr.tmp", 0, 0, 639, 479)) {
    show_message("Out of Temp Disk Space, Function unvailable");
    return -1;
  }
  modal_frame frame = open_modal(true);
  int widest = font_width(menu_font, title);
  for (int i = 0; i < count; ++i) widest = std::max(widest, font_width(menu_font, entries[i]));
  // The buttons run from 10 to w - 16, which leaves 10 pixels beyond the widest text. An entry of
  // 560 pixels gives w = 596, from x 22 to 618.
  const int w = widest + 36;
  if (last - first <= 0 && last < count) {
    first = 1;
    last = count;
  }
  // Up to 12 entries are shown at once, in a window 30 * 13 + 60 = 450 pixels high. With 13, last
  // - first is 12 and the first page becomes 1 to 10.
  if (last - first > 11) {
    first = 1;
    last = 10;
  }
  first = std::clamp(first, 1, count);
  last = std::clamp(last, first, count);
  chooser_title = title;
  chooser_entries = entries;

  int result = 0;
  for (;;) {
    const bool prev = first > 1;
    const bool more = last < count;
    const int rows = last - first + 1 + (prev ? 1 : 0) + (more ? 1 : 0);
    const int h = 30 * (rows + 1) + 60;
    const int x1 = 320 - w / 2;
    const int y1 = 240 - h / 2;
    create_menu_window(1, x1, y1, x1 + w, y1 + h, 7, ignore_click, draw_chooser_window);
    for (int r = 0; r < rows; ++r) {
      const char* caption;
      if (r == 0 && prev) {
        caption = "<PREVIOUS CHOICES>";
      } else if (r == rows - 1 && more) {
        caption = "<NEXT CHOICES>";
      } else {
        // With a row for the previous choices the entries start one row lower: for first = 11, r =
        // 1 gives entries[10], the eleventh.
        caption = entries[first + r - (prev ? 1 : 0) - 1];
      }
      add_text_button(1, r + 1, 10, 30 + 30 * r, w - 16, 51 + 30 * r, menu_fill, caption, 0, 0,
                      pick_chooser_entry);
    }
    add_text_button(1, rows + 1, 10, 30 + 30 * rows, w - 16, 51 + 30 * rows, menu_fill, "Done", 0,
                    0, pick_chooser_entry);
    // The id of "Done" changes with the number of rows, so it is kept for pick_chooser_entry to
    // recognise.
    dialog_value = rows + 1;
    dialog_answer = 0;
    dialog_kind = dialog_list;
    quit_flag = 0;
    run_menu_loop();
    close_window(1);
    quit_flag = 0;
    // The saved screen goes back before the next page, which may be smaller and would not cover
    // this one.
    platform::pcx_show("ivscr.tmp", 0, 0, false);

    const int answer = dialog_answer;
    if (more && answer == rows) {
      // The first page has 10 entries and later ones 9, as they also need the row for going back.
      // With 25 entries the pages are 1 to 10, 11 to 19 and 20 to 25.
      first += first == 1 ? 10 : 9;
      last = std::min(first + 8, count);
      // A single entry left over joins this page: with 20 entries the second page is 11 to 20.
      if (last == count - 1) last = count;
      continue;
    }
    if (prev && answer == 1) {
      // The page before ends where it ended when it was shown.
      const int start = first - 9;
      last = std::min(start + 8, count);
      // Going back from 11, start is 2 and becomes 1, which restores the first page, 1 to 10.
      first = start == 2 ? 1 : start;
      if (last == count - 1) last = count;
      continue;
    }
    // Undoes the shift of the captions: with first = 11, button 2 gives 2 + 11 - 2 = 11.
    result = answer != 0 && prev ? answer + first - 2 : answer;
    break;
  }
  close_modal(frame);
  return result;
}

void draw_chooser_window(int window_id, int x1, int y1) {
  window_record* w = find_window(window_id);
  if (w == nullptr) return;
  draw_menu_bevel(x1, w->x2, y1, w->y2, 0, menu_fill);
  platform::text_select_font(chooser_font);
  platform::video_set_colour(0);
  platform::text_set_alignment(0, 1);
  // Screen x 320 is the window's middle, because choose_paged_entry centres it there.
  if (chooser_title != nullptr) platform::text_print(320, y1 + 2, chooser_title);
  platform::text_set_alignment(-1, -1);
}

// Closes nothing itself: quit_flag ends the loop, and choose_paged_entry then closes the window
// and reads the answer.
void pick_chooser_entry(int button_id, int) {
  dialog_answer = button_id == dialog_value ? 0 : button_id;
  quit_flag = 1;
}

}  // namespace game
