// Global state of the user interface: one line of comment per global.
#pragma once

#include <array>
#include <cstdint>

#include "data/saved_globals.h"
#include "ui/hooks.h"
#include "ui/records.h"

namespace platform {
struct file_handle;
}

namespace game {

// Routines of the layers above (phase machine, computer opponent) and of the screens built
// on this kit; a null entry does nothing.
extern ui_hook_table ui_hooks;

// --- Event loop and time base ---
extern input_event* event_queue;       // head of the input queue (null = empty)
extern input_event* event_queue_tail;  // last event of the queue, where posters append
extern std::uint64_t events_posted;    // events appended to the queue since the start
extern std::int32_t tick_count;        // 40 Hz ticks from the clock, set back to 0 above 1800
extern std::int64_t tick_total;        // 40 Hz ticks since start, never wrapped (waits count these)
extern std::int64_t tick_wrap_base;    // tick_total at the last wrap of tick_count
extern std::int64_t idle_since_ms;     // clock at the start of the current idle stretch
extern std::int32_t idle_notice_shown;  // 1 once "Waiting for user input!!!" was shown this stretch
extern std::int32_t idle_notice_ms;     // idle time before that notice (a setting)
extern std::int32_t exit_question_open;   // 1 while the exit confirmation is on screen
extern std::int32_t last_indicator_tick;  // tick_count at the last turn-indicator decision
extern std::int32_t edge_scroll_zone;     // the screen edge the pointer rests at (0 none)
extern std::int64_t edge_scroll_due_ms;   // clock time of the next edge-scroll step
extern std::int32_t queued_input_active;  // 1 while an event taken from the queue is carried out
extern std::int32_t mouse_ready;          // 1 once the mouse has been set up
extern std::uint8_t overview_mode;        // 1 while the strategic overview fills the map window
// map_style (1 flat map pictures, 2 relief) is kept in saved games: data/saved_globals.h.
extern std::array<std::array<std::uint8_t, phase_name_phases>, phase_name_steps>
    phase_name_index;  // line of the phase name per [step][phase], 0 none
extern std::array<const char*, phase_name_capacity> phase_names;  // lines of "phasenam.txt"
extern std::int32_t phase_name_count;   // entries of phase_names that were read
extern const char* phase_title;         // the name the phase window shows (null none)
extern std::int32_t phase_title_stale;  // 1 when the phase window was drawn under a dialog

// --- Map view and game screen ---
extern std::int32_t overview_drawn;  // 0 until the overview picture was drawn once
extern std::int32_t previous_view_col;  // view centre remembered for the pad's centre button
extern std::int32_t previous_view_row;  // (col 0 = nothing remembered)
extern std::uint8_t hex_control_drawing;  // 1 = controller rings over the hexes
extern platform::file_handle* tactical_map_file;  // the tactical picture of the current style
extern platform::file_handle* strategic_map_file;  // the overview picture of the current style
extern std::uint8_t map_state_ready;  // 1 once the map and the game's nations are in place
extern std::array<std::uint8_t*, 4> map_work_buffers;  // the four map work buffers
extern std::uint8_t* small_map_picture;  // the small map of the current style (6,555 bytes)
extern std::array<std::uint8_t*, 35> counter_group_pictures;  // picture of each listed group
extern std::array<std::uint8_t, 35> counter_group_kinds;  // unit kind of each listed group
extern std::int32_t counter_list_count;  // groups in the counter list, at most 34
extern std::int32_t palette_selection;  // first visible column of the counter list (1-based)
extern int panel_font;   // "ironvl.fgf", loaded with the hex panel
extern int prompt_font;  // "clasic12.fgf", loaded at the first prompt drawing
extern std::uint8_t* work_buffer;  // the current phase's work record (null none)
extern std::int32_t work_buffer_kind;  // its kind 0..6 (0 none)
extern std::int32_t allied_level;  // computer level of the Allies, 0 none .. 8
extern std::int32_t axis_level;  // computer level of the Axis
extern std::int32_t game_loaded;  // 1 when the game was resumed from a saved game

// --- Windows ---
extern window_record* window_list;          // the open windows, in creation order
extern window_record* saved_window_list;    // the game screen's windows under a box or grid
extern window_record* chooser_window_list;  // the game screen's windows under a chooser
extern scroll_bar* current_scroll_bar;      // the scroll bar most recently added
extern int info_font;                       // "small11.fgf": button captions, lists, the phase name
extern int message_font;                    // "message.fgf": message boxes
extern int fixed_message_font;              // "fixmess.fgx", or message_font without it
extern int menu_font;                       // the main menu's font
extern int title_font;                      // "regal18.fgf": the names of fallen countries
extern std::uint8_t* check_mark;            // toggle image from "checksel.img" (8 x 16 bytes)
extern std::uint8_t* menu_check_mark;       // the main menu's toggle image from "checkse2.img"

// --- Dialogs ---
extern std::int32_t dialog_kind;            // kind of the open modal dialog, 0 none
extern std::int64_t dialog_opened_ms;       // clock when the open message box began to wait
extern std::int32_t unattended_display_ms;  // how long a box stays up with no human side
extern const char* const* dialog_lines;     // lines of the open box, row labels of a grid
extern std::int32_t dialog_line_count;      // lines of the box; chooser maximum; grid rows
extern std::int32_t use_alt_font;           // 1 while the open box uses fixed_message_font
extern std::int32_t dialog_answer;          // yes/no answer; list entry; x of the number text
extern std::int32_t dialog_value;           // list Done id; the chosen number; grid columns
extern const char* dialog_title;            // title of the number chooser and of a grid
extern const char* dialog_data;             // text line of the number chooser
extern std::uint8_t* grid_selection;        // selection bytes of the open grid
extern const char* const* grid_col_labels;  // column labels of the open grid
extern std::int32_t grid_col_width;         // column width of the open grid
extern std::int32_t grid_window;            // 1 the modal grid, 4 the panel grid of the hex window
extern const char* list_title;              // title of the open list chooser
extern const char* const* list_entries;     // entries of the open list chooser
extern std::array<char, prompt_capacity> prompt_text;   // the prompt line's text
extern std::array<char, prompt_capacity> saved_prompt;  // the prompt put back after a refusal
// Panel grid of the hex window (window 4), set by the front options.
extern const char* panel_grid_title;              // its title
extern const char* const* panel_grid_col_labels;  // its column labels
extern const char* const* panel_grid_row_labels;  // its row labels (rows + 1)
extern std::int32_t panel_grid_rows;              // its rows
extern std::int32_t panel_grid_cols;              // its columns
extern std::uint8_t* panel_grid_selection;        // its selection bytes

// --- Start-up ---
// The video mode found at start-up (a platform::video_mode code); restored on every way out.
extern std::int32_t saved_video_mode;
// The number of the one command-line argument that plays the intro (0 without it).
extern std::int32_t svga_method;

// --- Main menu ---
// The game start the menu hands over to ("New Game" mode 8, "Load Game" mode 2, with the
// saved game's name); set by the program's entry before the menu opens.
using game_start_routine = void (*)(int mode, const char* name, int scenario, int computer_sides,
                                    int axis_level, int allied_level, int allies_from_file,
                                    int axis_from_file);
extern game_start_routine menu_game_start;
// 0 Human, 1 Computer, per side.
extern std::int32_t axis_is_computer;
extern std::int32_t allies_is_computer;
// The computer level 1..8 chosen per side (0 after "New Game" for a human side).
extern std::int32_t axis_menu_level;
extern std::int32_t allied_menu_level;
// 0 Manual, 1 set-up from a file, per side.
extern std::int32_t allies_from_file;
extern std::int32_t axis_from_file;
// The font of the menu's saved-game chooser (the menu's own font).
extern int chooser_font;

// --- Sound ---
// The port, interrupt and DMA values of the digital device from the sound set-up file.
struct sound_hardware_record {
  std::int32_t port;
  std::int32_t irq;
  std::int32_t dma;
};
// 1: samples are played; 0: muted (also when no sound is available).
extern std::int32_t sound_on;
// 1 when the sound set-up file or the sound output failed at start.
extern std::int32_t no_sound;
// DeviceID of [DIGITAL] in the sound set-up file.
extern std::int32_t digital_device_id;
// The digital device's settings from the sound set-up file.
extern sound_hardware_record sound_hardware;
// The platform's handle of the sample now playing (0 none).
extern std::int32_t sample_handle;

// --- Intro ---
// 25 once the 640 x 480, 256-colour mode was found available.
extern std::int32_t intro_mode;
// 1 until the first animation starts.
extern std::int32_t first_animation;
// 1 once Esc was pressed during an animation.
extern std::int32_t intro_skipped;
// Brightness of the eyes picture, percent 0..100.
extern std::int32_t fade_level;

// --- Status pages and charts ---
extern int simple_font;  // "simple09.fgf": special conditions, SR list, objectives
extern int block_font;   // "block05.fgf": the victory conditions text
extern std::int32_t chart_x;  // left edge of the diplomatic chart's next column (35 at rest)

}  // namespace game
