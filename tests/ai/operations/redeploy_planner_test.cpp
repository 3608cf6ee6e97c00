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
#include "ai/operations/sea_zones.h"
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
    sr_scan_col = 0;
    for (auto& cursor : sr_list_cursors) cursor.fill(0);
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
    goals_of(2) = {};
    goal_count_of(2) = 0;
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

// The Axis on its second turn keeps the plans of the turn and redeploys for Poland first, even
// out of a hex near a hostile one; from its third turn such a counter loses its plan.
TEST_F(RedeployPlanner, AxisSecondTurnKeepsItsPlans) {
  struct turn_case {
    int turn;
    bool polish_land_near, moved;
  };
  static constexpr turn_case cases[] = {{2, true, true}, {4, true, false}, {4, false, true}};
  for (const turn_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "turn " << c.turn << (c.polish_land_near ? " near Poland" : ""));
    TearDown();
    SetUp();
    land_block(0, 50, 0, 39, 5);
    for (auto& column : hex_map) {
      for (hex_record& h : column) h.terrain |= 1u << 12;
    }
    if (c.polish_land_near) set_hex_controller(hex_map[24][20], 15);  // two steps from the counter
    phasing_side = 2;
    computer_sides = 2;
    turn_number = c.turn;
    goals_of(2)[15].rank = 1;
    goal_count_of(2) = 1;
    set_list(15, {{30, 10}, {31, 10}});
    unit_node* u = mover(22, 20, kind_ground, 5, 15);
    ai_plan_redeployment();
    EXPECT_EQ(at(u, 30, 10), c.moved);
    EXPECT_EQ(ai_sr_mode, 0);
  }
}

TEST_F(RedeployPlanner, AxisThirdTurnSendsTheAirbaseWest) {
  land_block(0, 50, 0, 39, 5);
  phasing_side = 2;
  computer_sides = 2;
  turn_number = 3;
  put(23, 14, kind_ground, 5);
  unit_node* base = put(23, 14, kind_airbase, 5, 0);
  put(23, 14, kind_air, 5, 1);
  ai_plan_redeployment();
  EXPECT_TRUE(at(base, 19, 12));
  EXPECT_EQ(srs_left[5], 8);
}

// Air used this turn is sent on only from hexes out of contact; a hex next to a hostile one
// keeps its counters whatever the SR step would allow.
TEST_F(RedeployPlanner, UsedAirLeavesOnlyHexesOutOfContact) {
  turn_number = 5;
  nation_table[2].relations[5] = nation_table[5].relations[2] = 0;  // German land is hostile
  goals_of(1)[2].rank = 1;
  goal_count_of(1) = 1;
  set_list(2, {{12, 10}, {14, 10}});
  hex_map[12][10].terrain |= terrain_city;
  set_hex_controller(hex_map[31][30], 5);
  unit_node* quiet = put(30, 20, kind_air, 2, 1);
  unit_node* exposed = put(30, 30, kind_air, 2, 1);
  for (unit_node* u : {quiet, exposed}) {
    u->used = 1;
    u->allied_goal = 2;
  }
  ai_plan_redeployment();
  EXPECT_TRUE(at(quiet, 12, 10));
  EXPECT_TRUE(at(exposed, 30, 30));
}

// The campaign's scripted fleet moves of the Allies on turns 12 and 13, each only while the
// hexes it needs are Allied.
TEST_F(RedeployPlanner, CampaignFleetScripts) {
  struct script_case {
    int turn;
    int from_col, from_row;
    bool gibraltar_allied, moved;
  };
  static constexpr script_case cases[] = {
      {12, 11, 11, true, true}, {12, 11, 11, false, false}, {13, 13, 1, true, true}, {13, 11, 11, true, false}};
  for (const script_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "turn " << c.turn << " from " << c.from_col << "," << c.from_row);
    TearDown();
    SetUp();
    scenario = 4;
    turn_number = c.turn;
    for (auto [col, row] : {std::pair{11, 11}, std::pair{13, 1}, std::pair{33, 37}}) {
      hex_map[col][row].terrain |= terrain_port;
      set_water(col, row, front_west);
    }
    if (!c.gibraltar_allied) set_hex_controller(hex_map[4][26], 5);
    unit_node* fleet = put(c.from_col, c.from_row, kind_naval, 2, 9);
    ai_plan_redeployment();
    EXPECT_EQ(at(fleet, 33, 37), c.moved);
  }
  scenario = 1;
}

// Germany over its North Africa limit: an Italian counter of the same class goes by sea in the
// German counter's place, and the German counter takes the Italian's goal and goes there by land.
TEST_F(RedeployPlanner, AnItalianCounterGoesToAfricaInGermanysPlace) {
  land_block(0, 50, 0, 39, 5);
  for (int r = 0; r <= 39; ++r) set_hex_controller(hex_map[31][r], 2);  // Egypt only by sea
  for (int c = 32; c <= 36; ++c) {
    for (int r = 30; r <= 35; ++r) set_hex_owner(hex_map[c][r], 30);
  }
  set_hex_controller(hex_map[19][32], 2);
  for (int i = 0; i < 4; ++i) put(19, 32, kind_air, 2, 5);  // Malta: the limit is below 0
  for (auto [c, r] : {std::pair{22, 10}, std::pair{33, 32}}) {
    hex_map[c][r].terrain |= terrain_port;
    set_water(c, r, front_west);
  }
  put(22, 10, kind_naval, 5, 9);
  put(22, 10, kind_naval, 6, 9);
  phasing_side = 2;
  computer_sides = 2;
  turn_number = 5;
  goals_of(2)[30].rank = 1;
  goal_count_of(2) = 1;
  set_list(5, {{20, 11}, {21, 11}});
  std::vector<std::pair<int, int>> egypt = {{33, 33}, {34, 33}};
  // Area 30's run follows area 5's in the list; the areas between stay empty.
  std::size_t i = 0;
  for (int a = 1; a < 5; ++a) ++i;
  i += 3;
  for (int a = 6; a < 30; ++a) ++i;
  for (const auto& [c, r] : egypt) {
    iops_cols[i] = static_cast<std::uint8_t>(c);
    iops_rows[i] = static_cast<std::uint8_t>(r);
    ++i;
  }
  unit_node* german = mover(20, 8, kind_ground, 5, 30);
  unit_node* italian = put(24, 12, kind_ground, 6);
  italian->axis_goal = 5;
  ai_sr_area(30, 2);
  EXPECT_TRUE(at(italian, 33, 33));
  EXPECT_EQ(italian->axis_goal, 30);
  EXPECT_EQ(german->axis_goal, 5);
  EXPECT_TRUE(at(german, 20, 11));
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

// Where the scans of each search mode look first: Britain's replacements go to a threatened
// coast first, ground counters to the front first, and replacements never stay put in pass 1.
TEST_F(RedeployPlanner, EachModeLooksFirstWhereItShould) {
  struct mode_case {
    const char* what;
    int nation, mode, unit_class, first_pass;
    std::pair<int, int> expected;
  };
  static const mode_case cases[] = {
      {"British replacements: the threatened coast first", 2, sr_mode_replacements, 3, 0, {31, 10}},
      {"French replacements: the list in order", 1, sr_mode_replacements, 3, 0, {20, 20}},
      {"French replacements in pass 1 do not stay", 1, sr_mode_replacements, 3, 1, {30, 10}},
      {"infantry: the front first", 2, sr_mode_ground, 1, 0, {32, 10}},
  };
  for (const mode_case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    nation_table[2].relations[5] = nation_table[5].relations[2] = 0;  // German land is hostile
    set_hex_landform(hex_map[31][10], landform_beach);
    set_water(31, 10, front_west);
    sea_zone_factors = {0, 0, 0, 0, 0, 0, 9, 0};  // Axis fleets in the West
    set_hex_controller(hex_map[33][10], 5);
    sr_first_pass = c.first_pass;
    const std::int32_t cols[] = {20, 30, 31, 32};
    const std::int32_t rows[] = {20, 10, 10, 10};
    unit_node* u = mover(20, 20, kind_ground, c.nation, c.nation);
    u->type_rec->ground_class = static_cast<std::int16_t>(c.unit_class);
    int to_col = 0, to_row = 0;
    ASSERT_EQ(choose_sr_destination(20, 20, cols, rows, 4, c.nation, c.nation, 1, c.mode, c.unit_class, 3, c.nation,
                                    sr_route_land, to_col, to_row),
              1);
    EXPECT_EQ(std::make_pair(to_col, to_row), c.expected);
  }
  sea_zone_factors = {};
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

  // Posted: the transit port is clicked with its own Yes while the mode is 99.
  static std::vector<int>* mode_log = nullptr;
  std::vector<int> modes;
  mode_log = &modes;
  ui_hooks.dispatch_hex_click = [](int, int col, int row, int) {
    clicks.push_back(std::to_string(col) + "," + std::to_string(row));
    mode_log->push_back(ai_sr_mode);
    if (const int key = take_queued_key(); key != 0) clicks.push_back(std::string("key ") + static_cast<char>(key));
  };
  EXPECT_EQ(ai_sr_by_sea(20, 20, 2, 42, 20, 2, sr_mode_air, 0, 1, 2), 1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"20,20", "22,20", "key y", "4,26", "key y", "40,20", "42,20", "key n"}));
  EXPECT_EQ(modes, (std::vector<int>{3, 3, 99, 3, 3}));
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
