// Naval missions of step 1. The fleet and its mission are chosen here; the destination, the
// path, the joining fleets and boarding need the fleet move records of fleet movement and
// stand in their least form until those are built.
#include "combat/naval_missions.h"

#include <cstdio>

#include "combat/movement.h"
#include "combat/combat_steps.h"
#include "data/hooks.h"
#include "data/shared_rules.h"
#include "data/messages.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/phases.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "ui/choosers.h"

namespace game {

namespace {

hex_record& hex_at(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

int alignment_of(int n) {
  return n > 0 && n < nation_count ? nation_table[static_cast<std::size_t>(n)].setup_order : 0;
}

int subturn_nation() {
  return move_combat_work.minor_list[static_cast<std::size_t>(move_combat_work.minor_index)];
}

void cancel_selection() {
  unit_node* u = move_combat_work.selected_unit;
  if (u != nullptr) {
    u->selected = 0;
    u->mission = 0;
  }
  const int col = move_combat_work.fleet_col, row = move_combat_work.fleet_row;
  move_combat_work.selected_unit = nullptr;
  reset_move_selection();
  if (col >= 0 && col < map_cols && row >= 0 && row < map_rows) data_hooks.redraw_hex(col, row);
}

// 1 (sea transport) or 2 (invasion) from the mission menu.
int choose_naval_mission() {
  const bool bombardment_only = scenario == 1 && turn_number == 13 && phasing_side == 1;
  const char* labels[] = {"Sea Transport", bombardment_only ? "Bombardment       " : "Invasion/Bombardment"};
  const char* row_labels[] = {"", "Naval Unit Mission"};
  std::uint8_t selection = 1;
  choose_grid_one(2, 1, &selection, labels, row_labels, "Select Mission for naval unit");
  return selection == 2 ? 2 : 1;
}

void choose_fleet(int col, int row) {
  unit_node* u = hex_at(col, row).units;
  if (u == nullptr || u->kind != kind_naval) return;
  if (in_minor_subturn()) {
    if (u->nationality != subturn_nation()) {
      char text[64];
      std::snprintf(text, sizeof text, "You can only move %s units!",
                    nation_names[static_cast<std::size_t>(subturn_nation())].data());
      data_hooks.bad_click(text);
      return;
    }
  } else if (alignment_of(u->nation) != phasing_side) {
    data_hooks.bad_click(phasing_side == 1 ? "You may Select only an Allied unit" : "You may Select only an Axis unit");
    return;
  }
  if (u->used != 0) {
    show_error(u->used == 111 ? 204 : 75);
    return;
  }
  const bool in_us_box = hex_owner(hex_at(col, row)) == 3;
  if (in_us_box && allied_west_port_exists() != 0) {
    show_error(76);
    return;
  }
  if (u->nationality == 1 && hex_controller(hex_at(13, 14)) != 1) {
    show_error(77);
    return;
  }
  move_combat_work.selected_unit = u;
  move_combat_work.fleet_col = move_combat_work.from_col = col;
  move_combat_work.fleet_row = move_combat_work.from_row = row;
  const int choice = choose_naval_mission();
  if (in_us_box && choice == 1 && allied_west_port_clear() != 0) {
    move_combat_work.selected_unit = nullptr;
    show_error(78);
    return;
  }
  const int mission = 3 + choice;
  u->mission = static_cast<std::int16_t>(mission);
  move_combat_work.mission_code = static_cast<std::uint8_t>(mission);
  move_combat_work.run_capacity = mission;
  move_combat_work.move_col = move_combat_work.move_row = 255;
  u->selected = 1;
  data_hooks.redraw_hex(col, row);
  show_mess_line(mission == mission_transport ? 8 : 9);
}

}  // namespace

void click_naval_mission(int col, int row) {
  move_combat_work_record& w = move_combat_work;
  if (w.selected_unit == nullptr && w.fleet_move == nullptr) {
    choose_fleet(col, row);
    return;
  }
  if (w.fleet_move == nullptr && col == w.fleet_col && row == w.fleet_row) {
    if (!play_ui.ask_yes_no("Do you wish to Select this hex as the destination for your Sea Transport?")) {
      data_hooks.bad_click("Naval Mission aborted; Select another air/naval unit");
      cancel_selection();
    }
  }
}

int finish_naval_mission() {
  move_combat_work_record& w = move_combat_work;
  if (w.fleet_move == nullptr) {
    cancel_selection();
    return 0;
  }
  return 1;
}

void start_transport_moves() {
  if (step == 8) {
    data_hooks.show_prompt("Select a Unit to be moved to Sea Tranport port or  Select Done");
    return;
  }
  bool waiting = false;
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      bool here = false;
      for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
        if (u->mission == mission_transported) here = true;
      }
      if (here) {
        waiting = true;
        data_hooks.redraw_hex(col, row);
      }
    }
  }
  set_phase(phase_combat, 3);
  if (waiting) {
    data_hooks.show_prompt("Select and move each purple outlined Sea-Transported unit, or press Done");
    return;
  }
  end_transport_moves();
}

void clear_waiting_transported() {
  for (auto& column : hex_map) {
    for (hex_record& hex : column) {
      for (unit_node* u = hex.units; u != nullptr; u = u->next) {
        if (u->mission == mission_transported) u->mission = 0;
      }
    }
  }
}

void return_invasion_fleets(int, int) { }

void return_all_invasion_fleets() { }

void click_mission_interception(int col, int row) { click_interception(0, col, row, 1); }

}  // namespace game
