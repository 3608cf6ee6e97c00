// Set-up and construction: the list of nations, the one palette of counter cells, the start
// of each step, the nation names, force-pool additions, fleets under construction, the
// off-map US box and the 1944 Italian fleet.
#pragma once

#include "data/records.h"

namespace game {

constexpr int fatal_no_setup_record = 30;         // the set-up work record cannot be made
constexpr int fatal_no_construction_record = 37;  // the construction work record
constexpr int built_this_step = 244;              // unit_node.col of a counter built this step
constexpr int built_free_this_step = 245;         // the same, built free (Free Siberian Transfer)

// Starts a new game's set-up (the scenario is loaded by the caller's loader first).
void start_setup_phase();
// Steps 3 on of the new game's set-up: the first nation of build_work's list at the palette.
void begin_setup_nations();
// Makes the set-up list (kind 1) the current work record, empty (fatal_number when it cannot
// be made).
void begin_work_record(int fatal_number);
// Puts list entry `index` at the palette: its cells counted, the scroll bar and title font.
void take_palette_entry(int index);
// Done of the initial set-up, of the set-up of activated nations and of construction.
void finish_nation_setup();
// The construction step, at the end of combat.
void start_build_phase();
// Appends a major (when it has anything to build) and its minor allies to the list.
void add_to_build_list(int major, int order);
// Draws the palette (window 4) and fills the cell table.
void draw_build_panel();
// A click in the palette.
void click_build_panel(int window, int x, int y, int button);
// Picks the cell that shows the force-pool slot (an air slot through the air-factor choice,
// with that slot's factors); nothing when no cell shows it.
void select_pool_slot(int slot);
// Picks the 0-based cell.
void select_palette_cell(int window, int cell);
// The 0-based cell under a point of the palette; 99 none.
int palette_cell_at(int x, int y, int cells);
// After a placement or a taking back: the palette is counted and drawn again.
void refresh_palette_after_change();
// A text in the prompt line.
void show_prompt_line(const char* text);
// Shows the set-up's or the construction's own prompt again, unless it is already shown (a
// refusal gives way to it at the next accepted placement).
void restore_step_prompt();
// Cells of the palette: slots of ground counters, +1 with air to build, +1 with fleets to
// build (each only while a counter can take it), +1 with airbases.
int count_palette_cells(const nation_record& record);
// Scrolls the map to the nation's first capital hex (over the overview: aims the tactical view).
void show_nation_capital(int nation);
// 1 when a ground unit stands in a capital hex owned by the nation ((12,17) for Vichy).
int capital_garrisoned(int nation);
// At the start of a nation's construction: its fleets under construction move on a stage,
// or come onto the map when their turn has come.
void advance_constructions(int nation);
// Every major with fleets under construction, listed or not.
void advance_all_constructions();
// Adds set 0..2 of a major's force-pool additions, once.
void add_pool_addition(int nation, int set);
// Reads "names.txt" and "names2.txt" (fatal 10 when missing, 119 when damaged).
void load_nation_names();
// The name of a nation ("" for none).
const char* nation_name(int nation);
// BRPs that a counter costs to build.
int build_cost(const unit_node* unit);
// The counter group of a nation's counters: 1..6 its own, 8 for Bulgaria, Finland, Hungary
// and Rumania, 1 for Vichy France and the Free French, 7 for every other minor.
int nation_counter_group(int nation);
// A new counter of template `type` of the nation's group, at the head of its pool slot;
// null when the group has no such template.
unit_node* add_pool_counter(int nation, int type);
// The United States' counters into the US box.
void place_us_box_units();
// Moves all, or the first n, counters of a pool list onto the head of the hex's stack.
void move_list_to_hex(unit_node*& list, int col, int row);
void move_count_to_hex(unit_node*& list, int col, int row, int n);
// Map click of the nested phase that places the 1944 Italian fleet.
void click_place_italian_fleet(int kind, int col, int row, int button);
// 1 when a hex qualifies for the 1944 Italian fleet.
int italian_fleet_hex_ok(int col, int row);
// Clears the attacked-this-phase flag on every hex.
void clear_attacked_marks();

}  // namespace game
