// The sequence of play's upward calls and their least behaviour.
#include "play/hooks.h"

#include "data/geometry.h"
#include "data/messages.h"
#include "data/plans.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"
#include "play/phases.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "ui/game_screen.h"

namespace game {

namespace {

// Supplies a default for the entries of the function table through which the sequence of play
// calls out. Many defaults do nothing or return zero, while those that deal with counters really
// move them from hex lists to the force pools in nation_table. Units are linked through their own
// next field, so a counter is unlinked from its hex before it is pushed on the head of a pool.
// reset_play_hooks restores the whole table.
void do_nothing() {}
void no_click(int, int, int, int) {}

// The movement-and-combat record made current, zeroed as a new one is (fatal 39).
void make_move_combat_record() {
  set_work_buffer(0);
  if (!set_work_buffer(4)) fatal_crit(39);
  // Assigning a fresh record overwrites whatever an earlier use left, and it happens only once
  // buffer 4 has been made current.
  move_combat_work = move_combat_work_record{};
}

void fleet_movement_step() { set_phase(0, 1); }

// Accepts null and hands back the same pointer. Both routes back to a pool run it, so a counter
// carries no mission, supply or goal marks when it is next drawn.
unit_node* clear_turn_state(unit_node* u) {
  if (u == nullptr) return u;
  u->used = 0;
  u->mission = 0;
  u->moved = 0;
  u->selected = 0;
  u->supply = 0;
  u->allied_goal = 0;
  u->axis_goal = 0;
  // The range test must come first because it guards the table index. A unit with nationality 1
  // and nation 3 goes back to nation 1, but keeps 3 while nation 1 is a minor ally.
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
  // Positions count from 1, so position 3 follows two links. Holding the address of the link lets
  // the head and later units be unlinked alike; a position past the end gives null and changes
  // nothing.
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
  // With no pool to take it, the counter is given to free_unit and null is returned, so the caller
  // must not use the node afterwards.
  if (pool == nullptr) {
    free_unit(u);
    return nullptr;
  }
  u->next = *pool;
  *pool = u;
  return u;
}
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
  // A loss above the unit's factors is refused and the hex stays as it was. A loss of 2 against a
  // unit of 5 factors removes the unit, credits 5 to air_left and returns 5, so the result can
  // exceed the loss asked for.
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

// The least elimination: the counter goes to the head of its nationality's slot (airbases to
// the airbase list) with its per-turn state cleared; nothing else.
void return_to_pool(unit_node* u) {
  // The counter must already be out of its old list, because its next link is overwritten below.
  clear_turn_state(u);
  nation_record& n = nation_table[u->nationality < nation_count ? u->nationality : 0];
  // The slot is picked by type alone, and types beyond the slots go to the airbase list. The
  // reference makes the later assignment change the pool's own head.
  unit_node*& head = u->type < pool_slot_count ? n.slots[u->type] : n.airbases;
  u->next = head;
  head = u;
}
void unlink_and_return(unit_node** list, unit_node* node) {
  // Searches by address and does nothing if the node is not in the list. It must stop after the
  // return, since the node's next link then leads into the pool.
  for (unit_node** p = list; *p != nullptr; p = &(*p)->next) {
    if (*p == node) {
      *p = node->next;
      return_to_pool(node);
      return;
    }
  }
}
// Until elimination is built: every unsupplied unit of the hex back to its pool.
void least_remove_unsupplied(int col, int row) {
  unit_node** list = &hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)].units;
  int position = 1;
  for (unit_node* u = *list; u != nullptr;) {
    // Saved first, because elimination relinks the unit into a pool.
    unit_node* next = u->next;
    // Position advances only past units that stay. In a stack A, B, C with B and C unsupplied,
    // both are removed at position 2, since C moves up when B goes. A replacement hook must
    // therefore take out exactly the unit at that position.
    if (u->supply == supply_unsupplied) play_hooks.eliminate_unit_at(list, position);
    else ++position;
    u = next;
  }
}
// The two references are left unwritten, so a caller may use them only after a nonzero result.
int no_overstack(int&, int&) { return 0; }
void clear_missions() {
  for (auto& column : hex_map) {
    for (hex_record& hex : column) {
      for (unit_node* u = hex.units; u != nullptr; u = u->next) u->mission = 0;
    }
  }
}
// While Vichy France is being made, a Vichy stack in a colony that France or Vichy France
// holds stays where it is.
bool vichy_colony_stack(const hex_record& h) {
  // Only the head unit's nationality is tested, yet the answer covers the whole stack.
  if (vichy_state != 77 || h.units == nullptr || h.units->nationality != 40) return false;
  const int owner = hex_owner(h);
  const nation_record& o = nation_table[static_cast<std::size_t>(owner)];
  return owner != 40 && o.status != 0 && (o.controller == 1 || o.controller == 40);
}
void remove_units_of(int nation) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      // Skips the entire hex, whichever nation is being removed.
      if (vichy_colony_stack(hex_map[c][r])) continue;
      unit_node** p = &hex_map[c][r].units;
      while (*p != nullptr) {
        unit_node* u = *p;
        // Bridgeheads stay on the map: their nationality indexes a side's pool in back_to_pool, so
        // a bridgehead numbered 1 could otherwise match nation 1. After a removal p is not
        // advanced, as it already points at the following unit.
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
          // Must precede return_to_pool, which chooses the pool by nationality; fleets of 1, 40
          // and 41 thus all end in nation 40's slots.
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
void redraw_windows() {
  for (int id : {3, 8, 9, 11, 10}) play_ui.draw_window(id);
}

// Designated initialisers must keep the order in which the table declares its members, so a new
// entry goes in its matching place.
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
    .enter_fleet_mode = make_move_combat_record,
    .start_fleet_movement = fleet_movement_step,
    .eliminate_unit_at = back_to_pool,
    .reset_unit_state = clear_turn_state,
    .remove_stranded_in_hex = [](int, int) {},
    .remove_nation_units = remove_units_of,
    .remove_french_fleets = remove_fleets,
    .eliminate_unit = unlink_and_return,
    .remove_out_of_supply_units = least_remove_unsupplied,
    .remove_stranded_units = do_nothing,
    .find_overstacked_hex = no_overstack,
    .start_overstack_elimination = do_nothing,
    .clear_unit_missions = clear_missions,
    .reset_move_selection = do_nothing,
    .remove_stray_bridgeheads = do_nothing,
    .nation_has_fleet = [](int) { return 0; },
    .count_sea_zone_factors = do_nothing,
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
    .redraw_interface = redraw_windows,
};

}  // namespace

// Filled at compile time, so the hooks can be called even while other static objects are being
// initialised.
constinit play_hook_table play_hooks = least_hooks;

// Copies every entry, dropping all replacements installed since.
void reset_play_hooks() { play_hooks = least_hooks; }

}  // namespace game
