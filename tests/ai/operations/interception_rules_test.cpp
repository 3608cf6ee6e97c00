// The computer's interception carried out by the interception rules: its clicks go through
// the event loop and the phase table, its questions are answered by the real yes/no box, and
// its fleets sail by the fleet movement rules. A German fleet has sailed along row 10 of an
// open sea to (35,10); British fleets wait near it. A stalled answer fails by the alarm.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "ai/operations/invasions.h"
#include "ai/operations/naval_paths.h"
#include "ai/operations/sea_zones.h"
#include "combat/combat_fixture.h"
#include "combat/combat_hooks.h"
#include "combat/movement.h"
#include "data/file_hooks.h"
#include "play/install.h"
#include "ui/event_loop.h"
#include "ui/hooks.h"

namespace game::testing_support {
namespace {

constexpr int germany = 5, britain = 2;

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
    for (int c = 26; c <= 40; ++c) {
      for (int r = 6; r <= 16; ++r) {
        hex_record& h = hex_map[c][r];
        set_hex_landform(h, landform_ocean);
        h.control = static_cast<std::uint32_t>(front_west) << 28 | 0x3Fu << 16;
      }
    }
    set_war(germany, britain);
    phase = 6;
    step = 2;
    phasing_side = 2;
    turn_number = 12;
    computer_sides = 1;
    move_combat_work.intercept_side = 1;
    sea_zone_factors = {};
    fleet_move_record* m = new_record<fleet_move_record>(40);
    m->nation = germany;
    m->length = 6;
    for (int i = 0; i < m->length; ++i) {
      m->path[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(30 + i), 10};
    }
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
