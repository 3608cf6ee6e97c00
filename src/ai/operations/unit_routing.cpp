// Hex filling of the computer's movement: unit search and routing.
#include "ai/operations/unit_routing.h"

#include <algorithm>
#include <span>

#include "ai/operations/front_lists.h"
#include "ai/operations/hex_predicates.h"
#include "ai/operations/input.h"
#include "ai/operations/movement_queries.h"
#include "ai/operations/setup_placement.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/path_search.h"
#include "data/plans.h"
#include "data/rules.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/state.h"
#include "ui/event_loop.h"

namespace game {

constinit unit_plan* move_plan = nullptr;
constinit std::int32_t moved_units_only = 0;
constinit std::int32_t hold_if_room = 0;

namespace {

const nation_record& nation_of(int nation) { return nation_table[static_cast<std::size_t>(nation)]; }

int status_of(int nation) {
  return nation >= 0 && nation < nation_count ? static_cast<int>(nation_of(nation).status) : static_cast<int>(status_normal);
}

// The goal mark that the nation's side gives a counter.
int side_mark(const unit_node& u, int side) { return side == 2 ? u.axis_goal : u.allied_goal; }

int class_of(const unit_node& u) { return u.type_rec != nullptr ? u.type_rec->ground_class : 0; }

bool is_ground_of_class(const unit_node& u, int ground_class) {
  return u.kind == kind_ground && class_of(u) == ground_class;
}

// The unit's movement left this phase, at most 6.
int step_allowance(const unit_node& u) {
  const int factor = u.type_rec != nullptr ? u.type_rec->movement : 0;
  return std::min(factor - u.moved, 6);
}

bool unit_in_hex(const unit_node* unit, int col, int row) {
  if (!is_map_position(col, row)) return false;
  for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    if (u == unit) return true;
  }
  return false;
}

// Where the unit stands now; false when it is on no map hex.
bool find_unit_hex(const unit_node* unit, int& col, int& row) {
  if (move_combat_work.selected_unit == unit && unit_in_hex(unit, move_combat_work.move_col,
                                                            move_combat_work.move_row)) {
    col = move_combat_work.move_col;
    row = move_combat_work.move_row;
    return true;
  }
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (unit_in_hex(unit, c, r)) {
        col = c;
        row = r;
        return true;
      }
    }
  }
  return false;
}

// A new plan in move_plan toward (dc, dr) for the unit at (col, row); false when none.
bool route_toward(unit_node* unit, int col, int row, int dc, int dr, const std::int32_t* cols,
                const std::int32_t* rows, int count, int depth) {
  release_move_plan();
  const int allowance = step_allowance(*unit);
  const std::span<const int> list_cols(cols, static_cast<std::size_t>(std::max(count, 0)));
  const std::span<const int> list_rows(rows, static_cast<std::size_t>(std::max(count, 0)));
  move_plan = plan_ai_move(unit->nation, unit->nationality, col, row, dc, dr, allowance, list_cols,
                           list_rows, count, depth);
  return move_plan != nullptr;
}

struct forward_router {
  unit_node* unit;
  int col, row;
  const std::int32_t* cols;
  const std::int32_t* rows;
  int count, area, nation;

  bool stands_on(int c, int r) const { return c == col && r == row; }
  bool has_room() const { return ground_stack_state(nation, col, row) < 2; }

  bool try_destination(int dc, int dr) const {
    if (stands_on(dc, dr)) return false;
    if (may_fill_hex(dc, dr, nation, area, 1) == 0 || unit_may_use_hex(unit, dc, dr) == 0) return false;
    const int allowance = step_allowance(*unit);
    const int depth = hold_if_room != 0 && allowance > 2 ? 2 : allowance;
    return route_toward(unit, col, row, dc, dr, cols, rows, count, depth);
  }
};

}  // namespace

void release_move_plan() {
  free_plan_chain(move_plan);
  move_plan = nullptr;
}

void mark_in_place(unit_node* unit) {
  if (unit != nullptr) unit->moved = 1;
}

int connected_neighbours(int col, int row, int use_crossings, int* cols, int* rows) {
  if (is_valid_hex(col, row) == 0) return 0;
  const int sides = land_sides(hex_map[col][row]);
  int n = 0;
  for (int d = 1; d <= 6; ++d) {
    if (!has_side(sides, d) && (use_crossings == 0 || is_crossing_hexside(col, row, d) == 0)) continue;
    int c = col;
    int r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) == 0) continue;
    cols[n] = c;
    rows[n] = r;
    ++n;
  }
  return n;
}

unit_node* find_unit_in_hex(int col, int row, int nation, int area, int ground_class) {
  if (!is_map_position(col, row)) return nullptr;
  const hex_record& hex = hex_map[col][row];
  if (mutually_at_war(hex_controller(hex), nation)) return nullptr;
  const int side = get_side(nation);
  for (unit_node* u = hex.units; u != nullptr; u = u->next) {
    if (u->kind != kind_ground || u->nation != nation) continue;
    if ((u->moved != 0) != (moved_units_only == 1)) continue;
    if (u->supply == supply_unsupplied || u->supply == supply_africa_a || u->used != 0) continue;
    const int mark = side_mark(*u, side);
    if (mark <= 0 || nations_cooperate(mark, area) == 0) continue;
    if (class_of(*u) == ground_class) return u;
  }
  return nullptr;
}

int unit_may_use_hex(const unit_node* unit, int col, int row) {
  if (unit == nullptr) return 1;
  if (!is_map_position(col, row)) return 0;
  const hex_record& hex = hex_map[col][row];
  const int nation = unit->nation;
  if (nation > 6 && status_of(nation) != status_minor_ally && hex_owner(hex) != nation) return 0;
  if (is_friendly_hex(nation, col, row) == 0 && get_side(hex_controller(hex)) == get_side(nation)) {
    return 0;
  }
  if ((nation == 1 || nation == 2) && anglo_french_allows(col, row, nation) == 0) return 0;
  if (unit->nationality > 6) return minor_ally_hex_ok(col, row, unit->nationality);
  return 1;
}

int hex_has_other_goal_units(int col, int row, int area) {
  if (!is_map_position(col, row)) return 0;
  for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    if (u->kind != kind_ground || class_of(*u) == class_airborne) continue;
    const int mark = side_mark(*u, phasing_side);
    if (mark != 0 && nations_cooperate(mark, area) == 0) return 1;
  }
  return 0;
}

int may_fill_hex(int col, int row, int nation, int area, int strict) {
  if (is_valid_hex(col, row) == 0) return 0;
  const hex_record& hex = hex_map[col][row];
  const int owner = hex_owner(hex);
  const int side = get_side(nation);
  // 1: a minor that is not a minor ally stays in its own hexes.
  if (nation >= 7 && status_of(nation) != status_minor_ally && owner != nation) return 0;
  // 2: a hex of the nation's side that it may not use.
  if (is_friendly_hex(nation, col, row) == 0 && get_side(hex_controller(hex)) == side) return 0;
  // 3: a Pass-front hex facing the enemy.
  if (front_is_pass(nation, land_fronts(hex)) != 0 && enemy_adjacent_on_pass_front(nation, col, row, 0) != 0) {
    return 0;
  }
  // 4: enemy units, a full stack, two moved units, a crowded bridgehead behind the front.
  if (hex_has_enemy_ground(nation, col, row) != 0) return 0;
  const int state = ground_stack_state(nation, col, row);
  if (state != 0 && strict != 0) return 0;
  if (state != 0 && count_moved_ground(col, row) >= 2) return 0;
  if (hex_has_bridgehead(col, row) != 0 && hex_adjacent_to_enemy(nation, col, row, 0) == 0 &&
      count_hex_ground_units(col, row) >= 2) {
    return 0;
  }
  // 5: units already committed elsewhere.
  if (area != 0 && hex_has_other_goal_units(col, row, area) != 0) return 0;
  // 6: London takes two moved British or US units.
  if ((nation == 2 || nation == 3) && col == 12 && row == 10 && count_moved_ground(col, row) >= 2) return 0;
  // 7: the Western Allies and the Soviet Union keep apart; (13,12) only while empty.
  if (phasing_side == 1) {
    if (allied_contact_barred(col, row, nation) != 0) return 0;
    if (col == 13 && row == 12 && count_hex_ground_units(col, row) > 0) return 0;
  }
  // 8: a conquered country's hex, a major's or nobody's.
  if (owner == 0 || owner <= major_count || status_of(owner) == status_conquered) return 1;
  // 9: a minor's hex: not when it is at war only with the other side's majors.
  for (int i = 1; i <= major_count; ++i) {
    if (!mutually_at_war(owner, i)) continue;
    if (mutually_at_war(nation, i)) return 1;
    if (i != nation && get_side(i) == other_side(side)) return 0;
  }
  return 1;
}

int hex_fill_room(int col, int row, int nation) {
  if (!is_map_position(col, row)) return 0;
  const int limit = ground_stack_limit(nation, col, row);
  int n = 0;
  bool armour = false;
  bool replacement = false;
  for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    if (u->kind != kind_ground) continue;
    const int c = class_of(*u);
    if (c != class_airborne) ++n;
    armour = armour || c == class_armor;
    replacement = replacement || c == class_replacement;
  }
  if (armour && ai_armour_fill == 1) return limit - n >= 1 ? 1 : 0;
  if (replacement && (has_adjacent_enemy_ground(nation, col, row, 1) != 0 ||
                      hex_landform(hex_map[col][row]) == landform_beach)) {
    return limit - n >= 1 ? 1 : 0;
  }
  return limit - n >= 2 ? 1 : 0;
}

int ground_stack_allowance(int nation, int col, int row) {
  int allowance = ground_stack_limit(nation, col, row) + 2;
  if (is_valid_hex(col, row) == 0) return allowance;
  const hex_record& hex = hex_map[col][row];
  for (int d = 1; d <= 6; ++d) {
    if (!has_side(land_sides(hex), d)) continue;
    int c = col;
    int r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) == 0 || hex_has_enemy_ground(nation, c, r) == 0) continue;
    if (has_side(river_sides(hex), d)) return allowance + 3;
  }
  return allowance;
}

unit_node* find_and_route_unit(int col, int row, int ground_class, const std::int32_t* cols,
                               const std::int32_t* rows, int count, int area, int nation) {
  for (int i = count - 1; i >= 0; --i) {
    const int c = cols[i];
    const int r = rows[i];
    if (hex_distance(c, r, col, row) > 6) continue;
    if (!is_map_position(c, r)) continue;
    if (front_is_pass(nation, land_fronts(hex_map[c][r])) != 0 && enemy_adjacent_pass_land(nation, c, r) != 0) {
      continue;
    }
    unit_node* u = find_unit_in_hex(c, r, nation, area, ground_class);
    if (u == nullptr || unit_may_use_hex(u, col, row) == 0) continue;
    const int allowance = step_allowance(*u);
    if (c == col && r == row) {
      bring_unit_to_top(u, c, r);
      mark_in_place(u);
      data_hooks.make_hex_visible(c, r);
      continue;
    }
    if (route_toward(u, c, r, col, row, cols, rows, count, allowance)) {
      bring_unit_to_top(u, c, r);
      return u;
    }
  }
  return nullptr;
}

int route_unit_forward(unit_node* unit, int col, int row, const std::int32_t* cols,
                       const std::int32_t* rows, int count, int area, int nation) {
  if (unit == nullptr || count < 1) return 0;
  const forward_router router{unit, col, row, cols, rows, count, area, nation};
  // 1: the key hex while it is not in enemy hands.
  if (is_hostile_hex(nation, cols[0], rows[0], area) == 0) {
    if (router.stands_on(cols[0], rows[0]) && router.has_room()) return 0;
    if (router.try_destination(cols[0], rows[0])) return 1;
  }
  // 2: the listed neighbours of each hostile hex.
  for (int i = 0; i < count; ++i) {
    if (is_hostile_hex(nation, cols[i], rows[i], area) == 0) continue;
    int ring_cols[6];
    int ring_rows[6];
    int n = connected_neighbours(cols[i], rows[i], 1, ring_cols, ring_rows);
    filter_by_list(n, ring_cols, ring_rows, cols, rows, count);
    for (int k = 0; k < n; ++k) {
      if (hold_if_room != 0 && router.stands_on(ring_cols[k], ring_rows[k]) && router.has_room()) return 0;
      if (router.try_destination(ring_cols[k], ring_rows[k])) return 1;
    }
    // The second look at the same hexes: the routes were tried above and cannot have
    // changed, only the looser stay test is left.
    for (int k = 0; k < n; ++k) {
      if (hold_if_room != 0 && router.stands_on(ring_cols[k], ring_rows[k]) &&
          count_hex_ground_units(col, row) <= ground_stack_allowance(nation, col, row)) {
        return 0;
      }
    }
  }
  // 3: any listed hex.
  for (int i = 0; i < count; ++i) {
    if (router.stands_on(cols[i], rows[i]) && hold_if_room != 0 && router.has_room()) return 0;
    if (router.try_destination(cols[i], rows[i])) return 1;
  }
  return 0;
}

void post_move_plan(unit_node* mover) {
  if (move_plan == nullptr) return;
  ai_step_pending = 0;
  plan_waypoint start = move_plan->waypoints[0];
  unit_node* unit = is_map_position(start.col, start.row) ? hex_map[start.col][start.row].units : nullptr;
  // A unit already selected elsewhere (its plan starts past its own hex) is named by the
  // caller: it is the one to deselect and, if it never left, to take in place.
  if (mover != nullptr) {
    unit = mover;
    int col = 0;
    int row = 0;
    if (find_unit_hex(unit, col, row)) start = {col, row};
  }
  {
    ai_driven_scope driven;
    for (const plan_waypoint& w : move_plan->waypoints) {
      if (w.col == 0) break;
      post_hex_click(w.col, w.row);
    }
    run_event_loop();
    // A move stopped on the way leaves the unit selected where it stands: a click there
    // deselects it, so the next plan's first click selects its own unit.
    int col = 0;
    int row = 0;
    if (unit != nullptr && unit->selected != 0 && find_unit_hex(unit, col, row)) {
      post_hex_click(col, row);
      run_event_loop();
    }
  }
  // A unit the rules kept where it was is taken in place, so no search takes it again.
  if (unit != nullptr && unit->moved == 0 && unit_in_hex(unit, start.col, start.row)) mark_in_place(unit);
  release_move_plan();
}

void count_area_forces(int col, int row, int area, int& inf, int& arm, int& air, int nation,
                       int planned_only) {
  data_hooks.animate_turn_indicator();
  if (!is_map_position(col, row)) return;
  const int side = get_side(nation);
  for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    if (u->nation != nation || side_mark(*u, side) != area) continue;
    if (planned_only != 0 && u->plan == nullptr) continue;
    if (u->kind == kind_air) {
      ++air;
    } else if (u->kind == kind_ground) {
      const int c = class_of(*u);
      if (c == class_infantry) ++inf;
      else if (c == class_armor) ++arm;
      else if ((c == class_replacement || c == class_airborne) && planned_only != 0) ++inf;
    }
  }
}

int hex_has_moved_ground(int col, int row) { return count_moved_ground(col, row) > 0 ? 1 : 0; }

int hex_has_moved_infantry(int col, int row) {
  if (!is_map_position(col, row)) return 0;
  for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    if (is_ground_of_class(*u, class_infantry) && u->moved != 0) return 1;
  }
  return 0;
}

int count_moved_ground(int col, int row) {
  if (!is_map_position(col, row)) return 0;
  int n = 0;
  for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground && u->moved != 0) ++n;
  }
  return n;
}

}  // namespace game
