// The combat phase's step machine.
#include "combat/attack.h"
#include "combat/attrition.h"
#include "combat/combat_steps.h"

#include "combat/air_missions.h"
#include "combat/airdrops.h"
#include "combat/hooks.h"
#include "combat/land_combat.h"
#include "combat/movement.h"
#include "combat/naval_air_combat.h"
#include "combat/naval_missions.h"
#include "combat/state.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/memory.h"
#include "data/messages.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "data/teardown.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "play/diplomacy.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/redeploy.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/turn_end.h"
#include "play/ui_calls.h"
#include "play/victory.h"
#include "play/war.h"

namespace game {

namespace {

// Drives the combat phase as a step machine: set_phase stores the step, and a Done routine closes
// the work of its step and opens the next. The path runs from the first attrition choice (19)
// through missions and air support (1, 6, 4, 5, 7), transport, airdrops and normal combat (10),
// then exploitation (11 to 18) after a breakthrough, to the remaining attrition (20) and
// construction. With no Offensive option, 19 goes straight to 20. The routines share
// move_combat_work, whose selections, attack record and interception side must be settled before
// the step changes.
hex_record& hex_at(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

nation_record& nation_of(int n) { return nation_table[static_cast<std::size_t>(n)]; }

// Nation 0 and numbers outside the table give 0, so callers can compare the result without
// checking the range first.
int alignment_of(int n) { return n > 0 && n < nation_count ? nation_of(n).setup_order : 0; }

// Side numbers 1 and 2 double as bits of computer_sides. With computer_sides 2, side 2 gives 2 & 2
// = 2 and is not human, while side 1 gives 0 and is.
bool phasing_is_human() { return (computer_sides & phasing_side) == 0; }

// Meaningful only during a minor's sub-turn; callers test in_minor_subturn first, since
// minor_index picks the list entry unchecked.
int subturn_nation() {
  return move_combat_work.minor_list[static_cast<std::size_t>(move_combat_work.minor_index)];
}

bool has_offensive_option(int nation) {
  for (std::uint8_t option : nation_of(nation).front_options) {
    if (option == option_offensive) return true;
  }
  return false;
}

// The phasing side (or the sub-turn nation) has an Offensive front option somewhere.
bool offensive_option_found() {
  if (in_minor_subturn()) return has_offensive_option(subturn_nation());
  const int axis[] = {5, 6};
  const int allies[] = {1, 2, 3, 4};
  if (phasing_side == 2) {
    for (int n : axis) {
      if (has_offensive_option(n)) return true;
    }
  } else {
    for (int n : allies) {
      if (has_offensive_option(n)) return true;
    }
  }
  return false;
}

// Shows the turn indicator of the other side without changing who is phasing.
void show_other_side_indicator() {
  // phasing_side is swapped only for the drawing call and must be put back, because the rules read
  // the same global.
  const std::int32_t saved = phasing_side;
  phasing_side = other_side(saved);
  show_turn_indicator(199);
  phasing_side = saved;
}

// The Germany-Poland rule: a declaration on Poland not followed by an attack ends the game.
[[noreturn]] void end_game_for_poland() {
  if (phasing_is_human()) play_ui.show_message("The game will end because Germany has not attacked Poland");
  show_game_over(3);
  data_hooks.restore_video_mode();
  free_all_game_data();
  data_hooks.free_screen_buffers();
  platform::console_print("Exiting Ironvale...\n");
  platform::process_exit(0);
}

// Declarations of this turn not followed by an attack are revoked; the per-turn marks go.
void revoke_unrealised_declarations() {
  // Works from the relation_declared_this_turn marks still set at the end of combat;
  // credit_mission_attacks has already cleared one that a mission satisfied.
  if (phasing_side == 1) clear_entered_dow_marks();
  for (int i = 1; i <= major_count; ++i) {
    for (int j = 1; j < nation_count; ++j) {
      if ((nation_of(i).relations[static_cast<std::size_t>(j)] & relation_declared_this_turn) == 0) continue;
      // Tested before the presence check, so units standing in the country do not prevent this
      // ending, and the call does not return.
      if (i == 5 && j == 15) end_game_for_poland();
      if (is_present_in_country(i, j) == 0) {
        cancel_dow(i, j);
        if (nation_of(j).status == status_conquered) {
          nation_of(j).status = status_normal;
          nation_of(j).controller = 0;
        }
      }
    }
  }
  // The marks go only after the loop above has read them, and for minors as well as majors. The
  // cast keeps the complement within the eight bits of a relation.
  constexpr auto per_turn = static_cast<std::uint8_t>(relation_declared_this_turn | relation_secondary_war);
  for (int i = 1; i < nation_count; ++i) {
    for (int j = 1; j < nation_count; ++j) {
      nation_of(i).relations[static_cast<std::size_t>(j)] &= static_cast<std::uint8_t>(~per_turn);
    }
  }
}

// 255 means no hex, which users of the record catch with is_valid_hex. The unit, advanced and
// invasion_state are left alone, so a caller that needs them cleared does it itself.
void reset_attack_fields(combat_record& c) {
  c.col = c.row = 255;
  c.directions = 0;
  c.resolved = 0;
  c.breakthrough_stage = 0;
  c.casualties_pending = 0;
  c.armor_count = 0;
}

}  // namespace

// The redraw uses the hex held in the record, so call this before the attack fields are reset to
// 255. With no record or no unit it does nothing.
void deselect_mission_unit() {
  combat_record* c = move_combat_work.combat;
  if (c == nullptr || c->unit == nullptr) return;
  c->unit->selected = 0;
  c->unit = nullptr;
  if (is_valid_hex(c->col, c->row) != 0) data_hooks.redraw_hex(c->col, c->row);
}

void credit_mission_attacks() {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
        if (u->mission != mission_counter_air && u->mission != mission_ground_support &&
            u->mission != mission_invasion) {
          continue;
        }
        auto& relations = nation_of(u->nationality).relations;
        // Starts again from the top of the stack, so the unit declared on may lie above or below
        // the one on the mission.
        for (const unit_node* v = hex_at(col, row).units; v != nullptr; v = v->next) {
          if ((relations[v->nationality] & relation_declared_this_turn) != 0) {
            relations[v->nationality] &= static_cast<std::uint8_t>(~relation_declared_this_turn);
            // Leaves all four loops: one call clears at most one mark.
            return;
          }
        }
      }
    }
  }
}

void continue_combat_phase() {
  clear_attacked_marks();
  if (step == 19) {
    attrition_fronts_now = move_combat_work.front_mask;
    if (offensive_option_found()) {
      if (move_combat_work.combat != nullptr) move_combat_work.combat->unit = nullptr;
      reset_move_selection();
      // The pointer is dropped before free_fleet_moves runs, so the record does not keep the
      // address of a freed move.
      move_combat_work.fleet_move = nullptr;
      move_combat_work.selected_unit = nullptr;
      // Movement's records are done with: freed rather than dropped.
      free_fleet_moves();
      free_interception_groups();
      move_combat_work.intercept_side = 0;
      set_phase(phase_combat, 1);
      show_mess_line(44);
    } else {
      // Step 20 must be set before the choice starts. If there is no entry to resolve, the phase
      // comes back into this routine, which has to find 20 rather than 19.
      ai_step_pending = 1;
      set_phase(phase_combat, 20);
      start_attrition_choice();
    }
    // Needed because step may be 20 by now: falling through would end the combat phase a second
    // time or too early.
    return;
  }
  if (step != 20) return;
  // Skipped in a minor's sub-turn. Revoking comes before check_conquests because it can set a
  // conquered nation back to normal.
  if (!in_minor_subturn()) revoke_unrealised_declarations();
  check_conquests();
  eliminate_stray_ground_support(0);
  // The moves and interceptions of the phase (an interceptor's own move outlives its
  // group) serve nothing more; the next fleet movement starts from an empty record.
  free_fleet_moves();
  free_interception_groups();
  start_build_phase();
}

void end_offensive_missions() {
  move_combat_work_record& w = move_combat_work;
  // An unfinished naval mission is closed first; a nonzero result keeps the player in this step.
  if ((w.selected_unit != nullptr || w.fleet_move != nullptr) && finish_naval_mission() != 0) return;
  credit_mission_attacks();
  deselect_mission_unit();
  // Credit and deselection have already happened by now, so answering no keeps the step but not
  // the selection.
  if (!play_ui.ask_yes_no("Have you designated all air/naval units for Offensive Missions? (other than DAS Interception)")) {
    show_mess_line(44);
    return;
  }
  // Step 6 lasts only while the counter-air missions are resolved; the next player input comes in
  // step 4. Steps 7, 15 and 16 are set before the same call in the later routines.
  set_phase(phase_combat, 6);
  resolve_counter_air_missions();
  set_phase(phase_combat, 4);
  data_hooks.show_prompt("Defender: Select air unit for DAS or Select an enemy fleet to Intercept");
  // In a sub-turn the intercepting side comes from the minor's alignment, 5 giving side 2 and
  // others side 1. Otherwise it is the side not phasing.
  if (in_minor_subturn()) {
    const int nation = subturn_nation();
    if (alignment_of(nation) == 5) {
      const std::int32_t saved = phasing_side;
      phasing_side = 2;
      show_turn_indicator(nation);
      phasing_side = saved;
      w.intercept_side = 2;
    } else {
      show_turn_indicator(nation);
      w.intercept_side = 1;
    }
  } else {
    w.intercept_side = other_side(phasing_side);
    show_other_side_indicator();
  }
  w.current_group = nullptr;
  w.intercept_done = 0;
}

void end_das_step() {
  move_combat_work_record& w = move_combat_work;
  // While a group is being formed, Done closes that group and the step stays; a further Done
  // closes the step.
  if (w.current_group != nullptr) {
    end_interception();
    return;
  }
  deselect_mission_unit();
  set_phase(phase_combat, 5);
  data_hooks.show_prompt("Attacker: Select an air unit to Intercept DAS or an enemy fleet to Counter-Intercept");
  w.intercept_done = 0;
  if (!in_minor_subturn()) {
    w.intercept_side = phasing_side;
    show_turn_indicator(199);
  } else {
    w.intercept_side = alignment_of(subturn_nation()) == 5 ? 2 : 1;
  }
  w.current_group = nullptr;
}

void end_counter_das_step() {
  move_combat_work_record& w = move_combat_work;
  if (w.current_group != nullptr) {
    end_interception();
    return;
  }
  deselect_mission_unit();
  set_phase(phase_combat, 7);
  resolve_counter_air_missions();
  // intercept_done was zeroed on entry to step 5, so a nonzero value was set during that step. It
  // sends the groups to step 21 instead of resolving them at once.
  if (w.intercept_groups != nullptr && w.intercept_done != 0) {
    start_naval_interception_step();
    return;
  }
  if (w.intercept_groups != nullptr) resolve_interceptions();
  // The interceptions of this phase are over: the marks that kept fleets of a port from
  // intercepting another target go, as when the naval interception step ends.
  mark_port_fleets(199, 0);
  start_transport_moves();
}

void start_naval_interception_step() {
  move_combat_work_record& w = move_combat_work;
  set_phase(phase_combat, 21);
  // The choice returns to the other side: with side 1 phasing, intercept_side is 2 in step 4, 1 in
  // step 5 and 2 again here.
  if (!in_minor_subturn()) w.intercept_side = other_side(phasing_side);
  else w.intercept_side = alignment_of(subturn_nation()) == 5 ? 2 : 1;
  w.intercept_done = 0;
  w.current_group = nullptr;
  // The intercepting side's turn indicator and the force panel.
  show_counter_interception_prompt();
  play_ui.draw_window(4);
  data_hooks.show_prompt("Select a Unit to be Intercepted");
}

void end_transport_moves() {
  // Done of step 8 leads back to the missions of step 1; the overstack check and the airdrops
  // belong to the other path.
  if (step == 8) {
    move_combat_work.selected_unit = nullptr;
    clear_unit_marks();
    set_phase(phase_combat, 1);
    data_hooks.show_prompt("Select ground/air unit(s) in marked port hexes to join Transport fleet(s)");
    return;
  }
  clear_unit_marks();
  int col = 0, row = 0;
  if (find_overstacked_hex(col, row) != 0) {
    mark_ground_units(col, row);
    // Only a human is asked. On no, the hex is brought into view, its marks go and the step stays,
    // so the stack can still be changed.
    if (phasing_is_human() && !play_ui.ask_yes_no("There are overstacked units that will be removed. Continue?")) {
      data_hooks.make_hex_visible(col, row);
      unmark_ground_units(col, row);
      return;
    }
  }
  // Searches again because the block above only asks and removes nothing; a computer side arrives
  // here without a question.
  if (find_overstacked_hex(col, row) != 0) {
    mark_ground_units(col, row);
    data_hooks.make_hex_visible(col, row);
    start_overstack_elimination();
    run_overstack_removal();
    quit_flag = 0;
    platform::mouse_set_visible(false);
    clear_unit_marks();
    platform::mouse_set_visible(true);
  }
  if (combat_hooks.side_has_airborne_units() != 0) {
    start_airdrop_step();
  } else {
    // With no airborne units the airdrop step is set and closed at once, as if Done had been
    // pressed. The step number comes first: the same routine is called with 17 in
    // end_exploit_counter_das.
    set_phase(phase_combat, 9);
    end_airdrop_step();
  }
  clear_waiting_transported();
}

void reset_attack_record() {
  combat_record* c = move_combat_work.combat;
  if (c == nullptr) return;
  reset_attack_fields(*c);
  c->advanced = 0;
  move_combat_work.mission_code = 0;
}

void start_normal_combat() {
  clear_attacked_marks();
  set_phase(phase_combat, 10);
  play_ui.draw_window(4);
  data_hooks.show_prompt("Select a hex to attack, or press Done");
  reset_attack_record();
  move_combat_work.attack_number = 1;
  // Cleared once for the whole step. reset_attack_record leaves it alone, so it survives from one
  // attack to the next.
  if (move_combat_work.combat != nullptr) move_combat_work.combat->invasion_state = 0;
}

void end_normal_combat() {
  if (breakthrough_flag != 0) {
    set_phase(phase_combat, 11);
    data_hooks.show_prompt("Select and move an Exploiting armor unit");
    play_ui.draw_window(4);
    // Strays are removed before the remaining ground support is sent back. On the path without a
    // breakthrough, continue_combat_phase removes them at the end of step 20.
    eliminate_stray_ground_support(0);
    return_all_ground_support();
    reset_attack_record();
    return;
  }
  return_all_ground_support();
  set_phase(phase_combat, 20);
  start_attrition_choice();
}

void finish_attack(int cancel, int offer_bridgehead) {
  combat_record* c = move_combat_work.combat;
  if (c == nullptr) return;
  // Copied so the calls below keep the hex whatever happens to the record, which ends at 255.
  const int col = c->col, row = c->row;
  if (is_valid_hex(col, row) != 0) {
    if (cancel != 0) {
      hex_at(col, row).marks &= static_cast<std::uint8_t>(~1);
      data_hooks.redraw_hex(col, row);
      release_attackers(col, row, 0);
    } else {
      release_attackers(col, row, 1);
      return_ground_support(col, row);
      // While bit 0 is set, nearest_air_base and nearest_naval_port refuse this hex as a refuge.
      // It is cleared before the hex is secured.
      hex_at(col, row).marks &= static_cast<std::uint8_t>(~1);
      data_hooks.redraw_hex(col, row);
      if (offer_bridgehead != 0) secure_attacked_hex(col, row);
    }
  }
  reset_attack_record();
}

void end_exploit_movement() {
  if (phasing_is_human() && !play_ui.ask_yes_no("Have you finished all Exploitation Movement?")) return;
  move_combat_work_record& w = move_combat_work;
  if (is_valid_hex(w.move_col, w.move_row) != 0) {
    // The stack is deselected while move_col and move_row still name it; they become 255 just
    // below.
    for (unit_node* u = hex_at(w.move_col, w.move_row).units; u != nullptr; u = u->next) u->selected = 0;
    data_hooks.redraw_hex(w.move_col, w.move_row);
  }
  w.selected_unit = nullptr;
  w.move_col = w.move_row = 255;
  set_phase(phase_combat, 12);
  show_mess_line(15);
}

void end_exploit_missions() {
  deselect_mission_unit();
  set_phase(phase_combat, 15);
  resolve_counter_air_missions();
  set_phase(phase_combat, 13);
  show_mess_line(16);
}

void end_exploit_das() {
  deselect_mission_unit();
  set_phase(phase_combat, 14);
  show_mess_line(17);
}

void end_exploit_counter_das() {
  deselect_mission_unit();
  set_phase(phase_combat, 16);
  resolve_counter_air_missions();
  if (combat_hooks.side_has_airborne_units() != 0) {
    start_exploit_airdrop();
  } else {
    set_phase(phase_combat, 17);
    end_airdrop_step();
  }
}

void start_exploit_combat() {
  set_phase(phase_combat, 18);
  show_mess_line(18);
  // Clears less than reset_attack_record: advanced and mission_code keep their values here.
  if (move_combat_work.combat != nullptr) reset_attack_fields(*move_combat_work.combat);
  play_ui.draw_window(4);
}

}  // namespace game
