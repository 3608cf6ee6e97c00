// Placement of counters from the force pool at a set-up or in construction: where a nation
// may place, stacking, cost and payment, fleets built over a year, new air units and their
// combination, taking a counter back, the Free Siberian Transfer, and the set-up
// restrictions of each scenario.
#pragma once

namespace game {

constexpr int malta_col = 19, malta_row = 32;
constexpr int gibraltar_col = 4, gibraltar_row = 26;
constexpr int us_box_button = 5;  // a placement the palette makes for the USA in its box

// Map click of the set-up and construction steps.
void click_build_hex(int kind, int col, int row, int button);
// Places the picked counter: 1 placed, 0 refused.
int place_selected_unit(int col, int row);
// 1 when the factors are 5, or when an air unit of the same nationality in the hex has
// 5 - factors factors (it becomes the first of combine_pair).
int find_air_partner(int col, int row, int factors, int nationality);
// The question of the Free Siberian Transfer, at an Allied construction step.
void offer_siberian_transfer();
// 0 when Anglo-French cooperation bars France or Britain from the hex.
int anglo_french_may_enter(int col, int row, int nation);
// 1 when a counter of that nationality is in the hex.
int hex_has_nation_unit(int col, int row, int nation);
// 1 for Malta and Gibraltar.
int is_malta_or_gibraltar(int col, int row);
// 1 when a set-up restriction of the scenario is broken (the refusal is shown).
int check_setup_restrictions(int nation);
// Counting over one hex.
int count_units_of_type(int col, int row, int nationality, int slot);
int air_factors_of(int col, int row, int nationality);
int ground_factors_of(int col, int row, int nationality);
int ground_air_factors_of(int col, int row, int nationality);
// 1 when a neighbour of the hex is owned by Poland.
int borders_poland(int col, int row);
// 1 when Moscow or Leningrad with its neighbours holds fewer than 6 Soviet ground factors.
int soviet_capitals_weak();

}  // namespace game
