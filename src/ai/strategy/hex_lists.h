// The computer opponent's data files: the area names and the hex lists of every area and
// sea front, and the candidate lists the planners gather from them.
#pragma once

#include <cstdint>
#include <string>

namespace game {

// The three lists of an area: hexes of a minimum defence, armour hexes, infantry hexes.
enum class area_list : int { minimum_defence = 0, armor = 1, infantry = 2 };

// The planners' candidate lists hold this many hexes.
constexpr int candidate_capacity = 600;

// The file an area's list is read from in the present state of the game ("notafile" for
// area 40 once France and Vichy France are both conquered).
std::string area_list_file(area_list list, int area, bool france_conquered, bool vichy_conquered,
                           int turn);
// The same, for the state of play now.
std::string area_list_file(area_list list, int area);
// The sea-front files, fronts 1..4: West, Baltic, Mediterranean, Black Sea.
const char* sea_front_file(int front);

// Reads the 42 area names of "ainames.txt": whole lines, cut to 24 characters; fatal 10
// when the file is missing, fatal 120 when it has fewer than 42 lines.
void load_ai_names();

// Clears and reloads every hex list: the three lists of each area, then the sea fronts.
void load_ops_files();
void clear_ops_lists();
void load_mops_lists();
void load_aops_lists();
void load_iops_lists();
void load_sea_front_lists();

// The run of an area (1..42) in a list, or of a sea front (1..4): its first index and the
// number of entries before its end mark; count 0 when the arrays hold no such run.
struct hex_run {
  int first = 0;
  int count = 0;
};
hex_run area_run(area_list list, int area);
hex_run sea_front_run(int front);

// Zeroes the 600 entries of both arrays and the count.
void clear_hex_list(std::int32_t* cols, std::int32_t* rows, int& count);
// The distinct hexes of an area's minimum-defence, infantry and armour runs, in that order,
// first occurrence kept; fatal 121 when they pass the 600 entries of the arrays.
void collect_area_hexes(std::int32_t* cols, std::int32_t* rows, int area, int& count);
// The distinct ports of the sea fronts of the area's nation: West, Baltic (East line A),
// Mediterranean, Black Sea (East line B).
void collect_area_sea_hexes(std::int32_t* cols, std::int32_t* rows, int area, int& count);

// Fills the hook entries that load the lists and the names (start-up).
void install_hex_list_hooks();

}  // namespace game
