// Loading a scenario: its file into the nation table and force pools, then the fixed
// completion of its map and diplomacy, and the setup scripts of the sides set up from a file.
#pragma once

#include <cstdint>

namespace game {

// The file of a scenario 1..4 ("39scen.bin", "42scen.bin", "44scen.bin", "campscen.bin").
const char* scenario_file_name(int scenario);

// Reads the scenario file of `scenario` and completes the set-up. A missing file is fatal 10;
// a field missing from it fatal 28 and a value out of its range fatal 29, each naming the
// field, the nation and the file; a repeated slot or nation record, a nation outside 1..42
// and a type beyond its counter group are fatal 29 too. Nothing of a refused file is taken.
void load_scenario();

// The text that names a nation in the fatal messages: "-" for 0, its name when the name
// table has one, else "nation %d".
void scenario_nation_text(int nation, char (&text)[24]);

// Every hex owned by France and controlled by Vichy France becomes Vichy France's.
void set_vichy_territory();
// Every hex with the region flag in cols 10..40 becomes owned by 39 and held by Germany.
void set_flagged_region();
// The fixed completion of the chosen scenario's map and diplomacy.
void setup_scenario_map();

}  // namespace game
