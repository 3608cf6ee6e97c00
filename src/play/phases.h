// The phase and step machine: the state of play, its three changers, the Done and hex-click
// dispatchers over the one table of phases and steps, the start of play and of every game
// turn (minor allies, the Russian winter, the United States' entry charge, initiative) and
// the die roll.
#pragma once

#include <span>

#include "play/hooks.h"

namespace game {

// Phase codes (the values of `phase`).
enum phase_code : int {
  phase_setup = 1,           // initial set-up, nation by nation
  phase_after_setup = 2,     // after set-up; also the Axis removing air factors (nested)
  phase_turn_start = 3,      // start of a game turn (transient)
  phase_player_turn = 4,     // opening of a player turn: war, activated nations, fronts
  phase_after_fronts = 5,    // after the front options (transient)
  phase_movement = 6,
  phase_combat = 7,          // steps 1..21
  phase_construction = 8,    // construction and BRP grants
  phase_redeployment = 9,
  phase_year_start = 10,     // year start and the Strategic Warfare purchase
  phase_final_supply = 11,
  phase_unit_operation = 12, // operations of the actions menu (nested)
  phase_game_ended = 99,
  phase_overstack = 101,     // nested: eliminate overstacked or unsupplied units
  phase_italian_fleet = 103, // nested: the 1944 Italian fleet
  phase_seized_fleet = 104,  // nested: seized Italian naval factors
  phase_suez_fleet = 105,    // nested: the fleet that blockades Suez
  phase_murmansk_naval = 246,
  phase_murmansk_air = 247,
};

// Changes the state of play; an argument of 0 or less keeps that value. Marks a step for the
// computer opponent when anything changed. Fatal error 61 while a nested phase is open; after
// the game has ended only says so.
void set_phase(int new_phase, int new_step);
// Opens a nested phase (closing an open one through its Done routine first) and marks a step
// for the computer opponent, who may have to act in it.
void push_phase(int new_phase, int new_step);
// Closes the nested phase: back to the outer phase and step. Nothing when none is open.
void pop_phase();
// The Done command for the pair: its closing routine, when the table has one.
void end_step(int done_phase, int done_step);
// A hex click in the current phase and step: the table's handler for the first button (or
// every button where the table says so); the hex's information for other buttons.
void dispatch_hex_click(int kind, int col, int row, int button);
// Clears the marks byte of every hex.
void clear_hex_marks();
// One die roll 1..6, shown in a message box while show_die_rolls is set.
int roll_die();
// Decides the side that moves first this game turn: initiative_side and phasing_side.
void determine_initiative();
// The BRPs of every conquered major become 0.
void zero_conquered_brps();
// Starts play once the set-up is complete.
void start_play();
// Begins a game turn.
void start_game_turn();
// The Russian winter: the U.S.S.R. may postpone it, else it is announced.
void ask_postpone_winter();
void announce_russian_winter();
// Counters of Axis nationality (Finland excepted) in hexes owned by the U.S.S.R.
int count_axis_units_in_ussr();

// One row of the table of phases and steps.
constexpr int any_step = -1;
struct phase_step_row {
  int phase;
  int step;             // any_step: every step of the phase without a row of its own
  step_routine done;    // what end_step calls; null none
  click_routine click;  // what dispatch_hex_click calls; null none
  bool every_button;    // the handler gets every button and decides
  bool redraw_panel;    // window 4 is drawn again after every click
};

// The whole table, for the dispatchers and their tests.
std::span<const phase_step_row> phase_step_table();
// The row of a pair (its own, else its phase's any_step row); null when it has none.
const phase_step_row* find_phase_step(int of_phase, int of_step);
// False where no button does anything (the other buttons do not show the hex either).
bool hex_click_selects(int of_phase, int of_step);

}  // namespace game
