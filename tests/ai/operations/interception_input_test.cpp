// The clicks with which the computer sends its fleets against an enemy fleet move: the moving
// fleet chosen, each interceptor clicked, and every group of the move sent to one meeting hex
// on the move's path. A German fleet has sailed along row 10 to (35,10); Allied fleets wait
// south of it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/operations/invasions.h"
#include "ai/operations/naval_paths.h"
#include "ai/operations/ops_fixture.h"
#include "ai/operations/sea_zones.h"
#include "combat/combat_fixture.h"
#include "combat/combat_hooks.h"
#include "combat/movement.h"
#include "data/file_hooks.h"
#include "data/plans.h"
#include "data/rules.h"
#include "data/teardown.h"
#include "play/install.h"
#include "ui/event_loop.h"
#include "ui/hooks.h"

namespace game::testing_support {
namespace {

constexpr int germany = 5, britain = 2;
constexpr int move_key = 1;

// The open sea of these tests: columns 26..40, rows 6..16, western waters open on every side.
void lay_open_sea() {
  for (int c = 26; c <= 40; ++c) {
    for (int r = 6; r <= 16; ++r) {
      hex_record& h = hex_map[c][r];
      set_hex_landform(h, landform_ocean);
      h.control = static_cast<std::uint32_t>(front_west) << 28 | 0x3Fu << 16;
    }
  }
}

// The German move along row 10 from (30,10) to (35,10), and the Allies' interception step.
void sail_german_move(fleet_move_record& m) {
  m.nation = germany;
  m.length = 6;
  for (int i = 0; i < m.length; ++i) m.path[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(30 + i), 10};
  phase = 6;
  step = 2;
  phasing_side = 2;
  turn_number = 12;
  move_combat_work.intercept_side = 1;
  sea_zone_factors = {};
}

// What the event loop carried out, in order: "hex c,r", the keys queued right behind a
// click ("key y"), "done".
std::vector<std::string> carried_out;

class interception_input : public ops_test {
 protected:
  void SetUp() override {
    ops_test::SetUp();
    saved_ui = ui_hooks;
    carried_out.clear();
    // The rules' side, as far as these clicks need it: an Allied fleet clicked is selected;
    // a click on an empty sea hex sends the selected fleets there (they have a mission and
    // are not chosen again).
    ui_hooks.dispatch_hex_click = [](int, int col, int row, int) {
      carried_out.push_back("hex " + std::to_string(col) + "," + std::to_string(row));
      for (const input_event* e = event_queue; e != nullptr && e->kind == event_key; e = e->next) {
        carried_out.push_back("key " + std::string(1, static_cast<char>(e->x)));
      }
      unit_node* top = hex_map[col][row].units;
      if (top != nullptr && top->kind == kind_naval && get_side(top->nation) == 1) {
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
    lay_open_sea();
    nation_table[germany].setup_order = 2;
    for (int n : {1, britain, 4}) {
      nation_table[n].setup_order = 1;
      nation_table[n].relations[germany] = relation_at_war;
      nation_table[germany].relations[n] = relation_at_war;
    }
    sail_german_move(move);
    move.key = move_key;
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

struct fleet_spec {
  int hex;  // index into the test's hexes
  int nation;
  int factors;
  int used = 0;  // 1: it has already intercepted in this phase
};

struct interception_case {
  const char* name;
  int balance;  // Allied minus Axis naval factors in the western seas
  int turn;
  std::vector<fleet_spec> fleets;  // the Allied fleets, put down in order
  std::vector<std::string> expected;
  std::pair<int, int> meeting{30, 10};  // the meeting hex kept for the move
};

TEST_F(interception_input, EveryGroupOfAMoveSailsToOneMeetingHex) {
  // Near (30,12) meets the path at its start (30,10); mid (33,13) and far (36,13) are farther
  // from the path, and (32,10) lies on it. The German fleet counts 9 factors; the naval modifiers are Germany 2,
  // Britain 1, France 0, the Soviet Union -2.
  const std::pair<int, int> hexes[] = {{30, 12}, {33, 13}, {36, 13}, {32, 10}};
  const std::string dest = "hex 35,10", near = "hex 30,12", mid = "hex 33,13", far = "hex 36,13",
                    on = "hex 32,10", meet = "hex 30,10", y = "key y";
  constexpr int ussr = 4;
  const interception_case cases[] = {
      {"one strong fleet: the meeting hex is clicked, clicked again and confirmed",
       0, 12, {{0, britain, 18}}, {dest, y, near, meet, meet, y, "done"}},
      {"two fleets of one hex: the meeting hex is chosen once",
       0, 12, {{0, britain, 9}, {0, britain, 9}}, {dest, y, near, meet, meet, y, near, "done"}},
      {"fleets of two hexes in one try: the second sails to the first one's meeting hex",
       0, 12, {{0, britain, 9}, {2, britain, 9}}, {dest, y, near, meet, meet, y, far, meet, "done"}},
      {"a later try keeps the meeting hex of the first",
       18, 12, {{0, britain, 9}, {2, britain, 9}}, {dest, y, near, meet, meet, y, dest, y, far, meet, "done"}},
      {"a balance of 2 gives three tries",
       18, 12, {{0, britain, 9}, {1, britain, 9}, {2, britain, 9}},
       {dest, y, near, meet, meet, y, dest, y, mid, meet, dest, y, far, meet, "done"}},
      {"a try at odds of 1 or more after the modifiers is the last",
       18, 12, {{0, britain, 18}, {2, britain, 9}}, {dest, y, near, meet, meet, y, "done"}},
      {"a fleet on the path meets the move where it stands: it does not abort its move",
       0, 12, {{3, britain, 18}}, {dest, y, on, on, on, "key n", "done"}, {32, 10}},
      {"fleets too weak to win: nothing is sent", 0, 12, {{0, britain, 3}, {2, britain, 3}}, {}},
      {"a fleet that has intercepted in this phase is passed over",
       0, 12, {{0, britain, 18, 1}, {0, britain, 18}}, {dest, y, near, meet, meet, y, "done"}},
      {"French and British fleets do not join before turn 12", 0, 11, {{0, britain, 9}, {2, 1, 27}}, {}},
      {"from turn 12 they do", 0, 12, {{0, britain, 9}, {2, 1, 27}}, {dest, y, near, meet, meet, y, far, meet, "done"}},
      {"a Soviet fleet never joins others", 0, 12, {{0, britain, 9}, {2, ussr, 27}}, {}},
  };
  for (const interception_case& c : cases) {
    SCOPED_TRACE(c.name);
    fleet(35, 10, germany, 9)->moved = move_key;
    for (const fleet_spec& f : c.fleets) {
      fleet(hexes[f.hex].first, hexes[f.hex].second, f.nation, f.factors)->used = static_cast<std::uint8_t>(f.used);
    }
    sea_zone_factors[sea_class_west] = c.balance;  // the Allies' row; the Axis has none
    turn_number = c.turn;
    move.intercepted = 0;
    carried_out.clear();

    EXPECT_EQ(ai_intercept_moves(), 1);

    EXPECT_EQ(carried_out, c.expected);
    EXPECT_EQ(move.intercepted, 1);
    EXPECT_EQ(event_queue, nullptr);
    if (!c.expected.empty()) {
      EXPECT_EQ(interception_col, c.meeting.first);
      EXPECT_EQ(interception_row, c.meeting.second);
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

// --- The same answer carried out by the interception rules ---
// Its clicks go through the event loop and the phase table, its questions are answered by the
// real yes/no box, and its fleets sail by the fleet movement rules. A stalled answer fails by
// the alarm.

class interception_rules : public combat_test {
 public:
  void SetUp() override {
    combat_test::SetUp();
    alarm(20);
    saved_ui = ui_hooks;
    // The questions of the rules are asked by the yes/no box itself.
    const play_ui_table stubs = play_ui;
    reset_play_ui();
    const auto real_question = play_ui.ask_yes_no;
    play_ui = stubs;
    play_ui.ask_yes_no = real_question;
    install_play_hooks();
    install_combat_hooks();
    combat_hooks.post_naval_path_clicks = post_naval_path_clicks;
    clear_event_queue();
    lay_open_sea();
    set_war(germany, britain);
    computer_sides = 1;
    fleet_move_record* m = new_record<fleet_move_record>(40);
    sail_german_move(*m);
    append_fleet_move(&move_combat_work, m);
    move = m;
    put(35, 10, kind_naval, germany, 9)->moved = static_cast<std::int16_t>(m->key);
  }
  void TearDown() override {
    clear_event_queue();
    sea_zone_factors = {};
    ui_hooks = saved_ui;
    reset_file_hooks();
    alarm(0);
    combat_test::TearDown();
  }

  // The fleets of the interception groups carried out, by the hex each stands in.
  static std::vector<std::pair<int, int>> fleets_at_sea() {
    std::vector<std::pair<int, int>> at;
    for (int c = 26; c <= 40; ++c) {
      for (int r = 6; r <= 16; ++r) {
        for (const unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) {
          if (u->nation == britain && u->used != 0) at.emplace_back(c, r);
        }
      }
    }
    return at;
  }

  fleet_move_record* move = nullptr;
  ui_hook_table saved_ui{};
};

struct rules_case {
  const char* name;
  int balance;  // Allied minus Axis naval factors in the western seas
  std::vector<std::array<int, 3>> fleets;  // British fleets: column, row, factors
  std::vector<std::pair<int, int>> meeting;  // where the fleets of the groups carried out stand
};

class interception_rules_cases : public interception_rules,
                                 public ::testing::WithParamInterface<rules_case> {};

TEST_P(interception_rules_cases, EveryGroupOfTheMoveReachesTheMeetingHex) {
  const rules_case& c = GetParam();
  sea_zone_factors[sea_class_west] = c.balance;
  for (const auto& [col, row, factors] : c.fleets) put(col, row, kind_naval, britain, factors);
  for (std::uint32_t seed = 1;; ++seed) {  // the interception rolls succeed
    seed_random(seed);
    if (random_below(6) == 0 && random_below(6) == 0) {
      seed_random(seed);
      break;
    }
  }
  ASSERT_EQ(ai_intercept_moves(), 1);
  EXPECT_EQ(fleets_at_sea(), c.meeting);
  EXPECT_NE(move_combat_work.intercept_groups, nullptr);
  EXPECT_EQ(move_combat_work.current_group, nullptr);
  EXPECT_EQ(event_queue, nullptr);
  EXPECT_TRUE(screen.refusals.empty()) << screen.refusals.front();
}

INSTANTIATE_TEST_SUITE_P(
    Moves, interception_rules_cases,
    ::testing::Values(rules_case{"OnThePathWhereItStands", 0, {{32, 10, 18}}, {{32, 10}}},
                      rules_case{"OffThePathItSailsToThePathHexNearest", 0, {{30, 12, 18}}, {{30, 10}}},
                      // A balance of 2 gives three tries; each fleet is enough for one.
                      rules_case{"ALaterTryToTheFirstOnesHex", 18, {{30, 12, 9}, {36, 13, 9}},
                                 {{30, 10}, {30, 10}}}),
    [](const ::testing::TestParamInfo<rules_case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing_support
