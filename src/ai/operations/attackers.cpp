// The units of one planned attack.
#include "ai/operations/attackers.h"

#include <array>

#include "ai/operations/attack_on_hex.h"
#include "ai/operations/attack_planner.h"
#include "ai/operations/front_lists.h"
#include "ai/strategy/area_queries.h"
#include "ai/strategy/goals.h"
#include "ai/strategy/hex_lists.h"
#include "ai/strategy/threats.h"
#include "combat/movement.h"
#include "data/geometry.h"
#include "data/path_search.h"
#include "data/plans.h"
#include "data/rules.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/state.h"
#include "ui/event_loop.h"

namespace game {

namespace {

// Picks the units for one attack and records each choice as a plan attached to the unit.
// Eligibility tests decide who may go, the assigning functions walk the stacks around the target
// and hand out plans, and callers add the returned strength up against the odds they want. A unit
// with a plan is passed over by later assignments, apart from an airborne unit already bound for
// the same hex, and this keeps units from being counted twice. Several choices are made by trial:
// plans are given, the result is measured, and the plans are freed again. Ground and naval plans
// hold their target in waypoint 0, air support plans in waypoint 1.
hex_record& hex_of(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

// Box hexes sit in the corner 0 to 5 by 0 to 5 of the map array and are recognised by owner 3. The
// range test comes first, so that positions off the map are never used as an index.
bool is_box_hex(int col, int row) {
  return col >= 0 && col <= 5 && row >= 0 && row <= 5 && hex_owner(hex_of(col, row)) == 3;
}

// Accepts the goal mark of either side, unlike unit_serves_area, which reads the phasing side's
// mark alone.
int either_goal_serves(const unit_node* u, int area) {
  return nations_cooperate(u->allied_goal, area) != 0 || nations_cooperate(u->axis_goal, area) != 0
             ? 1
             : 0;
}

// The unit takes over the new plan. Its former one is freed first, because the pointer is about to
// be overwritten.
void give_plan(unit_node* u, unit_plan* plan) {
  free_unit_plan(u);
  u->plan = plan;
}

unit_plan* plan_with(int kind, int col, int row) {
  unit_plan* p = new_unit_plan();
  p->kind = static_cast<std::uint8_t>(kind);
  p->waypoints[0] = {col, row};
  return p;
}

bool steps_12_13_18() { return step == 12 || step == 13 || step == 18; }

// The current nation of a minor country's sub-turn, 0 outside one.
int current_attack_nation() {
  if (!in_minor_subturn()) return 0;
  return move_combat_work.minor_list[static_cast<std::size_t>(move_combat_work.minor_index)];
}

int naval_factors(const unit_node* u) { return u->type_rec != nullptr ? u->type_rec->factors : 0; }

// Units of the source with a kind-3, 13 or 14 plan against the target (the landings count as
// planned attackers of their port).
int planned_invaders(int col, int row, int source_col, int source_row) {
  int n = 0;
  for (const unit_node* u = hex_of(source_col, source_row).units; u != nullptr; u = u->next) {
    const int k = plan_kind_of(u);
    if (u->kind == kind_ground && (k == plan_attack || k == plan_landing || k == plan_follow_up_landing) &&
        plan_waypoint_is(u, 0, col, row) != 0) {
      ++n;
    }
  }
  return n;
}

}  // namespace

// Plan kinds are stored in eight bits, so -1 equals none of them, and callers can compare the
// result without first testing for a missing unit or plan.
int plan_kind_of(const unit_node* unit) {
  return unit != nullptr && unit->plan != nullptr ? unit->plan->kind : -1;
}

// The index is not checked and must name an existing waypoint. Ask for waypoint 1 to find the
// target of an air unit and for waypoint 0 otherwise.
int plan_waypoint_is(const unit_node* unit, int index, int col, int row) {
  if (unit == nullptr || unit->plan == nullptr) return 0;
  const plan_waypoint& w = unit->plan->waypoints[static_cast<std::size_t>(index)];
  return w.col == col && w.row == row ? 1 : 0;
}

int hex_marked_attacked(int col, int row) {
  if (!is_map_position(col, row)) return 0;
  return (hex_flags(hex_of(col, row)) & flag_attacked) != 0 ? 1 : 0;
}

void mark_hex_attacked(int col, int row) {
  if (!is_map_position(col, row)) return;
  hex_record& h = hex_of(col, row);
  set_hex_flags(h, hex_flags(h) | flag_attacked);
}

int unit_factors(const unit_node* unit) {
  return unit != nullptr && unit->type_rec != nullptr ? unit->type_rec->factors : 0;
}

int unit_ground_class(const unit_node* unit) {
  return unit != nullptr && unit->kind == kind_ground && unit->type_rec != nullptr
             ? unit->type_rec->ground_class
             : 0;
}

int phasing_goal_mark(const unit_node* unit) {
  return phasing_side == 1 ? unit->allied_goal : unit->axis_goal;
}

int unit_serves_area(const unit_node* unit, int area) {
  return nations_cooperate(phasing_goal_mark(unit), area);
}

int goal_has_airborne(int area, int side) {
  if (area < 0 || area >= nation_count) return 0;
  return goals_of(side)[static_cast<std::size_t>(area)].airborne > 0 ? 1 : 0;
}

unit_plan* new_attack_plan(int col, int row) { return plan_with(plan_attack, col, row); }

// Used with two layouts: air support gives its base first and the target second, while an airborne
// attacker gives the target first and 0,0 second.
unit_plan* new_two_hex_attack_plan(int col, int row, int col2, int row2) {
  unit_plan* p = plan_with(plan_attack, col, row);
  p->waypoints[1] = {col2, row2};
  return p;
}

unit_plan* new_exploitation_plan(int col, int row) { return plan_with(plan_exploitation, col, row); }
unit_plan* new_airborne_plan(int col, int row) { return plan_with(plan_drop, col, row); }
unit_plan* new_invader_plan(int col, int row) { return plan_with(plan_landing, col, row); }

// The common gate for ground attackers, whether they come from a neighbouring hex, stand in the
// target or arrive by sea. any_distance is 1 for sea landings and lifts two conditions: the shared
// land or crossing side, and the need of infantry for a ground defender in the target. The unnamed
// direction argument has no influence. Nothing is changed, so the test can be repeated freely.
int ground_unit_may_attack(const unit_node* unit, int col, int row, int source_col, int source_row,
                           int, int any_distance) {
  if (unit == nullptr || !is_map_position(col, row) || !is_map_position(source_col, source_row)) return 0;
  const hex_record& target = hex_of(col, row);
  const int current = current_attack_nation();
  // In a minor country's sub-turn only units of that nationality may attack; otherwise the unit's
  // nation must be aligned with the phasing side.
  if (current != 0) {
    if (unit->nationality != current) return 0;
  } else if (ai_alignment(unit->nation) != phasing_side) {
    return 0;
  }
  if (!mutually_at_war(unit->nation, hex_controller(target))) return 0;
  if (nation_has_offensive(unit->nation, land_fronts(target)) == 0) return 0;
  if (unit->kind != kind_ground || unit_ground_class(unit) == class_replacement) return 0;
  // These steps admit only units that have a mission. In the other steps the test further down
  // works the opposite way: a mission bars the unit, unless it has landed or was dropped.
  if (steps_12_13_18() && unit->mission == 0) return 0;
  const bool in_target = source_col == col && source_row == row;
  if (unit->mission == mission_landed && !in_target) return 0;
  if (unit_ground_class(unit) == class_infantry && count_hex_ground_units(col, row) == 0 &&
      any_distance == 0) {
    return 0;
  }
  if (hex_neighbours_clear(col, row, unit->nation) == 0) return 0;
  // A unit already in the target needs no side to attack across. Otherwise the source must lie in
  // a direction where the target has a land or a crossing side, and direction 0 is refused.
  if (any_distance == 0 && !in_target) {
    const int d = direction_to(col, row, source_col, source_row);
    if (d == 0 || !(has_side(land_sides(target), d) || has_side(crossing_sides(target), d))) return 0;
  }
  if (source_row == row && source_col != col && target.units != nullptr &&
      target.units->mission == mission_landed) {
    return 0;
  }
  if (unit->used != 0) return 0;
  if (unit->mission != 0 && !steps_12_13_18() && unit->mission != mission_landed &&
      unit->mission != mission_dropped) {
    return 0;
  }
  // Selected units, dropped units and steps 12, 13 and 18 are exempt from the limit of two
  // attackers per hex.
  if (unit->selected == 0 && unit->mission != mission_dropped && !steps_12_13_18() &&
      hex_has_two_attackers(source_col, source_row) != 0) {
    return 0;
  }
  return 1;
}

// Returns 0 in steps 12 and 18 whatever is planned, which lifts the limit of two per hex for
// callers that stop at a count of 2.
int count_attackers_from_hex(int col, int row, int source_col, int source_row) {
  if (is_valid_hex(col, row) == 0 || is_valid_hex(source_col, source_row) == 0) return 0;
  if (step == 12 || step == 18) return 0;
  int n = 0;
  for (const unit_node* u = hex_of(source_col, source_row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground && plan_kind_of(u) == plan_attack && plan_waypoint_is(u, 0, col, row) != 0) ++n;
  }
  return n;
}

int count_attackers_from_box(int col, int row) {
  if (step == 12 || step == 18) return 0;
  int n = 0;
  for (int c = 0; c <= 5; ++c) {
    for (int r = 0; r <= 5; ++r) {
      if (!is_box_hex(c, r)) continue;
      for (const unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
        if (u->kind == kind_ground && plan_kind_of(u) == plan_attack && plan_waypoint_is(u, 0, col, row) != 0) ++n;
      }
    }
  }
  return n;
}

// A target of 0,0 is a request to cancel: the first unit of the class that has a plan and serves
// the area loses it, and 0 is returned. Otherwise units are taken in stack order until two from
// this hex attack the target, or just one when one_armour or one_infantry applies to the class.
// The result covers only units added by this call, not those planned earlier.
int assign_attackers_of_class(int col, int row, int source_col, int source_row, int ground_class,
                              int area, int direction, int one_armour, int one_infantry) {
  const bool cancel = col == 0 && row == 0;
  if (!cancel && (is_valid_hex(col, row) == 0 || is_valid_hex(source_col, source_row) == 0)) return 0;
  if (!is_map_position(source_col, source_row)) return 0;
  if (count_attackers_from_hex(col, row, source_col, source_row) >= 2) return 0;
  int total = 0;
  auto full = [&] { return step != 12 && step != 18 && count_attackers_from_hex(col, row, source_col, source_row) >= 2; };
  for (unit_node* u = hex_of(source_col, source_row).units; u != nullptr; u = u->next) {
    if (u->kind != kind_ground) continue;
    const int cls = unit_ground_class(u);
    // Class 11 stands for unsupplied units of every class but replacements, as plan_breakout
    // requests them. The one-unit switches have no effect on it.
    if (ground_class == 11) {
      if (cancel || cls == class_replacement || u->plan != nullptr || u->supply != supply_unsupplied) continue;
      if (either_goal_serves(u, area) == 0) continue;
      if (ground_unit_may_attack(u, col, row, source_col, source_row, direction, 0) == 0) continue;
      give_plan(u, new_attack_plan(col, row));
      total += unit_factors(u);
      if (full()) break;
      continue;
    }
    if (cls != ground_class) continue;
    if (u->plan != nullptr) {
      if (cancel && unit_serves_area(u, area) != 0) {
        free_unit_plan(u);
        return 0;
      }
      continue;
    }
    if (cancel || either_goal_serves(u, area) == 0) continue;
    if (ground_unit_may_attack(u, col, row, source_col, source_row, direction, 0) == 0) continue;
    give_plan(u, new_attack_plan(col, row));
    total += unit_factors(u);
    if (full()) break;
    if (one_infantry != 0 && cls == class_infantry) break;
    if (one_armour != 0 && cls == class_armor) break;
  }
  return total;
}

// Relinks the stack itself, so a caller must not be in the middle of walking it.
void put_strongest_ground_units_first(int col, int row) {
  if (!is_map_position(col, row)) return;
  hex_record& h = hex_of(col, row);
  // The second strongest goes to the head first, then the strongest in front of it.
  for (int round = 0; round < 2; ++round) {
    unit_node* best = nullptr;
    unit_node* second = nullptr;
    for (unit_node* u = h.units; u != nullptr; u = u->next) {
      if (u->kind != kind_ground) continue;
      if (best == nullptr || unit_factors(u) > unit_factors(best)) {
        second = best;
        best = u;
      } else if (second == nullptr || unit_factors(u) > unit_factors(second)) {
        second = u;
      }
    }
    // With factors 3, 4, 6 the first round moves the 4 to the head, giving 4, 3, 6, and the second
    // moves the 6, giving 6, 4, 3. A lone ground unit has no second, so the first round does
    // nothing for it.
    unit_node* mover = round == 0 ? second : best;
    if (mover == nullptr || h.units == mover) continue;
    unit_node* prev = h.units;
    while (prev != nullptr && prev->next != mover) prev = prev->next;
    if (prev == nullptr) continue;
    prev->next = mover->next;
    mover->next = h.units;
    h.units = mover;
  }
}

int assign_attackers_from_hex(int col, int row, int source_col, int source_row, int area, int direction) {
  if (is_valid_hex(source_col, source_row) == 0) return 0;
  if (count_attackers_from_hex(col, row, source_col, source_row) >= 2) return 0;
  // Units are taken in stack order and the limit is usually two, so sorting first makes a
  // bridgehead offer its strongest units.
  if (hex_has_bridgehead(source_col, source_row) != 0) put_strongest_ground_units_first(source_col, source_row);
  int total = 0;
  for (unit_node* u = hex_of(source_col, source_row).units; u != nullptr; u = u->next) {
    if (u->kind != kind_ground || unit_ground_class(u) == class_airborne || u->plan != nullptr) continue;
    if (unit_serves_area(u, area) == 0) continue;
    if (ground_unit_may_attack(u, col, row, source_col, source_row, direction, 0) == 0) continue;
    give_plan(u, new_attack_plan(col, row));
    total += unit_factors(u);
    if (step != 12 && step != 18 && count_attackers_from_hex(col, row, source_col, source_row) >= 2) break;
  }
  return total;
}

// Side d sets bit d - 1, so attackers on sides 1 and 3 add 5 to directions; the mask is added to,
// not cleared. Gathering stops once the total reaches four times the defence: against 5 it ends at
// 20 or more, after the current hex is finished. Units on the remaining sides then stay free for
// other attacks.
int assign_neighbour_attackers(int col, int row, int area, int& directions, int defence) {
  int total = 0;
  for (int d = 1; d <= 6; ++d) {
    int c = col, r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) == 0) continue;
    const int f = assign_attackers_from_hex(col, row, c, r, area, d);
    if (f > 0) {
      directions |= 1 << (d - 1);
      total += f;
      if (total >= 4 * defence) break;
    }
  }
  return total;
}

// Applies the tests that assign_attackers_of_class uses for armour but gives no plan. The number
// of attackers already planned from the hex is not counted here.
int hex_has_ready_armour(int source_col, int source_row, int col, int row, int area) {
  if (is_valid_hex(source_col, source_row) == 0) return 0;
  for (const unit_node* u = hex_of(source_col, source_row).units; u != nullptr; u = u->next) {
    if (unit_ground_class(u) == class_armor && u->plan == nullptr && either_goal_serves(u, area) != 0 &&
        ground_unit_may_attack(u, col, row, source_col, source_row, 0, 0) != 0) {
      return 1;
    }
  }
  return 0;
}

namespace {

// Tentative exploiters beyond the land and crossing sides of (col, row) that may advance into
// the target; their factors.
int plan_exploiters_next_to_hex(int col, int row, int target_col, int target_row, int area) {
  if (is_valid_hex(col, row) == 0) return 0;
  int total = 0;
  const hex_record& h = hex_of(col, row);
  for (int d = 1; d <= 6; ++d) {
    if (!(has_side(land_sides(h), d) || has_side(crossing_sides(h), d))) continue;
    int c = col, r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) == 0) continue;
    for (unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
      // A counted unit gets its plan at once. The same hex can be reached by way of several
      // attackers, and the plan keeps its units from being counted again.
      if (u->plan != nullptr || either_goal_serves(u, area) == 0) continue;
      if (armor_may_advance(c, r, target_col, target_row, u, 0) == 0) continue;
      give_plan(u, new_exploitation_plan(target_col, target_row));
      total += unit_factors(u);
    }
  }
  return total;
}

int count_exploiters_around_attacker(int col, int row, int target_col, int target_row, int area) {
  if (is_valid_hex(col, row) == 0) return 0;
  bool planned = false;
  for (const unit_node* u = hex_of(col, row).units; u != nullptr && !planned; u = u->next) {
    planned = plan_kind_of(u) == plan_attack && plan_waypoint_is(u, 0, target_col, target_row) != 0;
  }
  // Exploiters follow only through a hex that holds a planned attacker, so any other neighbour of
  // the target adds nothing.
  if (!planned) return 0;
  int total = 0;
  for (int d = 1; d <= 6; ++d) {
    int c = col, r = row;
    step_hex(c, r, d);
    total += plan_exploiters_next_to_hex(c, r, target_col, target_row, area);
  }
  return total;
}

}  // namespace

// Measures an armour attack by setting it up: one armour unit gets an attack plan, the exploiters
// behind every attacking neighbour are planned and summed, and then the exploiters and the armour
// are released. Attackers planned earlier from other hexes contribute their exploiters too.
// Without the release, the next candidate hex would find these units taken and rate too low.
int rate_armour_attack_from(int col, int row, int source_col, int source_row, int area) {
  if (assign_attackers_of_class(col, row, source_col, source_row, class_armor, area, 0, 1, 0) == 0) return 0;
  int value = 0;
  for (int d = 1; d <= 6; ++d) {
    int c = col, r = row;
    step_hex(c, r, d);
    value += count_exploiters_around_attacker(c, r, col, row, area);
  }
  free_exploit_and_drop_plans(col, row);
  assign_attackers_of_class(0, 0, source_col, source_row, class_armor, area, 0, 1, 0);
  return value;
}

// The first round looks only at hexes that also hold infantry. The second admits hexes without it,
// but they must beat the best value so far, so on equal values the hex with infantry wins. If no
// candidate brings any exploiter, the result is 0 and the out parameters are left alone.
int choose_armour_attack_hex(int col, int row, int& out_col, int& out_row, int area) {
  int best = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (int d = 1; d <= 6; ++d) {
      int c = col, r = row;
      step_hex(c, r, d);
      if (is_valid_hex(c, r) == 0) continue;
      if (get_side(hex_controller(hex_of(c, r))) != phasing_side) continue;
      if (hex_has_ready_armour(c, r, col, row, area) == 0) continue;
      if (pass == 0 && hex_has_infantry(c, r) == 0) continue;
      const int value = rate_armour_attack_from(col, row, c, r, area);
      if (value > best) {
        best = value;
        out_col = c;
        out_row = r;
      }
    }
  }
  return best > 0 ? 1 : 0;
}

// The three rounds keep a place for armour: first one infantry unit per side, then a single armour
// unit where the most exploiters can follow, then infantry for the places left. Taking two
// infantry units from each hex at once could shut armour out, as two per hex is the limit outside
// steps 12 and 18. The flags and the mask are only ever raised here, and a caller that passes
// has_armour as 1 skips the armour round.
int assign_key_hex_attackers(int col, int row, int area, int& directions, int& has_infantry, int& has_armour) {
  int total = 0;
  for (int d = 1; d <= 6; ++d) {
    int c = col, r = row;
    step_hex(c, r, d);
    const int f = assign_attackers_of_class(col, row, c, r, class_infantry, area, d, 0, 1);
    if (f > 0) {
      has_infantry = 1;
      directions |= 1 << (d - 1);
      total += f;
    }
  }
  int ac = 0, ar = 0;
  if (has_infantry != 0 && has_armour == 0 && choose_armour_attack_hex(col, row, ac, ar, area) != 0) {
    const int d = direction_to(col, row, ac, ar);
    const int f = assign_attackers_of_class(col, row, ac, ar, class_armor, area, d, 1, 0);
    if (f > 0) {
      has_armour = 1;
      if (d > 0) directions |= 1 << (d - 1);
      total += f;
    }
  }
  for (int d = 1; d <= 6; ++d) {
    int c = col, r = row;
    step_hex(c, r, d);
    const int f = assign_attackers_of_class(col, row, c, r, class_infantry, area, d, 0, 0);
    if (f > 0) {
      has_infantry = 1;
      directions |= 1 << (d - 1);
      total += f;
    }
  }
  return total;
}

// The first pair of coordinates is the unit's own hex, the second the drop hex. The unit must
// start from one of the listed places or from a hex with an airbase unit, and outside enemy zones
// of control. The range is left to path_within6_exists.
int airborne_may_drop(const unit_node* unit, int col, int row, int target_col, int target_row) {
  if (unit == nullptr || !is_map_position(col, row) || !is_map_position(target_col, target_row)) return 0;
  if (unit->kind != kind_ground || unit_ground_class(unit) != class_airborne) return 0;
  if (ai_alignment(unit->nation) != phasing_side) return 0;
  const hex_record& target = hex_of(target_col, target_row);
  if (nation_has_offensive(unit->nation, land_fronts(target)) == 0) return 0;
  if (unit->mark == 1) return 0;
  const hex_record& own = hex_of(col, row);
  constexpr std::uint32_t places = terrain_capital | terrain_objective | terrain_port | terrain_city |
                                   terrain_dual_city | terrain_dual_port;
  bool base = (own.terrain & places) != 0;
  for (const unit_node* u = own.units; u != nullptr && !base; u = u->next) base = u->kind == kind_airbase;
  if (!base) return 0;
  if (unit->moved != 0 || unit->supply == supply_unsupplied) return 0;
  if (hex_in_enemy_zoc(col, row) != 0) return 0;
  if (hex_landform(target) == landform_ocean) return 0;
  return path_within6_exists(unit->nation, unit->nationality, target_col, target_row, col, row) != 0 ? 1 : 0;
}

// Returns the first match in map order, not the strongest. A unit already bound for this hex still
// qualifies, so repeated calls can return the same one, while a plan against another hex rules it
// out. The out parameters change only on success.
unit_node* find_airborne_for_hex(int col, int row, int area, int& out_col, int& out_row) {
  for (int c = col - 6; c <= col + 6; ++c) {
    for (int r = row - 6; r <= row + 6; ++r) {
      if (is_valid_hex(c, r) == 0) continue;
      for (unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
        if (unit_ground_class(u) != class_airborne || unit_serves_area(u, area) == 0) continue;
        if (hex_has_enemy_ground(u->nation, col, row) == 0) continue;
        if (u->plan != nullptr && plan_waypoint_is(u, 0, col, row) == 0) continue;
        if (airborne_may_drop(u, c, r, col, row) == 0) continue;
        out_col = c;
        out_row = r;
        return u;
      }
    }
  }
  return nullptr;
}

// With as_drop set, the unit gets a plan_drop order; otherwise it gets an attack plan and so
// counts among the attackers of the hex. The factors returned are those of one unit, even when it
// was already bound for this hex.
int plan_airborne_drop(int col, int row, int area, int as_drop) {
  if (hex_landform(hex_of(col, row)) == landform_fortress) return 0;
  if (goal_has_airborne(area, phasing_side) == 0) return 0;
  int c = 0, r = 0;
  unit_node* u = find_airborne_for_hex(col, row, area, c, r);
  if (u == nullptr) return 0;
  if (as_drop != 0) {
    give_plan(u, new_airborne_plan(col, row));
  } else {
    give_plan(u, new_two_hex_attack_plan(col, row, 0, 0));
  }
  return unit_factors(u);
}

// The square reaches 6 hexes each way, as in find_airborne_for_hex, so it covers the units that
// search can choose. Exploiters stand closer, at most three steps from the target.
void free_exploit_and_drop_plans(int col, int row) {
  for (int c = col - 6; c <= col + 6; ++c) {
    for (int r = row - 6; r <= row + 6; ++r) {
      if (is_valid_hex(c, r) == 0) continue;
      for (unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
        const int k = plan_kind_of(u);
        if ((k == plan_exploitation || k == plan_drop) && plan_waypoint_is(u, 0, col, row) != 0) {
          free_unit_plan(u);
        }
      }
    }
  }
}

// In steps 4 and 13 the target must be controlled by the unit's nation or an ally. In other steps
// it must hold an enemy unit, and the nation needs an offensive on one of its land or water
// fronts. A hex without units is refused in both cases, and so is one already marked as attacked,
// which is why air is assigned before the mark is set.
int air_unit_may_fly_to(const unit_node* unit, int col, int row, int base_col, int base_row) {
  if (unit == nullptr || !is_map_position(col, row) || !is_map_position(base_col, base_row)) return 0;
  if (unit->used != 0) return 0;
  const hex_record& target = hex_of(col, row);
  if (target.units == nullptr) return 0;
  if (step == 4 || step == 13) {
    const int controller = hex_controller(target);
    // The controller may lie outside the nation table, so its range is tested before it is used as
    // an index.
    const bool allied = controller >= 0 && controller < nation_count &&
                        (nation_table[unit->nation].relations[static_cast<std::size_t>(controller)] &
                         relation_mask) == relation_allied;
    if (controller != unit->nation && !allied) return 0;
  } else {
    if (hex_has_enemy_unit(unit->nation, col, row) == 0) return 0;
    if (minor_may_act_in_hex(unit->nationality, col, row) == 0) return 0;
    if (nation_has_offensive(unit->nation, land_fronts(target) | water_fronts(target)) == 0) return 0;
  }
  if (anglo_french_allows(col, row, unit->nation) == 0) return 0;
  if (hex_always_ok(col, row, unit->nation) == 0) return 0;
  if (move_path_exists(unit->nation, unit->nationality, base_col, base_row, col, row, 1) == 0) return 0;
  return hex_marked_attacked(col, row) != 0 ? 0 : 1;
}

// The limit counts units, while the result is in factors, so that the caller can take them off its
// total. Supporting aircraft are recognised by the target in their second waypoint.
int release_air_support_of_nation(int col, int row, int count, int nationality) {
  int freed = 0;
  int factors = 0;
  for (int c = 0; c < map_cols && freed < count; ++c) {
    for (int r = 0; r < map_rows && freed < count; ++r) {
      for (unit_node* u = hex_of(c, r).units; u != nullptr && freed < count; u = u->next) {
        if (u->kind != kind_air || u->nationality != nationality) continue;
        if (plan_kind_of(u) != plan_attack || plan_waypoint_is(u, 1, col, row) == 0) continue;
        factors += unit_factors(u);
        free_unit_plan(u);
        ++freed;
      }
    }
  }
  return factors;
}

// Whole units are taken until needed is reached, so the result can go above it: with 5 needed and
// units of 4, two are taken and 8 is returned. With needed at 0 or below the loops do not start.
// Bases are searched up to 4 columns and rows away.
int assign_air_support(int col, int row, int needed, int area) {
  int total = 0;
  bool french = false;
  bool british = false;
  for (int c = col - 4; c <= col + 4 && total < needed; ++c) {
    for (int r = row - 4; r <= row + 4 && total < needed; ++r) {
      if (!is_map_position(c, r)) continue;
      animate_turn_indicator();
      for (unit_node* u = hex_of(c, r).units; u != nullptr && total < needed; u = u->next) {
        if (u->kind != kind_air || u->plan != nullptr) continue;
        if (air_unit_may_fly_to(u, col, row, c, r) == 0) continue;
        if (anglo_french_allows(col, row, u->nation) == 0 || unit_serves_area(u, area) == 0) continue;
        give_plan(u, new_two_hex_attack_plan(c, r, col, row));
        total += unit_factors(u);
        french = french || u->nationality == 1;
        british = british || u->nationality == 2;
      }
    }
  }
  // The released British unit takes its own factors out of the total.
  if (turn_number < 12 && french && british) total -= release_air_support_of_nation(col, row, 1, 2);
  return total;
}

// This test has a side effect: accepting a unit of nationality 1 or 2 sets naval_support_nation,
// and the other of the two is refused from then on until the variable is reset. The first
// acceptable fleet in scan order therefore settles which nation supports the attack, even when the
// caller is only adding up factors.
int naval_unit_may_support(const unit_node* unit, int sea_col, int sea_row, int col, int row) {
  if (unit == nullptr || unit->kind != kind_naval || unit->plan != nullptr || unit->used != 0) return 0;
  const hex_record& sea = hex_of(sea_col, sea_row);
  const hex_record& target = hex_of(col, row);
  // An offensive on one of the two is enough: the water fronts of the sea hex or the land fronts
  // of the target.
  if (nation_has_offensive(unit->nation, water_fronts(sea)) == 0 &&
      nation_has_offensive(unit->nation, land_fronts(target)) == 0) {
    return 0;
  }
  if (anglo_french_allows(col, row, unit->nation) == 0) return 0;
  if (unit->nationality == 2 && naval_support_nation == 1) return 0;
  if (unit->nationality == 1 && naval_support_nation == 2) return 0;
  if (get_side(unit->nation) != phasing_side) return 0;
  // French fleets take part only while France itself controls hex 13,14.
  if (unit->nationality == 1 && hex_controller(hex_of(13, 14)) != 1) return 0;
  if (unit->nationality == 1 || unit->nationality == 2) naval_support_nation = unit->nationality;
  return 1;
}

// Takes the landing force from the Box slot of its class instead of a port; at most two units go.
int assign_sea_invaders_from_box(int col, int row, int ground_class, int area, int follow_up,
                                 int one_armour, int one_infantry, int capacity) {
  int bc = 0, br = 0;
  get_box_slot(kind_ground, ground_class, bc, br);
  if (!is_map_position(bc, br)) return 0;
  int planned = count_attackers_from_box(col, row);
  if (planned >= 2) return 0;
  int total = 0;
  for (unit_node* u = hex_of(bc, br).units; u != nullptr; u = u->next) {
    if (u->kind != kind_ground || unit_ground_class(u) != ground_class || u->plan != nullptr) continue;
    if (u->supply != supply_supplied || u->moved != 0 || either_goal_serves(u, area) == 0) continue;
    // A unit too large for the remaining room is skipped and the search goes on: with a capacity
    // of 6 and units of 4, 3 and 2, the 4 and the 2 can go.
    if (total + unit_factors(u) > capacity) continue;
    if (ground_unit_may_attack(u, col, row, bc, br, 0, 1) == 0) continue;
    give_plan(u, follow_up != 0 ? plan_with(plan_follow_up_landing, col, row) : new_invader_plan(col, row));
    total += unit_factors(u);
    if (++planned >= 2) break;
    if ((ground_class == class_armor && one_armour != 0) || (ground_class == class_infantry && one_infantry != 0)) {
      break;
    }
  }
  return total;
}

// Box positions are handed to the Box version. A target of 0,0 cancels, and here every unit of the
// class in the port that serves the area loses its plan, not just the first. Otherwise the plans
// become first landings or follow-ups according to follow_up.
int assign_sea_invaders(int col, int row, int port_col, int port_row, int ground_class, int area,
                        int follow_up, int one_armour, int one_infantry, int capacity) {
  if (is_map_position(port_col, port_row) && is_box_hex(port_col, port_row)) {
    return assign_sea_invaders_from_box(col, row, ground_class, area, follow_up, one_armour, one_infantry, capacity);
  }
  const bool cancel = col == 0 && row == 0;
  if (is_valid_hex(port_col, port_row) == 0 || (!cancel && is_valid_hex(col, row) == 0)) return 0;
  if (cancel) {
    for (unit_node* u = hex_of(port_col, port_row).units; u != nullptr; u = u->next) {
      if (unit_ground_class(u) == ground_class && u->plan != nullptr && either_goal_serves(u, area) != 0) {
        free_unit_plan(u);
      }
    }
    return 0;
  }
  // Land attacks, landings and follow-ups from this hex against the target share one limit of two.
  int planned = planned_invaders(col, row, port_col, port_row);
  if (planned >= 2) return 0;
  int total = 0;
  for (unit_node* u = hex_of(port_col, port_row).units; u != nullptr; u = u->next) {
    if (u->kind != kind_ground || unit_ground_class(u) != ground_class || u->plan != nullptr) continue;
    if (u->supply != supply_supplied || u->moved != 0 || either_goal_serves(u, area) == 0) continue;
    if (total + unit_factors(u) > capacity) continue;
    if (ground_unit_may_attack(u, col, row, port_col, port_row, 0, 1) == 0) continue;
    give_plan(u, follow_up != 0 ? plan_with(plan_follow_up_landing, col, row) : new_invader_plan(col, row));
    total += unit_factors(u);
    if (++planned >= 2) break;
    if ((ground_class == class_armor && one_armour != 0) || (ground_class == class_infantry && one_infantry != 0)) {
      break;
    }
  }
  return total;
}

int assign_naval_support_from_hex(int sea_col, int sea_row, int col, int row, int needed, int area,
                                  int invade, int have, int pass) {
  if (!is_map_position(sea_col, sea_row)) return 0;
  hex_record& sea = hex_of(sea_col, sea_row);
  if (invade != 0) {
    // The fleets are measured before the troops, since a third of their factors is the room for
    // the landing force: fleets of 9 and 9 give 18 / 3 = 6. Without an acceptable fleet nothing
    // lands.
    int fleet_factors = 0;
    for (const unit_node* u = sea.units; u != nullptr; u = u->next) {
      if (naval_unit_may_support(u, sea_col, sea_row, col, row) != 0) fleet_factors += naval_factors(u);
    }
    if (fleet_factors == 0) return 0;
    // Passes 0 and 3 look for armour, passes 1 and 2 for infantry. A needed of exactly 1000 is the
    // sign by which plan_follow_up_invasions asks for follow-up landings.
    const int cls = pass == 0 || pass == 3 ? class_armor : class_infantry;
    const int carried = assign_sea_invaders(col, row, sea_col, sea_row, cls, area, needed == 1000 ? 1 : 0,
                                            cls == class_armor ? 1 : 0, cls == class_infantry ? 1 : 0,
                                            fleet_factors / 3);
    if (carried <= 0) return 0;
    int chosen = 0;
    // Only as many fleets are tied up as the landing force needs. To carry 4 factors, a first
    // fleet of 9 gives 3, which is too little, so a second is taken and the loop ends at 6.
    for (unit_node* u = sea.units; u != nullptr && chosen / 3 < carried; u = u->next) {
      if (naval_unit_may_support(u, sea_col, sea_row, col, row) == 0) continue;
      give_plan(u, plan_with(plan_fleet_support, col, row));
      chosen += naval_factors(u);
    }
    return chosen / 3;
  }
  int chosen = 0;
  // For bombardment the fleets themselves get landing plans, and three naval factors count as one.
  // With 7 needed, 2 in hand and fleets of 9, the first brings the sum to 5 and the second to 8;
  // the function then returns 6, its own share.
  for (unit_node* u = sea.units; u != nullptr && have + chosen / 3 < needed; u = u->next) {
    if (naval_unit_may_support(u, sea_col, sea_row, col, row) == 0) continue;
    give_plan(u, new_invader_plan(col, row));
    chosen += naval_factors(u);
  }
  return chosen / 3;
}

namespace {

// The area's sea hexes, plus the US Box naval slot when France and Britain are conquered and
// no Allied Western port remains.
void sea_hexes_of(int area, std::array<std::int32_t, 600>& cols, std::array<std::int32_t, 600>& rows, int& n) {
  n = 0;
  collect_area_sea_hexes(cols.data(), rows.data(), area, n);
  if (n < 0) n = 0;
  // Keeps one place free for the Box slot appended below, which then takes index 599 at the
  // latest.
  if (n > 599) n = 599;
  if (nation_table[1].status == status_conquered && nation_table[2].status == status_conquered &&
      allied_west_port_exists() == 0) {
    int c = 0, r = 0;
    get_box_slot(kind_naval, 0, c, r);
    cols[static_cast<std::size_t>(n)] = c;
    rows[static_cast<std::size_t>(n)] = r;
    ++n;
  }
}

}  // namespace

// A landing tries armour, infantry and infantry again, with a fourth pass for armour when needed
// is above 0. Each pass lands from at most one sea hex, and two landings or enough strength end
// the search. Bombardment makes a single pass over the sea hexes and hands its running total on,
// so fleets are added only until needed is reached. An enemy full fleet in the target stops both.
int plan_naval_support(int col, int row, int area, int needed, int invade) {
  if (hex_has_full_fleet(other_side(phasing_side), col, row) != 0) return 0;
  if (invade == 0 && needed <= 0) return 0;
  std::array<std::int32_t, 600> cols{};
  std::array<std::int32_t, 600> rows{};
  int n = 0;
  sea_hexes_of(area, cols, rows, n);
  int total = 0;
  int landings = 0;
  const int passes = invade != 0 ? (needed > 0 ? 4 : 3) : 1;
  for (int pass = 0; pass < passes; ++pass) {
    // Walking the list backwards tries the Box slot first when sea_hexes_of has appended it.
    for (int i = n - 1; i >= 0; --i) {
      const int c = cols[static_cast<std::size_t>(i)];
      const int r = rows[static_cast<std::size_t>(i)];
      if (!is_map_position(c, r)) continue;
      if (is_valid_hex(c, r) == 0 && !is_box_hex(c, r)) continue;
      if (on_same_sea_front(c, r, col, row) == 0) continue;
      const int f = assign_naval_support_from_hex(c, r, col, row, needed, area, invade, total, pass);
      if (f <= 0) continue;
      total += f;
      if (invade != 0) {
        ++landings;
        break;
      }
      if (needed > 0 && total >= needed) return total;
    }
    if ((needed > 0 && total >= needed) || landings >= 2) return total;
  }
  return total;
}

// Makes three armour passes and then three infantry passes, each good for one landing, and stops
// after three landings in all.
void plan_follow_up_invasions(int col, int row, int area) {
  if (hex_has_full_fleet(other_side(phasing_side), col, row) != 0) return;
  std::array<std::int32_t, 600> cols{};
  std::array<std::int32_t, 600> rows{};
  int n = 0;
  sea_hexes_of(area, cols, rows, n);
  int landings = 0;
  for (int pass = 0; pass < 6 && landings < 3; ++pass) {
    const bool armour = pass < 3;
    for (int i = n - 1; i >= 0; --i) {
      const int c = cols[static_cast<std::size_t>(i)];
      const int r = rows[static_cast<std::size_t>(i)];
      if (!is_map_position(c, r)) continue;
      // Infantry follow-ups start only from valid map hexes; armour may also come from the Box.
      if (!armour && is_valid_hex(c, r) == 0) continue;
      if (is_valid_hex(c, r) == 0 && !is_box_hex(c, r)) continue;
      if (on_same_sea_front(c, r, col, row) == 0) continue;
      if (assign_naval_support_from_hex(c, r, col, row, 1000, area, 1, 0, armour ? 0 : 1) > 0) {
        ++landings;
        break;
      }
    }
  }
}

// The budget counts units, not factors, and is shared through the pointer by the calls made for
// one attack, so hexes visited early can use it up.
void plan_exploiters_in_hex(int col, int row, int target_col, int target_row, int area, int* budget) {
  if (is_valid_hex(col, row) == 0) return;
  for (unit_node* u = hex_of(col, row).units; u != nullptr && *budget > 0; u = u->next) {
    if (u->plan != nullptr || unit_serves_area(u, area) == 0) continue;
    if (armor_may_advance(col, row, target_col, target_row, u, 0) == 0) continue;
    --*budget;
    give_plan(u, new_exploitation_plan(target_col, target_row));
  }
}

void plan_exploiters_around(int col, int row, int area, int target_col, int target_row, int* budget) {
  bool attacking = false;
  for (const unit_node* u = hex_of(col, row).units; u != nullptr && !attacking; u = u->next) {
    attacking = u->kind == kind_ground && plan_kind_of(u) == plan_attack &&
                plan_waypoint_is(u, 0, target_col, target_row) != 0;
  }
  // Only a hex from which a ground unit attacks the target lets exploiters through. Its own spare
  // units are taken first, then those in the six hexes around it.
  if (!attacking) return;
  plan_exploiters_in_hex(col, row, target_col, target_row, area, budget);
  for (int d = 1; d <= 6; ++d) {
    int c = col, r = row;
    step_hex(c, r, d);
    plan_exploiters_in_hex(c, r, target_col, target_row, area, budget);
  }
}

// Exploitation needs an armour unit next to the target whose plan points at it, and at most five
// units are planned for the whole attack. It therefore has to run after the attackers have
// received their plans.
void ai_plan_exploitation(int col, int row, int area) {
  int budget = 5;
  bool armour = false;
  for (int d = 1; d <= 6 && !armour; ++d) {
    int c = col, r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) == 0) continue;
    for (const unit_node* u = hex_of(c, r).units; u != nullptr && !armour; u = u->next) {
      armour = unit_ground_class(u) == class_armor && plan_waypoint_is(u, 0, col, row) != 0;
    }
  }
  // Follow-up landings come before the armour test, because an attack from the sea may have no
  // armour next to the target and would otherwise get none.
  if (island_pass != 0) plan_follow_up_invasions(col, row, area);
  if (!armour) return;
  for (int d = 1; d <= 6; ++d) {
    int c = col, r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) == 0) continue;
    plan_exploiters_around(c, r, area, col, row, &budget);
  }
}

}  // namespace game
