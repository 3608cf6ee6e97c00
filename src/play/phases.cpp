// The phase and step machine, the start of play and of every game turn, and the die roll.
#include "play/phases.h"

#include <array>
#include <cstdio>

#include "data/brp_books.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/messages.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/africa_supply.h"
#include "play/diplomacy.h"
#include "play/front_options.h"
#include "play/grants.h"
#include "play/murmansk.h"
#include "play/placement.h"
#include "play/redeploy.h"
#include "play/setup.h"
#include "play/supply.h"
#include "play/turn_end.h"
#include "play/ui_calls.h"
#include "play/unit_ops.h"
#include "play/war.h"
#include "play/year_start.h"
#include "ui/screen_services.h"

namespace game {

namespace {

// Routines of movement and combat are reached through their hooks, filled by that layer.
#define HOOK_DONE(name) [] { play_hooks.name(); }
// The lambda captures nothing, so it converts to a plain function pointer and can stand in a
// constexpr table. It reads play_hooks when called, so entries filled after start-up of the table
// still take effect.
#define HOOK_CLICK(name) [](int k, int c, int r, int b) { play_hooks.name(k, c, r, b); }

// Drives play through pairs of phase and step. A table gives each pair its Done routine and its
// hex-click handler; end_step and dispatch_hex_click look the current pair up and call them.
// set_phase moves the main sequence, while push_phase and pop_phase set it aside for one nested
// phase, and set_phase must not be called until that phase is popped. start_play leads into
// start_game_turn, which settles the winter, then the initiative, and hands over to the first
// player turn.
void close_front_options() {
  clear_hex_marks();
  next_front_option_nation();
}

void show_hex_information(int, int col, int row, int) { select_hex(col, row); }

// Names for the last two columns of the table: whether the handler takes any mouse button or only
// button 1, and whether window 4 is drawn again after a click.
constexpr bool every = true;
constexpr bool first_only = false;
constexpr bool redraw = true;

// Every (phase, step) pair with its Done routine and hex-click handler. The routine that
// begins each pair sets it with set_phase (or push_phase for the nested phases 101..247).
constexpr phase_step_row rows[] = {
    {1, any_step, finish_nation_setup, click_build_hex, every, false},
    {2, 0, nullptr, click_remove_air_factors, first_only, false},
    {4, 1, end_dow_step, click_declare_war, first_only, false},
    {4, 2, finish_nation_setup, click_build_hex, every, false},
    {4, 3, close_front_options, nullptr, first_only, false},
    {4, 4, end_voluntary_destruction, click_destroy_unit, first_only, false},
    {6, 1, HOOK_DONE(end_fleet_movement), HOOK_CLICK(click_fleet_move), every, false},
    {6, 2, HOOK_DONE(end_interception), HOOK_CLICK(click_interception), every, false},
    {6, 4, HOOK_DONE(end_ground_air_movement), HOOK_CLICK(click_unit_move), first_only, false},
    {6, 5, end_supply_check, click_fleet_supply, first_only, false},
    {6, 6, end_africa_supply, click_africa_supply, first_only, false},
    {6, 7, end_africa_supply2, click_africa_supply2, first_only, false},
    {6, 8, start_fleet_move, click_place_from_murmansk, first_only, false},
    {7, 1, HOOK_DONE(end_offensive_missions), HOOK_CLICK(click_air_mission), first_only, false},
    {7, 2, HOOK_DONE(end_airdrop_step), HOOK_CLICK(click_airdrop), first_only, false},
    {7, 3, HOOK_DONE(end_transport_moves), HOOK_CLICK(click_unit_move), first_only, false},
    {7, 4, HOOK_DONE(end_das_step), HOOK_CLICK(click_air_mission), first_only, false},
    {7, 5, HOOK_DONE(end_counter_das_step), HOOK_CLICK(click_air_mission), first_only, false},
    {7, 8, HOOK_DONE(end_transport_moves), HOOK_CLICK(click_unit_move), first_only, false},
    {7, 9, HOOK_DONE(end_airdrop_step), HOOK_CLICK(click_airdrop), first_only, false},
    {7, 10, HOOK_DONE(do_combat_resolution), HOOK_CLICK(click_combat), first_only, redraw},
    {7, 11, HOOK_DONE(end_exploit_movement), HOOK_CLICK(click_unit_move), first_only, false},
    {7, 12, HOOK_DONE(end_exploit_missions), HOOK_CLICK(click_air_mission), first_only, false},
    {7, 13, HOOK_DONE(end_exploit_das), HOOK_CLICK(click_air_mission), first_only, false},
    {7, 14, HOOK_DONE(end_exploit_counter_das), HOOK_CLICK(click_air_mission), first_only, false},
    {7, 17, HOOK_DONE(end_airdrop_step), HOOK_CLICK(click_airdrop), first_only, false},
    {7, 18, HOOK_DONE(end_exploit_combat), HOOK_CLICK(click_combat), first_only, redraw},
    {7, 19, HOOK_DONE(do_attrition_step), HOOK_CLICK(click_attrition), first_only, false},
    {7, 20, HOOK_DONE(do_attrition_step), HOOK_CLICK(click_attrition), first_only, false},
    {7, 21, HOOK_DONE(end_interception), HOOK_CLICK(click_interception), every, false},
    {8, 1, finish_nation_setup, click_build_hex, every, false},
    {8, 2, end_grant_step, click_grant_fleet, first_only, false},
    {8, any_step, nullptr, click_build_hex, every, false},
    {9, 1, end_sr_phase, click_sr_hex, first_only, false},
    {9, 2, end_sr_phase, click_sr_hex, first_only, false},
    {10, 1, next_sw_purchase, nullptr, first_only, false},
    {11, any_step, end_final_supply, click_fleet_supply, first_only, false},
    {12, 1, end_break_up_air, click_break_up_air, first_only, false},
    {12, 2, end_combine_air, click_combine_air, first_only, false},
    {12, 3, end_place_airbase, click_place_airbase, first_only, false},
    {12, 4, end_combine_naval, click_combine_naval, first_only, false},
    {12, 5, end_remove_bridgehead, click_remove_bridgehead, first_only, false},
    {99, any_step, nullptr, show_hex_information, every, false},
    {101, any_step, nullptr, HOOK_CLICK(click_overstack), first_only, false},
    {103, any_step, nullptr, click_place_italian_fleet, first_only, false},
    {104, any_step, nullptr, click_place_seized_fleet, first_only, false},
    {105, any_step, end_suez_blockade, click_suez_blockade_fleet, first_only, false},
    {246, any_step, nullptr, click_murmansk_naval, first_only, false},
    {247, any_step, nullptr, click_murmansk_air, first_only, false},
};

#undef HOOK_DONE
#undef HOOK_CLICK

// A saved pair of (0, 0) means that nothing is set aside. A phase pushed from (6, 0) still counts
// as open, because either part being non-zero is enough.
bool nested_phase_open() { return saved_phase != 0 || saved_step != 0; }

// Units of minor allies take the controlling major of their nation as controller.
void restore_ally_control() {
  for (auto& column : hex_map) {
    for (hex_record& hex : column) {
      for (unit_node* u = hex.units; u != nullptr; u = u->next) {
        // Nationalities from nation_count up have no entry in nation_table and must not index it.
        if (u->nationality >= nation_count) continue;
        const nation_record& n = nation_table[u->nationality];
        // Bridgeheads keep the controller they have, even when their nationality is a minor ally.
        if (n.status == status_minor_ally && u->kind != kind_bridgehead) u->nation = n.controller;
      }
    }
  }
}

// The relation fills only some bits of the entry, so the mask is applied before comparing.
bool allied_with(int nation, int other) {
  return (nation_table[static_cast<std::size_t>(nation)].relations[static_cast<std::size_t>(other)] &
          relation_mask) == relation_allied;
}

int counted_brps(int nation) {
  const nation_record& n = nation_table[static_cast<std::size_t>(nation)];
  return n.status == status_conquered ? 0 : n.brp_total;
}

void announce_first_side(const char* text) {
  const char* lines[] = {text};
  play_ui.show_message_lines(lines, 1);
}

}  // namespace

std::span<const phase_step_row> phase_step_table() { return rows; }

// An exact step wins over an any_step row wherever the two stand in the table. (8, 2) finds the
// grant row, (8, 5) falls back to the phase-wide row of phase 8, and (6, 3) finds nothing and
// gives null.
const phase_step_row* find_phase_step(int of_phase, int of_step) {
  const phase_step_row* phase_wide = nullptr;
  for (const phase_step_row& row : rows) {
    if (row.phase != of_phase) continue;
    if (row.step == of_step) return &row;
    if (row.step == any_step) phase_wide = &row;
  }
  return phase_wide;
}

// Tells whether a click with another button than the first, not taken by the pair's own handler,
// may show the hex. Phases 9 and 12 allow it only for steps with a row, so (9, 1) does and (9, 3)
// does not.
bool hex_click_selects(int of_phase, int of_step) {
  switch (of_phase) {
    case 3:
    case 5:
      return false;
    case 6:
      return of_step != 0 && of_step != 3;
    case 7:
      return of_step != 0 && of_step != 6 && of_step != 7 && of_step != 15 && of_step != 16;
    case 9:
    case 12:
      return find_phase_step(of_phase, of_step) != nullptr;
    default:
      return true;
  }
}

// A value of 0 or less leaves its part alone, and a new phase starts at step 0. From (6, 4), the
// call (7, 0) gives (7, 0), (0, 5) gives (6, 5), and (6, 0) changes nothing, so it cannot be used
// to go back to step 0.
void set_phase(int new_phase, int new_step) {
  // The ended game is final: no later call moves the phase on.
  if (phase == phase_game_ended) {
    data_hooks.show_prompt("The Game has ended");
    return;
  }
  // Changing the main sequence while a pair is set aside would be undone by pop_phase, so it is
  // treated as a fatal error.
  if (nested_phase_open()) fatal_crit_args6(61, new_phase, new_step, phase, step, 0, 0);
  build_counter_list(no_hex_selected, no_hex_selected);
  bool changed = false;
  if (new_phase > 0 && new_phase != phase) {
    phase = new_phase;
    step = 0;
    changed = true;
  }
  if (new_step > 0 && new_step != step) {
    step = new_step;
    changed = true;
  }
  if (changed) {
    // The computer is called on only when the pair really changed; setting the same pair again
    // does not make it act twice.
    ai_step_pending = 1;
    if (!panel_shows_counters(phase, step)) forget_counter_panel();
  }
  data_hooks.show_prompt("");
}

void push_phase(int new_phase, int new_step) {
  // There is room for one saved pair only, so an open nested phase is given its Done before the
  // new one is pushed.
  if (nested_phase_open()) end_step(phase, step);
  saved_phase = phase;
  saved_step = step;
  // Written directly, since set_phase would fail with a pair now saved. Pushing (246, 0) from (6,
  // 0) leaves (6, 0) saved and (246, 0) current.
  phase = new_phase;
  step = new_step;
  // The computer may have to act in the nested phase; where it has no handler its step
  // dispatcher only clears the mark.
  ai_step_pending = 1;
}

// Does nothing without a nested phase. Zeroing the saved pair is what allows set_phase to be used
// again.
void pop_phase() {
  if (!nested_phase_open()) return;
  phase = saved_phase;
  step = saved_step;
  saved_phase = 0;
  saved_step = 0;
}

void end_step(int done_phase, int done_step) {
  // The nested Suez choice is the one nested phase with a Done of its own (no fleet sent).
  if (done_phase < 1 || (done_phase > 12 && done_phase != phase_suez_fleet)) return;
  // A pair without a row or without a Done routine is passed over: (8, 5) reaches the phase-wide
  // row, whose routine is null, and nothing happens.
  const phase_step_row* row = find_phase_step(done_phase, done_step);
  if (row != nullptr && row->done != nullptr) row->done();
}

void dispatch_hex_click(int kind, int col, int row, int button) {
  // The row is looked up before the handler runs, so the redraw at the end follows the step that
  // was clicked in, even if the handler has moved play to another one.
  const phase_step_row* entry = find_phase_step(phase, step);
  // On a row for the first button only, any other button falls through to showing the hex.
  if (entry != nullptr && entry->click != nullptr && (button == 1 || entry->every_button)) {
    entry->click(kind, col, row, button);
  } else if (button != 1 && hex_click_selects(phase, step)) {
    select_hex(col, row);
  }
  if (entry != nullptr && entry->redraw_panel) play_ui.draw_window(4);
}

void clear_hex_marks() {
  for (auto& column : hex_map) {
    for (hex_record& hex : column) hex.marks = 0;
  }
}

int roll_die() {
  // random_below(6) gives 0 to 5, hence the added 1.
  const int value = random_below(6) + 1;
  if (show_die_rolls != 0) {
    char text[24];
    std::snprintf(text, sizeof text, "I Rolled a %d", value);
    play_ui.show_message(text);
  }
  return value;
}

// Goes through set_brps with a cause instead of writing the total itself. Only nations 1 to
// major_count are looked at.
void zero_conquered_brps() {
  for (int n = 1; n <= major_count; ++n) {
    if (nation_table[static_cast<std::size_t>(n)].status == status_conquered) {
      set_brps(n, 0, brp_cause::conquered);
    }
  }
}

void determine_initiative() {
  // With no initiative settled yet on turn 2 or 12, the Axis goes first without any count of BRPs.
  if (initiative_side == 0 && (turn_number == 2 || turn_number == 12)) {
    initiative_side = phasing_side = 2;
    play_ui.play_sound("turn1.raw");
    announce_first_side("Axis Goes First");
    return;
  }
  zero_conquered_brps();
  show_turn_indicator(199);
  int axis = counted_brps(5);
  // The scenario decides who is counted: nation 6 is left out in scenario 3, and nation 1 in
  // scenarios 2 and 3.
  if (scenario != 3) axis += counted_brps(6);
  int allies = counted_brps(2);
  if (scenario != 2 && scenario != 3) allies += counted_brps(1);
  // Nations 4 and 3 add their BRPs only when allied with at least one of the others on that side.
  if (allied_with(4, 1) || allied_with(4, 2) || allied_with(4, 3)) allies += counted_brps(4);
  if (allied_with(3, 1) || allied_with(3, 2) || allied_with(3, 4)) allies += counted_brps(3);
  // At 120 against 110 the higher total goes first. At 110 each, phasing_side still holds the side
  // that moved last: 2 there means the Allies go first again, 1 means the Axis does. It must
  // therefore not be overwritten before this test.
  int first = 2;
  if (allies > axis) first = 1;
  else if (allies == axis && phasing_side == 2) first = 1;  // a tie repeats the last order
  initiative_side = phasing_side = first;
  announce_first_side(first == 1 ? "Allies go first" : "Axis goes first");
}

int count_axis_units_in_ussr() {
  int count = 0;
  for (auto& column : hex_map) {
    for (hex_record& hex : column) {
      // The owner of the hex counts here, not its present controller, so occupied hexes are
      // included.
      if (hex_owner(hex) != 4) continue;
      for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
        // Nationality 10 is left out of the count, as are counters whose nationality has no table
        // entry.
        if (u->nationality >= nation_count || u->nationality == 10) continue;
        if (nation_table[u->nationality].setup_order == 2) ++count;
      }
    }
  }
  return count;
}

void announce_russian_winter() {
  russian_winter = 1;
  const std::int32_t driven = ai_driven;
  // The flag is off only while the message is shown; the caller's value is put back before the
  // sound.
  ai_driven = 0;
  play_ui.show_message("Russian Winter rules are in effect this Game Turn");
  ai_driven = driven;
  play_ui.play_sound("winter.raw");
}

void ask_postpone_winter() {
  const int units = count_axis_units_in_ussr();
  // The threshold is 1 plus four dice, from 5 to 25, and the question is asked when the units do
  // not exceed the dice. Rolls of 2, 1, 3 and 3 give 10, so 9 units allow a postponement and 10 do
  // not.
  int threshold = 1;
  for (int i = 0; i < 4; ++i) threshold += roll_die();
  if (units < threshold) {
    // The answer is posted before the question opens. A computer-played Allied side answers no, so
    // the winter then begins at once.
    if ((computer_sides & 1) != 0) play_hooks.post_yes_no_key(0);
    if (play_ui.ask_yes_no("Does the U.S.S.R. wish to postpone Russian Winter effects?")) {
      // The value 2 makes start_game_turn announce the winter at its next winter turn without
      // asking again.
      russian_winter = 2;
      return;
    }
  }
  announce_russian_winter();
}

void start_play() {
  reset_sr_allowances();
  open_brp_books();
  // These two starts enter at the year start with the SW purchase instead of at a game turn, so
  // start_game_turn is not called from here.
  if ((scenario == 2 && turn_number == 12) || (scenario == 3 && turn_number == 20)) {
    set_phase(phase_year_start, 1);
    start_sw_purchase();
    return;
  }
  set_phase(phase_turn_start, 0);
  start_game_turn();
}

void start_game_turn() {
  clear_destruction_records();
  restore_ally_control();
  if (turn_number == 16) play_hooks.load_ops_files();
  if (nation_table[1].setup_order == 4) ++france_fall_turns;
  // Winter lasts one game turn: 1 while in effect becomes 3 at the next start, and 3 matches
  // neither branch below, so it does not come back.
  if (russian_winter == 1) russian_winter = 3;
  // phasing_side is still the value from before this turn's initiative, which is settled further
  // down.
  if (turn_number == 12 && phasing_side == 1) {
    add_brps(3, -35, brp_cause::us_entry);
  }
  // True on turns 3, 7, 11 and so on. A winter postponed on turn 7 is announced on turn 11.
  if (turn_number % 4 == 3) {
    if (russian_winter == 0 && mutually_at_war(4, 5) && (scenario == 1 || scenario == 4)) {
      ask_postpone_winter();
    } else if (russian_winter == 2) {
      announce_russian_winter();
    }
  }
  // Sets phasing_side, which the turn indicator on the next line depends on, so it has to come
  // first.
  determine_initiative();
  load_side_turn_indicator(phasing_side);
  set_phase(phase_player_turn, 0);
  start_player_turn();
}

}  // namespace game
