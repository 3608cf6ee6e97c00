// Strategic redeployment (phase 9): the phase's start and end with the last steps of the
// player turn, the allowances, the abort of an SR, the Suez blockade, the garrison rules of
// the Russo-German pact, air basing, the overstack routines, the rule queries of the SR click
// handler (shared with builds, combat and the computer opponent) and the click handler.
#pragma once

namespace game {

// Redeployments left per major at the start of play and after every redeployment phase:
// France 5, Britain 7, the United States 10, the U.S.S.R. 6, Germany 9, Italy 5.
void reset_sr_allowances();

// Phase flow.
void start_sr_phase();
void resume_sr_phase();
// Done of phase 9.
void end_sr_phase();
void record_unit_positions();
void clear_sr_marks();
void offer_murmansk_asw();
void start_suez_blockade();
void click_suez_blockade_fleet(int kind, int col, int row, int button);
// Done of the Suez blockade choice: no fleet is sent.
void end_suez_blockade();
void abort_sr(int col, int row);
void clear_sr_group(int mark);
// The Russo-German pact garrison: modes 2 and 3 warn, 4 nothing, 0 and 1 free the U.S.S.R.
void check_eastern_front_garrison(int mode);
int german_east_front_factors();
void check_russian_dow_marks();
int is_present_in_country(int nation, int country);
// The first hex (col-major) whose air factors exceed its capacity and that holds an air
// unit of the phasing side: 1 and its hex, else 0.
int find_unbased_air(int& col, int& row);
void reduce_air_overstack();
void mark_ground_units(int col, int row);
void unmark_ground_units(int col, int row);
void check_overstack_remaining();
void start_unsupplied_elimination();
// Runs the removal of overstacked (or unsupplied) units to its end. A computer-played phasing
// side answers it through its step handler even when the step that found the overstack was
// carried out by a computer-driven run, whose empty queue would otherwise end the loop before
// the removal; for a person the loop is the plain nested one.
void run_overstack_removal();
void set_phase_title(const char* text);

// Rule queries.
int has_adjacent_friendly_hex(int nation, int col, int row, int all_sides);
int has_adjacent_marked_enemy(int nation, int col, int row, int all_sides);
// 1 when a neighbour across a land side lies on a supply path the enemy side found in its
// last supply check and its controller and the nation are at war.
int has_adjacent_enemy_supply_path(int nation, int col, int row);
int sr_front_change_allowed(int col, int row, int col2, int row2);
int sr_via_gibraltar_allowed(int col, int row, int col2, int row2);
int is_north_africa_hex(int col, int row);
int is_north_africa_country(int col, int row);
int german_factors_in_africa();
int german_africa_limit();
int lent_italian_factors();
int units_srd_from_box();
int has_escort_fleet(int nation, int col, int row);
int ussr_garrison_short();
int box_exit_area();
int is_box_exit_hex(int col, int row);
int is_box_deployment_hex(int col, int row, int area);
int is_west_exit_hex(int col, int row);
// The sea-area nibble of a hex, its land-front nibble where it has none.
int sr_front_nibble(int col, int row);

// Hex click of phase 9.
void click_sr_hex(int kind, int col, int row, int button);

}  // namespace game
