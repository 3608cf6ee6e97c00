// The Axis priority list: the strategy, the opening list and the rebuild of every update.
#include "ai/operations/messages.h"
#include "ai/strategy/axis_strategy.h"
#include "ai/strategy/area_queries.h"
#include "ai/strategy/areas.h"
#include "ai/strategy/goals.h"
#include "ai/strategy/priorities.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"
#include "platform/platform.h"
#include "play/victory.h"
#include "play/year_start.h"

namespace game {

namespace {

// Keeps the ranked list of Axis goals, where rank 1 is the top and rank 0 means unlisted. A
// strategy is chosen from the scenario, the turn and the state of the map; each update then clears
// the list, loads the preset for that strategy and lets a chain of rules move, insert, remove or
// change goals. All of them work on the shared axis_goals table and axis_strategy, so the strategy
// must be settled before an update. The rules run in a fixed order, and a later one can undo the
// placing done by an earlier one.
constexpr int axis = 2;

constexpr preset_goal axis_list_a[] = {
      {15, 1, 1}, {9, 1, 1}, {21, 1, 1}, {7, 1, 1}, {13, 1, 1}, {1, 1, 1}, {10, 0, 1}, {16, 0, 1},
      {5, 0, 1}, {6, 0, 1}, {30, 1, 1}, {35, 0, 0}};
// The same order as axis_list_a with area 20 put in front; update_axis_priorities picks between
// the two by one hex.
constexpr preset_goal axis_list_b[] = {
      {20, 1, 1}, {15, 1, 1}, {9, 1, 1}, {21, 1, 1}, {7, 1, 1}, {13, 1, 1}, {1, 1, 1}, {10, 0, 1},
      {16, 0, 1}, {5, 0, 1}, {6, 0, 1}, {30, 1, 1}, {35, 0, 0}};
constexpr preset_goal axis_list_c[] = {
      {6, 0, 1}, {1, 0, 1}, {4, 1, 1}, {39, 0, 1}, {15, 0, 1}, {5, 0, 1}, {16, 0, 1}, {40, 0, 1},
      {12, 0, 1}, {10, 0, 1}, {20, 0, 1}, {30, 1, 1}, {7, 0, 0}, {11, 0, 0}, {8, 0, 1}, {9, 0, 0},
      {13, 0, 0}, {35, 0, 0}, {21, 0, 0}, {28, 0, 0}, {37, 0, 0}, {38, 0, 0}};
constexpr preset_goal axis_list_d[] = {
      {39, 0, 1}, {15, 0, 1}, {5, 0, 1}, {1, 0, 1}, {6, 0, 1}, {41, 0, 1}, {42, 0, 1}, {40, 0, 1},
      {30, 1, 1}, {36, 0, 1}, {16, 0, 1}, {25, 0, 1}, {10, 0, 1}, {12, 0, 1}, {8, 0, 1}, {2, 0, 1},
      {20, 0, 1}, {11, 0, 0}, {7, 0, 0}, {4, 0, 0}, {13, 0, 0}, {9, 0, 0}, {34, 0, 0}, {21, 0, 0},
      {35, 0, 0}, {31, 0, 0}, {32, 0, 0}, {33, 0, 0}, {28, 0, 0}, {37, 0, 0}, {38, 0, 0}, {26, 0, 0},
      {23, 0, 0}};
constexpr preset_goal axis_list_e[] = {
      {1, 0, 1}, {39, 1, 1}, {4, 1, 1}, {30, 1, 1}, {31, 1, 0}, {32, 1, 0}, {34, 1, 0}, {26, 1, 0},
      {5, 0, 1}, {6, 0, 1}, {10, 0, 1}, {16, 0, 1}, {12, 0, 1}, {8, 0, 1}, {40, 0, 1}, {23, 1, 0},
      {33, 0, 0}, {28, 0, 0}, {37, 0, 0}, {38, 0, 0}, {15, 0, 0}, {7, 0, 0}, {13, 0, 0}, {9, 0, 0},
      {35, 0, 0}, {21, 0, 0}};
constexpr preset_goal axis_list_f[] = {
      {2, 1, 1}, {30, 1, 1}, {31, 1, 0}, {32, 1, 0}, {34, 1, 0}, {23, 1, 0}, {33, 0, 0}, {28, 0, 0},
      {37, 0, 0}, {38, 0, 0}, {5, 0, 1}, {6, 0, 1}, {1, 0, 0}, {10, 0, 1}, {16, 0, 1}, {40, 0, 1},
      {15, 0, 0}, {7, 0, 0}, {13, 0, 0}, {9, 0, 0}, {35, 0, 0}, {21, 0, 0}};
constexpr preset_goal axis_list_g[] = {
      {20, 1, 1}, {39, 1, 1}, {4, 1, 1}, {30, 1, 1}, {1, 0, 1}, {31, 1, 0}, {32, 1, 0}, {34, 1, 0},
      {26, 1, 0}, {23, 1, 0}, {33, 0, 0}, {6, 0, 1}, {16, 0, 1}, {5, 0, 1}, {10, 0, 1}, {40, 0, 1},
      {28, 0, 0}, {37, 0, 0}, {38, 0, 0}, {15, 0, 0}, {12, 0, 0}, {8, 0, 0}, {9, 0, 0}, {7, 0, 0},
      {13, 0, 0}, {21, 0, 0}, {35, 0, 0}};
constexpr preset_goal axis_list_h[] = {
      {15, 1, 1}, {39, 1, 1}, {3, 1, 1}, {41, 1, 1}, {42, 1, 1}, {4, 1, 1}, {5, 0, 1}, {6, 0, 1},
      {1, 1, 1}, {30, 1, 1}, {36, 1, 1}, {16, 0, 1}, {12, 0, 0}, {7, 1, 0}, {20, 1, 0}, {34, 1, 0},
      {11, 1, 0}, {40, 0, 1}, {25, 1, 1}, {10, 0, 1}, {8, 0, 0}, {13, 0, 0}, {9, 0, 0}, {26, 1, 0},
      {31, 1, 0}, {32, 1, 0}, {33, 0, 0}, {28, 0, 0}, {37, 0, 0}, {38, 0, 0}, {21, 0, 0}, {35, 0, 0},
      {23, 1, 0}};

// The length is deduced from the array, so a preset can grow or shrink without a count to keep in
// step.
template <std::size_t n>
void preset(const preset_goal (&list)[n]) {
  apply_preset(axis, list, static_cast<int>(n));
}

// No range check is made here, so callers must pass an area from 0 to nation_count - 1.
ai_goal& goal(int area) { return axis_goals[static_cast<std::size_t>(area)]; }
bool listed(int area) { return goal(area).rank > 0; }
int allied_in(int area) { return sum_side_ground_in_area(area, 1); }
int axis_in(int area) { return sum_side_ground_in_area(area, 2); }
int side_of(int area) { return get_area_side(area); }

int controller_at(int col, int row) {
  if (!is_map_position(col, row)) return 0;
  return hex_controller(hex_map[col][row]);
}

// Only these kinds have their goal list built here; kind 6 takes part in the choice of strategy
// alone.
bool kind_plays() { return axis_ai_kind == 1 || axis_ai_kind == 3; }

void show_strategy_message() {
  switch (axis_strategy) {
    case 1: show_ai_message(93); break;
    case 2: show_ai_message(94); break;
    case 3: show_ai_message(90); break;
    case 5: show_ai_message(91); break;
    case 6: show_ai_message(92); break;
    default: break;
  }
}

// The opening strategy by scenario: kinds 1 and 3, or kind 6 (which keeps the campaign's).
bool choose_by_scenario(bool kind6) {
  // A false result leaves axis_strategy as it was, and both callers then show no strategy message.
  switch (scenario) {
    case 1: axis_strategy = kind6 ? 2 : 5; return true;
    case 2: axis_strategy = 1; return true;
    case 3: axis_strategy = 3; return true;
    case 4:
      if (kind6) return false;
      axis_strategy = 5;
      return true;
    default: return false;
  }
}

// The first Axis player turn: its opening list and plan stand.
bool axis_first_turn() {
  return ((scenario == 1 || scenario == 4) && turn_number == 2) || (scenario == 2 && turn_number == 12);
}

// The goal moves to the top as a Conquer goal planned in the first pass.
void to_top_conquer(int area) {
  // The list call comes first, so the kind and first_call set after it stand whatever the move
  // left in them.
  move_goal_to_top(axis, area);
  goal(area).kind = 1;
  goal(area).first_call = 1;
}

void raise_conquer(int area) {
  raise_or_insert_goal(axis, area);
  goal(area).kind = 1;
  goal(area).first_call = 1;
}

// Taking over first_call puts the goal in the same planning pass as the one it is placed above.
void place_above_copying_first_call(int area, int other) {
  place_goal_above(axis, area, other);
  goal(area).first_call = goal(other).first_call;
}

}  // namespace

void choose_axis_strategy() {
  show_ai_message(24);
  bool chosen = false;
  if (kind_plays()) {
    chosen = choose_by_scenario(false);
  } else if (axis_ai_kind == 6) {
    chosen = choose_by_scenario(true);
  }
  if (chosen) show_strategy_message();
}

void rechoose_axis_strategy() {
  // The opening choice must survive its first turn, so nothing is reconsidered and no message
  // appears.
  if (axis_first_turn()) return;
  show_ai_message(30);
  if (axis_ai_kind == 6) {
    if (choose_by_scenario(true)) show_strategy_message();
    return;
  }
  if (!kind_plays()) return;
  switch (scenario) {
    case 1:
      if (ai_conquered(1)) {
        axis_strategy = 6;
        show_ai_message(92);
      } else {
        // The strategy is not assigned on this path; message 91 is the one that belongs to
        // strategy 5, the opening choice for kinds 1 and 3 here.
        show_ai_message(91);
      }
      return;
    case 2: axis_strategy = 1; break;
    case 3: axis_strategy = 3; break;
    case 4: {
      // Later tests overwrite earlier ones; none applying keeps the last strategy.
      if (ai_conquered(2)) axis_strategy = 6;
      if (ai_conquered(1)) axis_strategy = 6;
      const bool leningrad = ai_alignment(controller_at(29, 3)) == 1;
      const bool moscow = ai_alignment(controller_at(34, 7)) == 1;
      // Before turn 16 both hexes must be Allied and the transfer made; from turn 16 one Allied
      // hex is enough.
      if (siberian_transfer != 0 && leningrad && moscow) axis_strategy = ai_conquered(2) ? 3 : 2;
      if ((leningrad || moscow) && turn_number >= 16) axis_strategy = ai_conquered(2) ? 3 : 2;
      if (ai_conquered(4)) axis_strategy = 5;
      if (turn_number >= 20) axis_strategy = 3;
      break;
    }
    default: break;
  }
  show_strategy_message();
}

void init_axis_priorities() {
  show_ai_message(25);
  // The ranks are cleared before the kind is tested, so a kind without a list here is left with no
  // ranked goals. update_axis_priorities tests first and leaves such a list untouched.
  clear_goal_ranks(axis);
  if (!kind_plays()) return;
  switch (scenario) {
    case 1:
    case 4: preset(axis_list_a); break;
    case 2:
      preset(axis_list_c);
      rule_axis_ussr_area();
      break;
    case 3:
      preset(axis_list_d);
      promote_lost_axis_goals();
      break;
    default: break;
  }
  rule_axis_vichy_area();
  check_goal_ranks(axis);
  report_axis_priorities();
}

void update_axis_priorities() {
  show_ai_message(31);
  if (!kind_plays()) return;
  clear_goal_ranks(axis);
  switch (axis_strategy) {
    case 1: preset(axis_list_c); break;
    case 2: preset(axis_list_h); break;
    case 3:
      preset(axis_list_d);
      rule_axis_swap_15_39();
      rule_axis_area36_bottom();
      rule_axis_ussr_fallen();
      break;
    case 5:
      // Strategy 5 has four presets: war between 4 and 5 decides first, then whether area 1 is
      // still Allied, and only then who controls hex (13, 14).
      if (ai_at_war(4, 5)) {
        preset(axis_list_e);
      } else if (side_of(1) == 1) {
        if (get_side(controller_at(13, 14)) == 2) {
          preset(axis_list_b);
        } else {
          preset(axis_list_a);
        }
      } else {
        preset(axis_list_f);
      }
      break;
    case 6: preset(axis_list_g); break;
    default: break;
  }
  append_axis_minor_areas();
  // Won goals become Defend goals before lost ones are looked for. The first step needs side 2 and
  // the second side 0 or 1, so a goal demoted in the loop is not promoted again in the same
  // update.
  demote_won_axis_goals();
  promote_lost_axis_goals();
  rule_axis_ussr_area();
  rule_axis_vichy_area();
  rule_axis_area15();
  rule_axis_area12();
  rule_axis_area8();
  if (side_of(1) == 1 && axis_strategy == 5) {
    drop_conquered_axis_area(7);
    drop_conquered_axis_area(13);
    drop_conquered_axis_area(21);
    rule_axis_area20();
    rule_axis_area30();
  }
  // Inserted before the home rules so that a threatened home area can still be moved above it.
  if (!ai_conquered(4) && scenario == 1 && turn_number > 11) insert_goal_at_top(axis, 3, 1, 1);
  // Each of these four rules may claim the top, so the last to act wins: if both homes are
  // threatened, 6 ends above 5, unless the hex rule then lifts 5 over it.
  rule_axis_home_threat(5);
  rule_axis_home_threat(6);
  rule_axis_area6_early();
  rule_axis_area5_hex();
  end_if_germany_falls();
  check_goal_ranks(axis);
  report_axis_priorities();
}

void report_axis_priorities() { report_priorities(axis); }

void append_axis_minor_areas() {
  for (int a = 1; a < nation_count; ++a) {
    if (!listed(a) && ai_alignment(a) == 7) append_goal_at_bottom(axis, a, 0, 1);
  }
}

// Walks from the bottom rank up. With five goals and rank 4 moved to the bottom, the old fifth
// goal slides to rank 4, so r stays and that goal is looked at once more before rank 3.
void demote_won_axis_goals() {
  // A moved goal becomes a Defend goal, which stops it qualifying again; the bound only
  // guards a broken list.
  int r = axis_goal_count;
  for (int guard = 0; r >= 1 && guard < nation_count * nation_count; ++guard) {
    // Area 0 means that no goal has this rank, and the walk steps over the gap.
    int area = 0;
    for (int a = 1; a < nation_count && area == 0; ++a) {
      if (goal(a).rank == r) area = a;
    }
    bool qualifies = area != 0 && !(area == 3 && side_of(3) == 0);
    // An area with more Allied than Axis factors is not yet won, even when its side is 2; area 15
    // is exempt while ussr_may_declare is 0.
    if (qualifies && allied_in(area) > axis_in(area) && !(area == 15 && ussr_may_declare == 0)) {
      qualifies = false;
    }
    qualifies = qualifies && side_of(area) == 2 && goal(area).kind == 1 &&
                (area != 30 || side_of(29) == 2);
    if (!qualifies) {
      --r;
      continue;
    }
    // Strategy 1 keeps the goal at its rank and changes only the kind. Nothing slides into rank r,
    // so the walk must step up by itself.
    if (axis_strategy == 1) {
      goal(area).kind = 0;
      --r;
    } else {
      move_goal_to_bottom(axis, area);
      goal(area).kind = 0;
      goal(area).first_call = 0;
      // Rank r now holds the goal that was below: examine it again.
    }
  }
  // With both 30 and 29 Allied, AI kind 1 gives up area 30 as a conquest; this is the one demotion
  // here that does not need side 2.
  if (side_of(30) == 1 && side_of(29) == 1 && goal(30).kind == 1 && axis_ai_kind == 1) {
    move_goal_to_bottom(axis, 30);
    goal(30).kind = 0;
    goal(30).first_call = 0;
  }
}

// Looks at Defend goals whose area is now Allied or neutral. Strategies 1 and 3 write them off to
// the bottom, while the others make them Conquer goals at their present rank, so a goal at rank 6
// stays at 6.
void promote_lost_axis_goals() {
  for (int a = 1; a < nation_count; ++a) {
    if (a == 3 && side_of(3) == 0) continue;
    // Under these two strategies an Allied area 1 keeps its place instead of being sent to the
    // bottom.
    if (a == 1 && side_of(1) == 1 && (axis_strategy == 1 || axis_strategy == 3)) continue;
    if (!listed(a) || goal(a).kind != 0) continue;
    const int s = side_of(a);
    if (s != 1 && s != 0) continue;
    if (axis_strategy == 1 || axis_strategy == 3) {
      move_goal_to_bottom(axis, a);
      goal(a).kind = 0;
      goal(a).first_call = 0;
    } else {
      goal(a).kind = 1;
    }
  }
}

void rule_axis_ussr_area() {
  // Every condition must hold: 99 factors can count as weak but 100 cannot, and equal strength in
  // area 4 is not enough.
  const bool weak_ussr = sum_nation_factors(4) < 100 &&
                         get_side(nation_table[39].controller) == 2 && allied_in(4) < axis_in(4) &&
                         !ai_conquered(4) && ai_at_war(4, 5);
  if (weak_ussr || (scenario == 2 && turn_number == 12)) {
    raise_conquer(4);
    // A hex already on the Axis side needs no goal of its own, so only the missing ones are
    // raised.
    if (get_side(controller_at(29, 3)) != 2) raise_conquer(41);
    if (get_side(controller_at(34, 7)) != 2) raise_conquer(42);
  }
  if (ai_conquered(4)) place_above_copying_first_call(4, 5);
}

// The three steps build on each other. If hex (12, 17) is not held by 40 and the status is not 4,
// a listed goal is taken out and at once put back by the second step, which renews its place. If
// 40 holds the hex and has no controller, the last step removes the goal even when it was only
// just inserted.
void rule_axis_vichy_area() {
  if (controller_at(12, 17) != 40 && nation_table[40].status != 4 && listed(40)) {
    remove_goal(axis, 40);
  }
  if (!listed(40)) insert_goal_below(axis, 40, 1);
  if (controller_at(12, 17) == 40 && nation_table[40].controller == 0 && listed(40)) {
    remove_goal(axis, 40);
  }
}

void rule_axis_area15() {
  if (ussr_may_declare != 0) return;
  if (side_of(1) == 1 && side_of(15) == 2) place_above_copying_first_call(15, 10);
}

namespace {

// Areas 12 and 8: a minor the Soviet Union is not at war with is planned just above area 10.
void rule_axis_soviet_neighbour(int area, int partner_area) {
  if (ussr_may_declare != 0) return;
  if (side_of(1) != 1 || side_of(partner_area) != 1 || ai_at_war(4, area) || ai_conquered(area)) {
    return;
  }
  // The goal must be in the list before it can be placed relative to area 10.
  if (!listed(area)) append_goal_at_bottom(axis, area, 0, 0);
  place_above_copying_first_call(area, 10);
}

}  // namespace

void rule_axis_area12() { rule_axis_soviet_neighbour(12, 20); }

void rule_axis_area8() { rule_axis_soviet_neighbour(8, 19); }

// The area stays listed: it only sinks to the bottom and loses its place in the first pass.
void drop_conquered_axis_area(int area) {
  if (!ai_conquered(area)) return;
  move_goal_to_bottom(axis, area);
  goal(area).first_call = 0;
}

void rule_axis_area20() {
  // This asks for the side of nation 20 through get_side, not for the area's side as the computer
  // sees it; a war with 2 serves equally.
  if (get_side(20) != 1 && !ai_at_war(20, 2)) return;
  if (!listed(20)) append_goal_at_bottom(axis, 20, ai_conquered(20) ? 1 : 0, 0);
  place_above_copying_first_call(20, 5);
}

void rule_axis_area30() {
  if (turn_number == 2) return;
  const int allied = allied_in(30);
  if (get_side(29) == 1 || get_side(30) != 1 || allied >= axis_in(30) || allied >= 8) return;
  // Fewer Allied factors give a higher place: 3 against 5 Axis puts the goal above area 1, 5
  // against 9 puts it above area 40, and 8 or more leaves it where it is.
  place_goal_above(axis, 30, allied < 4 ? 1 : 40);
}

void rule_axis_home_threat(int major) {
  if (ai_conquered(major)) return;
  int col = -1;
  int row = -1;
  ai_target_hex(major, col, row);
  bool threatened = is_map_position(col, row) && is_valid_hex(col, row) != 0 &&
                    get_side(controller_at(col, row)) == 1;
  // The Allies need only a little over a quarter of the Axis strength. With 10 Axis factors the
  // limit is 5, so 3 Allied factors (6) are a threat and 2 (4) are not; with none on either side
  // the test fails.
  if (2 * allied_in(major) > axis_in(major) / 2) threatened = true;
  if (threatened) to_top_conquer(major);
}

void rule_axis_area6_early() {
  if (side_of(6) == 1 && turn_number < 16) to_top_conquer(6);
}

void rule_axis_area5_hex() {
  // Any alignment but 2 at the hex counts, so a neutral controller raises the goal as well as an
  // Allied one.
  if (!ai_conquered(5) && ai_alignment(controller_at(20, 11)) != 2) to_top_conquer(5);
}

void end_if_germany_falls() {
  if (!ai_conquered(5) || turn_number >= 20) return;
  // Germany has fallen early: the Allies' decisive victory ends the program normally.
  show_game_over(0);
  // The screen and memory are released here because the program ends inside the update; the rank
  // check and report that follow the call in update_axis_priorities are then not reached.
  data_hooks.restore_video_mode();
  free_all_game_data();
  data_hooks.free_screen_buffers();
  platform::console_print("Exiting Ironvale...\n");
  platform::process_exit(0);
}

void rule_axis_swap_15_39() {
  if (allied_in(39) > axis_in(39)) swap_goal_ranks(axis, 15, 39);
  // A single Allied factor in area 5 is enough. Unlike to_top_conquer, this leaves the goal's kind
  // and pass alone.
  if (allied_in(5) > 0) move_goal_to_top(axis, 5);
}

void rule_axis_area36_bottom() {
  if (side_of(30) != 1) return;
  move_goal_to_bottom(axis, 36);
  goal(36).first_call = 0;
}

void rule_axis_ussr_fallen() {
  if (!ai_conquered(4)) return;
  const int r42 = goal(42).rank;
  // Makes room for 41 and 42 at the top. With 41 at rank 6 and 42 at 7, ranks 1 to 5 become 3 to 7
  // and ranks from 8 on stay, so no rank is doubled or missing. This relies on 41 standing
  // directly above 42, as it does in axis_list_d.
  for (int a = 1; a < nation_count; ++a) {
    const int r = goal(a).rank;
    if (r > 0 && r < r42) goal(a).rank = r + 2;
  }
  goal(41).rank = 2;
  goal(42).rank = 1;
  goal(41).first_call = 0;
  goal(42).first_call = 0;
}

}  // namespace game
