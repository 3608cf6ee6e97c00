// Airborne drops.
#include "combat/airdrops.h"

#include <cstdio>

#include "combat/combat_steps.h"
#include "combat/displacement.h"
#include "combat/movement.h"
#include "combat/naval_missions.h"
#include "combat/state.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/path_search.h"
#include "data/rules.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/phases.h"
#include "play/state.h"

namespace game {

namespace {

// Moves an airborne unit from its start hex onto a drop hex and settles control, supply and
// mission there. click_airdrop keeps the chosen unit and its start hex in the shared combat record
// between clicks, and drop_unit makes the move and clears the unit from the record. In step 2 the
// drop hex is already fixed in airdrop_fleet_col and airdrop_fleet_row, so the first click
// completes the drop and closes the step. end_airdrop_step clears a selection left over and picks
// what follows from the current step.
hex_record& hex_at(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

int alignment_of(int n) {
  return n > 0 && n < nation_count ? nation_table[static_cast<std::size_t>(n)].setup_order : 0;
}

bool allied_toward(int a, int b) {
  if (a <= 0 || a >= nation_count || b <= 0 || b >= nation_count) return false;
  return (nation_table[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] & relation_mask) ==
         relation_allied;
}

// Accepts null and a unit without a type record, so callers can pass the head of an empty hex's
// list.
bool is_airborne(const unit_node* u) {
  return u != nullptr && u->kind == kind_ground && u->type_rec != nullptr &&
         u->type_rec->ground_class == class_airborne;
}

void refuse(const char* text) { data_hooks.bad_click(text); }
void say(const char* text) { data_hooks.show_prompt(text); }

void refuse_side() {
  say(phasing_side == 1 ? "You may Select only an Allied unit" : "You may Select only an Axis unit");
}

// A city, port, capital or objective hex, or one with an airbase.
bool in_city_or_airbase(const unit_node* u, int col, int row) {
  // One of these terrain bits is enough; the airbase test, made for the unit's nation, runs only
  // when none is set.
  constexpr std::uint32_t places = terrain_capital | terrain_objective | terrain_port | terrain_city |
                                   terrain_dual_city | terrain_dual_port;
  return (hex_at(col, row).terrain & places) != 0 || hex_has_airbase(col, row, u->nation) != 0;
}

// The validity test comes first, so the map is not read for an invalid hex.
bool is_land_hex(int col, int row) {
  return is_valid_hex(col, row) != 0 && hex_landform(hex_at(col, row)) <= landform_quattera;
}

bool hex_attacked(int col, int row) { return (hex_flags(hex_at(col, row)) & flag_attacked) != 0; }

bool has_enemy_ground(const unit_node* u, int col, int row) {
  for (const unit_node* v = hex_at(col, row).units; v != nullptr; v = v->next) {
    if (v->kind == kind_ground && mutually_at_war(v->nation, u->nation)) return true;
  }
  return false;
}

// The drop of the held unit onto the hex, with its effects.
void drop_unit(unit_node* u, int from_col, int from_row, int col, int row, bool on_fleet) {
  hex_record& hex = hex_at(col, row);
  // The value 4 also marks the drop for later: advance() in attack.cpp refuses an airborne unit
  // with moved above 3 that stands outside the attacked hex.
  u->moved = 4;
  const bool enemy_ground = has_enemy_ground(u, col, row);
  // Enemy ground units mean the landing must be fought out. choose_target later adds units with
  // this mission to the attack by itself.
  if (enemy_ground) u->mission = mission_dropped;
  u->selected = 0;
  // Without enemy ground units a hex not friendly to the unit is taken at once, before the unit
  // itself is moved in.
  if (!enemy_ground && is_friendly_hex(u->nation, col, row) == 0) {
    // On a fleet's hex the units there are displaced only if none is friendly. On another hex they
    // are displaced only if its controller is at war with the dropping nation.
    const bool displace = on_fleet ? hex_has_friendly_unit(u->nationality, col, row) == 0
                                   : hex.units != nullptr && mutually_at_war(hex_controller(hex), u->nation);
    if (displace) displace_units_in_hex(col, row);
    take_hex_control(u->nation, col, row, nullptr);
    u->supply = supply_combat_first;
  }
  // A fleet drop gives this supply even when the hex was already friendly or holds enemy ground
  // units.
  if (on_fleet) u->supply = supply_combat_first;
  move_unit(u, from_col, from_row, col, row);
  data_hooks.redraw_hex(from_col, from_row);
  data_hooks.redraw_hex(col, row);
  // With the pointer cleared, end_airdrop_step does not take the dropped unit for a pending
  // selection, and the next click can choose another.
  if (move_combat_work.combat != nullptr) move_combat_work.combat->unit = nullptr;
}

// The tests of the unit to drop, in their order; false after a refusal.
bool may_choose(const unit_node* u, int col, int row) {
  // Must stay first: the later tests read the unit, which is null for an empty hex.
  if (!is_airborne(u)) {
    refuse("Choose an airborne unit to drop");
    return false;
  }
  if (in_minor_subturn()) {
    const int nation = move_combat_work.minor_list[static_cast<std::size_t>(move_combat_work.minor_index)];
    if (u->nationality != nation) {
      char text[64];
      std::snprintf(text, sizeof text, "You can only move %s units!", nation_names[static_cast<std::size_t>(nation)].data());
      say(text);
      return false;
    }
  } else if (alignment_of(u->nation) != phasing_side) {
    refuse_side();
    return false;
  }
  // In step 2 no second click follows, so the tests of the drop hex and its distance are made
  // here, along with those of the unit.
  if (step == 2 && fleet_drop_allowed(col, row, airdrop_fleet_col, airdrop_fleet_row) == 0) {
    say("This unit cannot drop on 9-factor's hex.");
    return false;
  }
  if (u->mark == 1) {
    say("Airborne unit did not start this turn in a city/airbase, it is ineligible to drop");
    return false;
  }
  if (u->moved != 0) {
    say("Airborne unit cannot drop after it has moved.");
    return false;
  }
  if (!in_city_or_airbase(u, col, row)) {
    say("This airborne unit is not in a city/airbase, so is ineligible to Airdrop");
    return false;
  }
  if (u->used != 0) {
    refuse("This unit has already performed a mission.");
    return false;
  }
  if (u->supply == supply_unsupplied) {
    say("This airborne unit is out of supply, so is ineligdable to airdrop.");
    return false;
  }
  if (hex_in_enemy_zoc(col, row) != 0) {
    say("This airborne unit is in an enemy ZOC, so is ineligible to Airdrop");
    return false;
  }
  return true;
}

}  // namespace

// A unit counts by its own nationality or by its nation's alliance toward the one asked about.
int hex_has_friendly_unit(int nation, int col, int row) {
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->nationality == nation || allied_toward(u->nation, nation)) return 1;
  }
  return 0;
}

// Tests the top unit of the first hex, then the fleet's hex, which must be land and not yet
// attacked. The path search's result is returned without a message, so the caller has to explain
// that refusal.
int fleet_drop_allowed(int col, int row, int fleet_col, int fleet_row) {
  const unit_node* u = hex_at(col, row).units;
  if (!is_airborne(u)) {
    refuse("Choose an airborne unit to drop");
    return 0;
  }
  if (u->used != 0) {
    say("This unit has already performed a mission.");
    return 0;
  }
  if (alignment_of(u->nation) != phasing_side) {
    refuse_side();
    return 0;
  }
  if (u->mark != 0) {
    say("Airborne unit did not start this turn in a city/airbase, it is ineligible to drop");
    return 0;
  }
  if (!in_city_or_airbase(u, col, row)) {
    say("This airborne unit is not in a city/airbase, so is ineligible to Airdrop");
    return 0;
  }
  if (u->moved != 0) {
    say("This airborne unit has moved, so is ineligible to Airdrop");
    return 0;
  }
  if (u->supply == supply_unsupplied) {
    say("This airborne unit is out of supply, so is ineligdable to airdrop.");
    return 0;
  }
  if (hex_in_enemy_zoc(col, row) != 0) {
    say("You may not choose an airborne unit in an Enemy ZOC.");
    return 0;
  }
  if (!is_map_position(fleet_col, fleet_row) || !is_land_hex(fleet_col, fleet_row)) {
    say("Choose a land hex to drop airborne in");
    return 0;
  }
  if (hex_attacked(fleet_col, fleet_row)) {
    say("This hex has already been attacked");
    return 0;
  }
  return path_within6_exists(u->nation, u->nationality, col, row, fleet_col, fleet_row);
}

// With no unit in the record the click chooses one; with one it names the drop hex, and the start
// hex again cancels. A refused drop hex keeps the selection for another try.
void click_airdrop(int col, int row) {
  combat_record* c = move_combat_work.combat;
  if (c == nullptr || !is_map_position(col, row)) return;
  if (c->unit == nullptr) {
    unit_node* u = hex_at(col, row).units;
    if (!may_choose(u, col, row)) return;
    u->selected = 1;
    c->unit = u;
    c->col = col;
    c->row = row;
    data_hooks.redraw_hex(col, row);
    // The drop hex is already known, so the drop and the end of the step follow in the same click.
    // The drop must come first, since end_airdrop_step deselects a unit still held and resets the
    // record.
    if (step == 2) {
      drop_unit(u, col, row, airdrop_fleet_col, airdrop_fleet_row, true);
      end_airdrop_step();
    }
    return;
  }
  unit_node* u = c->unit;
  if (col == c->col && row == c->row) {
    u->selected = 0;
    c->unit = nullptr;
    data_hooks.redraw_hex(col, row);
    return;
  }
  if (!is_land_hex(col, row)) {
    say("Choose a land hex to drop airborne in");
    return;
  }
  if (hex_attacked(col, row)) {
    say("This hex has already been attacked");
    return;
  }
  if (path_within6_exists(u->nation, u->nationality, c->col, c->row, col, row) == 0) {
    say("Choose a hex within 6 hexes of the unit eligible!!");
    return;
  }
  // The front asked about is that of the drop hex, not of the hex the unit starts from.
  if (nation_has_offensive(u->nation, land_fronts(hex_at(col, row))) == 0) {
    say("Front must be set to offensive");
    return;
  }
  drop_unit(u, c->col, c->row, col, row, false);
}

void start_airdrop_step() {
  // The step is set before the sub-turn test, because end_airdrop_step chooses by it what comes
  // next; a minor sub-turn so goes straight on to normal combat.
  set_phase(phase_combat, 9);
  redraw_transported_hexes();
  if (in_minor_subturn()) {
    end_airdrop_step();
    return;
  }
  data_hooks.show_prompt("Select an airborne unit to use for normal Airdrop, then Select its drop hex");
  reset_attack_record();
}

void start_exploit_airdrop() {
  set_phase(phase_combat, 17);
  data_hooks.show_prompt("Select airborne unit to use for Exploitation Airdrop, then Select its drop hex");
  reset_attack_record();
}

void end_airdrop_step() {
  combat_record* c = move_combat_work.combat;
  // A unit still held here was chosen but not dropped: it is deselected and stays where it is.
  if (c != nullptr && c->unit != nullptr) {
    c->unit->selected = 0;
    if (is_valid_hex(c->col, c->row) != 0) data_hooks.redraw_hex(c->col, c->row);
    c->unit = nullptr;
  }
  reset_attack_record();
  // A fleet drop goes back to step 1 and clicks the fleet's hex again, so the naval handler takes
  // that hex up once more. The step has to be set before that click.
  if (step == 2) {
    set_phase(phase_combat, 1);
    click_naval_mission(airdrop_fleet_col, airdrop_fleet_row);
  } else if (step == 9) {
    start_normal_combat();
  } else if (step == 17) {
    start_exploit_combat();
  }
}

}  // namespace game
