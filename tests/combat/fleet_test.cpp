// Fleet movement and interception on a small sea: a line of hexes (10..14, 12) between two
// ports, with the ocean sides each test gives them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "combat/movement.h"
#include "combat/state.h"
#include "combat_fixture.h"
#include "data/messages.h"
#include "data/shared_rules.h"

namespace game {
namespace {

using testing_support::beeps;
using testing_support::combat_test;
using testing_support::screen;

constexpr int east = 2;
constexpr int west = 5;

class FleetMove : public combat_test {
 protected:
  void SetUp() override {
    combat_test::SetUp();
    step = 1;
    for (int c = 10; c <= 14; ++c) {
      own(c, 12, 5);
      hex_record& h = hex_map[c][12];
      h.control |= static_cast<std::uint32_t>(front_west) << 28;
      if (c < 14) first_set(c, east);
      if (c > 10) first_set(c, west);
    }
    for (int c : {10, 14}) hex_map[c][12].terrain |= terrain_port;
    answers = {};
    play_ui.ask_yes_no = [](const char* q) {
      screen.questions.emplace_back(q);
      const auto it = answers.find(q);
      return it != answers.end() && it->second;
    };
    posted.clear();
    play_ui.run_event_loop = [] {
      const auto clicks = posted;
      posted.clear();
      for (auto [c, r] : clicks) click_fleet_move(0, c, r, 1);
    };
  }
  static void first_set(int col, int d) { hex_map[col][12].control |= 1u << (16 + d - 1); }
  static void second_set(int col, int d) { hex_map[col][12].control |= 1u << (22 + d - 1); }
  static void click(int col, int row) { click_fleet_move(0, col, row, 1); }
  // The French fleet's recorded move along the line from (10,12) to (14,12).
  static fleet_move_record* french_move(unit_node* french) {
    auto* target = new_record<fleet_move_record>(40);
    target->length = 5;
    target->nation = 1;
    for (int c = 10; c <= 14; ++c) target->path[static_cast<std::size_t>(c - 10)] = {static_cast<std::uint8_t>(c), 12};
    append_fleet_move(&move_combat_work, target);
    french->moved = static_cast<std::int16_t>(target->key);
    return target;
  }
  static inline std::map<std::string, bool> answers;
  static inline std::vector<std::pair<int, int>> posted;
};

TEST_F(FleetMove, AMoveAlongThePathAndASecondFleetOnTheSamePath) {
  unit_node* second = put(10, 12, kind_naval, 5, 9);
  unit_node* first = put(10, 12, kind_naval, 5, 9);
  click(10, 12);
  ASSERT_EQ(move_combat_work.selected_unit, first);
  click(14, 12);
  ASSERT_EQ(move_combat_work.move_col, 14);
  EXPECT_EQ(hex_map[14][12].marks & 1, 1);
  for (int c = 11; c <= 14; ++c) click(c, 12);
  ASSERT_NE(move_combat_work.fleet_moves, nullptr);
  const fleet_move_record* m = move_combat_work.fleet_moves;
  EXPECT_EQ(m->key, 1);
  EXPECT_EQ(m->length, 5);
  EXPECT_EQ(first->moved, 1);
  EXPECT_TRUE(in_hex(first, 14, 12));
  EXPECT_EQ(hex_map[14][12].marks & 1, 0);
  EXPECT_EQ(move_combat_work.selected_unit, nullptr);
  // A moved fleet cannot be picked again.
  screen.refusals.clear();
  click(14, 12);
  EXPECT_EQ(screen.refusals.back(), get_error_text(199));
  answers["Take this same path?"] = true;
  click(10, 12);
  ASSERT_EQ(move_combat_work.selected_unit, second);
  click(14, 12);
  EXPECT_TRUE(in_hex(second, 14, 12));
  EXPECT_EQ(second->moved, 1);
  EXPECT_EQ(m->fleets, 2);
  EXPECT_EQ(m->next, nullptr);
}

// Reaching the port through a side of its second ocean set leaves the move open.
TEST_F(FleetMove, ArrivalThroughTheSecondSetIsLeftOpen) {
  hex_map[14][12].control &= ~(1u << (16 + west - 1));
  second_set(14, west);
  unit_node* fleet = put(10, 12, kind_naval, 5, 9);
  click(10, 12);
  click(14, 12);
  for (int c = 11; c <= 14; ++c) click(c, 12);
  EXPECT_TRUE(in_hex(fleet, 14, 12));
  EXPECT_EQ(move_combat_work.fleet_moves, nullptr);
  ASSERT_NE(move_combat_work.fleet_move, nullptr);
  EXPECT_EQ(move_combat_work.fleet_move->entry_sides, 2);
  // Taken back on its own hex: home again, the record gone.
  answers["Do you wish to abort move?"] = true;
  click(14, 12);
  EXPECT_TRUE(in_hex(fleet, 10, 12));
  EXPECT_EQ(move_combat_work.fleet_move, nullptr);
}

// A fleet that entered a hex through one water may not leave it through the other.
TEST_F(FleetMove, LeavingOnlyThroughTheWaterItCameBy) {
  hex_map[12][12].control &= ~(1u << (16 + east - 1));
  second_set(12, east);
  unit_node* fleet = put(10, 12, kind_naval, 5, 9);
  click(10, 12);
  click(14, 12);
  click(11, 12);
  click(12, 12);
  beeps = 0;
  click(13, 12);
  EXPECT_TRUE(in_hex(fleet, 12, 12));
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(screen.messages.back(), "The fleet would have to cross land to enter this hex; Select another hex");
  // A side in neither set is ignored without a word.
  hex_map[12][12].control &= ~(1u << (22 + east - 1));
  screen.messages.clear();
  click(13, 12);
  EXPECT_TRUE(screen.messages.empty());
  EXPECT_TRUE(in_hex(fleet, 12, 12));
}

// A far click is completed by the posted sea path; across incompatible sea areas nothing is
// searched.
TEST_F(FleetMove, AFarClickRunsThePostedPath) {
  static int searches;
  searches = 0;
  combat_hooks.post_naval_path_clicks = [](int nation, int col, int row, int col2, int row2) {
    ++searches;
    EXPECT_EQ(nation, 5);
    for (int c = col + 1; c <= col2; ++c) posted.emplace_back(c, row2);
    return row == row2 ? 1 : 0;
  };
  unit_node* fleet = put(10, 12, kind_naval, 5, 9);
  click(10, 12);
  click(14, 12);
  click(14, 12);
  EXPECT_EQ(searches, 1);
  EXPECT_TRUE(in_hex(fleet, 14, 12));
  ASSERT_NE(move_combat_work.fleet_moves, nullptr);
  EXPECT_EQ(move_combat_work.fleet_moves->length, 5);
  // Another fleet: a far hex of the East only.
  hex_map[13][12].control = (hex_map[13][12].control & 0x0FFFFFFFu) | (static_cast<std::uint32_t>(front_east) << 28);
  put(10, 12, kind_naval, 5, 9);
  answers["Take this same path?"] = false;
  click(10, 12);
  click(14, 12);
  screen.refusals.clear();
  click(13, 12);
  EXPECT_EQ(searches, 1);
  EXPECT_EQ(screen.refusals.back(), "Could not find a legal naval path");
}

TEST_F(FleetMove, APathStopsAtItsRoom) {
  unit_node* fleet = put(10, 12, kind_naval, 5, 9);
  click(10, 12);
  click(14, 12);
  move_combat_work.fleet_move->length = fleet_path_size;
  move_combat_work.fleet_move->path[fleet_path_size - 1] = {10, 12};
  click(11, 12);
  EXPECT_EQ(screen.refusals.back(), "The fleet's path cannot be made any longer");
  EXPECT_TRUE(in_hex(fleet, 10, 12));
}

TEST_F(FleetMove, InterceptionChanceByLength) {
  struct row {
    int n, limit;
  } const cases[] = {{1, 6}, {10, 5}, {11, 4}, {18, 4}, {19, 3}, {24, 3}, {25, 2}, {30, 2}, {31, 1}};
  for (const row& c : cases) {
    for (int die = 1; die <= 6; ++die) {
      next_die(die);
      EXPECT_EQ(interception_succeeds(c.n), die <= c.limit ? 1 : 0) << "n " << c.n << " die " << die;
    }
  }
  // The canal hex counts twice: ten entries through it are eleven.
  auto* m = new_record<fleet_move_record>(40);
  m->key = 1;
  m->length = 10;
  for (int i = 0; i < 10; ++i) m->path[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(20 + i), 30};
  move_combat_work.fleet_moves = m;
  next_die(5);
  EXPECT_EQ(interception_succeeds_for(m, 1), 1);
  m->path[4] = {33, 38};
  next_die(5);
  EXPECT_EQ(interception_succeeds_for(m, 1), 0);
  EXPECT_EQ(interception_succeeds_for(m, 2), 0);  // no such move
}

// A German fleet intercepts a French move, sails to its point and is taken into the group;
// the group is then aborted: the fleet goes home, its move is deleted and the French move
// may be intercepted again.
TEST_F(FleetMove, AnAbortedGroupLeavesTheTargetOpen) {
  set_war(5, 1);
  phasing_side = 1;
  step = 2;
  unit_node* french = put(14, 12, kind_naval, 1, 9);
  fleet_move_record* target = french_move(french);
  unit_node* german = put(10, 12, kind_naval, 5, 9);
  move_combat_work.intercept_side = 2;
  answers["Intercept this group?"] = true;
  click_interception(0, 14, 12, 1);
  ASSERT_NE(move_combat_work.current_group, nullptr);
  click_interception(0, 10, 12, 1);
  EXPECT_EQ(move_combat_work.interceptor, german);
  click_interception(0, 11, 12, 1);  // the point: path index 1
  EXPECT_EQ(move_combat_work.point_col, 11);
  click_interception(0, 11, 12, 1);  // sails there and joins
  interception_group* g = move_combat_work.current_group;
  ASSERT_EQ(g->naval, german);
  EXPECT_EQ(g->point, 1);
  EXPECT_EQ(german->moved, 2);
  answers["Implement this Interception?(A 'Yes' will bar further Interception attempts vs. this fleet.)"] = false;
  answers["Are you sure you want to abort?"] = true;
  end_interception();
  EXPECT_EQ(move_combat_work.current_group, nullptr);
  EXPECT_TRUE(in_hex(german, 10, 12));
  EXPECT_EQ(german->moved, 0);
  EXPECT_EQ(move_combat_work.fleet_moves, target);
  EXPECT_EQ(target->next, nullptr);
  EXPECT_EQ(target->intercepted, 0);
  screen.questions.clear();
  click_interception(0, 14, 12, 1);
  EXPECT_EQ(screen.questions, std::vector<std::string>{"Intercept this group?"});
  EXPECT_NE(move_combat_work.current_group, nullptr);
}

// A naval interceptor that reaches its point joins its group in every step where fleets
// are intercepted: after fleet movement, and in the combat phase's defensive,
// counter-interception and naval interception steps.
TEST_F(FleetMove, AnInterceptorJoinsItsGroupInEveryInterceptionStep) {
  set_war(5, 1);
  phasing_side = 1;
  answers["Intercept this group?"] = true;
  answers["Implement this Interception?(A 'Yes' will bar further Interception attempts vs. this fleet.)"] = false;
  answers["Are you sure you want to abort?"] = true;
  for (auto [ph, st] : {std::pair{6, 2}, std::pair{7, 4}, std::pair{7, 5}, std::pair{7, 21}}) {
    phase = ph;
    step = st;
    unit_node* french = put(14, 12, kind_naval, 1, 9);
    fleet_move_record* target = french_move(french);
    unit_node* german = put(10, 12, kind_naval, 5, 9);
    move_combat_work.intercept_side = 2;
    click_interception(0, 14, 12, 1);
    click_interception(0, 10, 12, 1);
    click_interception(0, 11, 12, 1);  // the point: path index 1
    click_interception(0, 11, 12, 1);  // sails there
    interception_group* g = move_combat_work.current_group;
    ASSERT_NE(g, nullptr) << ph << "," << st;
    EXPECT_EQ(g->naval, german) << ph << "," << st;
    EXPECT_EQ(g->point, 1) << ph << "," << st;
    EXPECT_EQ(move_combat_work.point_col, 255) << ph << "," << st;
    EXPECT_EQ(german->used, 0) << ph << "," << st << ": not a mission fleet";
    end_interception();  // aborted: the interceptor goes home, its move is deleted
    EXPECT_TRUE(in_hex(german, 10, 12)) << ph << "," << st;
    EXPECT_EQ(move_combat_work.fleet_moves, target) << ph << "," << st;
    delete_fleet_move(target->key);
    for (int c : {10, 14}) {
      free_unit_list(hex_map[c][12].units);
      hex_map[c][12].units = nullptr;
    }
  }
}

// An interceptor whose port lies on the target's path may take its own hex as the point: a
// click there asks whether to abort; "no" takes it into the group where it stands, "yes"
// forgets the point so that Done is heard again. Both in every step where fleets are
// intercepted (before, the combat phase's steps kept the point for ever after an abort).
TEST_F(FleetMove, AnInterceptorInAPortOnThePathStopsOrAbortsInEveryStep) {
  set_war(5, 1);
  phasing_side = 1;
  answers["Intercept this group?"] = true;
  const std::string implement = "Implement this Interception?(A 'Yes' will bar further Interception attempts vs. this fleet.)";
  for (bool abort : {false, true}) {
    for (auto [ph, st] : {std::pair{6, 2}, std::pair{7, 4}, std::pair{7, 5}, std::pair{7, 21}}) {
      SCOPED_TRACE(testing::Message() << ph << "," << st << (abort ? " abort" : " stay"));
      phase = ph;
      step = st;
      unit_node* french = put(14, 12, kind_naval, 1, 9);
      fleet_move_record* target = french_move(french);
      unit_node* german = put(10, 12, kind_naval, 5, 9);
      move_combat_work.intercept_side = 2;
      answers["Do you wish to abort move?"] = abort;
      answers[implement] = false;
      answers["Are you sure you want to abort?"] = true;
      click_interception(0, 14, 12, 1);
      click_interception(0, 10, 12, 1);
      click_interception(0, 10, 12, 1);  // the point: path index 0, its own hex
      ASSERT_EQ(move_combat_work.point_col, 10);
      click_interception(0, 10, 12, 1);  // the abort question
      EXPECT_EQ(move_combat_work.point_col, 255);
      interception_group* g = move_combat_work.current_group;
      ASSERT_NE(g, nullptr);
      if (abort) {
        EXPECT_EQ(g->naval, nullptr);
        EXPECT_TRUE(in_hex(german, 10, 12));
      } else {
        EXPECT_EQ(g->naval, german);
        EXPECT_EQ(g->point, 0);
      }
      screen.questions.clear();
      end_interception();
      ASSERT_FALSE(screen.questions.empty());
      EXPECT_EQ(screen.questions.front(), implement);
      EXPECT_EQ(move_combat_work.current_group, nullptr);
      EXPECT_TRUE(in_hex(german, 10, 12));
      delete_fleet_move(target->key);
      for (int c : {10, 14}) {
        free_unit_list(hex_map[c][12].units);
        hex_map[c][12].units = nullptr;
      }
    }
  }
}

// A failed roll sends the interceptor home, deletes its move and, with nothing left in the
// group, ends the group there; the target may not be intercepted again.
TEST_F(FleetMove, AFailedInterceptionEndsItsGroup) {
  set_war(5, 1);
  phasing_side = 1;
  step = 2;
  unit_node* french = put(14, 12, kind_naval, 1, 9);
  fleet_move_record* target = french_move(french);
  unit_node* german = put(10, 12, kind_naval, 5, 9);
  unit_node* stays = put(10, 12, kind_naval, 5, 4);
  bring_unit_to_top(german, 10, 12);
  move_combat_work.intercept_side = 2;
  answers["Intercept this group?"] = true;
  answers["Implement this Interception?(A 'Yes' will bar further Interception attempts vs. this fleet.)"] = true;
  click_interception(0, 14, 12, 1);
  click_interception(0, 10, 12, 1);
  click_interception(0, 12, 12, 1);
  click_interception(0, 11, 12, 1);
  click_interception(0, 12, 12, 1);
  ASSERT_NE(move_combat_work.current_group, nullptr);
  ASSERT_EQ(move_combat_work.current_group->naval, german);
  next_die(6);  // a move of three entries needs 5 or less
  end_interception();
  EXPECT_EQ(screen.messages.back(), "This naval Interception attempt failed");
  EXPECT_EQ(move_combat_work.current_group, nullptr);
  EXPECT_EQ(move_combat_work.intercept_groups, nullptr);
  EXPECT_EQ(move_combat_work.intercept_done, 0);
  EXPECT_TRUE(in_hex(german, 10, 12));
  EXPECT_EQ(german->action_state, 15);
  EXPECT_EQ(stays->action_state, 14);
  EXPECT_EQ(german->moved, 0);
  EXPECT_EQ(move_combat_work.fleet_moves, target);
  EXPECT_EQ(target->next, nullptr);
  EXPECT_EQ(target->intercepted, 1);
  screen.prompts.clear();
  click_interception(0, 14, 12, 1);
  EXPECT_EQ(move_combat_work.current_group, nullptr);
  EXPECT_EQ(screen.prompts.back(), "No naval unit is eligible to Intercept this fleet");
}

// A successful interception: the target's fleets go to the point and back to the end of
// their path when the interceptions are resolved.
TEST_F(FleetMove, ResolutionTakesTheTargetToThePointAndBack) {
  set_war(5, 1);
  phasing_side = 1;
  step = 2;
  unit_node* french = put(14, 12, kind_naval, 1, 9);
  french_move(french);
  unit_node* german = put(10, 12, kind_naval, 5, 9);
  move_combat_work.intercept_side = 2;
  answers["Intercept this group?"] = true;
  answers["Implement this Interception?(A 'Yes' will bar further Interception attempts vs. this fleet.)"] = true;
  click_interception(0, 14, 12, 1);
  click_interception(0, 10, 12, 1);
  click_interception(0, 11, 12, 1);
  click_interception(0, 11, 12, 1);
  next_die(1);
  end_interception();
  ASSERT_NE(move_combat_work.intercept_groups, nullptr);
  EXPECT_EQ(move_combat_work.intercept_done, 1);
  EXPECT_TRUE(in_hex(german, 11, 12));
  EXPECT_EQ(german->used, 1);
  // At the point the German fleet breaks off with a 6 against the French 1: no losses, the
  // French move goes on and the interceptor sails home.
  answers["Do you wish to break off attack?"] = true;
  german->col = 10;
  german->row = 12;
  for (std::uint32_t seed = 1;; ++seed) {
    seed_random(seed);
    if (random_below(6) == 5 && random_below(6) == 0) {
      seed_random(seed);
      break;
    }
  }
  resolve_interceptions();
  EXPECT_EQ(move_combat_work.intercept_groups, nullptr);
  EXPECT_TRUE(in_hex(french, 14, 12));
  EXPECT_TRUE(in_hex(german, 10, 12));
  EXPECT_EQ(move_combat_work.fleet_moves, nullptr);  // freed in the movement phase
}

// With no fleet moves at all the designation ends at once and ground movement begins.
TEST_F(FleetMove, NoMovesGoStraightToGroundMovement) {
  unit_node* fleet = put(10, 12, kind_naval, 5, 9);
  (void)fleet;
  answers["Have you finished normal fleet movement?"] = true;
  end_fleet_movement();
  EXPECT_EQ(phase, 6);
  EXPECT_EQ(step, 4);
  EXPECT_EQ(no_fleet_to_move, 0);
}

}  // namespace
}  // namespace game
