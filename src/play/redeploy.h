// Strategic redeployment.
// Not built yet: each routine does the least, so the phase table can call it.
#pragma once

namespace game {

// Redeployments left per major at the start of play and after every redeployment phase:
// France 5, Britain 7, the United States 10, the U.S.S.R. 6, Germany 9, Italy 5.
void reset_sr_allowances();

// Done of strategic redeployment.
void end_sr_phase();
// Hex click of strategic redeployment.
void click_sr_hex(int, int, int, int);
// Choice of the fleet that blockades Suez.
void click_suez_blockade_fleet(int, int, int, int);
// 1 when an enemy supply path runs next to the hex.
int has_adjacent_enemy_supply_path(int, int, int);

// 1 when the hex is owned by a North African country: 28, 29, 30, 37 or 38.
int is_north_africa_country(int col, int row);
// 1 when the nation is present in the country: it controls a hex owned by the country or
// by a nation the country controls, or a unit of its nationality stands in a hex of the
// country (for 39: any hex with the region flag).
int is_present_in_country(int nation, int country);
// Begins strategic redeployment (step 9.1).
void start_sr_phase();
// The Russo-German pact test of the Soviet garrison at the end of an Axis turn.
void check_eastern_front_garrison(int penalty);

// Outlines (and clears the outline of) the ground units of the hex.
void mark_ground_units(int col, int row);
void unmark_ground_units(int col, int row);
// The end of an overstack removal: another overstacked hex is shown, else the nested phase ends.
void check_overstack_remaining();
// Every unit on the map remembers its hex as where it stood when the step began.
void record_unit_positions();
}  // namespace game
