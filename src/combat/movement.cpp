// Ground and air movement: selection, the move rules in their order, taking a move back,
// the end of the step with the overstack removal, and the rule queries movement shares.
#include "combat/movement.h"

#include <algorithm>
#include <vector>

#include "combat/attrition.h"
#include "combat/combat_steps.h"
#include "combat/displacement.h"
#include "combat/elimination.h"
#include "combat/state.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/hooks.h"
#include "data/memory.h"
#include "data/messages.h"
#include "data/path_search.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/placement.h"
#include "play/redeploy.h"
#include "play/state.h"
#include "play/supply.h"
#include "play/ui_calls.h"
#include "play/year_start.h"
#include "ui/game_screen.h"
#include "ui/state.h"

namespace game {

namespace {

// Turns map clicks into unit moves, remembers what each ground move changed so that it can be
// taken back, and closes the step by removing overstacked units. click_unit_move sends a click to
// selection, to the end of a move, or to an air or ground move, depending on the selected unit in
// move_combat_work and the hex it stands on. Ground moves add to move_changes before control
// changes, and undo_unit_control plays those entries back. start_ground_movement must clear the
// list before the first move, and end_ground_air_movement drops it once moves are final. The
// remaining functions answer rule questions, some from the same movement record.
nation_record& nation_of(int n) { return nation_table[static_cast<std::size_t>(n)]; }
hex_record& hex_of(int col, int row) { return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)]; }
// Reads a's side of the relation only, so swapping the arguments may give another answer. An index
// out of range gives relation_none instead of reading past the table.
int relation_toward(int a, int b) {
  if (a < 0 || a >= nation_count || b < 0 || b >= nation_count) return relation_none;
  return nation_of(a).relations[static_cast<std::size_t>(b)] & relation_mask;
}
int alignment_of(int n) { return n >= 0 && n < nation_count ? nation_of(n).setup_order : 0; }
// Sides are tested as bits: with computer_sides 2, side 1 is played by a person and side 2 by the
// computer.
bool human_phasing() { return (computer_sides & phasing_side) == 0; }
void refuse_beep() { play_ui.beep(200, 100); }
int ground_class_of(const unit_node* u) { return u->type_rec != nullptr ? u->type_rec->ground_class : 0; }
int allowance_of(const unit_node* u) { return u->type_rec != nullptr ? u->type_rec->movement : 0; }
int factors_of_unit(const unit_node* u) { return u != nullptr && u->type_rec != nullptr ? u->type_rec->factors : 0; }
// The position test comes first because hex_of indexes the map without checking.
bool in_us_box(int col, int row) { return is_map_position(col, row) && hex_owner(hex_of(col, row)) == 3; }
// Gives 0 outside a minor country's subturn, which callers read as no restriction to one minor.
int subturn_minor() {
  return in_minor_subturn() ? move_combat_work.minor_list[static_cast<std::size_t>(move_combat_work.minor_index)] : 0;
}
const char* nation_name(int n) { return n > 0 && n < nation_count ? nation_names[static_cast<std::size_t>(n)].data() : ""; }
bool allied_with_britain(int n) { return alignment_of(n) == 1 || relation_toward(n, 2) == relation_allied; }

// One control or landform change made by a move, kept until the move can no longer be
// taken back. The first six of a unit also stand in its saved `entered` record.
struct move_change {
  unit_node* unit = nullptr;
  int col = 0;
  int row = 0;
  int previous = 0;          // controller before the move (0: a free entry)
  int landform = -1;         // the landform before a capture changed it, -1 none
  int sevastopol = -1;       // sevastopol_fortress before the change, -1 none
};
// Entries stand in the order the hexes were entered. The unit pointers do not own their nodes, so
// a node must outlive its entries or have them removed first.
std::vector<move_change> move_changes;

// A slot with previous controller 0 is free. When all slots are taken the entry is left out here,
// while move_changes still holds it, so undoing does not depend on this block.
void write_entered(unit_node* node, int col, int row, int previous) {
  if (node->entered == nullptr) return;
  for (entered_hex& e : *node->entered) {
    if (e.previous_controller == 0) {
      e.col = static_cast<std::uint8_t>(col);
      e.row = static_cast<std::uint8_t>(row);
      e.previous_controller = static_cast<std::uint8_t>(previous);
      return;
    }
  }
}

}  // namespace

// --- Undo records ---

void record_entered_hex(int col, int row, unit_node* node) {
  if (node == nullptr || !is_map_position(col, row)) return;
  // The controller is read now as the one to go back to, so this has to run before
  // take_hex_control changes the hex.
  const int previous = hex_controller(hex_of(col, row));
  // The saved block is created at a unit's first recorded entry and reused afterwards. Other kinds
  // of unit and replacements go without one but still get an entry in move_changes.
  if (node->entered == nullptr && node->kind == kind_ground && ground_class_of(node) != class_replacement) {
    node->entered = new_record<entered_block>(24);
  }
  write_entered(node, col, row, previous);
  move_changes.push_back({node, col, row, previous, -1, -1});
}

void record_landform_change(int col, int row) {
  // Outside the movement buffer there is no mover, and then nothing matches, because
  // record_entered_hex refuses a null unit.
  unit_node* mover = work_buffer_kind == 4 ? move_combat_work.selected_unit : nullptr;
  // Searches from the newest entry, so a unit that entered the same hex twice has the change
  // attached to its latest visit.
  for (auto it = move_changes.rbegin(); it != move_changes.rend(); ++it) {
    if (it->unit == mover && it->col == col && it->row == row) {
      // Only the first change is kept. A second one during the same entry would otherwise
      // overwrite the landform that undoing has to bring back.
      if (it->landform < 0) it->landform = hex_landform(hex_of(col, row));
      if (col == 32 && row == 21 && it->sevastopol < 0) it->sevastopol = sevastopol_fortress;
      return;
    }
  }
}

// Empties the saved blocks without freeing them and drops the list, after which no earlier move
// can have its control changes undone.
void clear_entered_records() {
  for (auto& column : hex_map) {
    for (hex_record& hex : column) {
      for (unit_node* u = hex.units; u != nullptr; u = u->next) {
        if (u->entered != nullptr) *u->entered = entered_block{};
      }
    }
  }
  move_changes.clear();
}

namespace {

// Another unit of the node's side that entered the same hex takes the entry over: 1 found.
bool pass_control_to_partner(unit_node* node, move_change& change) {
  // Suppose nation 4 held a hex, unit A entered it, and unit B of the same nation followed. A's
  // entry says 4, B's says A's nation. When A goes back, B's entry is rewritten to 4 and the hex
  // stays with B; if B is taken back later, the hex returns to 4 as it should.
  const int nation = node->nation;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      const int k = hex_controller(hex_of(c, r));
      // The scan goes over the hexes where units stand now, since the partner may have moved on
      // from the shared hex. Hexes held by neither the nation nor an ally of it are skipped.
      if (k != nation && relation_toward(nation, k) != relation_allied) continue;
      for (unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
        if (u == node) continue;
        for (move_change& other : move_changes) {
          if (other.unit != u || other.col != change.col || other.row != change.row) continue;
          other.previous = change.previous;
          // The older landform and fortress values move along only where the partner has none of
          // its own, so what the partner recorded is not lost.
          if (other.landform < 0) other.landform = change.landform;
          if (other.sevastopol < 0) other.sevastopol = change.sevastopol;
          if (u->entered != nullptr) {
            for (entered_hex& e : *u->entered) {
              if (e.col == change.col && e.row == change.row && e.previous_controller != 0) {
                e.previous_controller = static_cast<std::uint8_t>(change.previous);
              }
            }
          }
          hex_record& hex = hex_of(change.col, change.row);
          const int owner = hex_owner(hex);
          // If the capital was marked as taken, the mark changes to the partner's nation, keeping
          // it in step with the new controller.
          if ((hex.terrain & terrain_capital) != 0 && move_combat_work.capital_taken[static_cast<std::size_t>(owner)] != 0) {
            move_combat_work.capital_taken[static_cast<std::size_t>(owner)] = u->nation;
          }
          set_hex_controller(hex, u->nation);
          data_hooks.redraw_hex(change.col, change.row);
          return true;
        }
      }
    }
  }
  return false;
}

}  // namespace

void undo_unit_control(unit_node* node) {
  if (node == nullptr) return;
  // The unit's entries are copied out and erased before any is worked on, so none can be undone
  // twice, and pass_control_to_partner then sees only the entries of other units.
  std::vector<move_change> own;
  for (const move_change& m : move_changes) {
    if (m.unit == node) own.push_back(m);
  }
  std::erase_if(move_changes, [node](const move_change& m) { return m.unit == node; });
  for (move_change& m : own) {
    const int p = m.previous;
    if (p == 0 || !is_map_position(m.col, m.row)) continue;
    hex_record& hex = hex_of(m.col, m.row);
    // Control goes back only where the unit had entered enemy ground. Hexes that were friendly
    // when it passed through keep the controller they have now.
    const bool counts = mutually_at_war(p, node->nation) ||
                        ((hex_flags(hex) & flag_region) != 0 && mutually_at_war(39, node->nation));
    if (!counts) continue;
    // A partner that entered the same hex keeps it; restoring the old controller would take away
    // ground another unit still claims.
    if (pass_control_to_partner(node, m)) continue;
    set_hex_controller(hex, p);
    // The landform comes back only together with the starting controller. If the hex returns to
    // someone else who had already captured it, the changed landform stays.
    if (m.landform >= 0 && hex_controller(hex) == hex_start_controller(hex)) {
      set_hex_landform(hex, m.landform);
      hex.start_control &= ~0xC0u;
      if (m.sevastopol >= 0) sevastopol_fortress = m.sevastopol;
    }
    if ((hex.terrain & terrain_capital) != 0) {
      // The record is kept per owner: the capital's owner loses the capture mark.
      move_combat_work.capital_taken[static_cast<std::size_t>(hex_owner(hex))] = 0;
    }
    data_hooks.redraw_hex(m.col, m.row);
  }
  // Clears all slots at once, so the unit can record a fresh move from the first slot.
  if (node->entered != nullptr) *node->entered = entered_block{};
}

// Resets every unit on the map, of both sides, so it may run only when no mission set during
// movement is still needed.
void clear_unit_missions() {
  for (auto& column : hex_map) {
    for (hex_record& hex : column) {
      for (unit_node* u = hex.units; u != nullptr; u = u->next) u->mission = 0;
    }
  }
}

void start_ground_movement() {
  check_supply_phase();
  // Records from the previous step are dropped before the control snapshot is taken, so that both
  // start from the same position.
  clear_entered_records();
  snapshot_hex_control();
  play_ui.play_sound("move.raw");
}

// --- Selection ---

namespace {

// The range test rejects the row value 200 that click_select looks for in air units. Positions
// beyond the range are accepted only in a hex owned by nation 3.
bool remembered_hex_usable(const unit_node* u) {
  return (u->col <= 50 && u->row <= 39) || in_us_box(u->col, u->row);
}

// Takes the unit's move back and puts it on its remembered hex; false when that hex is no
// place to return to (the unit then stays).
bool take_move_back(unit_node* u, int col, int row) {
  if (!remembered_hex_usable(u)) {
    data_hooks.bad_click("This unit cannot return");
    return false;
  }
  // Control is given back before the unit leaves. The remembered hex in u->col and u->row is not
  // changed here, so the caller can select the unit there.
  undo_unit_control(u);
  move_combat_work.from_col = u->col;
  move_combat_work.from_row = u->row;
  u->moved = 0;
  move_unit(u, col, row, u->col, u->row);
  return true;
}

void select_unit(unit_node* u, int col, int row) {
  move_combat_work.selected_unit = u;
  // The remembered hex is written only before the first step. A unit picked up again halfway
  // through its move therefore keeps its original starting hex, while from_col and from_row hold
  // the place of this latest pick-up. Step 11 leaves the remembered hex alone.
  if (u->moved == 0 && step != 11) {
    u->col = static_cast<std::uint8_t>(col);
    u->row = static_cast<std::uint8_t>(row);
  }
  move_combat_work.from_col = move_combat_work.move_col = col;
  move_combat_work.from_row = move_combat_work.move_row = row;
  u->selected = 1;
  data_hooks.redraw_hex(col, row);
}

void click_select(int col, int row) {
  // Only the top unit of the hex is considered; units beneath it have to be brought up before they
  // can be chosen.
  unit_node* u = hex_of(col, row).units;
  if (u == nullptr) {
    refuse_beep();
    return;
  }
  if (hex_owner(hex_of(col, row)) == 3) return;
  // In a minor's subturn the unit's nationality must be that minor. Otherwise the side of the
  // nation it serves decides.
  const int minor = subturn_minor();
  if (minor != 0) {
    if (u->nationality != minor) {
      char text[80];
      std::snprintf(text, sizeof text, "You can only move %s units!", nation_name(minor));
      data_hooks.show_prompt(text);
      refuse_beep();
      return;
    }
  } else if (alignment_of(u->nation) != phasing_side) {
    data_hooks.bad_click(phasing_side == 1 ? "You may only choose an allied unit" : "You may Select only an Axis unit");
    return;
  }
  if (u->supply == supply_unsupplied || u->supply == supply_africa_a) {
    refuse_beep();
    show_error(1);
    return;
  }
  if (step == 3 && !(u->kind == kind_ground && u->mission == mission_transported)) {
    show_error(2);
    refuse_beep();
    return;
  }
  if (phase == 7 && step == 11) {
    if (u->kind != kind_ground) {
      show_error(6);
      return;
    }
    // In exploitation only a unit that carries a mission other than landed, has not been used and
    // is not airborne may be picked up.
    if (u->mission == 0 || u->mission == mission_landed || u->used != 0 || ground_class_of(u) == class_airborne) {
      show_error(3);
      refuse_beep();
      return;
    }
    // The value 2 is set by click_own_hex and reached after the second exploitation step in
    // click_ground_move, so it bars a unit that has finished.
    if (u->action_state == 2) {
      show_error(4);
      refuse_beep();
      return;
    }
    if (u->action_state == 62) {
      show_error(5);
      refuse_beep();
      return;
    }
  }
  if (u->kind != kind_ground && u->kind != kind_air) {
    show_error(7);
    refuse_beep();
    return;
  }
  if (u->kind == kind_ground && ground_class_of(u) == class_replacement) {
    show_error(8);
    refuse_beep();
    return;
  }
  // Starts as the clicked hex and is replaced by the remembered hex when a move is taken back, so
  // that the unit is selected where it then stands.
  int sel_col = col;
  int sel_row = row;
  if (u->kind == kind_ground && step != 3 && step != 11) {
    const int allowance = allowance_of(u);
    // A unit with allowance 4 and moved 4 can only have its move aborted, and answering no leaves
    // it unselected. With moved 2 the question is optional: answering no selects it to go on with
    // what is left. The test for moved > 0 keeps a unit of allowance 0 out of the first case.
    if (u->moved >= allowance && u->moved > 0) {
      // A move that displaced enemy units cannot be taken back, since undo_unit_control restores
      // control of hexes but not the displaced units.
      if (u->displaced_enemy == 1) {
        show_error(9);
        return;
      }
      if (!play_ui.ask_yes_no("This unit has moved its maximum, abort its move?")) return;
      if (!take_move_back(u, col, row)) return;
      sel_col = u->col;
      sel_row = u->row;
    } else if (u->moved > 0) {
      if (u->displaced_enemy == 1) {
        show_error(10);
        return;
      }
      // The starting hex may have become closed to the unit since it left, so entry is checked
      // again before the return is offered.
      if (anglo_french_may_enter(u->col, u->row, u->nation) == 0) {
        data_hooks.bad_click("Anglo-French cooperation prohibits this abort.");
        return;
      }
      if (play_ui.ask_yes_no("This unit has moved but still has movement left, abort?")) {
        if (!take_move_back(u, col, row)) return;
        sel_col = u->col;
        sel_row = u->row;
      }
    }
  }
  if (u->kind == kind_air) {
    if (u->row == 200) {
      data_hooks.bad_click("You have already moved one of the units combined to make this unit");
      return;
    }
    // click_air_move sets moved to 8 when a unit has staged. Taking that back needs no undo of
    // control, because air moves record no entries. The unit is not selected afterwards and needs
    // another click.
    if (u->moved >= 8) {
      if (play_ui.ask_yes_no("This unit has already staged; abort its move?")) {
        if (!remembered_hex_usable(u)) {
          data_hooks.bad_click("This unit cannot return");
          return;
        }
        u->moved = 0;
        move_unit(u, col, row, u->col, u->row);
      }
      return;
    }
  }
  select_unit(u, sel_col, sel_row);
}

// The selected unit goes back to the hex it was picked up in.
void refuse_move_back(unit_node* u) {
  // Entries are undone before the unit leaves, and move_col and move_row must still name the hex
  // it stands on, as move_unit takes it from there.
  undo_unit_control(u);
  u->moved = 0;
  u->selected = 0;
  move_unit(u, move_combat_work.move_col, move_combat_work.move_row, move_combat_work.from_col,
            move_combat_work.from_row);
  move_combat_work.selected_unit = nullptr;
  refuse_beep();
}

void deselect_at(unit_node* u, int col, int row) {
  u->selected = 0;
  data_hooks.redraw_hex(col, row);
  move_combat_work.selected_unit = nullptr;
}

// Nations outside the British alliance are not asked the cooperation question at all.
bool allied_anglo_french_refusal(const unit_node* u, int col, int row) {
  return allied_with_britain(u->nation) && anglo_french_may_enter(col, row, u->nation) == 0;
}

void click_own_hex(unit_node* u, int col, int row) {
  const bool exploiting = phase == 7 && step == 11;
  if (exploiting) {
    if (human_phasing() &&
        !play_ui.ask_yes_no("This unit still has Exploitation Movement capability; are you done moving it?")) {
      return;
    }
    // Marks the exploitation as finished before stacking is checked, so click_select will refuse
    // the unit from now on.
    u->action_state = 2;
    // An exploiting unit that stops in an overstacked hex is lost at once instead of going back.
    // It is brought to the top first, and the selection is cleared before the node is eliminated
    // so that the work record does not point to it. Airborne units are exempt.
    if (ground_stack_state(u->nationality, col, row) == 2 && ground_class_of(u) != class_airborne) {
      bring_unit_to_top(u, col, row);
      data_hooks.show_prompt("Unit cannot end its move overstacked");
      refuse_beep();
      u->selected = 0;
      move_combat_work.selected_unit = nullptr;
      eliminate_unit(&hex_of(col, row).units, u);
      data_hooks.redraw_hex(col, row);
      return;
    }
  }
  // In step 8 a move may end only in a hex whose lowest mark bit is set; elsewhere the unit
  // returns to where it was picked up.
  if (phase == 7 && step == 8 && (hex_of(col, row).marks & 1) == 0) {
    show_error(11);
    refuse_move_back(u);
    return;
  }
  if (allied_anglo_french_refusal(u, col, row)) {
    show_error(12);
    refuse_move_back(u);
    return;
  }
  deselect_at(u, col, row);
}

// 1 when the unit may not enter T owing to the Polish rule.
bool polish_rule(const unit_node* u, int col, int row) {
  // Applies to nation 4 alone, in hexes of owner 15 outside the region, for as long as 4 and 5 are
  // not at war.
  const hex_record& hex = hex_of(col, row);
  return hex_owner(hex) == 15 && (hex_flags(hex) & flag_region) == 0 && u->nation == 4 && !mutually_at_war(4, 5);
}

void click_air_move(unit_node* u, int col, int row) {
  const int c = u->nation;
  const hex_record& t = hex_of(col, row);
  // The whole flight is one click: all checks are made against the destination, and any refusal
  // leaves the unit selected so that another hex can be tried.
  if (!is_friendly_hex(c, col, row)) {
    show_error(14);
    refuse_beep();
    return;
  }
  if (hex_controller(hex_of(13, 14)) != 1 && u->nationality == 1 && hex_owner(t) != 1) {
    data_hooks.bad_click("French units may not leave France while Paris is controlled by an enemy ");
    return;
  }
  if (polish_rule(u, col, row)) {
    refuse_beep();
    return;
  }
  if (front_is_pass(c, land_fronts(t)) && enemy_adjacent_pass_land(c, col, row)) {
    show_error(24);
    return;
  }
  // A minor ally may go wherever minor_ally_hex_ok permits; a minor of any other status is held to
  // hexes it owns.
  if (u->nationality > major_count && u->nationality < nation_count) {
    if (nation_of(u->nationality).status == status_minor_ally) {
      if (!minor_ally_hex_ok(col, row, u->nationality)) {
        data_hooks.bad_click("This is not a valid hex for this minor allied unit");
        return;
      }
    } else if (hex_owner(t) != u->nationality) {
      data_hooks.bad_click("Minor country units cannot leave their country");
      return;
    }
  }
  // A destination with room for 3 more factors refuses a unit of 4, because units are not split
  // here.
  if (air_room(col, row, u->nationality) < factors_of_unit(u)) {
    show_error(15);
    return;
  }
  if (!move_path_exists(c, u->nationality, move_combat_work.from_col, move_combat_work.from_row, col, row, 0)) {
    show_error(16);
    return;
  }
  if (may_enter_enemy_hex(col, row, c)) {
    show_error(17);
    refuse_beep();
    return;
  }
  if ((c == 1 || c == 2) && anglo_french_may_enter(col, row, c) == 0) {
    show_error(12);
    return;
  }
  // Until turn 12 nationalities 1 and 2 may not share a hex. Just the top unit of the destination
  // is examined for this test.
  if (turn_number < 12 && t.units != nullptr) {
    if (u->nationality == 2 && t.units->nationality == 1) {
      show_error(18);
      refuse_beep();
      return;
    }
    if (u->nationality == 1 && t.units->nationality == 2) {
      show_error(19);
      refuse_beep();
      return;
    }
  }
  // 8 is the mark for a staged unit that click_select tests, not a count of hexes flown.
  u->moved = 8;
  u->selected = 0;
  move_unit(u, move_combat_work.from_col, move_combat_work.from_row, col, row);
  move_combat_work.selected_unit = nullptr;
}

// The checks when a unit has used its allowance (or could not pay the next step).
void end_of_move_checks(unit_node* u) {
  // Works on move_col and move_row, so a caller that has just moved the unit has to update them
  // first. The conditions are those click_own_hex applies when a player ends the move early.
  const int col = move_combat_work.move_col;
  const int row = move_combat_work.move_row;
  if (phase == 7 && step == 8 && (hex_of(col, row).marks & 1) == 0) {
    show_error(27);
    refuse_move_back(u);
    return;
  }
  if (allied_anglo_french_refusal(u, col, row)) {
    show_error(12);
    refuse_move_back(u);
    return;
  }
  deselect_at(u, col, row);
}

// "Intervention": a unit not at war with the power may not enter a hex of its enemy.
bool intervention_refused(const unit_node* u, int k, int power) {
  // With power 6, a unit of nation 1 is refused a hex whose controller is at war with 6 while 1 is
  // not. The refusal falls away if 6 is conquered, if 1 is allied with 6, or if the controller is
  // 42.
  const int c = u->nation;
  return c != power && mutually_at_war(k, power) && !mutually_at_war(c, power) &&
         nation_of(power).status != status_conquered && !is_same_or_allied(c, power) && k != 42;
}

void click_ground_move(unit_node* u, int col, int row) {
  const int c = u->nation;
  const bool exploiting = phase == 7 && step == 11;
  int mc = move_combat_work.move_col;
  int mr = move_combat_work.move_row;
  // The first click of an exploitation may jump straight to a hex reached by its attack group. The
  // unit takes over the group's least movement used, and the hex becomes its remembered one.
  // action_state stays 0, so this jump does not count as one of the two steps.
  if (exploiting && u->action_state == 0) {
    int least = 0;
    if (attack_group_moved(col, row, u->mission, least)) {
      u->moved = static_cast<std::int16_t>(least);
      move_unit(u, mc, mr, col, row);
      u->col = static_cast<std::uint8_t>(col);
      u->row = static_cast<std::uint8_t>(row);
      move_combat_work.move_col = col;
      move_combat_work.move_row = row;
      return;
    }
  }
  const int d = direction_to(mc, mr, col, row);
  const hex_record& t = hex_of(col, row);
  // Direction 0 means the clicked hex is not a neighbour. For a person the unit stays selected and
  // is brought into view; on the computer's side it is deselected if the clicked hex is occupied,
  // so that the next click can choose afresh.
  if (d == 0) {
    refuse_beep();
    if (t.units != nullptr) {
      if (human_phasing()) {
        play_ui.show_message("You must first Deselect the previously Selected unit");
        if (!data_hooks.neighbour_wholly_in_view(mc, mr)) data_hooks.make_hex_visible(mc, mr);
      } else {
        u->selected = 0;
        move_combat_work.selected_unit = nullptr;
      }
    }
    return;
  }
  const hex_record& from = hex_of(mc, mr);
  if (!has_side(land_sides(from), d) && !is_crossing_hexside(mc, mr, d)) {
    refuse_beep();
    return;
  }
  const int k = hex_controller(t);
  // Controller 42 is treated as hostile to everyone, so its hexes can be entered without a state
  // of war.
  const bool r_war = k == 42 || mutually_at_war(k, c);
  // Beyond friendly and hostile ground, nations 5 and 6 may also enter hexes held by an Axis minor
  // ally.
  if (!is_friendly_hex(c, col, row) && !r_war && !((c == 5 || c == 6) && is_axis_minor_ally(k))) {
    refuse_beep();
    return;
  }
  if (intervention_refused(u, k, 6)) {
    data_hooks.bad_click("You must DOW Italy to intervene!");
    return;
  }
  const int owner = hex_owner(t);
  if (u->nationality >= 1 && u->nationality <= major_count && intervention_refused(u, k, 4) &&
      nation_of(owner).status != status_conquered) {
    data_hooks.bad_click("You must DOW Russia to intervene!");
    return;
  }
  if (polish_rule(u, col, row)) {
    refuse_beep();
    return;
  }
  // Two hexes matter here: the front is taken from the hex where the unit was picked up, but the
  // adjacent enemy is looked for at its remembered starting hex.
  const int from_fronts = land_fronts(hex_of(move_combat_work.from_col, move_combat_work.from_row));
  if (front_is_pass(c, from_fronts) && is_map_position(u->col, u->row) &&
      enemy_adjacent(hex_controller(hex_of(u->col, u->row)), u->col, u->row, 0)) {
    data_hooks.bad_click("This unit may not move due to pass option");
    return;
  }
  const bool pass_t = front_is_pass(c, land_fronts(t)) != 0;
  if (pass_t && enemy_adjacent_on_pass_front(c, col, row, 0)) {
    data_hooks.bad_click("This unit may not move adjacent to an enemy unit if a front with a pass option");
    return;
  }
  if (u->nationality > major_count && u->nationality < nation_count) {
    if (nation_of(u->nationality).status == status_minor_ally) {
      if (!minor_ally_hex_ok(col, row, u->nationality)) {
        show_error(21);
        refuse_beep();
        return;
      }
    } else if (owner != u->nationality) {
      show_error(22);
      refuse_beep();
      return;
    }
  }
  // On a front under the pass option, enemy-held ground may not be entered at all.
  if (pass_t && r_war) {
    refuse_beep();
    show_error(23);
    return;
  }
  if (!mutually_at_war(5, 4) && (hex_flags(t) & flag_region) != 0 && c == 5 && owner == 16 &&
      nation_of(4).status != status_conquered) {
    show_error(25);
    return;
  }
  // No unit shares a hex with enemy ground units, whatever unit stands on top.
  if (hex_has_enemy_ground(c, col, row) || (u->nationality == 15 && hex_has_enemy_ground(39, col, row))) {
    refuse_beep();
    return;
  }
  // Enemy armor across any of the six sides of the hex being left raises the cost to 3, not just
  // armor across the side being crossed. A unit with allowance 4 that has moved 2 would need 5 and
  // has to stop.
  int cost = 1;
  for (int side = 1; side <= 6; ++side) {
    if (enemy_armor_over_hexside(c, mc, mr, side)) {
      cost = 3;
      break;
    }
  }
  if (u->moved + cost > allowance_of(u)) {
    show_error(26);
    // Being unable to pay ends the move where the unit stands, so that hex must pass the same
    // checks as a completed move.
    end_of_move_checks(u);
    return;
  }
  // Displacement happens before the unit enters. The flag later makes click_select refuse to abort
  // the move.
  if (t.units != nullptr && mutually_at_war(k, c)) {
    if (displace_units_in_hex(col, row)) u->displaced_enemy = 1;
  }
  move_unit_dir_cost(u, mc, mr, d, cost);
  // The entry has to be recorded while the hex still shows its old controller; after
  // take_hex_control the undo would restore the mover's own nation. Exploitation moves are not
  // recorded and so cannot be taken back.
  if (!exploiting) record_entered_hex(col, row, u);
  take_hex_control(c, col, row, &move_combat_work);
  move_combat_work.move_col = col;
  move_combat_work.move_row = row;
  if (exploiting) {
    // Counts the steps of an exploitation: the first makes it 1 and the second 2, which ends the
    // move whatever allowance is left.
    ++u->action_state;
    if (u->action_state >= 2) {
      deselect_at(u, col, row);
      return;
    }
  }
  if (u->moved >= allowance_of(u)) end_of_move_checks(u);
}

}  // namespace

void click_unit_move(int, int col, int row, int) {
  // The buffer kind is tested before any field of move_combat_work is read, because that record is
  // valid only for kind 4.
  if (!is_map_position(col, row) || work_buffer_kind != 4) return;
  unit_node* u = move_combat_work.selected_unit;
  if (u == nullptr) {
    click_select(col, row);
    return;
  }
  // Must be tested before the move functions, since a click on the unit's own hex means that it is
  // done and has no direction.
  if (col == move_combat_work.move_col && row == move_combat_work.move_row) {
    click_own_hex(u, col, row);
    return;
  }
  if (u->kind == kind_air) click_air_move(u, col, row);
  else click_ground_move(u, col, row);
}

// --- The end of the step and the overstack removal ---

int find_overstacked_hex(int& col, int& row) {
  // Gives the first hex in column order and leaves col and row unchanged when there is none. Phase
  // 9 looks at the whole phasing side even within a minor's subturn.
  const int minor = phase != 9 ? subturn_minor() : 0;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      const unit_node* top = hex_of(c, r).units;
      if (top == nullptr) continue;
      bool ours = false;
      for (const unit_node* u = top; u != nullptr && !ours; u = u->next) {
        // One unit of ours anywhere in the stack is enough for the hex to be examined, though the
        // stack limit is then asked for the nation of the top unit.
        ours = minor != 0 ? u->nation == minor : alignment_of(u->nation) == phasing_side;
      }
      if (ours && ground_stack_state(top->nation, c, r) == 2) {
        col = c;
        row = r;
        return 1;
      }
    }
  }
  return 0;
}

void start_overstack_elimination() {
  data_hooks.show_prompt("Select a red-outlined unit to eliminate for being overstacked");
  ai_step_pending = 1;
  push_phase(101, 0);
}

void click_overstack(int, int col, int row, int) {
  if (!is_map_position(col, row)) return;
  unit_node* top = hex_of(col, row).units;
  // A click counts only if the top unit is outlined; other hexes are ignored without a message.
  if (top == nullptr || top->selected == 0) return;
  top->selected = 0;
  eliminate_unit(&hex_of(col, row).units, top);
  ai_step_pending = 1;
  data_hooks.redraw_hex(col, row);
  // All marks are removed before the search, so that only the next overstacked hex found is
  // outlined. The same hex comes up again while it is still over the limit.
  clear_unit_marks();
  int oc = 0;
  int orow = 0;
  if (find_overstacked_hex(oc, orow)) {
    mark_ground_units(oc, orow);
    data_hooks.make_hex_visible(oc, orow);
    ai_step_pending = 1;
    return;
  }
  check_overstack_remaining();
}

void end_ground_air_movement() {
  const bool minor = in_minor_subturn();
  if (!minor) check_eastern_front_garrison(3);
  if (!minor && (nation_of(5).relations[15] & relation_declared_this_turn) != 0 && human_phasing()) {
    play_ui.show_message("The game will end if Germany does not attack Poland");
  }
  // The key is posted before the question is put, so that on the computer's turn the answer is
  // already waiting.
  if (!human_phasing()) play_hooks.post_yes_no_key(1);
  if (!play_ui.ask_yes_no("Have you finished normal ground/air movement?")) return;
  // A unit still in hand is put down where it stands before stacks are counted; the pointer must
  // not survive into the removal, where that unit could be eliminated.
  if (unit_node* u = move_combat_work.selected_unit; u != nullptr) {
    deselect_at(u, move_combat_work.move_col, move_combat_work.move_row);
  }
  int col = 0;
  int row = 0;
  if (find_overstacked_hex(col, row)) {
    mark_ground_units(col, row);
    bool go_on = true;
    if (human_phasing()) go_on = play_ui.ask_yes_no("There are overstacked units that will be removed. Continue?");
    if (!go_on) {
      data_hooks.make_hex_visible(col, row);
      // Declining takes the outlines off again and returns with the step still open, so the player
      // can sort out the stacks by moving.
      unmark_ground_units(col, row);
      return;
    }
    start_overstack_elimination();
    run_overstack_removal();
    quit_flag = 0;
    clear_unit_marks();
  }
  if (!minor) check_eastern_front_garrison(1);
  clear_fortress_change_flags();
  set_phase(7, 0);
  breakthrough_flag = 0;
  if (phasing_side == 2) check_russian_garrison();
  free_combat_record();
  // The old record is freed before the new one takes its place; combat needs an empty record to
  // start from.
  move_combat_work.combat = new_record<combat_record>(38);
  // From here on moves are final. Dropping the entries also removes their pointers to units that
  // later combat may eliminate.
  move_changes.clear();
  clear_unit_missions();
  ai_step_pending = 1;
  set_phase(0, 19);
  start_attrition_choice();
}

// --- Rule queries that read the movement record ---

int anglo_french_ok(int col, int row, int n) {
  // The restriction concerns nations 1 and 2 before turn 12; in every other case the hex is open
  // at once.
  if ((n != 1 && n != 2) || turn_number >= 12) return 1;
  const int partner = n == 1 ? 2 : 1;
  const hex_record& hex = hex_of(col, row);
  if (n == 1 && hex_owner(hex) == 2 && hex_controller(hex) == 2) return 0;
  if (n == 2 && col == 13 && row == 21 && alignment_of(1) == 1) return 0;
  for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
    if (u->nation == partner) return 0;
  }
  // The interception groups are part of the movement record, so they are examined only while the
  // buffer holds one.
  if (work_buffer_kind != 4) return 1;
  auto group_at_hex = [&](const interception_group* g) {
    // A group counts only when its point lies within its target's path. Sharing that path hex with
    // a naval unit of the partner closes the hex, just as a partner's unit standing in it does.
    if (g == nullptr || g->point == no_point || g->target == nullptr || g->point < 0 || g->point >= g->target->length) {
      return false;
    }
    const auto& p = g->target->path[static_cast<std::size_t>(g->point)];
    if (p[0] != col || p[1] != row) return false;
    for (const unit_node* u = g->naval; u != nullptr; u = u->next) {
      if (u->nation == partner) return true;
    }
    return false;
  };
  for (const interception_group* g = move_combat_work.intercept_groups; g != nullptr; g = g->next) {
    if (group_at_hex(g)) return 0;
  }
  return group_at_hex(move_combat_work.current_group) ? 0 : 1;
}

int enemy_minor_adjacent(int n, int col, int row) {
  const hex_record& hex = hex_of(col, row);
  // Both land and crossing sides are followed, so an enemy across a crossing counts as adjacent,
  // while one behind any other side does not.
  const int sides = land_sides(hex) | crossing_sides(hex);
  for (int d = 1; d <= 6; ++d) {
    if (!has_side(sides, d)) continue;
    int c = col;
    int r = row;
    step_hex(c, r, d);
    if (!is_valid_hex(c, r)) continue;
    for (const unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
      const int nn = u->nationality;
      // Nation 15 is also counted as at war whenever 39 is, from either direction.
      const bool counts = nations_at_war(nn, n) || (nn == 15 && nations_at_war(n, 39)) ||
                          (n == 15 && nations_at_war(nn, 39));
      if (!counts) continue;
      // A minor's ground unit has to be able to act against the hex: it must be supplied,
      // permitted to enter, no minor ally, and must not own the hex itself.
      if (u->kind == kind_ground && nn > major_count && nn < nation_count &&
          nation_of(nn).status != status_minor_ally && minor_ally_hex_ok(col, row, nn) &&
          anglo_french_may_enter(col, row, u->nation) && u->supply != supply_unsupplied && hex_owner(hex) != nn) {
        return 1;
      }
    }
  }
  return 0;
}

int armor_may_advance(int col, int row, int tc, int tr, unit_node* node, int use_directions) {
  const combat_record* record = work_buffer_kind == 4 ? move_combat_work.combat : nullptr;
  // A negative target column means the target of the current attack. Without a combat record it
  // stays negative, so no hex on the map can match it.
  if (tc < 0 && record != nullptr) {
    tc = record->col;
    tr = record->row;
  }
  // With no unit given, the top unit of the hex is judged.
  if (node == nullptr && is_map_position(col, row)) node = hex_of(col, row).units;
  if (node == nullptr) return 0;
  bool in_place = col == tc && row == tr;
  if (use_directions != 0 && !in_place && record != nullptr) {
    // Looks from the target outward: the armor is in place in a hex the attack came from, or one
    // step behind such a hex over a land or crossing side. Without use_directions the position is
    // not tested.
    for (int d = 1; d <= 6 && !in_place; ++d) {
      if (!has_side(record->directions, d)) continue;
      int nc = tc;
      int nr = tr;
      step_hex(nc, nr, d);
      if (!is_valid_hex(nc, nr)) continue;
      if (nc == col && nr == row) {
        in_place = true;
        break;
      }
      const int e = direction_to(nc, nr, col, row);
      const hex_record& nh = hex_of(nc, nr);
      if (e != 0 && (has_side(land_sides(nh), e) || has_side(crossing_sides(nh), e))) in_place = true;
    }
  }
  return get_side(node->nation) == phasing_side && (node->mission == 0 || node->mission == mission_landed) &&
                 (in_place || use_directions == 0) && node->used == 0 && node->kind == kind_ground &&
                 ground_class_of(node) == class_armor && node->selected == 0 && node->supply != supply_unsupplied
             ? 1
             : 0;
}

void remove_stray_bridgeheads() {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      // After each removal the hex is scanned again from its new top.
      bool again = true;
      // Eliminating a unit invalidates the walk down the list, so the hex is searched anew until a
      // full pass finds nothing to remove.
      while (again) {
        again = false;
        for (unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
          // A bridgehead stores its side as nationality + 1: nationality 0 belongs to side 1 and
          // nationality 1 to side 2.
          if (u->kind != kind_bridgehead || u->nationality + 1 != phasing_side) continue;
          const int k = hex_controller(hex_of(c, r));
          // A bridgehead qualifies when it is far from the enemy or when the hex is held by the
          // other side. It is then removed only if the hex is in supply for its controller, so one
          // that supply may still depend on stays.
          if (!(bridgehead_far_from_enemy(c, r) || get_side(k) != u->nationality + 1)) continue;
          if (hex_in_supply(c, r, k, k) != 1) continue;
          data_hooks.make_hex_visible(c, r);
          if (human_phasing()) {
            play_ui.show_message("Bridgehead is not within four hexes of an enemy, and is not being used for supply.");
          }
          // The unit is raised to the top because the elimination that follows addresses it by
          // position 1 and not by pointer.
          bring_unit_to_top(u, c, r);
          eliminate_unit_at(&hex_of(c, r).units, 1);
          data_hooks.redraw_hex(c, r);
          again = true;
          break;
        }
      }
    }
  }
}

}  // namespace game
