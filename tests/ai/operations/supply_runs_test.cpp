// The computer's supply runs and grants: who a fleet run may serve, a run the rules refuse,
// the German Africa budget, the Persian route, and the Italian grant that a threatened capital
// stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/operations/defence_fixture.h"
#include "ai/operations/supply_runs.h"
#include "ai/strategy/spending_limits.h"
#include "data/saved_globals.h"
#include "play/africa_supply.h"
#include "play/state.h"
#include "play/supply.h"
#include "ui/hooks.h"

namespace game::testing_support {
namespace {

std::vector<std::string> map_clicks;

class supply_runs_test : public defence_test {
 protected:
  void SetUp() override {
    defence_test::SetUp();
    saved_ui = ui_hooks;
    map_clicks.clear();
    for (int n : {2, 3, 4}) nation_table[static_cast<std::size_t>(n)].setup_order = 1;
    nation_table[6].setup_order = 2;
  }
  void TearDown() override {
    ui_hooks = saved_ui;
    ai_spending_limit = {};
    defence_test::TearDown();
  }
  // Spain on the Allied side and allied with France, its coast beside Tangiers: the only
  // port within reach of the Spanish hexes is Tangiers.
  static void spanish_coast() {
    nation_table[17].setup_order = 1;
    nation_table[17].relations[1] = nation_table[1].relations[17] = relation_allied;
    phasing_side = 1;
    for (int c = 2; c <= 6; ++c) {
      for (int r = 25; r <= 29; ++r) {
        hex_map[c][r].terrain = static_cast<std::uint32_t>(landform_clear) << 28 | 0x3F;
        set_hex_owner(hex_map[c][r], 17);
        control(c, r, 17);
      }
    }
  }
  ui_hook_table saved_ui{};
};

TEST_F(supply_runs_test, AFleetRunServesOnlyTheUnitsItsRulesAllow) {
  struct run_case {
    const char* name;
    int nation;       // of the unsupplied unit that opens the run
    int turn;
    int paris;        // controller of Paris
    std::vector<std::pair<int, int>> units;   // nationality -> may be supplied
    std::vector<std::pair<int, int>> fleets;  // nationality -> may carry
  };
  const std::vector<run_case> cases{
      {"a British run before turn 12 with Paris French", 2, 5, 1, {{2, 1}, {1, 0}, {3, 1}, {4, 0}}, {{2, 1}, {4, 0}}},
      {"a British run once Paris has fallen", 2, 5, 5, {{2, 1}, {1, 1}, {4, 0}}, {{1, 1}, {4, 0}}},
      {"a British run from turn 12", 2, 12, 1, {{1, 1}, {4, 0}}, {{2, 1}, {4, 0}}},
      {"a French run", 1, 5, 1, {{1, 1}, {2, 1}, {4, 0}}, {{2, 1}, {4, 0}}},
      {"a Soviet run", 4, 5, 1, {{4, 1}, {2, 0}, {1, 0}}, {{4, 1}, {2, 0}}},
      {"an Axis run", 5, 5, 1, {{5, 1}, {6, 1}}, {{5, 1}, {6, 1}}},
  };
  for (const run_case& c : cases) {
    SCOPED_TRACE(c.name);
    turn_number = c.turn;
    control(13, 14, c.paris);
    set_fleet_supply_rules(c.nation);
    for (auto [n, ok] : c.units) EXPECT_EQ(unit_usable_for_fleet_supply(n), ok) << "unit " << n;
    for (auto [n, ok] : c.fleets) EXPECT_EQ(fleet_usable_for_supply(n), ok) << "fleet " << n;
  }
}

TEST_F(supply_runs_test, TangiersServesOnlySpanishUnits) {
  spanish_coast();
  struct port_case {
    int nationality;
    bool served;
  };
  for (const port_case& p : {port_case{17, true}, port_case{1, false}}) {
    SCOPED_TRACE("nationality " + std::to_string(p.nationality));
    clear_counters();
    unit_node* u = put(4, 27, p.nationality, kind_ground, 1, 2);
    u->supply = supply_unsupplied;
    int col = -1, row = -1;
    EXPECT_EQ(find_supply_port(4, 27, &col, &row), p.served ? 1 : 0);
    if (p.served) {
      EXPECT_EQ(col, 3);
      EXPECT_EQ(row, 27);
    }
  }
}

// Clicks the fleet supply rules take before the run counts as stalled.
constexpr int fleet_click_bound = 30;
bool fleet_run_stalled = false;

TEST_F(supply_runs_test, AClickTheRulesRefuseIsNotPostedAgain) {
  // The rules refuse what the computer's own tests let through: a port the fleet's nation may
  // not use, or a unit Tangiers may not serve. Each refused click is posted once and the run
  // ends; past the bound the rules stop taking clicks and every unit counts as supplied, so a
  // run that repeats itself fails here instead of hanging.
  spanish_coast();
  turn_number = 12;
  nation_table[20].setup_order = 5;  // an associated minor, allied with Spain
  nation_table[20].relations[17] = nation_table[17].relations[20] = relation_allied;
  screen.answer_yes = true;
  ui_hooks.dispatch_hex_click = [](int kind, int col, int row, int button) {
    if (static_cast<int>(map_clicks.size()) >= fleet_click_bound) {
      fleet_run_stalled = true;
      for (auto& column : hex_map) {
        for (hex_record& h : column) {
          for (unit_node* u = h.units; u != nullptr; u = u->next) u->supply = supply_supplied;
        }
      }
      return;
    }
    map_clicks.push_back(std::to_string(col) + "," + std::to_string(row));
    click_fleet_supply(kind, col, row, button);
  };
  // A Done within a run ends it (the rules' question answered yes); the step's own Done, posted
  // last, stays queued.
  ui_hooks.press_done = [](int, int) {
    if (supply_fleet != nullptr) end_supply_check();
  };
  struct refusal_case {
    const char* name;
    int fleet_nationality;
    bool minor_unit;  // the minor's unit in (5,26), taken only by a run begun elsewhere
    std::vector<std::string> clicks;
    const char* refusal;
    int spanish_supply;
  };
  const std::vector<refusal_case> cases{
      {"a British fleet may not use the Spanish port",
       2,
       false,
       {"3,28", "3,27", "3,28"},
       "Select a friendly destination port, bridgehead, or one-hex island",
       supply_unsupplied},
      {"Tangiers serves no unit but a Spanish one",
       1,
       true,
       {"3,28", "3,27", "4,27", "5,26"},
       "Only Spanish units may be supplied from Tangiers",
       supply_supplied},
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_counters();
    map_clicks.clear();
    screen.refusals.clear();
    fleet_run_stalled = false;
    unit_node* spanish = put(4, 27, 17, kind_ground, 1, 2);
    spanish->supply = supply_unsupplied;
    unit_node* minor = nullptr;
    if (c.minor_unit) {
      minor = put(5, 26, 20, kind_ground, 1, 1);
      minor->supply = supply_unsupplied;
    }
    put(3, 28, c.fleet_nationality, kind_naval, 0, 3, 1);
    ai_fleet_supply();
    ASSERT_FALSE(fleet_run_stalled)
        << "the run repeated a refused click: " << testing::PrintToString(map_clicks);
    EXPECT_EQ(map_clicks, c.clicks);
    EXPECT_EQ(screen.refusals, std::vector<std::string>{c.refusal});
    EXPECT_EQ(spanish->supply, c.spanish_supply);
    if (minor != nullptr) {
      EXPECT_EQ(minor->supply, supply_unsupplied);
    }
    EXPECT_EQ(supply_fleet, nullptr) << "the run was left open";
    EXPECT_EQ(queued_events(), std::vector<std::string>{"key d"});
  }
}

TEST_F(supply_runs_test, AfricaSuppliesTheDearestUnitThatFitsTheBudget) {
  ui_hooks.dispatch_hex_click = [](int kind, int col, int row, int button) {
    map_clicks.push_back(std::to_string(col) + "," + std::to_string(row));
    click_africa_supply(kind, col, row, button);
  };
  struct africa_case {
    int budget;
    std::vector<std::string> clicks;
    std::vector<std::string> then;
  };
  // A 4-factor infantry (cost 4) in (12,12), a 3-factor armour (cost 6) in (14,14).
  for (const africa_case& a : {africa_case{5, {"14,14"}, {"key d", "key n"}},
                               africa_case{7, {"14,14", "12,12"}, {"key d"}},
                               africa_case{3, {"14,14"}, {"key d"}}, africa_case{2, {}, {"key d", "key n"}}}) {
    SCOPED_TRACE("budget " + std::to_string(a.budget));
    clear_counters();
    map_clicks.clear();
    for (auto [c, r, cls, f] : {std::array<int, 4>{12, 12, 1, 4}, std::array<int, 4>{14, 14, 2, 3}}) {
      unit_node* u = put(c, r, 5, kind_ground, cls, f, 1);
      u->supply = supply_africa_a;
    }
    africa_budget = a.budget;
    ai_supply_africa();
    EXPECT_EQ(map_clicks, a.clicks);
    EXPECT_EQ(queued_events(), a.then);
  }
  africa_budget = 0;
}

TEST_F(supply_runs_test, ThePersianRouteOpensOnlyWithTwentyFiveBrpsToSpare) {
  grant_work.nations = {3, 4, 1, 2};
  grant_work.count = 4;
  for (auto [brps, spent, opened] : {std::array<int, 3>{30, 0, 1}, std::array<int, 3>{30, 10, 0},
                                     std::array<int, 3>{24, 0, 0}}) {
    SCOPED_TRACE(std::to_string(brps) + " BRPs, " + std::to_string(spent) + " spent");
    clear_event_queue();
    nation_table[3].brp_total = static_cast<std::int16_t>(brps);
    nation_table[3].spent = spent;
    ai_spending_limit[3] = 40;
    EXPECT_EQ(open_persian_route(3), opened);
    EXPECT_EQ(ai_spending_limit[3], opened != 0 ? 15 : 40);
    const std::vector<std::string> events = queued_events();
    if (opened != 0) {
      ASSERT_EQ(events.size(), 4u);
      EXPECT_EQ(events[2], "key o");
      EXPECT_EQ(events[3], "key y");
    } else {
      EXPECT_TRUE(events.empty());
    }
  }
  grant_work = {};
}

TEST_F(supply_runs_test, ItalyGrantsNothingWhileRomeOrBerlinHasAnEnemyNextDoor) {
  grant_work.nations = {5, 6};
  grant_work.count = 2;
  nation_table[5].relations[6] = relation_allied;
  nation_table[6].relations[5] = relation_allied;
  nation_table[6].brp_total = 30;
  nation_table[6].brp_base = 40;
  nation_table[6].spending_limit = 20;
  nation_table[1].relations[6] = nation_table[6].relations[1] = relation_at_war;
  ai_spending_limit[6] = 12;
  for (int c = 17; c <= 21; ++c) {
    for (int r = 10; r <= 25; ++r) hex_map[c][r].terrain = static_cast<std::uint32_t>(landform_clear) << 28 | 0x3F;
  }
  struct threat {
    const char* name;
    int col, row;  // a French infantry there, or none
    bool grants;
  };
  for (const threat& t : {threat{"no threat", -1, -1, true}, threat{"next to Rome", 19, 24, false},
                          threat{"next to Berlin", 21, 11, false}, threat{"two hexes from Rome", 20, 24, true}}) {
    SCOPED_TRACE(t.name);
    clear_counters();
    if (t.col >= 0) put(t.col, t.row, 1, kind_ground, 1, 3);
    ai_grant_italy_to_germany();
    const std::vector<std::string> events = queued_events();
    if (t.grants) {
      // Italy's flag, Germany's flag, one click per BRP of the smallest amount (10, half the
      // spending limit), Done.
      ASSERT_EQ(events.size(), 13u);
      EXPECT_EQ(events.back(), "key d");
    } else {
      EXPECT_TRUE(events.empty());
    }
  }
  grant_work = {};
}

}  // namespace
}  // namespace game::testing_support
