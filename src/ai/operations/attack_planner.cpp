// The computer's attack planner and the execution of its attacks and airborne orders.
#include "ai/operations/attack_planner.h"

#include <array>
#include <vector>

#include "ai/operations/air_estimate.h"
#include "ai/operations/attack_on_hex.h"
#include "ai/operations/attackers.h"
#include "ai/operations/front_lists.h"
#include "ai/operations/fronts.h"
#include "ai/operations/hex_predicates.h"
#include "ai/operations/input.h"
#include "ai/operations/sea_zones.h"
#include "ai/strategy/area_queries.h"
#include "ai/strategy/goals.h"
#include "ai/strategy/threats.h"
#include "combat/land_combat.h"
#include "data/geometry.h"
#include "data/plans.h"
#include "data/rules.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/state.h"
#include "ui/event_loop.h"

namespace game {

// Turns the ranked goals of the phasing side into attacks in two stages. In the planning stage the
// areas are walked from the top rank down, and each committed attack has its air flown and its hex
// marked before the next is considered. In the combat stage every call of ai_plan_next_attack
// sends at most one attack as posted clicks and keeps its place in the walk, returning 0 when
// nothing is left. Plans hang on the units themselves, so the order of areas and passes decides
// who gets scarce units. The two pass flags must be back at 0 when no pass runs, and sent_attacks
// must be emptied between walks.
std::int32_t key_hex_pass = 0;
std::int32_t island_pass = 0;
std::int32_t attack_resume_rank = 1;

namespace {

constexpr int list_size = 600;
using hex_list = std::array<std::int32_t, list_size>;

hex_record& hex_of(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

// The hexes the combat steps' walk has sent an attack on (or tried to): never twice.
std::vector<std::array<int, 2>> sent_attacks;

bool already_sent(int col, int row) {
  for (const auto& h : sent_attacks) {
    if (h[0] == col && h[1] == row) return true;
  }
  return false;
}

// Positions 1..count hold the areas of the side's goals from the top rank down; an area of
// rank 0 lands past them and is never read.
int build_area_order(int side, std::array<int, nation_count + 2>& order) {
  order.fill(0);
  const int count = goal_count_of(side);
  const auto& goals = goals_of(side);
  for (int area = 1; area < nation_count; ++area) {
    // With a count of 5, rank 5 gives slot 1, rank 4 slot 2 and rank 1 slot 5.
    const int slot = count - goals[static_cast<std::size_t>(area)].rank + 1;
    if (slot >= 0 && slot < static_cast<int>(order.size())) order[static_cast<std::size_t>(slot)] = area;
  }
  return count < static_cast<int>(order.size()) - 1 ? count : static_cast<int>(order.size()) - 2;
}

// Alignments 5 and 7 count as minor, and so does area 15 whatever its alignment; a conquered
// country no longer does.
bool is_minor_area(int area) {
  const int a = ai_alignment(area);
  return (a == 5 || a == 7 || area == 15) && nation_table[static_cast<std::size_t>(area)].status != status_conquered;
}

bool france_live() { return nation_table[1].status != status_conquered; }
bool paris_axis() { return get_side(hex_controller(hex_of(13, 14))) == 2; }

int ground_factors(int col, int row) {
  const hex_record& h = hex_of(col, row);
  return ground_factors_unmarked(hex_controller(h), h.units);
}

// Leaves count between 0 and 600. A count of 0 means there is no key hex, so callers must test it
// before they read the first entry. The neighbours of the first hex are sorted separately only up
// to step 10.
void fill_and_order(int area, hex_list& cols, hex_list& rows, int& count) {
  count = 0;
  get_front_hexes(cols.data(), rows.data(), area, count);
  if (count > list_size) count = list_size;
  if (count <= 0) {
    count = 0;
    return;
  }
  order_front_hexes(cols.data(), rows.data(), count, phasing_side);
  if (step <= 10) order_first_hex_neighbours(cols.data(), rows.data(), count, phasing_side);
}

// Belongs after a planner has committed. The mark makes later passes skip the hex and makes
// air_unit_may_fly_to refuse it, so the air of this attack has to be assigned before this call.
void planned(int col, int row) {
  fly_planned_air_missions();
  mark_hex_attacked(col, row);
}

// Gives 600, one past the last possible index, for a hex that is not listed, so choose_neighbour
// prefers a listed hex when two ratings are equal.
int list_index(const hex_list& cols, const hex_list& rows, int count, int col, int row) {
  for (int i = 0; i < count; ++i) {
    if (cols[static_cast<std::size_t>(i)] == col && rows[static_cast<std::size_t>(i)] == row) return i;
  }
  return list_size;
}

// Own air that could still support an attack on the hex for the area.
int sum_available_air_support(int col, int row, int area) {
  int total = 0;
  // The square of 9 by 9 hexes is a coarse filter; air_unit_may_fly_to decides whether a unit can
  // really get there.
  for (int c = col - 4; c <= col + 4; ++c) {
    for (int r = row - 4; r <= row + 4; ++r) {
      if (is_valid_hex(c, r) == 0) continue;
      for (const unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
        if (u->kind == kind_air && u->plan == nullptr && unit_serves_area(u, area) != 0 &&
            air_unit_may_fly_to(u, col, row, c, r) != 0) {
          total += unit_factors(u);
        }
      }
    }
  }
  return total;
}

// Factors of the listed hexes' units with an exploitation plan against the hex.
int sum_exploiters_for_hex(int col, int row, const hex_list& cols, const hex_list& rows, int count) {
  int total = 0;
  for (int i = 0; i < count; ++i) {
    const int c = cols[static_cast<std::size_t>(i)];
    const int r = rows[static_cast<std::size_t>(i)];
    if (!is_map_position(c, r)) continue;
    for (const unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
      if (plan_kind_of(u) == plan_exploitation && plan_waypoint_is(u, 0, col, row) != 0) total += unit_factors(u);
    }
  }
  return total;
}

// How well an attack on the neighbour opens the key hex (defence a); every plan is undone.
int rate_neighbour(int key_col, int key_row, int col, int row, int a, int area, const hex_list& cols,
                   const hex_list& rows, int count, bool recapture) {
  // The real planner runs as a trial, so its plans stay on the units until they are cancelled
  // below. Each way out after this point has to free both the attack plans and the exploitation
  // and drop plans.
  if (plan_key_hex_attack(col, row, area, cols.data(), rows.data(), count, 0) == 0) return 0;
  int s = sum_exploiters_for_hex(col, row, cols, rows, count);
  if (s > 0) {
    // Outside a recapture the exploiters alone must reach 1:1 against the key hex before air and
    // airborne factors are added; against a defence of 6 that means at least 6 factors.
    if (!recapture && s < strength_for_odds(3, a)) {
      cancel_attack_plans(col, row, 1, area);
      free_exploit_and_drop_plans(col, row);
      return 0;
    }
    s += sum_available_air_support(key_col, key_row, area);
    if (goal_has_airborne(area, phasing_side) != 0) {
      int c = 0, r = 0;
      s += unit_factors(find_airborne_for_hex(key_col, key_row, area, c, r));
    }
  }
  cancel_attack_plans(col, row, 1, area);
  free_exploit_and_drop_plans(col, row);
  if (s < strength_for_odds(recapture ? 2 : 4, a)) return 0;
  // The rating is the whole-number odds: 15 factors against 6 give 2. An undefended key hex rates
  // a flat 100, which also avoids dividing by zero.
  return a == 0 ? 100 : s / a;
}

// Rates an attack on each of the six neighbours by trial and keeps the best. Nothing stays planned
// afterwards, so the caller has to plan the chosen hex again. The out parameters are written only
// when some neighbour rates above 0.
int choose_neighbour(int key_col, int key_row, int area, const hex_list& cols, const hex_list& rows, int count,
                     int& out_col, int& out_row, bool recapture) {
  if (step > 10) return 0;
  std::array<int, 7> defence{};
  const int gf = ground_factors(key_col, key_row);
  for (int d = 1; d <= 6; ++d) {
    int m = defense_multiplier(key_col, key_row, 1 << (d - 1));
    int c = 0, r = 0;
    // When the side passes the crossing test and an airborne unit can reach the key hex, the
    // multiplier for that side is replaced by 2, so 5 defending factors count as 10.
    if (all_sides_crossable(key_col, key_row, 1 << (d - 1)) != 0 && goal_has_airborne(area, phasing_side) != 0 &&
        find_airborne_for_hex(key_col, key_row, area, c, r) != nullptr) {
      m = 2;
    }
    defence[static_cast<std::size_t>(d)] = m * gf;
  }
  int best = 0;
  int best_index = list_size;
  for (int d = 1; d <= 6; ++d) {
    int c = key_col, r = key_row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) == 0) continue;
    const int v = rate_neighbour(key_col, key_row, c, r, defence[static_cast<std::size_t>(d)], area, cols, rows,
                                 count, recapture);
    if (v <= 0) continue;
    const int index = list_index(cols, rows, count, c, r);
    if (v > best || (v == best && index < best_index)) {
      best = v;
      best_index = index;
      out_col = c;
      out_row = r;
    }
  }
  return best > 0 ? 1 : 0;
}

// Gathers ground attackers first, then a drop and air support, each sized by what is already
// there. If the odds stay too low, everything is cancelled; wide is raised once air or airborne
// units may hold plans, so that the cancellation reaches them too.
int plan_recapture_attack(int col, int row, int area, const hex_list& cols, const hex_list& rows, int count) {
  if (hex_marked_attacked(col, row) != 0) return 0;
  int directions = 0, wide = 0;
  const int gf = ground_factors(col, row);
  int defence = defense_multiplier(col, row, 0) * gf;
  int attack = assign_neighbour_attackers(col, row, area, directions, defence);
  const int dropped = dropped_airborne_factors(col, row);
  if (dropped > 0) {
    attack += dropped;
    directions = 63;
  }
  if (attack > 0) {
    const bool combat_step = step == 10 || step == 18;
    const bool key = count > 0 && cols[0] == col && rows[0] == row;
    if ((all_sides_crossable(col, row, directions) != 0 || key) && !combat_step) {
      const int f = plan_airborne_drop(col, row, area, 0);
      if (f > 0) {
        attack += f;
        directions = 63;
        wide = 1;
      }
    }
    // The first defence value, taken with no direction, only set the limit for gathering ground
    // units. It is worked out again here because the multiplier depends on the sides attacked; a
    // drop counts as all six, mask 63.
    defence = defense_multiplier(col, row, directions) * gf;
    if (!combat_step) {
      int found = 0;
      ai_counter_enemy_das(col, row, area, &found);
      if (found != 0) wide = 1;
    }
    const hex_record& h = hex_of(col, row);
    attack += air_factors_at_war(hex_controller(h), h.units);
    defence += air_factors_not_at_war(hex_controller(h), h.units);
    if (wide != 0) defence += take_das_marks(col, row);
    if (!combat_step) {
      // Air is requested up to 3:1, although 1:2 is enough to commit. With a defence of 8 and 10
      // attacking factors, 14 more are asked for, while a total of 4 would already be accepted. A
      // request of 0 or less assigns nothing.
      const int f = assign_air_support(col, row, strength_for_odds(5, defence) - attack, area);
      if (f > 0) {
        attack += f;
        wide = 1;
      }
    }
    if (attack >= strength_for_odds(2, defence)) {
      ai_plan_exploitation(col, row, area);
      return 1;
    }
  }
  cancel_attack_plans(col, row, wide, area);
  return 0;
}

}  // namespace

void clear_sent_attacks() { sent_attacks.clear(); }

int area_open_for_attack(int area, int side) {
  if (area < 1 || area >= nation_count) return 0;
  if (goals_of(side)[static_cast<std::size_t>(area)].posture == 0) return 0;
  int flags[7] = {};
  majors_for_area(side, flags, area);
  const int fronts = get_target_hex_fronts(area);
  for (int m = 1; m <= 6; ++m) {
    if (flags[m] != 0 && nation_has_offensive(m, fronts) != 0) return 1;
  }
  return 0;
}

// Compares the fleets of both sides in the sea zones the area touches, and a tie favours the
// phasing side. The fixed bonus counts only where that side has ships at all: with 12 Axis and 20
// Allied factors in the west, the Axis count as 21, so the Allies are refused and the Axis
// allowed. With neither front bit set, 0 meets 0 and the pass is allowed.
int island_pass_allowed(int area) {
  const int fronts = get_nation_fronts(area);
  const auto at = [](int side, int cls) { return sea_zone_factors[static_cast<std::size_t>(4 * (side - 1) + cls)]; };
  int axis = 0, allied = 0;
  if ((fronts & 1) != 0) {
    if (at(2, sea_class_west) != 0) axis = at(2, sea_class_west) + 9;
    allied = at(1, sea_class_west);
  }
  if ((fronts & 4) != 0) {
    axis += at(2, sea_class_mediterranean);
    if (at(1, sea_class_mediterranean) != 0) allied += at(1, sea_class_mediterranean) + 18;
  }
  if (phasing_side == 2) return axis >= allied ? 1 : 0;
  // Once nations 1 and 2 are conquered and the Allies have no western port, the Allied pass is
  // allowed whatever the balance at sea.
  if (nation_table[1].status == status_conquered && nation_table[2].status == status_conquered &&
      allied_west_port_exists() == 0) {
    return 1;
  }
  return allied >= axis ? 1 : 0;
}

void plan_recapture_of_france() {
  hex_list cols{}, rows{};
  int count = 0;
  fill_and_order(1, cols, rows, count);
  if (count == 0 || hex_marked_attacked(cols[0], rows[0]) != 0) return;
  int tc = cols[0], tr = rows[0];
  if (plan_recapture_attack(tc, tr, 1, cols, rows, count) == 0) {
    int nc = 0, nr = 0;
    if (choose_neighbour(cols[0], rows[0], 1, cols, rows, count, nc, nr, true) == 0) return;
    if (hex_marked_attacked(nc, nr) != 0) return;
    // choose_neighbour undid its trial plans, so the attack on the chosen hex is planned afresh
    // here.
    if (plan_key_hex_attack(nc, nr, 1, cols.data(), rows.data(), count, 0) == 0) return;
    tc = nc;
    tr = nr;
  }
  planned(tc, tr);
}

// The passes share one hex list and skip hexes that an earlier pass or a higher-ranked area has
// marked. Where both planners are tried, the combined-arms one goes first and the general one runs
// only when it commits nothing.
void plan_area_attacks(int area) {
  hex_list cols{}, rows{};
  int count = 0;
  get_front_hexes(cols.data(), rows.data(), area, count);
  if (count > list_size) count = list_size;
  if (count <= 0) return;
  const int key_controller = hex_controller(hex_of(cols[0], rows[0]));
  if (area == 1 && phasing_side == 1 && france_live() && get_side(key_controller) == 2) {
    plan_recapture_of_france();
    return;
  }
  if (area == 40 && phasing_side == 1 && france_live() && get_side(key_controller) == 2) return;
  const bool minor = is_minor_area(area);
  // Starts at 1 when a minor country's key hex is not under its own control, and is raised to 1
  // below once an attack on that hex is planned, so the later planner calls for the area see it.
  int minor_flag = minor && key_controller != area ? 1 : 0;
  order_front_hexes(cols.data(), rows.data(), count, phasing_side);
  if (step <= 10) order_first_hex_neighbours(cols.data(), rows.data(), count, phasing_side);
  const std::int32_t* lc = cols.data();
  const std::int32_t* lr = rows.data();

  key_hex_pass = 1;
  if (hex_marked_attacked(cols[0], rows[0]) == 0) {
    if (plan_key_hex_attack(cols[0], rows[0], area, lc, lr, count, minor_flag) != 0 ||
        ai_plan_ground_attack(cols[0], rows[0], area, lc, lr, count, minor_flag) != 0) {
      planned(cols[0], rows[0]);
      if (minor) minor_flag = 1;
    } else if (nation_table[static_cast<std::size_t>(area)].status != status_conquered) {
      int nc = 0, nr = 0;
      if (choose_neighbour(cols[0], rows[0], area, cols, rows, count, nc, nr, false) != 0 &&
          hex_marked_attacked(nc, nr) == 0 && plan_key_hex_attack(nc, nr, area, lc, lr, count, minor_flag) != 0) {
        planned(nc, nr);
        if (minor) {
          // For a minor country the attack on the opening neighbour ends the planning of the area.
          // The pass flag must be cleared by hand on this early return.
          key_hex_pass = 0;
          return;
        }
      }
    }
  }
  key_hex_pass = 0;

  if (step <= 10 && island_pass_allowed(area) != 0) {
    // ai_plan_exploitation also reads this flag and adds follow-up landings while it is set, so it
    // has to be cleared before the general pass.
    island_pass = 1;
    for (int i = 0; i < count; ++i) {
      const int c = cols[static_cast<std::size_t>(i)];
      const int r = rows[static_cast<std::size_t>(i)];
      if (hex_marked_attacked(c, r) != 0 || hex_has_full_fleet(other_side(phasing_side), c, r) != 0) continue;
      if (is_island_or_beach_hex(c, r) == 0) continue;
      if (ai_plan_ground_attack(c, r, area, lc, lr, count, minor_flag) != 0) planned(c, r);
    }
    island_pass = 0;
  }

  for (int i = 0; i < count; ++i) {
    const int c = cols[static_cast<std::size_t>(i)];
    const int r = rows[static_cast<std::size_t>(i)];
    if (hex_marked_attacked(c, r) != 0 || hex_belongs_to_area_goal(c, r, area) == 0) continue;
    const bool done = step == 12 ? ai_plan_ground_attack(c, r, area, lc, lr, count, minor_flag) != 0
                                 : (plan_key_hex_attack(c, r, area, lc, lr, count, minor_flag) != 0 ||
                                    ai_plan_ground_attack(c, r, area, lc, lr, count, minor_flag) != 0);
    if (done) planned(c, r);
  }
}

void ai_plan_attacks() {
  // Old plans go first, because a unit that still holds one is passed over when attackers are
  // chosen.
  free_all_unit_plans();
  std::array<int, nation_count + 2> order{};
  const int count = build_area_order(phasing_side, order);
  for (int p = 1; p <= count; ++p) {
    const int area = order[static_cast<std::size_t>(p)];
    if (area_open_for_attack(area, phasing_side) != 0) plan_area_attacks(area);
  }
}

int attack_planned_on_hex(int col, int row) {
  // Direction 0 stands for the hex itself, which catches units that landed or dropped into the
  // target.
  for (int d = 0; d <= 6; ++d) {
    int c = col, r = row;
    if (d > 0) step_hex(c, r, d);
    if (is_valid_hex(c, r) == 0) continue;
    for (const unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
      if (plan_kind_of(u) == plan_attack && plan_waypoint_is(u, 0, col, row) != 0) return 1;
    }
  }
  return 0;
}

namespace {

bool is_attack_plan_on(const unit_node* u, int col, int row) {
  // Only ground units match. Air units carry attack plans too, but with their base in waypoint 0
  // and the target in waypoint 1.
  const int k = plan_kind_of(u);
  return u->kind == kind_ground && (k == plan_attack || k == plan_fleet_support) && plan_waypoint_is(u, 0, col, row) != 0;
}

void free_attack_plans_on(int col, int row) {
  for (int d = 0; d <= 6; ++d) {
    int c = col, r = row;
    if (d > 0) step_hex(c, r, d);
    if (is_valid_hex(c, r) == 0) continue;
    for (unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
      if (is_attack_plan_on(u, col, row)) free_unit_plan(u);
    }
  }
}

}  // namespace

// Each click is followed by a run of the event loop, so the game has accepted the target before
// any attacker is offered. The ground attackers' plans are used up whether or not it is accepted.
// Done is only posted here and is handled when events next run.
int execute_ground_attack(int col, int row) {
  // Recorded before the click, so that a refused hex is not tried again in this walk either.
  sent_attacks.push_back({col, row});
  ai_driven_scope driven;
  post_hex_click(col, row);
  run_event_loop();
  const combat_record* record = move_combat_work.combat;
  if (record == nullptr || record->col != col || record->row != row) {
    // Refused: further clicks would be read as new targets.
    free_attack_plans_on(col, row);
    return 0;
  }
  for (int d = 0; d <= 6; ++d) {
    int c = col, r = row;
    if (d > 0) step_hex(c, r, d);
    if (is_valid_hex(c, r) == 0) continue;
    unit_node* u = hex_of(c, r).units;
    while (u != nullptr) {
      if (!is_attack_plan_on(u, col, row)) {
        u = u->next;
        continue;
      }
      // Freeing the plan before the click is what ends the loop. Bringing a unit to the top
      // changes the stack, so the scan restarts at its head, and a unit that still held its plan
      // would be found again.
      free_unit_plan(u);
      if (u->selected == 0) {
        bring_unit_to_top(u, c, r);
        post_hex_click(c, r);
        run_event_loop();
      }
      u = hex_of(c, r).units;
    }
  }
  post_done_key();
  return 1;
}

namespace {

// Own hex whose units (the unsupplied ones, or one armour unit per unit of overstack) attack
// the weakest neighbour; the factors assigned and that neighbour.
int plan_breakout(int col, int row, int& out_col, int& out_row, int area, bool overstack) {
  if (is_valid_hex(col, row) == 0) return 0;
  const hex_record& h = hex_of(col, row);
  if (h.units == nullptr || get_side(hex_controller(h)) != phasing_side) return 0;
  int times = 1;
  if (overstack) {
    times = stacking_unit_count(col, row) - ground_stack_limit(h.units->nation, col, row);
    if (times <= 0) return 0;
  }
  const int cls = overstack ? class_armor : 11;
  // This is also an upper bound: a neighbour with a defence of 100 or more is not chosen, nor is
  // one with 0.
  int best = 100;
  int best_dir = 0;
  for (int d = 1; d <= 6; ++d) {
    int c = col, r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) == 0 || hex_marked_attacked(c, r) != 0 || already_sent(c, r)) continue;
    // A trial, undone at once, that only shows whether some unit in this hex could attack the
    // neighbour.
    const int found = assign_attackers_of_class(c, r, col, row, cls, area, d, overstack ? 1 : 0, 0);
    cancel_attack_plans(c, r, 0, area);
    if (found <= 0) continue;
    // The target sees its attackers on the opposite side: for a step in direction 5 that is side
    // 2, mask 1 << 1 = 2.
    const int opposite = d + 3 > 6 ? d - 3 : d + 3;
    const hex_record& n = hex_of(c, r);
    const int strength = defense_multiplier(c, r, 1 << (opposite - 1)) * ground_factors(c, r) +
                         air_factors_not_at_war(hex_controller(n), n.units);
    if (strength > 0 && strength < best) {
      best = strength;
      best_dir = d;
    }
  }
  if (best_dir == 0) return 0;
  int c = col, r = row;
  step_hex(c, r, best_dir);
  int total = 0;
  for (int i = 0; i < times; ++i) total += assign_attackers_of_class(c, r, col, row, cls, area, best_dir, overstack ? 1 : 0, 0);
  if (total > 0) {
    out_col = c;
    out_row = r;
  }
  return total;
}

}  // namespace

// Tries attacks already planned, then the general planner, then 1:1 attacks, then breakouts, and
// returns 1 at the first that the rules accept. A refused hex is in sent_attacks by then, and the
// search goes on with the next one.
int execute_next_attack_in_area(int area) {
  hex_list cols{}, rows{};
  int count = 0;
  fill_and_order(area, cols, rows, count);
  if (count == 0) return 0;
  const int minor_flag = is_minor_area(area) ? 1 : 0;
  const std::int32_t* lc = cols.data();
  const std::int32_t* lr = rows.data();
  // While France is unconquered and hex 13,14 is on the Axis side, Axis targets that go through
  // passes() must lie within two hexes of it.
  const bool paris_rule = (area == 1 || area == 5 || area == 7 || area == 21 || area == 40) &&
                          phasing_side == 2 && france_live() && paris_axis();
  auto passes = [&](int c, int r) {
    if (already_sent(c, r)) return false;
    if (paris_rule && hex_distance(c, r, 13, 14) > 2) return false;
    return hex_belongs_to_area_goal(c, r, area) != 0;
  };
  auto hex_at = [&](int i, int& c, int& r) {
    c = cols[static_cast<std::size_t>(i)];
    r = rows[static_cast<std::size_t>(i)];
  };
  int c = 0, r = 0;
  for (int i = 0; i < count; ++i) {
    hex_at(i, c, r);
    if (passes(c, r) && attack_planned_on_hex(c, r) != 0 && execute_ground_attack(c, r) != 0) return 1;
  }
  // In the same situation the Allies carry out attacks planned earlier for these areas but
  // improvise no new ones.
  if ((area == 1 || area == 7 || area == 21 || area == 40) && phasing_side == 1 && france_live() && paris_axis()) {
    return 0;
  }
  for (int i = 0; i < count; ++i) {
    hex_at(i, c, r);
    if (passes(c, r) && ai_plan_ground_attack(c, r, area, lc, lr, count, minor_flag) != 0 &&
        execute_ground_attack(c, r) != 0) {
      return 1;
    }
  }
  if (step <= 10) {
    for (int i = 0; i < count; ++i) {
      hex_at(i, c, r);
      if (passes(c, r) && plan_even_attack(c, r, area, lc, lr, count, minor_flag) != 0 &&
          execute_ground_attack(c, r) != 0) {
        return 1;
      }
    }
  }
  for (int i = 0; i < count; ++i) {
    hex_at(i, c, r);
    int oc = 0, orow = 0;
    // The loop hex is where the attackers stand, not the target, so passes() does not fit;
    // plan_breakout checks the target against sent_attacks itself. Up to step 10 unsupplied units
    // break out, after it armour from overstacked hexes.
    if (plan_breakout(c, r, oc, orow, area, step > 10) > 0 && execute_ground_attack(oc, orow) != 0) return 1;
  }
  return 0;
}

int ai_plan_next_attack() {
  std::array<int, nation_count + 2> order{};
  const int count = build_area_order(phasing_side, order);
  if (attack_resume_rank < 1) attack_resume_rank = 1;
  for (int p = attack_resume_rank; p <= count; ++p) {
    const int area = order[static_cast<std::size_t>(p)];
    if (area_open_for_attack(area, phasing_side) != 0 && execute_next_attack_in_area(area) != 0) {
      // The next call starts with the same area, which may have further attacks, and does not
      // return to areas ranked above it.
      attack_resume_rank = p;
      return p;
    }
  }
  post_done_unless_debug();
  attack_resume_rank = 1;
  clear_sent_attacks();
  return 0;
}

void execute_airborne_drop(unit_node* unit, int col, int row) {
  if (unit == nullptr || unit->plan == nullptr) return;
  bring_unit_to_top(unit, col, row);
  post_hex_click(col, row);
  // The drop hex is read from the plan, so the plan must stay alive until both clicks are posted;
  // the posted events run only after that.
  post_hex_click(unit->plan->waypoints[0].col, unit->plan->waypoints[0].row);
  run_posted_events();
}

void ai_execute_airborne_orders() {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      unit_node* u = hex_of(c, r).units;
      while (u != nullptr) {
        // Whatever plan an unmoved airborne unit holds is carried out here, except that a
        // plan_drop order waits until step 10.
        if (unit_ground_class(u) != class_airborne || u->plan == nullptr || u->moved != 0 ||
            (u->plan->kind == plan_drop && step < 10)) {
          u = u->next;
          continue;
        }
        execute_airborne_drop(u, c, r);
        // A drop the rules refused leaves the unit here unmoved: its plan goes, so the rescan
        // does not pick it again.
        for (unit_node* v = hex_of(c, r).units; v != nullptr; v = v->next) {
          // The unit is looked up by its pointer in the hex's stack, so its fields are read only
          // if it is still there.
          if (v == u && u->moved == 0) free_unit_plan(u);
        }
        u = hex_of(c, r).units;
      }
    }
  }
}

void reset_attack_walk() {
  key_hex_pass = 0;
  island_pass = 0;
  attack_resume_rank = 1;
  sent_attacks.clear();
}

}  // namespace game
