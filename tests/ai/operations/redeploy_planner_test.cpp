// The computer's strategic redeployments carried out through the SR step's own click handler:
// the order of the majors, the counters the passes may take, where air settles, the clicks
// and answers of a sea move, and the US Box releases with their stop.
#include "ai/operations/redeploy_planner.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ai/operations/input.h"
#include "ai/operations/movement_queries.h"
#include "ai/operations/sea_routes.h"
#include "ai/operations/sr_rules.h"
#include "ai/strategy/commitment.h"
#include "ai/strategy/goals.h"
#include "ai/strategy/state.h"
#include "data/geometry.h"
#include "data/plans.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/redeploy.h"
#include "play/state.h"
#include "play/supply_fixture.h"
#include "ui/event_loop.h"
#include "ui/hooks.h"
#include "ui/state.h"

namespace game {
namespace {

using testing_support::screen;
using testing_support::supply_fixture;

std::vector<std::string> clicks;  // the hex clicks the handler received, and the answers
int dispatch_limit = 200;        // a planner that keeps clicking fails instead of hanging
bool real_handler = true;

// The next queued key, taken as a dialog takes its answer; 0 when none is queued.
int take_queued_key() {
  input_event* e = event_queue;
  if (e == nullptr || e->kind != event_key) return 0;
  event_queue = e->next;
  if (event_queue == nullptr) event_queue_tail = nullptr;
  const int key = e->x;
  delete e;
  return key;
}

class RedeployPlanner : public supply_fixture {
 protected:
  void SetUp() override {
    supply_fixture::SetUp();
    clear_event_queue();
    clicks.clear();
    dispatch_limit = 200;
    real_handler = true;
    land_block(0, 50, 0, 39, 2);
    for (auto& column : hex_map) {
      for (hex_record& h : column) h.terrain |= 1u << 12;  // the Western land front
    }
    for (int c = 0; c <= 1; ++c) {
      for (int r = 0; r <= 2; ++r) land(c, r, 3);
    }
    war(2, 5);
    war(1, 5);
    war(3, 5);
    ally(1, 3);
    ally(2, 3);
    iops_cols.fill(255);
    iops_rows.fill(255);
    aops_cols.fill(255);
    aops_rows.fill(255);
    mops_cols.fill(255);
    mops_rows.fill(255);
    srs_left = {0, 5, 7, 10, 6, 9, 5};
    reset_sr_allowances();
    sr_record = sr_work_record{};
    sr_charge_nation = sr_extra_charge = sr_from_box = sr_group_mark = sr_group_count = 0;
    box_exit_extra = 0;
    ai_sr_mode = 0;
    sr_first_pass = 0;
    phase = 9;
    step = 1;
    phasing_side = 1;
    computer_sides = 1;
    turn_number = 12;
    ui_hooks.dispatch_hex_click = [](int kind, int col, int row, int button) {
      clicks.push_back(std::to_string(col) + "," + std::to_string(row));
      ASSERT_LT(static_cast<int>(clicks.size()), dispatch_limit) << "the planner keeps clicking";
      if (real_handler) click_sr_hex(kind, col, row, button);
    };
    play_hooks.post_yes_no_key = [](int yes) { post_yes_no_key(yes); };
    play_ui.ask_yes_no = [](const char* q) {
      screen.questions.emplace_back(q);
      return take_queued_key() == 'y';
    };
  }
  void TearDown() override {
    clear_event_queue();
    sr_record = sr_work_record{};
    goals_of(1) = {};
    goal_count_of(1) = 0;
    supply_fixture::TearDown();
  }
  // The area's infantry list (the other lists stay empty).
  static void set_list(int area, const std::vector<std::pair<int, int>>& hexes) {
    std::size_t i = 0;
    for (int a = 1; a < area; ++a) ++i;  // the earlier areas' runs are empty
    for (const auto& [c, r] : hexes) {
      iops_cols[i] = static_cast<std::uint8_t>(c);
      iops_rows[i] = static_cast<std::uint8_t>(r);
      ++i;
    }
  }
  // A counter of the nation committed to the area with a redeployment plan.
  static unit_node* mover(int col, int row, int kind, int nation, int area, int factors = 3) {
    unit_node* u = put(col, row, kind, nation, factors);
    u->allied_goal = u->axis_goal = static_cast<std::int16_t>(area);
    u->plan = new_sr_plan();
    return u;
  }
  static bool at(const unit_node* u, int col, int row) {
    for (const unit_node* v = hex_map[col][row].units; v != nullptr; v = v->next) {
      if (v == u) return true;
    }
    return false;
  }
};

TEST_F(RedeployPlanner, BritainMovesBeforeFranceAndTheListFillsInOrder) {
  set_list(1, {{30, 10}, {31, 10}, {32, 10}});
  goals_of(1)[1].rank = 1;
  goal_count_of(1) = 1;
  unit_node* french = mover(20, 22, kind_ground, 1, 1);
  unit_node* british = mover(20, 20, kind_ground, 2, 1);
  ASSERT_EQ(sr_area_has_movers(1, 1), 1);
  ai_sr_area(1, 1);
  ASSERT_GE(clicks.size(), 4U);
  EXPECT_EQ(clicks[0], "20,20");
  EXPECT_EQ(clicks[2], "20,22");
  EXPECT_TRUE(at(british, 30, 10));
  EXPECT_TRUE(at(french, 31, 10)) << "the next counter takes the next free hex of the list";
  EXPECT_EQ(srs_left[2], 6);
  EXPECT_EQ(srs_left[1], 4);
}

TEST_F(RedeployPlanner, NoMoverWithoutRankOrRedeployments) {
  goals_of(1)[1].rank = 0;
  EXPECT_EQ(sr_area_has_movers(1, 1), 0);
  goals_of(1)[1].rank = 1;
  EXPECT_EQ(sr_area_has_movers(1, 1), 1);
  srs_left = {0, 0, 0, 0, 0, 9, 5};
  EXPECT_EQ(sr_area_has_movers(1, 1), 0);
}

// Which counter the search takes, in the first pass and after it.
TEST_F(RedeployPlanner, CountersThePassesMayTake) {
  struct pass_case {
    const char* what;
    int first_pass, side, unit_class;
    void (*arrange)();
    bool found;
  };
  static const pass_case cases[] = {
      {"pass 1: three ground counters with a fleet", 1, 1, 1,
       [] {
         put(20, 20, kind_naval, 2, 9);
         for (int i = 0; i < 3; ++i) mover(20, 20, kind_ground, 2, 2);
       },
       true},
      {"pass 1: only two ground counters with a fleet", 1, 1, 1,
       [] {
         put(20, 20, kind_naval, 2, 9);
         for (int i = 0; i < 2; ++i) mover(20, 20, kind_ground, 2, 2);
       },
       false},
      {"pass 1: three ground counters without fleet or bridgehead", 1, 1, 1,
       [] {
         for (int i = 0; i < 3; ++i) mover(20, 20, kind_ground, 2, 2);
       },
       false},
      {"pass 1: a lone replacement with a fleet, no plan needed", 1, 1, 3,
       [] {
         put(20, 20, kind_naval, 2, 9);
         put(20, 20, kind_ground, 2, 1)->type_rec->ground_class = class_replacement;
         hex_map[20][20].units->allied_goal = 2;
       },
       true},
      {"pass 1: a bridgehead's counters need no plan", 1, 1, 1,
       [] {
         put(20, 20, kind_bridgehead, 0, 0);
         for (int i = 0; i < 3; ++i) put(20, 20, kind_ground, 2)->allied_goal = 2;
       },
       true},
      {"pass 1: next to the enemy", 1, 1, 1,
       [] {
         put(20, 20, kind_naval, 2, 9);
         for (int i = 0; i < 3; ++i) mover(20, 20, kind_ground, 2, 2);
         put(21, 20, kind_ground, 5);
       },
       false},
      {"later: a lone counter with a plan", 0, 1, 1, [] { mover(20, 20, kind_ground, 2, 2); }, true},
      {"later: without a plan", 0, 1, 1, [] { put(20, 20, kind_ground, 2)->allied_goal = 2; }, false},
      {"later: committed to another area", 0, 1, 1, [] { mover(20, 20, kind_ground, 2, 3); }, false},
      {"later: out of supply", 0, 1, 1,
       [] { mover(20, 20, kind_ground, 2, 2)->supply = supply_unsupplied; }, false},
      {"later: the Axis keeps the last ground counter in (18,34)", 0, 2, 1,
       [] {
         set_hex_controller(hex_map[18][34], 5);
         mover(18, 34, kind_ground, 5, 2);
       },
       false},
      {"later: the Axis may take one of two in (18,34)", 0, 2, 1,
       [] {
         set_hex_controller(hex_map[18][34], 5);
         mover(18, 34, kind_ground, 5, 2);
         mover(18, 34, kind_ground, 5, 2);
       },
       true},
      {"later: air leaves (18,34) whatever the ground", 0, 2, 0,
       [] {
         set_hex_controller(hex_map[18][34], 5);
         mover(18, 34, kind_ground, 5, 2);
         mover(18, 34, kind_air, 5, 2, 1);
       },
       true},
  };
  for (const pass_case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    sr_first_pass = c.first_pass;
    sr_scan_col = 0;
    c.arrange();
    const int nation = c.side == 2 ? 5 : 2;
    int col = 0, row = 0;
    unit_node* u = find_sr_unit(nation, c.unit_class, 2, c.side, col, row);
    EXPECT_EQ(u != nullptr, c.found);
    if (u != nullptr) {
      EXPECT_EQ(hex_map[col][row].units, u) << "brought to the top";
      EXPECT_EQ(u->plan, nullptr);
      EXPECT_EQ(find_sr_unit(nation, c.unit_class, 2, c.side, col, row) != u, true) << "taken once";
    }
  }
}

TEST_F(RedeployPlanner, AirSettlesMoreThanFourHexesFromTheEnemy) {
  for (int c = 34; c <= 50; ++c) {
    for (int r = 0; r <= 39; ++r) set_hex_controller(hex_map[c][r], 5);
  }
  for (int c : {26, 27, 29, 30}) hex_map[c][15].terrain |= terrain_city;
  const std::int32_t cols[] = {26};
  const std::int32_t rows[] = {15};
  mover(10, 15, kind_air, 2, 39, 1);
  int to_col = 0, to_row = 0;
  ASSERT_EQ(choose_sr_destination(10, 15, cols, rows, 1, 2, 39, 1, sr_mode_air, 0, 1, 2, sr_route_land, to_col,
                                  to_row),
            1);
  EXPECT_EQ(dist_to_enemy_hex(2, to_col, to_row), 5);
  EXPECT_EQ(std::make_pair(to_col, to_row), std::make_pair(29, 15));
}

// A British counter carried by sea: the start clicked, its stack turned, the embarkation port
// with Yes to the escort, the port of arrival (the first in map order from which the
// destination is reached), the destination, and No to a further air hop.
TEST_F(RedeployPlanner, SeaMovePostsItsClicksAndAnswers) {
  real_handler = false;
  for (int r = 0; r <= 39; ++r) set_hex_controller(hex_map[30][r], 5);  // no way east by land
  for (auto [c, r] : {std::pair{22, 20}, std::pair{40, 20}, std::pair{24, 24}}) {
    hex_map[c][r].terrain |= terrain_port;
    set_water(c, r, front_west);
  }
  put(22, 20, kind_naval, 2, 9);
  unit_node* below = put(20, 20, kind_ground, 2);
  unit_node* air = put(20, 20, kind_air, 2, 1);
  std::vector<const unit_node*> tops;
  std::vector<int> modes;
  static std::vector<const unit_node*>* top_log = nullptr;
  static std::vector<int>* mode_log = nullptr;
  top_log = &tops;
  mode_log = &modes;
  ui_hooks.dispatch_hex_click = [](int, int col, int row, int) {
    clicks.push_back(std::to_string(col) + "," + std::to_string(row));
    top_log->push_back(hex_map[20][20].units);
    mode_log->push_back(ai_sr_mode);
    if (const int key = take_queued_key(); key != 0) clicks.push_back(std::string("key ") + static_cast<char>(key));
  };
  EXPECT_EQ(ai_sr_by_sea(20, 20, 2, 42, 20, 2, sr_mode_air, 0, 1, 2), 1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"20,20", "22,20", "key y", "40,20", "42,20", "key n"}));
  ASSERT_EQ(tops.size(), 4U);
  EXPECT_EQ(tops[0], air);
  EXPECT_EQ(tops[1], below) << "the start's stack is turned once after the selection";
  EXPECT_EQ(modes, (std::vector<int>{3, 3, 3, 3}));
  EXPECT_EQ(ai_sr_by_sea(20, 20, 2, 20, 20, 2, sr_mode_air, 0, 1, 2), 0) << "no move to the start";
}

TEST_F(RedeployPlanner, TransitRouteOnlyWithoutADirectOne) {
  real_handler = false;
  for (int r = 0; r <= 39; ++r) {
    set_hex_controller(hex_map[30][r], 5);
    set_hex_controller(hex_map[10][r], 5);  // the transit port only by sea
  }
  hex_map[22][20].terrain |= terrain_port;
  set_water(22, 20, front_west);
  hex_map[40][20].terrain |= terrain_port;
  set_water(40, 20, front_med);
  hex_map[transit_col][transit_row].terrain |= terrain_port;
  set_water(transit_col, transit_row, front_west | front_med);
  put(22, 20, kind_naval, 2, 9);
  put(transit_col, transit_row, kind_naval, 2, 9);
  int ec = 0, er = 0, dc = 0, dr = 0, tc = 0, tr = 0;
  EXPECT_EQ(find_sea_route(20, 20, 42, 20, 2, ec, er, dc, dr, 2, 1, 2), 0);
  ASSERT_EQ(find_transit_route(20, 20, 42, 20, 2, ec, er, tc, tr, dc, dr, 2, 1, 2), 1);
  EXPECT_EQ(std::make_pair(ec, er), std::make_pair(22, 20));
  EXPECT_EQ(std::make_pair(tc, tr), std::make_pair(transit_col, transit_row));
  EXPECT_EQ(std::make_pair(dc, dr), std::make_pair(40, 20));
}

// The US Box from turn 12: fleets first when the fleet slot holds two, then the other slots
// in order, until six counters have left it.
class BoxRelease : public RedeployPlanner {
 protected:
  void SetUp() override {
    RedeployPlanner::SetUp();
    for (int c = 10; c <= 14; ++c) {
      for (int r = 3; r <= 9; ++r) {
        land(c, r, 1);
        hex_map[c][r].terrain |= 1u << 12 | terrain_port | terrain_city;
        set_water(c, r, front_west);
      }
    }
    std::vector<std::pair<int, int>> list;
    for (int c = 10; c <= 14; ++c) {
      for (int r = 3; r <= 9; ++r) list.emplace_back(c, r);
    }
    set_list(1, list);
  }
  static unit_node* in_box(int kind, int ground_class, int factors) {
    int c = 0, r = 0;
    get_box_slot(kind, ground_class, c, r);
    unit_node* u = put(c, r, kind, 3, factors);
    if (kind == kind_ground) u->type_rec->ground_class = static_cast<std::int16_t>(ground_class);
    return u;
  }
  static int left_box() { return units_srd_from_box(); }
};

TEST_F(BoxRelease, FleetsFirstThenTheSlotsUntilSixHaveLeft) {
  for (int i = 0; i < 3; ++i) in_box(kind_naval, 0, 9);
  in_box(kind_ground, class_airborne, 3);
  for (int i = 0; i < 6; ++i) in_box(kind_ground, class_infantry, 3);
  ai_allied_redeploy_late();
  ASSERT_GE(clicks.size(), 2U);
  EXPECT_EQ(clicks[0], "0,2") << "the fleet slot first";
  EXPECT_EQ(clicks[2], "0,2");
  EXPECT_EQ(clicks[4], "0,1") << "then the airborne slot, one fleet staying";
  EXPECT_EQ(left_box(), 6);
  EXPECT_EQ(ai_sr_mode, 0);

}

TEST_F(BoxRelease, OneFleetStaysWhileTheSovietUnionStands) {
  in_box(kind_naval, 0, 9);
  in_box(kind_ground, class_infantry, 3);
  ai_allied_redeploy_late();
  ASSERT_FALSE(clicks.empty());
  EXPECT_EQ(clicks[0], "0,0");
}

// Stalls that must end: the United States without SRs posts nothing; destinations the SR step
// refuses (France not friendly to the United States) take each counter once and stop.
TEST_F(BoxRelease, RefusalsAndNoRedeploymentsEnd) {
  for (int i = 0; i < 4; ++i) in_box(kind_ground, class_infantry, 3);
  srs_left[3] = 0;
  ai_allied_redeploy_late();
  EXPECT_TRUE(clicks.empty());

  srs_left[3] = 10;
  nation_table[1].relations[3] = nation_table[3].relations[1] = 0;
  dispatch_limit = 20;
  ai_allied_redeploy_late();
  EXPECT_EQ(left_box(), 0);
  EXPECT_FALSE(clicks.empty());
  EXPECT_LE(clicks.size(), 12U) << "each counter tried once";
}

}  // namespace
}  // namespace game
