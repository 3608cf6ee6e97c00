// The sequence of play's upward calls and their least behaviour.
#include "play/hooks.h"

#include "data/records.h"
#include "data/rules.h"
#include "data/state.h"

namespace game {

namespace {

void do_nothing() {}
void no_click(int, int, int, int) {}
int no_zoc(int, int, int) { return 0; }
int no_nation(int) { return 0; }
bool answer_no() { return false; }
void no_key(int) {}

constexpr play_hook_table least_hooks = {
    .end_fleet_movement = do_nothing,
    .click_fleet_move = no_click,
    .end_interception = do_nothing,
    .click_interception = no_click,
    .end_ground_air_movement = do_nothing,
    .click_unit_move = no_click,
    .end_offensive_missions = do_nothing,
    .click_air_mission = no_click,
    .end_airdrop_step = do_nothing,
    .click_airdrop = no_click,
    .end_transport_moves = do_nothing,
    .end_das_step = do_nothing,
    .end_counter_das_step = do_nothing,
    .do_combat_resolution = do_nothing,
    .click_combat = no_click,
    .end_exploit_movement = do_nothing,
    .end_exploit_missions = do_nothing,
    .end_exploit_das = do_nothing,
    .end_exploit_counter_das = do_nothing,
    .end_exploit_combat = do_nothing,
    .do_attrition_step = do_nothing,
    .click_attrition = no_click,
    .click_overstack = no_click,
    .hex_in_enemy_zoc = no_zoc,
    .is_axis_minor_ally = no_nation,
    .free_combat_record = do_nothing,
    .minor_subturn_shown = answer_no,
    .apply_computer_level = do_nothing,
    .set_spending_limits = do_nothing,
    .load_ops_files = do_nothing,
    .load_ai_names = do_nothing,
    .post_yes_no_key = no_key,
    .post_ok_key = do_nothing,
};

}  // namespace

constinit play_hook_table play_hooks = least_hooks;

void reset_play_hooks() { play_hooks = least_hooks; }

}  // namespace game
