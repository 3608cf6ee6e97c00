// The computer's advance after combat.
#include "ai/operations/advance.h"

#include <array>
#include <vector>

#include "ai/operations/attackers.h"
#include "ai/operations/combat_answers.h"
#include "ai/operations/hex_counts.h"
#include "ai/operations/input.h"
#include "ai/operations/marked_hex.h"
#include "combat/attack.h"
#include "data/geometry.h"
#include "data/plans.h"
#include "data/rules.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/state.h"
#include "ui/event_loop.h"

namespace game {

namespace {

// Picks one input per call for the advance into the hex of the current attack: a click on a
// neighbouring hex, or Done. ai_advance_after_combat gets the target from current_attack_hex,
// compares the units there with wanted_advance_stack and, while more are wanted, asks
// pick_advancing_unit for a unit in each neighbour. The units already clicked stay in tries
// between calls, so repeated calls work through the candidates and end with Done.
hex_record& hex_of(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

// Units already clicked to advance into the current hex: a click the rules refused leaves the
// unit where it was, and it is not offered again.
struct advance_tries {
  int col = -1, row = -1;
  // Compared by address only and never followed.
  std::vector<const unit_node*> units;
};
advance_tries tries;

}  // namespace

int current_attack_hex(int& col, int& row) {
  if (step == 19 || step == 20) return find_marked_hex(col, row);
  const combat_record* r = move_combat_work.combat;
  // Without a combat record, or with a target off the map, col and row keep the caller's values.
  if (r == nullptr || !is_map_position(r->col, r->row)) return 0;
  col = r->col;
  row = r->row;
  return 1;
}

int count_exploiters_near(int col, int row) {
  int n = 0;
  for (int c = col - 2; c <= col + 2; ++c) {
    for (int r = row - 2; r <= row + 2; ++r) {
      if (is_valid_hex(c, r) == 0) continue;
      for (const unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
        if (plan_kind_of(u) == plan_exploitation && plan_waypoint_is(u, 0, col, row) != 0) ++n;
      }
    }
  }
  return n;
}

int wanted_advance_stack(int nation, int col, int row) {
  const int limit = ground_stack_limit(nation, col, row);
  if (step == 18) return limit;
  int extra = 2;
  const hex_record& h = hex_of(col, row);
  for (int d = 1; d <= 6; ++d) {
    if (!has_side(land_sides(h), d)) continue;
    int c = col, r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) == 0 || hex_has_enemy_ground(nation, c, r) == 0) continue;
    if (has_side(river_sides(h), d)) {
      extra = 5;
      // One such side settles it, as 5 is the highest value extra can take.
      break;
    }
  }
  // With a limit of 3 and 3 exploiters nearby, s is 2 + 3 - 3 = 2; with enemy ground units across
  // a river it is 5 + 3 - 3 = 5, which the last line cuts to 3.
  const int s = extra + limit - count_exploiters_near(col, row);
  if (s < 2) return 1;
  return s < limit ? s : limit;
}

int nation_of_selected_neighbour(int col, int row) {
  for (int d = 1; d <= 6; ++d) {
    int c = col, r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) == 0) continue;
    for (const unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
      // Directions run from 1 to 6 and each stack from its top, so the first selected unit found
      // decides when several nations have units selected.
      if (u->selected != 0) return u->nation;
    }
  }
  return 0;
}

int unit_may_advance_from(int col, int row) {
  if (!is_map_position(col, row)) return 0;
  const unit_node* u = hex_of(col, row).units;
  if (u == nullptr) return 0;
  int tc = 0, tr = 0;
  if (current_attack_hex(tc, tr) == 0) return 0;
  const bool in_target = col == tc && row == tr;
  const int cls = unit_ground_class(u);
  const int movement = u->type_rec != nullptr ? u->type_rec->movement : 0;
  // Only an airborne unit with movement above 3 is tied to the target hex itself; other classes
  // and slower airborne units pass from elsewhere too. A missing type record counts as movement 0.
  if (u->selected == 0 || !(cls != class_airborne || movement <= 3 || in_target)) return 0;
  if (step == 10 && cls == class_infantry && target_held_ground == 0) return 0;
  if (u->supply == supply_unsupplied) return 0;
  const hex_record& target = hex_of(tc, tr);
  const bool may_enter = u->nationality < 7 ||
                         (nation_table[u->nation].status == status_minor_ally &&
                          minor_ally_hex_ok(tc, tr, u->nationality) != 0) ||
                         u->nationality == hex_owner(target);
  if (!may_enter) return 0;
  // The distance is taken from the unit's own recorded position, not from the hex passed in;
  // exactly 2 hexes still passes.
  if (step == 18 && (!is_map_position(u->col, u->row) || hex_distance(u->col, u->row, tc, tr) > 2)) return 0;
  if ((u->nation == 1 || u->nation == 2) && anglo_french_allows(tc, tr, u->nation) == 0) return 0;
  return hex_always_ok(tc, tr, u->nation) != 0 ? 1 : 0;
}

void ai_advance_after_combat() {
  int col = 0, row = 0;
  if (current_attack_hex(col, row) == 0) {
    post_done_key();
    return;
  }
  // A new target empties the list, while the same target keeps the units tried in earlier calls.
  if (tries.col != col || tries.row != row) tries = {col, row, {}};
  const int n = count_ground_units(col, row);
  const int nation = nation_of_selected_neighbour(col, row);
  if (stacking_unit_count(col, row) < wanted_advance_stack(nation, col, row)) {
    const hex_record& h = hex_of(col, row);
    const bool live_capital = (h.terrain & terrain_capital) != 0 &&
                              nation_table[static_cast<std::size_t>(hex_owner(h))].status != status_conquered;
    // Every neighbour is asked in one mode before the next mode begins. The last entry, mode 1, is
    // reached only with 4 passes, when the target is a capital whose owner is not conquered.
    const std::array<int, 4> modes{10, 2, 0, 1};
    const int passes = live_capital ? 4 : 3;
    for (int p = 0; p < passes; ++p) {
      for (int d = 1; d <= 6; ++d) {
        int c = col, r = row;
        step_hex(c, r, d);
        if (is_valid_hex(c, r) == 0) continue;
        unit_node* u = pick_advancing_unit(c, r, modes[static_cast<std::size_t>(p)], n);
        if (u == nullptr) continue;
        bool tried = false;
        for (const unit_node* t : tries.units) tried = tried || t == u;
        if (tried) continue;
        // Recorded before the click is posted, so that if the rules refuse it the next call goes
        // on to another unit instead of repeating the click.
        tries.units.push_back(u);
        post_hex_click(c, r);
        return;
      }
    }
  }
  // Reached when the hex holds enough units or no untried unit is offered; the cleared list lets a
  // later advance into the same hex start afresh.
  tries = {};
  post_done_key();
}

void reset_advance_tries() { tries = advance_tries{}; }

}  // namespace game
