// The sequence of play's upward calls and their least behaviour.
#include "play/hooks.h"

#include "data/records.h"
#include "data/rules.h"
#include "data/state.h"
#include "data/messages.h"
#include "data/plans.h"
#include "data/teardown.h"
#include "play/phases.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "ui/game_screen.h"

namespace game {

namespace {

void do_nothing() {}
void no_click(int, int, int, int) {}
int no_zoc(int, int, int) { return 0; }
int no_nation(int) { return 0; }

// The movement-and-combat record made current, zeroed as a new one is (fatal 39).
void make_move_combat_record() {
  set_work_buffer(0);
  if (!set_work_buffer(4)) fatal_crit(39);
  move_combat_work = move_combat_work_record{};
}

void fleet_movement_step() { set_phase(0, 1); }

unit_node* clear_turn_state(unit_node* u) {
  if (u == nullptr) return u;
  u->used = 0;
  u->mission = 0;
  u->moved = 0;
  u->selected = 0;
  u->supply = 0;
  u->allied_goal = 0;
  u->axis_goal = 0;
  if (u->nationality < nation_count && nation_table[u->nationality].status != status_minor_ally) {
    u->nation = u->nationality;
  }
  free_unit_plan(u);
  return u;
}

// The unit leaves the list for the head of its pool: a bridgehead to its side's spares, a
// construction marker to the spare markers, an airbase to its nation's list, any other
// counter to its nation's slot.
unit_node* back_to_pool(unit_node** list, int position) {
  if (list == nullptr || position < 1) return nullptr;
  unit_node** link = list;
  for (int i = 1; i < position && *link != nullptr; ++i) link = &(*link)->next;
  unit_node* u = *link;
  if (u == nullptr) return nullptr;
  *link = u->next;
  clear_turn_state(u);
  unit_node** pool = nullptr;
  if (u->kind == kind_bridgehead && u->nationality < 2) {
    pool = &bridgehead_pools[u->nationality];
  } else if (u->kind == kind_construction) {
    pool = &construction_pool;
  } else if (u->nationality < nation_count) {
    nation_record& n = nation_table[u->nationality];
    if (u->kind == kind_airbase) pool = &n.airbases;
    else if (u->type < pool_slot_count) pool = &n.slots[u->type];
  }
  if (pool == nullptr) {
    free_unit(u);
    return nullptr;
  }
  u->next = *pool;
  *pool = u;
  return u;
}
void no_key(int) {}

// Until elimination is built: every unsupplied unit of the hex back to its pool.
void least_remove_unsupplied(int col, int row) {
  unit_node** list = &hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)].units;
  int position = 1;
  for (unit_node* u = *list; u != nullptr;) {
    unit_node* next = u->next;
    if (u->supply == supply_unsupplied) play_hooks.eliminate_unit_at(list, position);
    else ++position;
    u = next;
  }
}
int no_overstack(int&, int&) { return 0; }
void clear_missions() {
  for (auto& column : hex_map) {
    for (hex_record& hex : column) {
      for (unit_node* u = hex.units; u != nullptr; u = u->next) u->mission = 0;
    }
  }
}
void redraw_windows() {
  for (int id : {3, 8, 9, 11, 10}) play_ui.draw_window(id);
}
void least_eliminate(unit_node** list, unit_node* node) {
  int position = 1;
  for (unit_node* u = list != nullptr ? *list : nullptr; u != nullptr; u = u->next, ++position) {
    if (u == node) {
      play_hooks.eliminate_unit_at(list, position);
      return;
    }
  }
}
int no_reduction(int, int, int) { return 0; }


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
    .enter_fleet_mode = make_move_combat_record,
    .start_fleet_movement = fleet_movement_step,
    .eliminate_unit_at = back_to_pool,
    .reset_unit_state = clear_turn_state,
    .remove_stranded_in_hex = [](int, int) {},
    .count_sea_zone_factors = do_nothing,
    .apply_computer_level = do_nothing,
    .set_spending_limits = do_nothing,
    .load_ops_files = do_nothing,
    .load_ai_names = do_nothing,
    .post_yes_no_key = no_key,
    .post_ok_key = do_nothing,
    .remove_out_of_supply_units = least_remove_unsupplied,
    .remove_stranded_units = do_nothing,
    .find_overstacked_hex = no_overstack,
    .start_overstack_elimination = do_nothing,
    .clear_unit_missions = clear_missions,
    .reset_move_selection = do_nothing,
    .remove_stray_bridgeheads = do_nothing,
    .redraw_interface = redraw_windows,
    .eliminate_unit = least_eliminate,
    .reduce_top_air_unit = no_reduction,
};

}  // namespace

constinit play_hook_table play_hooks = least_hooks;

void reset_play_hooks() { play_hooks = least_hooks; }

}  // namespace game
