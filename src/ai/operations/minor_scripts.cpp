// The computer's deployments of activated minor countries: fixed lists at printed hex names,
// some chosen by the situation, and in turn 9 the lines of the minors that join the Axis.
#include "ai/operations/minor_scripts.h"

#include "ai/operations/input.h"
#include "ai/operations/messages.h"
#include "ai/operations/setup_placement.h"
#include "ai/strategy/area_queries.h"
#include "ai/strategy/areas.h"
#include "data/hex_map.h"
#include "data/rules.h"
#include "data/state.h"
#include "play/state.h"

namespace game {

namespace {

// Sets up the counters of activated minor countries, one function per country and, for many, per
// side. Each shows its debug message, places counters and lastly posts Done unless in debug mode;
// fixed does all three for a single list. In a list such as "4: V12x2 V15", the number before the
// colon is the counter group, followed by hex names, with x2 for two counters in one hex. Where
// the situation matters, wars and enemy ground units choose the list, or in turn 9 counters go
// onto lines under a budget per group.
constexpr int allies = 1;
constexpr int axis = 2;

// The turn-9 path of the minors that join the Axis: turn 9 with the Allies not phasing.
bool turn_nine_path() { return turn_number == 9 && phasing_side != allies; }

// Writes a shared global that keeps its value after the set-up, so a function sets it before the
// placements it is meant for.
void goal(int area) { setup_axis_goal = area; }

bool no_ground_counter_at(int col, int row) { return hex_has_ground_unit(col, row) == 0; }

void fixed(int message, const char* runs) {
  show_ai_message(message);
  place_counter_runs(runs);
  post_done_unless_debug();
}

// The side holding hex (4, 26) is asked first, then enemy ground units in area 24, then in area 1;
// units in 24 decide even when both areas hold some. Every path places the same totals, 7 of group
// 4, 1 of group 5, 3 of group 6 and 4 of group 7, so an edited list must keep them.
void minor_17(int message, int enemy, const char* group_5_armour) {
  show_ai_message(message);
  const char* infantry_line = "4: U12 U13 V11 V12 V13 W11 W12; 5: V12";
  const bool enemy_holds_key = get_side(hex_controller(hex_map[4][26])) == enemy;
  const bool in_24 = sum_side_ground_in_area(24, enemy) > 0;
  const bool in_1 = sum_side_ground_in_area(1, enemy) > 0;
  if (enemy_holds_key) {
    if (in_24) {
      place_counter_runs(infantry_line);
      place_counter_runs("6: V14 X13x2");
    } else if (in_1) {
      place_counter_runs(infantry_line);
      place_counter_runs("6: R12x2 S11");
    } else {
      place_counter_runs("4: V12x2 W15x2 Y11 Y12 Z8; 5: Y9; 6: V12x2 X13");
    }
  } else if (in_24) {
    place_counter_runs(infantry_line);
    place_counter_runs("6: X13 Z11x2");
  } else if (in_1) {
    place_counter_runs("4: T15 U15 U16 V12x2 V16 V17");
    // Only this path uses the caller's list, the one placement that differs between the two sides.
    place_counter_runs(group_5_armour);
    place_counter_runs("6: Y9 Z11x2");
  } else {
    place_counter_runs("4: V12x2 V15 V16 W14 X14 AA10; 5: Y11; 6: V12x2 X13");
  }
  place_counter_runs("7: Z11x4");
  post_done_unless_debug();
}

}  // namespace

void ai_setup_minor_7_allied() {
  show_ai_message(41);
  // Either condition moves the group 9 counter from N25 to M25 and spreads group 8 over three
  // hexes; the number of counters stays the same.
  if (mutually_at_war(13, 5) || sum_side_ground_in_area(1, axis) > 0) {
    place_counter_runs("9: M25; 8: L25 N25 M26; 10: M25");
  } else {
    place_counter_runs("9: N25; 8: M25x2 M26; 10: M25");
  }
  post_done_unless_debug();
}
void ai_setup_minor_7_axis() { fixed(54, "9: M25; 8: L25 N25 M25; 10: M25"); }

void ai_setup_minor_8_allied() { fixed(42, "0: Y30x2 Y31 Z30; 1: Y30"); }
void ai_setup_minor_8_axis() {
  show_ai_message(55);
  goal(8);
  if (turn_nine_path()) {
    // The capital first: the lines alone may leave it empty, and the set-up's Done then
    // refuses for ever.
    int infantry = 4;
    if (no_ground_counter_at(26, 24)) {
      ai_place_one_counter(26, 24, 0);
      // One of the four infantry has just gone to the capital, leaving three for the lines.
      infantry = 3;
    }
    // The same budget variable is passed by address for all three lists, so what one list leaves
    // over is there for the next.
    for (int list = 1; list <= 3; ++list) ai_place_units_on_line(8, 1, 0, &infantry, 2, list);
    int air = 1;
    ai_place_units_on_line(8, 0, 1, &air, 2, 3);
  } else {
    place_counter_runs("0: Y30x2 Y31 Z30; 1: Y30");
  }
  post_done_unless_debug();
}

void ai_setup_minor_9() { fixed(56, "8: I32; 10: I32"); }

void ai_setup_minor_10_allied() { fixed(44, "8: C41 D40 D41 D42 D41; 9: D41"); }
void ai_setup_minor_10_axis() {
  if (turn_nine_path()) {
    show_ai_message(57);
    goal(10);
    place_counter_runs("8: D41");
    // The posted placement is carried out while the goal is still 10; only then does the goal
    // change to 4.
    run_posted_events();
    goal(4);
    place_counter_runs("9: D41");
    run_posted_events();
    goal(4);
    // Group 8 has five counters, as the fixed list below shows, and one has already gone to D41.
    int budget = 4;
    for (int list = 1; list <= 3; ++list) ai_place_units_on_line(4, 1, 8, &budget, 2, list);
  } else {
    goal(10);
    place_counter_runs("8: A46 B45 C44x2 D41; 9: D41");
  }
  post_done_unless_debug();
}

void ai_setup_minor_11_allied() { fixed(45, "9: DD27x2 DD28x2; 10: DD28"); }
void ai_setup_minor_11_axis() { fixed(58, "9: DD27x2 DD28x2; 10: DD28"); }

void ai_setup_minor_12_allied() { fixed(46, "5: S30; 6: R31 S29 S30 S31 T29 T30; 7: S30"); }
void ai_setup_minor_12_axis() {
  show_ai_message(59);
  goal(12);
  if (turn_nine_path()) {
    int area = 12;
    // With nations 5 and 4 at war, both the goal and the ground lines move to area 39.
    if (mutually_at_war(5, 4)) {
      area = 39;
      goal(39);
    }
    int armour = 1;
    if (no_ground_counter_at(23, 18)) {
      place_counter_runs("5: S30");
      // The single armour counter is now used up, so the calls for group 5 below start with a
      // budget of 0.
      armour = 0;
    }
    int infantry = 6;
    for (int list = 1; list <= 3; ++list) {
      ai_place_units_on_line(area, 1, 5, &armour, 2, list);
      ai_place_units_on_line(area, 1, 6, &infantry, 2, list);
    }
    // The goal returns to 12 for the air counter, which goes on a line of area 12 even when the
    // ground units used area 39.
    goal(12);
    int air = 1;
    ai_place_units_on_line(12, 0, 7, &air, 2, 3);
  } else {
    place_counter_runs("5: S30; 6: R31 S29 S30 S31 T29 T30; 7: S30");
  }
  post_done_unless_debug();
}

void ai_setup_minor_13() { fixed(60, "9: K26; 10: K26"); }

void ai_setup_minor_14_allied() { fixed(48, "8: C35x2"); }
void ai_setup_minor_14_axis() { fixed(61, "8: C35x2"); }

void ai_setup_minor_16_allied() { fixed(49, "2: W33x2; 3: V33x2 V34x2 W32x2; 4: W33"); }
void ai_setup_minor_16_axis() {
  show_ai_message(62);
  goal(16);
  if (turn_nine_path()) {
    // Only the goal changes here; unlike in the set-up of minor 12, the lines stay those of area
    // 16.
    if (mutually_at_war(5, 4)) goal(39);
    int armour = 2;
    if (no_ground_counter_at(28, 22)) {
      place_counter_runs("2: W33");
      // One of the two armour counters went to W33, so one remains for the lines.
      armour = 1;
    }
    int infantry = 6;
    for (int list = 1; list <= 3; ++list) {
      ai_place_units_on_line(16, 1, 2, &armour, 2, list);
      ai_place_units_on_line(16, 1, 3, &infantry, 2, list);
    }
    int air = 1;
    // The air counter is tried on list 3 alone, after the ground units.
    ai_place_units_on_line(16, 0, 4, &air, 2, 3);
  } else if (mutually_at_war(16, 4)) {
    place_counter_runs("2: W33x2; 3: S34 S35 T35 U35 V34 V35; 4: W33");
  } else {
    place_counter_runs("2: W33x2; 3: V33x2 V34x2 W32x2; 4: W33");
  }
  post_done_unless_debug();
}

void ai_setup_minor_17_allied() { minor_17(50, axis, "5: U14"); }
void ai_setup_minor_17_axis() { minor_17(63, allies, "5: V15"); }

void ai_setup_minor_18_allied() { fixed(51, "9: D38 E37 E38x2 F36; 10: E38; 12: E38x2"); }
void ai_setup_minor_18_axis() { fixed(64, "9: D38 E37 E38x2 F36; 10: E38; 12: E38x2"); }

void ai_setup_minor_19_allied() {
  show_ai_message(52);
  // Axis ground units in this box change only groups 0 and 1, with 7 and 2 counters either way;
  // groups 2 and 3 are common to both cases.
  if (sum_aligned_ground_in_box(35, 45, 22, 37, axis) > 0) {
    place_counter_runs("0: Z34 AA36x2 AA37 BB31 BB35 BB36; 1: Z37 AA35");
  } else {
    place_counter_runs("0: Z33 Z34 AA31 AA36x2 BB31 DD33; 1: DD31 EE34");
  }
  place_counter_runs("2: AA36x2; 3: CC31x3");
  post_done_unless_debug();
}
void ai_setup_minor_19_axis() {
  fixed(65, "0: Z37 AA35 AA36x2 AA37 BB35 BB36; 1: AA40 DD37; 2: AA36x2; 3: CC31x3");
}

void ai_setup_minor_20_allied() { fixed(53, "9: V28 V29x2 W28 W29; 10: V29x2"); }
void ai_setup_minor_20_axis() { fixed(66, "9: V28 V29x2 W28 W29; 10: V29x2"); }

}  // namespace game
