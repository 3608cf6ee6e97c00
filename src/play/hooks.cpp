// The sequence of play's upward calls and their least behaviour.
#include "play/hooks.h"

#include "data/geometry.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/state.h"
#include "data/teardown.h"
#include "play/phases.h"

namespace game {

namespace {

void do_nothing() {}
void no_click(int, int, int, int) {}
int no_zoc(int, int, int) { return 0; }
int no_nation(int) { return 0; }
bool answer_no() { return false; }
void no_key(int) {}
int naval_combat_lost(unit_node**, unit_node**, int, int) { return 0; }
void no_air_losses(unit_node**, int) {}
// The whole top air unit goes back to its force pool; its factors may be built again.
int eliminate_top_air_unit(int col, int row, int loss) {
  if (!is_map_position(col, row) || loss <= 0) return 0;
  hex_record& hex = hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
  unit_node* u = hex.units;
  if (u == nullptr || u->kind != kind_air || u->type_rec == nullptr) return 0;
  const int factors = u->type_rec->factors;
  if (loss > factors) return 0;
  hex.units = u->next;
  u->selected = 0;
  if (u->nationality < nation_count && u->type < pool_slot_count) {
    nation_record& n = nation_table[u->nationality];
    u->next = n.slots[u->type];
    n.slots[u->type] = u;
    n.air_left = clamp_allowance(n.air_left + factors);
  } else {
    free_unit(u);
  }
  return factors;
}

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
    .resolve_naval_combat = naval_combat_lost,
    .take_air_factor_losses = no_air_losses,
    .reduce_top_air_unit = eliminate_top_air_unit,
    .ai_axis_buy_sw = do_nothing,
    .ai_britain_buy_sw = do_nothing,
    .ai_us_buy_sw = do_nothing,
    .ai_remove_german_air = do_nothing,
    .post_done_key = do_nothing,
    .start_fleet_movement = [] { set_phase(phase_movement, 1); },
};

}  // namespace

constinit play_hook_table play_hooks = least_hooks;

void reset_play_hooks() { play_hooks = least_hooks; }

}  // namespace game
