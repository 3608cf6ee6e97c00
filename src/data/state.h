// Global state of the game data model: one line of comment per global.
#pragma once

#include <array>
#include <cstdint>

#include "data/records.h"

namespace game {

// The map, hex_map[col][row]; loaded from "binmap.bin" once per run and again at a new game.
extern hex_grid hex_map;
// The nations 0..42; made when a scenario or a saved game is loaded.
extern std::array<nation_record, nation_count> nation_table;
// Per nation 0..6 the pool additions of sets 0, 1, 2 (nation 0's stay empty).
extern std::array<std::array<pool_addition, pool_set_count>, major_count + 1> pool_additions;
// Per counter group 1..8 (index group - 1) its templates, from "counter.bin".
extern std::array<counter_template*, counter_group_count> counter_templates;
// Per counter group the number of templates in counter_templates.
extern std::array<std::int16_t, counter_group_count> counter_template_counts;
// Units under construction, in completion order of their making.
extern pending_build* pending_builds;
// Free pending_build records (23 are made with the construction markers).
extern pending_build* pending_build_free;
// Per side (index side - 1) the five spare bridgehead counters.
extern std::array<unit_node*, 2> bridgehead_pools;
// Per side the counter type shared by its bridgeheads (from "brhead.img").
extern std::array<counter_type*, 2> bridgehead_types;
// Per side index the 28-byte overview symbol of a bridgehead (0 Axis, 1 Allies).
extern std::array<std::uint8_t*, 2> small_bridgehead_pictures;
// The four stages 0..3 of the fleet-construction marker's type.
extern std::array<counter_type*, 4> construction_types;
// The 23 spare construction markers.
extern unit_node* construction_pool;
// Per major 1..6 (index major - 1) the counter type shared by its airbases.
extern std::array<counter_type*, major_count> airbase_types;
// One-bit pictures of the movement-left digits 0..6.
extern std::array<std::uint8_t*, 7> movement_digits;
// The digits 0..9 of the lend-lease boxes.
extern std::array<std::uint8_t*, 10> box_number_pictures;
// Drawn under the top counters of a high stack.
extern std::uint8_t* stack_picture;
// Counter overlays: selected, moved, alert, used.
extern std::array<std::uint8_t*, 4> selector2_pictures;
// The two hex marks.
extern std::array<std::uint8_t*, 2> mark_pictures;
// The flags of the majors 1..6 (index major - 1).
extern std::array<std::uint8_t*, major_count> flag_pictures;
// The frame of the chosen build-palette cell.
extern std::uint8_t* selector_picture;
// The one-bit hex mask of the magnifier.
extern std::uint8_t* hex_outline;
// Overview counter symbols: 8 sets of 7.
extern std::array<std::array<std::uint8_t*, 7>, 8> scount_pictures;
// The six frames of the turn indicator, filled by the game screen.
extern std::array<std::uint8_t*, 6> tur_images;
// The interface work picture (read at game start).
extern std::uint8_t* iw_buffer;
// The last Vichy or map-symbol picture asked for.
extern std::array<std::uint8_t, 1792> symbol_picture;
// State of the game's random generator.
extern std::uint32_t random_seed;

// Shared state of play, read by every subsystem. It lives here, in the lowest game layer,
// so that every layer can see it; the phase machine, the game start and the event loop
// write it.
extern std::int32_t phase;            // the current phase of the turn
extern std::int32_t step;             // the current step of the phase
extern std::int32_t saved_phase;      // the phase under a nested phase (0 none)
extern std::int32_t saved_step;       // the step under a nested phase
extern std::int32_t phasing_side;     // 1 Allies, 2 Axis: the side whose player turn it is
extern std::int32_t initiative_side;  // the side that has the initiative this game turn
extern std::int32_t turn_number;      // seasons since Spring 1939 (turn 0)
extern std::int32_t last_turn;        // the scenario's last game turn
extern std::int32_t scenario;         // 1 1939, 2 1942, 3 1944, 4 the campaign
extern std::int32_t computer_sides;   // 0 none, 1 Allies, 2 Axis, 3 both played by the computer
extern std::int32_t allied_ai_kind;   // kind of the Allied computer player (0 human)
extern std::int32_t axis_ai_kind;     // kind of the Axis computer player (0 human)
extern std::uint8_t ai_step_pending;  // a computer step is due
extern std::int32_t ai_driven;        // the event loop runs for the computer until the queue empties
extern std::int32_t quit_flag;        // ends the running event loop
extern std::int32_t debug_mode;       // developer mode

}  // namespace game
