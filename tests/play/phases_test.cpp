// The phase and step machine: its changers, the two dispatchers over the table, initiative,
// the start of a game turn with the Russian winter and the die roll.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "data/geometry.h"
#include "data/save_game.h"
#include "play/phases.h"
#include "play_fixture.h"

namespace game {
namespace {

using testing_support::play_test;
using testing_support::screen;

// Checks how the game moves between phases and steps and which routine a Done or a hex click
// reaches at each pair. Control lives in globals: phase and step say where play stands,
// saved_phase and saved_step hold the outer pair while a nested phase is open, and ai_step_pending
// tells the computer that it may have to act. The dispatcher tests swap play_hooks for recorders,
// while the later fixtures set up nations and units to test initiative, the Russian winter and the
// start of play.
class PhaseMachine : public play_test {};

TEST_F(PhaseMachine, SetPhaseKeepsValuesAndMarksOnlyRealChanges) {
  struct change {
    int phase, step, new_phase, new_step, want_phase, want_step, want_pending;
  };
  const change cases[] = {
      {4, 2, 4, 0, 4, 2, 0},     // the same phase without a step keeps the step
      {4, 2, 0, 3, 4, 3, 1},     // only the step
      {4, 2, 7, 0, 7, 0, 1},     // a new phase starts at step 0
      {4, 2, -1, -5, 4, 2, 0},   // values <= 0 keep both
      {4, 2, 4, 2, 4, 2, 0},     // nothing new
      {6, 4, 7, 19, 7, 19, 1},
      {99, 0, 4, 1, 99, 0, 0},   // the game has ended
  };
  for (const change& c : cases) {
    SCOPED_TRACE(testing::Message() << c.phase << "." << c.step << " -> set_phase(" << c.new_phase
                                    << ", " << c.new_step << ")");
    phase = c.phase;
    step = c.step;
    // Cleared before each call, so a 1 afterwards can only come from this set_phase.
    ai_step_pending = 0;
    screen.prompts.clear();
    set_phase(c.new_phase, c.new_step);
    EXPECT_EQ(phase, c.want_phase);
    EXPECT_EQ(step, c.want_step);
    EXPECT_EQ(ai_step_pending, c.want_pending);
    EXPECT_EQ(!screen.prompts.empty() && screen.prompts.back() == "The Game has ended", c.phase == 99);
  }
}

TEST_F(PhaseMachine, PhaseThenStepMarksTheComputerTwice) {
  phase = 6;
  step = 4;
  // The mark is a flag and not a counter, so it is read and cleared between the calls. Going from
  // 6.4 to 7.0 marks once and then to 7.19 marks again, whereas a single set_phase(7, 19) marks
  // once.
  int marks = 0;
  set_phase(7, 0);
  marks += ai_step_pending;
  ai_step_pending = 0;
  set_phase(0, 19);
  marks += ai_step_pending;
  EXPECT_EQ(marks, 2);
  EXPECT_EQ(step, 19);
}

TEST_F(PhaseMachine, SetPhaseWithANestedPhaseOpenIsFatal61) {
  phase = 101;
  // A nonzero saved_phase is the sign of an open nested phase. Changing the phase now would leave
  // the saved pair 6.4 to be restored over it, so set_phase ends the program instead.
  saved_phase = 6;
  saved_step = 4;
  EXPECT_EXIT(set_phase(7, 0), testing::ExitedWithCode(255), "7\\.0 refused: nested phase 101\\.0");
}

TEST_F(PhaseMachine, PushAndPopSaveAndRestoreTheOuterStep) {
  phase = 6;
  step = 4;
  ai_step_pending = 0;
  push_phase(101, 0);
  EXPECT_EQ(phase, 101);
  EXPECT_EQ(saved_phase, 6);
  EXPECT_EQ(saved_step, 4);
  EXPECT_EQ(ai_step_pending, 1);  // the computer may have to act in the nested phase
  pop_phase();
  EXPECT_EQ(phase, 6);
  EXPECT_EQ(step, 4);
  // Zero means that nothing is nested. The second pop depends on it: it must leave 6.4 alone and
  // not restore the zeros.
  EXPECT_EQ(saved_phase, 0);
  EXPECT_EQ(saved_step, 0);
  pop_phase();  // none open: nothing
  EXPECT_EQ(phase, 6);
  EXPECT_EQ(step, 4);
}

TEST_F(PhaseMachine, PushWhileAnOperationIsOpenClosesItFirst) {
  phase = 6;
  step = 4;
  // There is room for one saved pair only. If 101.0 were pushed on top of the open 12.2, the outer
  // 6.4 would be lost; closing the operation first brings back 6.4, which is then saved again.
  push_phase(12, 2);
  push_phase(101, 0);  // the operation's Done pops it, so the movement step is saved
  EXPECT_EQ(phase, 101);
  EXPECT_EQ(saved_phase, 6);
  EXPECT_EQ(saved_step, 4);
  // The operations run in the game's own event loop: their Done does not end it.
  EXPECT_EQ(quit_flag, 0);
}

// Which hook a dispatcher reached.
std::string reached;
// Kept at namespace scope so that the hook lambdas, which capture nothing, can write to it.
int reached_button = 0;

// Replaces the hooks with recorders and clears the last result. It has to run before each case, or
// a dispatch that reaches nothing would still show the routine of the case before.
void record_hooks() {
  reached.clear();
  reached_button = 0;
// #name turns the hook's own name into the recorded text, so the strings in the case tables must
// match the member names exactly.
#define DONE(name) play_hooks.name = [] { reached = #name; }
#define CLICK(name) play_hooks.name = [](int, int, int, int b) { reached = #name; reached_button = b; }
  DONE(end_fleet_movement);
  CLICK(click_fleet_move);
  DONE(end_interception);
  CLICK(click_interception);
  DONE(end_ground_air_movement);
  CLICK(click_unit_move);
  DONE(end_offensive_missions);
  CLICK(click_air_mission);
  DONE(end_airdrop_step);
  CLICK(click_airdrop);
  DONE(end_transport_moves);
  DONE(end_das_step);
  DONE(end_counter_das_step);
  DONE(do_combat_resolution);
  CLICK(click_combat);
  DONE(end_exploit_movement);
  DONE(end_exploit_missions);
  DONE(end_exploit_das);
  DONE(end_exploit_counter_das);
  DONE(end_exploit_combat);
  DONE(do_attrition_step);
  CLICK(click_attrition);
  CLICK(click_overstack);
#undef DONE
#undef CLICK
}

TEST_F(PhaseMachine, DoneReachesTheClosingRoutineOfThePair) {
  struct done_case {
    int phase, step;
    const char* routine;
  };
  // Several pairs share one routine: end_airdrop_step closes 7.2, 7.9 and 7.17, and
  // do_attrition_step closes 7.19 and 7.20. An empty string means that Done reaches none of the
  // recorded hooks.
  const done_case cases[] = {
      {6, 1, "end_fleet_movement"},      {6, 2, "end_interception"},
      {6, 4, "end_ground_air_movement"}, {7, 1, "end_offensive_missions"},
      {7, 2, "end_airdrop_step"},        {7, 3, "end_transport_moves"},
      {7, 4, "end_das_step"},            {7, 5, "end_counter_das_step"},
      {7, 8, "end_transport_moves"},     {7, 9, "end_airdrop_step"},
      {7, 10, "do_combat_resolution"},   {7, 11, "end_exploit_movement"},
      {7, 12, "end_exploit_missions"},   {7, 13, "end_exploit_das"},
      {7, 14, "end_exploit_counter_das"}, {7, 17, "end_airdrop_step"},
      {7, 18, "end_exploit_combat"},     {7, 19, "do_attrition_step"},
      {7, 20, "do_attrition_step"},      {7, 21, "end_interception"},
      {7, 6, ""},                        {7, 0, ""},
      {101, 0, ""},                      {99, 0, ""},
  };
  for (const done_case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.phase << "." << c.step);
    record_hooks();
    // end_step works from the pair passed to it; the global phase and step are not set here.
    end_step(c.phase, c.step);
    EXPECT_EQ(reached, c.routine);
  }
}

TEST_F(PhaseMachine, DoneOfTheFrontOptionsClearsTheHexMarks) {
  // Two distant hexes with different values show that the marks are cleared across the map and as
  // a whole, not bit by bit.
  hex_map[10][10].marks = 5;
  hex_map[40][30].marks = 1;
  end_step(4, 3);
  EXPECT_EQ(hex_map[10][10].marks, 0);
  EXPECT_EQ(hex_map[40][30].marks, 0);
}

TEST_F(PhaseMachine, HexClickReachesTheHandlerOrShowsTheHex) {
  struct click_case {
    int phase, step, button;
    const char* routine;  // "" none
    bool selects;         // the hex's information is shown
  };
  // A handler normally takes button 1 and leaves the others to show the hex, fleet movement being
  // the exception shown here. A pair without a handler ignores button 1 but still shows the hex on
  // button 2, unless it is a transient one.
  const click_case cases[] = {
      {6, 4, 1, "click_unit_move", false},
      {6, 4, 2, "", true},                  // other buttons show the hex
      {6, 1, 2, "click_fleet_move", false}, // fleet movement takes every button
      {7, 21, 3, "click_interception", false},
      {7, 10, 1, "click_combat", false},
      {7, 19, 1, "click_attrition", false},
      {101, 0, 1, "click_overstack", false},
      {10, 0, 1, "", false},                // no handler: a queued click does nothing
      {10, 0, 2, "", true},
      {4, 3, 1, "", false},
      {4, 3, 2, "", true},
      {3, 0, 2, "", false},                 // transient phases: no button does anything
      {5, 1, 2, "", false},
      {6, 0, 2, "", false},
      {7, 6, 2, "", false},
      {9, 3, 2, "", false},
      {99, 0, 1, "", true},                 // after the game only the hex is shown
  };
  for (const click_case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.phase << "." << c.step << " button " << c.button);
    record_hooks();
    phase = c.phase;
    step = c.step;
    // 255 stands for no selection here, so a hex selected in an earlier row cannot pass for this
    // one's.
    selected_col = selected_row = 255;
    // A hex is selected only when it is on the map (its landform is not 0).
    set_hex_landform(hex_map[20][11], landform_clear);
    dispatch_hex_click(1, 20, 11, c.button);
    EXPECT_EQ(reached, c.routine);
    // When no handler is reached, reached_button is still the 0 from record_hooks, so there is no
    // button to compare.
    if (*c.routine != 0) {
      EXPECT_EQ(reached_button, c.button);
    }
    EXPECT_EQ(selected_col == 20 && selected_row == 11, c.selects);
  }
}

TEST_F(PhaseMachine, AttackDesignationRedrawsThePanelAfterEveryClick) {
  phase = 7;
  step = 10;
  dispatch_hex_click(1, 20, 11, 1);
  dispatch_hex_click(1, 20, 11, 2);
  // Window 4 is redrawn once per click, for button 2 as well as for button 1.
  EXPECT_EQ(screen.windows, (std::vector<int>{4, 4}));
}

TEST_F(PhaseMachine, EveryPairHasOneRowAndEveryRowIsReachable) {
  for (const phase_step_row& row : phase_step_table()) {
    SCOPED_TRACE(testing::Message() << row.phase << "." << row.step);
    // Comparing addresses proves more than a match: if two rows had the same pair, or a row for
    // any step stood before a specific row of its phase, the lookup would return the earlier row
    // and fail. 77 serves as a step that only an any_step row can match.
    EXPECT_EQ(find_phase_step(row.phase, row.step == any_step ? 77 : row.step), &row);
    EXPECT_TRUE(row.done != nullptr || row.click != nullptr);
  }
  // 8.x other than the construction and the grants still places counters.
  EXPECT_EQ(find_phase_step(8, 5)->step, any_step);
  // The specific row has to win over the any_step row of phase 8.
  EXPECT_EQ(find_phase_step(8, 2)->step, 2);
  // Transient pairs have no row, so a caller of find_phase_step must be ready for a null result.
  EXPECT_EQ(find_phase_step(3, 0), nullptr);
}

// The saved-game loader takes exactly the pairs the machine can stand at.
TEST_F(PhaseMachine, TheSavedGameCheckKnowsEveryPairOfTheTable) {
  for (const phase_step_row& row : phase_step_table()) {
    SCOPED_TRACE(testing::Message() << row.phase << "." << row.step);
    // A row for any step has no step number of its own, so it is tried with step 0.
    EXPECT_TRUE(phase_step_exists(row.phase, row.step == any_step ? 0 : row.step));
  }
  // The transients that begin phases and steps, and the set-up of a new game at (1, 0).
  for (const auto& [p, s] : {std::pair{1, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 0}, {7, 0}, {7, 6},
                             {10, 0}, {103, 0}}) {
    EXPECT_TRUE(phase_step_exists(p, s)) << p << "." << s;
  }
  for (const auto& [p, s] : {std::pair{0, 0}, {2, 1}, {9, 3}, {10, 2}, {12, 0}, {13, 1}, {12345, 0}}) {
    EXPECT_FALSE(phase_step_exists(p, s)) << p << "." << s;
  }
}

TEST_F(PhaseMachine, DieRollsAreOneToSixAndShownWhenAsked) {
  // The fixed seed makes the sequence repeatable. Of 600 rolls about 100 should fall on each face,
  // so the floor of 50 leaves ample margin.
  seed_random(1);
  int seen[7] = {};
  for (int i = 0; i < 600; ++i) {
    const int v = roll_die();
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 6);
    ++seen[v];
  }
  for (int v = 1; v <= 6; ++v) EXPECT_GT(seen[v], 50) << v;
  EXPECT_TRUE(screen.messages.empty());
  show_die_rolls = 1;
  const int v = roll_die();
  ASSERT_EQ(screen.messages.size(), 1u);
  EXPECT_EQ(screen.messages[0], "I Rolled a " + std::to_string(v));
}

class Initiative : public play_test {
 protected:
  static void brps(int nation, int value) { nation_table[static_cast<std::size_t>(nation)].brp_total = static_cast<std::int16_t>(value); }
  // Sets the relation in one direction only, from a to b. The cases use it for the U.S.S.R.
  // towards Britain and the United States towards France.
  static void ally(int a, int b) {
    nation_table[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] = relation_allied;
  }
};

TEST_F(Initiative, DecidedByFirstTurnThenTotalsThenTheLastOrder) {
  struct initiative_case {
    const char* what;
    int scenario, turn, initiative, phasing;
    int germany, italy, britain, france, ussr, usa;
    bool ussr_allied, usa_allied;
    int want;
    const char* text;
  };
  // The totals decide unless the scenario fixes its first turn: 1942 gives it to the Axis at 20
  // against 500. In the campaign on turn 12, Axis 150 loses to Allied 160. A tie at 160 each puts
  // the side that moved last second. An unallied U.S.S.R. leaves it at 200 to 160 for the Axis;
  // once allied, its 300 makes the Allied total 460.
  const initiative_case cases[] = {
      {"1939 first turn", 1, 2, 0, 0, 10, 10, 500, 500, 0, 0, false, false, 2, "Axis Goes First"},
      {"1942 first turn", 2, 12, 0, 0, 10, 10, 500, 0, 0, 0, false, false, 2, "Axis Goes First"},
      {"campaign turn 12 by totals", 4, 12, 2, 2, 100, 50, 100, 60, 0, 0, false, false, 1, "Allies go first"},
      {"Axis larger", 1, 5, 1, 1, 200, 80, 100, 60, 0, 0, false, false, 2, "Axis goes first"},
      {"tie after the Axis moved last", 1, 5, 1, 2, 100, 60, 100, 60, 0, 0, false, false, 1, "Allies go first"},
      {"tie after the Allies moved last", 1, 5, 2, 1, 100, 60, 100, 60, 0, 0, false, false, 2, "Axis goes first"},
      {"1944 first turn tie, no side yet", 3, 20, 0, 0, 100, 999, 100, 999, 0, 0, false, false, 2, "Axis goes first"},
      {"USSR and USA not allied add nothing", 1, 5, 1, 1, 200, 0, 100, 60, 300, 300, false, false, 2, "Axis goes first"},
      {"USSR allied counts", 1, 5, 1, 1, 200, 0, 100, 60, 300, 0, true, false, 1, "Allies go first"},
      {"USA allied counts; 1942 leaves France out", 2, 13, 2, 2, 200, 0, 100, 900, 0, 150, false, true, 1, "Allies go first"},
  };
  for (const initiative_case& c : cases) {
    SCOPED_TRACE(c.what);
    // Wipes totals, status and relations, so an alliance from one row does not add a major's total
    // to the next.
    nation_table = {};
    screen.messages.clear();
    scenario = c.scenario;
    turn_number = c.turn;
    initiative_side = c.initiative;
    phasing_side = c.phasing;
    brps(5, c.germany);
    brps(6, c.italy);
    brps(2, c.britain);
    brps(1, c.france);
    brps(4, c.ussr);
    brps(3, c.usa);
    if (c.ussr_allied) ally(4, 2);
    if (c.usa_allied) ally(3, 1);
    determine_initiative();
    EXPECT_EQ(initiative_side, c.want);
    EXPECT_EQ(phasing_side, c.want);
    ASSERT_FALSE(screen.messages.empty());
    EXPECT_EQ(screen.messages.back(), c.text);
  }
}

TEST_F(Initiative, AConqueredMajorCountsNothingAndLosesItsBrps) {
  turn_number = 5;
  initiative_side = phasing_side = 1;
  brps(5, 100);
  brps(2, 60);
  brps(1, 60);
  // With France the Allies would have 120 against 100 and keep the initiative. Conquered, it drops
  // out, and 60 against 100 passes the initiative to the Axis.
  nation_table[1].status = status_conquered;
  determine_initiative();
  EXPECT_EQ(initiative_side, 2);
  EXPECT_EQ(nation_table[1].brp_total, 0);
}

// Germany and the U.S.S.R. are put at war in both directions, and (30, 10) becomes the Soviet hex
// where the tests place the units to be counted.
class GameTurnStart : public play_test {
 protected:
  void SetUp() override {
    play_test::SetUp();
    nation_table[4].relations[5] = relation_at_war;
    nation_table[5].relations[4] = relation_at_war;
    nation_table[5].setup_order = 2;
    hex_map[30][10].control = 4;  // a hex owned by the U.S.S.R.
  }
  // n German counters in the U.S.S.R.
  static void german_units(int n) {
    for (int i = 0; i < n; ++i) {
      // Each new node goes to the front of the hex's list, which then owns it; free_unit_list on
      // that hex releases them.
      unit_node* u = new_unit_node();
      u->kind = kind_ground;
      u->nationality = u->nation = 5;
      u->next = hex_map[30][10].units;
      hex_map[30][10].units = u;
    }
  }
};

TEST_F(GameTurnStart, TheUnitedStatesPaysItsEntryOnlyAfterAnAlliedTurn) {
  for (int last_side : {1, 2}) {
    SCOPED_TRACE(last_side);
    phase = 2;
    step = 0;
    turn_number = 12;
    scenario = 2;
    initiative_side = 2;
    // Before the call this is the side that moved last in the old turn. start_game_turn settles
    // the initiative again, so the payment has to be decided from the old value.
    phasing_side = last_side;
    nation_table[3].brp_total = 20;
    start_game_turn();
    // After an Allied turn 35 is taken from 20, leaving -15; after an Axis turn the 20 is
    // untouched.
    EXPECT_EQ(nation_table[3].brp_total, last_side == 1 ? -15 : 20);  // no floor
    EXPECT_EQ(phase, 4);
    EXPECT_EQ(step, 1);  // the player turn has begun
  }
}

TEST_F(GameTurnStart, RussianWinterLifeCycle) {
  struct winter_case {
    const char* what;
    int scenario, turn, before, german_units;
    bool answer_yes;
    int after;
    bool asked;
  };
  // The state runs 0 not yet come, 1 in force, 2 postponed, 3 over. On turn 11 with few Axis
  // units, yes gives 2 and no gives 1; with 25 units nobody is asked and it becomes 1. On turn 15
  // of the 1942 scenario a 0 stays 0, but a postponed 2 becomes 1. On turn 8 a winter in force
  // becomes 3, which is final.
  const winter_case cases[] = {
      {"over after its turn", 1, 8, 1, 0, false, 3, false},
      {"not in Summer", 1, 9, 0, 0, false, 0, false},
      {"few Axis units: asked, postponed", 1, 11, 0, 0, true, 2, true},
      {"few Axis units: asked, refused", 1, 11, 0, 0, false, 1, true},
      {"many Axis units: announced", 4, 11, 0, 25, true, 1, false},
      {"not in the 1942 scenario", 2, 15, 0, 0, true, 0, false},
      {"postponed comes next Winter", 2, 15, 2, 0, true, 1, false},
      {"stays over", 1, 15, 3, 0, true, 3, false},
  };
  for (const winter_case& c : cases) {
    SCOPED_TRACE(c.what);
    phase = 2;
    step = 0;
    scenario = c.scenario;
    turn_number = c.turn;
    initiative_side = 1;
    russian_winter = c.before;
    // Removes the counters of the previous row, since german_units adds to what is there and the
    // count decides whether the question is asked.
    free_unit_list(hex_map[30][10].units);
    german_units(c.german_units);
    screen.questions.clear();
    screen.answer_yes = c.answer_yes;
    start_game_turn();
    EXPECT_EQ(russian_winter, c.after);
    EXPECT_EQ(!screen.questions.empty(), c.asked);
  }
}

TEST_F(GameTurnStart, TheComputerAnswersTheWinterQuestionAfterTheDice) {
  computer_sides = 1;
  static int keys_posted;
  keys_posted = 0;
  // A no adds 1 and a yes adds 100, so the expected total of 1 means exactly one key, and that key
  // was no. The counter is static so that a lambda without captures can reach it.
  play_hooks.post_yes_no_key = [](int yes) { keys_posted += yes == 0 ? 1 : 100; };
  show_die_rolls = 1;
  turn_number = 11;
  initiative_side = 1;
  start_game_turn();
  EXPECT_EQ(keys_posted, 1);
  int rolls = 0;
  // rfind with position 0 can match only at the start of the message, which makes it a test for
  // the prefix.
  for (const std::string& m : screen.messages) rolls += m.rfind("I Rolled a ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(rolls, 4);
}

TEST_F(GameTurnStart, AxisUnitsInTheSovietUnionLeaveFinlandOut) {
  german_units(3);
  unit_node* finn = new_unit_node();
  finn->nationality = 10;
  // Finland gets the same setup_order as Germany, so its counter is left out because of its
  // nationality and not because Finland is out of the war.
  nation_table[10].setup_order = 2;
  finn->next = hex_map[30][10].units;
  hex_map[30][10].units = finn;
  EXPECT_EQ(count_axis_units_in_ussr(), 3);
}

TEST_F(GameTurnStart, StartOfPlayGoesToTheStrategicWarfareOnLateScenarios) {
  struct start_case {
    int scenario, turn, want_phase, want_step;
  };
  const start_case cases[] = {{2, 12, 10, 1}, {3, 20, 10, 1}, {1, 2, 4, 1}, {4, 2, 4, 1}};
  for (const start_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scenario " << c.scenario);
    // Has to come before the assignments, which it would otherwise wipe, and it keeps the phase
    // reached by one scenario out of the next.
    clean_state();
    phase = 2;
    scenario = c.scenario;
    turn_number = c.turn;
    start_play();
    EXPECT_EQ(phase, c.want_phase);
    EXPECT_EQ(step, c.want_step);
    EXPECT_EQ(srs_left[3], 10);
  }
}

}  // namespace
}  // namespace game
