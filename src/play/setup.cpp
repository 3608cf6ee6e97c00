// Set-up and construction: the list of nations, the palette, the start and Done of each
// step, the nation names, force-pool additions, fleets under construction and the US box.
#include "play/setup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/hooks.h"
#include "data/memory.h"
#include "data/messages.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"
#include "data/text_lines.h"
#include "platform/text.h"
#include "platform/video.h"
#include "play/diplomacy.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/placement.h"
#include "play/scenario_link.h"
#include "play/state.h"
#include "play/turn_end.h"
#include "play/grants.h"
#include "play/front_options.h"
#include "play/ui_calls.h"
#include "play/vichy.h"
#include "play/year_start.h"
#include "ui/screen_services.h"
#include "ui/state.h"

namespace game {

namespace {

// Both prompts also serve as a record of what the prompt line shows: restore_step_prompt compares
// prompt_text with them by content, so the same constants must be passed to show_prompt_line
// wherever the step's own prompt is put back.
constexpr const char* setup_prompt = "Set up the forces of this nation";
constexpr const char* build_prompt =
    "Select a unit-type you wish to build, then Select a hex to place it in.";

nation_record& nation_at(int n) { return nation_table[static_cast<std::size_t>(n)]; }

int first_kind(const unit_node* list) { return list == nullptr ? 0 : list->kind; }

// A null counter or one with no type record counts as 0 factors, which is why fleet_slot and the
// air chooser ask for more than 0 before they compare with the allowance.
int counter_factors(const unit_node* u) {
  return u == nullptr || u->type_rec == nullptr ? 0 : u->type_rec->factors;
}

// The number comes from the record's position in nation_table, so the argument must be a reference
// to an element of that table; a copy of a record would give a meaningless number.
int nation_of(const nation_record& record) {
  return static_cast<int>(&record - nation_table.data());
}

// Returns the list head itself by reference, so that a caller can unlink counters through it.
// airbase_slot is a marker for the separate airbases list and is not an index into slots.
unit_node*& slot_list(nation_record& record, int slot) {
  return slot == airbase_slot ? record.airbases : record.slots[static_cast<std::size_t>(slot)];
}

// The slot whose first counter is air with exactly the factors; -1 none.
int air_slot_with(const nation_record& record, int factors) {
  // Looks at the first counter alone, since the counters of one slot are taken to be of one type;
  // the lowest matching slot wins.
  for (int s = 0; s < pool_slot_count; ++s) {
    const unit_node* u = record.slots[static_cast<std::size_t>(s)];
    if (first_kind(u) == kind_air && counter_factors(u) == factors) return s;
  }
  return -1;
}

// The fleet cell's slot: the first naval slot whose counter still fits the allowance, so a
// placement never takes the allowance below zero; -1 none.
int fleet_slot(const nation_record& record) {
  // With 6 naval factors left, a slot of 9-factor counters is passed over and a later slot of
  // 6-factor counters would be returned. With nothing left, no counter fits, because 0-factor
  // counters are ruled out.
  for (int s = 0; s < pool_slot_count; ++s) {
    const unit_node* u = record.slots[static_cast<std::size_t>(s)];
    if (first_kind(u) == kind_naval && counter_factors(u) > 0 &&
        counter_factors(u) <= record.naval_left) {
      return s;
    }
  }
  return -1;
}

// The air cell's slot for an allowance with no factors chosen: the largest air counter not
// above it; -1 none.
int air_substitute_slot(const nation_record& record) {
  if (record.air_left == 0) return -1;
  const int slot = find_air_substitute(nation_of(record), record.air_left);
  return slot == no_substitute ? -1 : slot;
}

bool has_ground_slot(const nation_record& record) {
  for (const unit_node* u : record.slots) {
    if (first_kind(u) == kind_ground) return true;
  }
  return false;
}

// Anything the nation still has to place: ground slots and allowances with a counter that
// can take them (an allowance with no such counter left counts as finished).
bool has_anything_to_place(const nation_record& record) {
  // Airbases are left out on purpose of this test: they have a palette cell, but unplaced ones
  // neither hold up the Done of the set-up nor bring a nation onto the build list.
  return has_ground_slot(record) || air_substitute_slot(record) >= 0 || fleet_slot(record) >= 0;
}

void append_cell(int slot) {
  // A full cell table drops further slots silently; the counters stay in the pool and merely have
  // no cell.
  if (build_work.cell_count >= build_cell_size) return;
  build_work.cell_slots[static_cast<std::size_t>(build_work.cell_count++)] = slot;
}

// Works out the palette's cells for the nation at it.
void fill_cells() {
  // Rebuilds the cells from the pool in one of two modes. While factor_choice is set, the cells
  // are the air slots whose first counter fits air_left, and air_cell and naval_cell keep their
  // old values. Otherwise the order is ground slots, one air cell, one fleet cell, then airbases.
  // Cell numbers therefore change with the pool, and callers refill before they turn a cell number
  // into a slot.
  build_work.cell_count = 0;
  if (build_work.record == nullptr) return;
  const nation_record& record = *build_work.record;
  if (build_work.factor_choice != 0) {
    for (int s = 0; s < pool_slot_count; ++s) {
      const unit_node* u = record.slots[static_cast<std::size_t>(s)];
      if (first_kind(u) == kind_air && counter_factors(u) > 0 &&
          counter_factors(u) <= record.air_left) {
        append_cell(s);
      }
    }
    return;
  }
  for (int s = 0; s < pool_slot_count; ++s) {
    if (first_kind(record.slots[static_cast<std::size_t>(s)]) == kind_ground) append_cell(s);
  }
  // This must be read before air_cell is overwritten below: it asks whether the selected cell was
  // the air cell of the previous fill. Only then does the cell show the chosen counter size; in
  // other cases it shows the largest counter that fits.
  const bool air_picked =
      build_work.chosen_factors != 0 && build_work.selected_cell == build_work.air_cell + 1;
  int air = -1;
  if (record.air_left > 0) {
    air = air_picked ? air_slot_with(record, build_work.chosen_factors) : -1;
    // Also reached when the chosen size has run out in the pool, so the air cell falls back to
    // another size instead of vanishing.
    if (air < 0) air = air_substitute_slot(record);
  }
  build_work.air_cell = no_cell;
  if (air >= 0) {
    build_work.air_cell = build_work.cell_count;
    append_cell(air);
  }
  build_work.naval_cell = no_cell;
  const int fleet = record.naval_left > 0 ? fleet_slot(record) : -1;
  if (fleet >= 0) {
    build_work.naval_cell = build_work.cell_count;
    append_cell(fleet);
  }
  if (record.airbases != nullptr) append_cell(airbase_slot);
}

void load_title_font() {
  if (title_font == 0) title_font = play_ui.load_font("regal18.fgf");
}

void refresh_scroll_bar() {
  // Four cells are visible at a time, so the bar has palette_cells - 3 positions: 6 cells give 3
  // positions, showing cells 1-4, 2-5 and 3-6.
  if (palette_cells > 4) play_ui.add_palette_scroll_bar(palette_selection, palette_cells - 3);
}

// Makes list entry `index` the nation at the palette.
void take_entry(int index) {
  // The index must lie below build_work.count, as it is not checked here. Selection, chosen size
  // and cell numbers belong to the previous nation and are wiped before fill_cells runs, which
  // reads them. palette_selection is the 1-based number of the leftmost visible cell.
  build_work.index = index;
  const build_entry& entry = build_work.list[static_cast<std::size_t>(index)];
  build_work.order = entry.order;
  build_work.nation = entry.nation;
  build_work.record = &nation_at(entry.nation);
  build_work.selected_cell = 0;
  build_work.chosen_factors = 0;
  build_work.factor_choice = 0;
  build_work.cell_count = 0;
  build_work.air_cell = no_cell;
  build_work.naval_cell = no_cell;
  palette_selection = 1;
  palette_cells = count_palette_cells(*build_work.record);
  fill_cells();
}


void end_work_record() {
  // Clearing the record pointer is what switches the palette off: the drawing, click and selection
  // functions return early on a null record.
  set_work_buffer(0);
  build_work_active = 0;
  build_work.record = nullptr;
}

bool in_construction() { return phase == phase_construction; }

// Shows a refusal of the set-up's Done; the nation stays at the palette.
bool refuse_done(const char* text) {
  // The constant result lets setup_done_refused return the call directly; finish_nation_setup
  // ignores it and returns by itself.
  play_ui.show_message(text);
  return true;
}

// The turn indicator and the capital of the nation now at the palette.
void show_nation_at_palette(int nation) {
  if (nation != 0) show_turn_indicator(nation);
  show_nation_capital(nation);
}

// The Italian fleet of the 1944 set-up: Germany places it in a Mediterranean port it holds,
// or, with no such port, it stays in Italy's pool.
void place_1944_italian_fleet() {
  // Scans with italian_fleet_hex_ok, the same test the click uses, so a person is asked for a port
  // only when at least one would be accepted. The choice then runs in a nested event loop, and the
  // set-up of the next nation waits until that loop returns.
  bool any_port = false;
  for (int c = 0; c < map_cols && !any_port; ++c) {
    for (int r = 0; r < map_rows && !any_port; ++r) any_port = italian_fleet_hex_ok(c, r) != 0;
  }
  if (!any_port) {
    play_ui.show_message("No German-controlled Mediterranean port: the Italian fleet stays in reserve");
    // Nation 6, type 12 is the same counter that click_place_italian_fleet would have made, so the
    // fleet is kept in the pool and not lost.
    add_pool_counter(6, 12);
    return;
  }
  if ((computer_sides & 2) != 0) play_hooks.post_ok_key();
  play_ui.show_message("Select a German-controlled Mediterranean port to place a 6-factor Italian fleet in");
  push_phase(phase_italian_fleet, 0);
  ai_step_pending = 1;
  play_ui.run_event_loop();
  // click_place_italian_fleet raises quit_flag to leave the nested loop; it is lowered again here
  // so that it does not end the outer loop as well.
  quit_flag = 0;
  // The fleet's own step took the set-up's request for a computer step: ask again, so that
  // the nation after Germany is set up by the computer too.
  ai_step_pending = 1;
}

// The computer side's leftover placer found nothing more it can place: the Done passes,
// with a notice, so that a counter no hex takes cannot hold the set-up for ever.
bool computer_gives_up_setup(int nation) {
  // Vichy France is set up for the Axis before it has a side of its own.
  const int side = nation == 40 && get_side(nation) == 0 ? 2 : get_side(nation);
  if (build_work.ai_nothing_placeable == 0 || (computer_sides & side) == 0) return false;
  // The flag is used up by one Done, so the next nation has to pass the ordinary checks unless the
  // placer reports again. A person's Done never gets here, because the side must be in
  // computer_sides.
  build_work.ai_nothing_placeable = 0;
  show_prompt_line("nothing placeable left");
  return true;
}

// The Done checks of the initial set-up; true when the nation must stay.
bool setup_done_refused(int nation, const nation_record& record) {
  // The computer's way out comes first and skips every check below it. After that the order is
  // restrictions, capital garrison, then unplaced counters, and the first failure decides what the
  // player is told.
  if (computer_gives_up_setup(nation)) return false;
  if (check_setup_restrictions(nation) != 0) return true;
  // A country with no capital hex of its own is not asked to garrison one.
  if (nation > major_count && record.status != status_minor_ally && has_own_capital_hex(nation) &&
      capital_garrisoned(nation) == 0) {
    return refuse_done("You must place a ground unit in the capital of the country");
  }
  if (has_anything_to_place(record)) return refuse_done("You must setup all of this nations units");
  // Reached only when no counter fits what is left, for example 2 air factors with nothing smaller
  // than a 3-factor counter in the pool. The leftover is reported but does not refuse the Done.
  if (record.air_left > 0 || record.naval_left > 0) {
    show_prompt_line("The factors left have no counter to place: the set-up of this nation ends");
  }
  return false;
}

// Runs when the last listed nation is done, or at once when the list was empty, and picks the
// continuation by phase: initial set-up goes on to play, step 2 of the player turn to the front
// options, construction to the grant step. The work record is closed first, so nothing started
// from here finds the old nation at the palette.
void finish_list() {
  end_work_record();
  if (phase == phase_setup) {
    play_ui.show_message("Setup is now complete, and play will commence");
    play_hooks.apply_computer_level();
    play_hooks.set_spending_limits();
    set_phase(phase_after_setup, 0);
    if (scenario == 2 || scenario == 3) {
      line_table = {};
      play_ui.draw_window(1);
    }
    start_play();
  } else if (phase == phase_player_turn && step == 2) {
    set_phase(0, 3);
    load_side_turn_indicator(phasing_side);
    select_front_options();
  } else if (phase == phase_construction) {
    load_side_turn_indicator(phasing_side);
    // Order 1 is the one under which start_build_phase lists the Allied majors, so the change is
    // offered only while France does not stand in that order, and not once nation 40 is conquered.
    const nation_record& france = nation_at(1);
    if (france.setup_order != 1 && (vichy_state == 0 || vichy_state == 999) &&
        nation_at(40).status != status_conquered) {
      offer_vichy_change();
    }
    check_soviet_conquest();
    start_grant_step();
  }
}

}  // namespace

void show_prompt_line(const char* text) { data_hooks.show_prompt(text); }

// The prompt is redrawn only when another text has replaced it, so repeated calls cost no drawing.
void restore_step_prompt() {
  const char* own = in_construction() ? build_prompt : setup_prompt;
  if (std::strcmp(prompt_text.data(), own) != 0) show_prompt_line(own);
}

// Resets the whole work record, the nation list included, so the list must be filled after this
// call. Failure to get the work buffer is fatal under the number the caller gives.
void begin_work_record(int fatal_number) {
  if (!set_work_buffer(1)) fatal_crit(fatal_number);
  build_work = build_work_record{};
  build_work_active = 1;
}

void take_palette_entry(int index) {
  take_entry(index);
  refresh_scroll_bar();
  load_title_font();
}

// The counter group selects the template set for a nation's counters. The special minors must be
// tested before the general range, which would otherwise put them in group 7. A result of 0 means
// no such nation, and add_pool_counter then makes nothing.
int nation_counter_group(int nation) {
  if (nation >= 1 && nation <= major_count) return nation;
  if (nation == 8 || nation == 10 || nation == 12 || nation == 16) return 8;
  if (nation == 40 || nation == 41) return 1;
  if (nation > major_count && nation < nation_count) return 7;
  return 0;
}

// The type number doubles as the pool slot, hence the check against pool_slot_count besides the
// one against the group's templates. The new counter goes to the front of its slot and so becomes
// the one the palette shows. On null the pool is unchanged.
unit_node* add_pool_counter(int nation, int type) {
  const int group = nation_counter_group(nation);
  if (group == 0 || type < 0 || type >= pool_slot_count) return nullptr;
  if (type >= counter_template_counts[static_cast<std::size_t>(group - 1)]) return nullptr;
  unit_node* u = make_stack(nation, group, type, 1);
  if (u == nullptr) return nullptr;
  unit_node*& slot = nation_at(nation).slots[static_cast<std::size_t>(type)];
  u->next = slot;
  slot = u;
  return u;
}

// For 3 factors the cost is 3 as infantry, 6 as armor and 9 as airborne; a 5-factor air counter
// costs 15 and a 9-factor fleet 27. Ground classes not listed cost 0. The palette passes its first
// counter, so an empty cell also shows 0.
int build_cost(const unit_node* unit) {
  if (unit == nullptr || unit->type_rec == nullptr) return 0;
  const int factors = unit->type_rec->factors;
  switch (unit->kind) {
    case kind_ground:
      switch (unit->type_rec->ground_class) {
        case class_infantry:
        case class_replacement:
          return factors;
        case class_armor:
          return 2 * factors;
        case class_airborne:
          return 3 * factors;
        default:
          return 0;
      }
    case kind_air:
    case kind_naval:
      return 3 * factors;
    default:
      return 0;
  }
}

// Line k of each file belongs to nation k, so a file needs nation_count - 1 lines and entry 0
// stays empty. Both files are read and checked before either table is touched.
void load_nation_names() {
  const char* files[] = {"names.txt", "names2.txt"};
  std::array<std::array<std::string, nation_count>, 2> read;  // no "{}": clang 14 crashes on that form
  for (int f = 0; f < 2; ++f) {
    const std::vector<std::uint8_t> bytes = open_file_or_die(files[f]);
    const std::vector<std::string> lines = text_lines(bytes);
    if (lines.size() < nation_count - 1) fatal_crit_args3(fatal_damaged_file, files[f], 0, 0);
    for (int k = 1; k < nation_count; ++k) read[static_cast<std::size_t>(f)][static_cast<std::size_t>(k)] = lines[static_cast<std::size_t>(k - 1)];
  }
  for (int k = 0; k < nation_count; ++k) {
    auto& name = nation_names[static_cast<std::size_t>(k)];
    auto& adjective = nation_adjectives[static_cast<std::size_t>(k)];
    name = {};
    adjective = {};
    const std::string& n = read[0][static_cast<std::size_t>(k)];
    const std::string& a = read[1][static_cast<std::size_t>(k)];
    // The copy stops at the fixed field length, so a longer name is cut off; the field was zeroed
    // above, which clears what a longer earlier name would leave behind.
    std::memcpy(name.data(), n.data(), std::min<std::size_t>(n.size(), name_length));
    std::memcpy(adjective.data(), a.data(), std::min<std::size_t>(a.size(), adjective_length));
  }
}

const char* nation_name(int nation) {
  if (nation < 0 || nation >= nation_count) return "";
  return nation_names[static_cast<std::size_t>(nation)].data();
}

// Must count exactly the cells fill_cells makes outside the air chooser, because the scroll bar is
// sized from this number. Five ground slots, an air allowance, a fleet allowance and airbases give
// 8 cells, however many counters each slot holds.
int count_palette_cells(const nation_record& record) {
  int cells = 0;
  for (const unit_node* u : record.slots) cells += first_kind(u) == kind_ground ? 1 : 0;
  if (air_substitute_slot(record) >= 0) ++cells;
  if (fleet_slot(record) >= 0) ++cells;
  if (record.airbases != nullptr) ++cells;
  return cells;
}

void show_nation_capital(int nation) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      const hex_record& hex = hex_map[c][r];
      if (hex_owner(hex) == nation && (hex.terrain & terrain_capital) != 0) {
        // Over the overview the tactical view is only aimed, so that it opens on the
        // nation (the first nation's set-up starts there).
        if (data_hooks.overview_shown()) {
          aim_view_at_hex(c, r);
        } else {
          data_hooks.make_hex_visible(c, r);
        }
        return;
      }
    }
  }
}

// One ground unit of whatever nationality in one capital hex is enough, even where the nation owns
// several. A nation with no capital hex gives 0, so callers ask has_own_capital_hex first. Nation
// 40 is judged by hex 12, 17 alone, without a look at owner or terrain.
int capital_garrisoned(int nation) {
  if (nation == 40) return hex_has_ground_unit(12, 17) != 0 ? 1 : 0;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      const hex_record& hex = hex_map[c][r];
      if (hex_owner(hex) != nation || (hex.terrain & terrain_capital) == 0) continue;
      for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
        if (u->kind == kind_ground) return 1;
      }
    }
  }
  return 0;
}

// The work record has to be opened before the scenario is read, because read_scenario_for_setup
// writes the nation list into it and begin_work_record would wipe that list.
void start_setup_phase() {
  set_phase(phase_setup, 0);
  begin_work_record(fatal_no_setup_record);
  read_scenario_for_setup();
  load_nation_names();
  play_hooks.load_ai_names();
  begin_setup_nations();
}

void begin_setup_nations() {
  // With an empty list finish_nation_setup skips all its nation checks and goes straight to
  // finish_list.
  if (build_work.count <= 0) {
    finish_nation_setup();
    return;
  }
  take_entry(0);
  show_turn_indicator(build_work.nation);
  show_prompt_line(setup_prompt);
  show_nation_capital(build_work.nation);
  refresh_scroll_bar();
  load_title_font();
  // When the United States head the list in scenario 2 and the Allies do not set up from a file,
  // their units go to the box without any clicks and the Done follows at once, so the palette
  // moves to the next nation.
  if (scenario == 2 && build_work.nation == 3 && !side_sets_up_from_file(1)) {
    place_us_box_units();
    finish_nation_setup();
  }
}

// The Done of initial set-up, of player turn step 2 and of construction alike. It first decides
// whether the nation may leave the palette, and each refusal returns with the index unchanged;
// after that it takes the next entry or ends the list.
void finish_nation_setup() {
  ai_step_pending = 1;
  show_prompt_line(in_construction() ? build_prompt : setup_prompt);
  const int nation = build_work.nation;
  if (build_work.index < build_work.count && build_work.record != nullptr) {
    const nation_record& record = *build_work.record;
    // Only a person playing the Allies is asked, and answering no keeps the U.S.S.R. at the
    // palette so that more can be built.
    if (in_construction() && nation == 4 && (computer_sides & 1) == 0) {
      int needed = 1;
      if (check_soviet_surrender(&needed) == 1 && needed > 0) {
        char question[120];
        std::snprintf(question, sizeof question,
                      "The USSR will surrender unless it builds %d ground/air factors, Are you "
                      "sure you wish to surrender?",
                      needed);
        if (!play_ui.ask_yes_no(question)) return;
      }
    }
    if (phase == phase_setup) {
      if (setup_done_refused(nation, record)) return;
      if (nation == 5 && scenario == 3) place_1944_italian_fleet();
    }
    play_ui.remove_palette_scroll_bar();
    if (phase == phase_player_turn && step == 2 && !computer_gives_up_setup(nation)) {
      if (nation != 40 && has_own_capital_hex(nation) && capital_garrisoned(nation) == 0) {
        refuse_done("You must place a ground unit in the capital of the country");
        return;
      }
      if (has_ground_slot(record)) {
        refuse_done("You must setup all of this nations units");
        return;
      }
    }
    if (phase == phase_setup && nation >= 1 && nation <= major_count) {
      add_pool_addition(nation, 0);
      // Worked out after the addition, so naval factors that set 0 brings are counted. The
      // division drops the remainder: 20 factors give 2 fleets.
      ready_fleets[static_cast<std::size_t>(nation)] = nation_at(nation).naval_left / 9;
    }
  }
  // The palette is drawn last, so it shows the nation after its fleets under construction have
  // moved on; a fleet whose marker was lost is then already back in the pool.
  if (build_work.index + 1 < build_work.count) {
    take_entry(build_work.index + 1);
    show_nation_at_palette(build_work.nation);
    refresh_scroll_bar();
    if (in_construction()) advance_constructions(build_work.nation);
    play_ui.draw_window(4);
    return;
  }
  finish_list();
}

// The major is listed only if its order matches, but its minor allies are judged by themselves: a
// major with nothing to build can still bring a minor in. Minors take the major's order.
// Overrunning the list is fatal, since dropping an entry would cost that nation its builds.
void add_to_build_list(int major, int order) {
  auto append = [](int nation, int with_order) {
    if (build_work.count >= build_list_size) fatal_crit_args3(fatal_list_too_long, "the build list", 0, 0);
    build_work.list[static_cast<std::size_t>(build_work.count++)] = {
        static_cast<std::int16_t>(nation), static_cast<std::int16_t>(with_order)};
  };
  const nation_record& record = nation_at(major);
  if (record.setup_order == order && record.status != status_conquered &&
      has_anything_to_place(record)) {
    append(major, order);
  }
  for (int minor = major_count + 1; minor < nation_count; ++minor) {
    const nation_record& m = nation_at(minor);
    if (m.status == status_minor_ally && m.controller == major && has_anything_to_place(m)) {
      append(minor, order);
    }
  }
}

namespace {
// Counters built in an earlier construction step lose their mark, so only this step's
// builds can be taken back and refunded.
void clear_built_marks() {
  // For a counter on the map the col field is free to carry the build mark; the two mark values
  // are reset to 0 and anything else in it is left alone.
  for (auto& column : hex_map) {
    for (hex_record& hex : column) {
      for (unit_node* u = hex.units; u != nullptr; u = u->next) {
        if (u->col == built_this_step || u->col == built_free_this_step) u->col = 0;
      }
    }
  }
}
}  // namespace

// Combat leftovers and old build marks are cleared before the minor sub-turn leaves early, so they
// go in that case too. The record is opened before add_to_build_list fills it. The first listed
// nation goes to the palette here, and the later ones through finish_nation_setup.
void start_build_phase() {
  if (work_buffer_kind == 4) free_combat_record();
  clear_attacked_marks();
  clear_built_marks();
  if (in_minor_subturn()) {
    end_player_turn();
    return;
  }
  set_work_buffer(0);
  begin_work_record(fatal_no_construction_record);
  set_phase(phase_construction, 1);
  if (phasing_side == 1 && nation_at(4).status != status_conquered) offer_siberian_transfer();
  play_ui.play_sound("build.raw");
  if (phasing_side == 2) {
    add_to_build_list(5, 2);
    add_to_build_list(6, 2);
  } else {
    add_to_build_list(2, 1);
    add_to_build_list(1, 1);
    add_to_build_list(4, 1);
    // The call would skip the United States themselves under another order, but would still list
    // their minor allies; the test keeps those out as well.
    if (nation_at(3).setup_order == 1) add_to_build_list(3, 1);
  }
  // Fleets under construction come on whether or not their nation builds anything now.
  for (int major = 1; major <= major_count; ++major) {
    if (get_side(major) != phasing_side) continue;
    bool listed = false;
    for (int i = 0; i < build_work.count; ++i) listed |= build_work.list[static_cast<std::size_t>(i)].nation == major;
    // A listed major is passed over because its constructions advance when it reaches the palette;
    // doing it here too would handle them twice in one step.
    if (!listed) advance_constructions(major);
  }
  if (build_work.count == 0) {
    finish_nation_setup();
    return;
  }
  take_entry(0);
  if (build_work.nation != 0) show_turn_indicator(build_work.nation);
  refresh_scroll_bar();
  advance_constructions(build_work.nation);
  show_prompt_line(build_prompt);
  load_title_font();
  play_ui.draw_window(4);
}

// Refills the cells first, so the panel matches the pool as it stands. The area is cleared before
// the null check, which leaves an empty panel when no nation is at work.
void draw_build_panel() {
  fill_cells();
  platform::video_set_colour(7);
  platform::video_fill_rect(217, 368, 420, 451);
  if (build_work.record == nullptr) return;
  nation_record& record = *build_work.record;
  const bool construction = in_construction();
  char text[96];
  int font = title_font;
  if (construction) {
    static int classic_font = 0;
    if (classic_font == 0) classic_font = play_ui.load_font("clasic12.fgf");
    font = classic_font;
    std::snprintf(text, sizeof text, "%s - BRPS left: %d", nation_name(build_work.nation),
                  spendable_brps(build_work.nation));
  } else {
    std::snprintf(text, sizeof text, "%s", nation_name(build_work.nation));
  }
  platform::video_set_colour(0);
  platform::text_select_font(font);
  platform::text_set_alignment(-1, -1);
  // The title stands on its baseline at 376; a font tall enough to reach above the cleared
  // area goes down so that its top row is 369, so no title leaves ink behind for the next.
  const int baseline = std::max(
      376, 369 + platform::text_font_height(font) - 1 - platform::text_font_descent(font));
  platform::text_print(218, baseline, text);
  // Before turn 12 nation 3 gets its title but no cells.
  if (build_work.nation == 3 && turn_number < 12) return;
  if (construction && build_work.nation == 4) {
    int needed = 1;
    if (check_soviet_surrender(&needed) == 1 && needed > 0) {
      std::snprintf(text, sizeof text, "The USSR must build %d ground/air factors to avoid surrender", needed);
      show_prompt_line(text);
    }
  }
  platform::text_select_font(info_font);
  platform::text_set_alignment(0, -1);
  for (int i = 0; i < build_work.cell_count; ++i) {
    // Cell index i is 0-based and palette_selection 1-based. With palette_selection 3, indices 2
    // to 5 are drawn as places 0 to 3, at x 225, 275, 325 and 375.
    if (i + 1 < palette_selection || i + 1 > palette_selection + 3) continue;
    const int p = i + 1 - palette_selection;
    const int x = 225 + 50 * p;
    platform::video_set_colour(0);
    platform::video_fill_rect(x, 392, x + 29, 421);
    unit_node* first = slot_list(record, build_work.cell_slots[static_cast<std::size_t>(i)]);
    if (first != nullptr && first->type_rec != nullptr && first->type_rec->picture != nullptr) {
      platform::video_put_image4(x, 421, first->type_rec->picture, 15, 30);
    }
    // Allowance cells show the factors left and not a number of counters. The chooser is excluded
    // because air_cell and naval_cell still hold numbers from the ordinary layout there and would
    // match unrelated cells.
    const bool allowance_cell =
        build_work.factor_choice == 0 && (i == build_work.air_cell || i == build_work.naval_cell);
    if (allowance_cell) {
      const bool air = i == build_work.air_cell;
      platform::text_print(240 + 50 * p, 431, air ? "Air Factors" : "Fleet Factors");
      std::snprintf(text, sizeof text, "left: %d", air ? record.air_left : record.naval_left);
      platform::text_print(240 + 50 * p, 441, text);
    } else {
      int count = 0;
      for (const unit_node* u = first; u != nullptr; u = u->next) ++count;
      std::snprintf(text, sizeof text, "%d", count);
      platform::text_print(240 + 50 * p, 431, text);
      if (construction) {
        std::snprintf(text, sizeof text, "Cost: %d", build_cost(first));
        platform::text_print(240 + 50 * p, 439, text);
      }
    }
    if (build_work.selected_cell == i + 1 && selector_picture != nullptr) {
      platform::video_draw_image4(222 + 50 * p, 424, selector_picture, 18, 36);
    }
  }
}

// Mirrors the layout of draw_build_panel: squares 30 wide, 50 apart. With palette_selection 3, x
// 280 gives place 1 and so cell index 3; x 260 is 35 into place 0, in the gap, and gives no_cell.
// The result is 0-based, while selected_cell is 1-based with 0 for none.
int palette_cell_at(int x, int y, int cells) {
  const int n = std::min(cells, 4);
  if (n <= 0 || x < 225 || x > 254 + 50 * (n - 1) || y < 392 || y > 421) return no_cell;
  const int k = (x - 225) / 50;
  if ((x - 225) - 50 * k >= 30) return no_cell;
  return k + palette_selection - 1;
}

void click_build_panel(int window, int x, int y, int button) {
  if (build_work.record == nullptr) return;
  // Button 2 drops the selection and also leaves the air chooser.
  if (button == 2) {
    build_work.factor_choice = 0;
    build_work.chosen_factors = 0;
    build_work.selected_cell = 0;
    fill_cells();
    play_ui.draw_window(4);
    return;
  }
  fill_cells();
  const int cell = palette_cell_at(x, y, build_work.cell_count);
  if (cell != no_cell) select_palette_cell(window, cell);
}

// Choosing air takes two picks: the air cell opens the chooser, which replaces all cells by the
// air counters that fit, and the second pick fixes the size and returns to the ordinary cells.
// Every other cell is selected at once. An index outside the current cells is ignored.
void select_palette_cell(int, int cell) {
  if (build_work.record == nullptr) return;
  fill_cells();
  if (cell < 0 || cell >= build_work.cell_count) return;
  nation_record& record = *build_work.record;
  const int slot = build_work.cell_slots[static_cast<std::size_t>(cell)];
  const unit_node* first = slot_list(record, slot);
  if (build_work.factor_choice != 0) {
    build_work.chosen_factors = counter_factors(first);
    build_work.factor_choice = 0;
    palette_selection = build_work.saved_scroll;
    show_prompt_line(in_construction() ? build_prompt : setup_prompt);
    fill_cells();
    // The first fill finds where the air cell now stands, as the chooser left its old number in
    // place. Once that cell is selected, the second fill sees the air cell as picked and puts the
    // chosen size in it.
    build_work.selected_cell = build_work.air_cell + 1;
    fill_cells();
    play_ui.draw_window(4);
  } else {
    // Scrolls just far enough to bring the cell into view: with palette_selection 1, cell index 6
    // is the seventh cell, so palette_selection becomes 4 and cells 4 to 7 show.
    if (cell + 1 < palette_selection) palette_selection = cell + 1;
    if (cell + 1 > palette_selection + 3) palette_selection = cell - 2;
    if (cell == build_work.air_cell) {
      build_work.selected_cell = 0;
      build_work.factor_choice = 1;
      build_work.saved_scroll = palette_selection;
      palette_selection = 1;
      show_prompt_line("Select number of air factors");
      fill_cells();
      play_ui.draw_window(4);
      return;
    }
    build_work.chosen_factors = cell == build_work.naval_cell ? counter_factors(first) : 0;
    build_work.selected_cell = cell + 1;
    play_ui.draw_window(4);
  }
  // A United States build has one box hex fixed by its kind and class, so picking the counter
  // places it at once through click_build_hex and no map click is needed. A class without a box
  // hex leaves col at -1 and is merely selected.
  if (in_construction() && build_work.nation == 3 && build_work.selected_cell != 0) {
    const unit_node* picked =
        slot_list(record, build_work.cell_slots[static_cast<std::size_t>(build_work.selected_cell - 1)]);
    if (picked == nullptr || picked->type_rec == nullptr) return;
    int col = -1;
    int row = -1;
    get_box_slot(picked->kind, picked->type_rec->ground_class, col, row);
    if (col >= 0) click_build_hex(1, col, row, us_box_button);
  }
}

// Selects by pool slot through the same steps as the mouse. The air cell is skipped in the first
// search because selecting it opens the chooser instead of taking the slot; an air slot is
// therefore reached in two stages further down.
void select_pool_slot(int slot) {
  if (build_work.record == nullptr) return;
  build_work.factor_choice = 0;
  fill_cells();
  for (int i = 0; i < build_work.cell_count; ++i) {
    if (build_work.cell_slots[static_cast<std::size_t>(i)] == slot && i != build_work.air_cell) {
      select_palette_cell(4, i);
      return;
    }
  }
  if (slot < 0 || slot >= pool_slot_count || build_work.air_cell == no_cell) return;
  const unit_node* first = build_work.record->slots[static_cast<std::size_t>(slot)];
  // Tested before the chooser is opened, so that a counter too large for the allowance does not
  // leave it open with no matching cell.
  if (first_kind(first) != kind_air || counter_factors(first) > build_work.record->air_left) return;
  select_palette_cell(4, build_work.air_cell);
  fill_cells();
  for (int i = 0; i < build_work.cell_count; ++i) {
    if (build_work.cell_slots[static_cast<std::size_t>(i)] == slot) {
      select_palette_cell(4, i);
      return;
    }
  }
}

// Needs a nation at the palette, as the record is used unchecked. The view returns to the first
// cell only when the number of cells changed, so placing one counter out of several leaves the
// scrolling alone.
void refresh_palette_after_change() {
  const int cells = count_palette_cells(*build_work.record);
  if (cells != palette_cells && cells > 4) {
    palette_selection = 1;
    play_ui.add_palette_scroll_bar(palette_selection, cells - 3);
  }
  palette_cells = cells;
  fill_cells();
  play_ui.draw_window(4);
}

// Takes counters from the front one by one and puts each on top of the stack, so their order is
// reversed: moving 2 of A, B, C leaves C in the list and B above A in the hex. A position off the
// map leaves the list untouched. Allowances are the caller's business.
void move_count_to_hex(unit_node*& list, int col, int row, int n) {
  if (!is_map_position(col, row)) return;
  for (int i = 0; i < n && list != nullptr; ++i) {
    unit_node* u = list;
    list = u->next;
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
  }
  data_hooks.redraw_hex(col, row);
}

void move_list_to_hex(unit_node*& list, int col, int row) {
  int n = 0;
  for (const unit_node* u = list; u != nullptr; u = u->next) ++n;
  move_count_to_hex(list, col, row, n);
}

void place_us_box_units() {
  nation_record& usa = nation_at(3);
  for (unit_node*& slot : usa.slots) {
    if (first_kind(slot) != kind_ground || slot->type_rec == nullptr) continue;
    int col = -1;
    int row = -1;
    get_box_slot(kind_ground, slot->type_rec->ground_class, col, row);
    if (col >= 0) move_list_to_hex(slot, col, row);
  }
  // As many full counters as the allowances pay for; what they cannot pay stays allowed.
  auto move_full_counters = [&usa](int kind, int size, std::uint8_t& allowance) {
    // Whole counters only: 12 air factors pay for 2 counters of 5, leaving 2 in the allowance. If
    // the first slot holds just one, the other is sought in later slots, and the allowance drops
    // only by what was moved.
    int wanted = allowance / size;
    for (unit_node*& slot : usa.slots) {
      if (wanted == 0) break;
      if (first_kind(slot) != kind || counter_factors(slot) != size) continue;
      int col = -1;
      int row = -1;
      get_box_slot(kind, 0, col, row);
      int moved = 0;
      while (slot != nullptr && moved < wanted) {
        move_count_to_hex(slot, col, row, 1);
        ++moved;
      }
      wanted -= moved;
      allowance = clamp_allowance(allowance - moved * size);
    }
  };
  move_full_counters(kind_air, 5, usa.air_left);
  move_full_counters(kind_naval, 9, usa.naval_left);
}

// Merges one set of later forces into the nation's pool. arrival_turn is set to added_turn at the
// end, which makes a second call for the same set do nothing.
void add_pool_addition(int nation, int set) {
  if (nation < 1 || nation > major_count || set < 0 || set >= pool_set_count) return;
  pool_addition& addition = pool_additions[static_cast<std::size_t>(nation)][static_cast<std::size_t>(set)];
  if (addition.arrival_turn == added_turn) return;
  nation_record& record = nation_at(nation);
  for (int s = 0; s < pool_slot_count; ++s) {
    unit_node*& from = addition.slots[static_cast<std::size_t>(s)];
    if (from == nullptr) continue;
    // Appending at the tail keeps the slot's present first counter in front; the source head is
    // then cleared, so the counters belong to one list only.
    unit_node** end = &record.slots[static_cast<std::size_t>(s)];
    while (*end != nullptr) end = &(*end)->next;
    *end = from;
    from = nullptr;
  }
  if (addition.air != 0) {
    // addition.air is a new total and not an increase, so only the difference from the previous
    // total is granted: with 3 left, an old total of 10 and a new one of 15, 8 are left. A total
    // of 0 means no change.
    record.air_left = clamp_allowance(record.air_left + addition.air - record.setup_air);
    record.setup_air = addition.air;
  }
  if (addition.naval != 0) {
    record.naval_left = clamp_allowance(record.naval_left + addition.naval - record.setup_naval);
    ready_fleets[static_cast<std::size_t>(nation)] += 9;
    record.setup_naval = addition.naval;
  }
  addition.arrival_turn = added_turn;
}

// Moves each of the nation's fleets under construction on by one check, with three outcomes: a new
// marker stage, the finished fleet on the map, or, if the marker is gone, the fleet back in the
// pool. The builds are gathered first because finished ones are unlinked from pending_builds
// during the work.
void advance_constructions(int nation) {
  std::vector<pending_build*> mine;
  for (pending_build* b = pending_builds; b != nullptr; b = b->next) {
    if (b->unit != nullptr && b->unit->nationality == nation) mine.push_back(b);
  }
  for (pending_build* b : mine) {
    // Each build follows its own marker; one that no longer stands in the build's hex was
    // lost with it.
    unit_node* marker = nullptr;
    // The marker is looked for by address among the units of the hex and is not read through the
    // build's own pointer, since a lost marker may already be in use elsewhere.
    if (b->marker != nullptr && is_map_position(b->col, b->row)) {
      for (unit_node* u = hex_map[b->col][b->row].units; u != nullptr; u = u->next) {
        if (u == b->marker && u->kind == kind_construction) marker = u;
      }
    }
    const bool complete = turn_number >= b->turn;
    if (marker != nullptr && !complete) {
      // The four stages cover the four turns before completion: for a fleet due on turn 20, turns
      // 16, 17, 18 and 19 show stages 0, 1, 2 and 3. The clamp covers builds that take longer.
      const int stage = std::clamp(turn_number - (b->turn - 4), 0, 3);
      if (construction_types[static_cast<std::size_t>(stage)] != nullptr) {
        marker->type_rec = construction_types[static_cast<std::size_t>(stage)];
      }
      data_hooks.make_hex_visible(b->col, b->row);
      data_hooks.redraw_hex(b->col, b->row);
      continue;
    }
    unit_node* fleet = b->unit;
    b->unit = nullptr;
    if (marker != nullptr) {
      // The fleet takes the marker's place on top of the stack; the marker is spare again.
      unit_node** link = &hex_map[b->col][b->row].units;
      while (*link != marker) link = &(*link)->next;
      *link = marker->next;
      marker->next = construction_pool;
      construction_pool = marker;
      fleet->next = hex_map[b->col][b->row].units;
      hex_map[b->col][b->row].units = fleet;
      data_hooks.make_hex_visible(b->col, b->row);
      data_hooks.redraw_hex(b->col, b->row);
    } else {
      // Its marker was lost with the hex: the fleet is lost and may be built again.
      nation_record& record = nation_at(nation);
      fleet->next = record.slots[fleet->type % pool_slot_count];
      record.slots[fleet->type % pool_slot_count] = fleet;
      // The factors go back to the allowance together with the counter; without them fleet_slot
      // might not offer the fleet for building again.
      record.naval_left = clamp_allowance(record.naval_left + counter_factors(fleet));
    }
    pending_build** link = &pending_builds;
    while (*link != b) link = &(*link)->next;
    *link = b->next;
    *b = pending_build{};
    // Set after the record has been wiped, because the wipe would clear the link into the free
    // list.
    b->next = pending_build_free;
    pending_build_free = b;
  }
}

void advance_all_constructions() {
  for (int major = 1; major <= major_count; ++major) advance_constructions(major);
}

// Validity is checked before the map is indexed. The hex must be controlled, not merely owned, by
// nation 5, and the Mediterranean may appear in either the water or the land fronts.
int italian_fleet_hex_ok(int col, int row) {
  if (is_valid_hex(col, row) == 0) return 0;
  const hex_record& hex = hex_map[col][row];
  return hex_controller(hex) == 5 && (hex.terrain & terrain_port) != 0 &&
                 ((water_fronts(hex) & front_med) != 0 || (land_fronts(hex) & front_med) != 0)
             ? 1
             : 0;
}

// A wrong hex only changes the prompt, and the phase stays open for another click. With a good hex
// the phase ends even if no counter could be made, so the nested loop cannot hang. The fleet is an
// Italian counter whose nation field is set to Germany.
void click_place_italian_fleet(int, int col, int row, int) {
  if (italian_fleet_hex_ok(col, row) == 0) {
    show_prompt_line("You must Select a German-controlled Meditterranean port");
    return;
  }
  unit_node* fleet = make_stack(6, 6, 12, 1);
  if (fleet != nullptr) {
    fleet->nation = 5;
    fleet->next = hex_map[col][row].units;
    hex_map[col][row].units = fleet;
  }
  data_hooks.redraw_hex(col, row);
  pop_phase();
  quit_flag = 1;
}

// Removes this one bit from every hex and writes the other flags back unchanged.
void clear_attacked_marks() {
  for (auto& column : hex_map) {
    for (hex_record& hex : column) set_hex_flags(hex, hex_flags(hex) & ~flag_attacked);
  }
}

}  // namespace game
