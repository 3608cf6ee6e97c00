// Naval missions of step 1: sea transport and invasion.
#include "combat/naval_missions.h"

#include <algorithm>
#include <cstdio>

#include "combat/combat_steps.h"
#include "combat/displacement.h"
#include "combat/elimination.h"
#include "combat/movement.h"
#include "combat/state.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/memory.h"
#include "data/messages.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/phases.h"
#include "play/placement.h"
#include "play/redeploy.h"
#include "play/state.h"
#include "play/ui_calls.h"

namespace game {

namespace {

// Shown whenever control returns to picking a mission: after finish_naval_mission closes one and
// after ask_abort_transport cancels one.
constexpr const char* offensive_prompt =
    "Select air/naval unit for Offensive Mission, then (if air) Select its target hex";

// There is no bounds check here. Clicks are filtered with is_map_position first, and the map scans
// stay below map_cols and map_rows.
hex_record& hex_at(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

nation_record& nation_of(int n) { return nation_table[static_cast<std::size_t>(n)]; }

// A nation number outside the table gives 0, which matches neither side 1 (Allied) nor side 2
// (Axis).
int alignment_of(int n) { return n > 0 && n < nation_count ? nation_of(n).setup_order : 0; }

int factors_of(const unit_node* u) { return u->type_rec != nullptr ? u->type_rec->factors : 0; }

// Reads a's relation toward b and not the reverse; the mask drops whatever other bits share that
// table cell.
bool allied_toward(int a, int b) {
  if (a <= 0 || a >= nation_count || b <= 0 || b >= nation_count) return false;
  return (nation_of(a).relations[static_cast<std::size_t>(b)] & relation_mask) == relation_allied;
}

int subturn_nation() {
  return move_combat_work.minor_list[static_cast<std::size_t>(move_combat_work.minor_index)];
}

bool is_port(int col, int row) { return (hex_at(col, row).terrain & (terrain_port | terrain_dual_port)) != 0; }

// Decided by ownership and not by position: any hex whose owner is nation 3 counts.
bool in_us_box(int col, int row) { return hex_owner(hex_at(col, row)) == 3; }

// The 1939 scenario's Allied bombardment of turn 13: no ground unit boards.
bool bombardment_only() { return scenario == 1 && turn_number == 13 && phasing_side == 1; }

void refuse(const char* text) { data_hooks.bad_click(text); }

// The destination, or current position, of a fleet group is the final point of its path. A length
// of 4 reads path[3]; a length of 0 is clamped and reads path[0].
void last_hex(const fleet_move_record* m, int& col, int& row) {
  const auto& p = m->path[static_cast<std::size_t>(std::max(0, m->length - 1))];
  col = p[0];
  row = p[1];
}

bool hex_has_ground(int col, int row) {
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground) return true;
  }
  return false;
}

// Adds at the tail, so cargo keeps its boarding order. The unit must already be out of its hex
// stack, because its next pointer is overwritten here.
void append_cargo(fleet_move_record* m, unit_node* u) {
  u->next = nullptr;
  unit_node** link = &m->cargo;
  while (*link != nullptr) link = &(*link)->next;
  *link = u;
}

// Walks the links themselves, so removing the top unit needs no special case. A node that is not
// in the stack leaves the hex unchanged.
void unlink_unit(int col, int row, unit_node* node) {
  for (unit_node** link = &hex_at(col, row).units; *link != nullptr; link = &(*link)->next) {
    if (*link == node) {
      *link = node->next;
      node->next = nullptr;
      return;
    }
  }
}

void cancel_selection() {
  unit_node* u = move_combat_work.selected_unit;
  if (u != nullptr) {
    u->selected = 0;
    u->mission = 0;
  }
  // The port position is copied before reset_move_selection runs, so the redraw does not depend on
  // what the reset leaves in those fields.
  const int col = move_combat_work.fleet_col, row = move_combat_work.fleet_row;
  move_combat_work.selected_unit = nullptr;
  reset_move_selection();
  if (is_map_position(col, row)) data_hooks.redraw_hex(col, row);
}

// 1 (sea transport) or 2 (invasion) from the mission menu.
int choose_naval_mission() {
  const char* labels[] = {"Sea Transport", bombardment_only() ? "Bombardment       " : "Invasion/Bombardment"};
  const char* row_labels[] = {"", "Naval Unit Mission"};
  // Sea transport is preselected, and any result other than 2 is read as transport, so the caller
  // gets 1 or 2 and nothing else.
  std::uint8_t selection = 1;
  play_ui.choose_grid_one(2, 1, &selection, labels, row_labels, "Select Mission for naval unit");
  return selection == 2 ? 2 : 1;
}

// Two different fields decide. During a minor's subturn the unit's nationality must be that minor;
// otherwise the side of the unit's nation must be the phasing side. A refusal has already been
// shown to the player when this returns false.
bool side_allows(const unit_node* u) {
  if (in_minor_subturn()) {
    if (u->nationality == subturn_nation()) return true;
    char text[64];
    std::snprintf(text, sizeof text, "You can only move %s units!",
                  nation_names[static_cast<std::size_t>(subturn_nation())].data());
    refuse(text);
    return false;
  }
  if (alignment_of(u->nation) == phasing_side) return true;
  refuse(phasing_side == 1 ? "You may Select only an Allied unit" : "You may Select only an Axis unit");
  return false;
}

// Looks only at the top unit of the clicked hex. Refusals made before the menu leave the selection
// state untouched, so the player can simply click another fleet.
void choose_fleet(int col, int row) {
  unit_node* u = hex_at(col, row).units;
  if (u == nullptr || u->kind != kind_naval) return;
  if (!side_allows(u)) return;
  if (u->used != 0) {
    show_error(u->used == 111 ? 204 : 75);
    return;
  }
  if (in_us_box(col, row) && allied_west_port_exists() != 0) {
    show_error(76);
    return;
  }
  // Fleets of nationality 1 may start a mission only while nation 1 controls hex (13, 14).
  if (u->nationality == 1 && hex_controller(hex_at(13, 14)) != 1) {
    show_error(77);
    return;
  }
  move_combat_work.selected_unit = u;
  move_combat_work.fleet_col = move_combat_work.from_col = col;
  move_combat_work.fleet_row = move_combat_work.from_row = row;
  const int choice = choose_naval_mission();
  // This restriction applies to transport alone, so it has to wait for the menu answer. The
  // selection made just above is withdrawn, which makes the next click choose a fleet again.
  if (in_us_box(col, row) && choice == 1 && allied_west_port_clear() != 0) {
    move_combat_work.selected_unit = nullptr;
    show_error(78);
    return;
  }
  // Menu answer 1 becomes mission 4 and answer 2 becomes mission 5; these must stay equal to
  // mission_transport and mission_invasion, which later code compares against.
  const int mission = 3 + choice;
  u->mission = static_cast<std::int16_t>(mission);
  move_combat_work.mission_code = static_cast<std::uint8_t>(mission);
  // In a naval mission this field carries the mission code; join_fleets copies it into every fleet
  // that joins later.
  move_combat_work.run_capacity = mission;
  // During a naval mission, 0 means fleets may still join and 1 means units are boarding.
  // click_naval_mission and finish_naval_mission both branch on it.
  move_combat_work.front_mask = 0;
  move_combat_work.move_col = move_combat_work.move_row = 255;
  u->selected = 1;
  data_hooks.redraw_hex(col, row);
  show_mess_line(mission == mission_transport ? 8 : 9);
}

// Besides the beach and island landforms, three individual hexes are accepted by position.
bool invasion_target_hex(int col, int row) {
  const int form = hex_landform(hex_at(col, row));
  if (form == landform_beach || form == landform_island || form == landform_island_fort) return true;
  return (col == 4 && row == 26) || (col == 29 && row == 3) || (col == 32 && row == 21);
}

// Checks the target and then opens the fleet record that turns later clicks into movement. Most
// refusals keep the fleet selected so another target can be clicked; declining the fleet's own
// hex, or being stopped by a 9-factor fleet, cancels the selection.
void choose_destination(int col, int row) {
  move_combat_work_record& w = move_combat_work;
  unit_node* u = w.selected_unit;
  const bool transport = w.mission_code == mission_transport;
  if (col == w.fleet_col && row == w.fleet_row) {
    if (!play_ui.ask_yes_no("Do you wish to Select this hex as the destination for your Sea Transport?")) {
      refuse("Naval Mission aborted; Select another air/naval unit");
      cancel_selection();
      return;
    }
  }
  const hex_record& hex = hex_at(col, row);
  if (nation_has_offensive(u->nation, land_fronts(hex)) == 0) {
    show_error(79);
    return;
  }
  if (on_same_sea_front(col, row, w.fleet_col, w.fleet_row) == 0) {
    show_error(transport ? 81 : 80);
    return;
  }
  if (anglo_french_may_enter(col, row, u->nation) == 0) {
    show_error(83);
    return;
  }
  if (transport) {
    if (!is_port(col, row)) {
      refuse("This hex does not have a port, choose another hex.");
      return;
    }
    const int controller = hex_controller(hex);
    // The port must be held by the fleet's own nation or by one it is allied toward; an
    // uncontrolled port fails both tests.
    if (controller != u->nation && !allied_toward(u->nation, controller)) {
      show_error(84);
      return;
    }
    if (may_enter_enemy_hex(col, row, u->nationality) != 0) {
      show_error(85);
      return;
    }
  } else {
    if (!invasion_target_hex(col, row)) {
      show_error(86);
      return;
    }
    // An enemy 9-factor fleet blocks an invasion. If no ground unit stands in the hex, the player
    // may switch to an airborne drop instead: the hex is remembered, the phase moves to step 2,
    // and the naval selection is kept without a fleet record.
    if (hex_has_enemy_fleet9(u->nation, col, row) != 0) {
      if (!hex_has_ground(col, row) &&
          play_ui.ask_yes_no("Do you wish to airborne drop to negate the 9-factor fleet?")) {
        airdrop_fleet_col = col;
        airdrop_fleet_row = row;
        set_phase(phase_combat, 2);
        show_mess_line(10);
        return;
      }
      show_error(87);
      cancel_selection();
      return;
    }
  }
  hex_at(col, row).marks |= 1;
  w.move_col = col;
  w.move_row = row;
  w.fleet_move = new_fleet_move(col, row);
  // Remembers the embarkation port in the unit itself; abort_sea_transport uses this to put the
  // fleet back.
  u->col = static_cast<std::uint8_t>(w.fleet_col);
  u->row = static_cast<std::uint8_t>(w.fleet_row);
  show_mess_line(11);
}

void start_boarding(const char* invasion_prompt =
                        "Select ground unit(s) from the fleet's embarkation port to join Invasion fleet(s)") {
  move_combat_work_record& w = move_combat_work;
  // Must be set before anything below. finish_naval_mission calls back into this function while
  // the mask is 0, so setting it later would make the two call each other without end.
  w.front_mask = 1;
  if (w.mission_code == mission_transport) {
    // start_transport_moves tests the step: at 8 it merely prompts for units to load, at any other
    // step it would deliver the cargo. The phase therefore has to change first.
    set_phase(phase_combat, 8);
    start_transport_moves();
    return;
  }
  // With nobody to embark, or in the turn that permits bombardment alone, the invasion is closed
  // at once and the fleets sail without cargo.
  if (!hex_has_ground(w.fleet_col, w.fleet_row) || bombardment_only()) {
    finish_naval_mission();
    return;
  }
  data_hooks.show_prompt(invasion_prompt);
}

bool hex_has_naval(int col, int row) {
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_naval) return true;
  }
  return false;
}

// Adds the top fleet of the embarkation port to the group that has already sailed. The joining
// fleet is placed straight at the group's last hex and does not retrace the path. Clicking the
// port when it is empty, or moving its last fleet out, starts boarding.
void join_fleets(int col, int row) {
  move_combat_work_record& w = move_combat_work;
  fleet_move_record* m = w.fleet_move;
  if (col != w.fleet_col || row != w.fleet_row) {
    show_error(88);
    return;
  }
  unit_node* u = hex_at(col, row).units;
  if (u == nullptr) {
    start_boarding();
    return;
  }
  if (u->kind != kind_naval) {
    show_error(88);
    return;
  }
  if (u->used != 0) {
    show_error(75);
    return;
  }
  const hex_record& port = hex_at(col, row);
  // A fleet can act on either a sea or a land front, so the low three water front bits are
  // combined with the land fronts before the offensive option is checked.
  if (nation_has_offensive(u->nation, (water_fronts(port) & 7) | land_fronts(port)) == 0) {
    show_error(79);
    return;
  }
  u->used = 1;
  m->naval_factors += factors_of(u);
  // For fleets on a mission, moved holds the key of their group instead of movement spent.
  // Landing, return and abort all find a group's fleets by this value.
  u->moved = static_cast<std::int16_t>(m->key);
  u->col = static_cast<std::uint8_t>(col);
  u->row = static_cast<std::uint8_t>(row);
  u->mission = static_cast<std::int16_t>(w.run_capacity);
  ++m->fleets;
  int dc = 0, dr = 0;
  last_hex(m, dc, dr);
  move_unit(u, col, row, dc, dr);
  data_hooks.redraw_hex(col, row);
  data_hooks.redraw_hex(dc, dr);
  if (!hex_has_naval(col, row)) start_boarding();
}

// Major nations pass freely. A minor ally is judged by minor_ally_hex_ok for the destination; any
// other minor may go only to a hex its own nation owns. A text, when given, replaces the error
// number, so board_invasion can pass 0 for both numbers.
bool minor_rules_allow(const unit_node* u, int dest_col, int dest_row, int ally_error, int leave_error,
                       const char* ally_text, const char* leave_text) {
  if (u->nationality <= major_count) return true;
  if (nation_of(u->nationality).status == status_minor_ally) {
    if (minor_ally_hex_ok(dest_col, dest_row, u->nationality) != 0) return true;
    if (ally_text != nullptr) refuse(ally_text);
    else show_error(ally_error);
    return false;
  }
  if (hex_owner(hex_at(dest_col, dest_row)) == u->nationality) return true;
  if (leave_text != nullptr) refuse(leave_text);
  else show_error(leave_error);
  return false;
}

// A German unit shipped to North Africa from outside it may not take the German factors
// there (those ashore and the ground units already aboard, airborne units aside) past the
// limit that Malta lowers.
bool over_africa_limit(const fleet_move_record* m, const unit_node* u, int col, int row, int dest_col,
                       int dest_row) {
  if (u->nationality != 5 || is_north_africa_hex(dest_col, dest_row) == 0 || is_north_africa_hex(col, row) != 0) {
    return false;
  }
  int aboard = 0;
  for (const unit_node* c = m->cargo; c != nullptr; c = c->next) {
    const int ground_class = c->type_rec != nullptr ? c->type_rec->ground_class : 0;
    if (c->kind == kind_ground && ground_class != class_airborne) aboard += factors_of(c);
  }
  // Reaching the limit exactly is allowed. With a limit of 18, 12 factors ashore and 3 aboard, a
  // 3-factor unit passes (18) and a 4-factor unit is refused (19).
  return factors_of(u) + aboard + german_factors_in_africa() > german_africa_limit();
}

// Loads the top unit of a port into the convoy. Every check comes before unlink_unit, so a refused
// unit is still in its hex, unchanged. Boarding never ends the mission by itself, so more units
// can be loaded from other ports along the path.
void board_transport(int col, int row) {
  move_combat_work_record& w = move_combat_work;
  fleet_move_record* m = w.fleet_move;
  unit_node* u = hex_at(col, row).units;
  if (u == nullptr) return;
  // Units can be picked up at hexes on the fleet's path, or in a hex owned by nation 3 even when
  // the path misses it. Other clicks are ignored without a message.
  if (path_index_of(m, col, row) == no_point && !in_us_box(col, row)) return;
  if (is_friendly_hex(m->nation, col, row) == 0) {
    show_error(84);
    return;
  }
  if (!is_port(col, row)) {
    show_error(61);
    return;
  }
  const int ground_class = u->type_rec != nullptr ? u->type_rec->ground_class : 0;
  if (u->kind == kind_ground && ground_class == class_replacement) {
    refuse("Replacement counters can only move during the SR phase.");
    return;
  }
  if (u->kind != kind_ground && u->kind != kind_air) {
    show_error(89);
    return;
  }
  int dc = 0, dr = 0;
  last_hex(m, dc, dr);
  if (!minor_rules_allow(u, dc, dr, 90, 91, nullptr, nullptr)) return;
  const int f = factors_of(u);
  // Air units aboard take room in the convoy as ground units do.
  const bool room = 2 * (f + m->cargo_factors + m->air_cargo_factors) <= m->naval_factors;
  if (u->kind == kind_ground) {
    if (u->supply == supply_unsupplied) {
      refuse("Unit must be in supply to board");
      return;
    }
    // Boarding costs 1 movement, plus 2 for an enemy zone of control at the loading port and 2
    // more for one at the fleet's starting port, so 1, 3 or 5. The plain cost of 1 is never held
    // against the allowance: a unit that has spent all its movement can still board where no enemy
    // zone applies.
    int cost = 1;
    if (hex_in_enemy_zoc(col, row) != 0) cost += 2;
    if (hex_in_enemy_zoc(w.fleet_col, w.fleet_row) != 0) cost += 2;
    const int allowance = u->type_rec != nullptr ? u->type_rec->movement : 0;
    if (cost > 1 && u->moved + cost > allowance) {
      show_error(95);
      return;
    }
    if (!room) {
      show_error(94);
      return;
    }
    if (over_africa_limit(m, u, col, row, dc, dr)) {
      refuse("Germany can only supply up to 18 factors in Africa.  Choose another hex.");
      // If the player agrees, the record is deleted, so m must not be used after this call.
      ask_abort_transport(m);
      return;
    }
    unlink_unit(col, row, u);
    u->moved = static_cast<std::int16_t>(u->moved + cost);
    m->cargo_factors += f;
  } else {
    if (u->used != 0 || u->moved != 0) {
      show_error(92);
      return;
    }
    // Room at the destination must cover the air factors already there, those aboard and this
    // unit. With a capacity of 5, 2 there and 2 aboard, 1 more factor fits and 2 do not.
    if (air_capacity(dc, dr, u->nation) < air_factors_in_hex(dc, dr) + m->air_cargo_factors + f) {
      show_error(93);
      return;
    }
    if (!room) {
      show_error(94);
      return;
    }
    unlink_unit(col, row, u);
    m->air_cargo_factors += f;
  }
  // Keeps the loading port, which may differ from the fleet's own, so abort_sea_transport can
  // return each unit to where it boarded.
  u->col = static_cast<std::uint8_t>(col);
  u->row = static_cast<std::uint8_t>(row);
  append_cargo(m, u);
  data_hooks.redraw_hex(col, row);
}

// Stricter than transport: units come only from the fleet's starting port, must be ground units in
// supply, and must not have moved or acted. Nothing is changed until all checks have passed.
void board_invasion(int col, int row) {
  move_combat_work_record& w = move_combat_work;
  fleet_move_record* m = w.fleet_move;
  if (col != w.fleet_col || row != w.fleet_row) {
    refuse("You must Select a unit from the hex the fleet began its Mission in");
    return;
  }
  unit_node* u = hex_at(col, row).units;
  if (u == nullptr) return;
  const hex_record& port = hex_at(col, row);
  if (nation_has_offensive(u->nation, (water_fronts(port) & 7) | land_fronts(port)) == 0) {
    refuse("This nation did not choose an Offensive option for this Front");
    return;
  }
  if (u->kind != kind_ground) {
    refuse("Select a ground unit");
    return;
  }
  if (u->type_rec != nullptr && u->type_rec->ground_class == class_replacement) {
    refuse("Replacement counters can only move during the SR phase.");
    return;
  }
  if (u->supply == supply_unsupplied) {
    refuse("Unit must be in supply to board");
    return;
  }
  if (u->moved != 0) {
    refuse("Ground unit must have begun turn in port hex");
    return;
  }
  // An invasion needs three fleet factors per ground factor: 27 fleet factors carry 9. Whatever is
  // not needed for cargo counts toward invasion_bombardment.
  if (3 * (factors_of(u) + m->cargo_factors) > m->naval_factors) {
    refuse("There are not enough fleet factors in the convoy to carry this unit");
    return;
  }
  if (u->used != 0) {
    refuse("Unit has already acted.");
    return;
  }
  int dc = 0, dr = 0;
  last_hex(m, dc, dr);
  if (!minor_rules_allow(u, dc, dr, 0, 0, "This move violates minor ally restrictions",
                         "A Minor unit may not leave its country")) {
    return;
  }
  unlink_unit(col, row, u);
  u->col = static_cast<std::uint8_t>(col);
  u->row = static_cast<std::uint8_t>(row);
  m->cargo_factors += factors_of(u);
  append_cargo(m, u);
  data_hooks.redraw_hex(col, row);
  // Once the port holds no more ground units, the mission closes without waiting for the player to
  // end it.
  if (!hex_has_ground(col, row) || bombardment_only()) finish_naval_mission();
}

}  // namespace

// The stage of a mission is read from what is set. Neither a selected unit nor a fleet record:
// pick a fleet. Only the unit: pick the target. Both: sail the fleet. Only the record: the group
// has arrived, and front_mask decides between joining fleets (0) and boarding (1), with
// mission_code choosing the kind of boarding. Code that sets or clears one of these fields changes
// what the next click does.
void click_naval_mission(int col, int row) {
  if (!is_map_position(col, row)) return;
  move_combat_work_record& w = move_combat_work;
  if (w.selected_unit == nullptr && w.fleet_move == nullptr) {
    choose_fleet(col, row);
  } else if (w.fleet_move == nullptr) {
    choose_destination(col, row);
  } else if (w.selected_unit != nullptr) {
    click_fleet_move(0, col, row, 1);
  } else if (w.front_mask == 0) {
    join_fleets(col, row);
  } else if (w.mission_code == mission_transport) {
    board_transport(col, row);
  } else {
    board_invasion(col, row);
  }
}

// Opens the joining stage when the embarkation port still holds fleets; otherwise goes directly to
// boarding, since there is nothing left to join.
void mission_fleet_arrived() {
  move_combat_work_record& w = move_combat_work;
  w.front_mask = 0;
  if (is_map_position(w.fleet_col, w.fleet_row) && hex_has_naval(w.fleet_col, w.fleet_row)) {
    data_hooks.show_prompt("Select a fleet from the same embarkation port to join the convoy");
    return;
  }
  start_boarding("Choose ground units to use for invasion");
}

// Advances or closes the mission according to its stage. Without a fleet record the selection is
// cancelled and the result is 0. While a fleet is still selected nothing changes, and during
// joining it moves on to boarding; both return 1, as does a real close, so 1 does not prove that
// the mission ended.
int finish_naval_mission() {
  move_combat_work_record& w = move_combat_work;
  if (w.fleet_move == nullptr) {
    cancel_selection();
    return 0;
  }
  if (w.selected_unit != nullptr) return 1;
  if (w.front_mask == 0) {
    start_boarding();
    return 1;
  }
  fleet_move_record* m = w.fleet_move;
  unmark_fleet_path(m);
  if (m->mission == mission_invasion) {
    int dc = 0, dr = 0;
    last_hex(m, dc, dr);
    displace_kind(kind_naval, dc, dr);
  }
  // The fleet record is not freed here. Its cargo, path and key are needed later to land the units
  // and bring the fleets home.
  reset_move_selection();
  w.front_mask = 0;
  // Transport boarding ran in step 8, so the combat phase is put back to step 1; an invasion that
  // stayed in step 1 skips this.
  if (step != 1) set_phase(phase_combat, 1);
  data_hooks.show_prompt(offensive_prompt);
  return 1;
}

// Serves two moments. In step 8 it only prompts for loading. Otherwise it lands the cargo, enters
// step 3 and waits for the landed units to be moved, or ends that step at once if no unit carries
// the transported mark.
void start_transport_moves() {
  if (step == 8) {
    data_hooks.show_prompt("Select a Unit to be moved to Sea Tranport port or  Select Done");
    return;
  }
  deliver_sea_transport();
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

fleet_move_record* find_fleet_move(int key) {
  for (fleet_move_record* m = move_combat_work.fleet_moves; m != nullptr; m = m->next) {
    if (m->key == key) return m;
  }
  return nullptr;
}

// For each record of the given mission, puts the cargo in the destination hex marked as
// transported, sends the group's fleets back to the first path point and frees the record. Other
// missions' records stay linked.
void land_fleet_cargo(int mission) {
  fleet_move_record** link = &move_combat_work.fleet_moves;
  while (*link != nullptr) {
    fleet_move_record* m = *link;
    if (m->mission != mission) {
      link = &m->next;
      continue;
    }
    int dc = 0, dr = 0;
    last_hex(m, dc, dr);
    while (m->cargo != nullptr) {
      unit_node* u = m->cargo;
      m->cargo = u->next;
      u->mission = mission_transported;
      // The remembered loading port is replaced by the destination, since after landing the unit
      // belongs there.
      u->col = static_cast<std::uint8_t>(dc);
      u->row = static_cast<std::uint8_t>(dr);
      push_unit_on_hex(u, dc, dr);
    }
    const int sc = m->path[0][0], sr = m->path[0][1];
    // Fleets are first gathered in a separate list and only then pushed. A transport may end in
    // its starting hex, and pushing during the walk would change the very stack being walked.
    unit_node* fleets = nullptr;
    unit_node** stack = &hex_at(dc, dr).units;
    for (unit_node** l = stack; *l != nullptr;) {
      unit_node* u = *l;
      if (u->kind == kind_naval && u->moved == m->key) {
        *l = u->next;
        u->next = fleets;
        fleets = u;
      } else {
        l = &u->next;
      }
    }
    while (fleets != nullptr) {
      unit_node* u = fleets;
      fleets = u->next;
      u->mission = 0;
      push_unit_on_hex(u, sc, sr);
    }
    data_hooks.redraw_hex(dc, dr);
    data_hooks.redraw_hex(sc, sr);
    // Cleared before the record is freed, so the current mission does not keep pointing at
    // released memory.
    if (move_combat_work.fleet_move == m) move_combat_work.fleet_move = nullptr;
    *link = m->next;
    free_record(m);
  }
}

// Lands the cargo of every invasion group aimed at this hex, but keeps the records and fleets in
// place until return_invasion_fleets. cargo_factors is not reduced, so invasion_bombardment gives
// the same result before and after the landing.
void land_invaders(int col, int row) {
  for (fleet_move_record* m = move_combat_work.fleet_moves; m != nullptr; m = m->next) {
    int dc = 0, dr = 0;
    last_hex(m, dc, dr);
    if (m->mission != mission_invasion || dc != col || dr != row) continue;
    while (m->cargo != nullptr) {
      unit_node* u = m->cargo;
      m->cargo = u->next;
      u->mission = mission_landed;
      push_unit_on_hex(u, col, row);
    }
    data_hooks.redraw_hex(col, row);
  }
}

// Also lands invasion cargo still aboard. Transport records are gone after the first call;
// invasion records survive land_invaders, so this walk along the list stays valid. Groups sharing
// a target are landed together, and the later ones are then skipped for having no cargo.
void deliver_sea_transport() {
  land_fleet_cargo(mission_transport);
  for (fleet_move_record* m = move_combat_work.fleet_moves; m != nullptr; m = m->next) {
    if (m->mission != mission_invasion || m->cargo == nullptr) continue;
    int dc = 0, dr = 0;
    last_hex(m, dc, dr);
    land_invaders(dc, dr);
  }
}

int invasion_fleet_in_hex(int col, int row) {
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_naval && u->mission == mission_invasion) return 1;
  }
  return 0;
}

int invasion_cargo_in_hex(int col, int row) {
  for (const fleet_move_record* m = move_combat_work.fleet_moves; m != nullptr; m = m->next) {
    int dc = 0, dr = 0;
    last_hex(m, dc, dr);
    if (m->mission == mission_invasion && dc == col && dr == row && m->cargo != nullptr) return 1;
  }
  return 0;
}

// Surplus factors of all groups are pooled before dividing by 3, so remainders add up. Groups of
// 17 with 4 cargo factors and 10 with none leave 5 + 10 = 15, which gives 5; divided separately
// they would give 1 + 3 = 4.
int invasion_bombardment(int col, int row) {
  int sum = 0;
  for (const fleet_move_record* m = move_combat_work.fleet_moves; m != nullptr; m = m->next) {
    int dc = 0, dr = 0;
    last_hex(m, dc, dr);
    if (m->mission == mission_invasion && dc == col && dr == row) sum += m->naval_factors - 3 * m->cargo_factors;
  }
  return sum / 3;
}

void return_invasion_fleets(int col, int row) {
  fleet_move_record** link = &move_combat_work.fleet_moves;
  while (*link != nullptr) {
    fleet_move_record* m = *link;
    int dc = 0, dr = 0;
    last_hex(m, dc, dr);
    if (m->mission != mission_invasion || dc != col || dr != row) {
      link = &m->next;
      continue;
    }
    move_fleet_group(m->key, dc, dr, m->path[0][0], m->path[0][1]);
    for (unit_node* u = hex_at(m->path[0][0], m->path[0][1]).units; u != nullptr; u = u->next) {
      // The mission is cleared after the move, in the starting hex; otherwise
      // invasion_fleet_in_hex would go on reporting an invasion there.
      if (u->kind == kind_naval && u->moved == m->key) u->mission = 0;
    }
    data_hooks.redraw_hex(dc, dr);
    data_hooks.redraw_hex(m->path[0][0], m->path[0][1]);
    if (move_combat_work.fleet_move == m) move_combat_work.fleet_move = nullptr;
    *link = m->next;
    free_record(m);
  }
}

void return_all_invasion_fleets() {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      if (invasion_fleet_in_hex(col, row) != 0) return_invasion_fleets(col, row);
    }
  }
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

// Takes units off the convoy from the head of the cargo until the wanted factors are met, skipping
// those whose mission is not above the floor, and puts them in the starting port. Units leave
// whole: asked for 5 with units of 3 and 4, both go and the result is 0; with only the 3, the
// result is 2 still owed.
int unload_cargo(fleet_move_record* record, int mission_floor, int factors) {
  const int sc = record->path[0][0], sr = record->path[0][1];
  unit_node** link = &record->cargo;
  while (*link != nullptr && factors > 0) {
    unit_node* u = *link;
    if (u->mission <= mission_floor) {
      link = &u->next;
      continue;
    }
    *link = u->next;
    u->mission = 0;
    const int f = factors_of(u);
    if (u->kind == kind_air) record->air_cargo_factors -= f;
    else record->cargo_factors -= f;
    push_unit_on_hex(u, sc, sr);
    factors -= f;
  }
  data_hooks.redraw_hex(sc, sr);
  return std::max(factors, 0);
}

// Cuts the cargo down to what the surviving fleets can carry, then recounts the record. A key
// without a record is a fatal error.
void apply_cargo_losses(int key, unit_node* fleets) {
  const int survivors = stack_strength(fleets);
  fleet_move_record* m = find_fleet_move(key);
  if (m == nullptr) fatal_crit(46);
  const int carried = m->cargo_factors + m->air_cargo_factors;
  if (carried == 0) return;
  const int per_factor = m->mission == mission_invasion ? 3 : 2;
  if (per_factor * carried > survivors) {
    // Rounding down the capacity rounds the loss up. An invasion carrying 9 factors with 20 fleet
    // factors left can keep 20 / 3 = 6, so 3 are lost.
    const int lost = carried - survivors / per_factor;
    char text[96];
    std::snprintf(text, sizeof text, "Due to the destruction of %s transport, %d factors must be Eliminated",
                  alignment_of(m->cargo->nationality) == 2 ? "AXIS" : "ALLIED", lost);
    play_ui.show_message(text);
    // Air cargo first, as many factors as the player chooses up to the loss.
    unit_node* air = nullptr;
    for (unit_node** link = &m->cargo; *link != nullptr;) {
      unit_node* u = *link;
      if (u->kind == kind_air) {
        *link = u->next;
        u->next = air;
        air = u;
      } else {
        link = &u->next;
      }
    }
    const int air_factors = stack_strength(air);
    int air_loss = std::min(lost, air_factors);
    // A possible air loss of 1 is applied without asking. For more, the player may pick any number
    // from 0 up, and the answer is clamped to that range.
    if (air_loss > 1) {
      char title[64];
      char line[64];
      std::snprintf(title, sizeof title, "Select up to %d Factors to Eliminate", air_loss);
      std::snprintf(line, sizeof line, "Total Factors Attacker must Eliminate %d", lost);
      air_loss = std::clamp(play_ui.choose_number(title, line, air_loss), 0, air_loss);
    }
    if (air_loss > 0) take_air_factor_losses(&air, air_loss);
    // Counts the air factors actually removed, not the number requested. With 5 lost and 2 taken
    // from the air units, 3 are still owed by the remaining cargo.
    int owed = lost - (air_factors - stack_strength(air));
    while (air != nullptr) {
      unit_node* u = air;
      air = u->next;
      // Surviving air units go behind the ground units, so the elimination below, which works from
      // the head, reaches them only when the ground units are not enough.
      append_cargo(m, u);
    }
    // Whole units are eliminated, so the last one can overshoot the debt. The loop relies on
    // eliminate_unit taking the unit off the cargo list.
    while (owed > 0 && m->cargo != nullptr) {
      unit_node* u = m->cargo;
      owed -= factors_of(u);
      eliminate_unit(&m->cargo, u);
    }
  }
  m->naval_factors = survivors;
  m->cargo_factors = 0;
  m->air_cargo_factors = 0;
  for (const unit_node* u = m->cargo; u != nullptr; u = u->next) {
    if (u->kind == kind_air) m->air_cargo_factors += factors_of(u);
    else m->cargo_factors += factors_of(u);
  }
}

// Undoes a transport: cargo goes back to the hexes it boarded from, fleets to their remembered
// port with mission, use and key cleared, and then the record and selection are dropped.
void abort_sea_transport(fleet_move_record* record) {
  move_combat_work_record& w = move_combat_work;
  unmark_fleet_path(record);
  while (record->cargo != nullptr) {
    unit_node* u = record->cargo;
    record->cargo = u->next;
    u->mission = 0;
    push_unit_on_hex(u, u->col, u->row);
    data_hooks.make_hex_visible(u->col, u->row);
    data_hooks.redraw_hex(u->col, u->row);
  }
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      bool found = false;
      for (unit_node** link = &hex_at(col, row).units; *link != nullptr;) {
        unit_node* u = *link;
        if (u->kind == kind_naval && u->moved == record->key) {
          found = true;
          *link = u->next;
          u->mission = 0;
          u->used = 0;
          u->moved = 0;
          u->selected = 0;
          push_unit_on_hex(u, u->col, u->row);
          data_hooks.redraw_hex(u->col, u->row);
        } else {
          link = &u->next;
        }
      }
      if (found) {
        data_hooks.redraw_hex(col, row);
        // A group sits in a single hex, so the scan stops at the first one holding its fleets.
        // Setting col ends the outer loop, which is why the redraw has to come before it.
        col = map_cols;
        break;
      }
    }
  }
  const int key = record->key;
  // The record may or may not be in the fleet list yet. A listed one is deleted by key; one that
  // is not is freed directly.
  if (find_fleet_move(key) != nullptr) delete_fleet_move(key);
  else free_record(record);
  w.fleet_move = nullptr;
  if (w.selected_unit != nullptr) {
    w.selected_unit->selected = 0;
    w.selected_unit->mission = 0;
  }
  if (is_map_position(w.fleet_col, w.fleet_row)) data_hooks.redraw_hex(w.fleet_col, w.fleet_row);
  w.selected_unit = nullptr;
  reset_move_selection();
}

// Returns 1 when the transport was aborted. The record no longer exists then, so callers must stop
// using it.
int ask_abort_transport(fleet_move_record* record) {
  if (!play_ui.ask_yes_no("Hex is at stacking limits, do you wish to abort transport?")) return 0;
  abort_sea_transport(record);
  data_hooks.show_prompt(offensive_prompt);
  return 1;
}

void click_mission_interception(int col, int row) { click_interception(0, col, row, 1); }

}  // namespace game
