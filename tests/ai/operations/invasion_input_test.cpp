// The clicks with which the computer sends a planned invasion fleet: the fleet, the mission
// dialog's "Invasion/Bombardment" and Ok, the target twice (its destination, then the path to
// it); a fleet the rules leave in hand short of its target abandons its move.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ai/operations/attackers.h"
#include "ai/operations/invasions.h"
#include "ai/operations/ops_fixture.h"
#include "data/geometry.h"
#include "data/plans.h"
#include "data/teardown.h"
#include "ui/event_loop.h"
#include "ui/hooks.h"

namespace game::testing_support {
namespace {

// What the event loop carried out: "hex c,r", "point x,y" for a mouse press, "key k".
std::vector<std::string> carried_out;
// The stand-in rules leave the fleet in hand after its path clicks (a refused path).
bool path_refused = false;
fleet_move_record in_hand{};

class invasion_input : public ops_test, protected test_counters {
 protected:
  void SetUp() override {
    ops_test::SetUp();
    alarm(20);
    saved_ui = ui_hooks;
    carried_out.clear();
    path_refused = false;
    in_hand = {};
    ui_hooks.dispatch_hex_click = [](int, int col, int row, int) {
      carried_out.push_back("hex " + std::to_string(col) + "," + std::to_string(row));
      for (const input_event* e = event_queue; e != nullptr && e->kind == event_key; e = e->next) {
        carried_out.push_back("key " + std::string(1, static_cast<char>(e->x)));
      }
      const int target_clicks = static_cast<int>(std::count(carried_out.begin(), carried_out.end(), "hex 14,10"));
      if (col == 10 && row == 10 && target_clicks == 0) {
        // The fleet is chosen.
        move_combat_work.selected_unit = hex_map[10][10].units;
      } else if (col == 14 && row == 10 && target_clicks == 2 && path_refused) {
        // The path stops one hex out: the fleet stays in hand there.
        in_hand.length = 2;
        in_hand.path[0] = {10, 10};
        in_hand.path[1] = {11, 10};
        move_combat_work.fleet_move = &in_hand;
      } else if (col == 14 && row == 10 && target_clicks == 2) {
        move_combat_work.selected_unit = nullptr;  // arrived
      } else if (col == 11 && row == 10 && move_combat_work.fleet_move == &in_hand) {
        // The abort question, answered by the key behind the click.
        move_combat_work.fleet_move = nullptr;
        move_combat_work.selected_unit = nullptr;
      }
    };
    ui_hooks.press_done = [](int, int) { carried_out.emplace_back("done"); };
  }
  void TearDown() override {
    alarm(0);
    move_combat_work.selected_unit = nullptr;
    move_combat_work.fleet_move = nullptr;
    ui_hooks = saved_ui;
    ops_test::TearDown();
  }


  ui_hook_table saved_ui{};
};

TEST_F(invasion_input, APlannedFleetIsSentAndAFleetLeftInHandAbandonsItsMove) {
  int x = 0, y = 0;
  naval_invasion_choice_point(x, y);
  struct row {
    const char* name;
    bool refused;
    std::vector<std::string> expected;
  };
  const row rows[] = {
      // Sent: then the port's other fleet is clicked to join the convoy, and Done.
      {"sent", false, {"hex 10,10", "hex 14,10", "hex 14,10", "hex 10,10", "done"}},
      // Left in hand: abandoned where it stands, and nothing boards.
      {"refused path", true, {"hex 10,10", "hex 14,10", "hex 14,10", "hex 11,10", "key y"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    carried_out.clear();
    path_refused = r.refused;
    phase = 7;
    step = 1;
    unit_node* other = counter(10, 10, kind_naval, 3);
    unit_node* fleet = counter(10, 10, kind_naval, 9);
    fleet->plan = new_unit_plan();
    fleet->plan->kind = plan_fleet_support;
    fleet->plan->waypoints[0] = {14, 10};
    bring_unit_to_top(other, 10, 10);
    execute_invasion_plans();
    // The planned fleet was brought to the top before its hex was clicked; its plan is gone
    // whether or not it sailed, and nothing is left queued.
    EXPECT_EQ(hex_map[10][10].units, fleet);
    EXPECT_EQ(fleet->plan, nullptr);
    EXPECT_EQ(carried_out, r.expected);
    EXPECT_EQ(event_queue, nullptr);
    free_unit_list(hex_map[10][10].units);
    hex_map[10][10].units = nullptr;
  }
}

}  // namespace
}  // namespace game::testing_support
