// The commitment of units to goals.
#include "ai/strategy/commitment.h"

#include <array>
#include <cstdio>

#include "ai/strategy/area_queries.h"
#include "ai/strategy/areas.h"
#include "ai/strategy/hex_lists.h"
#include "ai/strategy/state.h"
#include "ai/strategy/threats.h"
#include "data/geometry.h"
#include "data/plans.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/redeploy.h"
#include "ui/dialogs.h"
#include "ui/prompt.h"

namespace game {

namespace {

// A goal number outside the table falls back to entry 0, so the reference is valid for whatever
// goal is passed. Unit marks are written separately and keep the number as given.
ai_goal& goal_of(int side, int goal) {
  auto& table = side == 2 ? axis_goals : allied_goals;
  return table[static_cast<std::size_t>(goal >= 0 && goal < nation_count ? goal : 0)];
}

// Each unit carries one mark per side, and 0 means uncommitted. The side here picks the field, not
// the unit's owner, so an Allied unit can also hold an Axis mark. The reference lets callers write
// through it.
std::int16_t& mark_of(unit_node& u, int side) { return side == 2 ? u.axis_goal : u.allied_goal; }

bool on_grid(int col, int row) { return is_map_position(col, row); }
bool on_map(int col, int row) { return is_map_position(col, row) && is_valid_hex(col, row) != 0; }

// A unit without a type record gives 0, which is also the request code for air. of_class tells the
// two apart by testing the kind.
int class_of(const unit_node& u) { return u.type_rec != nullptr ? u.type_rec->ground_class : 0; }
int factors_of(const unit_node& u) { return u.type_rec != nullptr ? u.type_rec->factors : 0; }

// Only ground counters of classes 1..4 and air counters are ever counted or committed:
// airbases, bridgeheads and construction markers carry no class of their own.
bool takes_part(const unit_node& u) {
  if (u.type_rec == nullptr) return false;
  if (u.kind == kind_air) return true;
  return u.kind == kind_ground && class_of(u) >= 1 && class_of(u) <= 4;
}

// A request for class 0 is one for air units.
bool of_class(const unit_node& u, int unit_class) {
  if (!takes_part(u)) return false;
  return unit_class == 0 ? u.kind == kind_air : u.kind == kind_ground && class_of(u) == unit_class;
}

bool on_side(const unit_node& u, int side) {
  const int a = ai_alignment(u.nationality);
  // Side 1 gathers two alignment codes, and any other side value takes the second set plus
  // nationality 40.
  if (side == 1) return a == 1 || a == 5;
  return a == 2 || a == 7 || u.nationality == 40;
}

bool of_nation(const unit_node& u, int nation) {
  // A nationality 6 unit under nation 5 answers to requests for either nation. It is still
  // committed once, because the callers skip units whose mark is already set.
  return u.nationality == nation || (nation == 5 && u.nationality == 6 && u.nation == 5);
}

// Soviet units are left out of the Allied counts early in the war.
bool early_soviet(const unit_node& u, int side) {
  // Example: on turn 9 with nation 1 conquered and axis_strategy 3 this is false and the units
  // count; with nation 1 standing it is true. From turn 10 it is false in every case.
  return side == 1 && u.nationality == 4 && turn_number < 10 && (axis_strategy == 5 || !ai_conquered(1));
}

// Adds factors only; the caller sets the mark. A ground unit whose class has no case below changes
// no tally.
void add_to_tallies(ai_goal& g, const unit_node& u) {
  const int f = factors_of(u);
  if (u.kind == kind_air) {
    g.air += f;
  } else if (u.kind == kind_naval) {
    g.naval += f;
  } else {
    switch (class_of(u)) {
      case class_infantry: g.infantry += f; break;
      case class_armor: g.armor += f; break;
      case class_replacement: g.replacement += f; break;
      case class_airborne: g.airborne += f; break;
      default: break;
    }
  }
}

// The goal area's distinct hexes of the chosen lists, first occurrence kept (600 at most).
struct distinct_hexes {
  std::array<std::int32_t, candidate_capacity> cols{};
  std::array<std::int32_t, candidate_capacity> rows{};
  int count = 0;

  // Order matters as well as uniqueness: the allocators stop once their target is met, so hexes
  // added first are drawn on first. Hexes beyond the capacity are dropped silently.
  void add(int col, int row) {
    for (int i = 0; i < count; ++i) {
      if (cols[static_cast<std::size_t>(i)] == col && rows[static_cast<std::size_t>(i)] == row) return;
    }
    if (count >= candidate_capacity) return;
    cols[static_cast<std::size_t>(count)] = col;
    rows[static_cast<std::size_t>(count)] = row;
    ++count;
  }
  // Appends to what the object already holds, so several lists can be merged by repeated calls,
  // with hexes shared between them kept once.
  void add_run(area_list list, int area) {
    const hex_run run = area_run(list, area);
    const std::uint8_t* c = nullptr;
    const std::uint8_t* r = nullptr;
    std::size_t size = 0;
    switch (list) {
      case area_list::minimum_defence: c = mops_cols.data(); r = mops_rows.data(); size = mops_cols.size(); break;
      case area_list::armor: c = aops_cols.data(); r = aops_rows.data(); size = aops_cols.size(); break;
      case area_list::infantry: c = iops_cols.data(); r = iops_rows.data(); size = iops_cols.size(); break;
    }
    for (int i = 0; i < run.count; ++i) {
      const std::size_t at = static_cast<std::size_t>(run.first + i);
      // A run reaching past its table is cut short instead of reading beyond it. A negative index
      // becomes a huge unsigned value and stops here too.
      if (at >= size) break;
      add(c[at], r[at]);
    }
  }
};

// Fills col and row even when it returns false, so callers must test the result before using them.
bool key_hex(int goal, int& col, int& row) {
  ai_target_hex(goal, col, row);
  return on_map(col, row);
}

// Scans the surrounding square column by column and drops corners farther than the radius. Hexes
// are therefore not visited nearest first, and a search with a target may take a distant unit
// before a close one. When f returns false the whole scan ends, not just the current column.
template <typename F>
void for_each_in_radius(int col, int row, int radius, F f) {
  for (int c = col - radius; c <= col + radius; ++c) {
    for (int r = row - radius; r <= row + radius; ++r) {
      if (!on_map(c, r) || hex_distance(col, row, c, r) > radius) continue;
      if (!f(c, r)) return;
    }
  }
}

// The unit test of the sweeps.
bool sweeps(const unit_node& u, int goal, int side) {
  if (u.kind == kind_naval || !takes_part(u)) return false;
  // The goal number doubles as the nation to operate in. A nationality 6 unit under nation 5 also
  // passes on nation 5's permission.
  const bool may = may_operate_in_nation(u.nationality, goal) != 0 ||
                   (u.nationality == 6 && u.nation == 5 && may_operate_in_nation(5, goal) != 0);
  if (!may) return false;
  const std::int16_t mark = side == 2 ? u.axis_goal : u.allied_goal;
  // Requiring a mark of 0 is what keeps overlapping sweeps from counting a unit twice.
  return mark == 0 && on_side(u, side);
}

// Flags are only raised, so they build up over many calls and the caller must clear them
// beforehand. On side 2, units of any nation but 6 count for Germany; on the other side, a unit
// matching none of the tests raises nothing.
void raise_flags(const unit_node& u, int side, major_flags& flags) {
  if (side == 2) {
    if (u.nation == 6) {
      flags.italy = 1;
    } else {
      flags.germany = 1;
    }
    return;
  }
  if (u.nation == 1) flags.france = 1;
  if (u.nation == 2 || u.nationality == 41) flags.britain = 1;
  if (u.nation == 3) flags.usa = 1;
  if (u.nation == 4) flags.ussr = 1;
}

// The caller must have checked sweeps first: nothing here looks at the old mark, so a second call
// would add the factors again.
void sweep_unit(unit_node& u, int goal, int side, major_flags& flags) {
  mark_of(u, side) = static_cast<std::int16_t>(goal);
  add_to_tallies(goal_of(side, goal), u);
  raise_flags(u, side, flags);
}

// A ground unit in the hex of a nation mutually at war with `controller`: its mark, or -1.
int engaged_enemy_mark(int col, int row, int controller, int side) {
  for (unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    // The first such unit in the chain decides, even if its mark is 0. The mark is read from the
    // field of `side`, which the tally functions can set on enemy units through mark_side.
    if (u->kind == kind_ground && ai_at_war(u->nation, controller)) return mark_of(*u, side);
  }
  return -1;
}

bool land_or_crossing(const hex_record& hex, int d) {
  return has_side(land_sides(hex), d) || has_side(crossing_sides(hex), d);
}

}  // namespace

// `side` chooses whose units are counted and mark_side which mark field records it, so one side
// can tag enemy units against its own goals. The result is added to sum, which the caller must
// initialize; no goal tallies change.
void tally_hex_units(int col, int row, int side, int goal, int& sum, int mark_side) {
  if (!on_grid(col, row)) return;
  for (unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    if (u->kind == kind_naval || u->kind != kind_ground || !takes_part(*u) || !on_side(*u, side)) continue;
    const std::int16_t mark = mark_of(*u, mark_side);
    // Units already marked for this same goal are counted again, so a second call on the hex with
    // the same goal adds their factors twice.
    if (mark != 0 && mark != goal) continue;
    const int c = class_of(*u);
    if (c < 1 || c > 3) continue;
    // This ends the hex, not just the unit: units later in the chain stay uncounted, while those
    // before it keep their marks and their share of the sum.
    if (early_soviet(*u, side)) return;
    sum += factors_of(*u);
    mark_of(*u, mark_side) = static_cast<std::int16_t>(goal);
  }
}

void tally_hex_armor(int col, int row, int side, int goal, int& sum, int mark_side) {
  if (!on_grid(col, row)) return;
  for (unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    if (u->kind != kind_ground || class_of(*u) != class_armor || !on_side(*u, side)) continue;
    // Stricter than tally_hex_units: a mark for this same goal also excludes the unit, so
    // repeating the call adds nothing.
    if (mark_of(*u, mark_side) != 0) continue;
    if (early_soviet(*u, side)) return;
    sum += factors_of(*u);
    mark_of(*u, mark_side) = static_cast<std::int16_t>(goal);
  }
}

// The duplicate filter is needed for a correct sum, since tally_hex_units would count a hex's
// units again if the run listed it twice.
void tally_goal_units(int goal, int side, int& sum, int mark_side) {
  distinct_hexes list;
  list.add_run(area_list::infantry, goal);
  for (int i = 0; i < list.count; ++i) tally_hex_units(list.cols[i], list.rows[i], side, goal, sum, mark_side);
}

void tally_goal_armor(int goal, int side, int& sum, int mark_side) {
  distinct_hexes list;
  list.add_run(area_list::armor, goal);
  for (int i = 0; i < list.count; ++i) tally_hex_armor(list.cols[i], list.rows[i], side, goal, sum, mark_side);
}

// Code 3 sums air factors and code 4 airborne ones; other codes give 0. Counted units are marked
// for the area, so where the circles of two areas overlap, the area asked about first gets them.
int sum_enemy_around(int area, int what, int side, int radius, int col, int row, int mark_side) {
  int sum = 0;
  for_each_in_radius(col, row, radius, [&](int c, int r) {
    for (unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) {
      if (u->kind == kind_naval || !takes_part(*u) || !on_side(*u, side)) continue;
      if (mark_of(*u, mark_side) != 0) continue;
      if (early_soviet(*u, side)) continue;
      if (what == 3) {
        if (u->kind != kind_air) continue;
        // While nation 1 is unconquered, air units of nationality 2 are not counted for area 1.
        // They stay unmarked and available to another area's count.
        if (u->nationality == 2 && area == 1 && !ai_conquered(1)) continue;
      } else if (what == 4) {
        if (u->kind != kind_ground || class_of(*u) != class_airborne) continue;
      } else {
        continue;
      }
      sum += factors_of(*u);
      mark_of(*u, mark_side) = static_cast<std::int16_t>(area);
    }
    return true;
  });
  return sum;
}

// Draws matching unmarked units from one hex until total reaches the target, and returns 1 if it
// took at least one. total is shared across calls, so a caller can walk many hexes toward one
// target.
int commit_hex_units(int col, int row, int goal, int& total, int nation, int side, int target,
                     int unit_class) {
  if (!on_grid(col, row)) return 0;
  ai_goal& g = goal_of(side, goal);
  int air = g.air;  // the air tally as it stood at entry
  int committed = 0;
  // Only units sent to goal 15 by side 2 on turn 2, from a hex with the region flag, get a plan as
  // well as a mark.
  const bool sr_plan = side == 2 && turn_number == 2 && goal == 15 &&
                       (hex_flags(hex_map[col][row]) & flag_region) != 0;
  for (unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    // Tested before a unit is added, so the last one may overshoot: with target 10 and total 8, a
    // five-factor unit is still taken and total becomes 13.
    if (total >= target) break;
    // Air may fill only about half the target. With target 20 and 8 air factors on the goal, a
    // five-factor unit is taken, giving 13, and the next is refused because 13 >= 10.
    if (unit_class == 0 && air >= target / 2) break;
    if (u->kind == kind_naval || !of_nation(*u, nation) || mark_of(*u, side) != 0) continue;
    if (!of_class(*u, unit_class)) continue;
    total += factors_of(*u);
    mark_of(*u, side) = static_cast<std::int16_t>(goal);
    add_to_tallies(g, *u);
    if (u->kind == kind_air) air += factors_of(*u);
    if (sr_plan) {
      free_unit_plan(u);
      u->plan = new_sr_plan();
    }
    committed = 1;
  }
  return committed;
}

// Takes unmarked units of the class around a centre and adds them to the caller's total, so
// several searches can share one target.
void commit_units_in_radius(int goal, int unit_class, int radius, int col, int row, int side,
                            int target, int nation, int& total) {
  ai_goal& g = goal_of(side, goal);
  for_each_in_radius(col, row, radius, [&](int c, int r) {
    for (unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) {
      // Returning false stops the whole radius scan, not just this hex.
      if (total >= target) return false;
      if (u->kind == kind_naval || !of_nation(*u, nation) || mark_of(*u, side) != 0) continue;
      if (!of_class(*u, unit_class)) continue;
      total += factors_of(*u);
      mark_of(*u, side) = static_cast<std::int16_t>(goal);
      // Only air and airborne factors enter the goal's tallies here; other classes show up in
      // total and in the marks alone.
      if (u->kind == kind_air) {
        g.air += factors_of(*u);
      } else if (class_of(*u) == class_airborne) {
        g.airborne += factors_of(*u);
      }
    }
    return true;
  });
}

// The box includes col0 and row0 but excludes col1 and row1, and is clipped to the map: columns -2
// to 3 cover 0, 1 and 2. Every unit taken also receives a new plan.
void commit_units_in_box(int goal, int col0, int col1, int row0, int row1, int nation, int& total,
                         int target, int side, int unit_class) {
  ai_goal& g = goal_of(side, goal);
  for (int c = col0 < 0 ? 0 : col0; c < col1 && c < map_cols; ++c) {
    for (int r = row0 < 0 ? 0 : row0; r < row1 && r < map_rows; ++r) {
      for (unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) {
        if (total >= target) return;
        if (u->kind == kind_naval || !of_nation(*u, nation) || mark_of(*u, side) != 0) continue;
        if (!of_class(*u, unit_class)) continue;
        total += factors_of(*u);
        mark_of(*u, side) = static_cast<std::int16_t>(goal);
        add_to_tallies(g, *u);
        free_unit_plan(u);  // a plan chain it already carries is released first
        u->plan = new_sr_plan();
      }
    }
  }
}

void allocate_from_mops(int side, int goal, int target, int nation, int unit_class) {
  ai_goal& g = goal_of(side, goal);
  // Starting from what the goal already holds makes target a level to reach, not an amount to add:
  // with 9 factors tallied and a target of 12, only 3 more are sought. Airborne factors are not
  // part of the level.
  int total = g.infantry + g.armor + g.replacement + g.air;
  distinct_hexes list;
  list.add_run(area_list::minimum_defence, goal);
  for (int i = 0; i < list.count && total < target; ++i) {
    // Hexes holding a naval unit are passed over, leaving their ground and air units for other
    // allocations.
    if (hex_has_naval_unit(list.cols[i], list.rows[i]) != 0) continue;
    commit_hex_units(list.cols[i], list.rows[i], goal, total, nation, side, target, unit_class);
  }
  // Forces committed by earlier calls count too, so the posture can rise even when this call takes
  // nothing. A posture already set is kept.
  if (total > 0 && g.posture == 0) g.posture = 1;
}

void allocate_from_iops(int side, int goal, int target, int nation, int unit_class) {
  ai_goal& g = goal_of(side, goal);
  int total = g.infantry + g.armor + g.replacement + g.air;
  distinct_hexes list;
  list.add_run(area_list::infantry, goal);
  for (int i = 0; i < list.count && total < target; ++i) {
    commit_hex_units(list.cols[i], list.rows[i], goal, total, nation, side, target, unit_class);
  }
}

void allocate_from_iops_aops(int side, int goal, int target, int nation, int unit_class) {
  ai_goal& g = goal_of(side, goal);
  // Infantry on the goal does not count toward this target, unlike in allocate_from_iops, so
  // armour and air can be added to a goal already full of infantry.
  int total = g.armor + g.air;
  distinct_hexes list;
  list.add_run(area_list::infantry, goal);
  for (int i = 0; i < list.count && total < target; ++i) {
    commit_hex_units(list.cols[i], list.rows[i], goal, total, nation, side, target, unit_class);
  }
  // The armour hexes go in behind the infantry ones, so the second loop walks the infantry hexes
  // again. It takes nothing more there, because the first loop has already drawn what it could.
  list.add_run(area_list::armor, goal);
  for (int i = 0; i < list.count && total < target; ++i) {
    commit_hex_units(list.cols[i], list.rows[i], goal, total, nation, side, target, unit_class);
  }
}

// Tops up the goal's air to the target from within 8 hexes of its key hex. A goal without a usable
// key hex gets nothing.
void allocate_near_goal(int side, int goal, int target, int nation) {
  int total = goal_of(side, goal).air;
  int col = 0;
  int row = 0;
  if (!key_hex(goal, col, row)) return;
  commit_units_in_radius(goal, 0, 8, col, row, side, target, nation, total);
}

void allocate_near_goal_class(int side, int goal, int target, int nation, int unit_class) {
  // A class 4 request for fewer than 4 factors is dropped entirely.
  if (target < 4 && unit_class == 4) return;
  const ai_goal& g = goal_of(side, goal);
  // Air and airborne share one level, so each reduces the other's request: with 6 air factors and
  // a target of 8, a class 4 request stops after 2 more.
  int total = g.air + g.airborne;
  int col = 0;
  int row = 0;
  if (!key_hex(goal, col, row)) return;
  commit_units_in_radius(goal, unit_class, unit_class == 0 ? 12 : 6, col, row, side, target, nation, total);
}

// Land hexes of the goal are used first; hexes with a suitable fleet are tried only if the target
// is still unmet.
void allocate_with_ships(int side, int goal, int target, int nation, int unit_class) {
  const ai_goal& g = goal_of(side, goal);
  int total = g.infantry + g.armor;
  distinct_hexes list;
  list.add_run(area_list::infantry, goal);
  for (int i = 0; i < list.count && total < target; ++i) {
    commit_hex_units(list.cols[i], list.rows[i], goal, total, nation, side, target, unit_class);
  }
  std::array<std::int32_t, candidate_capacity> cols{};
  std::array<std::int32_t, candidate_capacity> rows{};
  int count = 0;
  collect_area_sea_hexes(cols.data(), rows.data(), goal, count);
  for (int i = 0; i < count && total < target; ++i) {
    const int c = cols[static_cast<std::size_t>(i)];
    const int r = rows[static_cast<std::size_t>(i)];
    // Goal 0 asks for a fleet not yet committed, so this accepts a free fleet or one already on
    // this goal and skips hexes whose fleets all serve other goals.
    if (hex_has_goal_fleet(c, r, 0, side, 0) == 0 && hex_has_goal_fleet(c, r, goal, side, 0) == 0) continue;
    // Fleets are tied to the goal only if a unit was taken from their hex; otherwise they remain
    // free.
    if (commit_hex_units(c, r, goal, total, nation, side, target, unit_class) != 0) {
      mark_hex_fleets(c, r, goal, side);
    }
  }
}

int hex_has_goal_fleet(int col, int row, int goal, int side, int nation) {
  if (!on_map(col, row)) return 0;
  for (unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    // Goal 0 finds uncommitted fleets, and nation 0 accepts fleets of any nation.
    if (u->kind == kind_naval && mark_of(*u, side) == goal && (nation == 0 || u->nation == nation)) return 1;
  }
  return 0;
}

int goal_has_fleet(int goal, int side, int nation) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      // Only port hexes are looked at, so a marked fleet elsewhere is not reported.
      if ((hex_map[c][r].terrain & terrain_port) == 0) continue;
      if (hex_has_goal_fleet(c, r, goal, side, nation) != 0) return 1;
    }
  }
  return 0;
}

void mark_hex_fleets(int col, int row, int goal, int side) {
  if (!on_map(col, row)) return;
  ai_goal& g = goal_of(side, goal);
  for (unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    // A fleet already committed keeps its goal, and repeated calls do not add its factors twice.
    if (u->kind != kind_naval || mark_of(*u, side) != 0) continue;
    mark_of(*u, side) = static_cast<std::int16_t>(goal);
    g.naval += factors_of(*u);
  }
}

void count_hex_goal_forces(int col, int row, int goal, int side, major_flags& flags, int adjacency) {
  if (!on_grid(col, row)) return;
  // With adjacency set, only hexes that have enemy ground units next to them are swept.
  if (adjacency != 0 && has_adjacent_enemy_ground(hex_controller(hex_map[col][row]), col, row, 0) == 0) return;
  for (unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    if (sweeps(*u, goal, side)) sweep_unit(*u, goal, side, flags);
  }
}

// Each added list extends the same set and the loop restarts from its beginning. Revisited hexes
// add nothing, since their units were marked on the first visit.
void count_goal_forces(int side, int goal, major_flags& flags, int adjacency) {
  distinct_hexes list;
  list.add_run(area_list::minimum_defence, goal);
  for (int i = 0; i < list.count; ++i) count_hex_goal_forces(list.cols[i], list.rows[i], goal, side, flags, adjacency);
  list.add_run(area_list::infantry, goal);
  for (int i = 0; i < list.count; ++i) count_hex_goal_forces(list.cols[i], list.rows[i], goal, side, flags, adjacency);
  list.add_run(area_list::armor, goal);
  for (int i = 0; i < list.count; ++i) count_hex_goal_forces(list.cols[i], list.rows[i], goal, side, flags, adjacency);
  // The wider air search below belongs to the unrestricted count only.
  if (adjacency != 0) return;
  int col = 0;
  int row = 0;
  if (!key_hex(goal, col, row)) return;
  // Nation 6 goes first, so a nationality 6 air unit under nation 5 is normally taken in its pass
  // and raises the Italian flag. If nation 6 is conquered or barred from the goal, the pass for 5
  // can still take it.
  static constexpr int axis_majors[] = {6, 5};
  static constexpr int allied_majors[] = {1, 2, 3, 4};
  auto radius_air = [&](int major, int& flag) {
    if (ai_conquered(major) || may_operate_in_nation(major, goal) == 0) return;
    int total = 0;
    // The target of 1000 works as no practical limit, so the call gathers and tallies the major's
    // free air within 12 hexes.
    commit_units_in_radius(goal, 0, 12, col, row, side, 1000, major, total);
    if (total > 0) flag = 1;
  };
  if (side == 2) {
    for (int m : axis_majors) radius_air(m, m == 6 ? flags.italy : flags.germany);
  } else {
    for (int m : allied_majors) {
      radius_air(m, m == 1 ? flags.france : m == 2 ? flags.britain : m == 3 ? flags.usa : flags.ussr);
    }
  }
}

void count_stray_units(int goal, int col0, int col1, int row0, int row1, int side,
                       major_flags& flags, int adjacency) {
  for (int c = col0 < 0 ? 0 : col0; c < col1 && c < map_cols; ++c) {
    for (int r = row0 < 0 ? 0 : row0; r < row1 && r < map_rows; ++r) {
      if (adjacency != 0 && has_adjacent_enemy_ground(hex_controller(hex_map[c][r]), c, r, 0) == 0) continue;
      for (unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) {
        if (!sweeps(*u, goal, side)) continue;
        sweep_unit(*u, goal, side, flags);
        // A sweep with goal 0 tallies units but leaves their mark at 0, so they still count as
        // uncommitted and a second sweep would add them again. Debug mode shows where each one
        // stands.
        if (goal == 0 && debug_mode != 0) {
          char text[32];
          std::snprintf(text, sizeof text, "Col %d Row %d", c, r);
          show_message(text);
        }
      }
    }
  }
}

// Clears one side's field on every map unit, enemy units included. Goal tallies and pool counters
// are left alone; clear_pool_goal_marks handles the pool.
void clear_unit_goals(int side) {
  for (auto& column : hex_map) {
    for (hex_record& hex : column) {
      for (unit_node* u = hex.units; u != nullptr; u = u->next) mark_of(*u, side) = 0;
    }
  }
}

void mark_hex_units_for_goal(int col, int row, int goal, int side) {
  if (!on_grid(col, row)) return;
  ai_goal& g = goal_of(side, goal);
  for (unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    // Neither nation nor side is tested, so every unmarked ground unit of classes 1..4 in the hex
    // joins the goal.
    if (u->kind != kind_ground || !takes_part(*u) || mark_of(*u, side) != 0) continue;
    mark_of(*u, side) = static_cast<std::int16_t>(goal);
    add_to_tallies(g, *u);
  }
}

void mark_area_units(int side, int area) {
  distinct_hexes list;
  list.add_run(area_list::infantry, area);
  for (int i = 0; i < list.count; ++i) mark_hex_if_engaged(list.cols[i], list.rows[i], side, area);
}

void mark_hex_if_engaged(int col, int row, int side, int area) {
  if (!on_grid(col, row)) return;
  const hex_record& hex = hex_map[col][row];
  const int controller = hex_controller(hex);
  if (ai_alignment(controller) != side) return;
  // The threat test runs first, so units in a threatened Axis hex go to this area and the search
  // below cannot reassign them.
  if (side == 2 && hex_under_threat(col, row, 2) != 0) mark_hex_units_for_goal(col, row, area, 2);
  // Depth comes before breadth: after each neighbour, the hexes beyond it are searched before the
  // next direction. An enemy two steps away through direction 1 therefore wins over one adjacent
  // in direction 2. Both steps must cross a land or crossing side.
  for (int d = 1; d <= 6; ++d) {
    if (!land_or_crossing(hex, d)) continue;
    int nc = col;
    int nr = row;
    step_hex(nc, nr, d);
    if (!on_map(nc, nr)) continue;
    // The goal is the one the enemy unit was counted against.
    int mark = engaged_enemy_mark(nc, nr, controller, side);
    // A mark of 0 also counts as found and ends the search, because only -1 means no enemy was
    // there.
    if (mark >= 0) {
      mark_hex_units_for_goal(col, row, mark, side);
      return;
    }
    const hex_record& next = hex_map[nc][nr];
    for (int e = 1; e <= 6; ++e) {
      if (!land_or_crossing(next, e)) continue;
      int fc = nc;
      int fr = nr;
      step_hex(fc, fr, e);
      if (!on_map(fc, fr)) continue;
      mark = engaged_enemy_mark(fc, fr, controller, side);
      if (mark >= 0) {
        mark_hex_units_for_goal(col, row, mark, side);
        return;
      }
    }
  }
}

void clear_pool_goal_marks() {
  for (nation_record& n : nation_table) {
    for (unit_node* head : n.slots) {
      for (unit_node* u = head; u != nullptr; u = u->next) {
        u->allied_goal = 0;
        u->axis_goal = 0;
        u->displaced_enemy = 0;
      }
    }
  }
}

int mark_pool_unit(int nation, int goal, int unit_class, int side, int size) {
  // Nation 4 takes its smallest counters first before turn 20; otherwise the largest that fits
  // goes first. Asked for 3, it tries 1, 2, 3 in the first case and 3, 2, 1 in the second. The
  // return value is the size found, possibly less than asked, and a size below 1 marks nothing.
  if (nation == 4 && turn_number < 20) {
    for (int s = 1; s <= size; ++s) {
      if (mark_pool_unit_of_size(nation, s, goal, unit_class, side) != 0) return s;
    }
    return 0;
  }
  for (int s = size; s >= 1; --s) {
    if (mark_pool_unit_of_size(nation, s, goal, unit_class, side) != 0) return s;
  }
  return 0;
}

int mark_pool_unit_of_size(int nation, int size, int goal, int unit_class, int side) {
  if (nation < 0 || nation >= nation_count) return 0;
  for (unit_node* head : nation_table[static_cast<std::size_t>(nation)].slots) {
    for (unit_node* u = head; u != nullptr; u = u->next) {
      if (mark_of(*u, side) != 0 || u->type_rec == nullptr) continue;
      // Class 5 asks for a nine-factor fleet and ignores size; other classes need an exact match
      // of class and factors. Only the mark is set here, so charging costs and adding to tallies
      // is left to the caller.
      const bool fits = unit_class == 5 ? u->kind == kind_naval && u->type_rec->factors == 9
                                        : u->kind != kind_naval && of_class(*u, unit_class) &&
                                              u->type_rec->factors == size;
      if (!fits) continue;
      mark_of(*u, side) = static_cast<std::int16_t>(goal);
      return 1;
    }
  }
  return 0;
}

// The caller takes over the returned plan and must attach it to a unit, releasing the unit's old
// chain first, as both users here do.
unit_plan* new_sr_plan() {
  show_prompt("");
  unit_plan* plan = new_unit_plan();
  plan->kind = 19;
  plan->waypoints[0] = {0, 0};
  return plan;
}

}  // namespace game
