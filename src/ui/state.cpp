// Definitions of the user interface's globals.
#include "ui/state.h"

namespace game {

// Gives every global of the user interface its storage and its starting value. Because each
// definition is constinit, the value is fixed before any code runs, so start-up code in other
// source files can read these globals without depending on initialisation order. Most start at
// zero or null, meaning nothing is open, loaded or remembered. The few other values are working
// defaults that must hold before set-up code or a player changes them. The event loop, windows,
// dialogs, menu and sound code share this state directly, with no locking here.
constinit ui_hook_table ui_hooks{};

// Head and tail start null together, which is the empty queue; code that changes one must keep the
// other in step.
constinit input_event* event_queue = nullptr;
constinit input_event* event_queue_tail = nullptr;
constinit std::uint64_t events_posted = 0;
constinit std::int32_t tick_count = 0;
constinit std::int64_t tick_total = 0;
constinit std::int64_t tick_wrap_base = 0;
constinit std::int64_t idle_since_ms = 0;
constinit std::int32_t idle_notice_shown = 0;
// In milliseconds, so the notice is due after 60 seconds without input.
constinit std::int32_t idle_notice_ms = 60000;
constinit std::int32_t exit_question_open = 0;
constinit std::int32_t last_indicator_tick = 0;
constinit std::int32_t edge_scroll_zone = 0;
constinit std::int64_t edge_scroll_due_ms = 0;
constinit std::int32_t queued_input_active = 0;
constinit std::int32_t mouse_ready = 0;
constinit std::uint8_t overview_mode = 0;
// The outer subscript is the step and the inner one the phase, so the last entry is [24][19]. The
// zero fill means that no pair has a name yet.
constinit std::array<std::array<std::uint8_t, phase_name_phases>, phase_name_steps>
    phase_name_index{};
constinit std::array<const char*, phase_name_capacity> phase_names{};
constinit std::int32_t phase_name_count = 0;
constinit const char* phase_title = nullptr;
constinit std::int32_t phase_title_stale = 0;

constinit window_record* window_list = nullptr;
constinit window_record* saved_window_list = nullptr;
constinit window_record* chooser_window_list = nullptr;
constinit scroll_bar* current_scroll_bar = nullptr;

constinit std::int32_t overview_drawn = 0;
constinit std::int32_t previous_view_col = 0;
constinit std::int32_t previous_view_row = 0;
constinit std::uint8_t hex_control_drawing = 0;
constinit platform::file_handle* tactical_map_file = nullptr;
constinit platform::file_handle* strategic_map_file = nullptr;
constinit std::uint8_t map_state_ready = 0;
constinit std::array<std::uint8_t*, 4> map_work_buffers{};
constinit std::uint8_t* small_map_picture = nullptr;
// Runs parallel to counter_group_kinds: one subscript names the same group in both, so their sizes
// must change together.
constinit std::array<std::uint8_t*, 35> counter_group_pictures{};
constinit std::array<std::uint8_t, 35> counter_group_kinds{};
constinit std::int32_t counter_list_count = 0;
// Counts from 1, so the list starts at its leftmost column; 0 would name no column.
constinit std::int32_t palette_selection = 1;
constinit int panel_font = 0;
constinit int prompt_font = 0;
constinit std::uint8_t* work_buffer = nullptr;
constinit std::int32_t work_buffer_kind = 0;
constinit std::int32_t allied_level = 0;
constinit std::int32_t axis_level = 0;
constinit std::int32_t game_loaded = 0;

constinit int info_font = 0;
constinit int message_font = 0;
constinit int fixed_message_font = 0;
constinit int menu_font = 0;
constinit int title_font = 0;
constinit std::uint8_t* check_mark = nullptr;
constinit std::uint8_t* menu_check_mark = nullptr;

constinit std::int32_t dialog_kind = 0;
constinit std::int64_t dialog_opened_ms = 0;
constinit std::int32_t unattended_display_ms = 1500;
constinit const char* const* dialog_lines = nullptr;
constinit std::int32_t dialog_line_count = 0;
constinit std::int32_t use_alt_font = 0;
constinit std::int32_t dialog_answer = 0;
constinit std::int32_t dialog_value = 0;
constinit const char* dialog_title = nullptr;
constinit const char* dialog_data = nullptr;
constinit std::uint8_t* grid_selection = nullptr;
constinit const char* const* grid_col_labels = nullptr;
constinit std::int32_t grid_col_width = 0;
constinit std::int32_t grid_window = 1;
constinit const char* list_title = nullptr;
constinit const char* const* list_entries = nullptr;
// Zero-filled, so both prompts start as empty, terminated strings. At most 149 characters fit
// before the terminator.
constinit std::array<char, prompt_capacity> prompt_text{};
constinit std::array<char, prompt_capacity> saved_prompt{};
constinit const char* panel_grid_title = nullptr;
constinit const char* const* panel_grid_col_labels = nullptr;
constinit const char* const* panel_grid_row_labels = nullptr;
constinit std::int32_t panel_grid_rows = 0;
constinit std::int32_t panel_grid_cols = 0;
constinit std::uint8_t* panel_grid_selection = nullptr;

constinit std::int32_t saved_video_mode = 3;
constinit std::int32_t svga_method = 0;

constinit game_start_routine menu_game_start = nullptr;
constinit std::int32_t axis_is_computer = 0;
constinit std::int32_t allies_is_computer = 0;
constinit std::int32_t axis_menu_level = 3;
constinit std::int32_t allied_menu_level = 3;
constinit std::int32_t allies_from_file = 0;
constinit std::int32_t axis_from_file = 0;
constinit int chooser_font = 0;

// Stays 0 until sound_init sets it, so an earlier play_sound returns at once.
constinit std::int32_t sound_on = 0;
constinit std::int32_t no_sound = 0;
constinit std::int32_t digital_device_id = 0;
// The values are positional: port, irq, dma. The set-up reader fills the members by name in
// another order, port, dma, irq.
constinit sound_hardware_record sound_hardware = {0, 0, 0};
// play_sound clears this before it looks for the next file, so a sample that cannot be loaded
// leaves 0 and no stale handle.
constinit std::int32_t sample_handle = 0;

constinit std::int32_t intro_mode = 0;
constinit std::int32_t first_animation = 1;
constinit std::int32_t intro_skipped = 0;
constinit std::int32_t fade_level = 0;

constinit int simple_font = 0;
constinit int block_font = 0;
constinit std::int32_t chart_x = 35;

}  // namespace game
