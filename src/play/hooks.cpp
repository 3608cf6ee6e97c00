// The sequence of play's upward calls and their least behaviour.
#include "play/hooks.h"

#include "data/records.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/state.h"

namespace game {

namespace {

void do_nothing() {}
void no_click(int, int, int, int) {}
int no_zoc(int, int, int) { return 0; }
int no_nation(int) { return 0; }
bool answer_no() { return false; }
void no_key(int) {}

// The least elimination: the counter goes to the head of its nationality's slot (airbases to
// the airbase list) with its per-turn state cleared; nothing else.
void return_to_pool(unit_node* u) {
  u->used = 0;
  u->mission = 0;
  u->moved = 0;
  u->selected = 0;
  u->action_state = 0;
  u->supply = 0;
  u->allied_goal = 0;
  u->axis_goal = 0;
  nation_record& n = nation_table[u->nationality < nation_count ? u->nationality : 0];
  if (n.status != status_minor_ally) u->nation = u->nationality;
  unit_node*& head = u->type < pool_slot_count ? n.slots[u->type] : n.airbases;
  u->next = head;
  head = u;
}
void unlink_and_return(unit_node** list, unit_node* node) {
  for (unit_node** p = list; *p != nullptr; p = &(*p)->next) {
    if (*p == node) {
      *p = node->next;
      return_to_pool(node);
      return;
    }
  }
}
// While Vichy France is being made, a Vichy stack in a colony that France or Vichy France
// holds stays where it is.
bool vichy_colony_stack(const hex_record& h) {
  if (vichy_state != 77 || h.units == nullptr || h.units->nationality != 40) return false;
  const int owner = hex_owner(h);
  const nation_record& o = nation_table[static_cast<std::size_t>(owner)];
  return owner != 40 && o.status != 0 && (o.controller == 1 || o.controller == 40);
}
void remove_units_of(int nation) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (vichy_colony_stack(hex_map[c][r])) continue;
      unit_node** p = &hex_map[c][r].units;
      while (*p != nullptr) {
        unit_node* u = *p;
        if (u->nationality == nation && u->kind != kind_bridgehead) {
          *p = u->next;
          return_to_pool(u);
        } else {
          p = &u->next;
        }
      }
    }
  }
}
void remove_fleets() {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      unit_node** p = &hex_map[c][r].units;
      while (*p != nullptr) {
        unit_node* u = *p;
        if (u->kind == kind_naval && (u->nationality == 1 || u->nationality == 40 || u->nationality == 41)) {
          u->nationality = u->nation = 40;
          *p = u->next;
          return_to_pool(u);
        } else {
          p = &u->next;
        }
      }
    }
  }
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
    .remove_nation_units = remove_units_of,
    .remove_french_fleets = remove_fleets,
    .eliminate_unit = unlink_and_return,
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
