// Placement rules of the set-up and construction steps, the Free Siberian Transfer and the
// set-up restrictions of each scenario.
#include "play/placement.h"

#include <initializer_list>

#include "data/brp_books.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/messages.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/redeploy.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/supply.h"
#include "play/ui_calls.h"
#include "play/unit_ops.h"
#include "ui/screen_services.h"

namespace game {

namespace {

// Moves counters between a nation's force pool and the map at set-up and in construction, and
// checks a finished set-up against its scenario. A click enters at click_build_hex, which filters
// by phase, nation and hex, then hands the picked counter to place_selected_unit or, with no pick,
// the top counter to take_counter_back. Both work through build_work and end by redrawing the hex
// and refreshing the palette. In construction a mark in the counter's col field links them: it
// tells a paid build from a free one, so the take-back can reverse the right charge. The
// restriction checks stop at the first broken rule.
nation_record& nation_at(int n) { return nation_table[static_cast<std::size_t>(n)]; }

// A null counter, or one without a type record, counts as 0, so the sums below need no test of
// their own.
int factors_of(const unit_node* u) {
  return u == nullptr || u->type_rec == nullptr ? 0 : u->type_rec->factors;
}

bool hex_is(int col, int row, int c, int r) { return col == c && row == r; }

bool in_construction() { return phase == phase_construction; }

// Refusals of a placement are not shown while the computer plays the acting side alone. At
// the set-up no side is phasing yet: the side of the nation at the palette acts (a neutral
// one, such as Vichy France, is the computer's only when it plays both sides).
bool refusals_shown() {
  // computer_sides is a bit set of sides, so 3 means both. With side 2 acting, the value 2 hides
  // the text, while 1 or 3 still shows it.
  const int acting = phasing_side != 0 ? phasing_side : get_side(build_work.nation);
  return acting == 0 ? computer_sides != 3 : computer_sides != acting;
}

// Returns 0, the "not placed" result of place_selected_unit, whether or not the text was shown, so
// a caller can write return refuse(...).
int refuse(const char* text) {
  if (refusals_shown()) data_hooks.show_prompt(text);
  return 0;
}

int refuse_bad(const char* text) {
  if (refusals_shown()) data_hooks.bad_click(text);
  return 0;
}

// Returns a reference to the list head itself, so assigning to the result takes a counter off the
// list. The cell counts from 0 here, while selected_cell counts from 1, and build_work.record must
// not be null because it is not tested.
unit_node*& cell_list(int cell) {
  nation_record& record = *build_work.record;
  const int slot = build_work.cell_slots[static_cast<std::size_t>(cell)];
  return slot == airbase_slot ? record.airbases : record.slots[static_cast<std::size_t>(slot)];
}

// The counter of the picked cell; null with no pick.
unit_node* picked_counter() {
  // selected_cell is 1-based and 0 means no pick, the value place_selected_unit stores when a pick
  // is used up. The result can also be null with a valid pick, when the cell's list is empty.
  if (build_work.record == nullptr || build_work.selected_cell < 1 ||
      build_work.selected_cell > build_work.cell_count) {
    return nullptr;
  }
  return cell_list(build_work.selected_cell - 1);
}

// A minor country's builds are charged to its controller; a major pays for itself. The controller
// may be no payable nation, so both callers test the range before they index nation_table with it.
int payer_of(int nation) {
  return nation > major_count ? nation_at(nation).controller : nation;
}

// Relations are read in one direction, from the first nation toward the second. The mask strips
// other bits kept in the same entry, and the range test lets callers pass a hex controller as it
// stands.
bool allied_toward(int from, int to) {
  if (from < 0 || from >= nation_count || to < 0 || to >= nation_count) return false;
  return (nation_at(from).relations[static_cast<std::size_t>(to)] & relation_mask) == relation_allied;
}

// Where the nation may act at all (silent otherwise).
bool nation_may_act(int nation, int col, int row) {
  const hex_record& hex = hex_map[col][row];
  const int controller = hex_controller(hex);
  // A minor ally is settled entirely by this branch and does not reach the exceptions below. The
  // hex must pass its own movement rule and be controlled by itself or by a nation allied toward
  // it.
  if (nation_at(nation).status == status_minor_ally) {
    return minor_ally_hex_ok(col, row, nation) != 0 &&
           (controller == nation || allied_toward(controller, nation));
  }
  if (nation == 5 && hex_is(col, row, 5, 1) && phase == phase_setup && (scenario == 2 || scenario == 3)) {
    return true;
  }
  if (controller == nation) return true;
  // Exceptions to plain control. Nation 5 may use hexes of Axis minor allies, nation 15 may use
  // hexes it owns whoever controls them, and the last two hold in one scenario each.
  if (nation == 5 && is_axis_minor_ally(controller) != 0) return true;
  if (nation == 15 && hex_owner(hex) == 15) return true;
  if (scenario == 3 && nation == 3 && controller == 2) return true;
  if (scenario == 2 && nation == 5 && hex_owner(hex) == 29) return true;
  return false;
}

// The tests of construction only, with their texts; false when refused.
bool construction_hex_ok(int nation, int col, int row) {
  // The first failing test shows its text and ends the check. These texts go straight to the
  // hooks, so refusals_shown does not silence them.
  const hex_record& hex = hex_map[col][row];
  if (hex_owner(hex) != nation) {
    if (nation == 41) {
      if (hex_owner(hex) != 2) {
        data_hooks.show_prompt("Free French must be constructed in Britain");
        return false;
      }
    } else {
      data_hooks.show_prompt("You can only build in your own country");
      return false;
    }
  }
  // Compares setup_order rather than the nations themselves, so control by another nation with the
  // same value passes.
  if (nation_at(hex_controller(hex)).setup_order != nation_at(nation).setup_order) {
    data_hooks.show_prompt("You must control the hex you are building in");
    return false;
  }
  if (hex_in_enemy_zoc(col, row) != 0) {
    data_hooks.bad_click("You cannot build in an enemy ZOC");
    return false;
  }
  // The controller at the start of the turn is tested, not the present one. If that nation is at
  // war with the builder, the hex has changed hands since, and building must wait.
  const int start_controller = hex_start_controller(hex);
  if (mutually_at_war(start_controller, nation)) {
    data_hooks.show_prompt("You cannot build in a hex conquered this turn");
    return false;
  }
  if (has_adjacent_enemy_supply_path(nation, col, row) != 0) {
    data_hooks.show_prompt("You cannot build adjacent to enemy supply path");
    return false;
  }
  if (hex_in_supply_special(col, row, nation, nation) == 0) {
    data_hooks.show_prompt("You cannot build in a hex that is out of supply");
    return false;
  }
  return true;
}

// A click without a picked cell: the top counter of the hex goes back to the palette when
// the nation placed it (in construction: in this step).
void take_counter_back(int col, int row) {
  const int nation = build_work.nation;
  unit_node* top = hex_map[col][row].units;
  if (top == nullptr || top->nationality != nation) return;
  if (top->kind == kind_construction || top->kind == kind_bridgehead) return;
  // In construction, col holds a mark instead of a map column. A counter with neither mark stood
  // here before this step and stays on the map.
  const bool built_free = top->col == built_free_this_step;
  if (in_construction() && top->col != built_this_step && !built_free) return;
  if (nation == 3 && turn_number < 12) {
    data_hooks.bad_click("US units must start in the US Box");
    return;
  }
  nation_record& record = *build_work.record;
  const int factors = factors_of(top);
  if (in_construction() && built_free) {
    // A free Siberian build gives its free build back; nothing was paid.
    if (siberian_builds > 0) --siberian_builds;
  } else if (in_construction()) {
    const int payer = payer_of(nation);
    if (payer >= 1 && payer < nation_count) {
      const int cost = build_cost(top);
      // Placement tests both the BRP total and the amount spent, so both must be restored. Taking
      // back a counter of cost 3 adds 3 BRPs and lowers spent by 3.
      add_brps(payer, cost, brp_cause::build);
      nation_at(payer).spent -= cost;
    }
    // A fleet that carries the build mark was ready when placed, since one still under
    // construction gets no mark. The ready fleet it used is therefore returned.
    if (top->kind == kind_naval && nation <= major_count) ++ready_fleets[static_cast<std::size_t>(nation)];
  }
  restore_step_prompt();
  // Unlinks the counter from the hex first: its next field is overwritten below when it joins the
  // pool list.
  hex_map[col][row].units = top->next;
  if (top->kind == kind_air) record.air_left = clamp_allowance(record.air_left + factors);
  if (top->kind == kind_naval) record.naval_left = clamp_allowance(record.naval_left + factors);
  // Clears the build mark and the marks set on new air and naval counters, so that a later
  // placement starts fresh.
  top->col = 0;
  top->used = 0;
  top->moved = 0;
  // Airbases have a list of their own; other types find theirs by the type number modulo
  // pool_slot_count. It must be a reference, because the last assignment makes the counter the new
  // list head.
  unit_node*& slot = top->type == airbase_slot ? record.airbases
                                               : record.slots[top->type % pool_slot_count];
  top->next = slot;
  slot = top;
  data_hooks.redraw_hex(col, row);
  refresh_palette_after_change();
}

// Scans the whole map and counts counters, not factors. The owner list must not name an owner
// twice, or the counters in its hexes would be counted twice.
int count_in_owned(int nationality, int slot, std::initializer_list<int> owners) {
  int n = 0;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      const int owner = hex_owner(hex_map[c][r]);
      for (int o : owners) {
        if (owner == o) n += count_units_of_type(c, r, nationality, slot);
      }
    }
  }
  return n;
}

// Adds up ground and air factors over the hexes that pass the test. A hex is tested once, so one
// that meets two alternatives of a condition still counts once.
template <class Test>
int factors_where(int nationality, Test test) {
  int n = 0;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (test(c, r)) n += ground_air_factors_of(c, r, nationality);
    }
  }
  return n;
}

template <class Test>
int count_where(int nationality, int slot, Test test) {
  int n = 0;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (test(c, r)) n += count_units_of_type(c, r, nationality, slot);
    }
  }
  return n;
}

// Air factors of the nationality in hexes owned by the owner code.
int air_factors_where(int nationality, int owner) {
  int n = 0;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (hex_owner(hex_map[c][r]) == owner) n += air_factors_of(c, r, nationality);
    }
  }
  return n;
}

// A numbered refusal, after showing its hex when it names one.
int refuse_numbered(int message, int col = -1, int row = -1, bool tone = false) {
  // The result 1 means a broken restriction, the opposite sense of refuse, where 0 is the refusal.
  // A negative column means the message names no hex.
  if (col >= 0) data_hooks.make_hex_visible(col, row);
  show_error(message);
  if (tone) play_ui.beep(200, 100);
  return 1;
}

int refuse_text(const char* text, int col = -1, int row = -1) {
  if (col >= 0) data_hooks.make_hex_visible(col, row);
  data_hooks.show_prompt(text);
  play_ui.beep(200, 100);
  return 1;
}

// Used for scenarios 1 and 4. The numbers passed with a message are the hex to bring into view,
// not necessarily the only hex that would satisfy the rule.
int restrictions_1939(int nation) {
  switch (nation) {
    case 1:
      if (count_in_owned(1, 0, {38, 28, 37}) < 1) return refuse_numbered(164, 8, 29);
      if (count_in_owned(1, 0, {33}) < 1) return refuse_numbered(165, 36, 33);
      return 0;
    case 2:
      // Malta needs both a counter of type 2 and some air factors; either one missing gives the
      // same message.
      if (count_units_of_type(malta_col, malta_row, 2, 2) < 1 ||
          air_factors_of(malta_col, malta_row, 2) <= 0) {
        return refuse_numbered(166, malta_col, malta_row);
      }
      if (air_factors_of(gibraltar_col, gibraltar_row, 2) <= 0 ||
          count_units_of_type(gibraltar_col, gibraltar_row, 2, 10) < 2) {
        return refuse_numbered(167, gibraltar_col, gibraltar_row);
      }
      if (count_in_owned(2, 2, {31}) < 1) return refuse_numbered(168, 36, 36);
      if (count_in_owned(2, 2, {30}) < 1 || count_in_owned(2, 5, {30}) < 1) {
        return refuse_numbered(169, 30, 38);
      }
      if (count_in_owned(2, 10, {30}) < 1 || air_factors_where(2, 30) < 2) return refuse_numbered(170);
      return 0;
    case 4:
      if (count_units_of_type(29, 3, 4, 2) < 1) return refuse_numbered(171, 29, 3);
      if (count_units_of_type(34, 7, 4, 5) < 1) return refuse_numbered(172, 34, 7);
      for (auto [c, r] : {std::pair{30, 19}, std::pair{34, 14}, std::pair{42, 20}}) {
        if (count_units_of_type(c, r, 4, 3) < 1) return refuse_numbered(173, c, r);
      }
      return 0;
    case 5:
      // A minimum: 19 factors are refused and 20 pass. Hexes on the East Front and hexes next to
      // Poland are pooled, and one that is both is not counted twice.
      if (factors_where(5, [](int c, int r) {
            return (land_fronts(hex_map[c][r]) & front_east) != 0 || borders_poland(c, r) != 0;
          }) < 20) {
        return refuse_numbered(176);
      }
      // A maximum over four controllers together: 20 pass and 21 are refused. Controller 10 also
      // has its own limit of 5 below, so factors there count toward both.
      if (factors_where(5, [](int c, int r) {
            const int k = hex_controller(hex_map[c][r]);
            return k == 8 || k == 10 || k == 12 || k == 16;
          }) > 20) {
        return refuse_numbered(177);
      }
      if (factors_where(5, [](int c, int r) { return hex_controller(hex_map[c][r]) == 10; }) > 5) {
        return refuse_numbered(178);
      }
      return 0;
    default:
      return 0;
  }
}

// Kept apart because it serves scenarios 1, 2 and 4, while the other nations' rules differ between
// those scenarios.
int italy_restrictions() {
  if (count_in_owned(6, 3, {35}) < 1) return refuse_numbered(174, 23, 26);
  if (count_in_owned(6, 3, {29}) < 2) return refuse_numbered(175, 21, 36);
  return 0;
}

int restrictions_1942(int nation) {
  switch (nation) {
    case 2:
      if (count_in_owned(2, 2, {33}) < 1) {
        return refuse_text("Restriction: One 1-3 infantry unit must be setup in Syria", 36, 33);
      }
      if (count_in_owned(2, 0, {29, 30}) < 2) {
        return refuse_text("Restriction: Two 3-4 infantry units must be setup in Egypt", 30, 38);
      }
      if (count_in_owned(2, 9, {30}) < 1) {
        return refuse_text("Restriction: One 5-factor air unit must be setup in Egypt", 30, 38);
      }
      return 0;
    case 4:
      if (soviet_capitals_weak() != 0) return refuse_numbered(202, 34, 7);
      return 0;
    case 5:
      // Adding the two counts lets a counter of either type meet the rule.
      if (count_in_owned(5, 0, {29}) + count_in_owned(5, 2, {29}) < 1) {
        return refuse_numbered(203, 21, 36, true);
      }
      if (count_in_owned(5, 4, {29}) + count_in_owned(5, 5, {29}) < 1) {
        return refuse_text("Restriction: One Armor unit must be setup in Libya", 21, 36);
      }
      return 0;
    case 6:
      return italy_restrictions();
    case 40:
      if (count_in_owned(40, 0, {38, 28, 37}) < 1) {
        return refuse_text(
            "Restriction:One 2-3 infantry unit must be setup in Morroco,Tunisia, or Algeria", 8, 29);
      }
      return 0;
    default:
      return 0;
  }
}

int restrictions_1944(int nation) {
  if (nation != 2) return 0;
  // The test looks at the front bits of the land, so a hex that also lies on another front still
  // counts for the Mediterranean.
  auto med = [](int c, int r) { return (land_fronts(hex_map[c][r]) & front_med) != 0; };
  if (count_where(2, 0, med) < 3) {
    return refuse_text("Restriction: At least 3 3-4 infantry must be setup in the Mediterrenean", 22, 33);
  }
  if (count_where(2, 4, med) < 2) {
    return refuse_text("Restriction: At least 2 4-5 armor must be setup in the Mediterrenean", 22, 33);
  }
  if (count_where(2, 10, med) < 4) {
    return refuse_text("Restriction: At least 4 9-factor fleets must be setup in the Mediterrenean", 22, 33);
  }
  return 0;
}

// Adds the centre hex and its valid neighbours for nation 4. step_hex changes the coordinates it
// is given, so each direction starts from a fresh copy of the centre.
int ground_factors_around(int col, int row) {
  int total = ground_factors_of(col, row, 4);
  for (int d = 1; d <= 6; ++d) {
    int c = col;
    int r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) != 0) total += ground_factors_of(c, r, 4);
  }
  return total;
}

}  // namespace

int hex_has_nation_unit(int col, int row, int nation) {
  if (!is_map_position(col, row)) return 0;
  for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    if (u->nationality == nation) return 1;
  }
  return 0;
}

int is_malta_or_gibraltar(int col, int row) {
  return hex_is(col, row, malta_col, malta_row) || hex_is(col, row, gibraltar_col, gibraltar_row) ? 1 : 0;
}

int anglo_french_may_enter(int col, int row, int nation) { return anglo_french_allows(col, row, nation); }

int count_units_of_type(int col, int row, int nationality, int slot) {
  if (!is_map_position(col, row)) return 0;
  int n = 0;
  for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    if (u->nationality == nationality && u->type == slot) ++n;
  }
  return n;
}

namespace {
// Filters by nationality, not by the nation that runs the counter, so a lent counter still counts
// for its own country. A position off the map gives 0.
template <class Take>
int sum_in_hex(int col, int row, int nationality, Take take) {
  if (!is_map_position(col, row)) return 0;
  int n = 0;
  for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    if (u->nationality == nationality && take(u->kind)) n += factors_of(u);
  }
  return n;
}
}  // namespace

int air_factors_of(int col, int row, int nationality) {
  return sum_in_hex(col, row, nationality, [](int k) { return k == kind_air; });
}

int ground_factors_of(int col, int row, int nationality) {
  return sum_in_hex(col, row, nationality, [](int k) { return k == kind_ground; });
}

int ground_air_factors_of(int col, int row, int nationality) {
  return sum_in_hex(col, row, nationality, [](int k) { return k == kind_ground || k == kind_air; });
}

int borders_poland(int col, int row) {
  for (int d = 1; d <= 6; ++d) {
    int c = col;
    int r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) != 0 && hex_owner(hex_map[c][r]) == 15) return 1;
  }
  return 0;
}

// One weak capital is enough: sums of 6 and 5 give 1, while 6 and 6 give 0.
int soviet_capitals_weak() {
  return ground_factors_around(34, 7) < 6 || ground_factors_around(29, 3) < 6 ? 1 : 0;
}

int check_setup_restrictions(int nation) {
  switch (scenario) {
    case 1:
    case 4:
      // Nation 6 is taken out here because restrictions_1939 has no case for it and would let it
      // pass.
      return nation == 6 ? italy_restrictions() : restrictions_1939(nation);
    case 2:
      return restrictions_1942(nation);
    case 3:
      return restrictions_1944(nation);
    default:
      return 0;
  }
}

int find_air_partner(int col, int row, int factors, int nationality) {
  // A full counter needs no partner, so the result is 1 and combine_pair stays as it was. A
  // counter of 2 looks for one of 3, and that one is stored for the combination.
  if (factors == 5) return 1;
  if (!is_map_position(col, row)) return 0;
  for (unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    if (u->kind == kind_air && u->nationality == nationality && factors_of(u) == 5 - factors) {
      combine_pair[0] = u;
      return 1;
    }
  }
  return 0;
}

void offer_siberian_transfer() {
  // A transfer already active needs no second question, but its count of free builds starts again
  // for this step.
  if (siberian_transfer == 1) {
    siberian_builds = 0;
    return;
  }
  if (phasing_side != 1 || turn_number < 12 || turn_number > 14) return;
  if ((computer_sides & 1) != 0) play_hooks.post_yes_no_key(0);
  if (play_ui.ask_yes_no("Do the Allies wish to activate Free Siberian Transfer?")) {
    siberian_transfer = 1;
    siberian_builds = 0;
  }
}

// Makes its refusals first and its changes afterwards, so a refused click leaves the pool, the
// stack and the BRPs as they were. New refusals belong above the restore_step_prompt call.
int place_selected_unit(int col, int row) {
  if (build_work.record == nullptr || build_work.selected_cell < 1 ||
      build_work.selected_cell > build_work.cell_count) {
    return 0;
  }
  const int nation = build_work.nation;
  nation_record& record = *build_work.record;
  const int cell = build_work.selected_cell - 1;
  unit_node*& slot = cell_list(cell);
  unit_node* unit = slot;
  if (unit == nullptr) return 0;
  const bool construction = in_construction();
  const bool air_cell = cell == build_work.air_cell;
  const bool fleet_cell = cell == build_work.naval_cell;
  const int factors = factors_of(unit);
  if (hex_is(col, row, 29, 39)) return refuse_bad("You may not set up in the Quattara Depression");
  if (air_cell) {
    if (air_room(col, row, nation) < factors) return refuse("Aborted: Air Stacking Limit");
    if (factors > record.air_left) return refuse("Aborted: not enough air factors left");
  }
  if (fleet_cell) {
    if (construction && nation > major_count) {
      return refuse_bad("Minor countries can not rebuild naval units.");
    }
    // A fleet is rebuilt in construction as a whole, so 9 lost factors must be available. At
    // set-up smaller counters are accepted and the naval stacking limit is tested instead.
    if (construction && record.naval_left < 9) {
      return refuse_bad("You must have 9 factors of losses before you may rebuild fleets");
    }
    if (!construction && naval_room(col, row) < factors) return refuse("Aborted: Naval Stacking Limit");
    if (factors > record.naval_left) return refuse("Aborted: not enough fleet factors left");
  }
  if (unit->kind == kind_airbase && hex_has_airbase(col, row, nation) != 0) {
    return refuse("Aborted: Airbase already present");
  }
  // Airborne units are exempt from the ground stacking test.
  if (unit->kind == kind_ground && unit->type_rec != nullptr &&
      unit->type_rec->ground_class != class_airborne && ground_stack_state(nation, col, row) != 0) {
    return refuse("Aborted: Ground Stacking Limit");
  }
  const hex_record& hex = hex_map[col][row];
  // A naval counter needs a port, except in a hex owned by nation 3. This refusal is silent.
  if (unit->kind == kind_naval && (hex.terrain & terrain_port) == 0 && hex_owner(hex) != 3) return 0;
  const int payer = payer_of(nation);
  const int cost = build_cost(unit);
  // The free builds left are 15 minus the turn number minus those already made: turn 12 gives 3,
  // turn 14 gives 1 and turn 15 none. With none left the same counter is paid for in the usual
  // way.
  const bool free_siberian = construction && nation == 4 && unit->kind == kind_ground &&
                             siberian_transfer == 1 && 15 - turn_number - siberian_builds > 0;
  // With no ready fleet left, a major may still pay for one, but it goes into a build record and
  // only a marker appears on the map.
  const bool pending_fleet = construction && unit->kind == kind_naval && nation <= major_count &&
                             ready_fleets[static_cast<std::size_t>(nation)] <= 0;
  if (construction) {
    // These rules make no sense at a set-up, whose restrictions require British units at
    // Malta and Gibraltar, French units in the colonies and partial fleets.
    if (is_malta_or_gibraltar(col, row) != 0) return refuse("You must build in your country only");
    if (anglo_french_may_enter(col, row, nation) == 0) {
      return refuse("You must build within Anglo-French Cooperation restrictions");
    }
    if (hex_owner(hex) != nation && !(nation == 41 && hex_owner(hex) == 2)) {
      return refuse("You must build in your country only");
    }
    if (unit->kind == kind_naval && nation <= major_count && factors != 9) {
      return refuse("You must build 9-factor fleets");
    }
    if (payer < 1 || payer >= nation_count) return 0;
    const nation_record& pays = nation_at(payer);
    // Both limits must hold. With 10 BRPs, 12 spent and a limit of 15, a cost of 6 is covered by
    // the total but is refused, because 12 + 6 is 18.
    if (!free_siberian && (cost > pays.brp_total || pays.spent + cost > pays.spending_limit)) {
      return refuse_bad("You do not have enough spendable BRPs to build this unit");
    }
    // Both free lists are tested before anything is paid, because the code below takes the head of
    // each without looking again.
    if (pending_fleet && (pending_build_free == nullptr || construction_pool == nullptr)) {
      return refuse("No more fleets can be under construction");
    }
  }
  // Accepted: a refusal shown before gives way to the step's own prompt.
  restore_step_prompt();
  // slot is the list head in the nation's record, so this takes the counter out of the pool.
  slot = unit->next;
  unit->next = nullptr;
  // The current goals are copied into the counter at set-up and in step 2 of another phase;
  // otherwise it keeps the goals it had.
  if (phase == phase_setup || step == 2) {
    unit->allied_goal = static_cast<std::int16_t>(ai_step_arg);
    unit->axis_goal = static_cast<std::int16_t>(setup_axis_goal);
  }
  if (unit->kind == kind_air) record.air_left = clamp_allowance(record.air_left - factors);
  if (unit->kind == kind_naval) record.naval_left = clamp_allowance(record.naval_left - factors);
  if (construction && (unit->kind == kind_air || unit->kind == kind_naval)) unit->used = 111;
  const int left = unit->kind == kind_air ? record.air_left : record.naval_left;
  // The pick is dropped when the list is empty or the allowance no longer covers the chosen size:
  // with 3 air factors left and 5 chosen, it ends. A further click then takes a counter back.
  if (slot == nullptr || ((air_cell || fleet_cell) && left < build_work.chosen_factors)) {
    build_work.selected_cell = 0;
  }
  unit_node* placed = unit;
  if (construction) {
    // A fleet under construction is not on the map: the mark would let it be taken back
    // when it arrives a year later.
    if (!pending_fleet) unit->col = free_siberian ? built_free_this_step : built_this_step;
    if (free_siberian) {
      ++siberian_builds;
    } else {
      nation_record& pays = nation_at(payer);
      add_brps(payer, -cost, brp_cause::build);
      pays.spent += cost;
    }
    if (unit->kind == kind_naval && nation <= major_count) {
      if (!pending_fleet) {
        --ready_fleets[static_cast<std::size_t>(nation)];
      } else {
        data_hooks.show_prompt("Note: this Fleet will take one year to become operational");
        // The paid fleet itself is held by the build record; the marker from construction_pool
        // takes its place on the map. Each is popped from its own free list.
        pending_build* build = pending_build_free;
        pending_build_free = build->next;
        placed = construction_pool;
        construction_pool = placed->next;
        placed->next = nullptr;
        // A spare marker may still be named by a build whose marker was lost: it is this
        // build's marker now.
        for (pending_build* other = pending_builds; other != nullptr; other = other->next) {
          if (other->marker == placed) other->marker = nullptr;
        }
        *build = pending_build{col, row, unit, turn_number + 4, pending_builds, placed};
        pending_builds = build;
        placed->type_rec = construction_types[0];
        placed->nationality = static_cast<std::uint8_t>(nation);
        placed->nation = static_cast<std::uint8_t>(nation);
      }
    }
    // The call also leaves the partner in combine_pair[0] for the combination below. Without a
    // partner a partial air unit gets the mark 63, which keeps it out of that combination; a
    // 5-factor unit passes without one.
    if (unit->kind == kind_air && nation <= major_count &&
        find_air_partner(col, row, factors, unit->nationality) == 0) {
      unit->moved = 63;
    }
  }
  // placed is the marker for a fleet under construction and the counter itself in the other cases.
  placed->next = hex_map[col][row].units;
  hex_map[col][row].units = placed;
  if (construction && unit->kind == kind_air && factors != 5 && unit->moved != 63) {
    last_air_col = col;
    last_air_row = row;
    // Completes the pair that find_air_partner began, so it may only run after that call has found
    // a partner for this counter.
    combine_pair[1] = unit;
    if (unit->nation >= 1 && unit->nation <= major_count) combine_air_units();
  }
  if (construction && unit->kind == kind_air && nation <= major_count) {
    // The top is read from the hex again because the combination can change the stack.
    unit_node* top = hex_map[col][row].units;
    if (top != nullptr && factors_of(top) != 5) top->moved = 63;
  }
  data_hooks.redraw_hex(col, row);
  refresh_palette_after_change();
  return 1;
}

// The order of the tests matters: the cheap silent ones come first, then nation_may_act, then the
// construction rules with their texts, so that a click in a foreign hex does not bring up
// construction messages.
void click_build_hex(int, int col, int row, int button) {
  if (build_work.record == nullptr || !is_map_position(col, row)) return;
  const int nation = build_work.nation;
  // The palette's own button for the United States is treated as a first-button click from here
  // on.
  if (nation == 3 && button == us_box_button) button = 1;
  if (button != 1) {
    select_hex(col, row);
    return;
  }
  if (build_work.factor_choice != 0) return;
  unit_node* picked = picked_counter();
  const hex_record& hex = hex_map[col][row];
  // A counter for the box belongs in a slot that depends on its kind and class. If the clicked hex
  // is another one, the click is repeated on that slot, and the repetition ends once clicked hex
  // and slot agree.
  if (nation == 3 && picked != nullptr && hex_owner(hex) == 3 && picked->type_rec != nullptr) {
    int box_col = col;
    int box_row = row;
    get_box_slot(picked->kind, picked->type_rec->ground_class, box_col, box_row);
    if (box_col != col || box_row != row) {
      click_build_hex(1, box_col, box_row, us_box_button);
      return;
    }
  }
  if (phase == phase_setup) {
    if (scenario == 3 && nation == 41 && (land_fronts(hex) & front_med) == 0) {
      data_hooks.make_hex_visible(22, 33);
      data_hooks.show_prompt("Free French must be setup on the Mediterranean Front");
      return;
    }
    if (scenario == 3 && nation == 10 && hex_owner(hex) != 10) {
      data_hooks.show_prompt("Finnish units must be set up in Finland.");
      return;
    }
    if ((scenario == 1 || scenario == 4) && nation == 5 && (hex_flags(hex) & flag_region) != 0) return;
  }
  // Hex 5,1 takes naval and air counters only. With no pick the click goes on, so a counter there
  // can still be taken back.
  if (hex_is(col, row, 5, 1) && picked != nullptr && picked->kind != kind_naval &&
      picked->kind != kind_air) {
    return;
  }
  // After the set-up, naval counters of nation 40 are accepted at hex 13,21 alone.
  if (phase != phase_setup && nation == 40 && picked != nullptr && picked->kind == kind_naval &&
      !hex_is(col, row, 13, 21)) {
    return;
  }
  if (!nation_may_act(nation, col, row)) return;
  if (in_construction() && !construction_hex_ok(nation, col, row)) return;
  if (picked != nullptr) {
    place_selected_unit(col, row);
  } else {
    take_counter_back(col, row);
  }
}

}  // namespace game
