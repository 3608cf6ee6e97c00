// End of the player turn and of the game turn, and the BRP figures every step shows.
#include "play/turn_end.h"

#include <cstdio>

#include "data/brp_books.h"
#include "data/file_hooks.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/hooks.h"
#include "data/rules.h"
#include "data/save_game.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/front_options.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/redeploy.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/supply.h"
#include "play/ui_calls.h"
#include "play/victory.h"
#include "play/war.h"
#include "play/year_start.h"
#include "ui/event_loop.h"
#include "ui/screen_services.h"
#include "ui/state.h"

namespace game {

namespace {

nation_record& nation_at(int n) { return nation_table[static_cast<std::size_t>(n)]; }

bool conquered(int n) { return nation_at(n).status == status_conquered; }

// The relation is stored once for each direction, so a change meant for both nations needs two
// writes, as in set_both.
std::uint8_t& rel(int from, int to) {
  return nation_at(from).relations[static_cast<std::size_t>(to)];
}

void message(const char* text) { play_ui.show_message(text); }

// The hex's flags say it may hold an airborne unit at the start of a turn.
constexpr std::uint32_t airborne_base_places = terrain_capital | terrain_objective | terrain_port |
                                               terrain_city | terrain_dual_city | terrain_dual_port;

// The fortress needs Soviet control plus either a land link or a supplied port; the port is tested
// only if the link fails. Hex and message change only when the fortress state and this result
// disagree, so nothing is announced on turns without a change.
void sevastopol_rule() {
  hex_record& hex = hex_map[sevastopol_col][sevastopol_row];
  const bool fortress = hex_landform(hex) == landform_fortress;
  const bool soviet = hex_controller(hex) == 4 &&
                      (sevastopol_land_link() != 0 || sevastopol_port_supplied() != 0);
  if (fortress && !soviet) {
    set_hex_landform(hex, landform_clear);
    message("Sevastopol has lost its fortress status.");
    data_hooks.redraw_hex(sevastopol_col, sevastopol_row);
  } else if (soviet && !fortress) {
    set_hex_landform(hex, landform_fortress);
    message("Sevastopol has regained its fortress status.");
    data_hooks.redraw_hex(sevastopol_col, sevastopol_row);
  }
}

void recapture_warnings() {
  const char* side = phasing_side == 2 ? "Axis" : "Allies";
  for (int n = 1; n <= major_count; ++n) {
    if (nation_at(n).status != status_capital_lost) continue;
    // Side 2 is warned about nations 5 and 6, the other side about 1 to 3. Nation 4 gets no
    // warning here.
    const bool ours = phasing_side == 2 ? (n == 5 || n == 6) : (n >= 1 && n <= 3);
    if (!ours) continue;
    play_ui.play_sound("warning.raw");
    char text[120];
    std::snprintf(text, sizeof text, "The %s must recapture %s this turn or %s will fall", side,
                  capital_city_name(n), nation_name(n));
    message(text);
  }
  for (int n = 7; n < nation_count; ++n) {
    const int protector = minor_protector[static_cast<std::size_t>(n)];
    const int state = minor_recapture_state[static_cast<std::size_t>(n)];
    // The protector's number is range-checked before it is used as an index. Only minors protected
    // by a nation of the phasing side are reported, and only while that protector is not conquered
    // and the recapture state is 2 or 3.
    if (protector < 1 || protector >= nation_count || get_side(protector) != phasing_side) continue;
    if (conquered(protector) || (state != 2 && state != 3)) continue;
    char text[120];
    std::snprintf(text, sizeof text, "The %s must recapture %s this turn or lose %d BRPs",
                  phasing_side == 2 ? "Axis" : "Allies", nation_name(n), nation_at(n).brp_base);
    message(text);
  }
}

// Copies the relations of `from` to the United States, both ways, for every nation.
void take_relations_of(int from) {
  for (int n = 0; n < nation_count; ++n) {
    // When n equals `from`, the entry between the two nations takes the value `from` holds towards
    // itself. us_enters_war therefore sets the relation of nations 2 and 3 again afterwards.
    rel(3, n) = rel(from, n);
    rel(n, 3) = rel(n, from);
  }
}

// The whole entry is replaced, so flag bits it held besides the relation itself are lost.
void set_both(int a, int b, std::uint8_t value) {
  rel(a, b) = value;
  rel(b, a) = value;
}

// A land neighbour of the hex is held by a nation at war with its controller.
bool contested_by_land(int col, int row) {
  // Only land sides are followed; an enemy across a crossing does not count.
  const int holder = hex_controller(hex_map[col][row]);
  const int sides = land_sides(hex_map[col][row]);
  for (int d = 1; d <= 6; ++d) {
    if (!has_side(sides, d)) continue;
    int c = col;
    int r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) == 0) continue;
    if (mutually_at_war(holder, hex_controller(hex_map[c][r]))) return true;
  }
  return false;
}

// Each call moves the repair one step, and none while an enemy holds a land neighbour. Alignment 1
// goes 0, 4, 3, 1 and alignment 2 goes 0, -1, -2, 2, so a full repair takes three game turns. The
// else chain matters: separate tests would run through all the steps at once. A state belonging to
// the other side's chain is left as it is.
void suez_repair() {
  const int holder = hex_controller(hex_map[suez_col][suez_row]);
  if (contested_by_land(suez_col, suez_row)) return;
  const int alignment = nation_at(holder).setup_order;
  if (alignment == 1) {
    if (suez_state == 0) suez_state = 4;
    else if (suez_state == 4) suez_state = 3;
    else if (suez_state == 3) suez_state = 1;
  } else if (alignment == 2) {
    if (suez_state == 0) suez_state = -1;
    else if (suez_state == -1) suez_state = -2;
    else if (suez_state == -2) suez_state = 2;
  }
}

// turn_number must already be the new turn, because only sets whose arrival turn equals it are
// added. A conquered nation still receives its units, but without a message.
void add_due_pool_additions() {
  for (int n = 1; n <= major_count; ++n) {
    for (int set = 0; set < pool_set_count; ++set) {
      if (pool_additions[static_cast<std::size_t>(n)][static_cast<std::size_t>(set)].arrival_turn != turn_number) {
        continue;
      }
      add_pool_addition(n, set);
      if (conquered(n)) continue;
      char text[80];
      std::snprintf(text, sizeof text, "%s has new units in force pool", nation_name(n));
      message(text);
    }
  }
}

// The resolution runs on turn 25 alone, before the losses are read, so its results can count in
// the same call.
void strategic_warfare_losses() {
  if (turn_number == 25) resolve_strategic_warfare();
  for (int n = 1; n <= major_count; ++n) {
    if (n == 6 || conquered(n)) continue;
    // Nation 3 bears losses only while it is allied with nation 2.
    if (n == 3 && (rel(3, 2) & relation_mask) != relation_allied) continue;
    // The loss table starts at nation 1, hence the index one lower than the nation number.
    const int loss = sw_brp_loss[static_cast<std::size_t>(n - 1)];
    if (loss <= 0) continue;
    char text[80];
    std::snprintf(text, sizeof text, "%s losses %d brps due to Strategic Warfare", nation_name(n), loss);
    message(text);
    // The total never drops below zero: 20 BRPs with a loss of 25 leave 0.
    const int left = nation_at(n).brp_total - loss;
    set_brps(n, left < 1 ? 0 : left, brp_cause::sw_loss);
  }
}

// The skip flag works once: it suppresses this question and is cleared, so the next player turn
// asks again.
void save_question() {
  if (skip_save_prompt != 0) {
    skip_save_prompt = 0;
    return;
  }
  // With the computer on both sides nobody could answer.
  if (computer_sides == 3) return;
  if (play_ui.ask_yes_no("Do you wish to save the game?")) save_game();
}

// A minor country's sub-turn has ended: the next one, or the side's own voluntary destruction.
void end_minor_subturn() {
  // The index moves on first. With three minors, index 2 becomes 3 after the last one, which
  // equals the count and hands the turn back to the side itself.
  ++move_combat_work.minor_index;
  if (move_combat_work.minor_index >= move_combat_work.minor_count) {
    set_work_buffer(0);
    load_side_turn_indicator(phasing_side);
    // The payment sits in the branch taken after the last minor, so it is made once and not for
    // every sub-turn.
    if (scenario == 2 && turn_number == 12 && phasing_side == 1) {
      message("The U.S. pays 35 brps to enter the war");
      add_brps(3, -35, brp_cause::us_entry);
    }
    set_phase(phase_player_turn, 4);
    start_voluntary_destruction();
    return;
  }
  load_side_turn_indicator(move_combat_work.minor_list[static_cast<std::size_t>(move_combat_work.minor_index)]);
  set_phase(phase_movement, 1);
  play_hooks.start_fleet_movement();
}

// Cleanup belongs to the turn that ends, so it comes before the counter goes up; everything after
// the increment compares with the new turn.
void end_game_turn() {
  end_game_turn_cleanup();
  mark_unbased_airborne();
  ++turn_number;
  play_ui.draw_window(calendar_window);
  if (turn_number == 12) us_enters_war();
  // The flag makes the announcement a single event. Testing for turn 10 or later, not exactly 10,
  // lets it come later if the two nations are at war when turn 10 starts.
  if (turn_number >= 10 && ussr_may_declare == 0 && !mutually_at_war(5, 4)) {
    ussr_may_declare = 1;
    message("Russia may declare war on Germany");
    play_ui.play_sound("russia.raw");
  }
  add_due_pool_additions();
  // Every fourth turn opens a year and goes through run_year_start in place of the ordinary start
  // below. Turn 20 gives 20 / 4 = 5 and sets the 1944 fortresses. Strategic warfare losses are
  // skipped on these turns, so turn 28 takes none here while turn 29 does.
  if (turn_number % 4 == 0) {
    run_year_start();
    if (turn_number / 4 == 5) file_hooks.set_1944_fortresses();
    return;
  }
  if (turn_number > 24) strategic_warfare_losses();
  start_game_turn();
  draw_player_turn_number();
}

}  // namespace

const char* capital_city_name(int nation) {
  switch (nation) {
    case 1: return "Paris";
    case 2: return "London";
    case 4: return "Moscow";
    case 5: return "Berlin";
    case 6: return "Rome";
    default: return "its capital";
  }
}

// The targets are column 50 in even rows and 49 in odd ones, for rows 0 to 25. Each is a separate
// search, and the first safe path found ends the loop.
int sevastopol_land_link() {
  for (int row = 0; row <= 25; ++row) {
    const int col = row % 2 == 0 ? 50 : 49;
    if (has_safe_path_between(sevastopol_col, sevastopol_row, col, row, 4, 4) != 0) return 1;
  }
  return 0;
}

// A port counts only if nation 4 controls it and it is in supply without the special sources, so a
// source that needs no path cannot qualify it.
int sevastopol_port_supplied() {
  static constexpr int ports[4][2] = {{38, 23}, {30, 19}, {30, 22}, {29, 25}};
  for (const auto& p : ports) {
    if (hex_controller(hex_map[p[0]][p[1]]) == 4 && hex_in_supply(p[0], p[1], 4, 4) != 0) return 1;
  }
  return 0;
}

// The mark is worked out anew in both directions, so a unit that has gained a base loses it. It
// depends on where units and airbases stand now, which is why it is run again at several points of
// the turn. Other units keep their mark.
void mark_unbased_airborne() {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      const hex_record& hex = hex_map[col][row];
      for (unit_node* u = hex.units; u != nullptr; u = u->next) {
        if (u->kind != kind_ground || u->type_rec == nullptr || u->type_rec->ground_class != class_airborne) {
          continue;
        }
        const bool based = hex_has_airbase(col, row, u->nationality) != 0 || (hex.terrain & airborne_base_places) != 0;
        u->mark = based ? 0 : 1;
      }
    }
  }
}

// Ownership and control both pass to nation 39 before stranded units are removed, so the removal
// sees the hex in its new hands.
void cede_east_europe() {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      hex_record& hex = hex_map[col][row];
      if ((hex_flags(hex) & flag_region) == 0) continue;
      set_hex_owner(hex, 39);
      set_hex_controller(hex, 39);
      play_hooks.remove_stranded_in_hex(col, row);
      data_hooks.redraw_hex(col, row);
    }
  }
}

void start_player_turn() {
  mark_unbased_airborne();
  if (sevastopol_fortress != 0) sevastopol_rule();
  recapture_warnings();
  // Scenario 3 leaves here for its set-up, so the control snapshot and the declaration-of-war step
  // below are not reached by this call.
  if (scenario == 3) {
    set_work_buffer(0);
    set_phase(0, 2);
    set_up_forces();
    return;
  }
  draw_player_turn_number();
  set_phase(0, 1);
  snapshot_hex_control();
  mark_unbased_airborne();
  start_dow_step();
}

void end_player_turn() {
  snapshot_hex_control();
  mark_unbased_airborne();
  // A minor's sub-turn ends without any of the bookkeeping below, which belongs to the side's
  // whole turn.
  if (in_minor_subturn()) {
    end_minor_subturn();
    return;
  }
  if (turn_number == 2 && phasing_side == 2) {
    cede_east_europe();
    check_eastern_front_garrison(0);
  }
  phase_title = "END PLAYER-TURN";
  play_ui.draw_window(11);
  save_question();
  last_player_side = phasing_side;
  // Spending is counted per player turn, so spendable_brps starts again from the full limit.
  for (int n = 1; n <= major_count; ++n) nation_at(n).spent = 0;
  if (scenario == 4 && turn_number == 19 && phasing_side != initiative_side) check_axis_objective_flag();
  // The initiative side moves first. When it finishes, the other side takes its turn; when that
  // one finishes, the game turn is over. With initiative 2, side 2 ending leads to side 1, and
  // side 1 ending leads to end_game_turn.
  if (phasing_side == initiative_side) {
    phasing_side = other_side(phasing_side);
    set_phase(phase_player_turn, 0);
    load_side_turn_indicator(phasing_side);
    start_player_turn();
    draw_player_turn_number();
    return;
  }
  end_game_turn();
}

void end_game_turn_cleanup() {
  for (int n = 1; n < nation_count; ++n) {
    for (int j = 1; j <= 7; ++j) {
      // Only the two flags that last a single turn are removed; the relation itself stays.
      rel(n, j) = static_cast<std::uint8_t>(rel(n, j) & ~(relation_declared_this_turn | relation_secondary_war));
    }
  }
  suez_repair();
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      hex_record& hex = hex_map[col][row];
      bool changed = (hex_flags(hex) & flag_conquered) != 0;
      set_hex_flags(hex, hex_flags(hex) & ~flag_conquered);
      for (unit_node* u = hex.units; u != nullptr; u = u->next) {
        if (u->kind == kind_naval) u->supply_left = 0;
        // The else lets a unit advance one state per game turn: first becomes second at this
        // cleanup and supplied at the next. Two separate tests would restore it at once.
        if (u->supply == supply_combat_first) u->supply = supply_combat_second;
        else if (u->supply == supply_combat_second) u->supply = supply_supplied;
        u->mission = 0;
        u->displaced_enemy = 0;
        if (u->used != 0 || u->moved != 0) {
          u->used = 0;
          u->moved = 0;
          changed = true;
        }
      }
      if (changed) data_hooks.redraw_hex(col, row);
    }
  }
}

// The order matters: relations are first copied from nation 2, or from its replacement if it is
// conquered, and the fixed wars and alliances are then written over the copy.
void us_enters_war() {
  place_us_box_units();
  play_ui.play_sound("us.raw");
  message("The United States Declares War on the Axis");
  nation_record& us = nation_at(3);
  us.air_left = 0;
  us.naval_left = 0;
  // lead_nation considers nation 3 only once this value is 1, and alignment tests count it with
  // side 1 from then on.
  us.setup_order = 1;
  take_relations_of(2);
  // With Britain conquered the United States stands with France, or with the U.S.S.R. when
  // France is gone too; either only while it is at war with Germany.
  if (conquered(2)) {
    // These comparisons use no relation_mask, so any extra bit in the entry makes them fail.
    // end_game_turn runs its cleanup first, which drops the declared-this-turn and secondary-war
    // bits.
    if (!conquered(1) && rel(1, 5) == relation_at_war) {
      take_relations_of(1);
    } else if (conquered(1) && !conquered(4) && rel(4, 5) == relation_at_war) {
      take_relations_of(4);
    }
  }
  set_both(3, 5, relation_at_war);
  set_both(2, 3, relation_allied);
  if (rel(4, 5) == relation_at_war) set_both(3, 4, relation_allied);
  if (rel(40, 5) == relation_allied) set_both(3, 40, relation_at_war);
  rel(3, 5) |= relation_at_war;
  rel(5, 3) |= relation_at_war;
  rel(3, 2) |= relation_allied;
  rel(2, 3) |= relation_allied;
}

// Side 2 is led by nation 5, or by 6 once 5 is conquered. Otherwise the unconquered nation with
// the highest BRP total leads. Equal totals go to the higher number: nations 1 and 2 with 60 each
// give 2. If nobody qualifies the answer is 2.
int lead_nation(int side) {
  if (side == 2) return conquered(5) ? 6 : 5;
  int lead = 0;
  int most = 0;
  for (int n : {1, 2, 3, 4}) {
    if (conquered(n) || (n == 3 && nation_at(3).setup_order != 1)) continue;
    if (lead == 0 || nation_at(n).brp_total >= most) {
      lead = n;
      most = nation_at(n).brp_total;
    }
  }
  return lead != 0 ? lead : 2;
}

// The value 199 stands for the phasing side's lead nation, not for a nation number.
void show_turn_indicator(int nation) {
  load_nation_turn_indicator(nation == 199 ? lead_nation(phasing_side) : nation);
}

// A minor draws on its controller's BRPs and has none without a major controller. The result is
// the smaller of what is left and what the limit still allows: with a limit of 60 and 20 spent, a
// total of 50 gives 40, but a total of 30 gives 30.
int spendable_brps(int nation) {
  if (nation < 1 || nation >= nation_count) return 0;
  const nation_record* n = &nation_table[static_cast<std::size_t>(nation)];
  if (nation > major_count) {
    if (n->controller < 1 || n->controller > major_count) return 0;
    n = &nation_table[n->controller];
  }
  if (n->brp_total + n->spent < n->spending_limit) return n->brp_total;
  return n->spending_limit - n->spent;
}

// Units are picked by nationality, whoever controls them now. Both the map and the nation's own
// slots are covered, so units not on the map change hands too.
void set_units_controller(int nation, int controller) {
  const auto take = [&](unit_node* list) {
    for (unit_node* u = list; u != nullptr; u = u->next) {
      if (u->nationality == nation) u->nation = static_cast<std::uint8_t>(controller);
    }
  };
  for (auto& column : hex_map) {
    for (hex_record& hex : column) take(hex.units);
  }
  if (nation >= 0 && nation < nation_count) {
    for (unit_node* slot : nation_at(nation).slots) take(slot);
  }
}

}  // namespace game
