// The combat phase's step machine: the order of the steps, what each Done leads to, the
// must-attack marks and the end of combat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "combat/combat_phase_fixture.h"
#include "combat/attack.h"
#include "combat/combat_steps.h"
#include "combat/hooks.h"
#include "combat/movement.h"
#include "combat/state.h"
#include "data/memory.h"
#include "data/messages.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/phases.h"

namespace game {
namespace {

using testing_support::combat_phase_test;
using testing_support::screen;

// Drives the combat phase by calling the functions that end its steps, then checks the phase and
// step reached, the side designating, the prompts shown and what is left on the map. Each test
// sets the step and the units, flags or records that decide the branch; where it ends several
// steps in a row, each call starts from the state the last one left, so their order matters.
// Questions are answered Yes unless a test changes that. Records meant to be freed by the combat
// code are made with new_record.
class combat_steps_test : public combat_phase_test {
 protected:
  void SetUp() override {
    combat_phase_test::SetUp();
    reset_combat_hooks();
    for (int n = 1; n <= 6; ++n) at(n).setup_order = n == 5 || n == 6 ? 2 : 1;
    // These are the only wars set here; a test about another pair, such as 2 and 16, declares its
    // own.
    war(1, 5);
    war(2, 5);
    phasing_side = initiative_side = 2;
    turn_number = 2;
    phase = phase_combat;
    screen.answer_yes = true;
  }
  void TearDown() override {
    // Tests replace hooks with lambdas of their own, which would otherwise stay in place for the
    // next test.
    reset_combat_hooks();
    combat_phase_test::TearDown();
  }
  // Construction with nothing to build goes straight on to the redeployment.
  static bool went_on_to_construction() { return phase == phase_construction || phase == phase_redeployment; }
  // Searches every prompt recorded so far, so a match does not show that the text is the latest
  // one; for that a test looks at screen.prompts.back().
  static bool prompted(const std::string& text) {
    return std::find(screen.prompts.begin(), screen.prompts.end(), text) != screen.prompts.end();
  }
  static bool asked(const std::string& text) {
    return std::find(screen.questions.begin(), screen.questions.end(), text) != screen.questions.end();
  }
};

// No front option is set here, so the same call that opens the missions in a later test leaves
// combat at once.
TEST_F(combat_steps_test, without_an_offensive_option_step_19_goes_to_the_end_of_combat) {
  step = 19;
  continue_combat_phase();
  EXPECT_TRUE(went_on_to_construction());
}

// What the phase's fleet moves and interceptions left (an interceptor's own move stays after
// its group is resolved) is freed when combat ends, not dropped with the next movement.
TEST_F(combat_steps_test, the_end_of_combat_frees_the_phases_fleet_moves) {
  // Allocated rather than local, because the end of combat frees it.
  auto* interceptor_move = new_record<fleet_move_record>(40);
  interceptor_move->key = 2;
  move_combat_work.fleet_moves = interceptor_move;
  move_combat_work.intercept_groups = new_record<interception_group>(41);
  step = 20;
  continue_combat_phase();
  EXPECT_TRUE(went_on_to_construction());
  EXPECT_EQ(move_combat_work.fleet_moves, nullptr);
  EXPECT_EQ(move_combat_work.intercept_groups, nullptr);
}

TEST_F(combat_steps_test, an_offensive_option_opens_the_missions) {
  step = 19;
  at(6).front_options[2] = option_offensive;
  // The two values meet different ends: 5 has to turn up in attrition_fronts_now, while the
  // interception side of 1 has to be cleared to 0.
  move_combat_work.front_mask = 5;
  move_combat_work.intercept_side = 1;
  continue_combat_phase();
  EXPECT_EQ(phase, phase_combat);
  EXPECT_EQ(step, 1);
  EXPECT_EQ(attrition_fronts_now, 5);
  EXPECT_EQ(move_combat_work.intercept_side, 0);
  EXPECT_TRUE(prompted(get_mess_text(44)));

  // The Allies' options count when the Allies are phasing.
  step = 19;
  // Nation 6 still has its offensive option, but it belongs to side 2, so with side 1 phasing it
  // no longer counts and step 19 ends combat.
  phasing_side = 1;
  continue_combat_phase();
  EXPECT_TRUE(went_on_to_construction());
}

TEST_F(combat_steps_test, missions_done_answered_no_stays_in_step_1) {
  step = 1;
  unit_node* flown = put(20, 20, kind_air, 5, 3);
  flown->mission = mission_counter_air;
  flown->used = 2;
  // The counter lies in (20,20) while col and row name (15,15), the hex it came from. Resolving
  // the mission would send it back there, so finding it still in (20,20) shows that the No
  // resolved nothing.
  flown->col = flown->row = 15;
  put(20, 20, kind_air, 1, 1);
  set_hex_controller(hex_map[20][20], 1);
  screen.answer_yes = false;
  end_offensive_missions();
  EXPECT_EQ(step, 1);
  EXPECT_TRUE(asked("Have you designated all air/naval units for Offensive Missions? (other than DAS Interception)"));
  EXPECT_TRUE(prompted(get_mess_text(44)));
  EXPECT_TRUE(in_hex(flown, 20, 20)) << "the mission already flown stays in its target";
  EXPECT_EQ(flown->mission, mission_counter_air);
}

TEST_F(combat_steps_test, missions_done_resolves_counter_air_and_hands_over_to_the_defender) {
  step = 1;
  unit_node* attacker = put(20, 20, kind_air, 5, 3);
  attacker->mission = mission_counter_air;
  // The hex the counter goes back to once its mission is resolved; the check for (15,15) below
  // rests on it.
  attacker->col = 15;
  attacker->row = 15;
  set_hex_controller(hex_map[20][20], 1);
  end_offensive_missions();
  EXPECT_EQ(step, 4);
  EXPECT_TRUE(prompted("Defender: Select air unit for DAS or Select an enemy fleet to Intercept"));
  EXPECT_EQ(move_combat_work.intercept_side, 1);
  EXPECT_EQ(phasing_side, 2) << "changed only to draw the indicator";
  EXPECT_TRUE(in_hex(attacker, 15, 15));
  EXPECT_EQ(attacker->mission, 0);

  // Continues from the step 4 reached above. The defender's Done hands the designation back to
  // side 2, the phasing side.
  end_das_step();
  EXPECT_EQ(step, 5);
  EXPECT_EQ(move_combat_work.intercept_side, 2);
  EXPECT_TRUE(prompted("Attacker: Select an air unit to Intercept DAS or an enemy fleet to Counter-Intercept"));

  // No interception, no transported unit, no airborne unit: straight on to normal combat.
  end_counter_das_step();
  EXPECT_EQ(step, 10);
  EXPECT_TRUE(prompted("Select a hex to attack, or press Done"));
  // Normal combat opens with its first attack and no target yet: 255 is also what finish_attack
  // leaves in record.col.
  EXPECT_EQ(move_combat_work.attack_number, 1);
  EXPECT_EQ(record.col, 255);
}

// The interceptions of the defender's and the attacker's steps are resolved when the
// attacker's step ends, and the marks of the ports they sailed from go with them, whether
// or not an interception was implemented.
TEST_F(combat_steps_test, interceptions_end_with_the_attackers_step_and_free_their_ports) {
  // The first pass has a group to resolve and the second has none; the port marks have to go in
  // both.
  for (bool implemented : {true, false}) {
    if (implemented) {
      auto* group = new_record<interception_group>(41);
      group->point = no_point;
      move_combat_work.intercept_groups = group;
    }
    // With 0 the Done resolves the interceptions and goes on; a value of 1 would open step 21
    // first.
    move_combat_work.intercept_done = 0;
    unit_node* in_port = put(20, 20, kind_naval, 1);
    // State 14 has to return to 0, while the 15 given to the next counter has to survive. The
    // second pass puts a new pair on top of the first, and the checks look at the new pair.
    in_port->action_state = 14;
    unit_node* failed = put(20, 20, kind_naval, 1);
    failed->action_state = 15;
    step = 5;
    end_counter_das_step();
    EXPECT_EQ(move_combat_work.intercept_groups, nullptr) << implemented;
    EXPECT_EQ(in_port->action_state, 0) << implemented;
    EXPECT_EQ(failed->action_state, 15) << implemented;
    EXPECT_EQ(step, 10) << implemented << ": nothing transported, no airborne unit";
  }
}

TEST_F(combat_steps_test, an_airborne_unit_opens_the_normal_drop) {
  // The hook alone decides the branch, so no airborne counter is needed on the map. Without it,
  // step 3 would lead to step 10.
  combat_hooks.side_has_airborne_units = [] { return 1; };
  step = 3;
  end_transport_moves();
  EXPECT_EQ(step, 9);
  EXPECT_TRUE(prompted("Select an airborne unit to use for normal Airdrop, then Select its drop hex"));
}

TEST_F(combat_steps_test, transported_units_wait_in_step_3_until_done) {
  unit_node* carried = put(20, 20, kind_ground, 5);
  carried->mission = mission_transported;
  // The Done is given from step 7 here and from step 5 in other tests; with a transported unit on
  // the map it leads to step 3.
  step = 7;
  end_counter_das_step();
  EXPECT_EQ(step, 3);
  EXPECT_TRUE(prompted("Select and move each purple outlined Sea-Transported unit, or press Done"));
  end_transport_moves();
  EXPECT_EQ(step, 10);
  EXPECT_EQ(carried->mission, 0);
}

// Who designates in the defender's and the attacker's steps and in the naval interception
// step, and whose turn indicator is shown: the other side and back outside a sub-turn; in a
// minor's sub-turn the Axis against a minor associated with the Allies, else the Allies.
TEST_F(combat_steps_test, the_designating_side_and_its_indicator_through_the_steps) {
  // One row of the table: whose turn it is, then the sides and indicators expected. In the first
  // row side 2 is phasing, so the defender's step belongs to side 1 and the attacker's to side 2.
  // In a minor's sub-turn the designation does not change hands: for minor 20 with alignment 5,
  // side 2 has all three steps, and the indicator in the defender's step is the minor itself.
  struct side_case {
    const char* what;
    int minor, minor_alignment, phasing;
    int defender_side, defender_indicator, attacker_side, interception_side;
  };
  const side_case cases[] = {
      {"the Axis phasing", 0, 0, 2, 1, 1, 2, 1},
      {"the Allies phasing", 0, 0, 1, 2, 5, 1, 2},
      {"a minor associated with the Allies", 20, 5, 1, 2, 20, 2, 2},
      {"a minor associated with the Axis", 21, 7, 2, 1, 21, 1, 1},
  };
  for (int n = 1; n <= 4; ++n) at(n).brp_total = n == 1 ? 100 : 10;  // France leads the Allies
  for (const side_case& k : cases) {
    SCOPED_TRACE(k.what);
    phasing_side = k.phasing;
    // A minor's sub-turn is made up of this buffer kind, the minor_turn flag and the minor found
    // at minor_index of the list; the test sets them directly.
    work_buffer_kind = k.minor != 0 ? 4 : 0;
    move_combat_work.minor_turn = k.minor != 0 ? 1 : 0;
    move_combat_work.minor_list[0] = k.minor;
    move_combat_work.minor_index = 0;
    if (k.minor != 0) at(k.minor).setup_order = static_cast<std::uint8_t>(k.minor_alignment);
    // Cleared so that the indicator left by the row before cannot satisfy the check.
    tur_nation = 0;
    step = 1;
    end_offensive_missions();
    ASSERT_EQ(step, 4);
    EXPECT_EQ(move_combat_work.intercept_side, k.defender_side);
    EXPECT_EQ(tur_nation, k.defender_indicator);
    EXPECT_EQ(phasing_side, k.phasing) << "changed only to draw the indicator";
    end_das_step();
    ASSERT_EQ(step, 5);
    EXPECT_EQ(move_combat_work.intercept_side, k.attacker_side);
    if (k.minor == 0) {
      EXPECT_EQ(tur_nation, k.phasing == 2 ? 5 : 1) << "the phasing side's indicator again";
    }
    // Called directly, so no interception has to be set up; the way to step 21 through the
    // attacker's Done has its own test.
    start_naval_interception_step();
    EXPECT_EQ(step, 21);
    EXPECT_EQ(move_combat_work.intercept_side, k.interception_side);
    EXPECT_EQ(phasing_side, k.phasing);
  }
  // The TearDown of combat_phase_test clears the movement record, but does not itself reset this
  // global.
  work_buffer_kind = 0;
  move_combat_work.minor_turn = 0;
}

// Transported units left overstacked when step 3 ends: a person is asked first (No stays in
// step 3 with the outline taken off again); then the removal runs in a nested loop of its
// own, after which combat goes on. A computer side is not asked.
TEST_F(combat_steps_test, overstacked_transported_units_are_removed_before_combat) {
  // One row: who plays, what is answered, whether the question is expected, and the step and
  // number of counters afterwards. Three counters are put in the hex each time; declining keeps
  // all 3 in step 3, going on leaves 2 and reaches step 10.
  struct overstack_case {
    const char* what;
    int computer;
    bool answer, asked;
    int step_after, left;
  };
  const overstack_case cases[] = {
      {"a person declines", 0, false, true, 3, 3},
      {"a person goes on", 0, true, true, 10, 2},
      {"the computer goes on", 2, false, false, 10, 2},
  };
  // Puts the real search behind the hook, so that the overstacked hex is found on the map.
  play_hooks.find_overstacked_hex = find_overstacked_hex;
  // Static because the lambda below captures nothing and could not reach an ordinary local
  // variable.
  static int loops;
  // Takes the place of the nested event loop and plays the person's part: a single click takes the
  // hex from 3 counters to 2, which has to raise quit_flag.
  play_ui.run_event_loop = [] {
    ++loops;
    ASSERT_TRUE(hex_map[20][20].units->selected != 0) << "the overstacked units are outlined";
    click_overstack(0, 20, 20, 1);
    EXPECT_EQ(quit_flag, 1) << "the removal ends its loop once the hex is within the limit";
  };
  for (const overstack_case& k : cases) {
    SCOPED_TRACE(k.what);
    screen.questions.clear();
    screen.answer_yes = k.answer;
    // In the last row this is 2, the phasing side, so the computer is moving and no question may
    // appear.
    computer_sides = k.computer;
    loops = 0;
    for (int i = 0; i < 3; ++i) put(20, 20, kind_ground, 5, 1)->mission = mission_transported;
    phase = phase_combat;
    step = 3;
    end_transport_moves();
    EXPECT_EQ(asked("There are overstacked units that will be removed. Continue?"), k.asked);
    EXPECT_EQ(step, k.step_after);
    EXPECT_EQ(count_units(20, 20), k.left);
    EXPECT_EQ(loops, k.step_after == 10 ? 1 : 0);
    // The click raised the flag to end the nested loop; left at 1, it would still be set when
    // control returns to the caller.
    EXPECT_EQ(quit_flag, 0);
    for (const unit_node* u = hex_map[20][20].units; u != nullptr; u = u->next) {
      EXPECT_EQ(u->selected, 0) << "no outline is left";
      // After a No the units are still waiting to be moved, so they keep their mission; once step
      // 3 ends it is cleared.
      EXPECT_EQ(u->mission, k.step_after == 3 ? mission_transported : 0);
    }
    free_unit_list(hex_map[20][20].units);
    // The next row needs exactly three counters in the hex. The pointer is cleared as well,
    // because TearDown frees every hex's list and would otherwise free these counters twice.
    hex_map[20][20].units = nullptr;
  }
}

// An interception implemented in the attacker's step gives the defender the naval
// interception step; its Done resolves the interceptions and goes on to the transports.
TEST_F(combat_steps_test, a_counter_interception_opens_step_21_which_leads_to_the_transports) {
  auto* group = new_record<interception_group>(41);
  group->point = no_point;
  move_combat_work.intercept_groups = group;
  // This flag is what sends the attacker's Done to step 21. It is back to 0 once that step opens,
  // so the next interception is counted afresh.
  move_combat_work.intercept_done = 1;
  move_combat_work.intercept_side = 2;
  unit_node* carried = put(20, 20, kind_ground, 5);
  // Decides where the Done of step 21 leads: with a transported unit waiting it is step 3.
  carried->mission = mission_transported;
  step = 5;
  end_counter_das_step();
  ASSERT_EQ(step, 21);
  EXPECT_EQ(move_combat_work.intercept_side, 1) << "the non-phasing side intercepts";
  EXPECT_EQ(move_combat_work.intercept_done, 0);
  EXPECT_EQ(screen.prompts.back(), "Select a Unit to be Intercepted");
  EXPECT_NE(std::find(screen.windows.begin(), screen.windows.end(), 4), screen.windows.end()) << "the force panel";
  // The Allies' indicator (the United States on their side) is loaded.
  const std::vector<std::uint8_t> allies = open_file_or_die("allies2.tur");
  // The size and the pointer are checked first, because memcmp reads 1540 bytes from both without
  // any check of its own.
  ASSERT_GE(allies.size(), 1540u);
  ASSERT_NE(tur_images[0], nullptr);
  EXPECT_EQ(std::memcmp(tur_images[0], allies.data(), 1540), 0);

  end_interception();
  EXPECT_TRUE(asked("Has the Non-Phasing Player finished designating all Interceptions?"));
  EXPECT_EQ(move_combat_work.intercept_groups, nullptr) << "resolved and freed";
  EXPECT_EQ(step, 3);
  EXPECT_TRUE(prompted("Select and move each purple outlined Sea-Transported unit, or press Done"));
}

TEST_F(combat_steps_test, exploitation_runs_its_steps_in_order) {
  // Sends the end of normal combat to step 11 instead of out of the phase. The steps then run 11,
  // 12, 13, 14 and 18; with no counters on the map, nothing holds the sequence between 14 and 18.
  breakthrough_flag = 1;
  step = 10;
  end_normal_combat();
  EXPECT_EQ(step, 11);
  EXPECT_TRUE(prompted("Select and move an Exploiting armor unit"));
  screen.answer_yes = false;
  end_exploit_movement();
  EXPECT_EQ(step, 11) << "a No keeps the exploitation movement";
  screen.answer_yes = true;
  end_exploit_movement();
  EXPECT_EQ(step, 12);
  end_exploit_missions();
  EXPECT_EQ(step, 13);
  end_exploit_das();
  EXPECT_EQ(step, 14);
  end_exploit_counter_das();
  EXPECT_EQ(step, 18);
  EXPECT_TRUE(prompted(get_mess_text(18)));
  end_exploit_combat();
  EXPECT_TRUE(went_on_to_construction());
  // The flag is a global, so it is put back by hand.
  breakthrough_flag = 0;
}

TEST_F(combat_steps_test, only_the_first_mission_in_map_order_credits_its_declaration) {
  // Added with |= so that the war set in SetUp stays in the same byte.
  at(5).relations[1] |= relation_declared_this_turn;
  at(5).relations[2] |= relation_declared_this_turn;
  put(14, 14, kind_ground, 1);
  // Both coordinates of (14,14) are lower than those of (22,22), so this hex comes first whether
  // the map is searched by columns or by rows. Its mission uses up the declaration against nation
  // 1, and the one against nation 2 remains.
  put(14, 14, kind_air, 5)->mission = mission_counter_air;
  put(22, 22, kind_ground, 2);
  put(22, 22, kind_air, 5)->mission = mission_ground_support;
  credit_mission_attacks();
  EXPECT_EQ(at(5).relations[1] & relation_declared_this_turn, 0);
  EXPECT_NE(at(5).relations[2] & relation_declared_this_turn, 0);
}

TEST_F(combat_steps_test, end_of_combat_revokes_declarations_not_followed_by_an_attack) {
  war(2, 16);
  // The two directions carry different flags: the declaration is on nation 2's side and the
  // secondary war on nation 16's. No counter attacks, so ending combat has to undo both, along
  // with the conquest of nation 16.
  at(2).relations[16] |= relation_declared_this_turn;
  at(16).relations[2] |= relation_secondary_war;
  at(16).status = status_conquered;
  at(16).controller = 2;
  step = 20;
  continue_combat_phase();
  // The mask takes the flag bits off, leaving the relation itself to be compared.
  EXPECT_NE(at(2).relations[16] & relation_mask, relation_at_war);
  EXPECT_EQ(at(16).status, status_normal);
  EXPECT_EQ(at(16).controller, 0);
  EXPECT_EQ(at(16).relations[2] & relation_secondary_war, 0);
  EXPECT_TRUE(went_on_to_construction());
}

TEST_F(combat_steps_test, germany_not_attacking_poland_ends_the_game) {
  war(5, 15);
  at(5).relations[15] |= relation_declared_this_turn;
  step = 20;
  // The call ends the process, so EXPECT_EXIT runs it in a child process and the remaining tests
  // can still run. Changes made by the call do not reach this one.
  EXPECT_EXIT(continue_combat_phase(), testing::ExitedWithCode(0), "");
}

TEST_F(combat_steps_test, finishing_an_attack_releases_and_resets) {
  record.col = 20;
  record.row = 20;
  // Names side 1 of the target, the side on which step_hex below places the attacker.
  record.directions = 1;
  hex_map[20][20].marks = 1;
  int c = 20, r = 20;
  step_hex(c, r, 1);
  unit_node* attacker = put(c, r, kind_ground, 5);
  attacker->selected = 1;
  // The first argument of 1 cancels the attack: the outline, the target mark and the record are
  // cleared, but the attacker may still be used.
  finish_attack(1, 0);
  EXPECT_EQ(attacker->selected, 0);
  EXPECT_EQ(attacker->used, 0) << "a cancelled attack leaves the attackers free";
  EXPECT_EQ(hex_map[20][20].marks & 1, 0);
  EXPECT_EQ(record.col, 255);

  // The cancelled attack reset the record and released the attacker, so both are set up again
  // before an attack that is carried out. With 0 as the first argument the attacker ends up used.
  record.col = 20;
  record.row = 20;
  record.directions = 1;
  attacker->selected = 1;
  finish_attack(0, 0);
  EXPECT_EQ(attacker->used, 1);
}

}  // namespace
}  // namespace game
