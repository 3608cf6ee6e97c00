// Air missions and ground support.
#include "combat/air_missions.h"

#include <cstdio>
#include <string>
#include <vector>

#include "combat/displacement.h"
#include "combat/movement.h"
#include "combat/naval_missions.h"
#include "combat/state.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/messages.h"
#include "data/path_search.h"
#include "data/rules.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/hooks.h"
#include "play/placement.h"
#include "play/state.h"
#include "play/ui_calls.h"

namespace game {

namespace {

// Flies air units out to a target hex and home again during the combat steps. A first click puts
// an air unit into the shared combat record together with its base hex; a second click checks the
// target, settles the mission and moves the unit, leaving the outcome in the unit's mission and
// used fields. The unit's own col and row keep the base while it is stacked elsewhere, and the
// return functions read them to bring it back. Clicks on fleets, or made while naval work is under
// way, go to the naval click handlers. Support left over a hex not friendly to it can be reported
// or eliminated.
hex_record& hex_at(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

nation_record& nation_of(int n) { return nation_table[static_cast<std::size_t>(n)]; }

// Gives 0 for nation 0 or an index past the table, so such a nation compares unequal to side 1 and
// side 2.
int alignment_of(int n) { return n > 0 && n < nation_count ? nation_of(n).setup_order : 0; }

// Reads the relation as a holds it toward b, so swapping the arguments reads another table entry.
// An index outside 1 to nation_count - 1 counts as not allied.
bool allied_toward(int a, int b) {
  if (a <= 0 || a >= nation_count || b <= 0 || b >= nation_count) return false;
  return (nation_of(a).relations[static_cast<std::size_t>(b)] & relation_mask) == relation_allied;
}

// The index is used unchecked, so callers ask in_minor_subturn() first.
int subturn_nation() {
  return move_combat_work.minor_list[static_cast<std::size_t>(move_combat_work.minor_index)];
}

const char* nation_name(int n) {
  return n > 0 && n < nation_count ? nation_names[static_cast<std::size_t>(n)].data() : "";
}

void refuse(const char* text) { data_hooks.bad_click(text); }

void refuse_side() {
  refuse(phasing_side == 1 ? "You may Select only an Allied unit" : "You may Select only an Axis unit");
}

// The attacker's steps and the defender's steps.
bool attacker_step() { return step == 1 || step == 5 || step == 12 || step == 14; }
// A step in neither list gets no side test in unit_may_fly_now, while target_allowed treats it
// like an attacker's step.
bool defender_step() { return step == 4 || step == 13; }

// The side test of the clicked unit; false after a refusal.
bool unit_may_fly_now(const unit_node* u) {
  if (attacker_step()) {
    // In a minor sub-turn only units of the acting nationality may fly; otherwise the alignment of
    // the unit's nation decides.
    if (in_minor_subturn()) {
      if (u->nationality != subturn_nation()) {
        char text[64];
        std::snprintf(text, sizeof text, "You can only move %s units!", nation_name(subturn_nation()));
        refuse(text);
        return false;
      }
    } else if (alignment_of(u->nation) != phasing_side) {
      refuse_side();
      return false;
    }
  } else if (defender_step()) {
    if (in_minor_subturn()) {
      // The defender's test here is war with the acting minor, not nationality, so units of
      // several nations can pass.
      if (!mutually_at_war(u->nation, subturn_nation())) {
        char text[64];
        std::snprintf(text, sizeof text, "You can only move units at war with %s", nation_name(subturn_nation()));
        refuse(text);
        return false;
      }
    } else {
      const int a = alignment_of(u->nation);
      // Alignments 1 and 5 may defend only while side 2 is phasing, 2 and 7 only while side 1 is.
      // With phasing_side 1, a unit of alignment 5 is refused with message 187. Other alignments
      // pass both tests.
      if ((a == 1 || a == 5) && phasing_side != 2) {
        show_error(187);
        return false;
      }
      if ((a == 2 || a == 7) && phasing_side != 1) {
        show_error(186);
        return false;
      }
    }
  }
  return true;
}

// Clears the unit pointer but leaves the base hex in the record; a null pointer is what makes
// click_air_mission read the next click as a selection.
void drop_selection(combat_record& c) {
  if (c.unit != nullptr) c.unit->selected = 0;
  c.unit = nullptr;
  if (is_valid_hex(c.col, c.row) != 0) data_hooks.redraw_hex(c.col, c.row);
}

// The mission menu: one row of entries, the first chosen beforehand.
int choose_mission(const std::vector<int>& missions) {
  static const char* const names[] = {"", "Counter-Air", "Ground Support", "Attack Fleet In Port"};
  std::vector<const char*> labels;
  for (int m : missions) labels.push_back(names[m]);
  const char* row_labels[] = {"", "Air Unit Mission"};
  std::uint8_t selection = 1;
  play_ui.choose_grid_one(static_cast<int>(labels.size()), 1, &selection, labels.data(), row_labels,
                  "Select Mission for air unit");
  // The menu's answer counts from 1. With missions {1, 3}, a selection of 2 gives index 1 and so
  // mission 3, while 0 or 3 falls back to the first entry. The list must therefore hold at least
  // one mission.
  const std::size_t chosen = selection >= 1 && selection <= missions.size() ? selection - 1u : 0u;
  return missions[chosen];
}

// The mission of a step-1 unit against the target, by the enemies there.
int offensive_mission(const unit_node* u, int col, int row) {
  // A computer side with a mode set skips the menu, whatever units stand in the hex.
  if ((computer_sides & phasing_side) != 0 && ai_mission_mode != 0) return ai_mission_mode;
  bool air = false, ground = false, naval = false;
  for (const unit_node* v = hex_at(col, row).units; v != nullptr; v = v->next) {
    if (!mutually_at_war(v->nation, u->nation)) continue;
    air = air || v->kind == kind_air;
    ground = ground || v->kind == kind_ground;
    naval = naval || v->kind == kind_naval;
  }
  // Enemy air, ground and naval units each open one mission, and the menu appears only when two or
  // more apply. Air and ground without a fleet offer {1, 2}; air alone returns counter-air at
  // once.
  if (air) {
    if (ground) return choose_mission(naval ? std::vector<int>{1, 2, 3} : std::vector<int>{1, 2});
    if (naval) return choose_mission({1, 3});
    return mission_counter_air;
  }
  // Tested before ground, so an enemy unit that is of none of the three kinds still leads to
  // ground support.
  if (!naval) return mission_ground_support;
  if (!ground) return mission_port_attack;
  return choose_mission({2, 3});
}

bool hex_has_enemy_unit(const unit_node* u, int col, int row) {
  for (const unit_node* v = hex_at(col, row).units; v != nullptr; v = v->next) {
    if (mutually_at_war(v->nation, u->nation)) return true;
  }
  return false;
}

// The target checks in their order; false after a refusal.
bool target_allowed(const combat_record& c, const unit_node* u, int col, int row) {
  const hex_record& hex = hex_at(col, row);
  if (defender_step()) {
    const int controller = hex_controller(hex);
    // Defensive support needs an occupied hex controlled by the unit's own nation or by one it
    // holds as allied.
    if (hex.units == nullptr || (controller != u->nation && !allied_toward(u->nation, controller))) {
      show_error(189);
      return false;
    }
  } else {
    if (hex.units == nullptr || !hex_has_enemy_unit(u, col, row)) {
      show_error(190);
      return false;
    }
    if ((hex_flags(hex) & flag_attacked) != 0) {
      refuse("This hex has already been attacked");
      return false;
    }
    if (minor_may_act_in_hex(u->nationality, col, row) == 0) {
      show_error(192);
      return false;
    }
    if (nation_has_offensive(u->nation, land_fronts(hex)) == 0) {
      show_error(193);
      return false;
    }
  }
  // Stands outside the branches, so it binds the defender's flights as well as the attacker's.
  if (anglo_french_may_enter(col, row, u->nation) == 0) {
    show_error(191);
    return false;
  }
  // The unit's own hex is always in range (defensive support over its base).
  if ((col != c.col || row != c.row) && move_path_exists(u->nation, u->nationality, c.col, c.row, col, row, 1) == 0) {
    show_error(195);
    return false;
  }
  return true;
}

// Takes the unit into the record, or offers to call back one that has already flown. After an
// abort the record still holds no unit, so another click is needed to select it.
void select_air_unit(combat_record& c, unit_node* u, int col, int row) {
  if (u->used != 0) {
    // click_air_mission writes 2 for a mission flown in step 1 and 3 for step 12, so a mission can
    // be aborted only in the step that flew it. The value 1, from the other steps, cannot be
    // aborted.
    if ((u->used == 2 && step == 1) || (u->used == 3 && step == 12)) {
      if (play_ui.ask_yes_no("This unit has performed a mission; Abort?")) {
        u->used = 0;
        u->mission = 0;
        if (u->col != col || u->row != row) move_unit(u, col, row, u->col, u->row);
      }
      return;
    }
    show_error(188);
    return;
  }
  c.unit = u;
  // The clicked hex becomes the base that an abort or return_ground_support later sends the unit
  // back to.
  u->col = static_cast<std::uint8_t>(col);
  u->row = static_cast<std::uint8_t>(row);
  c.col = col;
  c.row = row;
  u->selected = 1;
  u->mission = 0;
  data_hooks.redraw_hex(col, row);
}

void hand_to_naval_handlers(int col, int row) {
  if (step == 1) click_naval_mission(col, row);
  else click_interception(0, col, row, 1);
}

}  // namespace

// With no unit in the record the click selects one; otherwise it names the target. A target
// refused by target_allowed keeps the selection, so the player can try another hex.
void click_air_mission(int col, int row) {
  move_combat_work_record& w = move_combat_work;
  if (w.combat == nullptr) return;
  combat_record& c = *w.combat;
  // Naval work in progress comes first: until it is finished, clicks do not reach the air units.
  if (w.fleet_move != nullptr || w.selected_unit != nullptr || w.current_group != nullptr) {
    hand_to_naval_handlers(col, row);
    return;
  }
  if (c.unit == nullptr) {
    // Only the head of the unit list is looked at, so an air unit lower in the stack cannot be
    // picked by this click.
    unit_node* u = hex_at(col, row).units;
    if (u != nullptr && u->kind == kind_naval) {
      hand_to_naval_handlers(col, row);
      return;
    }
    if (u == nullptr || u->kind != kind_air) {
      show_error(185);
      return;
    }
    if (!unit_may_fly_now(u)) return;
    select_air_unit(c, u, col, row);
    return;
  }
  unit_node* u = c.unit;
  // A second click on the base cancels an attacker's selection. For the defender it can mean
  // support over that very hex, so the question is asked, and a Yes goes on to the target checks.
  if (col == c.col && row == c.row) {
    if (!defender_step()) {
      drop_selection(c);
      return;
    }
    // The defender has to answer; when the computer plays that side, the key for Yes is posted
    // before the question opens.
    if ((computer_sides & other_side(phasing_side)) != 0) play_hooks.post_yes_no_key(1);
    if (!play_ui.ask_yes_no("Fly Defensive Air Support for this hex?")) {
      drop_selection(c);
      return;
    }
  }
  if (!target_allowed(c, u, col, row)) return;
  int mission = mission_ground_support;
  if (step == 1) {
    mission = offensive_mission(u, col, row);
  } else if (step == 5 || step == 14) {
    // Steps 5 and 14 answer enemy ground support, so the target must hold an enemy air unit flying
    // it, and the mission is counter-air without a menu.
    bool support_there = false;
    for (const unit_node* v = hex_at(col, row).units; v != nullptr; v = v->next) {
      if (v->kind == kind_air && v->mission == mission_ground_support && mutually_at_war(v->nation, u->nation)) {
        support_there = true;
      }
    }
    if (!support_there) {
      show_error(196);
      return;
    }
    mission = mission_counter_air;
  }
  // While another nation controls hex (13, 14), units of nationality 1 may fly counter-air only
  // near it: a target 5 hexes away passes, one 6 away is refused and the selection dropped.
  if (u->nationality == 1 && mission == mission_counter_air && hex_controller(hex_at(13, 14)) != 1 &&
      hex_distance(col, row, 13, 14) > 5) {
    show_error(197);
    u->mission = 0;
    drop_selection(c);
    return;
  }
  u->selected = 0;
  u->used = static_cast<std::uint8_t>(step == 1 ? 2 : (step == 12 ? 3 : 1));
  u->mission = static_cast<std::int16_t>(mission);
  if (col != c.col || row != c.row) move_unit(u, c.col, c.row, col, row);
  data_hooks.redraw_hex(c.col, c.row);
  data_hooks.redraw_hex(col, row);
  c.unit = nullptr;
  if (step == 4) data_hooks.show_prompt("Select an air unit for DAS or Select an enemy fleet to Intercept");
  else if (step == 5) data_hooks.show_prompt("Select air unit to Intercept DAS or an enemy fleet to Counter-Intercept");
  else if (step == 1) data_hooks.show_prompt("Select air/naval unit for Offensive Mission, then (if air) Select its target hex");
}

void return_ground_support(int col, int row) {
  hex_record& hex = hex_at(col, row);
  // The units are gathered first, because moving or eliminating one changes the list being walked.
  std::vector<unit_node*> flying;
  for (unit_node* u = hex.units; u != nullptr; u = u->next) {
    if (u->kind == kind_air && u->mission == mission_ground_support) flying.push_back(u);
  }
  for (unit_node* u : flying) {
    u->mission = 0;
    u->selected = 0;
    // A base the enemy took while the unit flew is no base: it rebases as from an enemy hex.
    const bool base_taken = is_map_position(u->col, u->row) &&
                            mutually_at_war(hex_controller(hex_at(u->col, u->row)), u->nation);
    if (mutually_at_war(hex_controller(hex), u->nation) || base_taken) {
      int base_col = col, base_row = row;
      // The supported hex goes in through base_col and base_row and the new base is read back from
      // them. A result of 0 means no base was found: the unit is lost and must not be touched
      // again, hence the continue.
      if (nearest_air_base(base_col, base_row, u->nation, u->type_rec != nullptr ? u->type_rec->factors : 0) == 0) {
        play_hooks.eliminate_unit(&hex.units, u);
        continue;
      }
      u->col = static_cast<std::uint8_t>(base_col);
      u->row = static_cast<std::uint8_t>(base_row);
    }
    if (u->col != col || u->row != row) move_unit(u, col, row, u->col, u->row);
  }
  data_hooks.redraw_hex(col, row);
}

// A unit sent to a base later in the scan is met again there, but its mission is 0 by then and it
// is left alone.
void return_all_ground_support() {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      if (hex_at(col, row).units != nullptr) return_ground_support(col, row);
    }
  }
}

namespace {

// The first air unit on ground support in a hex not friendly to it, with its position.
unit_node* first_stray_support(int& col, int& row, int& position) {
  // Scans column by column. The position counts from 1 at the head of the list, so the third unit
  // in a hex gives 3, the count eliminate_unit_at is handed.
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      int p = 0;
      for (unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
        ++p;
        if (u->kind == kind_air && u->mission == mission_ground_support && is_friendly_hex(u->nation, c, r) == 0) {
          col = c;
          row = r;
          position = p;
          return u;
        }
      }
    }
  }
  return nullptr;
}

}  // namespace

// Leaves col and row unchanged when it returns 0.
int find_stray_ground_support(int& col, int& row) {
  int c = 0, r = 0, position = 0;
  if (first_stray_support(c, r, position) == nullptr) return 0;
  play_ui.show_message("There is ground support in an unattacked hex which will be eliminated");
  col = c;
  row = r;
  data_hooks.make_hex_visible(c, r);
  return 1;
}

// With warn set nothing is eliminated; the hex is stored only if a combat record exists. With warn
// 0, one call removes at most one unit, the first that the scan meets.
void eliminate_stray_ground_support(int warn) {
  if (warn != 0) {
    int col = 0, row = 0;
    if (find_stray_ground_support(col, row) != 0 && move_combat_work.combat != nullptr) {
      move_combat_work.combat->col = col;
      move_combat_work.combat->row = row;
    }
    return;
  }
  int col = 0, row = 0, position = 0;
  if (first_stray_support(col, row, position) == nullptr) return;
  data_hooks.make_hex_visible(col, row);
  unit_node* gone = play_hooks.eliminate_unit_at(&hex_at(col, row).units, position);
  (void)gone;
  data_hooks.redraw_hex(col, row);
}

}  // namespace game
