// The clicks with which the computer sends its fleets against an enemy fleet move: the moving
// fleet chosen, each interceptor clicked, and every group of the move sent to one meeting hex
// on the move's path. A German fleet has sailed along row 10 to (35,10); British fleets wait
// south of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/operations/invasions.h"
#include "ai/operations/ops_fixture.h"
#include "ai/operations/sea_zones.h"
#include "data/plans.h"
#include "data/teardown.h"
#include "ui/hooks.h"

namespace game::testing_support {
namespace {

constexpr int germany = 5, britain = 2;
constexpr int move_key = 1;

// What the event loop carried out, in order: "hex c,r", the keys queued right behind a
// click ("key y"), "done".
std::vector<std::string> carried_out;

class interception_input : public ops_test {
 protected:
  void SetUp() override {
    ops_test::SetUp();
    saved_ui = ui_hooks;
    carried_out.clear();
    // The rules' side, as far as these clicks need it: a British fleet clicked is selected;
    // a click on an empty sea hex sends the selected fleets there (they have a mission and
    // are not chosen again).
    ui_hooks.dispatch_hex_click = [](int, int col, int row, int) {
      carried_out.push_back("hex " + std::to_string(col) + "," + std::to_string(row));
      for (const input_event* e = event_queue; e != nullptr && e->kind == event_key; e = e->next) {
        carried_out.push_back("key " + std::string(1, static_cast<char>(e->x)));
      }
      unit_node* top = hex_map[col][row].units;
      if (top != nullptr && top->kind == kind_naval && top->nation == britain) {
        top->selected = 1;
      } else if (top == nullptr) {
        for (auto& column : hex_map) {
          for (hex_record& h : column) {
            for (unit_node* u = h.units; u != nullptr; u = u->next) {
              if (u->selected != 0) u->mission = 1;
              u->selected = 0;
            }
          }
        }
      }
    };
    ui_hooks.press_done = [](int, int) { carried_out.emplace_back("done"); };
    for (int c = 26; c <= 40; ++c) {
      for (int r = 6; r <= 16; ++r) {
        hex_record& h = hex_map[c][r];
        set_hex_landform(h, landform_ocean);
        h.control |= static_cast<std::uint32_t>(front_west) << 28;
      }
    }
    nation_table[britain].setup_order = 1;
    nation_table[germany].setup_order = 2;
    nation_table[britain].relations[germany] = relation_at_war;
    nation_table[germany].relations[britain] = relation_at_war;
    phase = 6;
    step = 2;
    phasing_side = 2;
    turn_number = 12;
    move_combat_work.intercept_side = 1;
    sea_zone_factors = {};
    move.key = move_key;
    move.nation = germany;
    move.length = 6;
    for (int i = 0; i < move.length; ++i) {
      move.path[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(30 + i), 10};
    }
    move_combat_work.fleet_moves = &move;
  }
  void TearDown() override {
    move_combat_work.fleet_moves = nullptr;
    sea_zone_factors = {};
    ui_hooks = saved_ui;
    ops_test::TearDown();
  }

  unit_node* fleet(int col, int row, int nation, int factors) {
    types.push_back(std::make_unique<counter_type>());
    types.back()->factors = static_cast<std::int16_t>(factors);
    unit_node* u = new_unit_node();
    u->kind = kind_naval;
    u->nationality = u->nation = static_cast<std::uint8_t>(nation);
    u->type_rec = types.back().get();
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
    return u;
  }

  fleet_move_record move{};
  ui_hook_table saved_ui{};
  std::vector<std::unique_ptr<counter_type>> types;
};

struct interception_case {
  const char* name;
  int balance;  // Allied minus Axis naval factors in the western seas
  std::vector<std::pair<int, int>> british;  // (hex index into `hexes`, factors), one fleet each
  std::vector<std::string> expected;
};

TEST_F(interception_input, EveryGroupOfAMoveSailsToOneMeetingHex) {
  // Near (30,12) meets the path at its start (30,10); far (36,13) would meet it at the end.
  const std::pair<int, int> hexes[] = {{30, 12}, {36, 13}};
  const std::string dest = "hex 35,10", near = "hex 30,12", far = "hex 36,13", meet = "hex 30,10";
  const interception_case cases[] = {
      {"one strong fleet: the meeting hex is clicked, clicked again and confirmed",
       0, {{0, 18}}, {dest, "key y", near, meet, meet, "key y", "done"}},
      {"two fleets of one hex: the meeting hex is chosen once",
       0, {{0, 9}, {0, 9}}, {dest, "key y", near, meet, meet, "key y", near, "done"}},
      {"fleets of two hexes in one try: the second sails to the first one's meeting hex",
       0, {{0, 9}, {1, 9}}, {dest, "key y", near, meet, meet, "key y", far, meet, "done"}},
      {"a later try keeps the meeting hex of the first",
       18, {{0, 9}, {1, 9}}, {dest, "key y", near, meet, meet, "key y", dest, "key y", far, meet, "done"}},
      {"fleets too weak to win: nothing is sent", 0, {{0, 3}, {1, 3}}, {}},
  };
  for (const interception_case& c : cases) {
    SCOPED_TRACE(c.name);
    fleet(35, 10, germany, 9)->moved = move_key;
    for (const auto& [hex, factors] : c.british) {
      fleet(hexes[hex].first, hexes[hex].second, britain, factors);
    }
    sea_zone_factors[sea_class_west] = c.balance;  // the Allies' row; the Axis has none
    move.intercepted = 0;
    carried_out.clear();

    EXPECT_EQ(ai_intercept_moves(), 1);

    EXPECT_EQ(carried_out, c.expected);
    EXPECT_EQ(move.intercepted, 1);
    EXPECT_EQ(event_queue, nullptr);
    if (!c.expected.empty()) {
      EXPECT_EQ(interception_col, 30);
      EXPECT_EQ(interception_row, 10);
    }
    for (auto& column : hex_map) {
      for (hex_record& h : column) {
        for (const unit_node* u = h.units; u != nullptr; u = u->next) EXPECT_EQ(u->plan, nullptr);
        free_unit_list(h.units);
        h.units = nullptr;
      }
    }
  }
}

}  // namespace
}  // namespace game::testing_support
