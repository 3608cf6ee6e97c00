// The Allied turn plan: front options, declarations of war, commitments and goal postures.
#include "ai/strategy/allied_turn_plan.h"

#include <cstdio>

#include "ai/operations/messages.h"
#include "ai/operations/sea_zones.h"
#include "ai/strategy/area_queries.h"
#include "ai/strategy/areas.h"
#include "ai/strategy/commitment.h"
#include "ai/strategy/goals.h"
#include "ai/operations/input.h"
#include "combat/land_combat.h"
#include "play/unit_ops.h"
#include "ai/strategy/spending_limits.h"
#include "ai/strategy/state.h"
#include "ai/strategy/threats.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/turn_end.h"
#include "ui/dialogs.h"
#include "ui/event_loop.h"

namespace game {

namespace {

// Turns the ranked Allied goals into a plan for the turn: front options, declarations of war,
// units committed to goals and a posture for each goal. Budgets and front options are settled
// first, then several passes walk the goals in rank order, so a higher goal draws on units and
// budget before a lower one. The passes share the goal table, the option table, the spending
// limits and one budget record, and what one pass spends or commits is seen by the next. The
// finished plan is later posted as clicks by the functions that carry out declarations and answer
// front options.
constexpr int side = 1;
constexpr int france = 1;
constexpr int britain = 2;
constexpr int usa = 3;
constexpr int ussr = 4;
constexpr int germany = 5;
constexpr int italy = 6;
constexpr int free_french = 41;
// These are column numbers in ai_front_options and differ from the front masks 1, 2 and 4, which
// front_index translates.
constexpr int east = 0;
constexpr int west = 1;
constexpr int med = 2;
constexpr int offensive = 1;
constexpr int pass = 2;

const nation_record& nation_of(int n) { return nation_table[static_cast<std::size_t>(n)]; }
bool conquered(int n) { return nation_of(n).status == status_conquered; }
ai_goal& goal(int area) { return allied_goals[static_cast<std::size_t>(area)]; }
std::int32_t& option(int nation, int front) { return ai_front_options[nation][front]; }
bool may_operate(int nation, int area) { return may_operate_in_nation(nation, area) != 0; }

// Paris in Axis hands.
bool paris_lost() { return get_side(hex_controller(hex_map[13][14])) == 2; }

// Charges the plan's own budget and the shared spending limit together. Nothing here stops either
// from going below zero, so callers test the budget beforehand.
void spend(allied_budgets& b, int major, int amount) {
  b.brps[static_cast<std::size_t>(major)] -= amount;
  ai_spending_limit[static_cast<std::size_t>(major)] -= amount;
}

// Pass on a front where the major has no offensive.
void pass_unless_offensive(int major, int front) {
  if (option(major, front) != offensive) option(major, front) = pass;
}

// An offensive for the major if its budget allows one of `need`, else Pass.
void offensive_if_budget(allied_budgets& b, int major, int front, int need) {
  // An offensive already chosen returns at once, which keeps the major from paying for it twice.
  if (option(major, front) == offensive) return;
  // The need may exceed the price of 15 so as to leave a reserve. With a need of 30, a budget of
  // 29 passes, while 30 takes the offensive and keeps 15.
  if (b.brps[static_cast<std::size_t>(major)] < need) {
    option(major, front) = pass;
  } else {
    option(major, front) = offensive;
    spend(b, major, 15);
  }
}

// The blocks run in order on the same budgets, so an early offensive can starve a later one and a
// later block can replace an earlier option. If Britain has 30, the lost-Britain block leaves 15,
// the Mediterranean block can still take that, and nothing remains for the West.
void plan_front_options(allied_budgets& b) {
  const auto budget = [&b](int major) { return b.brps[static_cast<std::size_t>(major)]; };
  // France lost.
  if (goal(france).kind == 1 && !conquered(france) && paris_lost()) {
    if (budget(france) < 15) {
      option(france, west) = pass;
      option(france, med) = pass;
    } else {
      option(france, west) = offensive;
      option(france, med) = pass;
      // Britain joins only if it can pay and already has a ground strength of 4 in area 1.
      if (budget(britain) >= 15 && sum_nation_ground_in_area(1, britain) >= 4) {
        option(britain, west) = offensive;
        spend(b, britain, 15);
      } else {
        option(britain, west) = pass;
      }
      option(usa, west) = pass;
      option(ussr, west) = pass;
      spend(b, france, 15);
    }
  }
  // Britain lost.
  if (goal(britain).kind == 1 && budget(britain) > 14) {
    option(britain, west) = offensive;
    pass_unless_offensive(france, west);
    option(usa, west) = pass;
    option(ussr, west) = pass;
    spend(b, britain, 15);
  }
  // The Mediterranean.
  if (turn_number > 11 && budget(britain) > 14 &&
      sum_side_ground_in_fronts(front_med, 2) < 2 * sum_side_ground_in_fronts(front_med, 1)) {
    option(britain, med) = offensive;
    offensive_if_budget(b, france, med, 15);
    option(usa, med) = pass;
    option(ussr, med) = pass;
    spend(b, britain, 15);
  }
  // In scenario 1 Britain takes the Mediterranean offensive even when the strength test above
  // failed.
  if (option(britain, med) != offensive && scenario == 1 && turn_number > 11 &&
      budget(britain) > 14) {
    option(britain, med) = offensive;
    pass_unless_offensive(france, med);
    option(usa, med) = pass;
    option(ussr, med) = pass;
    spend(b, britain, 15);
  }
  // The East.
  if (budget(ussr) > 14 && turn_number > 11) {
    const int axis_east = sum_side_ground_in_fronts(front_east, 2);
    // An empty front needs no offensive, and equal strength is not enough for one.
    if (axis_east > 0 && axis_east < sum_side_ground_in_fronts(front_east, 1)) {
      option(ussr, east) = offensive;
      spend(b, ussr, 15);
    }
  }
  // The West after the fall of France and Britain.
  if (conquered(france) && conquered(britain) && budget(usa) > 14) {
    option(usa, west) = offensive;
    spend(b, usa, 15);
    option(ussr, west) = pass;
  }
  if (scenario == 1 && turn_number == 12 && budget(britain) > 14) {
    option(usa, west) = pass;
    pass_unless_offensive(france, west);
    option(ussr, west) = pass;
    option(britain, west) = offensive;
    spend(b, britain, 15);
  }
  // Britain follows if it has 15 left, whereas the general invasion below asks for 30.
  if (scenario == 1 && turn_number > 12 && option(usa, west) != offensive && budget(usa) > 14) {
    option(usa, west) = offensive;
    pass_unless_offensive(france, west);
    option(ussr, west) = pass;
    spend(b, usa, 15);
    offensive_if_budget(b, britain, west, 15);
  }
  // The invasion of the West.
  if (option(usa, west) != offensive && turn_number > 13 && budget(usa) > 14 &&
      (budget(france) > 29 || budget(britain) > 29 || option(britain, med) == offensive) &&
      sum_side_ground_in_fronts(front_west, 2) < 2 * sum_side_ground_in_fronts(front_west, 1)) {
    option(usa, west) = offensive;
    offensive_if_budget(b, france, west, 30);
    option(ussr, west) = pass;
    spend(b, usa, 15);
    offensive_if_budget(b, britain, west, 30);
  }
  // The Soviet declaration on Germany.
  const bool soviet_war = ai_at_war(ussr, germany);
  // While France stands, the declaration needs ussr_may_declare and control of nation 39. Once
  // France is conquered, a turn after 12 is enough.
  const bool first_form = !conquered(france) && ussr_may_declare != 0 &&
                          nation_of(39).controller == ussr;
  const bool second_form = conquered(france) && turn_number > 12;
  if (!soviet_war && budget(ussr) > 34 && (first_form || second_form)) {
    plan_dow(side, ussr, germany);
    ++b.dows;
    spend(b, ussr, 35);
  }
}

// ---- The passes over the goals.

constexpr int majors_order_declare[] = {ussr, britain, usa, france};

// Offers the goal to each nation with the same target md[0], so the order of the calls is the
// order of preference. Class 3 is asked for only when the goal is one to defend, and the United
// States takes part only from turn 12.
void md_pass(int area, const force_level& l) {
  const int target = l.md[0];
  const bool defend = goal(area).kind == 0;
  if (ai_alignment(area) == 5) allocate_from_mops(side, area, target, area, 1);
  if (may_operate(free_french, area) && ai_alignment(free_french) == 1) {
    allocate_from_mops(side, area, target, free_french, 1);
  }
  if (may_operate(usa, area) && turn_number > 11) {
    if (defend) allocate_from_mops(side, area, target, usa, 3);
    allocate_from_mops(side, area, target, usa, 1);
  }
  for (int major : {france, britain}) {
    if (!may_operate(major, area) || conquered(major)) continue;
    if (defend) allocate_from_mops(side, area, target, major, 3);
    allocate_from_mops(side, area, target, major, 1);
  }
  if (may_operate(ussr, area) && !conquered(ussr)) allocate_from_mops(side, area, target, ussr, 1);
}

// The nations of the defence pass in order, each where it may serve.
template <typename action>
void for_defenders(int area, action act) {
  // The second argument tells whether the nation is a major; the defence pass uses it to ask only
  // majors for class 3.
  if (ai_alignment(area) == 5 && may_operate(area, area)) act(area, false);
  if (ai_alignment(free_french) == 1 && may_operate(free_french, area)) act(free_french, false);
  if (turn_number > 11 && may_operate(usa, area)) act(usa, true);
  for (int major : {france, britain, ussr}) {
    if (!conquered(major) && may_operate(major, area)) act(major, true);
  }
}

void defence_pass(int area, const force_level& l) {
  ai_goal& g = goal(area);
  for_defenders(area, [&](int nation, bool) { allocate_near_goal(side, area, l.nd[2], nation); });
  // Read after the first loop, so air and armour on the goal by then raise the target. With 5 air,
  // 4 armour and nd[0] at 10 it is 19, and it stays fixed while the second loop adds units.
  const int target = g.air + l.nd[0] + g.armor;
  for_defenders(area, [&](int nation, bool major) {
    if (major && g.kind == 0) allocate_from_iops(side, area, target, nation, 3);
    for (int c : {1, 2, 0}) allocate_from_iops(side, area, target, nation, c);
  });
  const int s = g.infantry + g.armor + g.replacement + g.air;
  // Strength must reach nd[0] and also exceed md[0]. If both are 10, a total of 10 leaves the
  // posture alone and 11 sets it to 2.
  if (l.nd[0] > 0 && l.nd[0] <= s && l.md[0] < s) g.posture = 2;
}

// Indexed directly by nation number 1 to 4; slot 0 is unused.
struct participation {
  std::array<bool, 5> in{};
  std::array<std::int32_t, 5> cost{};
};

// The first participating major not yet at war with the target and of another side.
int declaring_major(const participation& p, int target) {
  for (int major : majors_order_declare) {
    if (p.in[static_cast<std::size_t>(major)] && !ai_at_war(major, target) &&
        get_side(major) != get_side(target)) {
      return major;
    }
  }
  return 0;
}

int declaration_cost(int major, int target) { return major == britain && target == italy ? 35 : 10; }

// A mask of several fronts, such as 3, gives -1. Callers must check for that before using the
// result as an option column.
int front_index(int fronts) {
  switch (fronts) {
    case 1: return west;
    case 2: return east;
    case 4: return med;
    default: return -1;
  }
}

// (c) to (f) of the attack tests.
bool attack_allowed(const ai_goal& g, const participation& p, const allied_budgets& b, int enemy_air,
                    int target) {
  // A third of the air surplus, rounded toward zero, must stay below the ground and airborne
  // strength. 20 air against 5 gives 5, so a force of 5 is refused and one of 6 accepted; equal
  // air with no ground force is refused as well.
  if ((g.air - enemy_air) / 3 >= g.airborne + g.infantry + g.armor) return false;
  if (ai_may_target_nation(target) == 0 && p.in[ussr]) return false;
  for (int m = 1; m <= 4; ++m) {
    const auto i = static_cast<std::size_t>(m);
    if (!p.in[i]) continue;
    // A major that owes nothing may take part with an exhausted limit; one with a cost needs a
    // positive limit and enough budget.
    if (ai_spending_limit[i] <= 0 && p.cost[i] != 0) return false;
    if (p.cost[i] > b.brps[i]) return false;
  }
  return true;
}

// The offensives of an attack: each participating major that may attack the area takes one
// on the key hex's front, the others of `majors` pass there.
void plan_offensives(int area, const participation& p, allied_budgets& b,
                     std::initializer_list<int> majors) {
  // The budget is not tested again in this function, so attack_allowed must have accepted the
  // costs first.
  const int front = front_index(get_target_hex_fronts(area));
  if (front < 0) return;
  for (int m : majors) {
    if (front == east && m != ussr) continue;
    // A front option that is already an offensive serves this attack too and is not charged again.
    if (option(m, front) == offensive || !p.in[static_cast<std::size_t>(m)] ||
        ai_may_attack_nation(m, area) == 0) {
      continue;
    }
    option(m, front) = offensive;
    if (front != east) {
      for (int other : majors) {
        // A pass set here is not final. On the west front the United States may go first and set
        // Britain to pass, and Britain's own step can then raise it to an offensive.
        if (other != m) pass_unless_offensive(other, front);
      }
    }
    spend(b, m, 15);
  }
}

// Clears the tallies along with the commitments, so later strength tests do not count units that
// were given back. The naval and replacement tallies are not reset here.
void release_goal(int area) {
  release_goal_units(side, area);
  ai_goal& g = goal(area);
  g.infantry = 0;
  g.armor = 0;
  g.airborne = 0;
  g.air = 0;
}

void vichy_release(int area) {
  const ai_goal& g = goal(area);
  // Applies to the two defence postures; a goal with an attack posture keeps its units.
  if (area == 40 && nation_of(40).controller == germany && (g.posture == 1 || g.posture == 2) &&
      !ai_at_war(usa, 40)) {
    release_goal(area);
  }
}

// Replacements are left out, so they can help a defence reach its level but not an attack.
int attack_tally(const ai_goal& g) { return g.air + g.infantry + g.armor + g.airborne; }

// Gathers forces class by class, notes which majors contributed, prices the attack and then picks
// a posture. The work runs in this order because the costs depend on the participants and the
// verdict on the final tallies.
void attack_pass(int area, const enemy_force& enemy, const force_level& l, allied_budgets& b) {
  ai_goal& g = goal(area);
  participation p;
  // A major counts as taking part when the tally grew during its own allocation, so each caller
  // must take the earlier value just before that nation's calls.
  const auto rose = [&](int major, int before, int after) {
    if (after > before) p.in[static_cast<std::size_t>(major)] = true;
  };
  // Air and airborne near the key hex.
  allocate_near_goal_class(side, area, l.ba[2], free_french, 0);
  // This tests the whole air tally, so air committed by an earlier pass also brings Britain in.
  if (g.air > 0) p.in[britain] = true;
  const auto air_and_airborne = [&](int major, bool airborne) {
    const int before = g.air;
    if (airborne) allocate_near_goal_class(side, area, l.ba[2], major, 4);
    allocate_near_goal_class(side, area, l.ba[2], major, 0);
    rose(major, before, g.air);
  };
  if (turn_number > 11) air_and_airborne(usa, true);
  air_and_airborne(france, false);
  air_and_airborne(britain, true);
  air_and_airborne(ussr, true);
  // Armour, then infantry, Free French counting for Britain.
  const int armor_target = l.ba[1] + g.air;
  for (int nation : {free_french, usa, france, britain, ussr}) {
    const int before = g.air + g.armor;
    allocate_from_iops_aops(side, area, armor_target, nation, 2);
    allocate_from_iops_aops(side, area, armor_target, nation, 0);
    rose(nation == free_french ? britain : nation, before, g.air + g.armor);
  }
  const int infantry_target = l.ba[0] + g.armor;
  for (int nation : {free_french, usa, france, britain, ussr}) {
    const int before = g.infantry + g.armor;
    allocate_with_ships(side, area, infantry_target, nation, 1);
    allocate_with_ships(side, area, infantry_target, nation, 2);
    rose(nation == free_french ? britain : nation, before, g.infantry + g.armor);
  }
  // A fleet on the goal makes its major a participant even if it sent no ground or air units.
  for (int major : {france, britain, usa, ussr}) {
    if (goal_has_fleet(area, side, major) != 0) p.in[static_cast<std::size_t>(major)] = true;
  }
  // Costs: one declaration, and the offensives of the key hex's front.
  const int target = get_effective_nation(area);
  const int declarer = declaring_major(p, target);
  // Costs add up per major. Britain declaring on Italy and opening a new offensive needs 35 + 15 =
  // 50 within its budget.
  if (declarer != 0) p.cost[static_cast<std::size_t>(declarer)] += declaration_cost(declarer, target);
  const int front = front_index(get_target_hex_fronts(area));
  if (front >= 0) {
    for (int m : {ussr, britain, usa, france}) {
      if (front == east && m != ussr) continue;
      // An offensive already chosen for this front has been paid for and adds no cost.
      if (option(m, front) != offensive && p.in[static_cast<std::size_t>(m)] &&
          ai_may_attack_nation(m, area) != 0) {
        p.cost[static_cast<std::size_t>(m)] += 15;
      }
    }
  }
  // Equal nonzero values of nd[0] and md[0], such as 6 and 6, rule out an attack from this pass.
  const bool defence_differs = l.nd[0] != l.md[0] || l.nd[0] == 0;
  const bool allowed = defence_differs && attack_allowed(g, p, b, enemy.air, target);
  const auto attack = [&](int posture) {
    g.posture = posture;
    if (declarer != 0) {
      plan_dow(side, declarer, target);
      ++b.dows;
      spend(b, declarer, declaration_cost(declarer, target));
    }
    plan_offensives(area, p, b, {ussr, usa, britain, france});
  };
  // The stronger attack posture is tried first. The weaker one also needs na[0] above 0 and one
  // more reason: enemy ground above 3, nd[0] of 0, or area 30 or 6.
  if (l.ba[0] + l.ba[1] + l.ba[2] <= attack_tally(g) && allowed) {
    attack(4);
  } else if (l.na[0] + l.na[1] + l.na[2] <= attack_tally(g) && l.na[0] > 0 &&
             (enemy.ground > 3 || l.nd[0] == 0 || area == 30 || area == 6) && allowed) {
    attack(3);
  }
  // Defence is the fallback and does not replace an attack posture. With nd[0] at 8 and nd[2] at
  // 4, a tally of 12 is enough.
  if (l.nd[0] > 0 && l.nd[0] + l.nd[2] <= attack_tally(g) && g.posture != 4 && g.posture != 3) {
    g.posture = 2;
  }
  // A goal without a posture gives its units back if it has no defence level or holds only air or
  // airborne units, before the next goal is served.
  if ((l.nd[0] == 0 || g.infantry + g.armor == 0) && g.posture == 0) release_goal(area);
  vichy_release(area);
}

// Judges each goal again after all passes, using a fresh count of its forces instead of the growth
// seen while allocating. It can raise a posture and plan offensives, but it plans no declaration
// of war.
void reevaluate(int area, const enemy_force& enemy, const force_level& l, allied_budgets& b) {
  ai_goal& g = goal(area);
  if (l.nd[0] == 0 && g.posture == 0) return;
  major_flags flags;
  count_goal_forces(side, area, flags, 0);
  participation p;
  p.in[france] = flags.france != 0;
  p.in[britain] = flags.britain != 0;
  p.in[usa] = flags.usa != 0;
  p.in[ussr] = flags.ussr != 0;
  const int front = front_index(get_target_hex_fronts(area));
  const auto costs = [&](std::initializer_list<int> majors) {
    for (int m : majors) {
      if (option(m, front) != offensive && p.in[static_cast<std::size_t>(m)] &&
          ai_may_attack_nation(m, area) != 0) {
        p.cost[static_cast<std::size_t>(m)] += 15;
      }
    }
  };
  // The cost lambda runs only for a known front, so a result of -1 is not used as a column.
  if (front == west) costs({britain, usa, france});
  if (front == east) costs({ussr});
  if (front == med) costs({ussr, britain, france});
  // Area 1 may be attacked here only after nation 7, nation 21 or France has been conquered.
  const bool area_one_open = area != 1 || conquered(7) || conquered(21) || conquered(france);
  if (area_one_open) {
    const int target = get_effective_nation(area);
    const bool allowed = enemy.ground > 6 && attack_allowed(g, p, b, enemy.air, target);
    const auto attack = [&](int posture) {
      g.posture = posture;
      if (front == med) {
        plan_offensives(area, p, b, {ussr, britain, france});
      } else {
        plan_offensives(area, p, b, {ussr, usa, britain, france});
      }
    };
    // A goal at posture 3 can still rise to 4 here, while one at 4 is not planned again and so
    // pays nothing more.
    if (l.ba[0] + l.ba[1] + l.ba[2] <= attack_tally(g) && l.ba[0] > 0 && allowed &&
        g.posture != 4) {
      attack(4);
    } else if (l.na[0] + l.na[1] + l.na[2] <= attack_tally(g) && l.na[0] > 0 && allowed &&
               g.posture != 4 && g.posture != 3) {
      attack(3);
    }
  }
  const int s = g.infantry + g.armor + g.replacement + g.airborne + g.air;
  if (l.nd[0] > 0 && l.nd[0] + l.nd[2] <= s && l.md[0] < s && g.posture != 4 && g.posture != 3) {
    g.posture = 2;
  }
  // Whatever is committed without having met a higher level becomes a minimum defence, so the goal
  // still appears in the report.
  if (s > 0 && g.posture == 0) g.posture = 1;
  vichy_release(area);
}

// Walks the ranked goals that pass the filter, top first.
template <typename filter, typename action>
void for_goals(filter keep, action act) {
  ranked_list list{};
  const int count = ranked_goal(side, list);
  for (int e = 1; e <= count; ++e) {
    const ranked_entry& r = list[static_cast<std::size_t>(e)];
    if (r.area < 1 || r.area >= nation_count || !keep(r.area)) continue;
    animate_turn_indicator();
    act(r.area);
  }
}

bool first_call(int area) { return goal(area).first_call == 1; }
bool conquer(int area) { return goal(area).kind == 1; }

}  // namespace

// Sea zone factors are counted for every kind and scenario; air units are broken up only for kinds
// 1 and 3 in scenarios 1 to 4.
void plan_allied_opening() {
  show_ai_message(23);
  count_sea_zone_factors();
  if ((allied_ai_kind == 1 || allied_ai_kind == 3) && scenario >= 1 && scenario <= 4) {
    break_up_air_units(1);
  }
}

void clear_allied_plan() { clear_turn_plan(side); }

// Old commitments and plans are cleared before anything is counted. The enemy report must come
// before the force levels, which are computed from it, and both feed the planning step.
void plan_allied_turn() {
  show_ai_message(29);
  clear_unit_goals(side);
  clear_allied_plan();
  enemy_forces enemy{};
  report_allied_enemy_forces(enemy);
  count_sea_zone_factors();
  force_levels levels{};
  compute_allied_force_levels(enemy, levels);
  plan_allied_forces(enemy, levels);
  report_allied_immediate_goals();
}

void plan_allied_forces(const enemy_forces& enemy, const force_levels& levels) {
  allied_budgets b;
  for (int m : {france, britain, ussr}) {
    // A conquered major gets a budget of 0, which fails the affordability tests of the front
    // options.
    b.brps[static_cast<std::size_t>(m)] = conquered(m) ? 0 : spendable_brps(m);
  }
  b.brps[usa] = spendable_brps(usa);
  // The options must be settled before the passes, which read them to decide whether an offensive
  // still has to be paid for.
  init_ai_front_options();
  plan_front_options(b);
  const auto lv = [&levels](int a) -> const force_level& { return levels[static_cast<std::size_t>(a)]; };
  const auto en = [&enemy](int a) -> const enemy_force& { return enemy[static_cast<std::size_t>(a)]; };
  // Goals marked first_call are served in full before the rest. Among them attacks come before
  // defences; among the rest, defences come first and attacks use what is left.
  for_goals(first_call, [&](int a) { md_pass(a, lv(a)); });
  for_goals([](int a) { return first_call(a) && conquer(a); },
            [&](int a) { attack_pass(a, en(a), lv(a), b); });
  for_goals([](int a) { return first_call(a) && !conquer(a); },
            [&](int a) { defence_pass(a, lv(a)); });
  plan_allied_forces_rest(enemy, levels, b);
}

void plan_allied_forces_rest(const enemy_forces& enemy, const force_levels& levels,
                             allied_budgets& b) {
  const auto lv = [&levels](int a) -> const force_level& { return levels[static_cast<std::size_t>(a)]; };
  const auto en = [&enemy](int a) -> const enemy_force& { return enemy[static_cast<std::size_t>(a)]; };
  const auto rest = [](int a) { return !first_call(a); };
  for_goals(rest, [&](int a) { md_pass(a, lv(a)); });
  for_goals(rest, [&](int a) { defence_pass(a, lv(a)); });
  for_goals([&](int a) { return rest(a) && conquer(a); },
            [&](int a) { attack_pass(a, en(a), lv(a), b); });
  for_goals([](int) { return true; }, [&](int a) { reevaluate(a, en(a), lv(a), b); });
  // With both western majors conquered and no western port, the plan falls back on a landing.
  // Posture 4 is set without a test of strength or budget, and the units in the map corner are
  // committed to it.
  if (conquered(france) && conquered(britain) && allied_west_port_exists() == 0) {
    const int area = choose_weakest_target();
    goal(area).posture = 4;
    mark_corner_units(area);
  }
  major_flags flags;
  count_stray_units(0, 0, 50, 0, 39, side, flags, 0);
  // Repeated at the end because a later front block or an attack pass may have given France a
  // Mediterranean offensive.
  if (goal(france).kind == 1 && paris_lost()) option(france, med) = pass;
}

// Scores each candidate hex as defence multiplier times ground factors and returns the area of the
// lowest. A hex without counted defenders scores 0, and the earlier entry wins a tie, so scores of
// 12, 0 and 0 pick the second. If no candidate qualifies the answer is area 5.
int choose_weakest_target() {
  struct candidate {
    int col, row, area;
  };
  static constexpr candidate candidates[] = {
      {18, 10, 5}, {13, 11, 1}, {13, 12, 1}, {11, 13, 1}, {11, 12, 1}, {10, 13, 1},
      {9, 13, 1},  {9, 17, 1},  {3, 19, 24}, {18, 2, 14}, {13, 1, 2},  {13, 9, 2},
      {12, 11, 2}, {11, 11, 2}, {10, 11, 2}};
  // The defence multiplier sets the bridgehead-attack flag as land combat does; a plan
  // changes no rule state.
  const std::uint8_t saved_bridgehead = bridgehead_attack;
  int best_area = 5;
  int best_score = 1000;
  for (const candidate& c : candidates) {
    // Areas 24 and 14 are considered only while they belong to the Axis side.
    if ((c.area == 24 || c.area == 14) && get_area_side(c.area) != 2) continue;
    const hex_record& hex = hex_map[c.col][c.row];
    if ((hex_flags(hex) & flag_attacked) != 0) continue;
    if (hex_has_full_fleet(other_side(phasing_side), c.col, c.row) != 0) continue;
    const int score = defense_multiplier(c.col, c.row, 0) * ground_factors_unmarked(0, hex.units);
    if (score < best_score) {
      best_score = score;
      best_area = c.area;
    }
  }
  // The loop skips candidates with continue and has no early return, so this restore is reached on
  // every path.
  bridgehead_attack = saved_bridgehead;
  return best_area;
}

void mark_corner_units(int area) {
  for (int col = 0; col <= 5; ++col) {
    for (int row = 0; row <= 5; ++row) {
      if (hex_owner(hex_map[col][row]) != usa) continue;
      for (unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
        // Each counter in the stack is committed, whatever its class or nation, and any goal it
        // had before is overwritten.
        u->allied_goal = static_cast<std::int16_t>(area);
      }
    }
  }
}

void execute_allied_dows() {
  for (const dow_entry& e : allied_dow_plan) {
    // The first entry without a declarer ends the plan, so entries must be stored without gaps.
    if (e.declarer == 0) break;
    post_declaration_clicks(e.declarer, e.target);
  }
}

void answer_allied_front_options(int nation) {
  if (nation < 0 || nation >= nation_count) return;
  // Britain copies option 3 in the East from the Soviet Union while that nation is at war with
  // Germany and nation 15 is unconquered. The change is written to the shared table, not just to
  // the clicks.
  if (nation == britain && ai_at_war(ussr, germany) && !conquered(15) && option(ussr, east) == 3) {
    option(britain, east) = 3;
  }
  post_front_option_clicks(option(nation, east), option(nation, west), option(nation, med));
}

void report_allied_immediate_goals() { report_immediate_goals(side); }

// Serves either side through goals_of. Goals with a posture outside 1 to 4 are skipped without
// using up a number, so the numbering shown has no gaps.
void report_immediate_goals(int goal_side) {
  static const char* const posture_lines[] = {
      "Your are conducting a MINIMUM DEFENSE with the following forces:",
      "Your are conducting a NORMAL DEFENSE with the following forces:",
      "Your are conducting a NORMAL ATTACK with the following forces:",
      "Your are conducting a BEST ATTACK with the following forces:"};
  const auto tally_lines = [](const ai_goal& g, char (*text)[100]) {
    std::snprintf(text[0], 100, "%i Infantry factors", static_cast<int>(g.infantry));
    std::snprintf(text[1], 100, "%i Armor factors", static_cast<int>(g.armor));
    std::snprintf(text[2], 100, "%i Air factors", static_cast<int>(g.air));
    std::snprintf(text[3], 100, "%i Naval factors", static_cast<int>(g.naval));
    std::snprintf(text[4], 100, "%i Airborne factors", static_cast<int>(g.airborne));
    std::snprintf(text[5], 100, "%i Replacement factors", static_cast<int>(g.replacement));
  };
  ranked_list list{};
  const int count = ranked_goal(goal_side, list);
  const auto& goals = goals_of(goal_side);
  int number = 0;
  for (int e = 1; e <= count; ++e) {
    const ranked_entry& r = list[static_cast<std::size_t>(e)];
    const ai_goal& g = goals[static_cast<std::size_t>(r.area)];
    if (g.posture < 1 || g.posture > 4) continue;
    char text[9][100];
    std::snprintf(text[0], 100, "Your number %i immediate goal is:", ++number);
    std::snprintf(text[1], 100, "%s %s", r.kind == 1 ? "Conquer" : "Defend",
                  area_names[static_cast<std::size_t>(r.area)]);
    // Postures count from 1 and the table from 0: posture 3 reads entry 2, the normal attack.
    std::snprintf(text[2], 100, "%s", posture_lines[g.posture - 1]);
    // Three heading lines come first, so the six tallies fill entries 3 to 8 of the nine.
    tally_lines(g, text + 3);
    const char* lines[9];
    for (int i = 0; i < 9; ++i) lines[i] = text[i];
    show_message_lines(lines, 9);
  }
  char text[7][100];
  std::snprintf(text[0], 100, "The following are stray units:");
  // Entry 0 of the goal table holds the stray tallies, which is why the loops over areas start at
  // 1. This message appears even when they are all zero.
  tally_lines(goals[0], text + 1);
  const char* lines[7];
  for (int i = 0; i < 7; ++i) lines[i] = text[i];
  show_message_lines(lines, 7);
}

}  // namespace game
