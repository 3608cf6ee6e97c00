// Front options, the set-up list of activated nations, the minors' sub-turns and voluntary
// destruction.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/hex_map.h"
#include "data/messages.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/front_options.h"
#include "play/phases.h"
#include "play/redeploy.h"
#include "play/setup.h"
#include "play/state.h"
#include "play_fixture.h"
#include "ui/game_screen.h"
#include "ui/state.h"

namespace game {
namespace {

using testing_support::play_test;
using testing_support::screen;

// In each options array, entry 0 is the East, entry 1 the West and entry 2 the Mediterranean, as
// the refusals of the rows below show.
constexpr std::uint8_t off = option_offensive, pass = option_pass, att = option_attrition;

// Each test starts from blank nation records in the Axis front-option step. Counters come from
// put, the step's list from front_step, and the error number of the latest refusal from
// refused_with.
class fronts : public play_test {
 protected:
  void SetUp() override {
    play_test::SetUp();
    load_nation_names();
    // The records are globals, so relations, BRPs and options set by an earlier test would
    // otherwise carry over.
    for (nation_record& n : nation_table) n = nation_record{};
    for (int n = 1; n <= 4; ++n) nation_table[static_cast<std::size_t>(n)].setup_order = 1;
    nation_table[5].setup_order = nation_table[6].setup_order = 2;
    // With everything at Pass, a test has to set only the options it is about.
    for (nation_record& n : nation_table) n.front_options = {pass, pass, pass};
    scenario = 1;
    turn_number = 6;
    // The phasing side equals the initiative side, which makes this the first player turn.
    phasing_side = initiative_side = 2;
    // Phase 4, step 3 is the front-option step; a refused Done leaves both values as they are.
    phase = 4;
    step = 3;
  }
  // The counters point into types with raw pointers, so the destruction records and the map stacks
  // are emptied first and types is cleared last.
  void TearDown() override {
    clear_destruction_records();
    set_work_buffer(0);
    free_map_units();
    play_test::TearDown();
    types.clear();
  }
  static nation_record& at(int n) { return nation_table[static_cast<std::size_t>(n)]; }
  // A counter on the map; its controller is its nationality.
  static unit_node* put(int col, int row, int kind, int nationality, int factors = 3, int ground_class = 1) {
    unit_node* u = new_unit_node();
    u->kind = static_cast<std::uint8_t>(kind);
    u->nationality = u->nation = static_cast<std::uint8_t>(nationality);
    // The vector holds owning pointers, so a counter_type keeps its address when the vector grows
    // and the type_rec of earlier counters stays valid.
    types.push_back(std::make_unique<counter_type>());
    u->type_rec = types.back().get();
    u->type_rec->factors = static_cast<std::int16_t>(factors);
    // Factors and movement make up the name a question shows: the defaults 3 and 4 give "3-4
    // Infantry Unit".
    u->type_rec->movement = 4;
    u->type_rec->ground_class = static_cast<std::int16_t>(ground_class);
    // The new counter becomes the head of the stack, so the last one put on a hex is at position 1
    // for the destruction calls.
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
    return u;
  }
  // Several tests call this themselves and TearDown calls it again, so it relies on free_unit_list
  // leaving an empty list behind.
  static void free_map_units() {
    for (auto& column : hex_map) {
      for (hex_record& hex : column) free_unit_list(hex.units);
    }
  }
  static inline std::vector<std::unique_ptr<counter_type>> types;  // the counters' types
  // The front-option step with the given nations, as select_front_options leaves it.
  static void front_step(std::vector<int> nations, int index = 0) {
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(set_work_buffer(3));
    front_option_work = front_option_work_record{};
    // The count is also the next free index, so the nations are stored, and later asked, in the
    // order given.
    for (int n : nations) front_option_work.nations[static_cast<std::size_t>(front_option_work.count++)] = n;
    front_option_work.index = index;
  }
  // Finds the number of the latest refusal by comparing its text with errors 141 to 153. The
  // result is 0 when nothing was refused and -1 when the text is none of these. A test that checks
  // several cases has to clear screen.refusals between them, or an old refusal is read again.
  static int refused_with() {
    for (int n = 141; n <= 153; ++n) {
      if (!screen.refusals.empty() && screen.refusals.back() == get_error_text(n)) return n;
    }
    return screen.refusals.empty() ? 0 : -1;
  }
};

// An Offensive costs 15 BRPs and must fit both the total and the spending limit. Two of them cost
// 30: with 20 already spent that makes 50, over a limit of 40, hence error 153. The same sum
// passes with a limit of 0, and an Attrition adds nothing. A total of 10 cannot pay even one,
// hence error 152.
TEST_F(fronts, ValidationRefusesInOrderOrChargesTheOffensives) {
  struct row {
    const char* what;
    int turn, nation;
    std::array<std::uint8_t, 3> options;
    int brps, limit, spent, winter;
    bool poland;
    int error, charge;
  } rows[] = {
      {"turn 2: Germany's Eastern Offensive is free", 2, 5, {off, pass, pass}, 100, 50, 0, 0, true, 0, 0},
      {"turn 2: Germany must attack in the East", 2, 5, {pass, pass, pass}, 100, 50, 0, 0, true, 150, 0},
      {"turn 2: not with 15 BRPs or less", 2, 5, {pass, pass, pass}, 15, 50, 0, 0, true, 0, 0},
      {"turn 2: whichever nation is validated", 2, 6, {pass, pass, pass}, 100, 50, 0, 0, false, 150, 0},
      {"Poland on the map: no Eastern Pass", 6, 5, {pass, pass, pass}, 100, 50, 0, 0, true, 151, 0},
      {"Poland gone: Pass is fine", 6, 5, {pass, pass, pass}, 100, 50, 0, 0, false, 0, 0},
      {"Poland on the map: Italy is not held to it", 6, 6, {pass, pass, pass}, 100, 50, 0, 0, true, 0, 0},
      {"two Offensives", 6, 5, {off, off, pass}, 100, 50, 0, 0, false, 0, 30},
      {"not enough BRPs", 6, 5, {off, pass, pass}, 10, 50, 0, 0, false, 152, 0},
      {"over the limit", 6, 5, {off, off, pass}, 100, 40, 20, 0, false, 153, 0},
      {"a limit of 0 holds nothing", 6, 5, {off, off, att}, 100, 0, 20, 0, false, 0, 30},
      {"Russian winter: no Eastern Offensive", 7, 5, {off, pass, pass}, 100, 50, 0, 1, false, 149, 0},
      {"Russian winter: Pass with Poland on the map", 7, 5, {pass, pass, pass}, 100, 50, 0, 1, true, 0, 0},
      {"Russian winter outside Winter", 6, 5, {off, pass, pass}, 100, 50, 0, 1, false, 0, 15},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // Poland's counter from the row before must be gone, since its presence on the map alone
    // changes the result.
    free_map_units();
    if (r.poland) put(10, 10, kind_ground, 15);
    screen.refusals.clear();
    phase = 4;
    step = 3;
    turn_number = r.turn;
    russian_winter = r.winter;
    // Both Axis majors get the same budget, so a row can validate either of them; this also undoes
    // the charges of the row before.
    for (int n : {5, 6}) {
      at(n).brp_total = static_cast<std::int16_t>(r.brps);
      at(n).spending_limit = static_cast<std::int16_t>(r.limit);
      at(n).spent = r.spent;
      at(n).front_options = {pass, pass, pass};
    }
    at(r.nation).front_options = r.options;
    // The nation is alone in the list, so a valid Done also finishes the step, which the last
    // check of the loop relies on.
    front_step({r.nation});
    next_front_option_nation();
    EXPECT_EQ(refused_with(), r.error);
    EXPECT_EQ(at(r.nation).brp_total, r.brps - r.charge);
    // On a refusal the charge is 0, so these two checks also prove that a refused Done takes no
    // BRPs.
    EXPECT_EQ(at(r.nation).spent, r.spent + r.charge);
    // A refusal keeps the nation at the grid; a valid Done moves on.
    EXPECT_EQ(phase == 4 && step == 3, r.error != 0);
  }
  // The last row does not need it, but rows before it set this global to 1, and it would outlive
  // the test.
  russian_winter = 0;
  free_map_units();
}

TEST_F(fronts, FranceWithoutParisAlliesAndMinorsAreValidatedByTheirOwnRules) {
  phasing_side = 1;
  struct row {
    const char* what;
    int nation;
    std::array<std::uint8_t, 3> options;
    int error;
  } rows[] = {
      {"France: no Eastern option", 1, {att, pass, pass}, 146},
      {"France: no Mediterranean Offensive", 1, {pass, pass, off}, 146},
      {"France: no Western Attrition", 1, {pass, att, pass}, 147},
      {"France: a Western Offensive", 1, {pass, off, pass}, 0},
      {"Britain against France's Western Offensive", 2, {pass, att, pass}, 148},
      {"Britain with it", 2, {pass, off, pass}, 0},
      {"an associated minor pays nothing", 20, {off, off, off}, 0},
      {"a minor ally pays through Britain", 21, {off, pass, pass}, 0},
  };
  // The loss of the capital puts France under its own rules: no Eastern option, no Mediterranean
  // Offensive, and no Attrition in the West.
  at(1).status = status_capital_lost;
  at(1).relations[2] = at(2).relations[1] = relation_allied;
  at(1).brp_total = at(2).brp_total = 100;
  at(1).spending_limit = at(2).spending_limit = 50;
  at(21).status = status_minor_ally;
  // Nation 21 is a minor ally controlled by Britain, so Britain's BRPs pay for it; nation 20 has
  // no such status.
  at(21).controller = 2;
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    screen.refusals.clear();
    // In the rows of other nations France holds a Western Offensive. Against it Britain's Western
    // Attrition is refused with 148, while Britain's own Western Offensive passes.
    at(1).front_options = r.nation == 1 ? r.options : std::array<std::uint8_t, 3>{pass, off, pass};
    if (r.nation != 1) at(r.nation).front_options = r.options;
    EXPECT_EQ(validate_front_options(r.nation, 1), r.error == 0 ? 1 : 0);
    // Read before the second validation, so the number belongs to the call with argument 1. With 0
    // only the returned verdict is compared.
    EXPECT_EQ(refused_with(), r.error);
    EXPECT_EQ(validate_front_options(r.nation, 0), r.error == 0 ? 1 : 0);
  }
  // The minor ally's Offensive is charged to Britain; the associated minor's to nobody.
  front_step({20, 21});
  next_front_option_nation();
  next_front_option_nation();
  // One Offensive of nation 21 takes 100 to 85. Britain's own Western Offensive was validated in
  // the loop above, so 85 also shows that validation alone charges nothing.
  EXPECT_EQ(at(2).brp_total, 85);
  EXPECT_EQ(at(2).spent, 15);
}

TEST_F(fronts, UndoRefundsAndShowsThePreviousNationAgain) {
  at(5).brp_total = at(6).brp_total = 100;
  at(5).spending_limit = at(6).spending_limit = 60;
  at(5).front_options = {off, off, pass};
  front_step({5, 6});
  undo_front_option();  // at the first nation: nothing
  EXPECT_EQ(front_option_work.index, 0);
  next_front_option_nation();
  ASSERT_EQ(front_option_work.index, 1);
  // Two Offensives at 15 each: 100 - 30 = 70.
  EXPECT_EQ(at(5).brp_total, 70);
  undo_front_option();
  EXPECT_EQ(front_option_work.index, 0);
  EXPECT_EQ(at(5).brp_total, 100);
  EXPECT_EQ(at(5).spent, 0);
  // The title counts from the spending limit of 60, not from the total of 100.
  EXPECT_STREQ(front_option_work.title.data(), "Germany -  BRPS left: 60");
  EXPECT_EQ(at(5).front_options[0], off);  // its options as they were
  // The next Done validates and charges again.
  at(5).front_options = {off, off, off};
  // Three Offensives cost 45, which the total of 100 could pay but a limit of 40 does not allow.
  at(5).spending_limit = 40;
  next_front_option_nation();
  EXPECT_EQ(front_option_work.index, 0);
  EXPECT_EQ(refused_with(), 153);
  at(5).spending_limit = 60;
  next_front_option_nation();
  EXPECT_EQ(front_option_work.index, 1);
  // The full 45 is taken from the refunded 100, so nothing of the first charge remains.
  EXPECT_EQ(at(5).brp_total, 55);
}

TEST_F(fronts, WithGermanyConqueredTheStepStartsAtItalyAndUndoStaysThere) {
  at(5).status = status_conquered;
  at(6).brp_total = 50;
  at(6).spending_limit = 30;
  put(10, 10, kind_ground, 6);
  select_front_options();
  ASSERT_EQ(work_buffer_kind, 3);
  EXPECT_EQ(front_option_work.index, 1);
  EXPECT_EQ(front_option_work.count, 2);
  EXPECT_EQ(front_option_work.nations[1], 6);
  EXPECT_STREQ(front_option_work.title.data(), "Italy - BRPS left: 30");
  // The pointers are equal, so the grid works on the nation's own options and not on a copy.
  EXPECT_EQ(panel_grid_selection, at(6).front_options.data());
  // Record 0 is none of the listed nations. Its total would change if undo stepped back to the
  // entry before Italy's and refunded there.
  const int before = at(0).brp_total;
  undo_front_option();
  EXPECT_EQ(front_option_work.index, 1);
  EXPECT_EQ(at(0).brp_total, before);
  EXPECT_EQ(at(6).brp_total, 50);
  free_map_units();
}

TEST_F(fronts, TheListsTakeTheSidesMajorsAndTheirMinorsWithUnitsOnTheMap) {
  phasing_side = 1;
  turn_number = 2;
  at(3).setup_order = 1;
  at(3).status = status_conquered;  // listed first all the same
  at(4).status = status_conquered;
  at(20).setup_order = 5;  // an associated minor with units
  put(1, 1, kind_ground, 20);
  at(22).setup_order = 5;  // one without
  put(2, 2, kind_ground, 15);  // Poland, Germany and the U.S.S.R. at peace
  select_front_options();
  // Only the first count entries belong to the list. Nation 4, conquered too, is missing from it,
  // and so is nation 22, which has no unit.
  const std::vector<int> listed(front_option_work.nations.begin(), front_option_work.nations.begin() + front_option_work.count);
  EXPECT_EQ(listed, (std::vector<int>{3, 1, 2, 15, 20}));
  // The majors of the side start at Pass; minors keep their options.
  at(20).front_options = {off, pass, pass};
  default_front_options();
  EXPECT_EQ(at(1).front_options[0], pass);
  EXPECT_EQ(at(20).front_options[0], off);
  // At war, Poland plays only by its alignment.
  at(4).relations[5] = at(5).relations[4] = relation_at_war;
  EXPECT_EQ(minor_acts_for_side(15, 1), 0);
  EXPECT_EQ(minor_acts_for_side(20, 1), 1);
  free_map_units();
}

TEST_F(fronts, MinorsPlayInOrderOfBaseWithTiesByOneDieEach) {
  at(20).brp_base = 5;
  at(21).brp_base = 10;
  at(22).brp_base = 5;
  at(23).brp_base = 5;
  // The rolls are read back from the messages, which appear only while this is on.
  show_die_rolls = 1;
  // The dice are random, so the ordering is repeated to meet different rolls, ties among them.
  for (int attempt = 0; attempt < 20; ++attempt) {
    screen.messages.clear();
    const int in[] = {20, 21, 22, 23};
    int out[4] = {};
    order_minor_subturns(in, out, 4);
    EXPECT_EQ(out[0], 21);
    // The first pick among the three rolls three dice, in list order; the first highest wins.
    ASSERT_GE(screen.messages.size(), 3u);
    int rolls[3];
    // The last character of a message is the die's digit.
    for (int i = 0; i < 3; ++i) rolls[i] = screen.messages[static_cast<std::size_t>(i)].back() - '0';
    int best = 0;
    // The strict comparison keeps the earlier nation on a tie: rolls 4, 6, 6 pick index 1, nation
    // 22.
    for (int i = 1; i < 3; ++i) best = rolls[i] > rolls[best] ? i : best;
    EXPECT_EQ(out[1], (std::array<int, 3>{20, 22, 23}[static_cast<std::size_t>(best)]));
    EXPECT_NE(out[2], out[1]);
    EXPECT_NE(out[3], out[2]);
  }
  show_die_rolls = 0;
}

TEST_F(fronts, DestructionRefusalsInTheirOrder) {
  struct row {
    const char* what;
    int side, turn, kind, nationality;
    int error;
  } rows[] = {
      {"the other side's unit", 2, 12, kind_ground, 2, 141},
      {"a Soviet unit in an Allied turn", 1, 6, kind_ground, 4, 0},
      {"a Soviet unit in an Axis turn", 2, 6, kind_ground, 4, 141},
      {"an airbase", 2, 12, kind_airbase, 5, 142},
      {"an Axis bridgehead", 1, 12, kind_bridgehead, 1, 143},
      {"France before 1942", 1, 11, kind_ground, 1, 144},
      {"France from 1942", 1, 12, kind_ground, 1, 0},
      {"a minor's unit", 1, 12, kind_ground, 20, 145},
  };
  at(4).setup_order = 0;  // the U.S.S.R. before it joins the Allies
  at(20).setup_order = 1;
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    screen.refusals.clear();
    screen.questions.clear();
    phasing_side = r.side;
    turn_number = r.turn;
    put(5, 5, r.kind, r.nationality);
    click_destroy_unit(1, 5, 5, 1);
    EXPECT_EQ(refused_with(), r.error);
    // A refusal comes before the question, so a refused unit must not lead to one.
    ASSERT_EQ(screen.questions.size(), r.error == 0 ? 1u : 0u);
    if (r.error == 0) {
      EXPECT_EQ(screen.questions[0], "Do you wish to destroy this 3-4 Infantry Unit?");
    }
    EXPECT_NE(hex_map[5][5].units, nullptr);  // refused, or No
    // Position 1 must be the next row's counter, and the hex must not be empty by the time the
    // next check runs because of an older one.
    free_map_units();
  }
}

TEST_F(fronts, ADestroyedUnitWaitsThroughConstructionAndReturnsAfterRedeployment) {
  phasing_side = 1;
  turn_number = 12;
  screen.answer_yes = true;
  initiative_side = 1;  // the redeployment ends the first player turn
  unit_node* armour = put(5, 5, kind_ground, 2, 4, class_armor);
  armour->type = 2;
  put(5, 5, kind_naval, 2, 6)->type = 9;  // on top
  // Both clicks name position 1: the first takes the fleet on top, and the armour then moves up
  // into its place.
  click_destroy_unit(1, 5, 5, 1);
  click_destroy_unit(1, 5, 5, 1);
  EXPECT_EQ(hex_map[5][5].units, nullptr);
  EXPECT_EQ(screen.questions.front(), "Do you wish to destroy this 6 Naval Unit?");
  EXPECT_EQ(screen.questions.back(), "Do you wish to destroy this 4-4 Armor Unit?");
  ASSERT_EQ(destroyed_units, armour);
  EXPECT_EQ(slot_size(2, armour->type), 0);
  // Through the construction step it stays held: not in the pool, so it cannot be rebuilt.
  start_build_phase();
  EXPECT_EQ(phase, 9);  // nothing to build; the grants end at once
  EXPECT_EQ(destroyed_units, armour);
  EXPECT_EQ(nation_has_pool_units(2), 0);
  screen.answer_yes = false;
  play_ui.ask_yes_no = [](const char* q) {  // the redeployment is finished; no save
    screen.questions.emplace_back(q);
    return std::string(q) == "Have you finished the SR of all units?";
  };
  end_sr_phase();  // the end of the redeployment returns it
  EXPECT_EQ(destroyed_units, nullptr);
  // The same node comes back, into the slot given by its type field.
  EXPECT_EQ(at(2).slots[armour->type], armour);
  EXPECT_EQ(at(2).slots[9]->kind, kind_naval);
  // The slots are not on the map, so TearDown's free_map_units would not reach these counters.
  for (unit_node*& slot : at(2).slots) free_unit_list(slot);
}

TEST_F(fronts, AMinorsCounterIsFreedForGoodAndAMinorAllysIsKept) {
  phasing_side = 1;
  at(20).status = status_minor_ally;
  at(20).controller = 2;
  put(5, 5, kind_ground, 21);
  put(5, 5, kind_ground, 20);
  // Position 2 is nation 21, put down first and therefore under nation 20.
  destroy_unit_at(&hex_map[5][5].units, 2, 5, 5);  // not a minor ally: gone
  ASSERT_NE(hex_map[5][5].units, nullptr);
  EXPECT_EQ(hex_map[5][5].units->nationality, 20);
  EXPECT_EQ(destroyed_units, nullptr);
  destroy_unit_at(&hex_map[5][5].units, 1, 5, 5);
  ASSERT_NE(destroyed_units, nullptr);
  EXPECT_EQ(destroyed_units->nationality, 20);
  EXPECT_EQ(hex_map[5][5].units, nullptr);
}

TEST_F(fronts, VichyFleetsLeaveThePoolLargestFirstUpToTheFactors) {
  nation_record& vichy = at(40);
  const int sizes[] = {1, 4, 6, 9, 2, 6};
  for (int i = 0; i < 6; ++i) {
    unit_node* fleet = put(0, 0, kind_naval, 40, sizes[i]);
    // put serves only to build the fleet. It is taken off the hex again and its link cleared, so
    // that the slot holds a list of one.
    hex_map[0][0].units = fleet->next;
    fleet->next = nullptr;
    vichy.slots[static_cast<std::size_t>(i)] = fleet;
  }
  vichy.naval_left = 17;  // 9 + 6 + 2, then nothing of 1 is left to take
  // With 17 factors the 9 goes first and leaves 8, then a 6 leaves 2. The second 6 and the 4 no
  // longer fit, and the 2 brings the rest to 0.
  place_vichy_fleets();
  std::vector<int> placed;
  for (const unit_node* u = hex_map[vichy_fleet_col][vichy_fleet_row].units; u != nullptr; u = u->next) {
    placed.push_back(u->type_rec->factors);
  }
  EXPECT_EQ(placed, (std::vector<int>{2, 6, 9}));  // each onto the head of the stack
  EXPECT_EQ(vichy.naval_left, 0);
  EXPECT_EQ(vichy.slots[2], nullptr);  // the first slot of a size goes first
  ASSERT_NE(vichy.slots[5], nullptr);
  EXPECT_EQ(vichy.slots[5]->type_rec->factors, 6);
  EXPECT_NE(vichy.slots[0], nullptr);  // the 1 and the 4 stay
  for (unit_node*& slot : vichy.slots) free_unit_list(slot);
}

TEST_F(fronts, AnEmptyActivationListGoesOnToTheFrontOptions) {
  phase = 4;
  step = 2;
  turn_number = 9;
  at(4).relations[10] = at(10).relations[4] = relation_at_war;  // Finland at war with the U.S.S.R.
  at(30).setup_order = 6;  // activated, with nothing to place
  put(1, 1, kind_ground, 5);
  set_up_forces();
  // Hungary, Bulgaria and Rumania were activated for Germany; Finland was not, and the list
  // went to the palette, not on to the front options.
  EXPECT_EQ(at(30).setup_order, 5);
  EXPECT_EQ(at(8).status, status_minor_ally);
  EXPECT_EQ(at(10).status, status_normal);
  EXPECT_EQ(build_work.count, 3);
  EXPECT_EQ(step, 2);
  // With nobody listed the front options begin at once.
  for (int n : {8, 16, 12}) at(n).setup_order = 2;
  // The three minors now have a set-up order already, so this second call finds nobody to activate
  // and moves from step 2 to step 3.
  set_up_forces();
  EXPECT_EQ(step, 3);
  EXPECT_EQ(work_buffer_kind, 3);
  EXPECT_EQ(front_option_work.nations[0], 5);
  free_map_units();
}

}  // namespace
}  // namespace game
