// The planned air missions and the estimate of the enemy's defensive air.
#include "ai/operations/air_estimate.h"

#include "ai/operations/attackers.h"
#include "ai/operations/input.h"
#include "combat/state.h"
#include "data/geometry.h"
#include "data/path_search.h"
#include "data/plans.h"
#include "data/rules.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/placement.h"
#include "ui/event_loop.h"

namespace game {

namespace {

// Plans and flies the computer's air missions, and works out how much enemy air could defend a hex
// it wants to attack. Everything is kept as plans hung on units in the global hex_map, so marking,
// answering and counting are separate scans of the stacks. ai_counter_enemy_das runs the estimate
// in a fixed order: mark the air near the target, answer its bases with counter-air, then set
// interceptors against what remains. Marks still standing are collected later by take_das_marks.
// Planned missions are flown by posting clicks on base and target and running the events at once.
hex_record& hex_of(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

// The meaning of the two waypoints depends on the kind. A defensive mark holds the target and then
// zeros, a counter-air plan its own base and then the enemy base, an interception the enemy base
// and then the target. The searches below test waypoint 0 or 1 accordingly.
unit_plan* plan_of_kind(int kind, int col, int row, int col2, int row2) {
  unit_plan* p = new_unit_plan();
  p->kind = static_cast<std::uint8_t>(kind);
  p->waypoints[0] = {col, row};
  p->waypoints[1] = {col2, row2};
  return p;
}

bool is_mark(const unit_node* u) { return plan_kind_of(u) == plan_defensive_support_mark; }

// Puts the step back on every way out of the estimate's defensive view.
class step_scope {
 public:
  explicit step_scope(int value) : saved_(step) { step = value; }
  ~step_scope() { step = saved_; }
  // A copy would write the saved step back a second time, possibly after step had moved on.
  step_scope(const step_scope&) = delete;
  step_scope& operator=(const step_scope&) = delete;

 private:
  std::int32_t saved_;
};

// Visits a square of 9 by 9 column and row positions centred on the hex, skipping those off the
// map, so f may index hex_map without a check of its own.
template <typename F>
void for_box(int col, int row, F f) {
  for (int c = col - 4; c <= col + 4; ++c) {
    for (int r = row - 4; r <= row + 4; ++r) {
      if (is_valid_hex(c, r) != 0) f(c, r);
    }
  }
}

}  // namespace

int fly_planned_air_mission(unit_node* unit) {
  if (unit == nullptr || unit->plan == nullptr) return 0;
  // Base and target are copied out here because the plan is freed before the posted clicks run.
  const int base_col = unit->plan->waypoints[0].col;
  const int base_row = unit->plan->waypoints[0].row;
  const int col = unit->plan->waypoints[1].col;
  const int row = unit->plan->waypoints[1].row;
  // Returning 0 leaves the plan on the unit; the map-wide loop then frees it itself.
  if (!is_map_position(base_col, base_row) || anglo_french_may_enter(base_col, base_row, unit->nationality) == 0) {
    return 0;
  }
  // The click on the base names a hex and not a unit, so the unit that is to fly has to lie on top
  // first.
  bring_unit_to_top(unit, base_col, base_row);
  post_hex_click(base_col, base_row);
  post_hex_click(col, row);
  ai_mission_mode = unit->plan->kind == plan_counter_air_mission ? 1 : 2;
  free_unit_plan(unit);
  run_posted_events();
  return 1;
}

void fly_planned_air_missions() {
  ai_mission_mode = 2;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      unit_node* u = hex_of(c, r).units;
      while (u != nullptr) {
        if (u->kind != kind_air || u->plan == nullptr || u->plan->kind == plan_air_interception) {
          u = u->next;
          continue;
        }
        fly_planned_air_mission(u);
        // A plan the mission could not use is released too, so the rescan ends.
        free_unit_plan(u);
        // Running the clicks can change this stack, so the scan starts again from the top. It ends
        // because each round removes one plan.
        u = hex_of(c, r).units;
      }
    }
  }
  ai_mission_mode = 0;
}

// Counts by where the marked units stand, whatever target they are marked for; take_das_marks goes
// by target instead and searches the whole map.
int marked_das_factors(int col, int row) {
  int total = 0;
  for (const unit_node* u = hex_of(col, row).units; u != nullptr; u = u->next) {
    if (is_mark(u)) total += unit_factors(u);
  }
  return total;
}

int hex_has_das_mark(int col, int row) {
  for (const unit_node* u = hex_of(col, row).units; u != nullptr; u = u->next) {
    if (is_mark(u)) return 1;
  }
  return 0;
}

void clear_das_marks_in_hex(int col, int row) {
  for (unit_node* u = hex_of(col, row).units; u != nullptr; u = u->next) {
    if (is_mark(u)) free_unit_plan(u);
  }
}

void clear_das_marks_for_target(int col, int row) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      for (unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
        if (is_mark(u) && plan_waypoint_is(u, 0, col, row) != 0) free_unit_plan(u);
      }
    }
  }
}

int take_das_marks(int col, int row) {
  int total = 0;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      for (unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
        if (is_mark(u) && plan_waypoint_is(u, 0, col, row) != 0) {
          total += unit_factors(u);
          free_unit_plan(u);
        }
      }
    }
  }
  return total;
}

// Tests waypoint 1, where an interception keeps its target; waypoint 0 holds the enemy base.
void drop_interception_plans(int col, int row) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      for (unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
        if (plan_kind_of(u) == plan_air_interception && plan_waypoint_is(u, 1, col, row) != 0) free_unit_plan(u);
      }
    }
  }
}

// The limit counts units, not factors, and they are taken in map order, column by column. A count
// of zero or less frees nothing.
int drop_support_plans(int col, int row, int count) {
  int freed = 0;
  for (int c = 0; c < map_cols && freed < count; ++c) {
    for (int r = 0; r < map_rows && freed < count; ++r) {
      for (unit_node* u = hex_of(c, r).units; u != nullptr && freed < count; u = u->next) {
        if (u->kind == kind_air && plan_kind_of(u) == plan_attack && plan_waypoint_is(u, 1, col, row) != 0) {
          free_unit_plan(u);
          ++freed;
        }
      }
    }
  }
  return freed;
}

int enemy_ready_air_in_hex(int col, int row) {
  int total = 0;
  for (const unit_node* u = hex_of(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_air && u->used == 0 && get_side(u->nation) == other_side(phasing_side)) {
      total += unit_factors(u);
    }
  }
  return total;
}

int counter_air_factors_in_hex(int col, int row) {
  int total = 0;
  for (const unit_node* u = hex_of(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_air && u->mission == mission_counter_air && get_side(u->nation) == phasing_side) {
      total += unit_factors(u);
    }
  }
  return total;
}

// Equal strength counts as covered: 3 ready enemy factors against 3 on counter-air give 0, against
// 2 they give 1. A hex without ready enemy air gives 0 too.
int enemy_air_uncovered(int col, int row) {
  return enemy_ready_air_in_hex(col, row) > counter_air_factors_in_hex(col, row) ? 1 : 0;
}

int mark_enemy_das(int col, int row) {
  if (!is_map_position(col, row)) return 0;
  // The flight test below runs with step at 4; the former value returns when the function ends.
  const step_scope defensive(4);
  // Marks left in the box by an estimate for another target go first, or marked_das_factors would
  // count them again for this one.
  for_box(col, row, [](int c, int r) { clear_das_marks_in_hex(c, r); });
  int marked = 0;
  for_box(col, row, [&](int c, int r) {
    if (enemy_air_uncovered(c, r) == 0) return;
    for (unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
      if (u->kind != kind_air || air_unit_may_fly_to(u, col, row, c, r) == 0) continue;
      // The unit has room for one plan, so an earlier one is released before the mark takes its
      // place.
      free_unit_plan(u);
      u->plan = plan_of_kind(plan_defensive_support_mark, col, row, 0, 0);
      marked = 1;
    }
  });
  return marked;
}

namespace {

// Requiring an empty plan is what lets plan_counter_air call the search repeatedly: a unit just
// given a mission no longer qualifies, so the next call finds another.
bool may_fly_counter_air(const unit_node* u, int col, int row, int c, int r, int area) {
  return u->kind == kind_air && u->plan == nullptr && get_side(u->nation) == phasing_side &&
         unit_serves_area(u, area) != 0 && air_unit_may_fly_to(u, col, row, c, r) != 0;
}

}  // namespace

int counter_air_factors_available(int col, int row, int area) {
  int total = 0;
  for_box(col, row, [&](int c, int r) {
    for (const unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
      if (may_fly_counter_air(u, col, row, c, r, area)) total += unit_factors(u);
    }
  });
  return total;
}

unit_node* find_counter_air_unit(int col, int row, int* out_col, int* out_row, int area) {
  for (int c = col - 4; c <= col + 4; ++c) {
    for (int r = row - 4; r <= row + 4; ++r) {
      if (is_valid_hex(c, r) == 0) continue;
      for (unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
        if (!may_fly_counter_air(u, col, row, c, r, area)) continue;
        if (out_col != nullptr) *out_col = c;
        if (out_row != nullptr) *out_row = r;
        return u;
      }
    }
  }
  return nullptr;
}

int plan_counter_air(int col, int row, int area) {
  const int enemy = enemy_ready_air_in_hex(col, row);
  // At step 12 no counter-air is planned and the marked factors are reported as they stand.
  if (step == 12) return marked_das_factors(col, row);
  // All or nothing: with 4 enemy factors and 3 available, no unit is committed and the marks stay
  // for the interceptors to answer.
  if (counter_air_factors_available(col, row, area) < enemy) return marked_das_factors(col, row);
  // One own unit per enemy factor, whatever its size.
  for (int i = 0; i < enemy; ++i) {
    int c = 0, r = 0;
    unit_node* u = find_counter_air_unit(col, row, &c, &r, area);
    if (u == nullptr) break;
    u->plan = plan_of_kind(plan_counter_air_mission, c, r, col, row);
  }
  // The base is now answered, so its marks must go; otherwise the caller would set interceptors
  // against the same air and count it as defence.
  clear_das_marks_in_hex(col, row);
  return 0;
}

int air_unit_may_intercept(const unit_node* unit, int col, int row, int unit_col, int unit_row) {
  if (unit == nullptr || !is_map_position(col, row)) return 0;
  const hex_record& target = hex_of(col, row);
  if (hex_has_enemy_unit(unit->nation, col, row) == 0 || unit->used != 0) return 0;
  if (minor_may_act_in_hex(unit->nationality, col, row) == 0) return 0;
  // An offensive on either the land or the water front of the target is enough.
  if (nation_has_offensive(unit->nation, land_fronts(target)) == 0 &&
      nation_has_offensive(unit->nation, water_fronts(target)) == 0) {
    return 0;
  }
  if (anglo_french_allows(col, row, unit->nation) == 0 || hex_always_ok(col, row, unit->nation) == 0) return 0;
  return move_path_exists(unit->nation, unit->nationality, unit_col, unit_row, col, row, 1) != 0 ? 1 : 0;
}

// The first pass counts units that already hold an interception plan against this enemy base, so a
// repeated call does not commit more than needed. The second hands plans to units that have none.
// Each unit counts as one, whatever its factors: a count of 3 needs three units. When too few are
// found the result is 0, but the plans already given remain until the caller drops them.
int plan_interceptors(int col, int row, int count, int area, int enemy_col, int enemy_row) {
  int taken = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (int c = col - 4; c <= col + 4; ++c) {
      for (int r = row - 4; r <= row + 4; ++r) {
        if (is_valid_hex(c, r) == 0) continue;
        for (unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
          // Tested before each unit, so no further plan is given once the count is reached.
          if (taken >= count) return 1;
          if (u->kind != kind_air || phasing_goal_mark(u) != area) continue;
          if (pass == 0 && !(plan_kind_of(u) == plan_air_interception && plan_waypoint_is(u, 0, enemy_col, enemy_row) != 0)) {
            continue;
          }
          if (pass == 1 && u->plan != nullptr) continue;
          if (air_unit_may_intercept(u, col, row, c, r) == 0) continue;
          if (u->plan == nullptr) u->plan = plan_of_kind(plan_air_interception, enemy_col, enemy_row, col, row);
          ++taken;
        }
      }
    }
  }
  return taken >= count ? 1 : 0;
}

void ai_counter_enemy_das(int col, int row, int area, int* found) {
  // Found is left untouched when nothing is marked, so the caller has to set it to 0 beforehand.
  if (mark_enemy_das(col, row) == 0) return;
  if (found != nullptr) *found = 1;
  // Suppose two bases hold 2 and 3 marked factors. If counter-air answers the first, uncovered is
  // 3. Three interceptors for the second bring it to 0 and the target's marks are cleared. With
  // only two, uncovered stays 3, the interceptions are dropped and the marks remain to be counted
  // as defence.
  int uncovered = 0;
  for_box(col, row, [&](int c, int r) {
    animate_turn_indicator();
    if (hex_has_das_mark(c, r) != 0) uncovered += plan_counter_air(c, r, area);
  });
  if (uncovered > 0) {
    for_box(col, row, [&](int c, int r) {
      const int marked = marked_das_factors(c, r);
      if (marked > 0 && plan_interceptors(col, row, marked, area, c, r) != 0) uncovered -= marked;
    });
  }
  if (uncovered <= 0) {
    clear_das_marks_for_target(col, row);
  } else {
    drop_interception_plans(col, row);
  }
}

}  // namespace game
