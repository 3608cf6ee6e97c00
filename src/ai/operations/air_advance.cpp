// The computer's air advance.
#include "ai/operations/air_advance.h"

#include <algorithm>

#include "ai/operations/hex_predicates.h"
#include "ai/operations/unit_routing.h"
#include "ai/strategy/area_queries.h"
#include "ai/strategy/areas.h"
#include "ai/strategy/goals.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/path_search.h"
#include "data/plans.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/redeploy.h"

namespace game {

namespace {

// Rebases the air units of one nation that are marked for one area, giving each a base from a list
// of candidate hexes. advance_air walks the map, brings each waiting unit to the top of its stack
// and calls advance_air_unit, which takes the first candidate that passes the tests of
// base_search. For a unit that is to stay back, refine_air_base may exchange that choice for a
// nearby hex more than 4 hexes from the enemy. The move goes out through the shared move_plan, and
// the unit's moved field tells the walk which units are done.
int status_of(int nation) {
  return nation >= 0 && nation < nation_count ? static_cast<int>(nation_table[static_cast<std::size_t>(nation)].status)
                                              : static_cast<int>(status_normal);
}

int side_mark(const unit_node& u, int side) { return side == 2 ? u.axis_goal : u.allied_goal; }

bool pass_front_facing_enemy(int nation, int col, int row) {
  return front_is_pass(nation, land_fronts(hex_map[col][row])) != 0 && enemy_adjacent_pass_land(nation, col, row) != 0;
}

// Once Paris is lost, French air rebases only into French hexes.
bool paris_rule_ok(int nation, int col, int row) {
  return nation != 1 || hex_controller(hex_map[13][14]) == 1 || hex_owner(hex_map[col][row]) == 1;
}

bool minor_rules_ok(const unit_node& unit, int col, int row) {
  const int minor = unit.nationality;
  // A nationality above 6 is held to hexes it owns, unless it is a minor ally and the hex is
  // allowed to such allies. unit_may_use_hex must agree in either case.
  if (minor > 6 && hex_owner(hex_map[col][row]) != minor &&
      !(status_of(minor) == status_minor_ally && minor_ally_hex_ok(col, row, minor) != 0)) {
    return false;
  }
  return unit_may_use_hex(&unit, col, row) != 0;
}

bool room_for(const unit_node& unit, int col, int row, int unit_col, int unit_row) {
  const int factor = unit.type_rec != nullptr ? unit.type_rec->factors : 0;
  // A unit that stays in its own hex needs no further room; elsewhere the room must be at least
  // its factors, and equal is enough.
  return (col == unit_col && row == unit_row) || air_room(col, row, unit.nation) >= factor;
}

// The inputs of one unit's base choice. It only borrows the unit and the two arrays, so it must
// not outlive them, and count must be at least 1 because entry 0 is read as the key hex.
struct base_search {
  const unit_node& unit;
  int col, row, nation, area, side;
  const std::int32_t* cols;
  const std::int32_t* rows;
  int count;
  bool stay_back;

  // Conditions 1, 2, 3 and 6 of a base.
  bool basic(int c, int r) const {
    const hex_record& hex = hex_map[c][r];
    if (get_side(hex_controller(hex)) != side || may_enter_enemy_hex(c, r, nation) != 0) return false;
    if (!paris_rule_ok(nation, c, r)) return false;
    if (pass_front_facing_enemy(nation, c, r) || !minor_rules_ok(unit, c, r)) return false;
    if (!room_for(unit, c, r, col, row)) return false;
    return move_path_exists(unit.nation, unit.nationality, col, row, c, r, 0) != 0 ||
           (c == col && r == row);
  }
  // Conditions 4 and 5.
  bool forward(int c, int r) const {
    const int key_col = cols[0];
    const int key_row = rows[0];
    // A North African hex passes at once. Elsewhere the hex must not border an enemy major, and
    // one of three must hold: the key hex is within 4, the area's posture is at most 1, or the key
    // hex is not near an enemy major.
    const bool near_goal =
        is_north_africa_hex(c, r) != 0 ||
        (hex_borders_enemy_major(side, c, r) == 0 &&
         (hex_distance(c, r, key_col, key_row) <= 4 || goals_of(side)[static_cast<std::size_t>(area)].posture <= 1 ||
          hex_near_enemy_major(other_side(phasing_side), key_col, key_row) == 0));
    if (!near_goal) return false;
    // A unit that is not held back also needs enemy units within 4 hexes of the base.
    return stay_back || dist_to_enemy_units(nation, c, r) <= 4;
  }
};

}  // namespace

// Searches up to 8 hexes around the base passed in and writes the best hex back to col and row,
// which stay unchanged when no hex qualifies.
void refine_air_base(int nation, int& col, int& row, int area, int unit_col, int unit_row) {
  if (col == 19 && row == 32) return;
  const unit_node* unit = is_map_position(unit_col, unit_row) ? hex_map[unit_col][unit_row].units : nullptr;
  if (unit == nullptr) return;
  int key_col = 0;
  int key_row = 0;
  ai_target_hex(area, key_col, key_row);
  const bool near_west = (nation == 1 && area == 1) || (nation == 2 && (area == 1 || area == 2));
  // Nation 1 in area 1 and nation 2 in areas 1 and 2 keep within 4 hexes of the key hex, the
  // others within 12.
  const int key_reach = near_west ? 4 : 12;
  const int side = get_side(nation);
  int best = 100;
  int best_col = col;
  int best_row = row;
  for (int c = std::max(0, col - 8); c <= std::min(map_cols - 1, col + 8); ++c) {
    for (int r = std::max(0, row - 8); r <= std::min(map_rows - 1, row + 8); ++r) {
      if (is_valid_hex(c, r) == 0 || hex_distance(c, r, col, row) > 8) continue;
      if (!paris_rule_ok(nation, c, r) || hex_distance(c, r, key_col, key_row) > key_reach) continue;
      const hex_record& hex = hex_map[c][r];
      if (get_side(hex_controller(hex)) != side || may_enter_enemy_hex(c, r, nation) != 0) continue;
      if (!minor_rules_ok(*unit, c, r) || !room_for(*unit, c, r, unit_col, unit_row)) continue;
      if (nation == 2 && turn_number < 12 && hex_owner(hex) == 1) continue;
      const int d = dist_to_enemy_hex(nation, c, r);
      if (d <= 4) continue;
      // The smaller distance counts and the lowest m wins: 6 from the enemy and 9 from the key hex
      // gives 6, and loses to 9 and 3, which gives 3. On a tie the hex found first stays.
      const int m = std::min(d, hex_distance(c, r, key_col, key_row));
      if (m >= best) continue;
      // The path is searched only for a hex that would beat the best so far; the unit's own hex
      // needs no path.
      if (!(c == unit_col && r == unit_row) &&
          move_path_exists(unit->nation, unit->nationality, unit_col, unit_row, c, r, 0) == 0) {
        continue;
      }
      best = m;
      best_col = c;
      best_row = r;
    }
  }
  col = best_col;
  row = best_row;
}

// Handles the top unit of the hex, so the caller must bring the wanted unit there first.
void advance_air_unit(int col, int row, int nation, const std::int32_t* cols, const std::int32_t* rows,
                      int count, int area, int defensive) {
  if (!is_map_position(col, row) || count < 1) return;
  unit_node* unit = hex_map[col][row].units;
  if (unit == nullptr) return;
  const int side = get_side(nation);
  const bool stay_back = unit->used != 0 || defensive != 0 ||
                         front_is_attrition(unit->nation, get_target_hex_fronts(area)) != 0;
  const base_search search{*unit, col, row, nation, area, side, cols, rows, count, stay_back};
  int base = -1;
  for (int i = 0; i < count && base < 0; ++i) {
    if (search.basic(cols[i], rows[i]) && search.forward(cols[i], rows[i])) base = i;
  }
  // Reached with base still -1 only when no candidate met both tests; the forward test is then
  // dropped and list order decides again.
  for (int i = 0; i < count && base < 0; ++i) {
    if (search.basic(cols[i], rows[i])) base = i;
  }
  if (base < 0) {
    mark_in_place(unit);
    data_hooks.redraw_hex(col, row);
    return;
  }
  int base_col = cols[base];
  int base_row = rows[base];
  const hex_record& key = hex_map[cols[0]][rows[0]];
  if ((hex_borders_enemy_major(side, cols[0], rows[0]) == 0 || get_side(hex_controller(key)) != side) &&
      stay_back) {
    refine_air_base(nation, base_col, base_row, area, col, row);
  }
  // The old plan is released first because the next line overwrites the pointer to it.
  release_move_plan();
  move_plan = new_unit_plan();
  move_plan->waypoints[0] = {col, row};
  move_plan->waypoints[1] = {base_col, base_row};
  post_move_plan();
  // The unit handled is done, wherever the rules left it.
  if (unit->moved == 0) mark_in_place(unit);
}

void advance_air(int area, int nation, const std::int32_t* cols, const std::int32_t* rows, int count,
                 int defensive) {
  if (count < 1) return;
  const int side = get_side(nation);
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (mutually_at_war(hex_controller(hex_map[c][r]), nation)) continue;
      if (hex_map[c][r].units == nullptr || pass_front_facing_enemy(nation, c, r)) continue;
      // Each unit handled is marked done, so the walk of the hex starts again until none is left.
      for (unit_node* u = hex_map[c][r].units; u != nullptr;) {
        if (u->kind == kind_air && u->nation == nation && u->moved == 0 && side_mark(*u, side) == area) {
          bring_unit_to_top(u, c, r);
          advance_air_unit(c, r, nation, cols, rows, count, area, defensive);
          // The walk restarts at the head of the hex, so a unit left with moved at 0 would be
          // picked again without end. The restart is needed because the unit may have left this
          // hex, and its next pointer would then no longer lead through this stack.
          if (u->moved == 0) mark_in_place(u);
          u = hex_map[c][r].units;
          continue;
        }
        u = u->next;
      }
    }
  }
}

}  // namespace game
