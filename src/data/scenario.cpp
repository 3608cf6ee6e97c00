// The scenario loader: the scenario file into the game records, the scenario's fixed map and
// diplomacy, and the scripted set-up of the sides that chose a file.
#include "data/scenario.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/counters.h"
#include "data/file_hooks.h"
#include "data/hex_map.h"
#include "data/hooks.h"
#include "data/line_files.h"
#include "data/memory.h"
#include "data/messages.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/scenario_file.h"
#include "data/setup_script.h"
#include "data/state.h"

namespace game {
namespace {

// Turns the chosen scenario number into a game ready to play. load_scenario drives the work: the
// file is parsed and checked into a separate scenario_file, take_scenario_file copies that into
// the nation table, force pools and set-up list, and setup_scenario_map then lays fixed terrain,
// alliances and control over it. Later steps overwrite or read what earlier ones stored, so their
// order matters. The set-up list check, the airbases and the scripts of the chosen sides come
// last, since they need the finished map and diplomacy.
nation_record& nation(int n) { return nation_table[static_cast<std::size_t>(n)]; }

// Picks the fatal text from error.fatal: 28 for a missing field, the repeated-entry text for a
// duplicate, and 29 with the allowed limits for the rest. The branches have no return, as each
// relies on its fatal call not coming back.
[[noreturn]] void refuse(const scenario_file_error& error, const char* file) {
  char text[24];
  scenario_nation_text(error.nation, text);
  const std::string label(error.label);
  if (error.fatal == 28) fatal_crit_args3(28, label.c_str(), text, file);
  if (error.fatal == fatal_scenario_repeated) {
    fatal_crit_args5(fatal_scenario_repeated, file, error.value, label.c_str(), text, 0);
  }
  // A repeated entry, a nation outside the table or a type beyond its group is refused as a
  // value out of range of the file named, with the limits the field must keep.
  fatal_crit_args6(29, file, error.value, label.c_str(), text, error.min, error.max);
}

// Sets the bit in n's record only; a war known to both sides needs a second call with the
// arguments swapped. The OR keeps the other relation bits.
void set_relation_war(int n, int e) {
  nation(n).relations[static_cast<std::size_t>(e)] |= relation_at_war;
}

// c(n) = status, controller, alignment; an alignment of -1 leaves it.
void set_nation(int n, int status, int controller, int alignment) {
  // The alignment is stored in setup_order, the field take_scenario_file fills from the set-up
  // list, so a value of 0 or more replaces that order. The copy in setup_list is not changed.
  nation(n).status = static_cast<std::uint8_t>(status);
  nation(n).controller = static_cast<std::uint8_t>(controller);
  if (alignment >= 0) nation(n).setup_order = static_cast<std::uint8_t>(alignment);
}

void set_nations(std::initializer_list<int> nations, int status, int controller, int alignment) {
  for (int n : nations) set_nation(n, status, controller, alignment);
}

void ally(int a, int b) { file_hooks.join_alliance(a, b); }

// Indexes are used unchecked, so the file must already have passed read_scenario_file and
// check_scenario_types. The nation table is built before any record is filled, so the file's
// values land on top of it.
void take_scenario_file(const scenario_file& file) {
  turn_number = file.turn_number;
  last_turn = file.last_turn;
  build_nation_table();
  setup_list = {};
  setup_list_count = file.setup_count;
  for (int i = 0; i < file.setup_count; ++i) {
    const scenario_setup_entry& e = file.setup[static_cast<std::size_t>(i)];
    setup_list[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(e.nation),
                                               static_cast<std::uint8_t>(e.order)};
    // The order is kept both in the list and in the nation's record, and setup_scenario_map may
    // later change the one in the record.
    nation(e.nation).setup_order = static_cast<std::uint8_t>(e.order);
  }
  // Positions in the file count from 0 and nations from 1, so entry 0 belongs to nation 1. Majors
  // also start with their whole base unspent and a limit of half of it, rounded down: a base of 75
  // gives 37. Minors get the base alone.
  for (int i = 0; i < file.brp_count; ++i) {
    nation_record& n = nation(i + 1);
    n.brp_base = file.brp_base[static_cast<std::size_t>(i)];
    if (i + 1 <= major_count) {
      n.brp_total = n.brp_base;
      n.spending_limit = static_cast<std::int16_t>(n.brp_base / 2);
      n.spent = 0;
    }
  }
  for (int i = 0; i < file.growth_count; ++i) {
    nation(i + 1).growth_rate = static_cast<std::uint8_t>(file.growth_rate[static_cast<std::size_t>(i)]);
  }
  for (int i = 0; i < file.war_count; ++i) {
    const scenario_war_record& war = file.wars[static_cast<std::size_t>(i)];
    for (int e = 0; e < war.enemy_count; ++e) {
      set_relation_war(war.nation, war.enemies[static_cast<std::size_t>(e)]);
    }
  }
  const bool free_french_from_france = scenario == 1 || scenario == 4;
  for (int r = 0; r < file.nation_count; ++r) {
    const scenario_nation_record& rec = file.nations[static_cast<std::size_t>(r)];
    const int n = rec.nation;
    const bool major = n >= 1 && n <= major_count;
    nation_record& record = nation(n);
    record.setup_air = record.air_left = static_cast<std::uint8_t>(rec.setup_air);
    record.setup_naval = record.naval_left = static_cast<std::uint8_t>(rec.setup_naval);
    record.new_sets = static_cast<std::uint8_t>(rec.new_sets);
    if (major) {
      // The bound is inclusive because set 0 exists beside the new sets: new_sets of 2 fills sets
      // 0, 1 and 2.
      for (int s = 0; s <= rec.new_sets; ++s) {
        const scenario_build_set& set = rec.builds[static_cast<std::size_t>(s)];
        pool_addition& addition = pool_additions[static_cast<std::size_t>(n)][static_cast<std::size_t>(s)];
        addition.arrival_turn = static_cast<std::uint8_t>(set.arrival_turn);
        addition.air = static_cast<std::uint8_t>(set.air);
        addition.naval = static_cast<std::uint8_t>(set.naval);
      }
    }
    for (int i = 0; i < rec.setup_types; ++i) {
      const scenario_pool_entry& e = rec.setup_pool[static_cast<std::size_t>(i)];
      // Types count from 1 in the file and slots from 0, so type 4 goes to slot 3.
      const auto slot = static_cast<std::size_t>(e.type - 1);
      // In scenarios 1 and 4, types 4 and up of nation 1 are made twice, once for nation 41. The
      // stacks share no nodes, so changing one leaves the other intact. The copy is built as
      // nation 1 and then relabelled node by node, in both nationality and nation.
      if (n == 1 && free_french_from_france && e.type > 3) {
        unit_node* free_french = make_stack(1, rec.inf_num, e.type - 1, e.num);
        for (unit_node* u = free_french; u; u = u->next) u->nationality = u->nation = 41;
        nation(41).slots[slot] = free_french;
      }
      record.slots[slot] = make_stack(n, rec.inf_num, e.type - 1, e.num);
    }
    if (!major) continue;  // the build sets of other nations are read and ignored
    for (int s = 0; s <= rec.new_sets; ++s) {
      const scenario_build_set& set = rec.builds[static_cast<std::size_t>(s)];
      pool_addition& addition = pool_additions[static_cast<std::size_t>(n)][static_cast<std::size_t>(s)];
      for (int i = 0; i < set.ntypes; ++i) {
        const scenario_pool_entry& e = set.entries[static_cast<std::size_t>(i)];
        // A slot is assigned, not added to, so a second entry of one type in a set would displace
        // the first; repeated slots are refused before this point.
        addition.slots[static_cast<std::size_t>(e.type - 1)] = make_stack(n, rec.inf_num, e.type - 1, e.num);
      }
    }
  }
}

// Every nation of the set-up list must be able to finish its set-up: the United States not
// before it enters on turn 12; a minor country that must garrison its capital (one that is
// not a minor ally once the scenario's map is set) only with a capital of its own.
void check_setup_list(const char* file) {
  for (int i = 0; i < setup_list_count; ++i) {
    const int n = setup_list[static_cast<std::size_t>(i)].nation;
    char text[24];
    scenario_nation_text(n, text);
    if (n == 3 && turn_number < 12) fatal_crit_args3(fatal_setup_us_too_early, file, text, 0);
    // Status is read after the fixed set-up has changed it. In scenario 3, for example, nation 16
    // has been made a minor ally by then and passes without a capital of its own.
    if (n > major_count && nation(n).status != status_minor_ally && !has_own_capital_hex(n)) {
      fatal_crit_args3(fatal_setup_no_capital, file, text, 0);
    }
  }
}

// The side is 1 or 2, matching the bit of setup_script_sides that asked for it.
void run_side_script(int side) {
  std::string name;
  setup_script_name(name, scenario, side);
  run_setup_script(name.c_str());
}

}  // namespace

const char* scenario_file_name(int s) {
  switch (s) {
    case 1: return "39scen.bin";
    case 2: return "42scen.bin";
    case 3: return "44scen.bin";
    case 4: return "campscen.bin";
    default: return nullptr;
  }
}

// Taking the array by reference keeps sizeof at 24 instead of the size of a pointer, so a longer
// name is cut to 23 characters and still terminated.
void scenario_nation_text(int n, char (&text)[24]) {
  if (n == 0) {
    std::snprintf(text, sizeof text, "-");
    return;
  }
  const char* name = file_hooks.nation_name(n);
  if (name != nullptr && name[0] != '\0') {
    std::snprintf(text, sizeof text, "%s", name);
  } else {
    std::snprintf(text, sizeof text, "nation %d", n);
  }
}

void load_scenario() {
  // The fatal texts name nations through the name table, so it is read first.
  file_hooks.load_nation_names();
  setup_list = {};
  const char* name = scenario_file_name(scenario);
  // A scenario number outside 1..4 has a null name, replaced here by an empty one before the open.
  const std::vector<std::uint8_t> bytes = open_file_or_die(name ? name : "");
  auto file = std::make_unique<scenario_file>();
  scenario_file_error error;
  if (!read_scenario_file(bytes, *file, error)) refuse(error, name);
  // Type limits depend on the counter groups and not on the file, so they are a second check. Only
  // when both pass does take_scenario_file change the records.
  std::array<std::int16_t, counter_group_count> sizes{};
  for (std::size_t g = 0; g < sizes.size(); ++g) sizes[g] = counter_template_counts[g];
  if (!check_scenario_types(*file, sizes, error)) refuse(error, name);
  take_scenario_file(*file);

  // The airbases come after the fixed set-up, so that a scenario that starts with France
  // conquered hands France's airbases to Vichy France.
  setup_scenario_map();
  check_setup_list(name);
  load_airbases();
  const int indicator = scenario == 2 ? 2 : scenario == 3 ? 3 : 15;
  file_hooks.show_turn_indicator(indicator);
  // The bits are tested separately, so 3 runs both scripts, the Allies' first, and 0 runs none. In
  // scenario 2 the United States box units are placed before the Allied script starts.
  if (setup_script_sides & 1) {
    if (scenario == 2) file_hooks.place_us_box_units();
    run_side_script(1);
  }
  if (setup_script_sides & 2) run_side_script(2);
  data_hooks.set_unit_goals_to_area();
}

void set_vichy_territory() {
  for (auto& column : hex_map) {
    for (hex_record& hex : column) {
      // Both tests are needed: French hexes under another controller stay French, and hexes that
      // 40 controls but France does not own keep their owner.
      if (hex_owner(hex) == 1 && hex_controller(hex) == 40) set_hex_owner(hex, 40);
    }
  }
}

void set_flagged_region() {
  // Both end columns are included; flagged hexes outside them keep their owner and controller.
  for (int col = 10; col <= 40; ++col) {
    for (hex_record& hex : hex_map[static_cast<std::size_t>(col)]) {
      if ((hex_flags(hex) & flag_region) == 0) continue;
      set_hex_owner(hex, 39);
      set_hex_controller(hex, 5);
    }
  }
}

void setup_scenario_map() {
  // The border tables are emptied before the scenario's line files are loaded, so no entries of an
  // earlier set-up remain.
  line_table = {};
  extra_source_flags = 255;  // both extra supply sources count until first supplied otherwise
  nsppline_table = {};
  file_hooks.reset_grant_records(1);
  nation(39).held_from_start = 1;
  nation(26).held_from_start = 1;
  // Nation 42 is put at war with each of the nations 1..41, in both records.
  for (int n = 1; n <= 41; ++n) {
    set_relation_war(42, n);
    set_relation_war(n, 42);
  }
  // XOR flips the capital bit instead of clearing it, so the result depends on the map as it
  // stood, and a second run would flip it back. The OR and AND lines below give the same result
  // however often they run.
  hex_map[12][17].terrain ^= terrain_capital;
  hex_map[19][24].terrain |= terrain_city;
  hex_map[0][2].terrain |= terrain_port;
  hex_map[50][0].terrain &= ~(terrain_capital | terrain_objective | terrain_port | terrain_city |
                              terrain_dual_city | terrain_dual_port);

  switch (scenario) {
    case 1:
    case 4:
      set_nations({33, 38, 37, 28}, 2, 1, 3);
      set_nations({35, 29}, 2, 6, 4);
      set_nations({30, 31, 32, 34}, 2, 2, 3);
      nation(29).held_from_start = 1;
      load_nsppline("nsppline.bin");
      ally(2, 1);
      ally(2, 15);
      nation(5).relations[15] |= relation_declared_this_turn;  // Poland must be attacked
      // Comes after the alliance call, so these values for status, controller and alignment are
      // the ones that stand.
      set_nation(15, 3, 2, 1);
      file_hooks.clear_1944_fortresses();
      break;
    case 2: {
      ussr_may_declare = 1;
      load_nsppline("1942line.bin");
      load_nsppline("nsppline.bin");
      set_flagged_region();
      file_hooks.draw_window(1);
      // Scenario 2 needs this hex as a capital; the OR sets the bit whatever the flip above left.
      hex_map[12][17].terrain |= terrain_capital;
      ally(5, 16);
      ally(2, 3);
      ally(2, 4);
      set_nations({29, 35}, 2, 6, 4);
      ally(5, 6);
      set_nations({30, 31, 32, 34}, 2, 2, 3);
      // These three go to controller 40 and keep their set-up order, while 33 is given to Britain
      // below.
      set_nations({28, 38, 37}, 2, 40, -1);
      set_nations({39, 15, 13, 14, 7, 21, 20, 9, 11, 1}, 2, 5, 4);
      set_nation(33, 2, 2, 3);
      for (int minor : {16, 10, 8, 12}) ally(5, minor);
      ally(2, 41);
      load_control_file(5, "germ42.con");
      load_control_file(2, "brit42.con");
      load_control_file(6, "italy42.con");
      load_control_file(4, "ussr42.con");
      load_control_file(40, "vichy42.con");
      // Hexes are picked by their controller, so this follows the control files.
      set_vichy_territory();
      nation(40).setup_order = 0;
      // These activations show no message; the state of play is left as it is.
      file_hooks.set_silent_activation(1);
      for (int minor : {16, 10, 8, 12}) file_hooks.activate_minor_ally(minor, 5);
      file_hooks.activate_minor_ally(41, 2);
      // Halves the total as it stands after the activations, replacing the limit derived from the
      // file's base.
      nation(5).spending_limit = static_cast<std::int16_t>(nation(5).brp_total / 2);
      // Left on, the flag would silence later activations in play as well.
      file_hooks.set_silent_activation(0);
      // These starting values replace the zeros of reset_state_of_play, so that reset must not run
      // after the scenario is loaded.
      france_fall_turns = 3;
      sw_submarines = 6;
      file_hooks.clear_french_fortresses();
      file_hooks.clear_1944_fortresses();
      break;
    }
    case 3:
      ussr_may_declare = 1;
      set_flagged_region();
      // State 1 means Vichy is gone for good, which fits nation 40 being given controller 0 below.
      vichy_state = 1;
      load_nsppline("1944line.bin");
      load_nsppline("nsppline.bin");
      file_hooks.draw_window(1);
      ally(2, 3);
      ally(2, 4);
      set_nation(1, 2, 5, 4);
      set_nations({30, 31, 32, 34}, 2, 2, 3);
      set_nation(40, 2, 0, -1);
      set_nation(6, 2, 5, 3);
      set_nations({15, 13, 14, 7, 39, 21, 20, 9, 11}, 2, 5, 4);
      set_nations({33, 29, 38, 37}, 2, 2, 3);
      set_nation(35, 2, 5, 4);
      set_nation(28, 2, 2, 3);
      for (int minor : {16, 10, 8, 12}) ally(5, minor);
      ally(2, 41);
      load_control_file(5, "germ44.con");
      load_control_file(2, "brit44.con");
      load_control_file(4, "ussr44.con");
      // No activation hook is called here, so status, controller, conqueror and the control of the
      // units are set one by one; nation 41 gets the same steps under Britain.
      for (int minor : {16, 10, 8, 12}) {
        set_nation(minor, status_minor_ally, 5, -1);
        nation(minor).conqueror = 5;
        file_hooks.set_units_controller(minor, 5);
      }
      set_nation(41, status_minor_ally, 2, -1);
      nation(41).conqueror = 2;
      file_hooks.set_units_controller(41, 2);
      // Only the total rises: a total of 150 becomes 195, while brp_base and spending_limit are
      // not changed by this line.
      nation(5).brp_total = static_cast<std::int16_t>(nation(5).brp_total + 45);
      sw_asw = 4;
      sw_sac = 5;
      file_hooks.clear_french_fortresses();
      file_hooks.set_1944_fortresses();
      break;
    default:
      break;
  }
}

}  // namespace game
