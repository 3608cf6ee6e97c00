// The game screen's fixed windows, their buttons and view switches, the turn-indicator and
// phase-name files, and the memory the screen owns: work buffers and the phase work record.
#pragma once

namespace game {

// Window ids of the game screen.
constexpr int map_window = 1;
constexpr int scroll_pad_window = 2;
constexpr int small_map_window = 3;
constexpr int hex_panel_window = 4;
constexpr int button_window = 6;
constexpr int magnifier_window = 7;
constexpr int odds_window = 8;
constexpr int prompt_window = 9;
constexpr int calendar_window = 10;
constexpr int phase_window = 11;

// Fatal error numbers of the game screen.
constexpr int fatal_magnifier_memory = 31;
constexpr int fatal_phase_name_memory = 35;
constexpr int fatal_calendar_memory = 36;

// Windows, in the order the game start creates them.
void open_map_window();
void open_scroll_pad();
void open_small_map_window();
void open_hex_panel();
void open_magnifier_window();
void open_odds_window();
void open_prompt_window();
void open_button_window();
void open_phase_window();
void open_calendar_window();

// Buttons and view switches.
void press_done(int button_id, int mouse_button);
void press_exit(int button_id, int mouse_button);
void toggle_overview();
void leave_overview();

// Text and picture files of the screen.
void load_phase_names();
void free_phase_names();
void load_turn_indicator(const char* name);
void load_side_turn_indicator(int nation);
// The turn indicator of a nation by its own file (France "allies3.tur" ... Italy
// "axis2.tur", any other nation "neut%d.tur").
void load_nation_turn_indicator(int nation);

// Memory.
int work_buffer_size(int kind);  // -1 for an unknown kind
// Replaces the work record by a zeroed one of the kind; the same kind keeps the record.
// False for an unknown kind (nothing changes) or when memory is exhausted (no record is
// then current, kind 0).
bool set_work_buffer(int kind);
void free_work_record();
void free_screen_buffers();
// Fills the kit's and the data model's entries that the game screen serves.
void install_game_screen_hooks();

}  // namespace game
