// The opening and the end of player turns and of game turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/counters.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/rules.h"
#include "data/save_game.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "platform/files.h"
#include "play/front_options.h"
#include "play/phases.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/turn_end.h"
#include "play/ui_calls.h"
#include "play_fixture.h"
#include "ui/game_screen.h"
#include "ui/state.h"

namespace game {
namespace {

using testing_support::play_test;
using testing_support::screen;

// Ends and opens turns by calling the turn routines directly on the global game state, then checks
// those globals and what screen recorded: messages, questions and prompts. SetUp starts from turn
// 5 with side 1 both phasing and holding the initiative, so ending its turn passes play to side 2
// within the same game turn. Tests that need the game turn itself to end set phasing_side to 2 and
// leave initiative_side at 1. Because end_player_turn changes phase, step and phasing_side, a test
// that calls it repeatedly sets them again before each full turn end.
class turn_end : public play_test {
 protected:
  void SetUp() override {
    play_test::SetUp();
    load_nation_names();
    for (nation_record& n : nation_table) n = nation_record{};
    // Setup order 1 marks the Allied majors and 2 the Axis ones. Nation 3, the United States, gets
    // 0 here because it is not yet in the war; entering it changes the value to 1.
    for (int n = 1; n <= 4; ++n) at(n).setup_order = 1;
    at(3).setup_order = 0;
    at(5).setup_order = at(6).setup_order = 2;
    scenario = 1;
    turn_number = 5;
    last_turn = 15;
    phasing_side = initiative_side = 1;
    sevastopol_fortress = 0;
    skip_save_prompt = 0;
    ussr_may_declare = 0;
    suez_state = 1;
    sw_brp_loss = {};
    // Records the coordinates of each redrawn hex, so that the cleanup test can check which hexes
    // were drawn and in what order.
    data_hooks.redraw_hex = [](int col, int row) { redrawn.emplace_back(col, row); };
    redrawn.clear();
    // The year start's panel waits for nobody; its choosers take the Axis's share answer.
    play_ui.wait_key_or_click = [] {};
    // The answer is 5, or the maximum when that is lower, so it never exceeds the range offered.
    play_ui.choose_number = [](const char*, const char*, int maximum) { return std::min(5, maximum); };
    play_ui.load_font = [](const char*) { return 0; };
  }
  void TearDown() override {
    // Releases the work buffer a test may have left selected, so that its record does not reach
    // the next test.
    set_work_buffer(0);
    play_test::TearDown();
  }
  static nation_record& at(int n) { return nation_table[static_cast<std::size_t>(n)]; }
  static bool shown(const std::string& text) {
    return std::count(screen.messages.begin(), screen.messages.end(), text) > 0;
  }
  static int times_shown(const std::string& text) {
    return static_cast<int>(std::count(screen.messages.begin(), screen.messages.end(), text));
  }
  // The movement record of a running list of minors' sub-turns.
  static void minor_subturns(std::vector<int> minors) {
    ASSERT_TRUE(set_work_buffer(4));
    move_combat_work = move_combat_work_record{};
    move_combat_work.minor_turn = 1;
    for (int m : minors) move_combat_work.minor_list[static_cast<std::size_t>(move_combat_work.minor_count++)] = m;
  }
  // Static because the redraw hook is a lambda without captures; SetUp empties it since it
  // outlives a single test.
  static inline std::vector<std::pair<int, int>> redrawn;
};

// With two minors, the first end moves minor_index from 0 to 1 and returns to phase 6 for the next
// one. The second end finds no minor left, releases the buffer and goes on to phase 4, step 4.
// Only then is the entry charge taken: 100 - 35 = 65. The phasing side stays 1 throughout, because
// a sub-turn is not the end of the player turn.
TEST_F(turn_end, EachMinorSubturnEndsIntoTheNextAndTheLastIntoDestruction) {
  scenario = 2;
  turn_number = 12;
  at(3).brp_total = 100;
  minor_subturns({20, 21});
  phase = 8;
  end_player_turn();
  EXPECT_EQ(phase, 6);
  EXPECT_EQ(step, 1);
  EXPECT_EQ(move_combat_work.minor_index, 1);
  EXPECT_EQ(at(3).brp_total, 100);
  phase = 8;
  end_player_turn();
  EXPECT_EQ(phase, 4);
  EXPECT_EQ(step, 4);
  EXPECT_EQ(work_buffer_kind, 0);
  EXPECT_EQ(at(3).brp_total, 65);  // the 1942 entry charge, once, with no floor
  EXPECT_EQ(times_shown("The U.S. pays 35 brps to enter the war"), 1);
  EXPECT_TRUE(screen.questions.empty());  // no save question for a sub-turn
  EXPECT_EQ(screen.prompts.back(), "Voluntary Unit Destruction");
  EXPECT_EQ(phasing_side, 1);
}

// Neither a buffer of kind 1 nor one of kind 4 with minor_turn at 0 may be taken for a running
// sub-turn, whatever minor_index says. In both cases the full turn end must run: the save question
// is asked and play passes to side 2.
TEST_F(turn_end, ARecordOfAnotherKindIsNotASubturn) {
  for (int kind : {1, 4}) {
    SCOPED_TRACE(kind);
    screen = {};
    phasing_side = initiative_side = 1;
    ASSERT_TRUE(set_work_buffer(kind));
    move_combat_work = move_combat_work_record{};
    // An index of 17 with an empty list would lead the sub-turn path astray if it were entered on
    // the buffer kind or the index alone.
    move_combat_work.minor_index = 17;  // what a stale record might hold
    phase = 9;
    end_player_turn();
    EXPECT_EQ(screen.questions, std::vector<std::string>{"Do you wish to save the game?"});
    EXPECT_EQ(phasing_side, 2);
    EXPECT_EQ(phase, 4);
    EXPECT_EQ(step, 1);
    set_work_buffer(0);
  }
}

// The question is dropped when computer_sides is 3, both sides, but is still asked when the
// computer plays only one of them. A set skip_save_prompt also drops it, and is back at 0
// afterwards, so it works for one turn end.
TEST_F(turn_end, TheSaveQuestionIsSkippedOnceAndNeverAskedOfTheComputerAlone) {
  struct row {
    int computer;
    int skip;
    bool asked;
  } rows[] = {{0, 0, true}, {1, 0, true}, {2, 0, true}, {3, 0, false}, {0, 1, false}};
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.computer << "/" << r.skip);
    screen = {};
    computer_sides = r.computer;
    skip_save_prompt = static_cast<std::uint8_t>(r.skip);
    // Side 2 is the first player here, so the game turn goes on. The side that just ended is
    // recorded in last_player_side, and Germany's 30 spent points are cleared whether or not the
    // question was asked.
    phasing_side = initiative_side = 2;
    at(5).spent = 30;
    phase = 9;
    end_player_turn();
    EXPECT_EQ(!screen.questions.empty(), r.asked);
    EXPECT_EQ(skip_save_prompt, 0);
    EXPECT_EQ(last_player_side, 2);
    EXPECT_EQ(at(5).spent, 0);
    EXPECT_STREQ(phase_title, "END PLAYER-TURN");
  }
  // SetUp above does not set this global, so the test puts it back itself.
  computer_sides = 0;
}

// Runs six game-turn ends in a row. Counting messages over the whole run shows that each event is
// announced once, not repeated on every later turn.
TEST_F(turn_end, TheGameTurnEndsWithTheCalendarEntryMessagesAndAdditions) {
  // Second player turns from the end of turn 8 to turn 14, in the 1939 scenario.
  load_hex_map();
  load_counters();
  at(5).brp_total = at(5).brp_base = 80;
  at(2).brp_total = at(2).brp_base = 60;
  // Both arrival turns, 10 and 13, lie inside the run. The stacks hold two counters and one, so
  // the slot sizes of 2 and 1 checked below also show that no addition was made twice.
  pool_additions[2][1].arrival_turn = 10;
  pool_additions[2][1].slots[0] = make_stack(2, 2, 0, 2);
  pool_additions[6][2].arrival_turn = 13;
  pool_additions[6][2].slots[0] = make_stack(6, 6, 0, 1);
  at(6).status = status_conquered;
  // The header has no increment: end_player_turn raises turn_number itself, and the check in the
  // body confirms that it goes up by exactly one.
  for (turn_number = 8; turn_number < 14;) {
    phasing_side = 2;
    initiative_side = 1;
    const int before = turn_number;
    phase = 9;
    end_player_turn();
    EXPECT_EQ(turn_number, before + 1);
    // The year start's purchase: Done for each buyer.
    for (int done = 0; phase == 10 && done < 4; ++done) end_step(phase, step);
  }
  EXPECT_EQ(times_shown("Russia may declare war on Germany"), 1);
  EXPECT_EQ(ussr_may_declare, 1);
  EXPECT_EQ(times_shown("The United States Declares War on the Axis"), 1);
  EXPECT_EQ(at(3).setup_order, 1);
  EXPECT_EQ(times_shown(std::string(nation_name(2)) + " has new units in force pool"), 1);
  EXPECT_EQ(slot_size(2, 0), 2);
  EXPECT_EQ(slot_size(6, 0), 1);  // added, without a word for a conquered major
  EXPECT_EQ(times_shown(std::string(nation_name(6)) + " has new units in force pool"), 0);
  // The year start of turn 12 set the limits at half the totals; the game turn started again.
  EXPECT_EQ(at(5).spending_limit, 40);
  EXPECT_EQ(phase, 4);
  EXPECT_EQ(step, 1);
  // The counters added to the first pool slots are linked lists, so the test frees them.
  for (int n = 1; n <= 6; ++n) free_unit_list(at(n).slots[0]);
}

TEST_F(turn_end, TheRussianPactMessageWaitsWhileTheyAreAtWar) {
  // The relation is set in both directions. With it, the end of turn 10 neither shows the message
  // nor sets ussr_may_declare, although the run from turn 8 to 14 above does both when there is no
  // war.
  at(4).relations[5] = at(5).relations[4] = relation_at_war;
  phasing_side = 2;
  initiative_side = 1;
  turn_number = 10;
  phase = 9;
  end_player_turn();
  EXPECT_FALSE(shown("Russia may declare war on Germany"));
  EXPECT_EQ(ussr_may_declare, 0);
}

// Losses are subtracted from brp_total as a game turn ends, for the majors that qualify. A
// conquered major is skipped, the United States pays only while allied with Britain, the total
// stops at 0, and a year start takes nothing.
TEST_F(turn_end, LateStrategicWarfareLossesFollowTheirRules) {
  struct row {
    const char* what;
    int turn;  // the turn that ends
    bool allied_us;
    int germany_after, us_after;
    void (*arrange)();
  } rows[] = {
      // Turn 25 resolves Strategic Warfare again: 60 SAC factors cost Germany 2 x 60 / 4, two
      // submarine factors left after the quartering cost the Allies 6, 5 of them American.
      {"turn 24 ends: losses on turn 25", 24, true, 70, 95,
       [] {
         sw_sac = 60;
         sw_submarines = 8;
       }},
      {"turn 27 ends: year start, no losses", 27, true, 100, 100, [] {}},
      {"the United States only while allied with Britain", 25, false, 70, 100,
       [] { sw_brp_loss = {5, 5, 5, 5, 30, 5}; }},
  };
  // screen is not cleared between rows, so the two message checks after the loop cover all three
  // turn ends.
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    for (int n = 1; n <= 6; ++n) at(n).brp_total = at(n).brp_base = 100;
    // France has 3 against a loss of 5, which would give -2; the turn 25 row expects 0.
    at(1).brp_total = 3;  // the floor
    r.arrange();
    at(4).status = status_conquered;
    at(3).relations[2] = r.allied_us ? relation_allied : relation_none;
    turn_number = r.turn;
    phasing_side = 2;
    initiative_side = 1;
    phase = 9;
    end_player_turn();
    EXPECT_EQ(at(5).brp_total, r.germany_after);
    EXPECT_EQ(at(3).brp_total, r.us_after);
    EXPECT_EQ(at(6).brp_total, 100);  // Italy never loses
    if (r.turn == 25) {
      EXPECT_EQ(at(1).brp_total, 0);
    }
  }
  EXPECT_TRUE(shown(std::string(nation_name(5)) + " losses 30 brps due to Strategic Warfare"));
  EXPECT_FALSE(shown(std::string(nation_name(4)) + " losses 5 brps due to Strategic Warfare"));
}

// On entering the war the United States copies the relations of a model nation, and other nations'
// relations toward that model are copied as well. Britain is the model unless it is conquered.
// Then France serves if it stands and is at war with Germany, after it the U.S.S.R. on the same
// terms, and if neither qualifies Britain serves after all.
TEST_F(turn_end, TheUnitedStatesTakesBritainsRelationsOrItsFallbacks) {
  struct row {
    const char* what;
    std::vector<int> conquered;
    int france_germany, ussr_germany;
    int model;  // whose relation toward Italy (6) the United States takes
  } rows[] = {
      {"Britain stands", {}, 1, 1, 2},
      {"Britain conquered: France", {2}, 1, 1, 1},
      {"France not at war: still Britain", {2}, 0, 1, 2},
      {"Britain and France conquered: the U.S.S.R.", {1, 2}, 1, 1, 4},
      {"the U.S.S.R. not at war either", {1, 2}, 1, 0, 2},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    for (nation_record& n : nation_table) {
      n.status = status_normal;
      n.relations = {};
    }
    for (int n : r.conquered) at(n).status = status_conquered;
    at(1).relations[5] = static_cast<std::uint8_t>(r.france_germany);
    at(4).relations[5] = static_cast<std::uint8_t>(r.ussr_germany);
    at(40).relations[5] = relation_allied;
    // Each model has its own relation toward Italy, and Italy toward it.
    for (int m : {1, 2, 4}) {
      // Each model gets its own byte, so the copied value tells which one was used. With France as
      // the model, the United States must hold 0x11 toward Italy and Italy 0x21 toward the United
      // States. The bits above the relation are compared too, so the whole byte has to be copied.
      at(m).relations[6] = static_cast<std::uint8_t>(0x10 + m);
      at(6).relations[static_cast<std::size_t>(m)] = static_cast<std::uint8_t>(0x20 + m);
    }
    us_enters_war();
    EXPECT_EQ(at(3).relations[6], 0x10 + r.model);
    EXPECT_EQ(at(6).relations[3], 0x20 + r.model);
    EXPECT_EQ(at(3).relations[5] & relation_mask, relation_at_war);
    EXPECT_EQ(at(5).relations[3] & relation_mask, relation_at_war);
    EXPECT_EQ(at(3).relations[2] & relation_mask, relation_allied);
    EXPECT_EQ(at(2).relations[3] & relation_mask, relation_allied);
    if (r.ussr_germany == 1) {
      EXPECT_EQ(at(3).relations[4], relation_allied);
    }
    // Nation 40 was made an ally of Germany above, which puts it at war with the United States.
    EXPECT_EQ(at(3).relations[40], relation_at_war);
    EXPECT_EQ(at(3).setup_order, 1);
  }
}

TEST_F(turn_end, TheCleanupKeepsFlagsTowardLaterNationsAndResetsUnitsAndHexes) {
  // The same byte is used toward nations 3 and 8 to show the boundary. Toward 3 the upper bits are
  // cleared and the relation remains, 0x31 becoming 0x01; toward 8 nothing changes. The next value
  // checks nation 7, the last one cleared: 0x12 becomes 0x02.
  at(9).relations[3] = 0x31;
  at(9).relations[8] = 0x31;
  at(2).relations[7] = 0x12;
  hex_record& conquered = hex_map[4][4];
  // Two flags are set so that the check shows only flag_conquered being removed, while flag_region
  // stays.
  set_hex_flags(conquered, flag_conquered | flag_region);
  unit_node* fleet = new_unit_node();
  fleet->kind = kind_naval;
  fleet->supply_left = 2;
  // The fleet and the tank start at neighbouring supply stages. The cleanup moves
  // supply_combat_first on to supply_combat_second, and supply_combat_second on to
  // supply_supplied, one stage for each game turn.
  fleet->supply = supply_combat_first;
  fleet->mission = 4;
  hex_map[6][6].units = fleet;
  unit_node* tank = new_unit_node();
  tank->kind = kind_ground;
  tank->supply = supply_combat_second;
  tank->used = 1;
  tank->moved = 3;
  tank->displaced_enemy = 1;
  hex_map[7][7].units = tank;
  end_game_turn_cleanup();
  EXPECT_EQ(at(9).relations[3], 0x01);
  EXPECT_EQ(at(9).relations[8], 0x31);  // toward a nation above 7: kept
  EXPECT_EQ(at(2).relations[7], 0x02);
  EXPECT_EQ(hex_flags(conquered), flag_region);
  EXPECT_EQ(fleet->supply_left, 0);
  EXPECT_EQ(fleet->supply, supply_combat_second);
  EXPECT_EQ(fleet->mission, 0);
  EXPECT_EQ(tank->supply, supply_supplied);
  EXPECT_EQ(tank->used, 0);
  EXPECT_EQ(tank->moved, 0);
  EXPECT_EQ(tank->displaced_enemy, 0u);
  // Only the hexes that changed on the screen are drawn again.
  EXPECT_EQ(redrawn, (std::vector<std::pair<int, int>>{{4, 4}, {7, 7}}));
  free_unit_list(hex_map[6][6].units);
  free_unit_list(hex_map[7][7].units);
}

// One cleanup makes one repair step, and the direction depends on the holder. For nation 2 the
// state goes 0, 4, 3, 1 and rests at 1; for nation 5 it goes 0, -1, -2, 2 and rests at 2. A full
// repair from 0 therefore takes three game turns. State 5 is left alone under nation 2.
TEST_F(turn_end, TheSuezCanalIsRepairedStepByStepWhileItsHolderIsUncontested) {
  load_hex_map();
  hex_record& canal = hex_map[suez_col][suez_row];
  // A land neighbour of the canal on the default map.
  int ncol = -1, nrow = -1;
  for (int d = 1; d <= 6 && ncol < 0; ++d) {
    if (!has_side(land_sides(canal), d)) continue;
    int c = suez_col, r = suez_row;
    // step_hex changes the coordinates in place, so each direction starts again from a fresh copy
    // of the canal's position.
    step_hex(c, r, d);
    if (is_valid_hex(c, r) != 0) ncol = c, nrow = r;
  }
  ASSERT_GE(ncol, 0) << "the canal has a land neighbour";
  struct row {
    int holder, neighbour, state, after;
  } rows[] = {
      {2, 2, 0, 4}, {2, 2, 4, 3}, {2, 2, 3, 1}, {2, 2, 1, 1}, {2, 2, 5, 5},
      {5, 5, 0, -1}, {5, 5, -1, -2}, {5, 5, -2, 2}, {5, 5, 2, 2},
      {2, 5, 0, 0},    // contested by a nation at war with the holder
      {2, 30, 4, 3},   // a neutral neighbour does not stop the repair
      {20, 20, 0, 0},  // a minor's hold repairs nothing
  };
  // Only nations 2 and 5 are at war, so nation 30 beside a canal held by 2 counts as neutral.
  at(2).relations[5] = at(5).relations[2] = relation_at_war;
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.holder << " " << r.neighbour << " " << r.state);
    // The whole ring goes to the holder first, leaving the chosen neighbour as the only hex that
    // can contest the canal. That neighbour must be set after this loop, or the loop would
    // overwrite it.
    for (int d = 1; d <= 6; ++d) {
      int c = suez_col, rr = suez_row;
      step_hex(c, rr, d);
      if (is_valid_hex(c, rr) != 0) set_hex_controller(hex_map[c][rr], r.holder);
    }
    set_hex_controller(canal, r.holder);
    set_hex_controller(hex_map[ncol][nrow], r.neighbour);
    suez_state = r.state;
    end_game_turn_cleanup();
    EXPECT_EQ(suez_state, r.after);
  }
}

TEST_F(turn_end, TheLeadNationAndTheSpendableBrps) {
  at(1).brp_total = 50;
  at(2).brp_total = 50;
  at(4).brp_total = 40;
  at(3).brp_total = 90;  // not yet an Allied major
  // The 90 of the United States is ignored while its setup order is 0. France and Britain tie at
  // 50, ahead of the U.S.S.R. with 40.
  EXPECT_EQ(lead_nation(1), 2);  // a later nation wins a tie
  at(3).setup_order = 1;
  EXPECT_EQ(lead_nation(1), 3);
  for (int n = 1; n <= 4; ++n) at(n).status = status_conquered;
  EXPECT_EQ(lead_nation(1), 2);  // nobody left: Britain
  // Germany and Italy have equal totals here, yet 5 leads, so the rule that a later nation wins a
  // tie does not carry over to side 2. Italy leads only once Germany is conquered.
  EXPECT_EQ(lead_nation(2), 5);
  at(5).status = status_conquered;
  EXPECT_EQ(lead_nation(2), 6);
  // The result is the smaller of the total and what is left of the limit. With total 40, spent 20
  // and limit 50 that is min(40, 30) = 30. Spending is not subtracted from the total again, as the
  // row with 30 and 20 shows. An overspent limit gives a negative result, 50 - 60 = -10, not 0.
  struct row {
    int total, spent, limit, spendable;
  } rows[] = {{30, 0, 50, 30}, {60, 0, 50, 50}, {30, 20, 50, 30}, {40, 20, 50, 30}, {40, 60, 50, -10}};
  for (const row& r : rows) {
    at(5).brp_total = static_cast<std::int16_t>(r.total);
    at(5).spent = r.spent;
    at(5).spending_limit = static_cast<std::int16_t>(r.limit);
    EXPECT_EQ(spendable_brps(5), r.spendable);
  }
}

TEST_F(turn_end, TheOpeningWarnsOfCapitalsToRetakeAndTestsSevastopol) {
  // The opening announces a lost Allied capital and each endangered minor protected by the phasing
  // side, with the minor's brp_base as the price. It also compares the Sevastopol fortress with
  // the hex's present holder.
  at(1).status = status_capital_lost;
  at(4).status = status_capital_lost;  // the U.S.S.R. is not warned
  minor_protector[20] = 2;
  minor_recapture_state[20] = 3;
  at(20).brp_base = 8;
  minor_protector[21] = 5;  // the other side's
  minor_recapture_state[21] = 2;
  sevastopol_fortress = 1;
  hex_record& sevastopol = hex_map[sevastopol_col][sevastopol_row];
  set_hex_landform(sevastopol, landform_fortress);
  set_hex_controller(sevastopol, 5);
  phase = 4;
  step = 0;
  start_player_turn();
  EXPECT_TRUE(shown("The Allies must recapture Paris this turn or France will fall"));
  EXPECT_TRUE(shown(std::string("The Allies must recapture ") + nation_name(20) + " this turn or lose 8 BRPs"));
  // The exact count shows that neither the U.S.S.R. nor minor 21 was warned about: the three
  // messages are Paris, minor 20 and Sevastopol.
  EXPECT_EQ(screen.messages.size(), 3u);
  EXPECT_TRUE(shown("Sevastopol has lost its fortress status."));
  EXPECT_EQ(hex_landform(sevastopol), landform_clear);
  EXPECT_EQ(step, 1);
  // Back in Soviet hands with a supplied port it regains the fortress: Soviet land joins the
  // port to the map's eastern edge.
  set_hex_controller(sevastopol, 4);
  for (int c = 30; c <= 50; ++c) {
    for (int r = 18; r <= 20; ++r) {
      hex_record& h = hex_map[c][r];
      set_hex_landform(h, landform_clear);
      h.terrain |= 0x3Fu;  // land on every side
      set_hex_owner(h, 4);
      set_hex_controller(h, 4);
    }
  }
  screen = {};
  start_player_turn();
  EXPECT_TRUE(shown("Sevastopol has regained its fortress status."));
  EXPECT_EQ(hex_landform(sevastopol), landform_fortress);
  // SetUp above does not reset these two arrays, so they are emptied here for the tests that
  // follow.
  minor_protector = {};
  minor_recapture_state = {};
}

// When side 2 ends turn 2, a flag_region hex held by nation 15 passes to nation 39, both as owner
// and as controller. Running the same turn end again must leave the map as it is.
TEST_F(turn_end, TheFirstAxisTurnCedesTheRegionAndAReplayChangesNothing) {
  turn_number = 2;
  phasing_side = initiative_side = 2;
  set_hex_flags(hex_map[30][10], flag_region);
  set_hex_owner(hex_map[30][10], 15);
  set_hex_controller(hex_map[30][10], 15);
  phase = 9;
  end_player_turn();
  EXPECT_EQ(hex_owner(hex_map[30][10]), 39);
  EXPECT_EQ(hex_controller(hex_map[30][10]), 39);
  // Copies the whole grid for the comparison after the replay. The unit lists are left out of that
  // comparison, which looks at control, terrain and start_control.
  const hex_grid after = hex_map;
  const auto same_map = [&after] {
    for (int c = 0; c < map_cols; ++c) {
      for (int r = 0; r < map_rows; ++r) {
        const hex_record& a = after[c][r];
        const hex_record& b = hex_map[c][r];
        if (a.control != b.control || a.terrain != b.terrain || a.start_control != b.start_control) return false;
      }
    }
    return true;
  };
  // A game loaded at this turn end runs the same steps again.
  phasing_side = 2;
  skip_save_prompt = 1;
  phase = 9;
  end_player_turn();
  EXPECT_EQ(hex_owner(hex_map[30][10]), 39);
  EXPECT_TRUE(same_map());
}

// Saves from inside the save question, while end_player_turn is still running, and lets that call
// finish. The game is then loaded and the turn end run again; both runs must arrive at the same
// state.
TEST_F(turn_end, AGameSavedAtATurnEndResumesWithOnlyTheQuestionSkipped) {
  load_hex_map();
  load_counters();
  build_nation_table();
  // Puts back the side assignments after build_nation_table, this time with the United States
  // among the Allies from the start.
  for (int n = 1; n <= 4; ++n) at(n).setup_order = 1;
  at(5).setup_order = at(6).setup_order = 2;
  at(2).spent = 25;
  at(2).brp_total = 70;
  // Static so that the captureless lambda below can fill it. If it is still empty after the call,
  // the question was never asked.
  static std::vector<std::uint8_t> saved;
  saved.clear();
  play_ui.ask_yes_no = [](const char* q) {
    screen.questions.emplace_back(q);
    saved = write_saved_game("turn end");
    return false;
  };
  phase = 9;
  step = 1;
  end_player_turn();
  ASSERT_FALSE(saved.empty());
  struct state {
    int phase, step, phasing, turn, spent, last;
    bool operator==(const state&) const = default;
  };
  const state first{phase, step, phasing_side, turn_number, at(2).spent, last_player_side};
  platform::file_handle* file = platform::file_open_write("ivsave01.ivg");
  ASSERT_NE(file, nullptr);
  platform::file_write(file, saved.data(), saved.size());
  ASSERT_TRUE(platform::file_close(file));

  screen = {};
  ASSERT_TRUE(load_game("ivsave01.ivg"));
  // The second run starts without a work buffer. The test does not set skip_save_prompt, so the
  // missing question must come from the loaded game.
  set_work_buffer(0);
  end_player_turn();
  const state second{phase, step, phasing_side, turn_number, at(2).spent, last_player_side};
  EXPECT_EQ(second, first);
  EXPECT_TRUE(screen.questions.empty());
  EXPECT_EQ(skip_save_prompt, 0);
  // Spelled out: phase 4, step 1, side 2 phasing, still turn 5, Britain's 25 spent points cleared,
  // and side 1 as the last player.
  EXPECT_EQ(first, (state{4, 1, 2, 5, 0, 1}));
}

}  // namespace
}  // namespace game
