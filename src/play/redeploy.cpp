// Strategic redeployment: the least form of each routine.
#include "play/redeploy.h"
#include "data/hooks.h"
#include "data/state.h"
#include "play/phases.h"

#include "data/geometry.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/front_options.h"
#include "play/phases.h"
#include "play/turn_end.h"

namespace game {

void reset_sr_allowances() { srs_left = {0, 5, 7, 10, 6, 9, 5}; }

void start_sr_phase() { set_phase(9, 1); }

// Done: the units destroyed this turn go back to their pools, then the player turn ends.
void end_sr_phase() {
  return_destroyed_units();
  clear_destruction_records();
  reset_sr_allowances();
  end_player_turn();
}

void check_eastern_front_garrison(int) {}

void click_sr_hex(int, int, int, int) { }

void click_suez_blockade_fleet(int, int, int, int) { }

int has_adjacent_enemy_supply_path(int, int, int) { return 0; }

void mark_ground_units(int col, int row) {
  for (unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground && u->nationality != 0) u->selected = 1;
  }
  data_hooks.redraw_hex(col, row);
}

void unmark_ground_units(int col, int row) {
  for (unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground && u->nationality != 0) u->selected = 0;
  }
  data_hooks.redraw_hex(col, row);
}

void check_overstack_remaining() {
  pop_phase();
  quit_flag = 1;
}

void record_unit_positions() {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      for (unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) {
        u->col = static_cast<std::uint8_t>(c);
        u->row = static_cast<std::uint8_t>(r);
      }
    }
  }
}

int is_north_africa_country(int col, int row) {
  if (!is_map_position(col, row)) return 0;
  switch (hex_owner(hex_map[col][row])) {
    case 28: case 29: case 30: case 37: case 38: return 1;
    default: return 0;
  }
}

int is_present_in_country(int nation, int country) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      const hex_record& h = hex_map[c][r];
      const int owner = hex_owner(h);
      const nation_record& o = nation_table[static_cast<std::size_t>(owner)];
      const bool owned_by_country = owner == country || (o.status != 0 && o.controller == country);
      if (hex_controller(h) == nation && owned_by_country) return 1;
      const bool in_country = country == 39 ? (hex_flags(h) & flag_region) != 0 : owner == country;
      if (!in_country) continue;
      for (const unit_node* u = h.units; u != nullptr; u = u->next) {
        if (u->nationality == nation) return 1;
      }
    }
  }
  return 0;
}

}  // namespace game
