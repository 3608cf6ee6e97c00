// Global state of the sequence of play: one line of comment per global.
#pragma once

#include <array>
#include <cstdint>

#include "data/hex_bitmap.h"
#include "data/records.h"

namespace game {

// The nations a set-up or construction step walks through (the majors with their minor
// allies fit, whatever the scenario lists).
constexpr int build_list_size = 43;
// Palette cells: every ground slot plus the air, fleet and airbase cells.
constexpr int build_cell_size = pool_slot_count + 3;
constexpr int no_cell = 99;              // build_work.air_cell / naval_cell: none
constexpr int name_length = 13;          // longest nation name kept
constexpr int adjective_length = 15;     // longest nation adjective kept

// One entry of the set-up or construction list: the nation and its order (the alignment at
// a set-up, the side in construction).
struct build_entry {
  std::int16_t nation = 0;
  std::int16_t order = 0;
};

// The work record of the set-up, the set-up of activated nations and construction.
struct build_work_record {
  std::int32_t order = 0;              // the order of the current entry
  std::int32_t nation = 0;             // the nation at the palette
  std::int32_t index = 0;              // position of the current entry in the list
  std::int32_t count = 0;              // entries in the list
  nation_record* record = nullptr;     // nation_table entry of the nation
  std::int32_t selected_cell = 0;      // the picked cell, 1-based; 0 none
  std::int32_t chosen_factors = 0;     // factors the air or fleet cell places
  std::int32_t cell_count = 0;         // cells drawn the last time
  std::int32_t air_cell = no_cell;     // 0-based index of the air cell
  std::int32_t naval_cell = no_cell;   // 0-based index of the fleet cell
  std::int32_t saved_scroll = 0;       // scroll position under the air-factor choice
  std::array<std::int32_t, build_cell_size> cell_slots{};  // the slot each cell shows
  std::uint8_t factor_choice = 0;      // 1 while the air-factor choice replaces the palette
  std::array<build_entry, build_list_size> list{};
  // The computer's set-up: 1 + the list index whose script has run (0 none), and 1 when its
  // leftover placer found nothing more to place, so that the nation's next Done passes.
  std::int32_t ai_script_entry = 0;
  std::uint8_t ai_nothing_placeable = 0;
};

// The current set-up or construction work record.
extern build_work_record build_work;
// 1 while build_work is the current work record.
extern std::uint8_t build_work_active;
// Names of nations 1..42 (entry 0 empty), from "names.txt".
extern std::array<std::array<char, name_length + 1>, nation_count> nation_names;
// Adjectives of nations 1..42, from "names2.txt".
extern std::array<std::array<char, adjective_length + 1>, nation_count> nation_adjectives;
// The two air units that a construction combines (the first one already in the hex).
extern std::array<unit_node*, 2> combine_pair;
// 1 while a new game's scenario activates minor allies without a word to the player.
extern std::uint8_t silent_activation;
// The Allied and the Axis goal marks that the set-up click gives every counter it places in
// the initial set-up and in a step 2; the computer's set-up sets them before its placements.
extern std::int32_t ai_step_arg;
extern std::int32_t setup_axis_goal;


// Strategic warfare: the buying nation's BRP total when its purchase began.
extern std::int32_t sw_start_brps;
// German air factors still to be removed in the nested step after bombing.
extern std::int32_t sac_factors_pending;

// The work record of the BRP-grant step.
constexpr int grant_pair_count = 24;
constexpr int grant_nation_count = 4;
struct grant_work_record {
  std::array<std::int32_t, grant_pair_count> granted{};    // BRPs granted per pair this step
  std::array<std::int32_t, grant_nation_count> nations{};  // the side's majors taking part
  std::int32_t count = 0;              // entries in nations
  std::int32_t granter = 0;            // grant in hand: granting major, 0 none
  std::int32_t recipient = 0;          // grant in hand: receiving major, 0 none
  std::int32_t convoy_brps = 0;        // charged convoy grants awaiting the convoy
  std::int32_t fleet_col = 0;          // hex of the fleet under test
  std::int32_t fleet_row = 0;
  unit_node* fleet = nullptr;          // the fleet under test
  unit_node* first_fleet = nullptr;    // the first fleet of a two-fleet grant
  std::uint8_t state = 0;              // 0 choosing, 1 awaiting fleets, 2 convoy escorts
  std::uint8_t fleets_needed = 0;      // fleets still to be chosen
  std::int32_t escorts = 0;            // escorts of the grant in hand: the top of the escort hex
};
// The index of a pair in grant_work_record.granted: Allied pairs of majors 1..4, Axis 5..6.
constexpr int grant_pair_index(int granter, int recipient) {
  return granter <= 4 ? (granter - 1) * 4 + (recipient - 1) : granter * 4 + recipient - 9;
}
// The current BRP-grant work record.
extern grant_work_record grant_work;
// 1 while grant_work is the current work record.
extern std::uint8_t grant_work_active;
// The amount chosen for the grant in hand.
extern std::int32_t grant_amount;
// The amount of the lend-lease grant in hand, charged when its fleet is chosen.
extern std::int32_t lend_lease_amount;
// 0 until the first fleet click of the grant in hand has passed the ownership test.
extern std::int32_t grant_fleet_chosen;
// 1 once a convoy grant has all its escorts: the end of the step sails the convoy.
extern std::int32_t convoy_pending;
// The work record of the declarations of war (kind 2).
struct dow_work_record {
  std::int32_t declarer = 0;                   // the nation declaring (0 none)
  std::int32_t target = 0;                     // the nation declared on (0 none)
  std::int32_t cost = 0;                       // BRPs of the declaration, set by the check
  std::int32_t flag_count = 0;                 // flags on the panel
  std::array<std::int32_t, 5> flag_nations{};  // their nations, left to right
};
// The current declarations-of-war work record.
extern dow_work_record dow_work;
// 1 while dow_work is the current work record.
extern std::uint8_t dow_work_active;

// Italian naval factors that may be seized per sea after Italy falls: West, East,
// Mediterranean; and the factors still to place.
extern std::array<std::int32_t, 3> seized_sea_factors;
extern std::int32_t seized_factors_left;

// The work record of the front options (kind 3), alive while each nation of the phasing side
// chooses its options.
struct front_option_work_record {
  std::array<const char*, 7> labels{};  // columns Offensive, Pass, Attrition; rows header..Med
  std::array<char, 100> title{};        // the grid's title: the nation and its BRPs left
  std::int32_t index = 0;               // the current nation; negative while an undo goes back
  std::array<std::int32_t, nation_count> nations{};  // the nations that choose, in order
  std::int32_t count = 0;               // entries in use
};

// The current front-option work record (valid while work_buffer_kind is 3).
extern front_option_work_record front_option_work;

struct fleet_move_record;
struct interception_group;
struct combat_record;

// One attrition entry: a front fought by attrition, by one nation or by a whole side.
constexpr int attrition_entry_count = 7;
struct attrition_entry {
  std::int32_t nation = 0;  // the single nation, or the lead nation of a side-wide entry
  std::int32_t front = 0;   // 0 East, 1 West, 2 Mediterranean
  std::int32_t kind = 0;    // 1 side-wide, 0 one nation
};

// The work record of movement and combat (kind 4). The minors' sub-turns keep their list
// here; movement, interception, supply runs and combat fill the other fields.
struct move_combat_work_record {
  fleet_move_record* fleet_moves = nullptr;      // fleet moves and naval missions of the phase
  fleet_move_record* fleet_move = nullptr;       // the one being built
  interception_group* intercept_groups = nullptr;
  interception_group* current_group = nullptr;   // the group being formed (null none)
  std::int32_t minor_turn = 0;                   // nonzero during a minor country's sub-turn
  std::int32_t minor_index = 0;                  // the current entry of minor_list
  std::array<std::int32_t, nation_count> minor_list{};  // the sub-turns' nations, in play order
  std::int32_t start_pass = 0;                   // Pass option on the fleet's start sea areas
  std::uint8_t start_areas = 0;                  // those sea areas
  std::int32_t minor_count = 0;                  // entries of minor_list
  std::int32_t fleet_col = 255, fleet_row = 255; // the selected fleet (255 none)
  std::int32_t move_col = 255, move_row = 255;   // the unit selected to move (255 none)
  std::int32_t run_capacity = 0;                 // naval mission code, or a supply run's capacity
  std::int32_t run_left = 0;                     // units a supply run may still supply
  std::int32_t intercept_side = 0;               // the side designating now
  std::int32_t intercept_done = 0;               // an interception implemented since
  std::int32_t from_col = 0, from_row = 0;       // where the selected unit was picked up
  std::int32_t point_col = 255, point_row = 255; // the marked point of interception
  std::int32_t attack_number = 0;                // the current attack of normal combat
  std::int32_t attrition_count = 0;              // attrition entries (at most 7)
  std::array<attrition_entry, attrition_entry_count> attrition_entries{};
  std::int32_t attrition_index = 0;              // the entry being resolved
  std::int32_t attrition_substep = 0;            // 1 result .. 5 attacker advances
  std::int32_t attrition_factors = 0;            // factors of the attacking units
  std::int32_t units_lost = 0;                   // ground units the defender still owes
  std::int32_t hexes_lost = 0;                   // hexes the defender still owes
  unit_node* selected_unit = nullptr;            // the unit selected in a movement step
  unit_node* interceptor = nullptr;              // the unit chosen to intercept
  combat_record* combat = nullptr;               // the combat record of the phase
  std::uint8_t mission_code = 0;                 // the naval mission being designated
  std::uint8_t front_mask = 0;                   // boarding prompt given; attrition entries
  std::array<std::uint8_t, nation_count> capital_taken{};  // per owner: who took its capital
};

// The current movement-and-combat work record (valid while work_buffer_kind is 4).
extern move_combat_work_record move_combat_work;

constexpr int fleet_path_size = 200;  // entries of a fleet path, the start hex included

// One move of a fleet, or of fleets that took the same path, kept for interception and the
// fights along the path.
struct fleet_move_record {
  std::int32_t key = 0;                 // 1 for the first move of the list, else last + 1
  std::int32_t fleets = 0;              // fleets that moved along this path
  std::int32_t length = 0;              // path entries, the start hex included
  std::int32_t group = 0;               // the interception group it intercepts in, 0 none
  std::array<std::array<std::uint8_t, 2>, fleet_path_size> path{};  // (col, row), start first
  std::int32_t nation = 0;              // controlling nation of the moving fleet
  fleet_move_record* next = nullptr;
  std::int32_t intercepted = 0;         // 1 once an interception against it was carried out
  std::int32_t mission = 0;             // 4 sea transport, 5 invasion, else 0
  unit_node* cargo = nullptr;           // units carried
  std::int32_t naval_factors = 0;       // naval factors of the convoy
  std::int32_t cargo_factors = 0;       // factors of all units carried
  std::int32_t air_cargo_factors = 0;   // factors of the air units carried
  std::uint8_t sea_areas = 0;           // sea areas of the start hex and the destination
  std::uint8_t entry_sides = 0;         // bit 0: last step entered through the first ocean set
};

constexpr int no_point = 999;  // interception_group.point: not chosen yet

// The fleets and air units that intercept one fleet move.
struct interception_group {
  std::int32_t number = 0;              // 1 for the first implemented group, else last + 1
  std::int32_t side = 0;                // intercepting side
  std::int32_t target_key = 0;          // key of the intercepted move
  std::int32_t fleet_key = 0;           // key of the first intercepting fleet's move
  std::int32_t point = no_point;        // path index of the point of interception
  fleet_move_record* target = nullptr;  // the intercepted move
  unit_node* naval = nullptr;           // intercepting naval units
  unit_node* air = nullptr;             // intercepting air units
  interception_group* next = nullptr;
};

// The attack or mission of the combat phase being designated or resolved.
struct combat_record {
  unit_node* unit = nullptr;            // air unit of a mission or airborne unit of a drop
  std::int32_t col = 0, row = 0;        // the unit's hex, or the attacked hex; 255 none
  std::uint8_t directions = 0;          // bit d-1: attackers stand in direction d
  std::uint8_t resolved = 0;
  std::uint8_t breakthrough_stage = 0;
  std::uint8_t casualties_pending = 0;
  std::uint8_t removing_side = 0;       // 1 the defender removes, 2 the attacker
  std::uint8_t advanced = 0;
  std::uint8_t choosing_bridgehead = 0;
  std::int32_t armor_count = 0;
  std::int32_t attack_ground = 0;
  std::int32_t defence_ground = 0;
  std::int32_t ground_support = 0;
  std::int32_t das = 0;
  std::int32_t factors_to_remove = 0;
  std::int32_t attack_strength = 0;
  std::int32_t defence_strength = 0;
  std::int32_t defence_plain = 0;
  std::int32_t invasion_state = 0;
  std::int32_t bombardment = 0;
  std::int32_t invaders_present = 0;
};

// Frees the fleet moves and interception groups of the movement record (their nodes stay
// where they stand) and empties both lists.
void free_fleet_moves();
void free_interception_groups();
// Frees the combat record of the phase, when there is one.
void free_combat_record();
// True while the current work record is a minor country's sub-turn.
bool in_minor_subturn();

// Units destroyed voluntarily this player turn: held outside every hex and pool until the
// end of the strategic redeployment.
extern unit_node* destroyed_units;
// 1 while those units go back to their pools (the airborne rule of the elimination is off).
extern std::int32_t returning_destroyed_units;


// The strategic redeployment under way (work record kind 6). Cleared when an SR is
// completed or cancelled.
struct sr_work_record {
  unit_node* unit = nullptr;          // the unit being redeployed (null none)
  unit_node* escort_fleet = nullptr;  // the fleet escorting it by sea (null none)
  unit_node* escort_fleet2 = nullptr; // a second fleet taking over past a strait
  std::int32_t start_col = 0, start_row = 0;    // the unit's hex when it was selected
  std::int32_t cur_col = 0, cur_row = 0;        // the hex the route has reached
  std::int32_t escort_col = 0, escort_row = 0;  // the port where the sea escort began
  std::uint8_t escorting = 0;         // a sea escort was accepted
  std::uint8_t landed = 0;            // the sea leg is done
};
constexpr int fatal_no_sr_record = 52;
extern sr_work_record sr_record;
// 0, or the nation (5 or 6) a lending or reclaiming has already charged this SR to.
extern std::int32_t sr_charge_nation;
// 1: the SR costs one SR more.
extern std::int32_t sr_extra_charge;
// 1: the unit started in the off-map box.
extern std::int32_t sr_from_box;
// The sea-escort group of the current SR (0 none) and the last group number handed out.
extern std::int32_t sr_group_mark;
extern std::int32_t sr_group_count;
// 9 less the United States' SRs left when the phase began.
extern std::int32_t box_exit_extra;
// Set by the computer opponent while it redeploys: 3 and 5 skip or answer the questions.
extern std::int32_t ai_sr_mode;
// The victory level of the game-over screen once it was shown (-1 before).
extern std::int32_t game_over_level;

// The fleet supply run under way: the fleet (null none) and its destination (col 255 none).
// Its hex, capacity and units left are in move_combat_work.
extern unit_node* supply_fleet;
extern std::int32_t supply_dest_col, supply_dest_row;
// The hexes of each side's supply paths found in its last supply check (index 1 Allies,
// 2 Axis), read by the rule against building next to an enemy supply path.
extern std::array<hex_bitmap, 3> side_path_hexes;

// The prompt a unit operation of the actions menu shows again when it ends.
extern std::array<char, 160> unit_op_prompt;

}  // namespace game
