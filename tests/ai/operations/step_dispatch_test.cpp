// The step dispatcher: which routines run for the phase, step, sides and work record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/operations/step_dispatch.h"
#include "ai/operations/ops_fixture.h"
#include "play/phases.h"

namespace game::testing_support {
namespace {

constexpr int none = 0;

struct dispatch_case {
  const char* name;
  // A mask of the sides the computer plays: 1 the Allies, 2 the Axis, 3 both, 0 neither.
  // phasing_side uses 1 and 2 for the same sides.
  int sides;         // computer_sides
  int phasing;       // phasing_side
  int scen;          // scenario
  int turn;
  int ph;
  int st;
  int nation;        // the palette's nation, the nation choosing options, or the interceptor
  // The whole list is compared, so a routine too many, one missing or a changed order each fail
  // the row. Routines that take a nation carry it in brackets.
  std::vector<std::string> expected;
};

const std::vector<std::string> axis_planners{"rechoose_axis_strategy", "set_spending_limits",
                                             "update_axis_priorities", "plan_axis_turn"};
const std::vector<std::string> allied_planners{"rechoose_allied_strategy", "set_spending_limits",
                                               "update_allied_priorities", "plan_allied_turn"};

// first is taken by value, so appending to it leaves the shared planner lists as they are for
// later rows.
std::vector<std::string> with(std::vector<std::string> first, const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

class step_dispatch_test : public ops_test {};

// Sets the globals for each row, runs the dispatcher once and compares the names that were
// recorded. Rows come in near pairs: turn 2 of scenario 1 gives the Axis only its war declaration,
// while turn 12 of the same scenario runs the four planners first. Scenario 2 treats turn 12 as
// its first turn and skips them again.
TEST_F(step_dispatch_test, RunsTheHandlersOfTheTable) {
  // After the name come computer sides, phasing side, scenario, turn, phase, step and nation. In
  // the second row, 2, 2, 1, 5, 6, 4 reads as an Axis computer phasing in scenario 1 on turn 5 at
  // step 4 of phase 6.
  const std::vector<dispatch_case> cases{
      {"no computer side", 0, 2, 1, 5, 6, 4, none, {}},
      {"axis movement", 2, 2, 1, 5, 6, 4, none, {"ai_axis_movement"}},
      {"gate: the phasing side is human", 1, 2, 1, 5, 6, 4, none, {}},
      {"axis first turn of 1939 skips the planners", 2, 2, 1, 2, 4, 1, none, {"ai_axis_declare_war"}},
      {"axis first turn of the campaign", 2, 2, 4, 2, 4, 1, none, {"ai_axis_declare_war"}},
      {"axis first turn of 1942", 2, 2, 2, 12, 4, 1, none, {"ai_axis_declare_war"}},
      {"axis turn 12 of 1939 plans", 2, 2, 1, 12, 4, 1, none, with(axis_planners, {"ai_axis_declare_war"})},
      {"allies plan on their first turn", 1, 1, 1, 2, 4, 1, none,
       with(allied_planners, {"ai_allied_declare_war"})},
      {"1944 axis planners before germany", 2, 2, 3, 20, 4, 3, 5,
       with(axis_planners, {"ai_options_germany(5)"})},
      {"1944 axis planners before a minor ally", 2, 2, 3, 20, 4, 3, 8,
       with(axis_planners, {"ai_axis_select_options(8)"})},
      {"1944 allied planners before the united states", 1, 1, 3, 20, 4, 3, 3,
       with(allied_planners, {"ai_options_united_states(3)"})},
      {"1944 france without the planners", 1, 1, 3, 20, 4, 3, 1, {"ai_options_france(1)"}},
      {"1939 united states options without the planners", 1, 1, 1, 20, 4, 3, 3,
       {"ai_options_united_states(3)"}},
      {"allied minor options", 1, 1, 1, 5, 4, 3, 15, {"ai_allied_select_options(15)"}},
      {"united states set-up outside 1944", 1, 1, 1, 1, 1, 1, 3, {}},
      {"united states set-up in 1944", 1, 1, 3, 1, 1, 1, 3, {"ai_setup_united_states(3)"}},
      {"german set-up while the axis is human", 1, 1, 1, 1, 1, 1, 5, {}},
      {"set-up of nation 40", 2, 1, 1, 1, 1, 1, 40, {"ai_setup_nation40(40)"}},
      {"set-up of a nation without a script", 3, 1, 1, 1, 1, 1, 22, {}},
      {"minor 8 in turn 9, axis phasing", 2, 2, 1, 9, 4, 2, 8, {"ai_setup_minor_8_axis(8)"}},
      {"minor 8 in turn 9, human axis phasing", 1, 2, 1, 9, 4, 2, 8, {}},
      {"minor 8 outside turn 9, human axis phasing", 1, 2, 1, 7, 4, 2, 8, {"ai_setup_minor_8_allied(8)"}},
      {"minor 8, allies phasing", 2, 1, 1, 7, 4, 2, 8, {"ai_setup_minor_8_axis(8)"}},
      {"minor 7 for the phasing side's computer", 2, 2, 1, 7, 4, 2, 7, {}},
      {"minor 7 for the allied computer", 1, 2, 1, 7, 4, 2, 7, {"ai_setup_minor_7_allied(7)"}},
      {"minor 9, one script", 1, 2, 1, 7, 4, 2, 9, {"ai_setup_minor_9(9)"}},
      {"minor 13, one script", 2, 1, 1, 7, 4, 2, 13, {"ai_setup_minor_13(13)"}},
      {"nation 40 whoever is phasing", 2, 2, 1, 7, 4, 2, 40, {"ai_setup_minor_40_axis(40)"}},
      {"a minor without a script", 1, 2, 1, 7, 4, 2, 25, {"ai_place_leftover_units(25)"}},
      {"a minor without a script, human side", 2, 2, 1, 7, 4, 2, 25, {}},
      {"destruction", 1, 1, 1, 5, 4, 4, none, {"ai_allied_skip_destruction"}},
      {"fleet interception by the axis", 2, 1, 1, 5, 6, 2, 2, {"ai_axis_intercept"}},
      {"fleet interception by a human side", 2, 1, 1, 5, 6, 2, 1, {}},
      {"no interception", 3, 1, 1, 5, 6, 2, 0, {}},
      {"naval interception in combat", 1, 2, 1, 5, 7, 21, 1, {"ai_allied_intercept"}},
      {"step 6.3 has no handler", 3, 1, 1, 5, 6, 3, none, {}},
      {"africa supply with the allies phasing", 2, 1, 1, 5, 6, 6, none, {"ai_axis_africa_supply"}},
      {"second africa step", 2, 1, 1, 5, 6, 7, none, {"ai_axis_africa_supply_end"}},
      {"murmansk", 1, 1, 1, 5, 6, 8, none, {"ai_allied_murmansk_step"}},
      {"defensive air of the non-phasing side", 1, 2, 1, 5, 7, 4, none, {"ai_allied_defensive_air"}},
      {"defensive air: the phasing side's computer", 2, 2, 1, 5, 7, 4, none, {}},
      {"combat without losses due", 3, 2, 1, 5, 7, 10, none, {"ai_axis_combat"}},
      {"combat of a human attacker", 1, 2, 1, 5, 7, 10, none, {}},
      {"exploitation combat", 2, 2, 1, 5, 7, 18, none, {"ai_axis_exploit_combat"}},
      {"exploitation defensive air", 2, 1, 1, 5, 7, 13, none, {"ai_axis_exploit_defensive_air"}},
      {"attrition fronts", 1, 2, 1, 5, 7, 19, none, {"ai_combat_choice_step"}},
      {"remaining attrition", 2, 1, 1, 5, 7, 20, none, {"ai_attrition_step"}},
      {"step 7.15 has no handler", 3, 1, 1, 5, 7, 15, none, {}},
      {"british construction", 1, 1, 1, 5, 8, 1, 2, {"ai_build_units_britain(2)"}},
      {"construction for nation 41", 1, 1, 1, 5, 8, 1, 41, {"ai_allied_build_units(41)"}},
      {"construction for an axis minor", 2, 2, 1, 5, 8, 1, 16, {"ai_axis_build_units(16)"}},
      {"grants", 2, 2, 1, 5, 8, 2, none, {"ai_axis_grants"}},
      {"redeployment", 1, 1, 1, 5, 9, 1, none, {"ai_allied_redeploy"}},
      {"end of redeployment", 2, 2, 1, 5, 9, 2, none, {"ai_axis_end_sr"}},
      {"final supply", 2, 2, 1, 5, 11, 1, none, {"ai_axis_fleet_supply"}},
      {"year start", 3, 2, 1, 5, 10, 1, none, {"ai_answer_sw_purchase"}},
      {"year start before the purchase", 3, 2, 1, 5, 10, 0, none, {}},
      {"overstack of the phasing computer", 2, 2, 1, 5, 101, 1, none, {"ai_eliminate_overstacked"}},
      {"overstack of a human phasing side", 1, 2, 1, 5, 101, 1, none, {}},
      {"1944 italian fleet", 2, 1, 3, 1, 103, 1, none, {"ai_place_italian_fleet"}},
      {"seized italian factors", 2, 1, 1, 5, 104, 1, none, {"ai_italian_fleet_seizure"}},
      {"suez fleet", 2, 2, 1, 5, 105, 1, none, {"ai_suez_blockade_step"}},
      {"murmansk box units", 3, 2, 1, 5, 246, 1, none, {}},
  };
  ai_routine_runner = record_routine;
  for (const dispatch_case& c : cases) {
    SCOPED_TRACE(c.name);
    dispatched.clear();
    computer_sides = c.sides;
    phasing_side = c.phasing;
    scenario = c.scen;
    turn_number = c.turn;
    phase = c.ph;
    step = c.st;
    // All the work records are emptied, since the dispatcher takes its nation from them and a
    // leftover from the previous row could pick a routine.
    build_work = {};
    build_work_active = 0;
    work_buffer_kind = 0;
    move_combat_work = {};
    front_option_work = {};
    // Which record holds the nation depends on the step: set-up (phase 1 and step 4.2) and
    // construction (phase 8) use build_work.
    if (c.ph == 1 || (c.ph == 4 && c.st == 2) || c.ph == 8) {
      build_work_active = 1;
      build_work.nation = c.nation;
    } else if (c.ph == 4 && c.st == 3) {
      // Kind 3 marks the buffer as the front option record. The nation goes in slot 1 with index
      // at 1, so a dispatcher that took the first slot would see 0 and fail the row.
      work_buffer_kind = 3;
      front_option_work.count = 2;
      front_option_work.index = 1;
      front_option_work.nations[1] = c.nation;
    } else if (c.nation != none) {
      // In the remaining phases a nation in the table is the intercepting side, held in the buffer
      // of kind 4. A row with nation 0, such as the one named no interception, never gets here and
      // keeps kind 0.
      work_buffer_kind = 4;
      move_combat_work.intercept_side = c.nation;
    }
    // Raised before every call: the flag must be down afterwards even for rows in which no routine
    // runs.
    ai_step_pending = 1;
    run_ai_step();
    EXPECT_EQ(ai_step_pending, 0);
    EXPECT_EQ(dispatched, c.expected);
  }
}

TEST_F(step_dispatch_test, SetUpStepsSetTheGoalMarksBeforeTheScript) {
  ai_routine_runner = record_routine;
  struct goal_case {
    int ph, st, sides, nation;
  };
  // The columns are phase, step, computer sides and nation. The two rows for nation 25 differ in
  // the side the computer plays, and the marks are expected either way.
  for (const goal_case& c : std::vector<goal_case>{{1, 1, 2, 6}, {4, 2, 1, 25}, {4, 2, 2, 25}, {1, 1, 1, 22}}) {
    computer_sides = c.sides;
    phasing_side = 2;
    phase = c.ph;
    step = c.st;
    build_work_active = 1;
    build_work.nation = c.nation;
    ai_step_arg = setup_axis_goal = 0;
    run_ai_step();
    EXPECT_EQ(ai_step_arg, c.nation);
    EXPECT_EQ(setup_axis_goal, c.nation);
  }
  // Outside the set-up steps the marks are left as they are.
  phase = 8;
  step = 1;
  // build_work still names nation 22 from the last row, so marks that stay at 3 show that phase 8
  // did not copy it.
  ai_step_arg = setup_axis_goal = 3;
  run_ai_step();
  EXPECT_EQ(ai_step_arg, 3);
  EXPECT_EQ(setup_axis_goal, 3);
}

TEST_F(step_dispatch_test, AnUndoGoingBackInTheFrontOptionsRunsNothing) {
  ai_routine_runner = record_routine;
  computer_sides = 1;
  phasing_side = 1;
  scenario = 1;
  phase = 4;
  step = 3;
  work_buffer_kind = 3;
  front_option_work.count = 3;
  // A step back past the first nation leaves the index at -1, which names no slot in nations; the
  // dispatcher has to stop before using it.
  front_option_work.index = -1;
  run_ai_step();
  EXPECT_TRUE(dispatched.empty());
}

}  // namespace
}  // namespace game::testing_support

namespace game::testing_support {
namespace {

// The attacker's routine is called first. The defender's follows when losses are pending, the
// defender is the one to remove them and the computer plays that side; a human attacker drops just
// the first call.
TEST_F(step_dispatch_test, CombatAsksTheComputerDefenderForItsLossesAfterTheAttacker) {
  ai_routine_runner = record_routine;
  struct combat_case {
    const char* name;
    // remover is relative to the battle, not a side number: 1 is the defender and 2 the attacker.
    // In the last row the Allies (1) are phasing with remover 1, and it is still the Axis routine
    // that follows.
    int sides, phasing, st, pending, remover;
    std::vector<std::string> expected;
  };
  for (const combat_case& c : std::vector<combat_case>{
           {"both computer, defender removes", 3, 2, 10, 1, 1, {"ai_axis_combat", "ai_allied_combat"}},
           {"both computer, attacker removes", 3, 2, 10, 1, 2, {"ai_axis_combat"}},
           {"human attacker, computer defender", 1, 2, 10, 1, 1, {"ai_allied_combat"}},
           {"human defender", 2, 2, 10, 1, 1, {"ai_axis_combat"}},
           {"no losses due", 3, 1, 10, 0, 1, {"ai_allied_combat"}},
           {"exploitation, defender removes", 3, 1, 18, 1, 1,
            {"ai_allied_exploit_combat", "ai_axis_exploit_combat"}},
       }) {
    SCOPED_TRACE(c.name);
    dispatched.clear();
    combat_record combat{};
    combat.casualties_pending = static_cast<std::uint8_t>(c.pending);
    combat.removing_side = static_cast<std::uint8_t>(c.remover);
    work_buffer_kind = 4;
    move_combat_work.combat = &combat;
    computer_sides = c.sides;
    phasing_side = c.phasing;
    phase = 7;
    step = c.st;
    run_ai_step();
    // combat is local to this pass, so the global pointer is cleared before the record goes out of
    // scope.
    move_combat_work.combat = nullptr;
    EXPECT_EQ(dispatched, c.expected);
  }
}

}  // namespace
}  // namespace game::testing_support
