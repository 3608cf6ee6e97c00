// Naval and air combat: the strength classes, the naval losses, air combat without
// defending air, counter-air with the Malta question and the return of the defenders.
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/combat_phase_fixture.h"
#include "combat/naval_air_combat.h"

namespace game {
namespace {

using testing_support::combat_phase_test;
using testing_support::screen;

// Exercises naval and air combat on small hand-made forces with the dice fixed in advance, so that
// each message and loss figure can be computed by hand. The base fixture supplies the map, the
// counters and the recorded screen; on top of it nations 2 and 5 are at war and side 2, nation
// 5's, is phasing. The first tests pass bare unit lists straight to the combat functions. The
// later ones place counters with missions on a hex and let the counter-air or port attack step
// find them, fight and send them home.
class naval_air_combat_test : public combat_phase_test {
 protected:
  void SetUp() override {
    combat_phase_test::SetUp();
    war(2, 5);
    at(2).setup_order = 1;
    at(5).setup_order = 2;
    phasing_side = 2;
  }
  // A list (not on the map) of one counter per factor figure, of the given kind; the caller
  // frees what is left of it (losses move counters to their pools).
  unit_node* off_map_list(int kind, int nationality, std::vector<int> factors) {
    // Each counter is made on hex (11,11) and unhooked at once, which works because put links a
    // new counter at the front of the hex's list. Prepending reverses the order: factors {1, 2}
    // give a list of 2, then 1.
    unit_node* head = nullptr;
    for (int f : factors) {
      unit_node* u = put(11, 11, kind, nationality, f);
      hex_map[11][11].units = u->next;
      u->next = head;
      head = u;
    }
    return head;
  }
  unit_node* fleet_list(int nationality, std::vector<int> factors) {
    return off_map_list(kind_naval, nationality, std::move(factors));
  }
};

TEST_F(naval_air_combat_test, strength_classes_round_the_ratio_to_single_precision) {
  struct class_case {
    int stronger, weaker, cls;
  };
  // The cases sit on both sides of the bounds: 1.32 is still class 0 and 1.33 already class 1,
  // while 1.67 is still class 1 and 1.68 class 2. From 4:1 upward the class stays 5, as 40:1
  // shows.
  const class_case cases[] = {{100, 100, 0}, {132, 100, 0}, {133, 100, 1}, {167, 100, 1},
                              {168, 100, 2}, {2, 1, 3},     {3, 1, 4},     {4, 1, 5}, {40, 1, 5}};
  for (const class_case& c : cases) {
    EXPECT_EQ(naval_strength_class(c.stronger, c.weaker), c.cls) << c.stronger << ":" << c.weaker;
  }
}

TEST_F(naval_air_combat_test, nation_modifiers_and_the_lowest_of_a_side) {
  EXPECT_EQ(naval_nation_modifier(6, 13), -1);
  EXPECT_EQ(naval_nation_modifier(6, 12), -2);
  EXPECT_EQ(naval_nation_modifier(5, 0), 2);
  // An empty side yields 3, higher than the nation modifiers checked here. With counters present
  // the lowest one counts: nation 5 alone has +2, but nation 6 beside it pulls the list down to
  // -1.
  EXPECT_EQ(naval_side_modifier(nullptr, 20), 3);
  EXPECT_EQ(air_side_modifier(nullptr), 3);
  unit_node* mixed = fleet_list(5, {3});
  mixed->next = fleet_list(6, {3});
  EXPECT_EQ(naval_side_modifier(mixed, 20), -1);
  EXPECT_EQ(air_side_modifier(mixed), -1);
  free_unit_list(mixed);
}

TEST_F(naval_air_combat_test, naval_losses_of_win_tie_and_break_off) {
  struct naval_case {
    const char* what;
    int attack, defence, break_off;
    int a_die, d_die;
    const char* message;
    int result;
  };
  // Britain +1, Germany +2; 27 against 27 is class 0 for the defender.
  const naval_case cases[] = {
      {"defender wins by 2", 27, 27, 0, 1, 4, "Naval Combat losses: attacker 6; defender 3", 1},
      {"tie", 27, 27, 0, 3, 4, "Naval Combat: no losses, move aborted", 0},
      {"attacker broke off and would have won", 27, 27, 1, 6, 1, "Attack Broke: No Losses", 1},
      {"defender wins against a break off", 27, 27, 1, 1, 4, "Naval Combat losses: attacker 3; defender 1", 1},
      {"4:1 attacker", 36, 9, 0, 1, 6, "Naval Combat losses: attacker 0; defender 1", 0},
  };
  for (const naval_case& c : cases) {
    screen.messages.clear();
    unit_node* attackers = fleet_list(5, {c.attack});
    unit_node* defenders = fleet_list(2, {c.defence});
    fix_draws({die(c.a_die), die(c.d_die), explosion()});
    // The lists go in by address because losses may take away the first counter; afterwards the
    // same variables hold what is left to free.
    EXPECT_EQ(resolve_naval_combat(&attackers, &defenders, c.break_off, 20), c.result) << c.what;
    ASSERT_EQ(screen.messages.size(), 1u) << c.what;
    EXPECT_EQ(screen.messages[0], c.message) << c.what;
    free_unit_list(attackers);
    free_unit_list(defenders);
  }
}

TEST_F(naval_air_combat_test, naval_combat_with_an_empty_side_is_skipped) {
  unit_node* attackers = fleet_list(5, {9});
  unit_node* none = nullptr;
  // Whichever side is empty, the result is 1 and no message appears. No counter is lost either, so
  // the one list can serve as attacker, then as defender, and be freed once.
  EXPECT_EQ(resolve_naval_combat(&attackers, &none, 0, 20), 1);
  EXPECT_EQ(resolve_naval_combat(&none, &attackers, 0, 20), 1);
  EXPECT_TRUE(screen.messages.empty());
  free_unit_list(attackers);
}

TEST_F(naval_air_combat_test, air_combat_without_defending_air_rolls_a_bare_die) {
  unit_node* attackers = off_map_list(kind_air, 5, {2});
  unit_node* none = nullptr;
  // The attacker's 1 + 2 against a bare 6: the defender is higher by 3, limited to 2.
  fix_draws({die(1), die(6)});
  EXPECT_EQ(resolve_air_combat(&attackers, &none), 0);
  ASSERT_EQ(screen.messages.size(), 1u);
  // Searching backwards from position 0 can match only at the start of the text, so the wording
  // after the attacker's losses is left open.
  EXPECT_EQ(screen.messages[0].rfind("Air Combat: Attacker Losses 2, ", 0), 0u) << screen.messages[0];
  EXPECT_EQ(sounds.back(), "air.raw");
  free_unit_list(attackers);
}

// A die per air factor: 1 sinks a naval factor and 6 costs an air factor; against fleets in
// port 2 sinks and 5 costs as well. Naval losses stop at the fleets' factors.
TEST_F(naval_air_combat_test, air_against_fleets_hits_twice_as_often_in_port) {
  struct strike_case {
    int naval, in_port;
    const char* message;
  };
  const strike_case cases[] = {
      {4, 0, "Air vs. Naval: Air Losses 1, Naval Losses 1"},
      {4, 1, "Air vs. Naval: Air Losses 2, Naval Losses 2"},
      {1, 1, "Air vs. Naval: Air Losses 2, Naval Losses 1"},
  };
  for (const strike_case& k : cases) {
    screen.messages.clear();
    unit_node* air = off_map_list(kind_air, 2, {1, 1, 1, 1, 1});
    unit_node* fleets = fleet_list(5, {k.naval});
    // Five factors roll five dice. At sea the 1 sinks and the 6 costs one each; in port 1 and 2
    // sink while 5 and 6 cost. Against a single naval factor the second hit is dropped, but the
    // air losses remain 2.
    fix_draws({die(1), die(2), die(5), die(6), die(3)});
    air_naval_combat(&air, &fleets, k.in_port);
    ASSERT_EQ(screen.messages.size(), 1u);
    EXPECT_EQ(screen.messages[0], k.message) << k.naval << (k.in_port != 0 ? " in port" : " at sea");
    free_unit_list(air);
    free_unit_list(fleets);
  }
}

TEST_F(naval_air_combat_test, malta_question_only_over_malta) {
  for (const auto& [col, row] : {std::pair{19, 32}, std::pair{20, 32}}) {
    screen.questions.clear();
    set_hex_controller(hex_map[col][row], 2);
    unit_node* attacker = put(col, row, kind_air, 5, 3);
    // The counter is placed on the target hex as if already flown there; col and row hold the hex
    // it returns to after the combat.
    attacker->mission = mission_counter_air;
    attacker->col = 15;
    attacker->row = 15;
    fix_draws({die(3), die(3), die(1)});
    resolve_counter_air(col, row);
    // The whole list of questions is searched, so the check does not depend on what else was asked
    // or in which order.
    const bool asked = std::find(screen.questions.begin(), screen.questions.end(),
                                 "Does the air unit based in Malta wish to decline combat?") !=
                       screen.questions.end();
    EXPECT_EQ(asked, col == 19) << col;
    EXPECT_TRUE(in_hex(attacker, 15, 15)) << "the attackers fly home";
    EXPECT_EQ(attacker->mission, 0);
  }
}

TEST_F(naval_air_combat_test, after_counter_air_only_aborted_support_flies_home) {
  constexpr int C = 20, R = 20;
  set_hex_controller(hex_map[C][R], 2);
  unit_node* das = put(C, R, kind_air, 2, 2);
  das->mission = mission_ground_support;
  das->used = 1;
  das->col = 12;
  das->row = 12;
  // This counter has no mission and no home hex to return to, so it belongs to the hex and must
  // survive the withdrawal of the support beside it.
  unit_node* based = put(C, R, kind_air, 2, 2);
  based->col = 0;
  based->row = 0;
  unit_node* attacker = put(C, R, kind_air, 5, 1);
  attacker->mission = mission_counter_air;
  attacker->col = 15;
  attacker->row = 15;
  // 1 against the 2 factors of support: 3 against 4 + 1, the defender wins and the
  // non-phasing player calls the support off.
  screen.answer_yes = true;
  fix_draws({die(3), die(4)});
  resolve_counter_air(C, R);
  ASSERT_FALSE(screen.questions.empty());
  EXPECT_EQ(screen.questions.back(), "Does the Non-Phasing Player wish to abort this DAS Mission?");
  EXPECT_TRUE(in_hex(based, C, R)) << "based defenders stay";
  EXPECT_TRUE(in_hex(das, 12, 12)) << "aborted support flies home";
  EXPECT_EQ(das->mission, 0);
}

TEST_F(naval_air_combat_test, port_attack_called_off_by_idle_enemy_air) {
  constexpr int C = 20, R = 20;
  set_hex_controller(hex_map[C][R], 2);
  put(C, R, kind_naval, 2, 5);
  unit_node* guard = put(C, R, kind_air, 2, 1);
  unit_node* attacker = put(C, R, kind_air, 5, 4);
  attacker->mission = mission_port_attack;
  attacker->col = 15;
  attacker->row = 15;
  // The guard is unused, which is enough to call the attack off: nothing is rolled or reported,
  // and the attacker comes home with used still 0, free to act again.
  resolve_port_attacks();
  EXPECT_TRUE(screen.messages.empty());
  EXPECT_TRUE(in_hex(attacker, 15, 15));
  EXPECT_EQ(attacker->used, 0);

  // With the guard used the attack is fought: on a port a 2 sinks and a 5 costs a factor too.
  guard->used = 1;
  move_unit(attacker, 15, 15, C, R);
  attacker->mission = mission_port_attack;
  unit_node* second = put(C, R, kind_air, 5, 1);
  second->mission = mission_port_attack;
  second->col = 15;
  second->row = 15;
  // Two attackers of one factor each roll exactly the two dice fixed below. The 2 sinks a naval
  // factor, and the 5 removes one whole counter, leaving one to fly home.
  attacker->type_rec->factors = 1;
  fix_draws({die(2), die(5)});
  resolve_port_attacks();
  ASSERT_EQ(screen.messages.size(), 1u);
  EXPECT_EQ(screen.messages[0], "Air vs. Naval: Air Losses 1, Naval Losses 1");
  ASSERT_EQ(count_units(15, 15), 1) << "one attacker lost, the other flies home";
  // Either attacker may be the one lost, so the survivor is read from the home hex and not through
  // its old pointer. Having fought, it is marked used.
  EXPECT_EQ(hex_map[15][15].units->used, 1);
  EXPECT_EQ(hex_map[15][15].units->mission, 0);
  EXPECT_TRUE(in_hex(guard, C, R));
}

}  // namespace
}  // namespace game
