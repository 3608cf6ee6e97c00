// The game screen's fixed windows, their buttons and view switches, the turn-indicator and
// phase-name files, and the memory the screen owns.
#include "ui/game_screen.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/hooks.h"
#include "data/memory.h"
#include "data/messages.h"
#include "data/saved_globals.h"
#include "data/setup_script.h"
#include "data/state.h"
#include "data/teardown.h"
#include "data/text_lines.h"
#include "platform/platform.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "platform/video.h"
#include "ui/dialogs.h"
#include "ui/map_view.h"
#include "ui/overview.h"
#include "ui/panels.h"
#include "ui/sound.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace game {

namespace {

// A longer line of "phasenam.txt" is cut at this length. The two spare bytes leave room for the
// terminating zero, and the allocation and the release must both use this length plus 2.
constexpr int phase_name_length = 28;  // characters of a name; its block holds 30 bytes

// The names' storage: one 30-byte block per line of "phasenam.txt".
std::array<char*, phase_name_capacity> phase_name_blocks{};

// Ends the game with the 1-based line and the file that broke the format. As it does not return,
// load_phase_names uses a value after its check without a further test.
[[noreturn]] void bad_phase_file(int line, const char* file) {
  fatal_crit_args3(fatal_bad_text_line, line, file, 0);
}

// Draw routine for windows that are filled by their buttons alone.
void default_draw(int, int, int) {}

}  // namespace

// --- Windows ---

void open_map_window() {
  reload_palette();
  // The style is set before the map files are opened because the pictures follow it. A loaded game
  // that brings another style has to close and reopen them.
  map_style = 2;
  overview_mode = 1;
  open_map_files();
  scroll_x = 0;
  scroll_y = 0;
  create_window(map_window, 5, 14, 634, 363, 0, map_clicked, draw_map_window);
}

void open_scroll_pad() {
  // The buttons below use coordinates relative to this window's corner, in three rows of three
  // cells.
  create_window(scroll_pad_window, 2, 366, 65, 432, 7, ignore_click, default_draw);
  struct pad_button {
    int id;
    const char* picture;
    int x1, y1, x2, y2;
    press_routine routine;
  };
  // Up and down share one routine, as do left and right, so the id is what tells them apart. The
  // corners have a routine each, and the middle cell switches the view.
  static constexpr std::array<pad_button, 9> pad = {{
      {1, "um.img", 21, 0, 43, 22, scroll_vertical},
      {2, "lm.img", 21, 44, 43, 66, scroll_vertical},
      {3, "ml.img", 0, 22, 21, 44, scroll_horizontal},
      {4, "mr.img", 43, 22, 63, 44, scroll_horizontal},
      {5, "ul.img", 0, 0, 21, 22, scroll_up_left},
      {6, "ur.img", 43, 0, 63, 22, scroll_up_right},
      {7, "m.img", 21, 22, 43, 44, swap_view_button},
      {8, "ll.img", 0, 44, 21, 66, scroll_down_left},
      {9, "lr.img", 43, 44, 63, 66, scroll_down_right},
  }};
  for (const auto& b : pad) {
    add_image_button(scroll_pad_window, b.id, b.x1, b.y1, b.x2, b.y2, 0, b.picture, 9, 18, 0,
                     b.routine);
  }
}

void open_small_map_window() {
  load_small_map();
  create_window(small_map_window, 497, 366, 638, 464, 7, click_small_map, draw_small_map);
}

void open_hex_panel() {
  // Cleared before the panel exists, so that a hex picked in an earlier game is not still
  // selected.
  selected_col = no_selection;
  selected_row = no_selection;
  // Handle 0 means not loaded. The font is loaded once and kept when the panel is opened again;
  // the free_fonts hook sets the handle back to 0, which makes the next opening load it anew.
  if (panel_font == 0) {
    panel_font = platform::text_load_font("ironvl.fgf");
    if (panel_font == 0) fatal_crit_args3(fatal_file_missing_named, "ironvl.fgf", 0, 0);
  }
  create_window(hex_panel_window, 125, 366, 422, 464, 7, click_hex_panel, draw_hex_panel);
}

void open_magnifier_window() {
  create_window(magnifier_window, 69, 368, 125, 442, 7, ignore_click, draw_magnifier);
}

void open_odds_window() {
  create_window(odds_window, 67, 432, 125, 464, 7, ignore_click, draw_odds_window);
}

void open_prompt_window() {
  create_window(prompt_window, 67, 465, 495, 478, 7, ignore_click, draw_prompt_line);
  prompt_text.fill(0);
}

void open_button_window() {
  create_window(button_window, 2, 432, 68, 478, 7, ignore_click, default_draw);
  add_text_button(button_window, 2, 0, 0, 63, 21, 11, "Done", 0, 0, press_done);
  // The hook is looked up at the press, not when the window opens, so a layer may fill its entry
  // later. Until then the button does nothing.
  add_text_button(button_window, 1, 0, 21, 34, 34, 11, "Tables", 0, 0, [](int id, int b) {
    if (ui_hooks.show_tables_menu != nullptr) ui_hooks.show_tables_menu(id, b);
  });
  add_text_button(button_window, 666, 34, 21, 63, 34, 11, "Status", 0, 0, [](int id, int b) {
    if (ui_hooks.show_status_menu != nullptr) ui_hooks.show_status_menu(id, b);
  });
  add_text_button(button_window, 4, 0, 34, 34, 46, 11, "Actions", 0, 0, [](int id, int b) {
    if (ui_hooks.show_actions_menu != nullptr) ui_hooks.show_actions_menu(id, b);
  });
  add_text_button(button_window, 3, 34, 34, 63, 46, 11, "Exit", 0, 0, press_exit);
  button_window_open = 1;
}

void open_phase_window() {
  create_window(phase_window, 497, 464, 638, 478, 7, ignore_click, draw_phase_name);
  load_phase_names();
  phase_title = nullptr;
  shown_phase = 0;
  shown_step = 0;
}

void open_calendar_window() {
  calendar_turn = 999;  // a new window shows no calendar yet: its first drawing draws one
  create_window(calendar_window, 422, 366, 495, 464, 7, ignore_click, draw_calendar);
  tur_nation = 0;
  turn_indicator_frame = 0;
}

// --- Buttons and view switches ---

void press_done(int, int) {
  // The second test stops endless recursion should this very routine be installed as the hook. The
  // hook gets the Done button's id 2 and mouse button 1, whatever was really pressed.
  if (ui_hooks.press_done != nullptr && ui_hooks.press_done != press_done) {
    ui_hooks.press_done(2, 1);
  }
}

void press_exit(int, int) {
  const char* line[] = {"If you exit now, the game will not be saved. Do you wish to exit?"};
  if (ask_yes_no(line, 1) == 0) return;
  // The saved mode comes back before the farewell text is printed to the console, and memory is
  // released only after the player has agreed to leave.
  platform::video_set_mode(static_cast<platform::video_mode>(saved_video_mode));
  free_all_game_data();
  free_screen_buffers();
  platform::console_print("Exiting Ironvale...\n");
  // Leaving by choice is a normal end: status 0 (fatal errors keep 255).
  platform::process_exit(0);
}

void toggle_overview() {
  overview_mode = overview_mode != 0 ? 0 : 1;
  play_sound("map.raw");
  draw_map_window(map_window, 5, 14);
}

void leave_overview() {
  // Acts only while the overview is shown, so callers may call it freely without causing a redraw.
  if (overview_mode != 1) return;
  overview_mode = 0;
  draw_map_window(map_window, 5, 14);
}

// --- Files ---

void free_phase_names() {
  // Empty slots are skipped and freed ones set to null, so a second call is harmless. The name
  // pointers and the title are cleared too, since they would otherwise refer to released blocks.
  for (auto& block : phase_name_blocks) {
    if (block != nullptr) {
      free_block(block, phase_name_length + 2);
      block = nullptr;
    }
  }
  phase_names.fill(nullptr);
  phase_name_count = 0;
  phase_title = nullptr;
}

// The first line of "numphase.txt" is a count, followed by one "phase step" pair per line; pair i
// selects line i of "phasenam.txt", counted from 0. If the second pair is "1 2", entry [2][1]
// becomes 1, the second name. A pair given twice keeps the later index, and one not listed keeps
// 0, the first name.
void load_phase_names() {
  free_phase_names();
  for (auto& row : phase_name_index) row.fill(0);
  const char* const numbers_file = "numphase.txt";
  const char* const names_file = "phasenam.txt";
  const std::vector<std::string> numbers = text_lines(open_file_or_die(numbers_file));
  const std::vector<std::string> names = text_lines(open_file_or_die(names_file));
  if (numbers.empty()) bad_phase_file(1, numbers_file);
  char* end = nullptr;
  const long count = std::strtol(numbers[0].c_str(), &end, 10);
  // Every name index must fit the byte table and name a line that exists.
  if (end == numbers[0].c_str() || count < 0 || count >= phase_name_capacity ||
      count > static_cast<long>(names.size()) ||
      static_cast<std::size_t>(count) + 1 > numbers.size()) {
    bad_phase_file(1, numbers_file);
  }
  for (long i = 0; i < count; ++i) {
    int ph = 0, st = 0;
    const std::string& line = numbers[static_cast<std::size_t>(i) + 1];
    if (std::sscanf(line.c_str(), "%d %d", &ph, &st) != 2 || ph < 0 ||
        ph >= phase_name_phases || st < 0 || st >= phase_name_steps) {
      bad_phase_file(static_cast<int>(i) + 2, numbers_file);
    }
    // The step is the first index and the phase the second, the reverse of their order in the
    // file.
    phase_name_index[static_cast<std::size_t>(st)][static_cast<std::size_t>(ph)] =
        static_cast<std::uint8_t>(i);
  }
  // Names beyond the count are loaded as well, up to the capacity. The count was checked against
  // both limits, so every stored index lies below this number.
  const std::size_t kept = std::min<std::size_t>(names.size(), phase_name_capacity);
  for (std::size_t i = 0; i < kept; ++i) {
    char* block =
        static_cast<char*>(alloc_block(phase_name_length + 2, fatal_phase_name_memory));
    std::snprintf(block, phase_name_length + 1, "%s", names[i].c_str());
    phase_name_blocks[i] = block;
    phase_names[i] = block;
  }
  phase_name_count = static_cast<std::int32_t>(kept);
}

// The file is a run of 1540-byte images. Buffers are allocated once and reused, and an image the
// file does not hold in full keeps its former contents: 4000 bytes replace images 0 and 1 and
// leave the later ones alone.
void load_turn_indicator(const char* name) {
  const std::vector<std::uint8_t> bytes = open_file_or_die(name);
  for (std::size_t i = 0; i < tur_images.size(); ++i) {
    if (tur_images[i] == nullptr) {
      tur_images[i] = static_cast<std::uint8_t*>(alloc_or_die(1540));
      std::memset(tur_images[i], 0, 1540);
    }
    const std::size_t at = i * 1540;
    if (bytes.size() >= at + 1540) std::memcpy(tur_images[i], bytes.data() + at, 1540);
  }
}

// Below 6 the file follows the phasing side, not the nation, though the nation is still what
// tur_nation records. From 6 upward the nation has its own "neut" file, while
// load_nation_turn_indicator counts 6 among the majors.
void load_side_turn_indicator(int nation) {
  char name[32];
  if (nation >= 6) {
    std::snprintf(name, sizeof name, "neut%d.tur", nation);
  } else if (phasing_side == 2) {
    std::snprintf(name, sizeof name, "axis.tur");
  } else if (nation_table[3].setup_order == 1) {
    std::snprintf(name, sizeof name, "allies2.tur");
  } else {
    std::snprintf(name, sizeof name, "allies1.tur");
  }
  load_turn_indicator(name);
  tur_nation = static_cast<std::uint8_t>(nation & 0xFF);
  turn_indicator_frame = 0;
}

void load_nation_turn_indicator(int nation) {
  // Entry 0 only fills the place, so that a nation number indexes directly; nation 0 takes the
  // "neut" branch.
  static constexpr std::array<const char*, 7> majors = {
      "", "allies3.tur", "allies1.tur", "allies2.tur", "allies4.tur", "axis.tur", "axis2.tur"};
  char name[32];
  if (nation >= 1 && nation <= 6) {
    std::snprintf(name, sizeof name, "%s", majors[static_cast<std::size_t>(nation)]);
  } else {
    std::snprintf(name, sizeof name, "neut%d.tur", nation);
  }
  load_turn_indicator(name);
  tur_nation = static_cast<std::uint8_t>(nation & 0xFF);
  turn_indicator_frame = 0;
}

// --- Memory ---

int work_buffer_size(int kind) {
  // Kind 0 has size 0 and stands for no record, which differs from the -1 of an unknown kind.
  static constexpr std::array<int, 7> sizes = {0, 281, 36, 308, 422, 146, 70};
  if (kind < 0 || kind > 6) return -1;
  return sizes[static_cast<std::size_t>(kind)];
}

void free_work_record() {
  // The size is worked out from the current kind, so kind and buffer must change together; both
  // are reset here.
  const int size = work_buffer_size(work_buffer_kind);
  if (work_buffer != nullptr && size > 0) free_bytes(work_buffer, static_cast<std::size_t>(size));
  work_buffer = nullptr;
  work_buffer_kind = 0;
}

bool set_work_buffer(int kind) {
  // Only the low byte counts: 258 selects kind 2.
  kind &= 0xFF;
  if (kind == work_buffer_kind) return true;
  const int size = work_buffer_size(kind);
  // Tested before the old record is released, so an unknown kind leaves it untouched.
  if (size < 0) return false;
  free_work_record();
  if (size > 0) {
    auto* record = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(size)));
    if (record == nullptr) return false;
    std::memset(record, 0, static_cast<std::size_t>(size));
    work_buffer = record;
  }
  // Set only once the allocation has succeeded; after a failure the kind stays 0, matching the
  // null buffer.
  work_buffer_kind = kind;
  return true;
}

void free_screen_buffers() { free_work_buffers(); }

void install_game_screen_hooks() {
  // The hook's style and redraw arguments are ignored.
  ui_hooks.toggle_relief_map = [](int, int) { toggle_relief_map(); };
  ui_hooks.toggle_overview = toggle_overview;
  ui_hooks.leave_overview = leave_overview;
  ui_hooks.draw_map_window = draw_map_window;
  ui_hooks.scroll_up = scroll_up;
  ui_hooks.scroll_down = scroll_down;
  ui_hooks.scroll_left = scroll_left;
  ui_hooks.scroll_right = scroll_right;
  data_hooks.restore_video_mode = [] {
    platform::video_set_mode(static_cast<platform::video_mode>(saved_video_mode));
  };
  data_hooks.free_screen_buffers = free_screen_buffers;
  data_hooks.free_work_record = free_work_record;
  // Every handle is zeroed with its font, because a stale nonzero one would pass for a loaded
  // font.
  data_hooks.free_fonts = [] {
    platform::text_free_all_fonts();
    info_font = message_font = fixed_message_font = 0;
    panel_font = prompt_font = title_font = 0;
    simple_font = block_font = 0;  // the status pages load theirs again on next use
  };
  // Windows are closed from the head of the list until none is left, which relies on close_window
  // unlinking the one it is given. The small map's picture and the map files go only after the
  // windows that show them.
  data_hooks.free_screen_records = [] {
    free_phase_names();
    while (window_list != nullptr) close_window(window_list->id);
    free_bytes(small_map_picture, small_map_size);
    close_map_files();
  };
}

}  // namespace game
