// State of play kept in saved games beside the records, and the globals of the path search,
// the scenario set-up and the saved-game files. They live in the data layer, the lowest that
// reads or writes them, so that the saved-game loader can restore them and every layer sees
// them; the Parts that own their meaning change them in play.
#pragma once

#include <array>
#include <cstdint>

#include "data/hex_bitmap.h"
#include "data/records.h"

namespace game {

// One entry of the selection shown in the counter panel (35 of them).
struct counter_group_entry {
  std::int32_t nationality = 0;
  std::int32_t type = 0;
  std::int32_t count = 0;
};
constexpr int counter_group_entries = 35;

// One border-line entry: a hex and the set of its hexsides that carry the line.
struct line_entry {
  std::uint8_t col = 0;
  std::uint8_t row = 0;
  std::uint8_t sides = 0;
};
constexpr int line_table_size = 67;

// Sequence of play, economy and diplomacy (subsystem 3).
extern std::int32_t russian_winter;        // 0 not yet, 1 this turn, 2 postponed, 3 over
extern std::uint8_t france_fall_turns;     // game turns since the fall of France
extern std::int32_t last_player_side;      // the side of the last player turn played
extern std::int32_t sw_submarines;         // strategic warfare: German submarines
extern std::int32_t sw_asw;                // Allied anti-submarine factors
extern std::int32_t sw_sac;                // Allied strategic bombers
extern std::int32_t sw_interceptors;       // German interceptors
extern std::array<std::int32_t, major_count> sw_brp_loss;  // BRPs lost per major 1..6
extern std::int32_t sac_air_to_remove;     // German air factors to take off after bombing
extern std::int32_t sac_air_removed;       // German air factors taken off so far
extern std::int32_t sw_purchase_limit;     // strategic-warfare purchase limit this year
extern std::uint8_t sw_purchase_nation;    // the nation buying strategic warfare
extern std::int32_t sw_bought_submarines;  // bought this year start
extern std::int32_t sw_bought_asw;
extern std::int32_t sw_bought_sac;
extern std::int32_t sw_bought_interceptors;
extern std::int32_t vichy_state;           // 0 none, 1 gone for good, others as Vichy rules set
extern std::array<std::int32_t, major_count + 1> srs_left;  // redeployments left, majors 1..6
extern std::int32_t persian_route;         // the Persian lend-lease route is open
extern std::array<std::int32_t, 2> murmansk_grants;  // grants under way by the Murmansk route
extern std::int32_t murmansk_asw;
extern std::int32_t murmansk_convoy;
extern std::int32_t axis_objectives_flag;  // the Axis held the objectives the victory needs
extern std::int32_t calendar_turn;         // the turn the calendar shows (999 redraw)
extern std::array<std::int32_t, major_count + 1> ready_fleets;  // fleets each major may build
extern std::uint8_t soviet_surrender_asked;  // 4 once the Soviet surrender was offered
extern std::int32_t africa_budget;         // German supply budget in Africa
extern std::int32_t africa_budget2;
extern std::int32_t ussr_may_declare;      // the Soviet Union may declare war
extern std::int32_t suez_state;            // state of the Suez blockade
extern std::int32_t britain_penalties;     // BRP penalties Britain has paid for minors
extern std::array<std::int32_t, nation_count> minor_recapture_state;  // per minor 0..3
extern std::array<std::int32_t, nation_count> minor_protector;        // protecting major
extern std::int32_t leningrad_brps;        // BRPs of Leningrad still counted
extern std::int32_t moscow_brps;           // BRPs of Moscow still counted
extern std::int32_t siberian_transfer;     // 1 once the Free Siberian Transfer was used
extern std::int32_t siberian_builds;       // Soviet units built free in this construction step
extern std::int32_t sevastopol_fortress;   // 1 while Sevastopol's fortress is re-tested
extern std::int32_t garrison_penalty_turn; // the game turn of the last garrison penalty
extern std::int32_t garrison_penalty_given;  // the garrison penalty was given that turn
extern std::uint8_t show_die_rolls;        // every die roll is shown in a message box

// Movement and combat (subsystem 4).
extern std::uint8_t breakthrough_flag;     // a breakthrough happened in this combat
extern std::uint8_t bridgehead_attack;     // the attack is made from a bridgehead
extern std::int32_t last_air_col;          // the last air base hex chosen
extern std::int32_t last_air_row;

// Screen and user interface (subsystem 2).
extern std::int32_t selected_col;          // the selected hex; 254 the box, 255 none
extern std::int32_t selected_row;
extern std::int32_t button_window_open;    // the button window is open
extern std::int32_t shown_phase;           // the phase and step the panel shows
extern std::int32_t shown_step;
extern std::uint8_t tur_nation;            // the nation of the turn indicator loaded
extern std::uint8_t turn_indicator_frame;  // next frame 0..5 of the turn indicator, 7 stopped
extern std::array<counter_group_entry, counter_group_entries> counter_groups;  // panel list
extern std::int32_t palette_cells;         // cells of the build palette
extern std::int32_t flag_panel_offset;     // scroll offset of the flag panel
extern std::int32_t scroll_x;              // the map view's first column
extern std::int32_t scroll_y;              // the map view's first row
extern std::int32_t map_style;             // 1 flat map pictures, 2 relief

// Computer opponent (subsystems 5 and 6).
extern std::int32_t allied_strategy;       // the strategy chosen for the Allies
extern std::int32_t axis_strategy;         // the strategy chosen for the Axis
extern std::uint8_t plan_target_shortcut;  // the planner takes the target once adjacent

// Path search (data layer).
extern std::uint8_t supply_start_not_source;  // a targetless search skips its start as source
extern std::uint8_t africa_port_used;      // Axis African supply went through a port source
extern std::uint8_t extra_source_flags;    // bit 0 German (24, 9), bit 1 Italian (23, 26)
extern std::uint8_t excluded_extra_source; // 1 or 2 while that extra source is being tested
extern hex_bitmap* barred_hexes;           // land kinds: barred and generated hexes
extern hex_bitmap* range_search_map;       // range kinds and the planner: generated hexes
extern hex_bitmap* path_hexes;             // optional: hexes of every supply path found

// Scenario set-up and border lines.
extern std::array<line_entry, line_table_size> line_table;      // 1942 or 1944 start lines
extern std::array<line_entry, line_table_size> nsppline_table;  // the pact line

// Scenario set-up: the nations that set up and their order, for the set-up phase, and the
// sides set up from a script (bit 0 Allies, bit 1 Axis; chosen in the main menu).
struct setup_list_entry {
  std::uint8_t nation = 0;
  std::uint8_t order = 0;
};
constexpr int setup_list_size = 22;
extern int setup_list_count;
extern std::array<setup_list_entry, setup_list_size> setup_list;
extern std::int32_t setup_script_sides;

// Saved games.
extern std::array<char, 16> save_file_name;  // this game's saved-game file ("" none)
extern std::uint8_t save_file_set;         // 1 once the game has a file of its own
extern std::array<char, 180> save_description;  // offered again at the next save
extern std::uint8_t skip_save_prompt;      // the next end-of-turn save prompt is skipped

// The file's reserved fields, kept so that a file is written back as it was read.
struct save_reserved_fields {
  std::array<std::uint8_t, 2> r8_9{};
  std::array<std::uint8_t, 4> r35_38{};
  std::uint8_t r62 = 0;
  std::int32_t r65 = 0;
  std::array<std::uint8_t, 2> r68_69{};
  std::uint8_t r72 = 0;
};
extern save_reserved_fields save_reserved;

// Puts the state of play above (the sequence of play, movement and combat, the view, the
// computer's strategies, the path-search flags, the border lines, the set-up list and the
// saved-game names) back to the values a new process starts with, before a game starts.
// The search maps are left as they are.
void reset_state_of_play();

}  // namespace game
