// The computer's build planners. Each plan re-ranks the side's goals, measures the enemy,
// commits map units and marks force-pool counters for goals in seven passes, twice (the
// turn plan's first-call goals, then the others), then makes its last purchases and gives
// every goal a posture. Every purchase step is one loop of the same engine (`buy`), driven by
// the tables of steps below.
#include "ai/strategy/build_planners.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "ai/operations/sea_zones.h"
#include "ai/strategy/allied_turn_plan.h"
#include "ai/strategy/area_queries.h"
#include "ai/strategy/axis_turn_plan.h"
#include "ai/strategy/commitment.h"
#include "ai/strategy/goals.h"
#include "ai/strategy/priorities.h"
#include "ai/strategy/spending_limits.h"
#include "ai/strategy/state.h"
#include "data/records.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/redeploy.h"
#include "play/turn_end.h"
#include "ui/event_loop.h"

namespace game {

namespace {

// Divides each side's units and BRPs among its ranked goals. Control runs from plan_allied_builds
// or plan_axis_builds through the enemy count and force levels into a build_run, whose passes
// share one set of accounts. Allocation calls commit map units to goals and buy marks pool
// counters, raising the goal's tally and the payer's planned spending, so each pass starts from
// what the earlier ones left. Pass order, nation order and goal rank therefore decide who gets
// scarce BRPs. Old marks and tallies must be cleared before the passes run, and postures are set
// after the last purchase.
constexpr int france = 1, britain = 2, usa = 3, ussr = 4, germany = 5, italy = 6;
constexpr int vichy = 40, free_french = 41;

using size_rule = build_size_rule;
using purchase = build_purchase;
using tally = build_tally;
using allowance = build_allowance;
constexpr auto fixed = build_fixed;
constexpr auto fixed_lt = build_fixed_lt;
constexpr size_rule s321 = build_3_2_1, s31 = build_3_1, s21 = build_2_1, s43 = build_4_3, s42 = build_4_2,
                    s54 = build_5_4, s1 = build_1;
// A fleet is charged as nine factors at 3 each, which is the 27 here.
constexpr size_rule fleet_rule = fixed(1, 27);

// The fields are class, size rule, BRPs per factor, the tally to raise and the allowance used. The
// price is per factor: a 3-factor infantry counter costs 3, a 5-factor armour counter 10.
constexpr purchase infantry_buy(size_rule r) { return {class_infantry, r, 1, tally::infantry, allowance::none}; }
constexpr purchase replacement_buy() { return {class_replacement, s1, 1, tally::replacement, allowance::none}; }
constexpr purchase armor_buy(size_rule r) { return {class_armor, r, 2, tally::armor, allowance::none}; }
constexpr purchase airborne_buy(size_rule r) { return {class_airborne, r, 3, tally::airborne, allowance::none}; }
constexpr purchase air_buy(allowance a) { return {0, fixed(1, 3), 3, tally::air, a}; }
constexpr purchase fleet_buy() { return {5, fleet_rule, 3, tally::naval, allowance::naval}; }
// The Free French armour of the Allied tables and France's attack steps buy infantry.
constexpr purchase infantry_at(size_rule r, int cost, allowance a) {
  return {class_infantry, r, cost, tally::infantry, a};
}

// Gives a reference so that buy can add to the tally directly.
std::int32_t& tally_of(ai_goal& g, tally t) {
  switch (t) {
    case tally::infantry: return g.infantry;
    case tally::armor: return g.armor;
    case tally::air: return g.air;
    case tally::naval: return g.naval;
    case tally::airborne: return g.airborne;
    case tally::replacement: return g.replacement;
  }
  return g.infantry;
}

bool nation_ok(int n) { return n >= 0 && n < nation_count; }
// Out-of-range numbers give 0, which matches none of the gates below.
int alignment(int n) { return nation_ok(n) ? ai_alignment(n) : 0; }
bool conquered(int n) { return nation_ok(n) && nation_table[static_cast<std::size_t>(n)].status == 2; }

// The working values of one plan, shared by its passes.
struct build_run : build_accounts {
  // Borrowed from the caller and not owned. Both must be set before a pass runs, since level()
  // follows its pointer unchecked.
  const enemy_forces* enemy = nullptr;
  const force_levels* levels = nullptr;
  ranked_list list{};
  int count = 0;
  major_flags swept{};

  // No range check here or in level(); for_entries and the other loops over the list skip areas
  // outside 1 to nation_count - 1 before calling them.
  ai_goal& goal(int area) { return goals_of(side)[static_cast<std::size_t>(area)]; }
  const force_level& level(int area) const { return (*levels)[static_cast<std::size_t>(area)]; }

  // The side must be set before this call, because it selects which ranking is fetched.
  void start() {
    take_accounts();
    // A list longer than the areas would be read past its end.
    count = std::min(ranked_goal(side, list), nation_count);
  }

  // Visits the ranked entries whose first-call flag equals key.
  template <typename action>
  void for_entries(int key, action act) {
    // Entries count from 1. The action receives the area and whether its goal is Conquer. Running
    // a pass with key 1 and later with key 0 lets the first-call goals draw on units and BRPs
    // first.
    for (int e = 1; e <= count; ++e) {
      const ranked_entry& r = list[static_cast<std::size_t>(e)];
      if (r.area < 1 || r.area >= nation_count) continue;
      animate_turn_indicator();
      if (goal(r.area).first_call != key) continue;
      act(r.area, r.kind == 1);
    }
  }
};

bool may_operate(int n, int area) { return may_operate_in_nation(n, area) != 0; }

void commit_box(int area, int nation, int& sum, int target, int side, int cls) {
  // The box takes in columns 0 to 50 and rows 0 to 39. The sum goes by reference, so a purchase
  // after the call continues from the sum it leaves.
  commit_units_in_box(area, 0, 50, 0, 39, nation, sum, target, side, cls);
}

// ---------------------------------------------------------------------------------------
// The Allies.

bool major_gate(int n, int area) { return may_operate(n, area) && !conquered(n); }
// The United States takes part from turn 12. Unlike major_gate, this does not look at conquest.
bool usa_gate(int area) { return may_operate(usa, area) && turn_number >= 12; }
bool ff_gate(int area) { return may_operate(free_french, area) && alignment(free_french) == 1; }
// Tells whether the area's own units may be committed to it; the Axis counterpart tests for
// alignment 7.
bool allied_own_gate(int area) { return alignment(area) == 5; }
bool allied_gate(int n, int area) {
  if (n == usa) return usa_gate(area);
  if (n == free_french) return ff_gate(area);
  return major_gate(n, area);
}

// Draws on units for the minimum defence in a fixed order: the area's own, the Free French, the
// United States, France, Britain and last the USSR.
void assign_allied_min_defence(build_run& run, int key) {
  run.for_entries(key, [&](int area, bool conquer) {
    const int target = run.level(area).md[slot_infantry];
    const auto commit = [&](int n, int cls) { allocate_from_mops(1, area, target, n, cls); };
    if (allied_own_gate(area)) commit(area, 1);
    if (ff_gate(area)) commit(free_french, 1);
    for (int n : {usa, france, britain}) {
      if (!allied_gate(n, area)) continue;
      // Replacements are asked for before infantry and only for goals that are not Conquer.
      // British ones are kept out of areas 1 and 40, France and Vichy France; the same exception
      // returns in the later passes.
      if (!conquer && (n != britain || (area != 1 && area != 40))) commit(n, 3);
      commit(n, 1);
    }
    if (major_gate(ussr, area)) commit(ussr, 1);
  });
}

void assign_allied_attack_units(build_run& run, int key) {
  run.for_entries(key, [&](int area, bool conquer) {
    ai_goal& g = run.goal(area);
    const force_level& l = run.level(area);
    if (conquer) {
      // Each target is fixed before its loop over the nations, so armour or air that joins the
      // goal during the loop does not raise it.
      const int a = l.ba[slot_infantry] + g.armor;
      for (int n : {free_french, usa, france, britain, ussr}) {
        if (allied_gate(n, area)) allocate_with_ships(1, area, a, n, 1);
      }
      const int b = l.ba[slot_armor] + g.air;
      for (int n : {free_french, usa, france, britain, ussr}) {
        if (allied_gate(n, area)) allocate_from_iops_aops(1, area, b, n, 2);
      }
      const int c = l.ba[slot_air];
      for (int n : {free_french, usa, france, britain, ussr}) {
        if (!allied_gate(n, area)) continue;
        // Airborne units are asked for before air units, from every nation here except France and
        // the Free French.
        if (n != free_french && n != france) allocate_near_goal_class(1, area, c, n, 4);
        allocate_near_goal_class(1, area, c, n, 0);
      }
      return;
    }
    // Air and armour already with the goal are added to the infantry level, so the target stands
    // for all arms together and not for infantry alone.
    const int a = l.nd[slot_infantry] + g.air + g.armor;
    if (allied_own_gate(area)) allocate_from_iops(1, area, a, area, 1);
    if (ff_gate(area)) allocate_from_iops(1, area, a, free_french, 1);
    for (int n : {usa, france, britain, ussr}) {
      if (!allied_gate(n, area)) continue;
      if (n != britain || (area != 1 && area != 40)) allocate_from_iops(1, area, a, n, 3);
      allocate_from_iops(1, area, a, n, 1);
    }
    const int b = l.nd[slot_air];
    if (allied_own_gate(area)) allocate_near_goal(1, area, b, area);
    for (int n : {free_french, usa, france, britain, ussr}) {
      if (allied_gate(n, area)) allocate_near_goal(1, area, b, n);
    }
  });
}

// P3 and P4: the Defend goals' infantry up to the minimum or the normal defence level.
void buy_allied_infantry(build_run& run, int key, bool normal) {
  run.for_entries(key, [&](int area, bool conquer) {
    if (conquer) return;
    ai_goal& g = run.goal(area);
    const force_level& l = run.level(area);
    const int target = normal ? l.nd[slot_infantry] : l.md[slot_infantry];
    // A running total for this goal. Map units and purchases both raise it, and once it reaches
    // the target the remaining steps do nothing.
    int sum = g.infantry + g.replacement;
    // Units already on the map are committed first and BRPs are spent only on what is still
    // lacking. A null purchase commits without buying.
    const auto step = [&](int n, bool gate, int commit_class, const purchase* p) {
      if (!gate || sum >= target) return;
      commit_box(area, n, sum, target, 1, commit_class);
      if (p != nullptr) run.buy(n, area, *p, &sum, target);
    };
    const purchase repl = replacement_buy();
    // For area 15 French replacements are used only when ussr_may_declare is set.
    step(france, major_gate(france, area) && (area != 15 || ussr_may_declare != 0), 3, &repl);
    step(britain, major_gate(britain, area) && area != 1 && area != 40, 3, &repl);
    step(usa, usa_gate(area), 3, &repl);
    // The total is taken afresh from the tallies before the infantry steps begin.
    sum = g.infantry + g.replacement;
    const purchase ussr_inf = infantry_buy(s321), france_inf = infantry_buy(fixed_lt(2, 2)),
                   britain_inf = infantry_buy(s31), usa_inf = infantry_buy(fixed_lt(3, 3));
    step(ussr, major_gate(ussr, area), 1, &ussr_inf);
    step(france, major_gate(france, area), 1, &france_inf);
    step(britain, major_gate(britain, area), 1, &britain_inf);
    step(usa, usa_gate(area), 1, &usa_inf);
    step(free_french, ff_gate(area), 1, &france_inf);
    // The area's own units come last and are only committed; nothing is bought for them.
    step(area, allied_own_gate(area), 1, nullptr);
  });
}

void buy_allied_md_infantry(build_run& run, int key) { buy_allied_infantry(run, key, false); }
void buy_allied_nd_infantry(build_run& run, int key) { buy_allied_infantry(run, key, true); }

void buy_allied_attack_units(build_run& run, int key) {
  run.for_entries(key, [&](int area, bool conquer) {
    if (!conquer) return;
    ai_goal& g = run.goal(area);
    const force_level& l = run.level(area);
    // Every arm is brought up to the na level before any is taken on to ba, so one arm cannot use
    // up the BRPs for the higher level while another is below the lower one.
    for (const level_slots* sweep : {&l.na, &l.ba}) {
      const level_slots& lv = *sweep;
      // Airborne.
      int target = lv[slot_air];
      // Air and airborne share one target: airborne bought here leaves less for the air step at
      // the end of the sweep.
      int sum = g.air + g.airborne;
      const std::array<std::pair<int, size_rule>, 3> airborne{
          {{ussr, fixed(2, 6)}, {britain, fixed(3, 9)}, {usa, fixed(3, 9)}}};
      for (const auto& [n, rule] : airborne) {
        if (!allied_gate(n, area) || sum >= target) continue;
        // The allocation aims at the ba level even in the na sweep. It is not given sum, so sum is
        // read again from the tallies afterwards.
        allocate_near_goal_class(1, area, l.ba[slot_air], n, 4);
        sum = g.air + g.airborne;
        commit_box(area, n, sum, target, 1, 4);
        run.buy(n, area, airborne_buy(rule), &sum, target);
      }
      // Infantry.
      target = lv[slot_infantry];
      sum = g.infantry;
      const std::array<std::pair<int, size_rule>, 5> infantry{{{ussr, s321},
                                                              {france, fixed_lt(2, 2)},
                                                              {britain, s31},
                                                              {usa, fixed_lt(3, 3)},
                                                              {free_french, fixed_lt(2, 2)}}};
      for (const auto& [n, rule] : infantry) {
        if (!allied_gate(n, area) || sum >= target) continue;
        commit_box(area, n, sum, target, 1, 1);
        run.buy(n, area, infantry_buy(rule), &sum, target);
      }
      // Armour; France and the Free French buy infantry at the armour price.
      target = lv[slot_armor];
      sum = g.armor;
      // For France and the Free French the infantry counts towards the armour target through sum,
      // while the goal's infantry tally receives the factors.
      const std::array<std::pair<int, purchase>, 5> armor{
          {{ussr, armor_buy(s43)},
           {france, infantry_at(fixed_lt(3, 6), 2, allowance::none)},
           {britain, armor_buy(s42)},
           {usa, armor_buy(fixed(5, 10))},
           {free_french, infantry_at(fixed_lt(3, 6), 2, allowance::none)}}};
      for (const auto& [n, p] : armor) {
        if (!allied_gate(n, area) || sum >= target) continue;
        commit_box(area, n, sum, target, 1, p.cls);
        run.buy(n, area, p, &sum, target);
      }
      // Air; France buys infantry at the air price with its air allowance.
      target = lv[slot_air];
      sum = g.air + g.airborne;
      for (int n : {ussr, france, britain, usa}) {
        if (!allied_gate(n, area) || sum >= target) continue;
        // France has no air step of its own here: its infantry at 3 BRPs a factor fills the air
        // target through sum and uses up one air allowance per counter.
        if (n == france) {
          commit_box(area, n, sum, target, 1, 1);
          run.buy(n, area, infantry_at(fixed_lt(1, 3), 3, allowance::air), &sum, target);
          continue;
        }
        allocate_near_goal_class(1, area, l.ba[slot_air], n, 0);
        sum = g.air + g.airborne;
        commit_box(area, n, sum, target, 1, 0);
        run.buy(n, area, air_buy(allowance::air), &sum, target);
      }
    }
  });
}

// Fills gaps in a Conquer goal with the next stronger arm: armour stands in for missing infantry,
// then air for missing armour.
void plan_allied_attack_builds(build_run& run, int key) {
  run.for_entries(key, [&](int area, bool conquer) {
    if (!conquer) return;
    ai_goal& g = run.goal(area);
    const force_level& l = run.level(area);
    // With a ba infantry level of 20 and 6 armour the target is 26. If the goal holds 15 infantry
    // and 6 armour, the total is 21, and one American 5-factor armour counter closes the gap.
    const int first = l.ba[slot_infantry] + g.armor;
    const std::array<std::pair<int, purchase>, 5> armor{
        {{ussr, armor_buy(s43)},
         {france, infantry_at(fixed_lt(3, 6), 2, allowance::none)},
         {britain, armor_buy(s42)},
         {usa, armor_buy(fixed(5, 10))},
         {free_french, infantry_at(fixed_lt(3, 6), 2, allowance::none)}}};
    for (const auto& [n, p] : armor) {
      if (!allied_gate(n, area)) continue;
      allocate_with_ships(1, area, first, n, 2);
      int sum = g.infantry + g.armor;
      run.buy(n, area, p, &sum, first);
    }
    // Computed after the armour loop, and compared with armour and air together, so surplus armour
    // reduces the air that is bought.
    const int second = l.ba[slot_armor] + g.air;
    for (int n : {ussr, france, britain, usa}) {
      if (!allied_gate(n, area)) continue;
      allocate_from_iops_aops(1, area, second, n, 0);
      int sum = g.armor + g.air;
      const purchase p = n == france ? infantry_at(fixed_lt(1, 3), 3, allowance::air) : air_buy(allowance::air);
      run.buy(n, area, p, &sum, second);
    }
  });
}

// First brings air to its normal defence level from map units only, then lets armour and bought
// air make up for missing infantry.
void plan_allied_defence_builds(build_run& run, int key) {
  run.for_entries(key, [&](int area, bool conquer) {
    if (conquer) return;
    ai_goal& g = run.goal(area);
    const force_level& l = run.level(area);
    const int air_target = l.nd[slot_air];
    int sum = g.air;
    const auto air_commit = [&](int n, bool gate) {
      if (!gate || sum >= air_target) return;
      allocate_near_goal(1, area, air_target, n);
      sum = g.air;
      commit_box(area, n, sum, air_target, 1, 0);
    };
    for (int n : {ussr, france, britain, usa, free_french}) air_commit(n, allied_gate(n, area));
    air_commit(area, allied_own_gate(area));
    // With an infantry level of 12, 3 air and 4 armour the target is 19. If infantry and
    // replacements come to 10, the total is 17, and armour is bought until it reaches 19 or more.
    const int target = l.nd[slot_infantry] + g.air + g.armor;
    const std::array<std::pair<int, size_rule>, 4> armor{
        {{ussr, s43}, {france, fixed(3, 6)}, {britain, s42}, {usa, fixed(5, 10)}}};
    const auto commit = [&](int n) {
      allocate_from_iops(1, area, target, n, 2);
      allocate_from_iops(1, area, target, n, 0);
      return g.infantry + g.armor + g.air + g.replacement;
    };
    for (const auto& [n, rule] : armor) {
      if (!allied_gate(n, area)) continue;
      // The total is read after the commitments and carried from the armour purchase into the air
      // purchase, so air is bought only for what armour leaves open.
      int s = commit(n);
      run.buy(n, area, armor_buy(rule), &s, target);
      run.buy(n, area, air_buy(allowance::air), &s, target);
    }
    if (ff_gate(area)) {
      int s = commit(free_french);
      // Bought as armour but entered in the infantry tally, as elsewhere for the Free French.
      run.buy(free_french, area, {class_armor, fixed_lt(3, 6), 2, tally::infantry, allowance::none}, &s,
              target);
    }
  });
}

// Spends what is left on goals that are not Conquer. No target is given, so each purchase runs
// until the BRPs, the limit, the allowance or the fitting counters run out; the highest ranked
// goals are served first.
void allied_final_purchases(build_run& run) {
  for (int e = 1; e <= run.count; ++e) {
    const ranked_entry& r = run.list[static_cast<std::size_t>(e)];
    const int area = r.area;
    if (area < 1 || area >= nation_count || r.kind == 1) continue;
    animate_turn_indicator();
    if (major_gate(ussr, area)) {
      for (const purchase& p : {airborne_buy(fixed(2, 6)), infantry_buy(s321), armor_buy(s43),
                                air_buy(allowance::air), fleet_buy()}) {
        run.buy(ussr, area, p);
      }
    }
    if (major_gate(france, area)) {
      for (const purchase& p : {replacement_buy(), infantry_buy(fixed_lt(2, 2)), armor_buy(fixed(3, 6)),
                                air_buy(allowance::air)}) {
        run.buy(france, area, p);
      }
    }
    if (major_gate(britain, area)) {
      run.buy(britain, area, airborne_buy(fixed(3, 9)));
      if (area != 1 && area != 40) run.buy(britain, area, replacement_buy());
      for (const purchase& p : {infantry_buy(s31), armor_buy(s42), air_buy(allowance::air), fleet_buy()}) {
        run.buy(britain, area, p);
      }
    }
    if (usa_gate(area)) {
      for (const purchase& p : {airborne_buy(fixed(3, 9)), replacement_buy(), infantry_buy(fixed_lt(3, 3)),
                                armor_buy(fixed(5, 10)), air_buy(allowance::air), fleet_buy()}) {
        run.buy(usa, area, p);
      }
    }
    if (ff_gate(area)) {
      run.buy(free_french, area, infantry_buy(fixed_lt(2, 2)));
      run.buy(free_french, area, {class_armor, fixed_lt(3, 6), 2, tally::infantry, allowance::none});
    }
  }
}

// The fixed fleets: Britain's on turn 2, the United States' from turn 12; charged whether
// or not a counter was marked.
void allied_fixed_fleets(build_run& run) {
  // Done before the passes, so the 27 BRPs are already set aside when other purchases are weighed.
  // The fleet is booked to goal 2, Britain's own area.
  const auto charge = [&](int n) {
    mark_pool_unit(n, 2, 5, 1, 1);
    ai_spending_limit[static_cast<std::size_t>(n)] -= 27;
    run.planned[static_cast<std::size_t>(n)] += 27;
    run.naval[static_cast<std::size_t>(n)] -= 9;
    run.goal(2).naval += 9;
  };
  if (turn_number == 2) charge(britain);
  // The American fleet must fit whole: nine factors of naval allowance, a limit above zero and 27
  // BRPs within the budget. With 100 budgeted, it is charged at up to 73 planned.
  if (turn_number >= 12 && run.naval[usa] >= 9 && ai_spending_limit[usa] > 0 &&
      run.planned[usa] + 27 <= run.budget[usa]) {
    charge(usa);
  }
}

// The attack postures need more than the air the enemy cannot answer, in thirds.
bool attack_posture(const ai_goal& g, const level_slots& lv, int enemy_air) {
  // Two tests: the whole force must reach the sum of the three levels, and the units other than
  // air must exceed a third of the air surplus. With 15 air against 6, the surplus of 9 gives 3,
  // so 4 infantry, armour and airborne factors pass and 3 do not. A zero infantry level is
  // refused, or a goal without forces could meet levels of zero.
  const int t = g.infantry + g.armor + g.air + g.airborne;
  return lv[slot_infantry] + lv[slot_armor] + lv[slot_air] <= t && lv[slot_infantry] > 0 &&
         g.infantry + g.armor + g.airborne > (g.air - enemy_air) / 3;
}

// Attack postures stand. With normal levels of 10 and 5 and a minimum of 8, a force of 16 gives
// posture 2 and one of 12 gives posture 1; a force of zero leaves the posture as it is.
void set_defence_posture(ai_goal& g, const force_level& l) {
  const int u = g.infantry + g.armor + g.replacement + g.airborne + g.air;
  if (l.nd[slot_infantry] + l.nd[slot_air] <= u && u > l.md[slot_infantry] && l.nd[slot_infantry] > 0 &&
      g.posture != 4 && g.posture != 3) {
    g.posture = 2;
  }
  if (u > 0 && g.posture != 4 && g.posture != 3 && g.posture != 2) g.posture = 1;
}

void allied_postures(build_run& run) {
  for (int e = 1; e <= run.count; ++e) {
    const int area = run.list[static_cast<std::size_t>(e)].area;
    if (area < 1 || area >= nation_count) continue;
    count_goal_forces(1, area, run.swept, 0);
    // The sweep's USSR flag is the Soviet planned spending itself: once nonzero it stays so.
    if (run.swept.ussr != 0) run.planned[ussr] = std::max<std::int32_t>(run.planned[ussr], 1);
    // Set by any planned Soviet spending, including purchases of the passes, or by the sweep of
    // this or an earlier goal. Rank order can therefore matter to the result.
    const bool ussr_flag = run.planned[ussr] != 0;
    ai_goal& g = run.goal(area);
    const force_level& l = run.level(area);
    const enemy_force& en = (*run.enemy)[static_cast<std::size_t>(area)];
    // Permission to target the nation is asked for only once the Soviet flag is set; until then
    // every goal passes this test.
    const bool may = ai_may_target_nation(get_effective_nation(area)) == 1 || !ussr_flag;
    // The higher ba level is tried first, then na. Both also need more than 6 enemy ground
    // factors, a condition the Axis postures do not have.
    if (attack_posture(g, l.ba, en.air) && en.ground > 6 && may) {
      g.posture = 4;
    } else if (attack_posture(g, l.na, en.air) && en.ground > 6 && may) {
      g.posture = 3;
    }
    set_defence_posture(g, l);
  }
}

// ---------------------------------------------------------------------------------------
// The Axis.

bool controls_capital(int col, int row, int nation) {
  return hex_controller(hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)]) == nation;
}
bool vichy_gate(int area) { return may_operate(vichy, area) && alignment(vichy) == 2; }
// Goes by who controls hex 12, 17 and not by alignment, unlike vichy_gate. Only the defence
// commitments use it; Vichy purchases and attacks go through vichy_gate.
bool vichy_capital_gate(int area) { return may_operate(vichy, area) && controls_capital(12, 17, vichy); }
bool axis_own_gate(int area) { return alignment(area) == 7; }
// The gate of each Axis buyer outside the steps with their own.
bool axis_gate(int n, int area) {
  // Nations 10 and 16 join from turn 12 and are not tested for conquest; the others must be
  // unconquered.
  switch (n) {
    case vichy: return vichy_gate(area);
    case 10:
    case 16: return may_operate(n, area) && turn_number >= 12;
    default: return may_operate(n, area) && !conquered(n);
  }
}
// The minors' gate of the commitments to the minimum and normal defence.
bool axis_minor_defence_gate(int n, int area) {
  return may_operate(n, area) && (alignment(n) == 2 || alignment(n) == 7);
}

// The allocation function is a parameter, so minimum and normal defence share one order of
// nations: the area's own units, Vichy France, the minors, Italy and finally Germany.
void assign_axis_defence(int area, bool conquer, int target, void (*commit)(int, int, int, int, int)) {
  if (axis_own_gate(area)) commit(2, area, target, area, 1);
  if (vichy_capital_gate(area)) {
    if (!conquer) commit(2, area, target, vichy, 3);
    commit(2, area, target, vichy, 1);
  }
  for (int n : {10, 8, 16, 12}) {
    if (axis_minor_defence_gate(n, area)) commit(2, area, target, n, 1);
  }
  for (int n : {italy, germany}) {
    if (!major_gate(n, area)) continue;
    if (!conquer) commit(2, area, target, n, 3);
    commit(2, area, target, n, 1);
  }
}

void assign_axis_min_defence(build_run& run, int key) {
  run.for_entries(key, [&](int area, bool conquer) {
    assign_axis_defence(area, conquer, run.level(area).md[slot_infantry], allocate_from_mops);
  });
}

// Commits infantry and armour for Conquer goals. There is no air step as on the Allied side: Axis
// air and airborne units come in with buy_axis_attack_units.
void assign_axis_attack_units(build_run& run, int key) {
  run.for_entries(key, [&](int area, bool conquer) {
    ai_goal& g = run.goal(area);
    const force_level& l = run.level(area);
    if (conquer) {
      const int a = l.ba[slot_infantry] + g.armor;
      for (int n : {vichy, 10, 8, 16, 12, italy, germany}) {
        if (axis_gate(n, area)) allocate_with_ships(2, area, a, n, 1);
      }
      const int b = l.ba[slot_armor] + g.air;
      for (int n : {vichy, italy, germany}) {
        if (axis_gate(n, area)) allocate_from_iops_aops(2, area, b, n, 2);
      }
      return;
    }
    // Conquer goals have returned above, so false is passed and replacements are included.
    assign_axis_defence(area, false, l.nd[slot_infantry] + g.air + g.armor, allocate_from_iops);
  });
}

// Works like buy_allied_infantry: the total starts from the tallies, map units are committed
// before anything is bought, and each step does nothing once the target is met.
void buy_axis_infantry(build_run& run, int key, bool normal) {
  run.for_entries(key, [&](int area, bool conquer) {
    if (conquer) return;
    ai_goal& g = run.goal(area);
    const force_level& l = run.level(area);
    const int target = normal ? l.nd[slot_infantry] : l.md[slot_infantry];
    int sum = g.infantry + g.replacement;
    const auto step = [&](int n, bool gate, int commit_class, const purchase* p) {
      if (!gate || sum >= target) return;
      commit_box(area, n, sum, target, 2, commit_class);
      if (p != nullptr) run.buy(n, area, *p, &sum, target);
    };
    const purchase repl = replacement_buy();
    step(italy, major_gate(italy, area), 3, &repl);
    // German replacements for area 15 wait for ussr_may_declare, as French ones do on the Allied
    // side.
    step(germany, major_gate(germany, area) && (area != 15 || ussr_may_declare != 0), 3, &repl);
    step(vichy, vichy_gate(area), 3, &repl);
    sum = g.infantry + g.replacement;
    const purchase rows[] = {infantry_buy(s321), infantry_buy(s31), infantry_buy(s21), infantry_buy(s21),
                             infantry_buy(s1), infantry_buy(fixed_lt(2, 0)), infantry_buy(fixed_lt(2, 2))};
    // Runs parallel to rows: the purchase at an index belongs to the buyer at the same index, so a
    // change of order or length must be made in both arrays and in the loop bound.
    const int buyers[] = {italy, germany, 12, 16, 8, 10, vichy};
    for (int i = 0; i < 7; ++i) step(buyers[i], axis_gate(buyers[i], area), 1, &rows[i]);
    step(area, axis_own_gate(area), 1, nullptr);
  });
}

void buy_axis_md_infantry(build_run& run, int key) { buy_axis_infantry(run, key, false); }
void buy_axis_nd_infantry(build_run& run, int key) { buy_axis_infantry(run, key, true); }

// The Axis armour purchases of the attack and defence steps.
purchase axis_armor(int n) {
  // At 2 BRPs a factor, Italy's 2-factor counter costs 4 and the 3-factor one of the last case
  // costs 6.
  if (n == italy) return armor_buy(fixed(2, 4));
  if (n == germany) return armor_buy(s54);
  return armor_buy(fixed(3, 6));
}
// Italy, Germany and Vichy France use their own air allowance; the minors have none.
purchase axis_air(int n) {
  // Without an allowance, buy skips the air_left test, so a minor's air is held back only by the
  // BRPs, the limit and the counters in its pool.
  return air_buy(n == italy || n == germany || n == vichy ? allowance::air : allowance::none);
}

void buy_axis_attack_units(build_run& run, int key) {
  run.for_entries(key, [&](int area, bool conquer) {
    if (!conquer) return;
    ai_goal& g = run.goal(area);
    const force_level& l = run.level(area);
    // As with the Allies, every arm goes up to na before any goes on to ba.
    for (const level_slots* sweep : {&l.na, &l.ba}) {
      const level_slots& lv = *sweep;
      int target = lv[slot_air];
      int sum = g.air + g.airborne;
      for (int n : {italy, germany}) {
        if (!axis_gate(n, area) || sum >= target) continue;
        // The ba level is used in both sweeps, and sum is read again because the allocation
        // reports through the tallies.
        allocate_near_goal_class(2, area, l.ba[slot_air], n, 4);
        sum = g.air + g.airborne;
        commit_box(area, n, sum, target, 2, 4);
        run.buy(n, area, airborne_buy(n == italy ? fixed(2, 6) : fixed(3, 9)), &sum, target);
      }
      target = lv[slot_infantry];
      sum = g.infantry;
      const std::array<std::pair<int, size_rule>, 7> infantry{{{italy, s321},
                                                              {germany, s31},
                                                              {12, s21},
                                                              {16, s21},
                                                              {8, s1},
                                                              {10, fixed_lt(2, 0)},
                                                              {vichy, fixed_lt(2, 2)}}};
      for (const auto& [n, rule] : infantry) {
        if (!axis_gate(n, area) || sum >= target) continue;
        commit_box(area, n, sum, target, 2, 1);
        run.buy(n, area, infantry_buy(rule), &sum, target);
      }
      target = lv[slot_armor];
      sum = g.armor;
      for (int n : {italy, germany, vichy}) {
        if (!axis_gate(n, area) || sum >= target) continue;
        commit_box(area, n, sum, target, 2, 2);
        run.buy(n, area, axis_armor(n), &sum, target);
      }
      target = lv[slot_air];
      sum = g.air + g.airborne;
      // All seven buyers may supply air, while airborne comes from Italy and Germany alone and
      // armour from those two and Vichy France.
      for (int n : {italy, germany, 12, 16, 8, 10, vichy}) {
        if (!axis_gate(n, area) || sum >= target) continue;
        allocate_near_goal_class(2, area, l.ba[slot_air], n, 0);
        sum = g.air + g.airborne;
        commit_box(area, n, sum, target, 2, 0);
        run.buy(n, area, axis_air(n), &sum, target);
      }
    }
  });
}

void plan_axis_attack_builds(build_run& run, int key) {
  run.for_entries(key, [&](int area, bool conquer) {
    if (!conquer) return;
    ai_goal& g = run.goal(area);
    const force_level& l = run.level(area);
    // Both targets are taken before either loop. As on the Allied side, the first is compared with
    // infantry and armour together and the second with armour and air, so a surplus in one arm
    // covers a lack in the other.
    const int first = l.ba[slot_infantry] + g.armor;
    const int second = l.ba[slot_armor] + g.air;
    for (int n : {italy, germany, vichy}) {
      if (!axis_gate(n, area)) continue;
      allocate_with_ships(2, area, first, n, 2);
      int sum = g.infantry + g.armor;
      run.buy(n, area, axis_armor(n), &sum, first);
    }
    for (int n : {italy, germany, vichy}) {
      if (!axis_gate(n, area)) continue;
      allocate_from_iops_aops(2, area, second, n, 0);
      int sum = g.armor + g.air;
      run.buy(n, area, axis_air(n), &sum, second);
    }
  });
}

// Air comes first, from map units only and up to its own level. The combined target is computed
// after that, so the air just added is contained both in the target and in the total compared with
// it.
void plan_axis_defence_builds(build_run& run, int key) {
  run.for_entries(key, [&](int area, bool conquer) {
    if (conquer) return;
    ai_goal& g = run.goal(area);
    const force_level& l = run.level(area);
    const int air_target = l.nd[slot_air];
    int sum = g.air;
    const auto air_commit = [&](int n, bool gate) {
      if (!gate || sum >= air_target) return;
      allocate_near_goal(2, area, air_target, n);
      sum = g.air;
      commit_box(area, n, sum, air_target, 2, 0);
    };
    for (int n : {italy, germany, 12, 16, 8, 10, vichy}) air_commit(n, axis_gate(n, area));
    air_commit(area, axis_own_gate(area));
    const int target = l.nd[slot_infantry] + g.air + g.armor;
    for (int n : {italy, germany, vichy}) {
      if (!axis_gate(n, area)) continue;
      allocate_from_iops(2, area, target, n, 2);
      allocate_from_iops(2, area, target, n, 0);
      int s = g.infantry + g.armor + g.air + g.replacement;
      run.buy(n, area, axis_armor(n), &s, target);
      run.buy(n, area, axis_air(n), &s, target);
    }
  });
}

// Spends the rest without targets, in rank order. Conquer goals take part here, unlike in the
// Allied version.
void axis_final_purchases(build_run& run) {
  for (int e = 1; e <= run.count; ++e) {
    const int area = run.list[static_cast<std::size_t>(e)].area;
    if (area < 1 || area >= nation_count) continue;
    animate_turn_indicator();
    // Germany buys before the minors and Vichy France, whose purchases draw on the same German
    // budget, so they get what Germany leaves.
    if (axis_gate(germany, area)) {
      for (const purchase& p : {airborne_buy(fixed(3, 9)), replacement_buy(), infantry_buy(s31), axis_armor(germany),
                                axis_air(germany), fleet_buy()}) {
        run.buy(germany, area, p);
      }
    }
    if (axis_gate(italy, area)) {
      for (const purchase& p : {airborne_buy(fixed(2, 6)), replacement_buy(), infantry_buy(s321), axis_armor(italy),
                                axis_air(italy), fleet_buy()}) {
        run.buy(italy, area, p);
      }
    }
    const std::array<std::pair<int, size_rule>, 4> minors{{{12, s21}, {16, s21}, {8, s1}, {10, fixed_lt(2, 0)}}};
    for (const auto& [n, rule] : minors) {
      if (!axis_gate(n, area)) continue;
      run.buy(n, area, infantry_buy(rule));
      run.buy(n, area, axis_air(n));
    }
    if (axis_gate(vichy, area)) {
      for (const purchase& p : {replacement_buy(), infantry_buy(fixed_lt(2, 2)), axis_armor(vichy), axis_air(vichy),
                                fleet_buy()}) {
        run.buy(vichy, area, p);
      }
    }
  }
}

// Same order as for the Allies, ba before na and then defence, but without the tests for
// permission and enemy ground strength.
void axis_postures(build_run& run) {
  for (int e = 1; e <= run.count; ++e) {
    const int area = run.list[static_cast<std::size_t>(e)].area;
    if (area < 1 || area >= nation_count) continue;
    count_goal_forces(2, area, run.swept, 0);
    ai_goal& g = run.goal(area);
    const force_level& l = run.level(area);
    const int enemy_air = (*run.enemy)[static_cast<std::size_t>(area)].air;
    if (attack_posture(g, l.ba, enemy_air)) {
      g.posture = 4;
    } else if (attack_posture(g, l.na, enemy_air)) {
      g.posture = 3;
    }
    set_defence_posture(g, l);
  }
}

// Runs the seven passes for one key. The minimum defence pass stands apart because, with key 1,
// mark_area_units is called for the whole ranking right after it, before any attack unit is
// assigned. That happens once per plan, so key 1 must be run before key 0.
template <std::size_t n>
void run_passes(build_run& run, int key, void (*const (&passes)[n])(build_run&, int), int side) {
  passes[0](run, key);
  if (key == 1) {
    for (int e = 1; e <= run.count; ++e) mark_area_units(side, run.list[static_cast<std::size_t>(e)].area);
  }
  for (std::size_t i = 1; i < n; ++i) passes[i](run, key);
}

}  // namespace

// Copies the figures, so planning uses up the copies and leaves the nation records alone.
// Conquered majors get a budget of 0. Budgets exist for nations 1 to 6, the air and naval
// allowances for all.
void build_accounts::take_accounts() {
  for (int n = 1; n <= 6; ++n) {
    budget[static_cast<std::size_t>(n)] = conquered(n) ? 0 : spendable_brps(n);
    planned[static_cast<std::size_t>(n)] = 0;
  }
  for (int n = 0; n < nation_count; ++n) {
    air[static_cast<std::size_t>(n)] = nation_table[static_cast<std::size_t>(n)].air_left;
    naval[static_cast<std::size_t>(n)] = nation_table[static_cast<std::size_t>(n)].naval_left;
  }
}

// Britain pays for the Free French, and Germany for every Axis nation but Italy. Other Allied
// minors come back as themselves and are turned away by the range test in buy.
int build_accounts::payer(int n) const {
  if (side == 1) return n == free_french ? britain : n;
  return n == italy ? italy : germany;
}

// Marks one counter per round until a limit is met, and returns the factors marked. Spending and
// limits belong to the payer, while the air and naval allowances belong to the nation whose
// counter it is. Without a sum there is no target to stop at.
int build_accounts::buy(int nation, int goal, const build_purchase& p, int* sum, int target) {
  const int pay = payer(nation);
  if (pay < 1 || pay > 6 || nation < 0 || nation >= nation_count) return 0;
  std::int32_t& s = planned[static_cast<std::size_t>(pay)];
  const std::int32_t b = budget[static_cast<std::size_t>(pay)];
  std::int32_t& cap = ai_spending_limit[static_cast<std::size_t>(pay)];
  std::int32_t& air_left = air[static_cast<std::size_t>(nation)];
  std::int32_t& naval_left = naval[static_cast<std::size_t>(nation)];
  int total = 0;
  for (;;) {
    if (sum != nullptr && *sum >= target) break;
    // The limit only has to be above zero before a counter is marked: with 1 left, a counter
    // costing 3 is still taken, the limit falls to -2 and the next round stops.
    if (cap <= 0) break;
    // A strict rule must leave something over. With a budget of 10, 8 planned and a guard of 2,
    // the strict test stops while the other goes on and may spend exactly 10.
    if (p.rule.strict ? s + p.rule.guard >= b : s + p.rule.guard > b) break;
    if (p.uses == build_allowance::air && air_left <= 0) break;
    if (p.uses == build_allowance::naval && naval_left < 9) break;
    // Takes the first size whose need still fits the budget and falls back to the last. With needs
    // of 3 and 2 and 2 BRPs left, the second size is asked for.
    int size = p.rule.last;
    if (p.rule.first != 0 && s + p.rule.first_need <= b) {
      size = p.rule.first;
    } else if (p.rule.second != 0 && s + p.rule.second_need <= b) {
      size = p.rule.second;
    }
    // A zero means no counter was marked, and it ends the loop. Otherwise the charge and the
    // tallies go by the returned number, not by the size asked for.
    int m = mark_pool_unit(nation, goal, p.cls, side, size);
    if (m == 0) break;
    if (p.cls == 5) m = 9;  // a fleet: nine naval factors at 27 BRPs
    if (sum != nullptr) *sum += m;
    cap -= p.cost * m;
    s += p.cost * m;
    // A goal outside the nation range is booked to entry 0, so the index stays within the table.
    tally_of(goals_of(side)[static_cast<std::size_t>(goal >= 0 && goal < nation_count ? goal : 0)], p.into) += m;
    // Air is counted in counters, one per purchase, but fleets in factors, nine per purchase.
    if (p.uses == build_allowance::air) air_left -= 1;
    if (p.uses == build_allowance::naval) naval_left -= 9;
    total += m;
  }
  return total;
}

// The fixed fleets must come after start(), which resets the planned spending, and before the
// passes. Final purchases follow both keys so that they get only what the goals left, and the
// postures then judge the finished forces.
void run_allied_build_passes(const enemy_forces& enemy, const force_levels& levels) {
  build_run run;
  run.side = 1;
  run.enemy = &enemy;
  run.levels = &levels;
  run.start();
  allied_fixed_fleets(run);
  static void (*const passes[])(build_run&, int) = {
      assign_allied_min_defence, assign_allied_attack_units, buy_allied_md_infantry, buy_allied_nd_infantry,
      buy_allied_attack_units,   plan_allied_attack_builds,  plan_allied_defence_builds};
  run_passes(run, 1, passes, 1);
  run_passes(run, 0, passes, 1);
  allied_final_purchases(run);
  allied_postures(run);
  count_stray_units(0, 0, 50, 0, 39, 1, run.swept, 0);
}

void run_axis_build_passes(const enemy_forces& enemy, const force_levels& levels) {
  build_run run;
  run.side = 2;
  run.enemy = &enemy;
  run.levels = &levels;
  run.start();
  // In scenario 3, German units of classes 2 and 4 are offered to Germany's own minimum defence
  // before any goal can claim them.
  if (scenario == 3) {
    const int target = levels[5].md[slot_infantry];
    allocate_from_mops(2, 5, target, germany, 2);
    allocate_from_mops(2, 5, target, germany, 4);
  }
  static void (*const passes[])(build_run&, int) = {
      assign_axis_min_defence, assign_axis_attack_units, buy_axis_md_infantry, buy_axis_nd_infantry,
      buy_axis_attack_units,   plan_axis_attack_builds,  plan_axis_defence_builds};
  run_passes(run, 1, passes, 2);
  run_passes(run, 0, passes, 2);
  axis_final_purchases(run);
  axis_postures(run);
  count_stray_units(0, 0, 50, 0, 39, 2, run.swept, 0);
}

// Hands Italian air units outside North Africa to Germany and takes those inside it back for
// Italy. Only nation is rewritten; nationality stays, which lets a later plan switch a unit back.
// Nothing changes unless the low four bits of the relation are 2 and both powers are unconquered.
void set_italian_air_control() {
  const nation_record& de = nation_table[germany];
  if ((de.relations[italy] & 0x0F) != 2 || conquered(germany) || conquered(italy)) return;
  for (int c = 1; c <= 50; ++c) {
    for (int r = 0; r <= 39; ++r) {
      for (unit_node* u = hex_map[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].units; u != nullptr;
           u = u->next) {
        if (u->kind != kind_air || u->nationality != italy) continue;
        u->nation = static_cast<std::uint8_t>(is_north_africa_hex(c, r) != 0 ? italy : germany);
      }
    }
  }
}

// The order matters: priorities give the ranking, old goals and marks are removed, then the enemy
// count yields the force levels the passes aim at.
void plan_allied_builds() {
  update_allied_priorities();
  clear_unit_goals(1);
  clear_allied_plan();
  // place_ai_builds offers marked counters for building, so a mark left from an earlier plan would
  // be placed as if this plan had chosen it.
  clear_pool_goal_marks();
  enemy_forces enemy{};
  report_allied_enemy_forces(enemy);
  count_sea_zone_factors();
  force_levels levels{};
  compute_allied_force_levels(enemy, levels);
  run_allied_build_passes(enemy, levels);
  report_allied_immediate_goals();
}

void plan_axis_builds() {
  update_axis_priorities();
  clear_unit_goals(2);
  clear_axis_plan();
  clear_pool_goal_marks();
  // Stands before the enemy count and the passes, so that air units have their controlling nation
  // settled before any are committed or counted for a goal.
  set_italian_air_control();
  enemy_forces enemy{};
  report_axis_enemy_forces(enemy);
  count_sea_zone_factors();
  force_levels levels{};
  compute_axis_force_levels(enemy, levels);
  run_axis_build_passes(enemy, levels);
  report_axis_immediate_goals();
}

}  // namespace game
