// The Axis turn plan: front options, declarations of war, commitments and goal postures.
#include "ai/strategy/axis_turn_plan.h"

#include "ai/operations/messages.h"
#include "ai/operations/movement_queries.h"
#include "ai/operations/sea_zones.h"
#include "ai/strategy/allied_turn_plan.h"
#include "ai/strategy/area_queries.h"
#include "ai/strategy/areas.h"
#include "ai/strategy/commitment.h"
#include "ai/strategy/goals.h"
#include "ai/operations/input.h"
#include "combat/land_combat.h"
#include "play/unit_ops.h"
#include "ai/strategy/spending_limits.h"
#include "ai/strategy/state.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/turn_end.h"
#include "ui/event_loop.h"

namespace game {

namespace {

// Builds the Axis plan for one turn: units are assigned to ranked goal areas, goals get a posture,
// and declarations of war and front options are chosen within each major's budget. The turn
// planner clears the old plan, measures enemy forces, derives force levels from them and then runs
// the passes over the goals. The passes work through shared state: the goal tallies, the front
// options, the spending limits and one budget object passed by reference, so what one pass spends
// or assigns is gone for the next. Some scenarios start from fixed preset goals instead. The
// finished plan is later turned into clicks for declarations and front options.
constexpr int side = 2;
constexpr int france = 1;
constexpr int britain = 2;
constexpr int ussr = 4;
constexpr int germany = 5;
constexpr int italy = 6;
constexpr int vichy = 40;
constexpr int east = 0;
constexpr int west = 1;
constexpr int med = 2;
constexpr int offensive = 1;
constexpr int pass = 2;
// The array order is the order in which these minors are offered to a goal, so changing it changes
// which units are used first.
constexpr int axis_minors[] = {10, 8, 16, 12};

const nation_record& nation_of(int n) { return nation_table[static_cast<std::size_t>(n)]; }
bool conquered(int n) { return nation_of(n).status == status_conquered; }
// Returns a reference into the shared goal table without a range check; for_goals filters out bad
// areas before its callbacks get here.
ai_goal& goal(int area) { return axis_goals[static_cast<std::size_t>(area)]; }
std::int32_t& option(int nation, int front) { return ai_front_options[nation][front]; }
bool may_operate(int nation, int area) { return may_operate_in_nation(nation, area) != 0; }
int controller_at(int col, int row) { return hex_controller(hex_map[col][row]); }

// Lowers the planner's budget and the global spending limit together. The attack tests read both,
// so charging just one would let them disagree.
void spend(axis_budgets& b, int major, int amount) {
  b.brps[static_cast<std::size_t>(major)] -= amount;
  ai_spending_limit[static_cast<std::size_t>(major)] -= amount;
}

// Marks a front as passed but leaves an offensive already chosen, and paid for, in place.
void pass_unless_offensive(int major, int front) {
  if (option(major, front) != offensive) option(major, front) = pass;
}

// The participants that may serve in the area, by kind.
bool own_minor_serves(int area) { return ai_alignment(area) == 7 && may_operate(area, area); }
// Vichy units count as available only while Vichy itself controls hex (12, 17), whatever the goal
// area is.
bool vichy_serves(int area) { return controller_at(12, 17) == vichy && may_operate(vichy, area); }
bool minor_serves(int minor, int area) {
  const int a = ai_alignment(minor);
  return (a == 2 || a == 7) && may_operate(minor, area);
}
bool major_serves(int major, int area) { return !conquered(major) && may_operate(major, area); }

// Records which major takes part in an attack and what that attack would newly cost it. The
// accessors treat any nation other than Germany as Italy, so pass one of those two.
struct participation {
  bool german = false;
  bool italian = false;
  std::int32_t german_cost = 0;
  std::int32_t italian_cost = 0;
  bool& in(int major) { return major == germany ? german : italian; }
  std::int32_t& cost(int major) { return major == germany ? german_cost : italian_cost; }
};

int budget(const axis_budgets& b, int major) { return b.brps[static_cast<std::size_t>(major)]; }

// Italy may open the West: France stands, Italy is at war with it, the Axis holds the
// Riviera hexes and the goal of area 40 is defended at least.
bool italian_west_condition(const axis_budgets& b) {
  // The posture of goal 40 is the one set so far this turn, so the answer can change from false to
  // true as the passes proceed.
  return !conquered(france) && budget(b, italy) >= 15 && ai_at_war(italy, france) &&
         goal(40).posture >= 2 && ai_alignment(controller_at(15, 19)) == 2 &&
         ai_alignment(controller_at(15, 20)) == 2;
}

// The fronts value must name exactly one front. Any other value gives -1, which matches no branch
// in the cost and offensive code, so no front is charged or opened.
int front_index(int fronts) {
  switch (fronts) {
    case 1: return west;
    case 2: return east;
    case 4: return med;
    default: return -1;
  }
}

bool winter() { return russian_winter == 1; }

// Fills a goal towards its first md level, offering units in a fixed order: the area's own minor,
// Vichy, the listed minors, Italy, and Germany last. Class 3 is offered only for goals of kind 0,
// and before class 1.
void md_pass(int area, const force_level& l) {
  const int target = l.md[0];
  const bool defend = goal(area).kind == 0;
  if (own_minor_serves(area)) allocate_from_mops(side, area, target, area, 1);
  if (vichy_serves(area)) {
    if (defend) allocate_from_mops(side, area, target, vichy, 3);
    allocate_from_mops(side, area, target, vichy, 1);
  }
  for (int minor : axis_minors) {
    if (minor_serves(minor, area)) allocate_from_mops(side, area, target, minor, 1);
  }
  for (int major : {italy, germany}) {
    if (!major_serves(major, area)) continue;
    if (defend) allocate_from_mops(side, area, target, major, 3);
    allocate_from_mops(side, area, target, major, 1);
  }
}

// Assigns defenders in two rounds, first units near the goal up to nd[2], then further classes up
// to a combined target, and finally decides whether the goal counts as defended.
void defence_pass(int area, const force_level& l) {
  ai_goal& g = goal(area);
  const bool defend = g.kind == 0;
  if (own_minor_serves(area)) allocate_near_goal(side, area, l.nd[2], area);
  if (vichy_serves(area)) allocate_near_goal(side, area, l.nd[2], vichy);
  for (int minor : axis_minors) {
    if (minor_serves(minor, area)) allocate_near_goal(side, area, l.nd[2], minor);
  }
  for (int major : {italy, germany}) {
    if (major_serves(major, area)) allocate_near_goal(side, area, l.nd[2], major);
  }
  // Air and armour already on the goal are added to the required nd[0]. With nd[0] 10, air 4 and
  // armour 3 the target is 17. It is computed once, after the first round, so gains in the second
  // round do not move it.
  const int target = g.air + l.nd[0] + g.armor;
  const auto classes = [&](int nation, std::initializer_list<int> list) {
    for (int c : list) allocate_from_iops(side, area, target, nation, c);
  };
  if (own_minor_serves(area)) classes(area, {1, 2, 0});
  if (vichy_serves(area)) {
    if (defend) classes(vichy, {3});
    classes(vichy, {1, 2, 0});
  }
  for (int minor : axis_minors) {
    if (minor_serves(minor, area)) classes(minor, {1, 0});
  }
  for (int major : {italy, germany}) {
    if (!major_serves(major, area)) continue;
    if (defend) classes(major, {3});
    classes(major, {1, 2, 0});
  }
  // Posture 2 needs nd[0] to be met and md[0] to be strictly exceeded. With both at 6, a total of
  // 6 is not enough but 7 is.
  const int s = g.infantry + g.armor + g.replacement + g.air;
  if (l.nd[0] > 0 && l.nd[0] <= s && l.md[0] < s) g.posture = 2;
}

// The declaring major: Germany first, else Italy; 0 when neither needs or may declare.
int declaring_major(const participation& p, int target) {
  // At most one major declares for a goal. If both would need to, Germany is returned and Italy
  // gets no declaration from this call.
  if (p.german && !ai_at_war(germany, target) && get_side(germany) != get_side(target)) {
    return germany;
  }
  if (p.italian && !ai_at_war(italy, target) && get_side(italy) != get_side(target)) return italy;
  return 0;
}

int declaration_cost(int major, int target) {
  if (major == germany) return target == ussr ? 35 : 10;
  return target == france || target == britain || target == ussr ? 35 : 10;
}

// The offensive costs of the key hex's front (East never in Russian winter).
void offensive_costs(participation& p, int front, int target) {
  // Charges 15 for each participant that has not yet opened this front and may attack the target.
  // A front already on the offensive adds nothing, so several goals on it share one payment.
  const auto add = [&](int major) {
    if (option(major, front) != offensive && p.in(major) && ai_may_attack_nation(major, target) != 0) {
      p.cost(major) += 15;
    }
  };
  if (front == west || front == med) {
    add(germany);
    add(italy);
  } else if (front == east && !winter()) {
    add(germany);
  }
}

// (c), (e) and (f) of the attack tests.
bool attack_allowed(const ai_goal& g, const participation& p, const axis_budgets& b, int enemy_air) {
  // Refuses an attack whose air surplus is too large for its ground force. With air 12 against 3
  // the surplus gives 9 / 3 = 3, so 3 ground factors are refused and 4 pass. Division truncates,
  // so air 11 gives 2 and 3 factors pass.
  if ((g.air - enemy_air) / 3 >= g.airborne + g.infantry + g.armor) return false;
  for (int major : {germany, italy}) {
    const int cost = major == germany ? p.german_cost : p.italian_cost;
    // An exhausted spending limit blocks the attack only if that major would have to pay; a free
    // attack on an open front still goes ahead.
    if (ai_spending_limit[static_cast<std::size_t>(major)] <= 0 && cost != 0) return false;
    if (cost > budget(b, major)) return false;
  }
  return true;
}

// Opens the front for participating majors that may attack, charging 15 each time an option turns
// offensive. The checks for an existing offensive prevent a second charge when another goal on the
// same front gets here. The partner's option is settled too, so it is not left undecided.
void plan_offensives(int front, participation& p, axis_budgets& b, int target) {
  const auto may_attack = [target](int major) { return ai_may_attack_nation(major, target) != 0; };
  if (front == west) {
    if (option(germany, west) != offensive && p.german && may_attack(germany)) {
      option(germany, west) = offensive;
      spend(b, germany, 15);
      if (option(italy, west) != offensive) {
        // Italy joins a German offensive in the West if it meets its own condition, even when it
        // has no units on this goal.
        if (italian_west_condition(b)) {
          option(italy, west) = offensive;
          spend(b, italy, 15);
        } else {
          option(italy, west) = pass;
        }
      }
    }
    if (option(italy, west) != offensive && p.italian && may_attack(italy) &&
        italian_west_condition(b) && budget(b, italy) > 14) {
      if (option(germany, west) != offensive) {
        // An Italian offensive draws Germany in when Germany can pay. With 14 left Germany passes,
        // while Italy still opens the front.
        if (budget(b, germany) < 15) {
          option(germany, west) = pass;
        } else {
          option(germany, west) = offensive;
          spend(b, germany, 15);
        }
      }
      option(italy, west) = offensive;
      spend(b, italy, 15);
    }
  } else if (front == east) {
    if (option(germany, east) != offensive && !winter() && p.german && may_attack(germany)) {
      option(germany, east) = offensive;
      spend(b, germany, 15);
    }
  } else if (front == med) {
    if (option(germany, med) != offensive && p.german && may_attack(germany)) {
      option(germany, med) = offensive;
      pass_unless_offensive(italy, med);
      spend(b, germany, 15);
    }
    if (option(italy, med) != offensive && p.italian && may_attack(italy)) {
      option(italy, med) = offensive;
      pass_unless_offensive(germany, med);
      spend(b, italy, 15);
    }
  }
}

// Gives the goal's units back and zeroes the matching tallies, so that later goals can use the
// units and later tests do not count them here. The naval and replacement figures are left as they
// are.
void release_goal(int area) {
  release_goal_units(side, area);
  ai_goal& g = goal(area);
  g.infantry = 0;
  g.armor = 0;
  g.airborne = 0;
  g.air = 0;
}

int attack_tally(const ai_goal& g) { return g.air + g.infantry + g.armor + g.airborne; }

// Gathers an attack force in the order air, armour, infantry, noting which majors contribute, then
// prices the attack and sets the posture. Later targets include what earlier steps placed, so the
// order of the steps matters. The passes that run before this one may already have put units on
// the goal.
void attack_pass(int area, const enemy_force& enemy, const force_level& l, axis_budgets& b,
                 bool top_goal) {
  ai_goal& g = goal(area);
  participation p;
  // Strength added by Vichy or the minors counts as German participation, so Germany bears the
  // costs of an attack they join.
  const auto minors_then_germany = [&](int sum_before, int sum_after) {
    if (sum_after > sum_before) p.german = true;
  };
  // Air and airborne.
  if (vichy_serves(area)) allocate_near_goal_class(side, area, l.ba[2], vichy, 0);
  for (int minor : axis_minors) {
    if (minor_serves(minor, area)) allocate_near_goal_class(side, area, l.ba[2], minor, 0);
  }
  // Tests the total rather than a rise, so air assigned by an earlier pass also makes Germany a
  // participant.
  if (g.air > 0) p.german = true;
  // Both majors are offered class 4 before either is offered class 0, with Italy first each time.
  // A major takes part only if its own call raised the air tally.
  for (const auto& [major, c] : {std::pair{italy, 4}, {germany, 4}, {italy, 0}, {germany, 0}}) {
    if (!major_serves(major, area)) continue;
    const int before = g.air;
    allocate_near_goal_class(side, area, l.ba[2], major, c);
    if (g.air > before) p.in(major) = true;
  }
  // Armour.
  const int armor_target = l.ba[1] + g.air;
  int before = g.air + g.armor;
  if (vichy_serves(area)) {
    for (int c : {2, 0}) allocate_from_iops_aops(side, area, armor_target, vichy, c);
  }
  for (int minor : axis_minors) {
    if (minor_serves(minor, area)) allocate_from_iops_aops(side, area, armor_target, minor, 0);
  }
  minors_then_germany(before, g.air + g.armor);
  for (int major : {italy, germany}) {
    if (!major_serves(major, area)) continue;
    before = g.air + g.armor;
    for (int c : {2, 0}) allocate_from_iops_aops(side, area, armor_target, major, c);
    if (g.air + g.armor > before) p.in(major) = true;
  }
  // Infantry.
  const int infantry_target = l.ba[0] + g.armor;
  before = g.infantry + g.armor;
  if (vichy_serves(area)) {
    for (int c : {1, 2}) allocate_with_ships(side, area, infantry_target, vichy, c);
  }
  for (int minor : axis_minors) {
    if (minor_serves(minor, area)) allocate_with_ships(side, area, infantry_target, minor, 1);
  }
  minors_then_germany(before, g.infantry + g.armor);
  for (int major : {italy, germany}) {
    if (!major_serves(major, area)) continue;
    before = g.infantry + g.armor;
    for (int c : {1, 2}) allocate_with_ships(side, area, infantry_target, major, c);
    if (g.infantry + g.armor > before) p.in(major) = true;
  }
  // A fleet on the goal makes its owner a participant even if none of its units were added above.
  if (goal_has_fleet(area, side, germany) != 0) p.german = true;
  if (goal_has_fleet(area, side, italy) != 0) p.italian = true;
  // Costs.
  const int target = get_effective_nation(area);
  const int declarer = declaring_major(p, target);
  // The declaration is priced before the affordability test, together with the offensive. A German
  // attack on nation 4 with both due costs 35 + 15 = 50, so a budget of 49 refuses it.
  if (declarer != 0) p.cost(declarer) += declaration_cost(declarer, target);
  const int front = front_index(get_target_hex_fronts(area));
  offensive_costs(p, front, target);
  // When nd[0] and md[0] are equal and not zero, no attack is allowed; zero defence does not block
  // one.
  const bool defence_differs = l.nd[0] != l.md[0] || l.nd[0] == 0;
  const bool allowed = defence_differs && attack_allowed(g, p, b, enemy.air);
  // Commits the attack: the declaration is planned and paid first, then the offensives draw on
  // what remains.
  const auto attack = [&](int posture) {
    g.posture = posture;
    if (declarer != 0) {
      plan_dow(side, declarer, target);
      ++b.dows;
      spend(b, declarer, declaration_cost(declarer, target));
    }
    plan_offensives(front, p, b, target);
  };
  // The higher ba requirement is tried first and gives posture 4; if it fails, the na requirement
  // can still give posture 3. Both compare the sum of the three levels with the combined tally, so
  // a surplus of one kind covers a shortage of another.
  if (l.ba[0] + l.ba[1] + l.ba[2] <= attack_tally(g) && allowed) {
    attack(4);
  } else if (l.na[0] + l.na[1] + l.na[2] <= attack_tally(g) && allowed) {
    attack(3);
  }
  // A force too weak or not allowed to attack may still be enough to hold, which gives posture 2.
  // An attack posture is not overwritten.
  if (l.nd[0] > 0 && l.nd[0] + l.nd[2] <= attack_tally(g) && g.posture != 4 && g.posture != 3) {
    g.posture = 2;
  }
  // A goal that reached no posture gives up its units if there is no nd[0] requirement or it has
  // no ground force, for example air alone.
  if ((l.nd[0] == 0 || g.infantry + g.armor + g.airborne == 0) && g.posture == 0) {
    release_goal(area);
  }
  // The top goal may open its front while still at posture 2, before its force is strong enough
  // for an attack posture.
  if (top_goal) {
    int col = 0;
    int row = 0;
    ai_target_hex(area, col, row);
    // The map bounds are checked first because the control lookup below indexes the map directly;
    // ready stays false for a hex outside it.
    const bool on_map = col >= 0 && col < map_cols && row >= 0 && row < map_rows;
    bool ready = on_map && (ai_at_war(germany, target) || !p.german) &&
                 (ai_at_war(italy, target) || !p.italian) && g.posture == 2;
    // Each participant must have a positive spending limit and at least 15 in its budget, the
    // price of one offensive.
    for (int major : {germany, italy}) {
      if (p.in(major) && (ai_spending_limit[static_cast<std::size_t>(major)] <= 0 ||
                          budget(b, major) <= 14)) {
        ready = false;
      }
    }
    if (ready && has_hostile_neighbour_rev(controller_at(col, row), col, row, 1, area) != 0) {
      plan_offensives(front, p, b, target);
    }
  }
}

// Judges a goal again after the passes have finished assigning units, and can only raise its
// posture. It plans no declaration of war; it can open fronts.
void reevaluate(int area, const enemy_force& enemy, const force_level& l, axis_budgets& b) {
  ai_goal& g = goal(area);
  if (l.nd[0] == 0 && g.posture == 0) return;
  major_flags flags;
  // Participants are taken from the units now on the goal, since the record kept during the attack
  // pass no longer exists.
  count_goal_forces(side, area, flags, 0);
  participation p;
  p.german = flags.germany != 0;
  p.italian = flags.italy != 0;
  const int target = get_effective_nation(area);
  const int front = front_index(get_target_hex_fronts(area));
  offensive_costs(p, front, target);
  // Stricter than the attack pass: enemy ground strength must be at least 7, and the first ba or
  // na level must be above zero.
  const bool allowed = enemy.ground > 6 && attack_allowed(g, p, b, enemy.air);
  if (l.ba[0] + l.ba[1] + l.ba[2] <= attack_tally(g) && l.ba[0] > 0 && allowed && g.posture != 4) {
    g.posture = 4;
    plan_offensives(front, p, b, target);
  } else if (l.na[0] + l.na[1] + l.na[2] <= attack_tally(g) && l.na[0] > 0 && allowed &&
             g.posture != 4 && g.posture != 3) {
    g.posture = 3;
    plan_offensives(front, p, b, target);
  }
  const int s = g.infantry + g.armor + g.replacement + g.airborne + g.air;
  if (l.nd[0] > 0 && l.nd[0] + l.nd[2] <= s && l.md[0] < s && g.posture != 4 && g.posture != 3) {
    g.posture = 2;
  }
  // Any force left on a goal without a posture gives it posture 1, so a goal with strength does
  // not end at 0.
  if (s > 0 && g.posture == 0) g.posture = 1;
}

// Walks the ranked goals that pass the filter, top first; the action gets the list entry.
template <typename filter, typename action>
void for_goals(filter keep, action act) {
  // The ranking is taken once before the walk, so actions do not reorder it, but the filter is
  // tested as each goal is reached. Entries count from 1.
  ranked_list list{};
  const int count = ranked_goal(side, list);
  for (int e = 1; e <= count; ++e) {
    const ranked_entry& r = list[static_cast<std::size_t>(e)];
    // Skips area 0 and values beyond the nation table, which protects the unchecked lookups in the
    // filters and actions.
    if (r.area < 1 || r.area >= nation_count || !keep(r.area)) continue;
    animate_turn_indicator();
    act(r.area, e);
  }
}

bool first_call(int area) { return goal(area).first_call == 1; }
bool conquer(int area) { return goal(area).kind == 1; }

// Applies fixed moves before any goal is processed, so these claims on the budget come first and
// goals must manage with the rest.
void opening_rules(const force_levels& levels, axis_budgets& b) {
  // The Italian declaration on France.
  std::int32_t ground = 0;
  std::int32_t air = 0;
  add_axis_enemy_forces(40, ground, air);
  // The 35 matches declaration_cost for Italy against France. Starting from 40, Italy keeps 5 and
  // cannot pay for an offensive this turn.
  if ((controller_at(15, 12) == britain || ground < 21) && budget(b, italy) >= 35 &&
      !conquered(france) && !ai_at_war(italy, france)) {
    plan_dow(side, italy, france);
    ++b.dows;
    spend(b, italy, 35);
  }
  // Germany lost.
  if (goal(5).kind == 1 && budget(b, germany) > 14) {
    // Written without looking at the current option, which works because the options were
    // initialised just before.
    option(germany, west) = offensive;
    option(italy, west) = pass;
    spend(b, germany, 15);
  }
  // Italy lost.
  if (goal(6).kind == 1 && get_side(controller_at(18, 24)) == 1 && budget(b, italy) > 14) {
    option(italy, med) = offensive;
    // Sees Germany's budget after the step above. From 29, a western offensive leaves 14, so
    // Germany passes in the Mediterranean.
    if (budget(b, germany) < 15) {
      option(germany, med) = pass;
    } else {
      option(germany, med) = offensive;
      spend(b, germany, 15);
    }
    spend(b, italy, 15);
  }
  if (scenario == 3) {
    const int target = levels[5].md[0];
    allocate_from_mops(side, 5, target, germany, 2);
    allocate_from_mops(side, 5, target, germany, 4);
  }
  if (turn_number == 9 && ai_alignment(12) == 0 && ai_alignment(16) == 0) {
    // Raises the tallies directly; these lines assign no units.
    goal(39).infantry += 13;
    goal(39).air += 2;
  }
}

// Preset rows are filled by position, so reordering these fields would silently change the meaning
// of both preset tables.
struct preset_row {
  int area, posture, infantry, armor, air, naval, airborne;
};

// Clears the plan first, so goals missing from the rows keep their cleared state. The front
// options are set last because the clearing comes before them.
void apply_preset(std::initializer_list<preset_row> rows) {
  clear_axis_plan();
  for (const preset_row& r : rows) {
    ai_goal& g = goal(r.area);
    g.posture = r.posture;
    g.infantry = r.infantry;
    g.armor = r.armor;
    g.air = r.air;
    g.naval = r.naval;
    g.airborne = r.airborne;
  }
  option(germany, east) = 1;
  option(germany, west) = 3;
  option(germany, med) = 3;
  option(italy, east) = 2;
  option(italy, west) = 2;
  option(italy, med) = 3;
}

}  // namespace

void plan_axis_opening() {
  show_ai_message(26);
  count_sea_zone_factors();
  // The presets apply only for these two kinds of Axis player; the message and the sea zone count
  // above happen regardless.
  if (axis_ai_kind != 1 && axis_ai_kind != 3) return;
  if (scenario == 1 || scenario == 4) {
    break_up_air_units(2);
    preset_axis_goals_1939();
    report_axis_immediate_goals();
  } else if (scenario == 2) {
    break_up_air_units(2);
    preset_axis_goals_1942();
    report_axis_immediate_goals();
  } else if (scenario == 3) {
    // Scenario 3 has no preset goals, so its plan comes from the ordinary turn planner.
    break_up_air_units(2);
  }
}

void plan_axis_turn() {
  // On these turns the preset goals must stand; going on would clear them.
  if (((scenario == 1 || scenario == 4) && turn_number == 2) || (scenario == 2 && turn_number == 12)) {
    return;
  }
  show_ai_message(32);
  // Unit assignments and goal tallies are cleared together, so that no unit stays tied to a goal
  // that no longer counts it.
  clear_unit_goals(side);
  clear_axis_plan();
  enemy_forces enemy{};
  report_axis_enemy_forces(enemy);
  count_sea_zone_factors();
  force_levels levels{};
  compute_axis_force_levels(enemy, levels);
  plan_axis_forces(enemy, levels);
  report_axis_immediate_goals();
}

void clear_axis_plan() { clear_turn_plan(side); }

void preset_axis_goals_1939() {
  // The first row gives area 15 posture 3 with 9 infantry, 16 armour and 20 air, an attack tally
  // of 45.
  apply_preset({{15, 3, 9, 16, 20, 0, 0},
                {10, 1, 3, 0, 0, 0, 0},
                {1, 1, 12, 0, 0, 0, 0},
                {5, 1, 0, 0, 0, 18, 0},
                {6, 2, 2, 2, 10, 36, 0},
                {29, 2, 9, 0, 0, 0, 0},
                {35, 1, 1, 0, 0, 0, 0}});
}

void preset_axis_goals_1942() {
  apply_preset({{4, 4, 31, 0, 23, 0, 0},
                {42, 4, 30, 28, 0, 0, 0},
                {41, 4, 30, 0, 0, 0, 0},
                {20, 1, 3, 0, 1, 0, 0},
                {14, 1, 3, 0, 0, 9, 0},
                {12, 1, 1, 0, 0, 0, 0},
                {10, 1, 2, 0, 0, 0, 0},
                {16, 1, 3, 0, 0, 0, 0},
                {11, 2, 7, 0, 0, 0, 0},
                {8, 1, 3, 0, 0, 0, 0},
                {6, 2, 11, 0, 10, 54, 0},
                {29, 2, 11, 8, 0, 0, 2},
                {35, 1, 1, 0, 0, 0, 0}});
}

// Sets up budgets and options, then serves the first-call goals before the others. Minimum forces
// are placed for each first-call goal before conquests and then defences take more units.
void plan_axis_forces(const enemy_forces& enemy, const force_levels& levels) {
  axis_budgets b;
  for (int m : {germany, italy}) {
    // A conquered major gets a budget of 0, so any attack that would cost it something is refused.
    b.brps[static_cast<std::size_t>(m)] = conquered(m) ? 0 : spendable_brps(m);
  }
  // Must precede the opening rules, which write front options that this would otherwise reset.
  init_ai_front_options();
  opening_rules(levels, b);
  const auto lv = [&levels](int a) -> const force_level& { return levels[static_cast<std::size_t>(a)]; };
  const auto en = [&enemy](int a) -> const enemy_force& { return enemy[static_cast<std::size_t>(a)]; };
  for_goals(first_call, [&](int a, int) { md_pass(a, lv(a)); });
  // The flag follows the rank in the full list, not among the filtered goals. If the top entry is
  // not a first-call conquest, no goal gets the early offensive.
  for_goals([](int a) { return first_call(a) && conquer(a); },
            [&](int a, int entry) { attack_pass(a, en(a), lv(a), b, entry == 1); });
  for_goals([](int a) { return first_call(a) && !conquer(a); },
            [&](int a, int) { defence_pass(a, lv(a)); });
  plan_axis_forces_rest(enemy, levels, b);
}

// Serves the remaining goals with what units and budget are left. Here defence comes before
// attack, and conquest goals go through the defence pass too.
void plan_axis_forces_rest(const enemy_forces& enemy, const force_levels& levels, axis_budgets& b) {
  const auto lv = [&levels](int a) -> const force_level& { return levels[static_cast<std::size_t>(a)]; };
  const auto en = [&enemy](int a) -> const enemy_force& { return enemy[static_cast<std::size_t>(a)]; };
  const auto rest = [](int a) { return !first_call(a); };
  for_goals(rest, [&](int a, int) { md_pass(a, lv(a)); });
  for_goals(rest, [&](int a, int) { defence_pass(a, lv(a)); });
  for_goals([&](int a) { return rest(a) && conquer(a); },
            [&](int a, int) { attack_pass(a, en(a), lv(a), b, false); });
  // Runs over the whole list, first-call goals included, once assignments are finished.
  for_goals([](int) { return true; }, [&](int a, int) { reevaluate(a, en(a), lv(a), b); });
  major_flags flags;
  count_stray_units(0, 0, 50, 0, 39, side, flags, 0);
}

void execute_axis_dows() {
  for (const dow_entry& e : axis_dow_plan) {
    // A zero declarer ends the list, so entries must be stored without gaps.
    if (e.declarer == 0) break;
    post_declaration_clicks(e.declarer, e.target);
  }
}

void answer_axis_front_options(int nation) {
  // An out-of-range nation posts nothing and is stopped before it can index the options table.
  if (nation < 0 || nation >= nation_count) return;
  post_front_option_clicks(option(nation, east), option(nation, west), option(nation, med));
}

void report_axis_immediate_goals() { report_immediate_goals(side); }

}  // namespace game
