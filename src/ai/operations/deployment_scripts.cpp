// The computer's opening deployments: each nation's fixed list of placements for the
// scenario, some groups chosen by tests of the situation, some spread along an area's line
// by the generic placer, with the computer's strategy set up at fixed points.
#include "ai/operations/deployment_scripts.h"

#include <array>
#include <span>

#include "ai/operations/front_lists.h"
#include "ai/operations/input.h"
#include "ai/operations/messages.h"
#include "ai/operations/setup_placement.h"
#include "ai/strategy/allied_turn_plan.h"
#include "ai/strategy/axis_turn_plan.h"
#include "ai/strategy/hex_lists.h"
#include "ai/strategy/priorities.h"
#include "data/hex_map.h"
#include "data/path_search.h"
#include "data/plans.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/setup.h"
#include "play/state.h"
#include "ui/event_loop.h"

namespace game {

namespace {

// Sets up the computer's forces nation by nation. Each ai_setup function branches on the scenario
// and, with one exception, on whether the computer plays that side, places its counters from fixed
// strings or along an area's line, and ends by posting Done even when nothing was placed. The
// strategy for a side is chosen in whichever nation's script the scenario assigns it to, so these
// scripts depend on one another. Where a script works through several goals, it sets
// setup_axis_goal, places a group and runs the posted events before it turns to the next goal.
bool allied_kind_plays() { return allied_ai_kind == 1 || allied_ai_kind == 3; }
bool axis_kind_plays() { return axis_ai_kind == 1 || axis_ai_kind == 3; }
bool opening_scenario() { return scenario == 1 || scenario == 4; }

// The goal is shared state that stays until the next call, so a group placed without its own call
// falls under the goal set last.
void goal(int area) { setup_axis_goal = area; }

// line(area, mode, slot, budget, list) for lists 1, 2 and 3 in turn on one budget.
void line_all_lists(int area, int mode, int slot, int* budget) {
  for (int list = 1; list <= 3; ++list) ai_place_units_on_line(area, mode, slot, budget, 2, list);
}

// The German group around Poland, chosen by the three path tests toward (25,13).
void german_polish_front() {
  std::array<std::int32_t, candidate_capacity> cols{};
  std::array<std::int32_t, candidate_capacity> rows{};
  int n = 0;
  clear_hex_list(cols.data(), rows.data(), n);
  get_front_hexes(cols.data(), rows.data(), 5, n);
  order_front_hexes(cols.data(), rows.data(), n, 2);
  const bool first = german_opening_path_test(25, 16, 25, 13, 6, cols.data(), rows.data(), n);
  bool second = false;
  bool third = false;
  if (first) {
    second = german_opening_path_test(25, 10, 25, 13, 4, cols.data(), rows.data(), n);
    // The same route as the first test with the limit cut from 6 to 3, so it asks whether the way
    // is short and not merely open.
    third = german_opening_path_test(25, 16, 25, 13, 3, cols.data(), rows.data(), n);
  }
  if (first && second && third) {
    place_counter_runs("5: Q32x2; 0: Q33; 5: K35x2; 0: K36x2");
  } else if (first && third) {
    place_counter_runs("5: Q30x2 Q31 Q32; 0: Q33x2 Q32");
  } else {
    place_counter_runs("5: K35 J37 J36x2; 0: J37 K36x2");
  }
}

// The driven scope lasts for the whole block and ends on return, before ai_setup_germany posts
// Done. Running the events before each new goal lets a group be handled while its own goal is
// still set.
void german_opening_block() {
  ai_driven_scope driven;
  plan_target_shortcut = 1;
  goal(10);
  place_counter_runs("0: D41");
  run_posted_events();
  goal(1);
  place_counter_runs("0: O26 P26 Q25x2");
  run_posted_events();
  goal(5);
  place_counter_runs("10: J30x2");
  run_posted_events();
  goal(15);
  place_counter_runs("17: N27 O32; 6: O32x10 K33x5 J36x5");
  // The placement rules read the phasing side during the set-up; the start of play sets it.
  phasing_side = 2;
  // Goal 15 still holds here, and no events are run between the group above and this one; the run
  // at the end of the block serves both.
  german_polish_front();
  plan_target_shortcut = 0;
  run_posted_events();
}

// The three budgets are declared once and passed by pointer through areas 41, 42 and 4. The order
// therefore matters: area 4 comes last and draws on what the other two have left, and it is the
// one area offered infantry and armour on all three lists.
void german_1942_block() {
  goal(4);
  place_counter_runs("10: K29x3; 0: L24 M23 N21 N20 LL18; 5: LL17");
  run_posted_events();
  int infantry = 23;
  int armour = 7;
  int air = 20;
  // Area 41 gets an infantry line, and becomes the goal, only while hex (29,3) holds fewer than 8
  // ground factors; 8 or more leaves the infantry budget whole for area 42. The air line for area
  // 41 is placed either way.
  if (ground_factors_unmarked(0, hex_map[29][3].units) < 8) {
    goal(41);
    ai_place_units_on_line(41, 1, 0, &infantry, 2, 1);
  }
  ai_place_units_on_line(41, 0, 6, &air, 2, 3);
  goal(42);
  ai_place_units_on_line(42, 1, 0, &infantry, 2, 1);
  ai_place_units_on_line(42, 2, 5, &armour, 2, 1);
  ai_place_units_on_line(42, 0, 6, &air, 2, 3);
  goal(4);
  for (int list = 1; list <= 3; ++list) {
    ai_place_units_on_line(4, 1, 0, &infantry, 2, list);
    ai_place_units_on_line(4, 2, 5, &armour, 2, list);
  }
  ai_place_units_on_line(4, 0, 6, &air, 2, 3);
}

}  // namespace

// Only the existence of a plan matters, so the chain that plan_ai_move returns is released at once
// and no unit is given it. `cols` and `rows` must both hold at least `count` entries.
bool german_opening_path_found(int col, int row, int col2, int row2, int within, const int* cols,
                               const int* rows, int count) {
  const std::span<const int> c(cols, static_cast<std::size_t>(count));
  const std::span<const int> r(rows, static_cast<std::size_t>(count));
  unit_plan* plan = plan_ai_move(5, 5, col, row, col2, row2, within, c, r, count, within);
  const bool found = plan != nullptr;
  free_plan_chain(plan);
  return found;
}

setup_path_test german_opening_path_test = german_opening_path_found;

// In scenarios 1 and 4 this script chooses the Allied strategy for the side, and does so before
// the test of who plays it. ai_setup_britain makes no choice of its own in those scenarios.
void ai_setup_france() {
  show_ai_message(1);
  if (opening_scenario()) {
    choose_allied_strategy();
    init_allied_priorities();
    if (allied_kind_plays()) {
      show_ai_message(11);
      place_counter_runs(
          "17: P20 Q20; 0: N23; 6: P20 Q20; 0: N24 O23 P23 Q23; 2: O24; 0: P24 Q24 T21 U20 V20; "
          "1: S21 T20; 7: M21 DD17; 0: DD17; 7: HH35; 0: HH35");
    }
  }
  post_done_unless_debug();
}

// The strategy is chosen here with no scenario test. In scenario 3 this is the one script that
// chooses it for the Allies, since the British branch for that scenario does not.
void ai_setup_united_states() {
  choose_allied_strategy();
  init_allied_priorities();
  show_ai_message(2);
  if (allied_kind_plays()) {
    show_ai_message(136);
    place_counter_runs(
        "0: K23x2 J25; 1: K25; 0: K21x2 K24x2 K25 L21 L23; 17: L23; 3: L22x2; 7: K24 K25 L22x2 L23; "
        "8: K24x2 L22x4 A17; 3: AA7x2");
  }
  post_done_unless_debug();
}

void ai_setup_britain() {
  show_ai_message(3);
  if (opening_scenario()) {
    if (allied_kind_plays()) {
      show_ai_message(12);
      place_counter_runs(
          "17: H23 G25; 0: L23 GG19; 2: GG19 KK33; 0: LL25; 2: MM30; 4: MM25; 5: NN24; 17: MM26; "
          "6: AA7 GG19 MM30x2; 9: L22x2; 10: L22 F26 AA7x2 GG19 LL31");
    }
  } else if (scenario == 2) {
    choose_allied_strategy();
    init_allied_priorities();
    if (allied_kind_plays()) {
      show_ai_message(139);
      place_counter_runs(
          "0: K23; 2: AA7; 0: GG19; 2: GG19; 4: KK24; 0: LL23 MM23 NN23; 4: MM26 LL26; 0: LL31; "
          "2: GG36; 9: GG19; 17: LL27; 9: LL27; 10: LL31x2 L22x3 AA7x3 GG19");
    }
  } else if (scenario == 3) {
    if (allied_kind_plays()) {
      show_ai_message(140);
      place_counter_runs(
          "3: B29 F26x2; 0: Z23x2 Z24x2 AA24 MM30x2; 2: LL31x2; 3: MM29 LL29; 2: II17; 3: GG19; "
          "4: AA25 AA24 AA23x2; 17: AA23 AA24; 9: AA23 AA24x2 AA25; 1: AA25; 10: K21x2 AA7x4 MM30x4");
    }
  }
  post_done_unless_debug();
}

void ai_setup_russia() {
  show_ai_message(4);
  if (allied_kind_plays()) {
    if (opening_scenario()) {
      show_ai_message(13);
      place_counter_runs(
          "2: D44 E43; 3: F42 H42; 2: H47; 5: H47; 3: I41 J41 K40; 9: L43; 3: L39 M38 N38 O37 O43; "
          "2: P37 Q37; 9: Q41; 5: R37; 17: S37; 5: S37; 3: T37 U48; 10: X43x3");
    } else if (scenario == 2) {
      show_ai_message(141);
      place_counter_runs(
          "3: C47; 1: D44x2; 5: D44x2; 3: D46 E46 F45; 5: F48; 3: G45; 2: G46 G47 H46x2 H47x2 I45; "
          "5: I46; 3: J45; 5: J46; 3: K45; 5: K47; 3: L45 M45 N45 O45 P45 Q44 R44 U41; 10: D44x3; "
          "9: F50; 17: I49; 9: I49");
    } else if (scenario == 3) {
      show_ai_message(142);
      place_counter_runs(
          "17: M41; 0: D44 E44 F44 G44 H43 I42 J42 K42 L41 M40 N40 O40 P40x2 P41 P42 Q42 R41 S40 T39; "
          "1: M41x2; 2: A47 B46 D44 G44 H43 I42 K42 L41 M40 N40; 3: H47x2 E44 F44 S40 T39; "
          "4: I43 J43 N41 O41; 5: I43 J42 J43 N41 O40 O41; 9: G46 L43 O43; 10: D44x2");
    }
    // The plan is made only when the computer plays the Allies, because this test sits inside that
    // branch.
    if (scenario >= 1 && scenario <= 4) {
      // The opening plan needs the counters on the map.
      run_posted_events();
      plan_allied_opening();
    }
  }
  post_done_unless_debug();
}

// The Axis strategy is chosen here in scenarios 1, 3 and 4; in scenario 2 ai_setup_italy chooses
// it. The opening plan is made here only for scenarios 1 and 4, before any German counter is
// placed; for scenarios 2 and 3 ai_setup_nation10 makes it.
void ai_setup_germany() {
  show_ai_message(5);
  if (opening_scenario()) {
    choose_axis_strategy();
    init_axis_priorities();
    plan_axis_opening();
    if (axis_kind_plays()) {
      show_ai_message(6);
      german_opening_block();
    }
  } else if (scenario == 2) {
    if (axis_kind_plays()) {
      show_ai_message(133);
      german_1942_block();
    }
  } else if (scenario == 3) {
    choose_axis_strategy();
    init_axis_priorities();
    if (axis_kind_plays()) {
      show_ai_message(134);
      place_counter_runs(
          "0: G40 H40 I40 M35 J40 K29 K30 K40 L39 L40 I41 H41 M38 N38 K41 J41 L24 M23; 5: M25; 1: L31; "
          "4: L31x2; 5: J36; 0: N19 N20 N21 U19 S30 W26x2 X23 X24 Y22 Y23; 5: O22 Q22 W24 Y22; "
          "0: V35 W33; 17: K37; 9: K37; 17: L36; 9: L36 P24 P35; 17: S35; 9: S35 V22; 10: K29x2");
    }
  }
  post_done_unless_debug();
}

void ai_setup_italy() {
  show_ai_message(7);
  if (opening_scenario()) {
    if (axis_kind_plays()) {
      show_ai_message(8);
      // The scope closes with this branch, so it covers all three goal groups but not the Done
      // posted at the end.
      ai_driven_scope driven;
      goal(6);
      place_counter_runs("0: T22 U21; 5: U22; 9: U26 Z23; 10: AA24x4");
      run_posted_events();
      goal(29);
      place_counter_runs("3: II17; 17: KK24; 3: KK24 LL24 MM24 NN23");
      run_posted_events();
      goal(35);
      place_counter_runs("3: AA26");
      run_posted_events();
    }
  } else if (scenario == 2) {
    choose_axis_strategy();
    init_axis_priorities();
    if (axis_kind_plays()) {
      show_ai_message(135);
      place_counter_runs(
          "0: Y22x2; 1: X23 AA24; 3: BB26 DD21; 2: II17; 1: KK18 LL19; 3: MM19 MM20 NN18 NN19; "
          "5: MM17 MM18; 9: Z23 AA24; 10: AA24x4 DD21x2");
    }
  }
  post_done_unless_debug();
}

void ai_setup_nation8() {
  show_ai_message(17);
  if (scenario == 2 && axis_kind_plays()) {
    show_ai_message(147);
    goal(8);
    place_counter_runs("0: Y30x2 CC26; 1: Y30; 0: AA29");
  } else if (scenario == 3 && axis_kind_plays()) {
    show_ai_message(148);
    place_counter_runs("0: Y30 AA29 CC26 Y30; 1: Y30");
  }
  post_done_unless_debug();
}

// Besides its own counters this script makes the Axis opening plan for scenarios 2 and 3, so
// removing or skipping it would leave the side without that plan. It does so only when the
// computer plays the Axis.
void ai_setup_nation10() {
  show_ai_message(15);
  if (scenario == 2 && axis_kind_plays()) {
    show_ai_message(143);
    goal(10);
    place_counter_runs("8: D41");
    run_posted_events();
    goal(4);
    place_counter_runs("9: D41");
    run_posted_events();
    goal(4);
    int budget = 4;
    line_all_lists(4, 1, 8, &budget);
    plan_axis_opening();
  } else if (scenario == 3 && axis_kind_plays()) {
    show_ai_message(144);
    place_counter_runs("8: A46 B45 C44 D41x2; 9: D41");
    run_posted_events();
    plan_axis_opening();
  }
  post_done_unless_debug();
}

void ai_setup_nation12() {
  show_ai_message(18);
  if (scenario == 2 && axis_kind_plays()) {
    show_ai_message(149);
    goal(12);
    place_counter_runs("6: S30 V29 W26");
    run_posted_events();
    goal(4);
    int armour = 1;
    int infantry = 3;
    int air = 1;
    // Both budgets are offered to one list before the next list is tried. An armour budget of 1
    // that is spent on list 1 leaves nothing for lists 2 and 3.
    for (int list = 1; list <= 3; ++list) {
      ai_place_units_on_line(4, 1, 5, &armour, 2, list);
      ai_place_units_on_line(4, 1, 6, &infantry, 2, list);
    }
    ai_place_units_on_line(4, 0, 7, &air, 2, 3);
  } else if (scenario == 3 && axis_kind_plays()) {
    show_ai_message(150);
    place_counter_runs("5: M39; 6: F40 O39 P39 Q39 S39 V29; 7: S30");
  }
  post_done_unless_debug();
}

// Unlike the other scripts, this one tests neither the scenario nor who plays the side: a call
// places the counters in any case.
void ai_setup_nation15() {
  show_ai_message(9);
  show_ai_message(10);
  place_counter_runs("8: L35 L36 M34 M36 N34 N36 O35; 9: M35x2 N35; 10: M35x2");
  post_done_unless_debug();
}

void ai_setup_nation16() {
  show_ai_message(16);
  if (scenario == 2 && axis_kind_plays()) {
    show_ai_message(145);
    goal(16);
    place_counter_runs("3: W33 V35");
    run_posted_events();
    goal(4);
    // The names carry slot numbers but the values are budgets: slot 2 has a budget of 2, slot 3 of
    // 4 and slot 4 of 1.
    int slot2 = 2;
    int slot3 = 4;
    int slot4 = 1;
    for (int list = 1; list <= 3; ++list) {
      ai_place_units_on_line(4, 1, 2, &slot2, 2, list);
      ai_place_units_on_line(4, 1, 3, &slot3, 2, list);
    }
    ai_place_units_on_line(4, 0, 4, &slot4, 2, 3);
  } else if (scenario == 3 && axis_kind_plays()) {
    show_ai_message(146);
    place_counter_runs("2: N39 O38; 3: Q38 P38 S38 R38 R39 F41; 4: V33");
  }
  post_done_unless_debug();
}

void ai_setup_nation40() {
  show_ai_message(19);
  if (scenario == 2 && axis_kind_plays()) {
    show_ai_message(151);
    place_counter_runs("0: R20x2 U19x2 V19; 7: V19; 0: FF16");
  }
  post_done_unless_debug();
}

// This nation is placed for the Allied computer, where the scripts for nations 8, 10, 12, 16 and
// 40 test the Axis one.
void ai_setup_nation41() {
  show_ai_message(14);
  if (scenario == 2 && allied_kind_plays()) {
    show_ai_message(137);
    place_counter_runs("0: HH35 HH36");
  } else if (scenario == 3 && allied_kind_plays()) {
    show_ai_message(138);
    place_counter_runs("0: LL29 MM29");
  }
  post_done_unless_debug();
}

// Posts at most one click and never Done. It does not test who plays the Axis, so the caller must
// settle that before the call.
void ai_place_italian_fleet() {
  show_ai_message(20);
  if (scenario != 3) return;
  show_ai_message(152);
  // (20,20), else the first port in map order that takes the fleet; with none the set-up
  // rule has already kept the fleet in the pool.
  if (italian_fleet_hex_ok(20, 20) != 0) {
    post_hex_click(20, 20);
    return;
  }
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (italian_fleet_hex_ok(c, r) != 0) {
        post_hex_click(c, r);
        return;
      }
    }
  }
}

}  // namespace game
