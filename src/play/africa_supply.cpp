// Fleet supply runs and the German Africa budget.
#include "play/africa_supply.h"

#include <cstddef>
#include <cstdio>

#include "data/geometry.h"
#include "data/hooks.h"
#include "data/messages.h"
#include "data/path_search.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/placement.h"
#include "play/state.h"
#include "play/supply.h"
#include "play/ui_calls.h"

namespace game {

namespace {

// Runs the supply steps that come before movement. A fleet run passes through three states kept in
// supply_fleet and supply_dest_col: no fleet, a fleet without a destination, and both, when clicks
// supply units one by one. Once no run is open, end_supply_check either starts the first Africa
// step, where the player trades outlined units against africa_budget, or goes straight to its end
// and on to movement. The second Africa step works the same way on supply_africa_b and
// africa_budget2. Column 255 means no position throughout.
hex_record& hex_at(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

// Numbers outside the nation table give alignment 0, so a hex controller that is no valid nation
// matches neither side 1 nor side 2.
int alignment(int nation) {
  if (nation < 0 || nation >= nation_count) return 0;
  return nation_table[static_cast<std::size_t>(nation)].setup_order;
}

// Airbases, bridgeheads and units without a type record count as 0, so sums over a stack can
// include them harmlessly.
int factors_of(const unit_node* u) {
  if (u->kind == kind_airbase || u->kind == kind_bridgehead || u->type_rec == nullptr) return 0;
  return u->type_rec->factors;
}

bool computer_phasing() { return (computer_sides & phasing_side) != 0; }

void show_capacity_prompt(int left) {
  char text[80];
  std::snprintf(text, sizeof text, "This fleet may supply up to %d more units; Select each one now", left);
  data_hooks.show_prompt(text);
}

void show_left_prompt(int left) {
  char text[80];
  std::snprintf(text, sizeof text, "This fleet may supply %d more units; Select each one now", left);
  data_hooks.show_prompt(text);
}

// Forgets the run without touching the fleet itself. Callers must first set its used, selected and
// supply_left fields, clear the destination mark and redraw its hex, because the positions needed
// for that are lost here.
void close_run() {
  supply_fleet = nullptr;
  move_combat_work.fleet_col = 255;
  move_combat_work.fleet_row = 255;
  supply_dest_col = 255;
  supply_dest_row = 255;
  move_combat_work.run_capacity = 0;
  move_combat_work.run_left = 0;
  show_mess_line(2);
}

// Removes bit 0 of the hex marks, which choose_destination set, and keeps the other bits. The
// destination coordinates stay, so this has to run before close_run resets them.
void clear_destination_mark() {
  if (supply_dest_col == 255) return;
  hex_at(supply_dest_col, supply_dest_row).marks &= static_cast<std::uint8_t>(~1u);
  data_hooks.redraw_hex(supply_dest_col, supply_dest_row);
}

// All four hexes must be controlled by nations of the phasing side; one in other hands is enough
// to fail.
bool sides_hold_istanbul() {
  static constexpr int hexes[4][2] = {{29, 25}, {30, 25}, {28, 26}, {28, 27}};
  for (const auto& h : hexes) {
    if (alignment(hex_controller(hex_at(h[0], h[1]))) != phasing_side) return false;
  }
  return true;
}

// The strait question of a destination, or null when it is no strait.
const char* strait_question(int col, int row) {
  if (col == gibraltar_col && row == gibraltar_row) return "Do you wish to supply through Gibraltor?";
  if (col == kiel_col && row == kiel_row) return "Do you wish to supply through Kiel?";
  if (col == istanbul_col && row == istanbul_row && sides_hold_istanbul()) {
    return "Do you wish to supply through Istanbul?";
  }
  return nullptr;
}

// A fleet waiting at the strait may take the run over: outlined (its hex in supply), unused
// and of a nation cooperating with the fleet's.
unit_node* relay_fleet(int col, int row, const unit_node* fleet) {
  // Only the top unit of the stack is considered; a suitable fleet lower down is not found.
  unit_node* top = hex_at(col, row).units;
  if (top == nullptr || top == fleet || top->kind != kind_naval) return nullptr;
  if (top->selected == 0 || top->used != 0) return nullptr;
  if (nations_cooperate(top->nation, fleet->nation) == 0) return nullptr;
  return top;
}

// Handles the click after a fleet is chosen. Refused hexes leave the run waiting for another
// destination. An accepted one either fixes the destination and the number of units to supply, or,
// at a strait, passes the run to a second fleet, which then needs a destination of its own.
void choose_destination(int col, int row) {
  unit_node* fleet = supply_fleet;
  const int fleet_col = move_combat_work.fleet_col;
  const int fleet_row = move_combat_work.fleet_row;
  // Clicking the fleet's own hex drops the run without using up the fleet, since nothing has been
  // supplied yet.
  if (col == fleet_col && row == fleet_row) {
    close_run();
    return;
  }
  const hex_record& hex = hex_at(col, row);
  const bool tangiers = col == tangiers_col && row == tangiers_row;
  // Tangiers is exempt from the port, bridgehead and island test, but still has to pass the
  // friendly-hex and sea-area tests below.
  if (!tangiers && (hex.terrain & terrain_port) == 0 && hex_has_bridgehead(col, row) == 0 &&
      hex_landform(hex) != landform_island) {
    show_mess_line(7);
    return;
  }
  if (is_friendly_hex(fleet->nation, col, row) == 0) {
    data_hooks.bad_click("Select a friendly destination port, bridgehead, or one-hex island");
    return;
  }
  if (sea_areas_compatible(water_fronts(hex), water_fronts(hex_at(fleet_col, fleet_row))) == 0) {
    data_hooks.bad_click("Destination port must be in the same front.");
    return;
  }
  const char* question = strait_question(col, row);
  // The relay is offered to human players only. When the answer is no, or no fleet is waiting, the
  // strait hex is taken as an ordinary destination.
  if (question != nullptr && !computer_phasing()) {
    unit_node* waiting = relay_fleet(col, row, fleet);
    if (waiting != nullptr && play_ui.ask_yes_no(question)) {
      const int a = factors_of(fleet);
      const int b = factors_of(waiting);
      // The relay can carry no more than the weaker fleet: with 9 factors handing over to 6, the
      // waiting fleet gets supply_left 6, which becomes its capacity when its destination is
      // chosen.
      waiting->supply_left = static_cast<std::uint8_t>(a < b ? a : b);
      waiting->selected = 1;
      fleet->used = 1;
      fleet->selected = 0;
      data_hooks.redraw_hex(fleet_col, fleet_row);
      data_hooks.redraw_hex(col, row);
      supply_fleet = waiting;
      move_combat_work.fleet_col = col;
      move_combat_work.fleet_row = row;
      // With no destination set, the next click goes to choose_destination again, now measured
      // from the strait.
      supply_dest_col = 255;
      supply_dest_row = 255;
      show_mess_line(7);
      return;
    }
  }
  supply_dest_col = col;
  supply_dest_row = row;
  hex_at(col, row).marks |= 1;
  data_hooks.redraw_hex(col, row);
  // A positive supply_left is what remains from an earlier run or a relay; 0 means a full load
  // equal to the factors. A fleet with 9 factors and supply_left 4 therefore supplies 4 more
  // units, not 9.
  const int capacity = fleet->supply_left >= 1 ? fleet->supply_left : factors_of(fleet);
  move_combat_work.run_capacity = capacity;
  move_combat_work.run_left = capacity;
  show_capacity_prompt(capacity);
}

void end_run_at_fleet() {
  unit_node* fleet = supply_fleet;
  const int left = move_combat_work.run_left;
  // Equal numbers mean that no unit was supplied, so the run closes without a question and
  // supply_left is not changed.
  if (left == move_combat_work.run_capacity) {
    clear_destination_mark();
    fleet->used = 1;
    close_run();
    return;
  }
  char line[80];
  std::snprintf(line, sizeof line, "This fleet can supply %d more units. End its", left);
  const char* lines[] = {line, "supply run?"};
  if (!play_ui.ask_yes_no_lines(lines, 2)) return;
  // The remainder is stored for a later run. The fleet stays outlined, so click_fleet_supply will
  // accept it again.
  fleet->supply_left = static_cast<std::uint8_t>(left);
  if (left == 0) fleet->selected = 0;
  fleet->used = 1;
  clear_destination_mark();
  data_hooks.redraw_hex(move_combat_work.fleet_col, move_combat_work.fleet_row);
  close_run();
  show_first_unsupplied();
}

// Tries to supply the top unit of the clicked hex. Every refusal comes before anything is changed,
// so a failed click costs the fleet nothing and the player can pick another unit.
void supply_unit(int col, int row) {
  unit_node* fleet = supply_fleet;
  unit_node* unit = hex_at(col, row).units;
  if (unit == nullptr || unit->supply != supply_unsupplied) {
    data_hooks.bad_click("Select an unsupplied unit!");
    return;
  }
  // Nation 4 has to match in both directions: a unit of nationality 4 needs a fleet belonging to
  // nation 4, and a fleet of nationality 4 serves only units belonging to nation 4.
  if ((fleet->nation != 4 && unit->nationality == 4) || (fleet->nationality == 4 && unit->nation != 4)) {
    data_hooks.bad_click("Russo-Allied cooperation prevents the supply of this unit.");
    return;
  }
  if (check_anglo_french_supply(fleet->col, fleet->row, unit->nationality) == 0) {
    data_hooks.bad_click("Anglo-French cooperation prevents the supply of this unit.");
    return;
  }
  if (supply_dest_col == tangiers_col && supply_dest_row == tangiers_row && unit->nationality != 17) {
    data_hooks.bad_click("Only Spanish units may be supplied from Tangiers");
    return;
  }
  int route = 0;
  {
    // The search gets a barred map of its own, and the caller's map is put back before the result
    // is tested. Without the restore, barred_hexes would still point at freed memory after a
    // refusal.
    hex_bitmap* outer = barred_hexes;
    barred_hexes = alloc_search_map();
    // The route runs from the unit to the destination port but is judged by the fleet's nation and
    // nationality, not the unit's.
    route = friendly_path_exists(fleet->nation, fleet->nationality, col, row, supply_dest_col, supply_dest_row);
    free_search_map(barred_hexes);
    barred_hexes = outer;
  }
  if (route == 0) {
    data_hooks.bad_click("No valid supply route, select another unit");
    return;
  }
  // Units of nationality 5 supplied through an African port get supply_africa_a instead of plain
  // supply; compute_africa_budget adds up exactly these, and the first Africa step may still
  // withhold them.
  unit->supply = (is_african_supply_port(supply_dest_col, supply_dest_row) != 0 && unit->nationality == 5)
                     ? static_cast<std::uint8_t>(supply_africa_a)
                     : static_cast<std::uint8_t>(supply_supplied);
  unit->supply_port_col = static_cast<std::uint8_t>(supply_dest_col);
  unit->supply_port_row = static_cast<std::uint8_t>(supply_dest_row);
  data_hooks.redraw_hex(col, row);
  // Each unit costs one, whatever its factors: a capacity of 6 serves six units, whether they have
  // 1 factor or 4.
  const int left = --move_combat_work.run_left;
  show_left_prompt(left);
  if (left > 0) return;
  // The outline must go once the load is spent, because supply_left 0 would otherwise be read as a
  // full load if the fleet were picked again.
  fleet->selected = 0;
  fleet->used = 1;
  fleet->supply_left = 0;
  clear_destination_mark();
  data_hooks.redraw_hex(move_combat_work.fleet_col, move_combat_work.fleet_row);
  close_run();
}

// Outlines every unit in the given supply state and lifts one per hex to the top, since the clicks
// of the Africa steps look only at the top unit.
void outline_state(int state) {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      unit_node* last = nullptr;
      for (unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
        if (u->supply == state) {
          u->selected = 1;
          last = u;
        }
      }
      // Restacking waits until the chain has been walked, so that the loop does not follow links
      // while they are being changed. Of several matching units, the last in the chain is lifted.
      if (last != nullptr) {
        bring_unit_to_top(last, col, row);
        data_hooks.redraw_hex(col, row);
      }
    }
  }
}

void budget_prompt(int budget) {
  char text[100];
  std::snprintf(text, sizeof text,
                "Select up to %d factors' worth of purple-outlined units in Africa to put in supply", budget);
  data_hooks.show_prompt(text);
}

// A click of either Africa step: the top unit of the hex joins or leaves the budget.
void toggle_africa_unit(int col, int row, int state, int refusal_line, std::int32_t& budget) {
  unit_node* top = hex_at(col, row).units;
  if (top == nullptr || top->supply != state) {
    show_mess_line(refusal_line);
    return;
  }
  const int f = factors_of(top);
  // An outline means the unit is not yet paid for. With a budget of 10, clicking an outlined
  // 4-factor unit removes its outline and leaves 6; a 7-factor unit is then refused, and clicking
  // the first one again restores 10.
  if (top->selected != 0) {
    if (f > budget) {
      show_mess_line(4);
      return;
    }
    top->selected = 0;
    budget -= f;
  } else {
    top->selected = 1;
    budget += f;
  }
  budget_prompt(budget);
  data_hooks.redraw_hex(col, row);
}

// The unoutlined units of the state are supplied; the others keep it for this turn.
void supply_unoutlined(int state) {
  for (auto& column : hex_map) {
    for (hex_record& hex : column) {
      for (unit_node* u = hex.units; u != nullptr; u = u->next) {
        if (u->supply == state && u->selected == 0) u->supply = supply_supplied;
      }
    }
  }
}

// Common way out of both Africa steps into movement; the old marks and move selection are dropped
// so that movement starts fresh.
void start_movement_step(const char* prompt) {
  set_phase(0, 4);
  clear_unit_marks();
  data_hooks.show_prompt(prompt);
  play_hooks.reset_move_selection();
}

// Counts by the alignment of each unit's nation, so fleets of the other side in the same hex are
// left out.
int naval_factors_at(int col, int row, int of_alignment) {
  int sum = 0;
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_naval && alignment(u->nation) == of_alignment) sum += factors_of(u);
  }
  return sum;
}

int air_factors_at(int col, int row, int of_alignment) {
  int sum = 0;
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_air && alignment(u->nation) == of_alignment) sum += factors_of(u);
  }
  return sum;
}

}  // namespace

int is_african_supply_port(int col, int row) {
  static constexpr int ports[7][2] = {{31, 37}, {26, 36}, {18, 34}, {15, 29}, {10, 28}, {33, 38}, {7, 28}};
  for (const auto& p : ports) {
    if (p[0] == col && p[1] == row) return 1;
  }
  return 0;
}

// Scans column by column and shows the first hex holding an unsupplied ground unit at any depth of
// the stack. When none is left, the view stays where it is.
void show_first_unsupplied() {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
        if (u->kind == kind_ground && u->supply == supply_unsupplied) {
          data_hooks.make_hex_visible(col, row);
          return;
        }
      }
    }
  }
}

// Sends each click on according to how far the run has come. Clicking the fleet's hex has two
// meanings: before a destination is set it cancels, afterwards it ends the run.
void click_fleet_supply(int, int col, int row, int) {
  if (!is_map_position(col, row)) return;
  if (supply_fleet == nullptr) {
    unit_node* top = hex_at(col, row).units;
    // The outline is the test here, not the used flag, so a fleet with load left over can begin
    // another run.
    if (top == nullptr || top->selected == 0) {
      data_hooks.show_prompt("Select a red-outlined fleet to carry supply");
      return;
    }
    supply_fleet = top;
    move_combat_work.fleet_col = col;
    move_combat_work.fleet_row = row;
    supply_dest_col = 255;
    supply_dest_row = 255;
    show_mess_line(7);
    return;
  }
  if (supply_dest_col == 255) {
    choose_destination(col, row);
  } else if (col == move_combat_work.fleet_col && row == move_combat_work.fleet_row) {
    end_run_at_fleet();
  } else {
    supply_unit(col, row);
  }
}

// Closes one thing at a time: with a run open it ends only that run, and it takes another call to
// leave the supply step.
void end_supply_check() {
  if (supply_fleet != nullptr) {
    unit_node* fleet = supply_fleet;
    const bool destination = supply_dest_col != 255;
    const int left = move_combat_work.run_left;
    // The player is asked only if at least one unit was supplied; answering no leaves the run open
    // as it stands.
    if (destination && left < move_combat_work.run_capacity) {
      char line[80];
      const char* lines[2] = {line, "supply run?"};
      if (phase == phase_final_supply) {
        std::snprintf(line, sizeof line, "This fleet can supply %d more unit(s). End its supply run?", left);
        lines[1] = "fleet's supply run?";
      } else {
        std::snprintf(line, sizeof line, "This fleet can supply %d more units, End its", left);
      }
      if (!play_ui.ask_yes_no_lines(lines, 2)) return;
      fleet->used = 1;
      fleet->supply_left = static_cast<std::uint8_t>(left);
      data_hooks.redraw_hex(move_combat_work.fleet_col, move_combat_work.fleet_row);
    }
    if (destination) {
      clear_destination_mark();
      show_first_unsupplied();
    }
    data_hooks.redraw_hex(move_combat_work.fleet_col, move_combat_work.fleet_row);
    close_run();
    return;
  }
  // During final supply nothing follows from here; the Africa steps and the move on to movement
  // belong to the other case.
  if (phase == phase_final_supply) return;
  // The order matters, because compute_africa_budget also writes africa_budget and should run only
  // for side 2 while side 1 controls Malta.
  if (phasing_side == 2 && alignment(hex_controller(hex_at(malta_col, malta_row))) == 1 &&
      compute_africa_budget() != 0) {
    // Old marks are cleared before start_africa_supply draws its outlines, so the clearing cannot
    // affect them.
    clear_unit_marks();
    start_africa_supply();
    return;
  }
  // A zero budget makes end_africa_supply skip its question, so the step passes straight through
  // to movement.
  africa_budget = 0;
  end_africa_supply();
}

// Sets africa_budget and reports whether a choice is needed. Naval and air factors at Malta, of
// whichever side, lower the budget: 5 naval and 3 air factors leave africa_budget_base - 8. The
// result is 1 only when the supply_africa_a units add up to more than that; an exact fit returns
// 0.
int compute_africa_budget() {
  int at_malta = 0;
  for (const unit_node* u = hex_at(malta_col, malta_row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_naval || u->kind == kind_air) at_malta += factors_of(u);
  }
  africa_budget = africa_budget_base - at_malta;
  int state2 = 0;
  for (const auto& column : hex_map) {
    for (const hex_record& hex : column) {
      for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
        if (u->supply == supply_africa_a) state2 += factors_of(u);
      }
    }
  }
  return state2 > africa_budget ? 1 : 0;
}

// Returns 0 when side 1 does not interfere, 1 when it does but some budget remains, and 2 when
// nothing remains. end_africa_supply treats 0 and 1 alike.
int compute_africa_budget2() {
  static constexpr int air_hexes[8][2] = {{26, 32}, {27, 32}, {28, 32}, {29, 31},
                                          {33, 32}, {33, 33}, {34, 32}, {34, 31}};
  static constexpr int sea_hexes[4][2] = {{36, 30}, {35, 33}, {35, 35}, {33, 37}};
  bool allied_air = false;
  for (const auto& h : air_hexes) {
    if (air_factors_at(h[0], h[1], 1) > 0) allied_air = true;
  }
  int axis_naval = 0;
  int allied_naval = 0;
  for (const auto& h : sea_hexes) {
    axis_naval += naval_factors_at(h[0], h[1], 2);
    allied_naval += naval_factors_at(h[0], h[1], 1);
  }
  // Equal fleets count as no interference: 4 naval factors against 4 return 0, provided side 1 has
  // no air factors on any of the eight hexes.
  if (!allied_air && axis_naval >= allied_naval) return 0;
  int budget = africa_budget_base - allied_naval;
  // Only the last four air hexes reduce the budget; the first four matter just for the test above.
  // With 6 naval factors of side 1 and 3 air factors on the last four, africa_budget_base - 9 is
  // left.
  for (int i = 4; i < 8; ++i) budget -= air_factors_at(air_hexes[i][0], air_hexes[i][1], 1);
  return budget > 0 ? 1 : 2;
}

void start_africa_supply() {
  set_phase(0, 6);
  outline_state(supply_africa_a);
  budget_prompt(africa_budget);
}

void click_africa_supply(int, int col, int row, int) {
  if (!is_map_position(col, row)) return;
  toggle_africa_unit(col, row, supply_africa_a, 3, africa_budget);
}

// Answering yes keeps the step open for more clicks. Otherwise the units without an outline become
// supplied, and those still outlined keep supply_africa_a.
void end_africa_supply() {
  if (africa_budget != 0 && play_ui.ask_yes_no("You can supply more German factors in Africa; do you wish to?")) {
    return;
  }
  supply_unoutlined(supply_africa_a);
  if (compute_africa_budget2() != 2) {
    africa_budget2 = 0;
    start_movement_step("Select and move/stage ground/air unit(s)");
  } else {
    start_movement_step("Select Ground/Air Unit to Move/Stage");
  }
}

void start_africa_supply2() {
  set_phase(0, 7);
  outline_state(supply_africa_b);
  budget_prompt(africa_budget2);
}

void click_africa_supply2(int, int col, int row, int) {
  if (!is_map_position(col, row)) return;
  toggle_africa_unit(col, row, supply_africa_b, 5, africa_budget2);
}

// Ends the second step as end_africa_supply ends the first, but goes on to movement without
// working out another budget.
void end_africa_supply2() {
  if (africa_budget2 != 0 && play_ui.ask_yes_no("You can supply more German factors in Africa; do you wish to?")) {
    return;
  }
  supply_unoutlined(supply_africa_b);
  start_movement_step("Select and move/stage ground/air unit(s)");
}

}  // namespace game
