// The computer's air merging, counter-air and interception.
#include "ai/operations/air_missions.h"

#include <algorithm>
#include <array>

#include "ai/operations/attackers.h"
#include "ai/operations/input.h"
#include "ai/strategy/area_queries.h"
#include "combat/elimination.h"
#include "combat/state.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/path_search.h"
#include "data/plans.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/state.h"
#include "play/unit_ops.h"
#include "ui/event_loop.h"
#include "ui/state.h"

namespace game {

namespace {

// Merges small air counters into larger ones and sends the computer's counter-air and interception
// flights. Merging goes hex by hex and nation by nation, repeating a test and a merge until either
// fails. Interception reads the enemy air in a target hex, then searches the hexes around it for
// units planned against that air's base, passing one remaining count down through the calls.
// Flights are made by bringing the unit to the top, posting clicks on base and target and running
// them at once. That can alter the stacks in hex_map, so the code copies what it needs first or
// stops its scan afterwards.
constexpr int us_box_owner = 3;

hex_record& hex_at(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}
// A unit without a type record counts as zero, so it can neither merge nor add strength.
int factors_of(const unit_node* u) { return u->type_rec != nullptr ? u->type_rec->factors : 0; }

bool in_us_box(int col, int row) { return hex_owner(hex_at(col, row)) == us_box_owner; }

bool one_factor_air(const unit_node* u, int nationality) {
  return u->kind == kind_air && u->nationality == nationality && factors_of(u) == 1;
}

// A later one-factor counter that may join the reference's merge.
bool joins(const unit_node* u, const unit_node* reference, bool box) {
  // The used state has to match because the merged counter takes over the state of the reference
  // alone. In the box the test of the goal area is waived.
  return (box || unit_serves_area(u, Get_Current_Goal(reference)) != 0) && u->used == reference->used;
}

int stack_count(int col, int row) {
  int n = 0;
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) ++n;
  return n;
}

}  // namespace

int Get_Current_Goal(const unit_node* unit) {
  if (debug_mode != 0) data_hooks.show_prompt("Get_Current_Goal");
  return phasing_goal_mark(unit);
}

int has_mergeable_air_pair(int nationality, int col, int row) {
  if (is_valid_hex(col, row) == 0 && !in_us_box(col, row)) return 0;
  const int n = stack_count(col, row);
  int found = 0;
  // The scan stops once a pair is found but the rotations go on, since leaving early would keep
  // the stack in a different order.
  for (int turn = 0; turn < n; ++turn) {
    const unit_node* reference = nullptr;
    for (const unit_node* u = hex_at(col, row).units; u != nullptr && found == 0; u = u->next) {
      if (!one_factor_air(u, nationality)) continue;
      if (reference == nullptr) {
        reference = u;
      } else if (joins(u, reference, false)) {
        found = 1;
      }
    }
    // Each counter takes its turn as the reference; n turns put the stack back as it was.
    rotate_stack(col, row);
  }
  return found;
}

// Each counter is worth one factor, so the sum is also the number of counters that would merge.
// The topmost fitting counter is the reference: 0 means there is none, 1 that it has no partner.
int sum_mergeable_air_factors(int nationality, int col, int row) {
  const bool box = in_us_box(col, row);
  const unit_node* reference = nullptr;
  int sum = 0;
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (!one_factor_air(u, nationality)) continue;
    if (reference == nullptr) {
      reference = u;
      sum = 1;
    } else if (joins(u, reference, box)) {
      ++sum;
    }
  }
  return sum;
}

int merge_air_units_in_hex(int nationality, int col, int row) {
  if (nationality <= 0 || nationality >= nation_count) return 0;
  // With 7 factors the size is capped at 5. If the pool has no 5, then 4 is skipped and 3 and 2
  // are tried. A sum below 2 never enters the loop, so the slot stays empty and nothing merges.
  int size = std::min(sum_mergeable_air_factors(nationality, col, row), 5);
  if (size == 4) size = 3;
  int slot = no_pool_slot;
  for (; size >= 2; --size) {
    if (size == 4) continue;
    slot = find_air_slot(nationality, size);
    if (slot != no_pool_slot) break;
  }
  if (slot == no_pool_slot) return 0;
  nation_record& nation = nation_table[static_cast<std::size_t>(nationality)];
  unit_node* merged = nation.slots[static_cast<std::size_t>(slot)];
  // Takes the first counter off the pool list. Its next pointer must be read here, before it is
  // reused to link the counter into the hex.
  nation.slots[static_cast<std::size_t>(slot)] = merged->next;
  hex_record& hex = hex_at(col, row);
  const bool box = in_us_box(col, row);
  // The counters that merge, from the top: the first is the reference, whose state the new
  // counter takes over.
  std::array<unit_node*, 5> taken{};
  // Reference and joining rule are the same as in sum_mergeable_air_factors, so there are enough
  // counters to fill the chosen size. They are gathered before the stack is changed.
  int count = 0;
  for (unit_node* u = hex.units; u != nullptr && count < size; u = u->next) {
    if (!one_factor_air(u, nationality)) continue;
    if (count == 0 || joins(u, taken[0], box)) taken[static_cast<std::size_t>(count++)] = u;
  }
  merged->next = hex.units;
  hex.units = merged;
  // The state has to be copied while the reference still exists, as the loop below eliminates it
  // with the others.
  copy_unit_state(taken[0], merged);
  for (int i = 0; i < count; ++i) {
    eliminate_unit(&hex.units, taken[static_cast<std::size_t>(i)]);
    data_hooks.redraw_hex(col, row);
  }
  data_hooks.redraw_hex(col, row);
  return 1;
}

// Nations 1 to 4 are handled for side 1 and nations 5 and 6 otherwise, leaving out the conquered.
void ai_merge_air_units() {
  const int first = phasing_side == 1 ? 1 : 5;
  const int last = phasing_side == 1 ? 4 : 6;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      bool air = false;
      for (const unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) air = air || u->kind == kind_air;
      if (!air) continue;
      for (int n = first; n <= last; ++n) {
        if (nation_table[static_cast<std::size_t>(n)].status == status_conquered) continue;
        while (has_mergeable_air_pair(n, c, r) != 0) {
          // A pair may exist while the pool has no counter to give; without this break the loop
          // would never end.
          if (merge_air_units_in_hex(n, c, r) == 0) break;
        }
      }
    }
  }
}

int enemy_das_factors(int col, int row) {
  int sum = 0;
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_air && u->mission == mission_ground_support && get_side(u->nation) != phasing_side) {
      sum += factors_of(u);
    }
  }
  return sum;
}

// Takes units from one hex that are planned against the given enemy base, which is in waypoint 0.
// Each flight lowers the caller's count by one, whatever the unit's factors. The search begins
// again from the top after each flight because the stack has changed, and ends when the count is
// used up or no unit fits.
void fly_planned_interceptors(int col, int row, int target_col, int target_row, int base_col, int base_row,
                              int* count) {
  while (*count > 0) {
    unit_node* chosen = nullptr;
    for (unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
      if (u->kind != kind_air || u->plan == nullptr) continue;
      const plan_waypoint& w = u->plan->waypoints[0];
      if (w.col != base_col || w.row != base_row) continue;
      // A unit without a path keeps its plan and is passed over, so the search can reach others
      // below it.
      if (move_path_exists(u->nation, u->nationality, col, row, target_col, target_row, 1) == 0) continue;
      chosen = u;
      break;
    }
    if (chosen == nullptr) return;
    bring_unit_to_top(chosen, col, row);
    // The plan goes before the click, so that a refused flight is not tried again.
    free_unit_plan(chosen);
    post_hex_click(col, row);
    post_hex_click(target_col, target_row);
    run_posted_events();
    --*count;
  }
}

// The count is this function's own copy, and its address is handed to each hex in turn. If 3 are
// wanted and the first hex sends 2, the rest of the box is asked for 1.
void intercept_around(int col, int row, int base_col, int base_row, int count) {
  for (int c = col - 4; c <= col + 4 && count > 0; ++c) {
    for (int r = row - 4; r <= row + 4 && count > 0; ++r) {
      if (is_valid_hex(c, r) == 0) continue;
      fly_planned_interceptors(c, r, col, row, base_col, base_row, &count);
    }
  }
}

void ai_air_interceptions() {
  struct das {
    int base_col, base_row, factors;
  };
  for (int c = 1; c < map_cols; ++c) {
    for (int r = 1; r < map_rows; ++r) {
      // Hexes without enemy air on ground support are left out before any list is built.
      if (enemy_das_factors(c, r) <= 0) continue;
      // The stack changes as interceptors arrive: the enemy units are read first.
      std::array<das, 32> flown{};
      int n = 0;
      for (const unit_node* u = hex_at(c, r).units; u != nullptr && n < 32; u = u->next) {
        if (u->kind == kind_air && get_side(u->nation) != phasing_side) {
          flown[static_cast<std::size_t>(n++)] = {u->col, u->row, factors_of(u)};
        }
      }
      // An enemy unit of 3 factors calls for up to three interceptors, drawn from plans that name
      // its base.
      for (int i = 0; i < n; ++i) {
        const das& d = flown[static_cast<std::size_t>(i)];
        intercept_around(c, r, d.base_col, d.base_row, d.factors);
      }
    }
  }
}

// Sends at most one unit: the first in the box that is free or holds an interception plan and may
// fly to the hex. The hex itself is skipped, as units there have no flight to make.
void reinforce_counter_air(int col, int row) {
  for (int c = col - 4; c <= col + 4; ++c) {
    for (int r = row - 4; r <= row + 4; ++r) {
      if (is_valid_hex(c, r) == 0 || (c == col && r == row)) continue;
      for (unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
        if (u->kind != kind_air || get_side(u->nation) != phasing_side) continue;
        if (u->plan != nullptr && u->plan->kind != plan_air_interception) continue;
        if (air_unit_may_fly_to(u, col, row, c, r) == 0) continue;
        ai_mission_mode = 1;
        bring_unit_to_top(u, c, r);
        post_hex_click(c, r);
        post_hex_click(col, row);
        run_posted_events();
        // Leaves at once, since the events just run may have changed the stack being scanned.
        return;
      }
    }
  }
}

void ai_move_air_missions() {
  for (int c = 0; c < map_cols - 1; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      for (const unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
        if (u->kind != kind_air || u->mission != mission_counter_air || get_side(u->nation) != phasing_side) continue;
        const int goal = phasing_goal_mark(u);
        // Goals up to 6 are passed over, as are numbers beyond the nation table and areas already
        // conquered.
        if (goal <= 6 || goal >= nation_count || ai_conquered(goal)) continue;
        reinforce_counter_air(c, r);
        // One reinforcement is enough for a hex, and the stack may no longer be the one this loop
        // was walking.
        break;
      }
    }
  }
}

}  // namespace game
