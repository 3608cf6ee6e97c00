// The data model's upward calls and their least behaviour until a layer above fills them.
#include "data/hooks.h"

namespace game {

namespace {

// Gives the data model something harmless to call before the screen and the computer opponent
// install their functions. Queries answer false or 0 and actions return at once, so callers can
// use data_hooks without testing entries for null. A reset discards all installed entries
// together.
void no_hex_action(int, int) {}
bool answer_no() { return false; }
bool no_neighbour_in_view(int, int) { return false; }
// Both outputs are written, so a caller never reads coordinates left unset.
void no_position(int, int, int& x, int& y) { x = 0; y = 0; }
void no_tick(int, int, int, int) {}
void do_nothing() {}
void no_text(const char*) {}
int no_side(int) { return 0; }
int no_factors(int, int) { return 0; }
int no_priority(int) { return 0; }

constexpr data_hook_table least_hooks = {
    .redraw_hex = no_hex_action,
    .make_hex_visible = no_hex_action,
    .overview_shown = answer_no,
    .neighbour_wholly_in_view = no_neighbour_in_view,
    .strategic_hex_xy = no_position,
    .draw_direction_tick = no_tick,
    .animate_turn_indicator = do_nothing,
    .flat_map_style = answer_no,
    .show_prompt = no_text,
    .bad_click = no_text,
    .restore_video_mode = do_nothing,
    .free_screen_buffers = do_nothing,
    .free_work_record = do_nothing,
    .free_fonts = do_nothing,
    .free_screen_records = do_nothing,
    .sound_shutdown = do_nothing,
    .get_area_side = no_side,
    .sum_side_ground_in_area = no_factors,
    .axis_goal_priority = no_priority,
    .set_unit_goals_to_area = do_nothing,
};

}  // namespace

// Filled by constant initialisation, before any constructor of a global object could call through
// it.
constinit data_hook_table data_hooks = least_hooks;

void reset_data_hooks() { data_hooks = least_hooks; }

}  // namespace game
