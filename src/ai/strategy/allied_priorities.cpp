// The Allied priority list: the strategy, the opening list and the rebuild of every update.
#include "ai/operations/messages.h"
#include "ai/strategy/allied_strategy.h"
#include "ai/strategy/area_queries.h"
#include "ai/strategy/areas.h"
#include "ai/strategy/goals.h"
#include "ai/strategy/priorities.h"
#include "data/geometry.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/war.h"
#include "play/year_start.h"

namespace game {

namespace {

// Chooses the Allied strategy number and turns it into a ranked list of goal areas held in the
// shared allied_goals table. An update clears the ranks, loads one preset list picked by strategy
// and turn, then runs a chain of rules that add, move, retype or drop goals by who holds an area
// and the ground strength in it. The order of the rules matters, since a later one can place its
// goal above an earlier one's or remove it. The turn planner reads the result, where kind 1 marks
// an area to conquer and kind 0 one to defend.
constexpr int allies = 1;

// Serves strategy 1 before turn 12 and the opening of scenarios 1 and 4. Areas 5, 6 and 21 are
// absent, which leaves the Italy and Germany rules free to insert them.
constexpr preset_goal allied_list_a[] = {
      {1, 0, 1}, {2, 0, 1}, {17, 0, 1}, {19, 0, 1}, {39, 1, 1}, {16, 1, 1}, {10, 1, 1}, {36, 0, 1},
      {30, 1, 1}, {41, 0, 1}, {42, 0, 1}, {3, 0, 1}, {4, 0, 1}, {25, 0, 1}, {34, 0, 0}, {31, 0, 0},
      {32, 0, 0}, {28, 0, 0}, {37, 0, 0}, {38, 0, 0}, {33, 0, 0}, {23, 0, 0}};
// Opens scenario 2 and serves strategy 2 from turn 12 on.
constexpr preset_goal allied_list_b[] = {
      {30, 1, 1}, {17, 0, 1}, {19, 0, 1}, {6, 1, 1}, {36, 0, 1}, {1, 0, 1}, {39, 1, 1}, {15, 0, 1},
      {4, 0, 1}, {16, 1, 1}, {12, 1, 1}, {8, 1, 1}, {20, 0, 1}, {41, 0, 1}, {10, 1, 1}, {5, 1, 1},
      {11, 0, 1}, {42, 0, 1}, {3, 1, 1}, {2, 0, 1}, {25, 0, 1}, {40, 1, 0}, {18, 0, 0}, {7, 0, 0},
      {9, 0, 0}, {13, 0, 0}, {26, 0, 0}, {21, 0, 0}, {22, 0, 0}, {24, 0, 0}, {34, 0, 0}, {38, 0, 0},
      {37, 0, 0}, {28, 0, 0}, {31, 0, 0}, {32, 0, 0}, {33, 0, 0}, {23, 0, 0}, {35, 1, 0}, {27, 0, 0}};
constexpr preset_goal allied_list_c[] = {
      {1, 0, 1}, {6, 1, 1}, {39, 1, 1}, {15, 0, 1}, {5, 1, 1}, {17, 0, 1}, {19, 0, 1}, {11, 0, 1},
      {16, 1, 1}, {20, 0, 1}, {10, 1, 1}, {12, 1, 1}, {8, 1, 1}, {4, 0, 1}, {41, 0, 1}, {2, 0, 1},
      {25, 0, 1}, {30, 1, 1}, {36, 0, 1}, {40, 1, 0}, {18, 0, 0}, {7, 0, 0}, {9, 0, 0}, {13, 0, 0},
      {26, 0, 0}, {21, 0, 0}, {22, 0, 0}, {24, 0, 0}, {34, 0, 0}, {38, 0, 0}, {37, 0, 0}, {28, 0, 0},
      {31, 0, 0}, {32, 0, 0}, {33, 0, 0}, {23, 0, 0}, {35, 1, 0}, {27, 0, 0}};
// Takes over from list a under strategy 1 once turn 12 is reached.
constexpr preset_goal allied_list_d[] = {
      {4, 0, 1}, {19, 0, 1}, {41, 0, 1}, {42, 0, 1}, {3, 0, 1}, {1, 0, 1}, {2, 0, 1}, {25, 0, 1},
      {17, 0, 1}, {30, 1, 1}, {39, 1, 1}, {10, 1, 1}, {16, 1, 1}, {36, 0, 1}, {34, 0, 0}, {31, 0, 0},
      {32, 0, 0}, {28, 0, 0}, {37, 0, 0}, {38, 0, 0}, {33, 0, 0}, {23, 0, 0}};
constexpr preset_goal allied_list_e[] = {
      {15, 0, 1}, {39, 1, 1}, {16, 1, 1}, {10, 1, 1}, {12, 1, 1}, {8, 1, 1}, {5, 1, 1}, {1, 0, 1},
      {4, 0, 1}, {41, 0, 1}, {42, 0, 1}, {3, 0, 1}, {2, 0, 1}, {25, 0, 1}, {30, 1, 1}, {36, 0, 1},
      {6, 1, 1}, {19, 0, 1}, {17, 0, 1}, {34, 0, 0}, {26, 0, 0}, {40, 1, 0}, {38, 0, 0}, {37, 0, 0},
      {28, 0, 0}, {31, 0, 0}, {32, 0, 0}, {18, 0, 0}, {20, 0, 0}, {11, 0, 0}, {9, 0, 0}, {7, 0, 0},
      {13, 0, 0}, {21, 0, 0}, {22, 0, 0}, {23, 0, 0}, {33, 0, 0}, {35, 1, 0}, {24, 0, 0}, {27, 0, 0}};

// The array length is deduced, so a list can grow or shrink without a separate count to keep in
// step.
template <std::size_t n>
void preset(const preset_goal (&list)[n]) {
  apply_preset(allies, list, static_cast<int>(n));
}

ai_goal& goal(int area) { return allied_goals[static_cast<std::size_t>(area)]; }
// Rank 0 means the area is not on the list; listed goals count from 1 at the top.
bool listed(int area) { return goal(area).rank > 0; }
int allied_in(int area) { return sum_side_ground_in_area(area, 1); }
int axis_in(int area) { return sum_side_ground_in_area(area, 2); }
int side_of(int area) { return get_area_side(area); }

// A position off the map gives 0, which keeps hex_map from being indexed out of range.
int controller_at(int col, int row) {
  if (!is_map_position(col, row)) return 0;
  return hex_controller(hex_map[col][row]);
}

// Kinds 1 and 3 use the full rules. Kind 6 takes its strategy from the scenario but gets no goal
// list, because both list builders return early for it.
bool kind_plays() { return allied_ai_kind == 1 || allied_ai_kind == 3; }

void show_strategy_message() {
  switch (allied_strategy) {
    case 1: show_ai_message(87); break;
    case 2: show_ai_message(88); break;
    case 4: show_ai_message(89); break;
    default: break;
  }
}

// The strategy of each scenario: the opening one, and kind 6's at every re-choice.
bool choose_by_scenario(bool campaign_too) {
  switch (scenario) {
    case 1: allied_strategy = 1; return true;
    case 2: allied_strategy = 2; return true;
    case 3: allied_strategy = 4; return true;
    case 4:
      // False leaves allied_strategy as it was, and the callers then show no strategy message.
      if (!campaign_too) return false;
      allied_strategy = 1;
      return true;
    default: return false;
  }
}

}  // namespace

void choose_allied_strategy() {
  show_ai_message(21);
  bool chosen = false;
  if (kind_plays()) {
    chosen = choose_by_scenario(true);
  } else if (allied_ai_kind == 6) {
    chosen = choose_by_scenario(false);
  }
  if (chosen) show_strategy_message();
}

void rechoose_allied_strategy() {
  show_ai_message(27);
  if (allied_ai_kind == 6) {
    if (choose_by_scenario(false)) show_strategy_message();
    return;
  }
  if (!kind_plays()) return;
  switch (scenario) {
    case 1: allied_strategy = 1; break;
    case 2: allied_strategy = turn_number >= 20 ? 4 : 2; break;
    case 3: allied_strategy = 4; break;
    case 4: {
      // Each test may overwrite the one before; none applying keeps the last strategy.
      if (ai_at_war(4, 5) && !ai_conquered(1)) allied_strategy = 2;
      // On turn 10, with 4 and 5 at war and area 1 unconquered, the strategy is first 2, but
      // Allied strength 8 against Axis 9 in area 2 then makes it 1. From turn 12 the result is 2
      // and from turn 20 it is 4, whatever these first tests found.
      if (ai_alignment(controller_at(4, 26)) == 2 || allied_in(2) < axis_in(2)) allied_strategy = 1;
      if (turn_number >= 12) allied_strategy = 2;
      if (turn_number >= 20) allied_strategy = 4;
      break;
    }
    default: break;
  }
  show_strategy_message();
}

void init_allied_priorities() {
  show_ai_message(22);
  // The ranks are cleared before the kind is tested, so a kind that does not play keeps no goals
  // from an earlier list.
  clear_goal_ranks(allies);
  if (!kind_plays()) return;
  switch (scenario) {
    case 1:
    case 4: preset(allied_list_a); break;
    case 2:
      preset(allied_list_b);
      promote_lost_allied_goals();
      rule_allied_ussr_defence();
      break;
    case 3:
      preset(allied_list_c);
      demote_won_allied_goals();
      promote_lost_allied_goals();
      break;
    default: break;
  }
  rule_allied_vichy_area();
  check_goal_ranks(allies);
  report_allied_priorities();
}

void update_allied_priorities() {
  show_ai_message(28);
  clear_goal_ranks(allies);
  if (!kind_plays()) return;
  switch (allied_strategy) {
    case 1:
      if (turn_number < 12) {
        preset(allied_list_a);
        rule_allied_drop_area16();
        rule_allied_drop_area10();
      } else {
        preset(allied_list_d);
      }
      break;
    case 2:
      if (turn_number < 12) {
        preset(allied_list_e);
      } else {
        preset(allied_list_b);
      }
      break;
    case 4:
      preset(allied_list_c);
      if (allied_in(39) > axis_in(39)) swap_goal_ranks(allies, 15, 39);
      break;
    default: break;
  }
  // Minor areas join before the demote and promote steps so that those steps judge them too.
  append_allied_minor_areas();
  demote_won_allied_goals();
  promote_lost_allied_goals();
  // From here to the defence of area 4, each rule that applies puts its goal on top of the earlier
  // ones. If they all apply and 5, 6 and 21 were unlisted, the list begins 4, 2, 1, 21, 5, 6.
  rule_allied_italy_goal();
  rule_allied_germany_goals();
  rule_allied_home_threat(1);
  rule_allied_home_threat(2);
  rule_allied_ussr_defence();
  // Held areas are added after the demote and promote steps, so they stay plain defence goals
  // below the ranked ones.
  append_allied_held_areas();
  rule_allied_vichy_area();
  // Runs after the other list rules because it may strip a whole group of areas, which an earlier
  // rule could otherwise have put back.
  rule_allied_med_front();
  check_goal_ranks(allies);
  report_allied_priorities();
}

void report_allied_priorities() { report_priorities(allies); }

void append_allied_minor_areas() {
  for (int a = 1; a < nation_count; ++a) {
    if (!listed(a) && ai_alignment(a) == 5) append_goal_at_bottom(allies, a, 0, 1);
  }
}

// Walks the list from the bottom up and retires goals the Allies already hold: side 1 with at
// least the Axis strength. With A B C D E and both B and D won, D moves down first and B after it,
// giving A C E D B.
void demote_won_allied_goals() {
  const std::array<int, 6> fixed_hex_areas = {3, 23, 25, 36, 41, 42};
  // A moved goal is marked 2, which stops it qualifying again; the bound only guards a
  // broken list.
  int r = allied_goal_count;
  for (int guard = 0; r >= 1 && guard < nation_count * nation_count; ++guard) {
    int area = 0;
    for (int a = 1; a < nation_count && area == 0; ++a) {
      if (goal(a).rank == r) area = a;
    }
    bool qualifies = false;
    if (area != 0 && !(area == 3 && side_of(3) == 0) && axis_in(area) <= allied_in(area) &&
        side_of(area) == 1) {
      const ai_goal& g = goal(area);
      if (g.kind == 1) {
        // Area 30 counts as won only when area 29 is on side 1 as well.
        qualifies = area != 30 || side_of(29) == 1;
      } else if (g.kind == 0) {
        bool fixed = false;
        for (int f : fixed_hex_areas) fixed = fixed || f == area;
        qualifies = !fixed && nation_table[static_cast<std::size_t>(area)].held_from_start == 0 &&
                    ai_conquered(area);
      }
    }
    if (!qualifies) {
      --r;
      continue;
    }
    // Strategy 1 leaves a won goal at its rank and merely turns it into a defence goal; the other
    // strategies also send it to the bottom and clear first_call.
    if (allied_strategy == 1) {
      goal(area).kind = 2;
      --r;
    } else {
      move_goal_to_bottom(allies, area);
      goal(area).kind = 2;
      goal(area).first_call = 0;
      // Rank r now holds the goal that was below: examine it again.
    }
  }
  // Kind 2 is a temporary mark of this function and must not outlive it, as the planner tests for
  // kinds 0 and 1.
  for (int a = 1; a < nation_count; ++a) {
    if (goal(a).kind == 2) goal(a).kind = 0;
  }
}

// Reconsiders defence goals whose area has changed hands. Looping by area number instead of rank
// means that moves and removals cannot make the loop skip a goal.
void promote_lost_allied_goals() {
  for (int a = 1; a < nation_count; ++a) {
    if (a == 3 && side_of(3) == 0) continue;
    if (!listed(a) || goal(a).kind != 0) continue;
    const int s = side_of(a);
    if (s == 2) {
      // Under strategy 1 a lost area sinks to the bottom and stays a defence goal; otherwise it
      // keeps its rank and becomes one to conquer.
      if (allied_strategy == 1) {
        move_goal_to_bottom(allies, a);
        goal(a).kind = 0;
        goal(a).first_call = 0;
      } else {
        goal(a).kind = 1;
      }
    } else if (s == 0) {
      remove_goal(allies, a);
    }
  }
}

void rule_allied_italy_goal() {
  if (ai_conquered(6) || listed(6)) return;
  const int axis = axis_in(6);
  // Axis strength blocks the goal only when it is above 6 and more than double the Allied. 11
  // against 5 blocks it, while 10 against 5 or 6 against 0 does not.
  if (axis > 2 * allied_in(6) && axis > 6) return;
  insert_goal_at_top(allies, 6, 1, 1);
}

void rule_allied_germany_goals() {
  // Exactly double the Allied strength still passes, so 10 Axis against 5 Allied lets the goal in.
  if (ai_conquered(5) || listed(5) || axis_in(5) > 2 * allied_in(5)) return;
  insert_goal_at_top(allies, 5, 1, 1);
  // Inserted after area 5, so area 21 ends up above it.
  if (!ai_conquered(21) && !listed(21)) insert_goal_at_top(allies, 21, 1, 1);
}

void rule_allied_home_threat(int major) {
  if (ai_conquered(major)) return;
  int col = -1;
  int row = -1;
  get_capital_hex(major, col, row);
  bool threatened = is_map_position(col, row) && is_valid_hex(col, row) != 0 &&
                    get_side(controller_at(col, row)) == 2;
  // Area 2 reacts to a small landing when it is well held: Axis strength 1 against Allied 16 is a
  // threat, but against 15 it is not unless another test applies.
  if (major == 2 && axis_in(2) > 0 && allied_in(2) > 15) threatened = true;
  if (axis_in(major) > allied_in(major)) threatened = true;
  if (!threatened) return;
  move_goal_to_top(allies, major);
  // Kind 1 on a home area is also what makes the planner consider its lost-France and lost-Britain
  // offensives.
  goal(major).kind = 1;
  goal(major).first_call = 1;
}

void rule_allied_ussr_defence() {
  // The strength test asks for at least three Axis to two Allied: 60 against 40 passes as 120 to
  // 120, while 59 against 40 stops the rule.
  if (factors_in_russia(4) >= 75 || 2 * axis_in(4) < 3 * allied_in(4) || ai_conquered(4) ||
      !ai_at_war(4, 5)) {
    return;
  }
  move_goal_to_top(allies, 4);
  goal(4).kind = 0;
  goal(4).first_call = 1;
}

void append_allied_held_areas() {
  for (int a = 1; a < nation_count; ++a) {
    if (listed(a) || a == 29) continue;
    if (side_of(a) == 1 || allied_in(a) > 0) append_goal_at_bottom(allies, a, 0, 0);
  }
}

void rule_allied_vichy_area() {
  // A listed area 40 stays on the list only while nation 40 controls this hex.
  if (controller_at(12, 17) != 40 && listed(40)) {
    remove_goal(allies, 40);
  } else if (!listed(40) && !ai_conquered(1)) {
    insert_goal_below(allies, 40, 1);
  }
}

void rule_allied_med_front() {
  if (turn_number == 2) goal(30).kind = 0;
  for (int a : {33, 31}) {
    if (axis_in(a) > allied_in(a) && goal(a).rank < goal(30).rank) {
      place_goal_below(allies, a, 30);
      goal(a).kind = 1;
      goal(a).first_call = 1;
    }
  }
  // Without Allied ground strength on the front with mask 4, none of these areas stays a goal,
  // whatever rank or kind it was given.
  if (sum_side_ground_in_fronts(4, 1) != 0) return;
  for (int a : {27, 35, 23, 33, 32, 31, 28, 37, 34, 26, 40, 11, 20, 8, 36, 6, 19, 17, 30}) {
    if (listed(a)) remove_goal(allies, a);
  }
}

void rule_allied_drop_area16() {
  // After turn 5 the area is also dropped if it is neither on side 1 nor at war with nation 4. The
  // ranks must come from the preset first, since the rule edits them.
  if (has_axis_garrison(16) != 0 ||
      (turn_number > 5 && side_of(16) != 1 && !ai_at_war(4, 16))) {
    remove_goal(allies, 16);
  } else if (ai_conquered(39)) {
    // In list a area 39 stands at rank 5 and area 16 at rank 6, so the swap puts 16 first once 39
    // is conquered.
    swap_goal_ranks(allies, 16, 39);
  }
}

void rule_allied_drop_area10() {
  // Has the same form as the rule for area 16, but the wait lasts until turn 8 and there is no
  // swap.
  if (has_axis_garrison(10) != 0 ||
      (turn_number > 7 && side_of(10) != 1 && !ai_at_war(4, 10))) {
    remove_goal(allies, 10);
  }
}

}  // namespace game
