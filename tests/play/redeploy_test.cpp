// Strategic redeployment: the front rules, the click handler's refusals, sea escorts and
// their abort, lending Italian units, the Suez blockade and the end of the phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/messages.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/phases.h"
#include "play/redeploy.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/supply_fixture.h"
#include "ui/state.h"

namespace game {
namespace {

using testing_support::screen;
using testing_support::supply_fixture;

std::vector<std::string> events;  // posted answers and messages, in order

// Adds to the supply fixture a German turn standing in phase 9, step 1, with a block of German
// land and a port on the West sea at (21, 10) and at (23, 12). The tests select a unit with one
// click and give its destination with the next, then read the result back from sr_record, srs_left
// and the recorded screen texts.
class redeploy : public supply_fixture {
 protected:
  void SetUp() override {
    supply_fixture::SetUp();
    load_nation_names();
    // The later tests count from these allowances: Germany starts with 9 SRs, so one spent SR
    // reads 8 and a refunded one reads 9 again.
    reset_sr_allowances();
    sr_record = sr_work_record{};
    sr_charge_nation = sr_extra_charge = sr_from_box = sr_group_mark = sr_group_count = 0;
    box_exit_extra = 0;
    ai_sr_mode = 0;
    suez_state = 0;
    events.clear();
    phasing_side = 2;
    turn_number = 5;
    phase = 9;
    step = 1;
    // German land with a port on the West sea at each end.
    land_block(18, 23, 10, 12, 5);
    for (auto [c, r] : {std::pair{21, 10}, std::pair{23, 12}}) {
      hex_map[c][r].terrain |= terrain_port;
      set_water(c, r, front_west);
    }
  }
  // The record may still point at a unit of the test, so it is emptied before the base class
  // destroys the counter types those units refer to.
  void TearDown() override {
    sr_record = sr_work_record{};
    suez_state = 0;
    supply_fixture::TearDown();
  }
  static void click(int col, int row) { click_sr_hex(1, col, row, 1); }
  // A refusal wins over a prompt even when the prompt came later, so a caller that wants the text
  // of its second click must clear the refusals first. With neither recorded the answer is empty.
  static std::string last_text() {
    if (!screen.refusals.empty()) return screen.refusals.back();
    return screen.prompts.empty() ? "" : screen.prompts.back();
  }
};

// Each row places two hexes, at (10, 10) and (12, 12), gives them sea fronts and asks whether a
// move between them is allowed for the row's side.
TEST_F(redeploy, FrontChangesByTheStraitsHeld) {
  struct front_case {
    const char* what;
    int fronts_a, fronts_b;
    // A plain function pointer takes only lambdas without captures, so a case can arrange global
    // state and nothing local to the test.
    void (*arrange)();
    int side, expected;
  };
  const front_case cases[] = {
      {"the same sea", front_west, front_west, [] {}, 2, 1},
      {"West to the Baltic with Kiel held", front_west, front_east, [] { set_hex_controller(hex_map[18][9], 5); }, 2, 1},
      {"West to the Baltic with Kiel lost", front_west, front_east, [] { set_hex_controller(hex_map[18][9], 2); }, 2, 0},
      {"West to the Baltic through Danzig's two hexes", front_west, front_east,
       [] {
         // Kiel goes to the enemy first, so the way can rest only on (20, 8) and (21, 8). One is
         // Italian and one German, which shows that an ally's control counts as well as one's own.
         set_hex_controller(hex_map[18][9], 2);
         set_hex_controller(hex_map[20][8], 6);
         set_hex_controller(hex_map[21][8], 5);
       },
       2, 1},
      {"West to the Mediterranean with Gibraltar held", front_west, front_med,
       [] { set_hex_controller(hex_map[4][26], 2); }, 1, 1},
      {"West to the Mediterranean with Gibraltar lost", front_west, front_med,
       [] { set_hex_controller(hex_map[4][26], 5); }, 1, 0},
      {"into the passage while the Axis holds Suez's state", front_west, front_west | front_extra,
       [] { suez_state = 2; }, 2, 1},
      {"into the passage otherwise", front_west, front_west | front_extra, [] { suez_state = 1; }, 2, 0},
      {"the Black Sea to the Mediterranean with the Straits", front_east | front_extra, front_med,
       [] {
         // Four hexes make up the Straits here. The next case takes the same three and leaves (28,
         // 27) to Britain, so a single lost hex turns the answer from 1 to 0.
         for (auto [c, r] : {std::pair{29, 25}, std::pair{30, 25}, std::pair{28, 26}, std::pair{28, 27}}) {
           set_hex_controller(hex_map[c][r], 5);
         }
       },
       2, 1},
      {"the Black Sea to the Mediterranean with one Straits hex lost", front_east | front_extra, front_med,
       [] {
         for (auto [c, r] : {std::pair{29, 25}, std::pair{30, 25}, std::pair{28, 26}}) set_hex_controller(hex_map[c][r], 5);
         set_hex_controller(hex_map[28][27], 2);
       },
       2, 0},
      {"a land hex of the West front to the West sea", 0, front_west, [] {}, 2, 1},
  };
  for (const front_case& c : cases) {
    SCOPED_TRACE(c.what);
    // The wipe has to come before arrange: it drops the controllers of the previous row, and done
    // afterwards it would drop those of this row too.
    hex_map = {};
    suez_state = 0;
    c.arrange();
    phasing_side = c.side;
    set_water(10, 10, c.fronts_a);
    // With no water front the hex gets its front as a land front instead, which is kept in the
    // terrain word from bit 12 up.
    if (c.fronts_a == 0) hex_map[10][10].terrain |= static_cast<std::uint32_t>(front_west) << 12;
    set_water(12, 12, c.fronts_b);
    EXPECT_EQ(sr_front_change_allowed(10, 10, 12, 12), c.expected);
    // The straits bar both directions alike, so the reversed question must give the same answer.
    EXPECT_EQ(sr_front_change_allowed(12, 12, 10, 10), c.expected);
  }
}

// A row with col -1 is refused at the selection click and must leave no unit in the record. The
// other rows select successfully, are refused at the destination, and must keep the selected unit
// and its position.
TEST_F(redeploy, RefusedClicksLeaveTheRecordAsItWas) {
  struct refusal {
    const char* what;
    void (*arrange)();
    int first_col, first_row;  // the selection click
    int col, row;              // the destination click (-1 none)
    std::string text;
  };
  const refusal cases[] = {
      {"a partial naval counter", [] { put(19, 11, kind_construction, 5, 0); }, 19, 11, -1, -1,
       "You cannot SR a partial naval counter."},
      {"an enemy unit", [] { put(19, 11, kind_ground, 2); }, 19, 11, -1, -1, get_error_text(205)},
      {"a counter combined from several start hexes", [] { put(19, 11, kind_ground, 5)->row = 200; }, 19, 11, -1, -1,
       "You have already SRed one of the units combined to make this unit"},
      {"the seventh unit out of the box",
       [] {
         phasing_side = 1;
         land(1, 1, 3);
         put(1, 1, kind_ground, 3);
         land(12, 10, 2);
         for (int i = 0; i < 6; ++i) {
           unit_node* u = put(12, 10, kind_ground, 3);
           // put() made (12, 10) the start hex of these six, and here it becomes the box hex (1,
           // 1). They now count as units that left the box this turn, which makes the one still
           // standing there the seventh.
           u->col = 1;
           u->row = 1;
         }
       },
       1, 1, -1, -1, get_error_text(206)},
      {"no SRs left", [] { put(19, 11, kind_ground, 5); srs_left[5] = 0; }, 19, 11, -1, -1, "Germany has no SRs left\n"},
      {"an unsupplied unit", [] { put(19, 11, kind_ground, 5)->supply = supply_unsupplied; }, 19, 11, -1, -1,
       "That unit is out of supply and it may not be SRed"},
      {"an enemy next to the start",
       [] {
         // The base fixture sets up alliances only, so a case about an adjacent enemy has to
         // declare the war itself.
         war(5, 2);
         put(19, 11, kind_ground, 5);
         put(20, 11, kind_ground, 2);
       },
       19, 11, -1, -1, get_error_text(30)},
      {"a destination not friendly",
       [] {
         put(19, 11, kind_ground, 5);
         // Only the controller changes; the hex is still owned by Germany, so the refusal depends
         // on who holds it now.
         set_hex_controller(hex_map[22][11], 2);
       },
       19, 11, 22, 11, get_error_text(39)},
      {"an enemy next to the destination",
       [] {
         war(5, 2);
         put(19, 11, kind_ground, 5);
         // The enemy stands beside the destination (22, 11) but four columns from the start (19,
         // 11), so the selection passes and the second click is the one refused.
         put(23, 11, kind_ground, 2);
       },
       19, 11, 22, 11, get_error_text(40)},
      {"a fleet into the passage with 1 SR left",
       [] {
         // State 2 opens the passage to side 2, as the front table shows, which leaves the single
         // remaining SR as the reason for the refusal.
         suez_state = 2;
         srs_left[5] = 1;
         put(21, 10, kind_naval, 5, 9);
         set_water(23, 12, front_west | front_extra);
       },
       21, 10, 23, 12, get_error_text(36)},
      {"a 3-factor Italian unit to lend with 8 lent",
       [] {
         screen.answer_yes = true;
         // An Italian counter counts as lent when its nationality stays 6 and its nation is 5.
         // With 8 factors lent, 3 more would make 11, over the limit of 10.
         put(18, 12, kind_ground, 6, 8)->nation = 5;
         put(19, 11, kind_ground, 6, 3);
       },
       19, 11, -1, -1, "Germany cannot have more than 10 factors of Lent Italian Forces"},
  };
  for (const refusal& c : cases) {
    SCOPED_TRACE(c.what);
    // Running both by hand gives each row fresh allowances, map and record; the framework's own
    // calls happen just once for the whole table.
    TearDown();
    SetUp();
    c.arrange();
    click(c.first_col, c.first_row);
    unit_node* top = hex_map[c.first_col][c.first_row].units;
    const sr_work_record before = sr_record;
    if (c.col >= 0) {
      ASSERT_EQ(sr_record.unit, top);
      // last_text() prefers refusals, so whatever the selection click left is dropped and the
      // final comparison sees the destination click.
      screen.refusals.clear();
      click(c.col, c.row);
      EXPECT_EQ(sr_record.unit, before.unit);
      EXPECT_EQ(sr_record.cur_col, before.cur_col);
      EXPECT_EQ(hex_map[c.first_col][c.first_row].units, top);  // it has not moved
    } else {
      EXPECT_EQ(sr_record.unit, nullptr);
    }
    EXPECT_EQ(last_text(), c.text);
  }
}

TEST_F(redeploy, AnItalianUnitLentToGermanyIsChargedToWhoeverPays) {
  // 8 factors already lent and the 2 below make exactly 10, the most that is allowed, so this loan
  // goes through.
  put(18, 12, kind_ground, 6, 8)->nation = 5;
  unit_node* lent = put(19, 11, kind_ground, 6, 2);
  screen.answer_yes = true;
  click(19, 11);
  EXPECT_EQ(lent->nation, 5);
  EXPECT_EQ(screen.questions[0], "Do you wish to Lend this unit to Germany?");
  EXPECT_EQ(screen.questions[1], "Lending or Unlending a unit costs one SR; charge it to Germany?");
  // The loan has cost Germany one SR, 9 to 8. sr_charge_nation remembers who paid, and the move
  // that follows takes nothing more from Germany or from Italy's 5.
  EXPECT_EQ(srs_left[5], 8);
  EXPECT_EQ(sr_charge_nation, 5);
  ASSERT_EQ(sr_record.unit, lent);
  click(22, 11);  // the SR itself is already paid
  EXPECT_EQ(hex_map[22][11].units, lent);
  EXPECT_EQ(srs_left[5], 8);
  EXPECT_EQ(srs_left[6], 5);
}

TEST_F(redeploy, ASeaEscortIsFreedWhenItsSrIsCancelledOrAborted) {
  unit_node* fleet = put(21, 10, kind_naval, 5, 9);
  unit_node* infantry = put(19, 11, kind_ground, 5);
  screen.answer_yes = true;
  // Cancelled at its start hex: the escort is free again.
  click(19, 11);
  click(21, 10);
  ASSERT_EQ(sr_record.escorting, 1);
  // The value 10 stands while the escort is only assigned; it becomes 1 once the SR has been
  // carried out, and 0 if the SR is cancelled or aborted.
  EXPECT_EQ(fleet->used, 10);
  EXPECT_EQ(fleet->mark, 1);
  click(19, 11);
  EXPECT_EQ(sr_record.unit, nullptr);
  EXPECT_EQ(fleet->used, 0);
  EXPECT_EQ(fleet->mark, 0);
  // Carried by sea to the far port, then aborted there.
  click(19, 11);
  click(21, 10);
  click(23, 12);
  EXPECT_EQ(sr_record.landed, 1);
  // The first click on the port lands the unit, and this second one on the same hex completes the
  // SR and charges it.
  click(23, 12);
  ASSERT_EQ(hex_map[23][12].units, infantry);
  EXPECT_EQ(srs_left[5], 8);
  EXPECT_EQ(fleet->used, 1);
  // Cargo and escort share one non-zero mark after the move, and the abort has to clear it on
  // both.
  EXPECT_EQ(infantry->mark, fleet->mark);
  EXPECT_NE(fleet->mark, 0);
  click(23, 12);
  EXPECT_EQ(screen.questions.back(), "Unit has SRed, do you wish to abort its SR?");
  EXPECT_EQ(hex_map[19][11].units, infantry);
  EXPECT_EQ(fleet->used, 0);
  EXPECT_EQ(fleet->mark, 0);
  EXPECT_EQ(infantry->mark, 0);
  EXPECT_EQ(srs_left[5], 9);
  EXPECT_EQ(screen.prompts.back(), "Germany has 9 SRs left");
}

TEST_F(redeploy, TheSuezChoiceAnswersForTheComputerAndTakesDone) {
  phasing_side = 1;
  suez_state = 2;
  computer_sides = 1;
  play_hooks.post_yes_no_key = [](int yes) { events.push_back(yes != 0 ? "posted yes" : "posted no"); };
  // The answer posted by the hook is ignored here, since the test looks only at the order: the key
  // must be posted before the question opens, or the box would find nothing waiting.
  play_ui.ask_yes_no = [](const char* q) {
    events.emplace_back(q);
    return false;
  };
  start_sr_phase();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0], "posted no");
  EXPECT_EQ(events[1], "Do you wish to blockade the Suez by using a 9 factor fleet?");
  EXPECT_EQ(phase, 9);
  EXPECT_EQ(work_buffer_kind, 6);
  // A person who starts the blockade and has no 9-factor fleet leaves it with Done.
  computer_sides = 0;
  // The replaced event loop acts as the person at the nested step. Done raises quit_flag to leave
  // the inner loop, and the caller must lower it again, or the outer loop would end as well.
  play_ui.run_event_loop = [] {
    EXPECT_EQ(phase, phase_suez_fleet);
    end_step(phase, step);
    EXPECT_EQ(quit_flag, 1);
  };
  start_suez_blockade();
  EXPECT_EQ(phase, 9);
  EXPECT_EQ(step, 1);
  EXPECT_EQ(quit_flag, 0);
  // No fleet was given, so no blockade took place and the state stays as it was.
  EXPECT_EQ(suez_state, 2);
}

TEST_F(redeploy, TheEndOfThePhaseGoesBackToAirBasingOnceAndEndsTheTurnOnce) {
  put(19, 11, kind_air, 5, 5);  // no city or airbase there
  srs_left[5] = 3;
  int finished_asked = 0;
  // The lambda below may not capture, so the answer lives in a static, which is set again on each
  // run because it outlives the test.
  static bool air_yes = false;
  air_yes = false;
  play_ui.ask_yes_no = [](const char* q) {
    events.emplace_back(q);
    if (std::string(q) == "There are air factors that are not in a city or airbase. Continue?") return air_yes;
    return std::string(q) == "Have you finished the SR of all units?";
  };
  end_sr_phase();
  EXPECT_EQ(phase, 9);
  // Answering no to the air question parks the phase at step 2, where the factors can be based.
  // Done from there must not ask about finishing the SRs a second time.
  EXPECT_EQ(step, 2);
  EXPECT_EQ(srs_left[5], 3);  // the turn has not ended
  for (const std::string& e : events) finished_asked += e == "Have you finished the SR of all units?" ? 1 : 0;
  EXPECT_EQ(finished_asked, 1);
  air_yes = true;
  const int side = phasing_side;
  end_step(phase, step);
  EXPECT_EQ(srs_left[5], 9);
  // Side and phase may not both be what they were; either one changing is enough to show that play
  // moved on.
  EXPECT_NE(phasing_side == side && phase == 9, true);  // the player turn went on
  EXPECT_EQ(std::string(phase_title), "END PLAYER-TURN");
}

TEST_F(redeploy, AComputerAxisGetsItsAnswersPostedBeforeTheBoxesOpen) {
  turn_number = 2;
  computer_sides = 2;
  put(19, 11, kind_air, 5, 5);
  play_hooks.post_yes_no_key = [](int yes) { events.push_back(yes != 0 ? "posted yes" : "posted no"); };
  play_hooks.post_ok_key = [] { events.emplace_back("posted ok"); };
  play_ui.show_message = [](const char* t) { events.emplace_back(t); };
  play_ui.ask_yes_no = [](const char* q) {
    events.emplace_back(q);
    return true;
  };
  end_sr_phase();
  // Each key comes before the box it answers: the OK before the message, the yes before the
  // question.
  const std::vector<std::string> expected_start = {"posted ok", "posted yes", "All units in East Europe will be eliminated",
                                                   "Have you finished the SR of all units?"};
  ASSERT_GE(events.size(), expected_start.size());
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 4), expected_start);
  auto air = std::find(events.begin(), events.end(), "There are air factors that are not in a city or airbase. Continue?");
  ASSERT_NE(air, events.end());
  // Other events may lie between the first four and the air question, so it is looked up by its
  // text and only the event just before it is checked.
  EXPECT_EQ(*(air - 1), "posted yes");
}

}  // namespace
}  // namespace game
