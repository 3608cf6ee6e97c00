// The computer's attack on one hex.
#include "ai/operations/attack_on_hex.h"

#include "ai/operations/air_estimate.h"
#include "ai/operations/attack_planner.h"
#include "ai/operations/attackers.h"
#include "ai/operations/hex_predicates.h"
#include "combat/land_combat.h"
#include "data/geometry.h"
#include "data/plans.h"
#include "data/rules.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "ui/event_loop.h"

namespace game {

// Decides whether the computer attacks a hex, and leaves an accepted attack behind as plans on the
// units. The planners follow one path: assign attackers, add airborne units, work out the defence,
// and compare the two totals through strength_for_odds. The two fuller ones also estimate enemy
// air and ask for air support. Plans are written while strength is still being added up, so a
// rejection after the opening checks goes through refuse, which takes them back. The wide flag
// records that air or airborne plans may exist further away than the neighbouring hexes. The
// globals step and island_pass change which stages run.
std::int32_t naval_support_nation = 42;

// Gives the attack strength needed against d, with fractions rounded up. For d = 5, classes 0 to 5
// need 2, 2, 3, 5, 10 and 15. Class 3 is even odds, 4 is two to one and 5 three to one. An
// undefended hex needs 0 in all of the listed classes, so callers treat d = 0 separately. An
// unknown class gives 1000, meant to be out of reach.
int strength_for_odds(int odds_class, int d) {
  switch (odds_class) {
    case 0: return (d + 3) / 4;
    case 1: return (d + 2) / 3;
    case 2: return (d + 1) / 2;
    case 3: return d;
    case 4: return 2 * d;
    case 5: return 3 * d;
    case 6: return 4 * d;
    case 7: return 5 * d;
    default: return 1000;
  }
}

namespace {

hex_record& hex_of(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

int ground_factors(int col, int row) {
  const hex_record& h = hex_of(col, row);
  return ground_factors_unmarked(hex_controller(h), h.units);
}

int defender_air(int col, int row) {
  const hex_record& h = hex_of(col, row);
  return air_factors_not_at_war(hex_controller(h), h.units);
}

int attacker_air(int col, int row) {
  const hex_record& h = hex_of(col, row);
  return air_factors_at_war(hex_controller(h), h.units);
}

// The key hex is the first entry of the list; an empty list has none, and its arrays are not read.
bool is_key_hex(int col, int row, const std::int32_t* cols, const std::int32_t* rows, int count) {
  return count > 0 && cols[0] == col && rows[0] == row;
}

// With the flag set, an attack is allowed just where the hex borders an enemy major.
bool refused_by_minor_area(int minor_flag, int col, int row) {
  return minor_flag != 0 && hex_borders_enemy_major(phasing_side, col, row) == 0;
}

int refuse(int col, int row, int wide, int area) {
  cancel_attack_plans(col, row, wide, area);
  return 0;
}

int commit(int col, int row, int area) {
  ai_plan_exploitation(col, row, area);
  return 1;
}

// The defensive-air estimate: the enemy air answered by counter-air and interceptors, and
// the rest of it returned to be counted as defence.
void estimate_defensive_air(int col, int row, int area, int& wide) {
  // Starts at 0 because the estimate writes to it only when it marks something. Raising wide then
  // makes the planner add the remaining marks to the defence, and makes a refusal clear them.
  int found = 0;
  ai_counter_enemy_das(col, row, area, &found);
  if (found != 0) wide = 1;
}

}  // namespace

// An empty hex or one the area owns belongs at once. Otherwise a single ground unit is enough, if
// either of its two goals cooperates with the area.
int hex_belongs_to_area_goal(int col, int row, int area) {
  const hex_record& h = hex_of(col, row);
  if (h.units == nullptr || hex_owner(h) == area) return 1;
  for (const unit_node* u = h.units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground &&
        (nations_cooperate(u->allied_goal, area) != 0 || nations_cooperate(u->axis_goal, area) != 0)) {
      return 1;
    }
  }
  return 0;
}

// Searches the whole map, since units planned against an island need not stand near it. These
// kinds hold the target in waypoint 0.
void free_island_attack_plans(int col, int row) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      for (unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
        const int k = plan_kind_of(u);
        if ((k == plan_attack || k == plan_fleet_support || k == plan_landing || k == plan_follow_up_landing) &&
            plan_waypoint_is(u, 0, col, row) != 0) {
          free_unit_plan(u);
        }
      }
    }
  }
}

// Takes back what the planners have assigned to this hex. Ground attackers stand next to it, so
// the six neighbours are searched in any case. The box of 6 columns and rows each way is searched
// just when wide says that air, airborne or mark plans may exist.
void cancel_attack_plans(int col, int row, int wide, int area) {
  if (island_pass != 0) free_island_attack_plans(col, row);
  if (wide != 0) {
    for (int c = col - 6; c <= col + 6; ++c) {
      for (int r = row - 6; r <= row + 6; ++r) {
        if (!is_map_position(c, r)) continue;
        for (unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
          if (u->plan == nullptr) continue;
          animate_turn_indicator();
          const int k = plan_kind_of(u);
          if (unit_ground_class(u) == class_airborne) {
            // Airborne units keep their target in waypoint 0. A drop already planned survives a
            // refusal up to step 10.
            if (plan_waypoint_is(u, 0, col, row) != 0 && !(k == plan_drop && step <= 10)) free_unit_plan(u);
            continue;
          }
          if (u->kind != kind_air) continue;
          const bool second = plan_waypoint_is(u, 1, col, row) != 0;
          // Interceptors are aimed at the target through their second waypoint: they go too.
          if (k == plan_air_interception) {
            if (second) free_unit_plan(u);
            continue;
          }
          // Counter-air names an enemy base in waypoint 1 and a mark has zeros there, so neither
          // can be matched to this target; both are freed throughout the box. Other air plans must
          // point at the hex, and exploitation plans are kept up to step 10.
          if ((k != plan_exploitation || step > 10) &&
              (second || k == plan_counter_air_mission || k == plan_defensive_support_mark)) {
            free_unit_plan(u);
          }
        }
      }
    }
  }
  for (int d = 1; d <= 6; ++d) {
    int c = col, r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) == 0) continue;
    for (unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
      if (u->kind != kind_ground || unit_ground_class(u) == class_airborne) continue;
      if (plan_kind_of(u) != plan_attack || plan_waypoint_is(u, 0, col, row) == 0) continue;
      // Attackers whose goals belong to another area keep their plans.
      if (nations_cooperate(u->allied_goal, area) != 0 || nations_cooperate(u->axis_goal, area) != 0) {
        free_unit_plan(u);
      }
    }
  }
}

// Turns the provisional landing plans of an accepted island attack into final ones. The first scan
// adds up strength and converts the ground units: landings become attacks, follow-up landings
// become exploitation. Naval landing plans wait for the second scan, because how many are needed
// as fleet support is known only after the whole map has been counted.
void finish_island_attack_plans(int col, int row, int needed) {
  int attack = 0, naval = 0, extra = 0;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      for (unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
        // Air units keep the target in waypoint 1, the others in waypoint 0.
        const bool aimed = plan_waypoint_is(u, 0, col, row) != 0 ||
                           (u->kind == kind_air && plan_waypoint_is(u, 1, col, row) != 0);
        if (!aimed) continue;
        switch (plan_kind_of(u)) {
          case plan_attack: attack += unit_factors(u); break;
          case plan_fleet_support: naval += unit_factors(u); break;
          case plan_follow_up_landing:
            extra += unit_factors(u);
            u->plan->kind = plan_exploitation;
            break;
          case plan_landing:
            if (u->kind == kind_ground) {
              extra += unit_factors(u);
              attack += unit_factors(u);
              u->plan->kind = plan_attack;
            }
            break;
          default: break;
        }
      }
    }
  }
  // Fleets count for a third of their factors. With 15 needed, 10 attack factors of which 4 are
  // landing, and 9 naval factors, still is 15 - (10 + 3 - 4) = 6.
  const int still = needed - (attack + naval / 3 - extra);
  int given = 0;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      for (unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
        if (u->kind != kind_naval || plan_kind_of(u) != plan_landing || plan_waypoint_is(u, 0, col, row) == 0) continue;
        // If still is 6, two fleets of 9 factors give 3 each and become support; a third is
        // released from its plan.
        if (given < still) {
          u->plan->kind = plan_fleet_support;
          given += unit_factors(u) / 3;
        } else {
          free_unit_plan(u);
        }
      }
    }
  }
}

int plan_key_hex_attack(int col, int row, int area, const std::int32_t* cols, const std::int32_t* rows,
                        int count, int minor_flag) {
  if (!is_map_position(col, row) || hex_marked_attacked(col, row) != 0) return 0;
  animate_turn_indicator();
  int wide = 0, directions = 0, infantry = 0, armour = 0;
  int a = assign_key_hex_attackers(col, row, area, directions, infantry, armour);
  // An attack on a key hex needs both infantry and armour among the assigned units.
  if (refused_by_minor_area(minor_flag, col, row) || infantry == 0 || armour == 0) {
    return refuse(col, row, wide, area);
  }
  const int dropped = dropped_airborne_factors(col, row);
  if (dropped > 0) {
    a += dropped;
    // Airborne units attack from no particular side. The value 63 sets six bits, as many as a hex
    // has sides.
    directions = 63;
  }
  if (a == 0) return refuse(col, row, wide, area);
  const bool key = is_key_hex(col, row, cols, rows, count);
  if ((all_sides_crossable(col, row, directions) != 0 || key) && step != 10) {
    const int f = plan_airborne_drop(col, row, area, 0);
    if (f > 0) {
      a += f;
      wide = 1;
      directions = 63;
    }
  }
  // Worked out only now because the multiplier depends on the directions, which the airborne steps
  // above may have changed.
  int d = defense_multiplier(col, row, directions) * ground_factors(col, row);
  // Ground strength must at least equal the defence before the costlier air estimate is started.
  if (a < d) return refuse(col, row, wide, area);
  if (step != 10) estimate_defensive_air(col, row, area, wide);
  // Air factors join both totals after the multiplier, so terrain does not raise them.
  a += attacker_air(col, row);
  d += defender_air(col, row);
  if (wide != 0) d += take_das_marks(col, row);
  // A margin under 4 asks for three to one. With 6 against 3 the margin is 3 and 9 are wanted;
  // with 8 against 4 it is 4, and two to one is enough.
  const int wanted_class = key || a - d < 4 || step > 10 ? 5 : 4;
  const int wanted = strength_for_odds(wanted_class, d);
  if (a >= wanted) return commit(col, row, area);
  if (step != 10) {
    const int f = assign_air_support(col, row, wanted - a, area);
    if (f > 0) {
      a += f;
      wide = 1;
      const int two_to_one = strength_for_odds(4, d);
      if (a >= two_to_one) {
        if (a < wanted) drop_support_plans(col, row, a - two_to_one);
        return commit(col, row, area);
      }
    }
  }
  // Also reached when no air support was found or asked for; two to one is then accepted even if
  // three to one was wanted.
  if (a >= strength_for_odds(4, d)) return commit(col, row, area);
  return refuse(col, row, wide, area);
}

int ai_plan_ground_attack(int col, int row, int area, const std::int32_t* cols, const std::int32_t* rows,
                          int count, int minor_flag) {
  // Set back on each call that starts, so a nation left from an earlier hex does not carry over.
  naval_support_nation = 42;
  if (!is_map_position(col, row) || hex_marked_attacked(col, row) != 0) return 0;
  animate_turn_indicator();
  const bool key = is_key_hex(col, row, cols, rows, count);
  const bool island = island_pass != 0;
  const int form = hex_landform(hex_of(col, row));
  // Normally the finished attack needs two to one and its ground part even odds: 8 and 4 against a
  // defence of 4. The cases below lower this to even odds and one to two, that is 4 and 2.
  int accepted = 4, ground_min = 3;
  if (key_hex_pass == 0 &&
      ((key && area >= 1 && area <= 6) ||
       (phasing_side == 1 && nation_table[1].status == status_conquered &&
        nation_table[2].status == status_conquered && allied_west_port_exists() == 0) ||
       (phasing_side == 2 && area == 30) || form == landform_fortress || form == landform_island_fort)) {
    accepted = 3;
    ground_min = 2;
  }
  const int gf = ground_factors(col, row);
  // A first figure with no directions, since they are known only once attackers are assigned. It
  // is worked out again further down. Islands use a fixed factor of 3 throughout.
  int d = island ? 3 * gf : defense_multiplier(col, row, 0) * gf;
  int wide = 0, directions = 0;
  int a = assign_neighbour_attackers(col, row, area, directions, d);
  if (refused_by_minor_area(minor_flag, col, row)) return refuse(col, row, wide, area);
  int landed = 0;
  // Naval support is asked to make up the shortfall to three to one. An undefended island still
  // needs something landed, or the attack is refused.
  if (island && (a < strength_for_odds(5, d) || d == 0)) {
    landed = plan_naval_support(col, row, area, strength_for_odds(5, d) - a, 1);
    if (d == 0 && landed == 0) return refuse(col, row, wide, area);
    a += landed;
  }
  const int dropped = dropped_airborne_factors(col, row);
  if (dropped > 0) {
    a += dropped;
    directions = 63;
  }
  if (a == 0) return refuse(col, row, wide, area);
  const bool combat_step = step == 10 || step == 18;
  if ((all_sides_crossable(col, row, directions) != 0 || key || island) && !combat_step) {
    const int f = plan_airborne_drop(col, row, area, 0);
    if (f > 0) {
      a += f;
      wide = 1;
      // The defence of an island does not depend on directions, so they are left alone there.
      if (!island) directions = 63;
    }
  }
  d = island ? 3 * gf : defense_multiplier(col, row, directions) * gf;
  // Undefended land hexes are refused here. Islands skip this test and meet their minimum later,
  // after air support has been sought.
  if (!island && (a < strength_for_odds(ground_min, d) || d == 0)) return refuse(col, row, wide, area);
  if (!combat_step) estimate_defensive_air(col, row, area, wide);
  a += attacker_air(col, row);
  d += defender_air(col, row);
  if (wide != 0) d += take_das_marks(col, row);
  const int wanted_class = key || a - d < 4 || step > 10 || island ? 5 : 4;
  const int wanted = strength_for_odds(wanted_class, d);
  if (a >= wanted) {
    commit(col, row, area);
    if (island) finish_island_attack_plans(col, row, wanted);
    return 1;
  }
  const int accept = strength_for_odds(accepted, d);
  const int two_to_one = strength_for_odds(4, d);
  // Passes on the highest level the final strength reached: the wanted odds, two to one, or the
  // accepted minimum. It reads a by reference, so strength added after this point counts.
  auto finish = [&] {
    commit(col, row, area);
    if (island) finish_island_attack_plans(col, row, a >= wanted ? wanted : (a >= two_to_one ? two_to_one : accept));
    return 1;
  };
  if (!combat_step) {
    const int f = assign_air_support(col, row, wanted - a, area);
    if (f > 0) {
      wide = 1;
      a += f;
      if (island) {
        if (a < strength_for_odds(ground_min, d)) return refuse(col, row, wide, area);
        // More ships are sought only if the first request landed something.
        if (landed > 0 && a < wanted) a += plan_naval_support(col, row, area, wanted - a, 0);
      }
      if (a >= accept) {
        if (a < wanted) a -= drop_support_plans(col, row, a - two_to_one);
        return finish();
      }
    }
  }
  if (island) {
    // Repeats the minimum test for islands that got here without air support, for instance in a
    // combat step, where none is requested.
    if (a < strength_for_odds(ground_min, d)) return refuse(col, row, wide, area);
    if (landed > 0 && a < wanted) a += plan_naval_support(col, row, area, wanted - a, 0);
  }
  if (a >= accept) return finish();
  return refuse(col, row, wide, area);
}

// Plans a plain attack at even odds or better from neighbouring units and airborne units already
// dropped. It requests no new drop and no air support, so refusals pass 0 for wide and clean up
// just the neighbours, plus the map during an island pass.
int plan_even_attack(int col, int row, int area, const std::int32_t*, const std::int32_t*, int, int minor_flag) {
  if (!is_map_position(col, row) || hex_marked_attacked(col, row) != 0) return 0;
  animate_turn_indicator();
  int directions = 0;
  int d = defense_multiplier(col, row, 0) * ground_factors(col, row);
  int a = assign_neighbour_attackers(col, row, area, directions, d);
  if (refused_by_minor_area(minor_flag, col, row)) return refuse(col, row, 0, area);
  const int dropped = dropped_airborne_factors(col, row);
  if (dropped > 0) {
    a += dropped;
    directions = 63;
  }
  // Fewer than 5 factors are refused whatever the odds: 4 against 3 fails, 5 against 5 goes ahead.
  // A defence of zero is refused too.
  if (a > 4) {
    d = defense_multiplier(col, row, directions) * ground_factors(col, row) + defender_air(col, row);
    if (a >= d && d > 0) return commit(col, row, area);
  }
  return refuse(col, row, 0, area);
}

}  // namespace game
