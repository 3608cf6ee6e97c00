// Year start and strategic warfare.
// Not built yet: each routine does the least, so the phase table can call it.
#pragma once

namespace game {

// Begins the Strategic Warfare purchase.
void start_sw_purchase();
// Done of one nation's Strategic Warfare purchase.
void next_sw_purchase();
// Hex click while German air factors are removed after bombing.
void click_remove_air_factors(int, int, int, int);
// Ground and air factors the U.S.S.R. must build to avoid surrender (0 none).
int check_soviet_surrender();
// The Soviet surrender test: 0 none, 1 the surrender accepted, 2 no Soviet units left (not
// built yet: 0). With *query set nothing is changed.
int check_soviet_surrender(int* query);

// The year start: BRPs, growth and limits, then the next game turn.
void run_year_start();
// Strategic Warfare of the year: the losses each major suffers.
void resolve_strategic_warfare();

// Least forms until the economy is built: no garrison rule; no factors in Soviet hexes.
int check_russian_garrison();
int aligned_factors_in_russia(int alignment, int mode);

}  // namespace game
