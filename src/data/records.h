// The records that hold a game in memory: hexes, counters, their definitions, nations, pools.
#pragma once

#include <array>
#include <cstdint>

namespace game {

// Sizes of the map and of the tables indexed by nation, slot and counter group.
constexpr int map_cols = 51;               // col 0..50, west to east
constexpr int map_rows = 40;               // row 0..39, north to south
constexpr int nation_count = 43;           // nation 0..42; 0 is no nation
constexpr int major_count = 6;             // nations 1..6
constexpr int pool_slot_count = 17;        // force-pool slots 0..16
constexpr int airbase_slot = 17;           // the type of an airbase counter: its nation's list
constexpr int pool_set_count = 3;          // pool additions per major: set 0, 1, 2
constexpr int counter_group_count = 8;     // counter groups 1..8
constexpr int counter_picture_size = 450;  // 30 x 30 pixels, 4 bits a pixel
constexpr int entered_entry_count = 6;     // hexes remembered per move for undo
constexpr int plan_waypoint_count = 7;     // hexes of one computer order record
constexpr int no_hex = 200;                // unit_node.col/row value for "no hex remembered"
constexpr int added_turn = 200;            // pool_addition.arrival_turn once the set was added

// Kinds of counter (unit_node.kind), as stored in files.
enum unit_kind : std::uint8_t {
  kind_ground = 1,
  kind_naval = 2,
  kind_air = 3,
  kind_airbase = 4,
  kind_bridgehead = 5,
  kind_construction = 6,  // fleet-construction marker standing in the building hex
};

// Ground classes (counter_type.ground_class of a ground counter).
enum ground_class_code : std::int16_t {
  class_infantry = 1,
  class_armor = 2,
  class_replacement = 3,
  class_airborne = 4,
};

// Landforms (the top four bits of hex_record.terrain).
enum landform : std::uint8_t {
  landform_impassable = 0,  // not on the map
  landform_clear = 1,
  landform_mountain = 2,
  landform_island = 3,
  landform_beach = 4,
  landform_swamp = 5,
  landform_fortress = 6,
  landform_island_fort = 7,
  landform_quattera = 8,
  landform_ocean = 9,
};
constexpr int landform_last = landform_ocean;

// Low nibble of nation_record.relations[n].
enum relation : std::uint8_t {
  relation_none = 0,
  relation_at_war = 1,
  relation_allied = 2,
};
constexpr std::uint8_t relation_mask = 0x0F;
constexpr std::uint8_t relation_declared_this_turn = 0x10;  // the declaring nation must attack
constexpr std::uint8_t relation_secondary_war = 0x20;

// nation_record.status.
enum nation_status : std::uint8_t {
  status_normal = 0,
  status_capital_lost = 1,
  status_conquered = 2,
  status_intervened = 3,
  status_minor_ally = 4,
  status_controlled_from_start = 5,
};

// nation_record.front_options[front].
enum front_option : std::uint8_t {
  option_offensive = 1,
  option_pass = 2,
  option_attrition = 3,
};

// unit_node.supply.
enum supply_state : std::uint8_t {
  supply_supplied = 0,
  supply_unsupplied = 1,
  supply_africa_a = 2,
  supply_africa_b = 3,
  supply_combat_first = 8,   // becomes 9 at the end of the game turn
  supply_combat_second = 9,  // becomes 0 at the end of the game turn
};

// Missions and states in unit_node.mission.
enum mission_code : std::int16_t {
  mission_counter_air = 1,
  mission_ground_support = 2,
  mission_port_attack = 3,
  mission_transport = 4,
  mission_invasion = 5,
  mission_dropped = 243,
  mission_landed = 244,
  mission_transported = 245,
};

struct unit_node;

// One map hex. The control and terrain words are bit fields: use the accessors below.
struct hex_record {
  unit_node* units = nullptr;         // top counter of the stack, null when empty
  std::array<std::uint8_t, 3> reserved{};
  std::uint8_t label_letter = 0;      // row + 1: 1..26 "A".."Z", 27..40 "AA".."NN"
  std::uint8_t label_number = 0;      // col - row/2 + 16
  std::uint8_t marks = 0;             // bit 0 target, bit 2 air rebase, bit 3 naval rebase
  std::uint32_t control = 0;          // owner, controller, flags, ocean sides, water fronts
  std::uint32_t terrain = 0;          // sides, land fronts, place flags, landform
  std::uint32_t start_control = 0;    // controller at the start of the move, fortress flags
};

using hex_grid = std::array<std::array<hex_record, map_rows>, map_cols>;

// One entry of a counter's record of hexes whose control it changed this move.
struct entered_hex {
  std::uint8_t col = 0;
  std::uint8_t row = 0;
  std::uint8_t previous_controller = 0;
};
using entered_block = std::array<entered_hex, entered_entry_count>;  // 18 bytes

// The definition of one counter type, shared by all its counters. The fields overlay the
// file's definition: an air type keeps its printed range in `movement` and the value at
// offset 8 (0 for air) in `ground_class`, which the computer reads as the ground class.
struct counter_type {
  std::uint8_t* picture = nullptr;  // 450 bytes for a counter
  std::int16_t factors = 0;         // ground and air factors; a naval type: its factors byte
  std::int16_t movement = 0;        // ground: movement factor; air: first kept value
  std::int16_t ground_class = 0;    // ground: ground_class_code; air: second kept value
  std::uint8_t naval_extra = 0;     // naval: the byte kept after the factors
  std::uint8_t stage = 0;           // construction marker: stage 0..3
};

struct unit_plan;

// One counter. Made zeroed; it lives in exactly one list at a time.
struct unit_node {
  std::uint8_t kind = 0;              // unit_kind
  std::uint8_t type = 0;              // counter type index = force-pool slot (17 airbase)
  std::uint8_t nationality = 0;       // whose counter it is (a bridgehead: side - 1)
  std::uint8_t nation = 0;            // controlling nation; its side is the unit's side
  counter_type* type_rec = nullptr;
  unit_node* next = nullptr;
  // 1 once this phase's move displaced enemy units. The computer opponent keeps its own
  // per-phase mark of the units it has dealt with in this same word (saved with it): a unit
  // it marked and moved cannot have its move taken back, which the computer never asks for.
  std::uint32_t displaced_enemy = 0;
  std::uint8_t supply_left = 0;       // fleets: units still to supply by sea this turn
  std::uint8_t col = 0;               // hex remembered for the current action (200 none)
  std::uint8_t row = 0;
  std::uint8_t used = 0;              // 0 not acted; 1 acted; other codes by step
  std::int16_t allied_goal = 0;       // area of the Allied computer goal served (0 none)
  std::int16_t axis_goal = 0;         // area of the Axis computer goal served (0 none)
  std::int16_t moved = 0;             // movement points used (8 = spent)
  std::int16_t mission = 0;           // mission_code
  std::uint8_t selected = 0;
  std::uint8_t action_state = 0;      // per-step state of movement, interception, combat
  std::uint8_t mark = 0;
  std::uint8_t supply = 0;            // supply_state
  std::uint8_t supply_port_col = 0;   // port through which a fleet supplied it (0 none)
  std::uint8_t supply_port_row = 0;
  entered_block* entered = nullptr;   // ground units other than replacements only
  unit_plan* plan = nullptr;          // the computer's order chain (null none)
  std::uint8_t placed_from_pool = 0;  // not saved: 13 marks the first air unit of a combination
};

// One counter type of a counter group: the node that make_stack copies.
struct counter_template {
  std::uint8_t kind = 0;        // unit_kind
  std::uint8_t type = 0;        // index in the group
  std::uint8_t group = 0;       // group number - 1
  counter_type* type_rec = nullptr;
  unit_node* next = nullptr;    // always null
};

// One nation (also the computer's area of the same number).
struct nation_record {
  std::array<unit_node*, pool_slot_count> slots{};  // the force pool by counter type
  unit_node* airbases = nullptr;                    // slot 17
  std::int16_t brp_total = 0;
  std::int16_t brp_base = 0;
  std::int16_t spending_limit = 0;
  std::int32_t spent = 0;
  std::int32_t pending_grant = 0;
  std::uint8_t growth_rate = 0;       // percent
  std::uint8_t new_sets = 0;          // pool additions after the first build (at most 2)
  std::uint8_t ussr_dow_mark = 0;
  std::uint8_t conqueror = 0;         // the major that holds its BRPs (0 none)
  std::uint8_t setup_air = 0;         // air build allowance of the current set
  std::uint8_t setup_naval = 0;
  std::uint8_t air_left = 0;          // air factors still to build
  std::uint8_t naval_left = 0;
  std::array<std::uint8_t, nation_count> relations{};  // relation + flag bits, per nation
  std::uint8_t setup_order = 0;       // the alignment
  std::uint8_t status = 0;            // nation_status
  std::uint8_t controller = 0;        // who controls it while status is 1..5
  std::uint8_t held_from_start = 0;   // 1 when the map gives hexes of it to another nation
  std::array<std::uint8_t, 3> front_options{};  // East, West, Mediterranean
};

// Units and allowances joining a major's force pool on a given turn.
struct pool_addition {
  std::array<unit_node*, pool_slot_count> slots{};
  std::int32_t granted = 0;           // set 0: BRPs granted since the last year start
  std::uint8_t arrival_turn = 0;      // 200 once added
  std::uint8_t air = 0;               // new air allowance (0 no change)
  std::uint8_t naval = 0;
  std::uint8_t grant_recipients = 0;  // set 0: bit set of majors granted to
};

// A unit under construction, as a rule a fleet; a construction marker stands in its hex.
struct pending_build {
  std::int32_t col = 0;
  std::int32_t row = 0;
  unit_node* unit = nullptr;          // in no list meanwhile
  std::int32_t turn = 0;              // game turn of completion
  pending_build* next = nullptr;
  unit_node* marker = nullptr;        // its own construction marker in the hex; null none
};

// One waypoint of a computer order; (0, 0) is empty.
struct plan_waypoint {
  std::int32_t col = 0;
  std::int32_t row = 0;
};

// The computer's order for one counter; records are chained.
struct unit_plan {
  std::uint8_t kind = 0;  // plan kind: 0 planned route, others as the planners make them
  std::array<plan_waypoint, plan_waypoint_count> waypoints{};
  unit_plan* next = nullptr;
};

// Build allowances (air_left, naval_left, setup_air ...) are bytes: changes are worked out in
// int and stored clamped, so that a smaller new allowance or a large deduction never wraps.
constexpr std::uint8_t clamp_allowance(int value) {
  return static_cast<std::uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

// Bits 0-5 of hex_record.start_control: the controller when the move (or turn) began; bits
// 6-7 are the fortress-change flags of the move.
constexpr int hex_start_controller(const hex_record& hex) {
  return static_cast<int>(hex.start_control & 0x3F);
}

// Bit fields of hex_record.control.
constexpr int hex_owner(const hex_record& hex) { return static_cast<int>(hex.control & 0x3F); }
constexpr int hex_controller(const hex_record& hex) {
  return static_cast<int>((hex.control >> 6) & 0x3F);
}
constexpr int hex_flags(const hex_record& hex) { return static_cast<int>((hex.control >> 12) & 0xF); }
constexpr int ocean_sides(const hex_record& hex) {
  return static_cast<int>((hex.control >> 16) & 0x3F);
}
constexpr int ocean_sides2(const hex_record& hex) {
  return static_cast<int>((hex.control >> 22) & 0x3F);
}
constexpr int water_fronts(const hex_record& hex) { return static_cast<int>(hex.control >> 28); }

constexpr std::uint32_t with_bits(std::uint32_t word, int shift, std::uint32_t mask, int value) {
  return (word & ~(mask << shift)) | ((static_cast<std::uint32_t>(value) & mask) << shift);
}
constexpr void set_hex_owner(hex_record& hex, int owner) {
  hex.control = with_bits(hex.control, 0, 0x3F, owner);
}
constexpr void set_hex_controller(hex_record& hex, int controller) {
  hex.control = with_bits(hex.control, 6, 0x3F, controller);
}
constexpr void set_hex_flags(hex_record& hex, int flags) {
  hex.control = with_bits(hex.control, 12, 0xF, flags);
}

// Flags of hex_flags().
constexpr int flag_region = 1;       // the hex also counts as area 39
constexpr int flag_conquered = 2;    // given a new controller by the conquest rules this turn
constexpr int flag_attacked = 4;     // attacked in the current combat phase

// Water and land front bits.
constexpr int front_west = 1;
constexpr int front_east = 2;
constexpr int front_med = 4;
constexpr int front_extra = 8;       // water fronts only

// Bit fields of hex_record.terrain.
constexpr int land_sides(const hex_record& hex) { return static_cast<int>(hex.terrain & 0x3F); }
constexpr int crossing_sides(const hex_record& hex) {
  return static_cast<int>((hex.terrain >> 6) & 0x3F);
}
constexpr int land_fronts(const hex_record& hex) {
  return static_cast<int>((hex.terrain >> 12) & 0xF);
}
constexpr int river_sides(const hex_record& hex) {
  return static_cast<int>((hex.terrain >> 16) & 0x3F);
}
constexpr int hex_landform(const hex_record& hex) { return static_cast<int>(hex.terrain >> 28); }
constexpr void set_hex_landform(hex_record& hex, int form) {
  hex.terrain = with_bits(hex.terrain, 28, 0xF, form);
}

// Place flags of hex_record.terrain.
constexpr std::uint32_t terrain_capital = 1u << 22;
constexpr std::uint32_t terrain_objective = 1u << 23;
constexpr std::uint32_t terrain_port = 1u << 24;
constexpr std::uint32_t terrain_city = 1u << 25;
constexpr std::uint32_t terrain_dual_city = 1u << 26;
constexpr std::uint32_t terrain_dual_port = 1u << 27;

// A hexside set holds bit d-1 for direction d (1 north-east ... 6 north-west).
constexpr bool has_side(int side_set, int direction) {
  return direction >= 1 && direction <= 6 && ((side_set >> (direction - 1)) & 1) != 0;
}

}  // namespace game
