// The computer's supply runs and BRP grants.
#include "ai/operations/supply_runs.h"

#include <algorithm>
#include <array>

#include "ai/operations/input.h"
#include "ai/strategy/area_queries.h"
#include "ai/strategy/spending_limits.h"
#include "data/geometry.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/grants.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/supply.h"
#include "ui/event_loop.h"
#include "ui/state.h"

namespace game {

// Both rule values are set afresh for the unit that starts each run and then read by the unit and
// fleet tests below. They keep their last value after ai_fleet_supply returns, until its next call
// or reset_supply_runs clears them.
std::int32_t fleet_supply_barred_nation = 0;
std::int32_t fleet_supply_soviet_rule = 0;

namespace {

constexpr int vichy_france = 40;
constexpr int spain = 17;
constexpr int tangiers_col = 3, tangiers_row = 27;

hex_record& hex_at(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}
nation_record& nation_at(int n) { return nation_table[static_cast<std::size_t>(n)]; }
int alignment_of(int n) { return n > 0 && n < nation_count ? nation_at(n).setup_order : 0; }
// A number outside the nation table gives 0, so a hex whose controller is 0 counts as unrelated
// instead of indexing the table.
int relation_of(int a, int b) {
  if (a <= 0 || a >= nation_count || b <= 0 || b >= nation_count) return 0;
  return nation_at(a).relations[static_cast<std::size_t>(b)] & relation_mask;
}
bool at_war(int a, int b) {
  return a > 0 && a < nation_count && b > 0 && b < nation_count && mutually_at_war(a, b);
}
int factors_of(const unit_node* u) { return u->type_rec != nullptr ? u->type_rec->factors : 0; }

// Units a run has already tried to supply, so that a refused click is not posted again.
constexpr int tried_capacity = 256;
// Pointers are kept for comparison alone and are not followed. Entries at or past tried_count are
// ignored, so setting the count to 0 empties the list.
std::array<const unit_node*, tried_capacity> tried{};
int tried_count = 0;
bool was_tried(const unit_node* u) {
  for (int i = 0; i < tried_count; ++i) {
    if (tried[static_cast<std::size_t>(i)] == u) return true;
  }
  return false;
}
void mark_tried(const unit_node* u) {
  if (tried_count < tried_capacity) tried[static_cast<std::size_t>(tried_count++)] = u;
}

// The events run before this returns, so the caller can read the result of the click from
// unit->supply and supply_fleet straight away.
void click_and_run(int col, int row) {
  post_hex_click(col, row);
  run_posted_events();
}

// The run from the port P: further units supplied while the fleet has capacity.
int supply_more_units(int start_col, int port_col, int port_row, int capacity) {
  for (int c = start_col; c < map_cols && capacity > 0; ++c) {
    for (int r = 0; r < map_rows && capacity > 0; ++r) {
      if (is_valid_hex(c, r) == 0) continue;
      while (capacity > 0 && select_fleet_suppliable_unit(c, r) != 0) {
        unit_node* u = hex_at(c, r).units;
        // Leaving the loop before mark_tried keeps this unit available to a later run from another
        // port. The rest of its stack is passed over for this run.
        if (has_supply_path_between(c, r, port_col, port_row, u->nation, u->nationality) == 0) break;
        mark_tried(u);
        click_and_run(c, r);
        // A refused click costs no capacity. The tried mark is what stops the same unit from being
        // chosen again.
        if (u->supply != supply_unsupplied) --capacity;
        if (supply_fleet == nullptr) return 0;  // the run ended with the last unit it could carry
      }
    }
  }
  return capacity;
}

}  // namespace

// The rules follow the unit that starts the run, and a nation outside side 1 gets none. Example:
// for nation 2 on turn 11, with (13,14) controlled by 1, the barred nation is 1 and the rule is 4.
// From turn 12 the bar is gone but the rule stays 4. For nation 4 the rule is 70.
void set_fleet_supply_rules(int nation) {
  fleet_supply_barred_nation = 0;
  fleet_supply_soviet_rule = 0;
  if (get_side(nation) != 1) return;
  if (nation != 1 && turn_number < 12 && hex_controller(hex_at(13, 14)) == 1) fleet_supply_barred_nation = 1;
  fleet_supply_soviet_rule = nation == 4 ? 70 : 4;
}

// Side 2 passes before the rules are looked at. For the others the bar comes first, then the rule:
// under 70 a unit of nationality 2 is refused, under 4 it is accepted unless barred.
int unit_usable_for_fleet_supply(int nationality) {
  if (get_side(nationality) == 2) return 1;
  if (fleet_supply_barred_nation != 0 && nationality == fleet_supply_barred_nation) return 0;
  if (fleet_supply_soviet_rule == 4 && nationality == 4) return 0;
  if (fleet_supply_soviet_rule == 70 && nationality != 4) return 0;
  return 1;
}

// The barred nation is not tested here: the bar applies to the units served, not to the fleet that
// carries.
int fleet_usable_for_supply(int nationality) {
  if (fleet_supply_soviet_rule == 4 && nationality == 4) return 0;
  if (fleet_supply_soviet_rule == 70 && nationality != 4) return 0;
  return 1;
}

// Returning right after the restacking matters, because the walk along u->next would not survive a
// changed order. Callers then take the chosen unit from the head of the hex's list.
int select_unsupplied_unit(int col, int row) {
  for (unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->supply != supply_unsupplied || was_tried(u)) continue;
    const int a = alignment_of(u->nation);
    if (a == 5 || a == 7) continue;
    bring_unit_to_top(u, col, row);
    return 1;
  }
  return 0;
}

// Unlike select_unsupplied_unit this has no alignment test, so a unit with alignment 5 or 7 cannot
// start a run but may be served as a further unit of one.
int select_fleet_suppliable_unit(int col, int row) {
  for (unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->supply != supply_unsupplied || was_tried(u) || unit_usable_for_fleet_supply(u->nationality) == 0)
      continue;
    bring_unit_to_top(u, col, row);
    return 1;
  }
  return 0;
}

// Takes the first match by column, then row, not the nearest port. The outputs are written only on
// success.
int find_supply_port(int col, int row, int* port_col, int* port_row) {
  const unit_node* unit = hex_at(col, row).units;
  if (unit == nullptr) return 0;
  const int controller = hex_controller(hex_at(col, row));
  if (get_side(controller) != phasing_side && !(controller == vichy_france && phasing_side == 2)) return 0;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (is_valid_hex(c, r) == 0) continue;
      const hex_record& p = hex_at(c, r);
      const bool tangiers = c == tangiers_col && r == tangiers_row;
      // A port, a bridgehead or an island hex will do. Tangiers skips this test but is then
      // limited to units of Spanish nationality.
      if (!tangiers && (p.terrain & terrain_port) == 0 && hex_has_bridgehead(c, r) == 0 &&
          hex_landform(p) != landform_island)
        continue;
      const int holder = hex_controller(p);
      const bool friendly = holder == unit->nation || (holder == vichy_france && get_side(unit->nation) == 2) ||
                            relation_of(holder, unit->nation) == relation_allied;
      if (!friendly) continue;
      if (tangiers && unit->nationality != spain) continue;
      if (has_supply_path_between(col, row, c, r, unit->nation, unit->nationality) == 0) continue;
      *port_col = c;
      *port_row = r;
      return 1;
    }
  }
  return 0;
}

// Reads the rules through fleet_usable_for_supply, so set_fleet_supply_rules must have run for the
// unit first. A fleet in the port hex itself is not considered.
unit_node* find_supply_fleet(int port_col, int port_row, int* fleet_col, int* fleet_row, int nation) {
  const int port_fronts = water_fronts(hex_at(port_col, port_row));
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if ((c == port_col && r == port_row) || is_valid_hex(c, r) == 0) continue;
      if (sea_areas_compatible(water_fronts(hex_at(c, r)), port_fronts) == 0) continue;
      for (unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
        if (u->kind != kind_naval || u->selected == 0) continue;
        if (fleet_usable_for_supply(u->nationality) == 0 || check_anglo_french_supply(c, r, nation) == 0) continue;
        bring_unit_to_top(u, c, r);
        *fleet_col = c;
        *fleet_row = r;
        return u;
      }
    }
  }
  return nullptr;
}

void ai_fleet_supply() {
  fleet_supply_barred_nation = 0;
  fleet_supply_soviet_rule = 0;
  tried_count = 0;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (is_valid_hex(c, r) == 0) continue;
      // The hex is examined again after each run from it; every unit is tried once.
      while (select_unsupplied_unit(c, r) != 0) {
        unit_node* unit = hex_at(c, r).units;
        // Marked before the first continue: each early exit below returns to the while condition,
        // which would otherwise pick the same unit again.
        mark_tried(unit);
        set_fleet_supply_rules(unit->nation);
        int pc = 0, pr = 0, fc = 0, fr = 0;
        if (find_supply_port(c, r, &pc, &pr) == 0) continue;
        unit_node* fleet = find_supply_fleet(pc, pr, &fc, &fr, unit->nation);
        if (fleet == nullptr) continue;
        // A fleet with supply_left of 0 counts with its full factors: 0 left and 9 factors give 9,
        // while 3 left gives 3.
        int capacity = fleet->supply_left >= 1 ? fleet->supply_left : factors_of(fleet);
        bring_unit_to_top(unit, c, r);
        post_hex_click(fc, fr);
        post_hex_click(pc, pr);
        run_posted_events();
        // No run was opened by the two clicks, so there is nothing to close.
        if (supply_fleet == nullptr) continue;
        if (supply_dest_col == 255) {
          // The port was refused: the fleet's own hex ends the run.
          click_and_run(fc, fr);
          continue;
        }
        click_and_run(c, r);
        if (unit->supply != supply_unsupplied) --capacity;
        if (supply_fleet != nullptr) capacity = supply_more_units(c, pc, pr, capacity);
        // The run may have closed itself with the last unit carried. If it is still open it is
        // ended here, and the answer is queued behind the done key before the events run.
        if (supply_fleet != nullptr) {
          post_done_key();
          if (move_combat_work.run_left < move_combat_work.run_capacity) post_yes_no_key(1);
          run_posted_events();
        }
      }
    }
  }
  tried_count = 0;
  post_done_unless_debug();
}

// The budget limits factors while the choice goes by build cost. With a budget of 5, a unit of 3
// factors and cost 9 beats one of 4 factors and cost 8. On equal cost the first found stays.
int pick_africa_supply_unit(int* col, int* row, int budget) {
  unit_node* best = nullptr;
  int best_cost = -1, best_col = 0, best_row = 0;
  for (int c = 3; c < map_cols; ++c) {
    for (int r = 10; r < map_rows; ++r) {
      for (unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
        if (u->supply != supply_africa_a || u->selected == 0 || factors_of(u) > budget || was_tried(u)) continue;
        const int cost = build_cost(u);
        if (cost > best_cost) {
          best = u;
          best_cost = cost;
          best_col = c;
          best_row = r;
        }
      }
    }
  }
  if (best == nullptr) return 0;
  bring_unit_to_top(best, best_col, best_row);
  *col = best_col;
  *row = best_row;
  return factors_of(best);
}

void ai_supply_africa() {
  tried_count = 0;
  int budget = africa_budget;
  while (budget > 0) {
    int c = 0, r = 0;
    const int f = pick_africa_supply_unit(&c, &r, budget);
    if (f == 0) break;
    mark_tried(hex_at(c, r).units);
    click_and_run(c, r);
    // The factors are charged whether or not the click was accepted. With a budget of 6, a pick of
    // 4 leaves 2, so a unit of 3 factors no longer fits and the loop ends.
    budget -= f;
  }
  tried_count = 0;
  post_done_key();
  if (budget > 0) post_yes_no_key(0);
}

void ai_africa_supply_done() { post_done_key(); }

// The smallest of four bounds. With 25 already in murmansk_grants, a spending limit of 60 with 50
// spent and a total of 30, the bounds are 20, 15, 10 and 30, giving 10. The result can be zero or
// negative, so callers must test it.
int us_grant_amount(int nation) {
  const nation_record& n = nation_at(nation);
  int amount = 20;
  amount = std::min(amount, 40 - murmansk_grants[0] - murmansk_grants[1]);
  amount = std::min(amount, n.spending_limit - n.spent);
  amount = std::min(amount, static_cast<int>(n.brp_total));
  return amount;
}

int open_persian_route(int donor) {
  const nation_record& n = nation_at(donor);
  if (n.brp_total - n.spent < 25 || n.brp_total < 25) return 0;
  post_grant_to_russia(donor);
  post_yes_no_key(1);
  // Lowers the computer's own limit for the donor; us_grant_amount works from the nation record
  // and does not see this change.
  ai_spending_limit[static_cast<std::size_t>(donor)] -= 25;
  return 1;
}

// Accepts an unmoved naval unit of exactly 9 factors that is unused, or whose used value is 111 in
// phase 9.
int select_escort_fleet(int col, int row) {
  if (!is_map_position(col, row)) return 0;
  for (unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind != kind_naval || factors_of(u) != 9) continue;
    if (!(u->used == 0 || (u->used == 111 && phase == 9)) || u->moved != 0) continue;
    bring_unit_to_top(u, col, row);
    return 1;
  }
  return 0;
}

void ai_grant_us_to_ussr() {
  if (ai_conquered(4)) return;
  if (!at_war(4, 5)) return;
  if (!at_war(3, 5) && !at_war(3, 6)) return;
  if (lacks_fleet_in_country(3) != 0) return;
  if (persian_route != 0) {
    if (persian_route_open() == 0) return;
    const int amount = us_grant_amount(3);
    if (amount <= 0) return;
    post_grant_to_russia(3);
    post_grant_amount_clicks(amount);
  } else {
    const bool overland = overland_route_open() != 0;
    if (!overland && open_persian_route(3) == 0) return;
    const int amount = us_grant_amount(3);
    if (amount <= 0) return;
    // When the Persian route was just opened, open_persian_route has already posted this grant, so
    // posting it here as well would double it.
    if (overland) post_grant_to_russia(3);
    post_grant_amount_clicks(amount);
  }
  int col = 0, row = 0;
  get_box_slot(2, 0, col, row);
  if (select_escort_fleet(col, row) != 0) post_hex_click(col, row);
}

void ai_grant_italy_to_germany() {
  if (relation_of(5, 6) != relation_allied) return;
  if (has_adjacent_enemy_ground(6, 18, 24, 0) != 0 || has_adjacent_enemy_ground(5, 20, 11, 0) != 0) return;
  const nation_record& italy = nation_at(6);
  const int limit = ai_spending_limit[6];
  const int granted = grant_work.granted[static_cast<std::size_t>(grant_pair_index(6, 5))];
  const int granted_turn = pool_additions[6][0].granted;
  // Example: 10 granted before and 10 this turn, base 75, total 60, limit 20, spending limit 50
  // with 35 spent. The bounds are 30, 27, 60, 20, 15 and 25, so 15 is granted.
  int amount = 40 - granted;
  amount = std::min(amount, italy.brp_base / 2 - granted_turn);
  amount = std::min(amount, static_cast<int>(italy.brp_total));
  amount = std::min(amount, limit);
  amount = std::min(amount, italy.spending_limit - italy.spent);
  amount = std::min(amount, italy.spending_limit / 2);
  // A limit below 1 posts nothing, whereas an amount pushed to zero or below by the other bounds
  // is still posted, as 0.
  if (limit < 1) return;
  post_grant_clicks(6, 5, amount > 0 ? amount : 0);
}

void ai_brp_grants() {
  if (phasing_side == 2) {
    ai_grant_italy_to_germany();
    return;
  }
  const nation_record& usa = nation_at(3);
  if (usa.brp_total - usa.spent > 0) ai_grant_us_to_ussr();
}

// Covers the state this module keeps between calls; a new static that outlives a run needs
// clearing here too.
void reset_supply_runs() {
  fleet_supply_barred_nation = 0;
  fleet_supply_soviet_rule = 0;
  tried = {};
  tried_count = 0;
}

}  // namespace game
