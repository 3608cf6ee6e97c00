// Declarations of war: every legality rule in its order, the payment and the spreading of a
// war along the 1939 alliances, and the three ways a declaration is cancelled.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/counters.h"
#include "data/file_hooks.h"
#include "data/hex_map.h"
#include "data/messages.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/scenario.h"
#include "play/diplomacy.h"
#include "play/front_options.h"
#include "play/install.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/war.h"
#include "play_fixture.h"
#include "ui/hooks.h"
#include "ui/state.h"

namespace game {
namespace {

using testing_support::play_test;
using testing_support::screen;

nation_record& nation(int n) { return nation_table[static_cast<std::size_t>(n)]; }
std::uint8_t relation(int a, int b) { return nation(a).relations[static_cast<std::size_t>(b)]; }
void set_relation(int a, int b, int value) {
  nation(a).relations[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(value);
}
void war(int a, int b) {
  set_relation(a, b, relation_at_war);
  set_relation(b, a, relation_at_war);
}

// The first hex owned by the country.
std::pair<int, int> hex_of(int country) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (hex_owner(hex_map[c][r]) == country) return {c, r};
    }
  }
  return {-1, -1};
}

// Counter types by their factors, shared by the test counters.
counter_type* type_with(int factors) {
  static std::array<counter_type, 16> types = [] {
    std::array<counter_type, 16> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i].factors = static_cast<std::int16_t>(i);
    return t;
  }();
  return &types[static_cast<std::size_t>(factors)];
}

// A counter of the nationality and controller on top of the first hex of the country.
unit_node* put_unit(int country, int nationality, int kind = kind_ground, int factors = 1) {
  auto [c, r] = hex_of(country);
  unit_node* u = new_unit_node();
  u->kind = static_cast<std::uint8_t>(kind);
  u->nationality = u->nation = static_cast<std::uint8_t>(nationality);
  u->type_rec = type_with(factors);
  u->next = hex_map[c][r].units;
  hex_map[c][r].units = u;
  return u;
}

class War : public play_test {
 protected:
  void SetUp() override {
    play_test::SetUp();
    load_hex_map();
    load_nation_names();
  }
  void TearDown() override {
    ui_hooks = ui_hook_table{};
    reset_file_hooks();
    play_test::TearDown();
  }

  // The majors with their alignments and 100 BRPs each; no relation set.
  static void plain_nations() {
    build_nation_table();
    for (int n = 1; n <= major_count; ++n) {
      nation(n).brp_total = 100;
      nation(n).spending_limit = 100;
    }
    for (int n : {1, 2, 4}) nation(n).setup_order = 1;
    for (int n : {5, 6}) nation(n).setup_order = 2;
    ussr_may_declare = 0;
  }

  // The 1939 scenario's nations and relations, with the real alliance rules.
  static void load_1939() {
    install_play_hooks();
    load_counters();
    scenario = 1;
    load_scenario();
  }
};

struct dow_case {
  const char* rule;
  int declarer;
  int target;
  int turn;
  std::function<void()> setup;
  std::vector<std::string> refusals;  // in the order shown
  int result;
  int cost = 0;  // expected dow_work.cost when the check passes
};

std::string error_line(int n) { return get_error_text(n); }

TEST_F(War, EachLegalityRuleRefusesInItsOrder) {
  const std::string bordering = "Russia may only declare war on bordering countries";
  const std::vector<dow_case> cases = {
      {"1 conquered", 5, 9, 6, [] { nation(9).status = status_conquered; }, {"Denmark has been conquered"}, 0},
      {"2 France without Paris", 1, 5, 6, [] { nation(1).status = status_capital_lost; }, {error_line(155)}, 0},
      {"3 never attacked", 5, 25, 6, [] {}, {error_line(156)}, 0},
      {"4 already at war", 5, 15, 6, [] { war(5, 15); }, {"Poland is already at war!"}, 0},
      {"5 ally of Britain", 4, 9, 6, [] { set_relation(9, 2, relation_allied); }, {error_line(157)}, 0},
      {"6 Baltic in Fall 1939", 5, 23, 2, [] {}, {"Germany may not declare war on the Baltic in Fall 1939"}, 0},
      {"7 Russia in Fall 1939", 5, 4, 2, [] {}, {"Germany may not declare war on Russia in Fall 1939"}, 0},
      {"8 East Europe early", 6, 39, 3, [] {}, {error_line(159)}, 0},
      {"9 USA by the Allies", 1, 3, 14, [] {}, {error_line(160)}, 0},
      {"10 USA before 1942", 5, 3, 8, [] {}, {error_line(160)}, 0},
      {"11 ally", 5, 12, 6, [] { set_relation(5, 12, relation_allied); }, {"Hungary is your ally!"}, 0},
      {"11 ally's held country", 5, 9, 6,
       [] {
         nation(9).held_from_start = 1;
         nation(9).controller = 12;
         set_relation(5, 12, relation_allied);
       },
       {"Denmark is your ally!"}, 0},
      {"12 joined a side", 5, 9, 6, [] { nation(9).setup_order = 6; }, {error_line(161)}, 0},
      {"13 own side", 5, 6, 6, [] {}, {error_line(162)}, 0},
      {"14 at war with a power of the side", 6, 9, 6, [] { war(5, 9); }, {error_line(163)}, 0},
      {"15 garrisoned minor", 5, 9, 6, [] { put_unit(9, 6); }, {"Germany may not declare war on a garrisoned minor"}, 0},
      {"16 not bordering", 4, 9, 6, [] {}, {bordering}, 0},
      {"17 Axis minor ally not bordering", 4, 12, 6, [] {}, {bordering}, 0},
      {"18 German garrison in an Axis minor ally", 4, 16, 6, [] { put_unit(16, 5); },
       {"The German Garrison in Rumania prohibits this DoW"}, 0},
      {"19 Germany before 1941", 4, 5, 6, [] {}, {"Russia may not declare war on Germany before fall 1941"}, 0},
      {"20 German garrison elsewhere", 4, 15, 6, [] { put_unit(15, 5); },
       {"The German Garrison in Poland prohibits this DoW"}, 0},
      {"21 too few BRPs", 5, 9, 6, [] { nation(5).brp_total = 9; }, {"Not enough BRPS to declare war"}, 0},
      {"21 does not stop rule 22", 5, 9, 6,
       [] {
         nation(5).brp_total = 9;
         nation(5).spent = 101;
       },
       {"Not enough BRPS to declare war", "Germany does not have enough spendable BRPs to make this DoW"}, 0},
      {"22 spending limit", 5, 9, 6, [] { nation(5).spent = 91; },
       {"Germany does not have enough spendable BRPs to make this DoW"}, 0},
      {"neutral minor costs 10", 5, 9, 6, [] { nation(5).spent = 90; }, {}, 1, 10},
      {"major costs 35", 5, 1, 6, [] {}, {}, 1, 35},
      {"activated minor costs 35", 1, 16, 6, [] { nation(16).setup_order = 4; }, {}, 1, 35},
      {"USSR free from turn 10", 4, 5, 10, [] {}, {}, 1, 35},
  };
  for (const dow_case& c : cases) {
    SCOPED_TRACE(c.rule);
    free_all_game_data();
    hex_map = {};
    load_hex_map();
    plain_nations();
    turn_number = c.turn;
    phasing_side = get_side(c.declarer);
    c.setup();
    screen = {};
    dow_work = {};
    dow_work.declarer = c.declarer;
    dow_work.target = c.target;
    EXPECT_EQ(dow_allowed(1), c.result);
    EXPECT_EQ(screen.refusals, c.refusals);
    if (c.result == 1) {
      EXPECT_EQ(dow_work.cost, c.cost);
    }
    // Without show the same answer comes silently.
    screen = {};
    dow_work.cost = 0;
    EXPECT_EQ(dow_allowed(0), c.result);
    EXPECT_TRUE(screen.refusals.empty());
  }
  EXPECT_EQ(ussr_may_declare, 1);  // set by the check from turn 10 on
}

// Italy declaring on France in 1939: paid, allied with Germany, at war with Britain and Poland
// by spreading.
TEST_F(War, ItalyOnFranceSpreadsAlongThe1939Alliances) {
  load_1939();
  // The loader's alliances spread: France and Poland are allies through Britain.
  EXPECT_EQ(relation(1, 15) & relation_mask, relation_allied);
  EXPECT_EQ(relation(15, 1) & relation_mask, relation_allied);
  turn_number = 2;
  phasing_side = 2;
  const int brps = nation(6).brp_total;
  screen.answer_yes = true;
  dow_work = {};
  dow_work_active = 1;
  dow_work.declarer = 6;
  EXPECT_EQ(declare_war(13, 14), 1);  // Paris
  EXPECT_EQ(screen.questions, std::vector<std::string>{"Italy declares war on France ?"});
  EXPECT_EQ(nation(6).brp_total, brps - 35);
  EXPECT_EQ(nation(6).spent, 35);
  EXPECT_TRUE(mutually_at_war(6, 1));
  EXPECT_EQ(relation(6, 5) & relation_mask, relation_allied);
  EXPECT_EQ(relation(5, 6) & relation_mask, relation_allied);
  for (int enemy : {2, 15}) {
    SCOPED_TRACE(enemy);
    EXPECT_TRUE(mutually_at_war(6, enemy));
    EXPECT_NE(relation(6, enemy) & relation_secondary_war, 0);
    EXPECT_NE(relation(enemy, 6) & relation_secondary_war, 0);
  }
  EXPECT_EQ(relation(6, 1) & relation_declared_this_turn, 0);  // France is a major
  EXPECT_EQ(dow_work.declarer, 0);
}

// The USSR declaring on Germany brings Poland in for Britain without a word, and Britain
// and France, at war with Germany, become the USSR's allies.
TEST_F(War, TheUssrOnGermanyActivatesPolandSilently) {
  load_1939();
  turn_number = 10;
  phasing_side = 1;
  nation(4).spent = 0;
  screen.answer_yes = true;
  dow_work = {};
  dow_work_active = 1;
  dow_work.declarer = 4;
  auto [c, r] = hex_of(5);
  ASSERT_EQ(declare_war(c, r), 1);
  EXPECT_TRUE(mutually_at_war(4, 5));
  EXPECT_EQ(nation(15).status, status_intervened);
  EXPECT_EQ(nation(15).controller, 2);
  EXPECT_EQ(relation(4, 15) & relation_mask, relation_allied);
  for (const std::string& m : screen.messages) EXPECT_EQ(m.find("Poland"), std::string::npos) << m;
  for (int ally : {1, 2}) {
    EXPECT_EQ(relation(4, ally) & relation_mask, relation_allied) << ally;
    EXPECT_EQ(relation(ally, 4) & relation_mask, relation_allied) << ally;
  }
  EXPECT_EQ(ussr_may_declare, 1);
}

TEST_F(War, ACancelledDeclarationUndoesWhatItsCaseSays) {
  // A neutral minor: back to neutral, its counters to the pool with their factors, and the
  // declarer's allies that came in by spreading leave the war.
  {
    SCOPED_TRACE("neutral minor");
    load_1939();
    turn_number = 3;
    phasing_side = 2;
    screen.answer_yes = true;
    dow_work = {};
    dow_work_active = 1;
    dow_work.declarer = 6;
    ASSERT_EQ(declare_war(13, 14), 1);  // Italy joins Germany
    put_unit(9, 9, kind_air, 3);
    put_unit(9, 9, kind_ground, 2);
    auto [c, r] = hex_of(9);
    set_hex_controller(hex_map[c][r], 5);
    dow_work.declarer = 5;
    ASSERT_EQ(declare_war(c, r), 1);
    ASSERT_EQ(nation(9).setup_order, 6);
    ASSERT_TRUE(mutually_at_war(6, 9));  // by spreading, with bit 5
    const int air_left = nation(9).air_left;
    screen.messages.clear();
    cancel_dow(5, 9);
    ASSERT_FALSE(screen.messages.empty());
    EXPECT_EQ(screen.messages[0], " Germany's DoW on Denmark has been cancelled");
    EXPECT_FALSE(mutually_at_war(5, 9));
    EXPECT_EQ(relation(5, 9) & relation_declared_this_turn, 0);
    EXPECT_FALSE(mutually_at_war(6, 9));
    EXPECT_EQ(nation(9).setup_order, 0);
    EXPECT_EQ(hex_controller(hex_map[c][r]), 9);
    EXPECT_EQ(hex_map[c][r].units, nullptr);
    EXPECT_EQ(nation(9).air_left, air_left + 3);
  }
  // A major: the wars spread from the declaration end; the target's counters stay on the
  // map and give nothing back to its allowances.
  {
    SCOPED_TRACE("major");
    free_all_game_data();
    hex_map = {};
    load_hex_map();
    load_1939();
    turn_number = 3;
    phasing_side = 2;
    screen.answer_yes = true;
    dow_work = {};
    dow_work_active = 1;
    dow_work.declarer = 6;
    ASSERT_EQ(declare_war(13, 14), 1);
    unit_node* french_air = put_unit(1, 1, kind_air, 4);
    const int air_left = nation(1).air_left;
    cancel_dow(6, 1);
    EXPECT_FALSE(mutually_at_war(6, 1));
    EXPECT_FALSE(mutually_at_war(6, 2));
    EXPECT_FALSE(mutually_at_war(6, 15));
    EXPECT_EQ(nation(1).air_left, air_left);
    auto [c, r] = hex_of(1);
    EXPECT_EQ(hex_map[c][r].units, french_air);
  }
  // A declaration of the USSR on a major: only the war between the two ends.
  {
    SCOPED_TRACE("USSR on a major");
    free_all_game_data();
    hex_map = {};
    load_hex_map();
    load_1939();
    turn_number = 10;
    phasing_side = 1;
    screen.answer_yes = true;
    dow_work = {};
    dow_work_active = 1;
    dow_work.declarer = 4;
    auto [c, r] = hex_of(5);
    ASSERT_EQ(declare_war(c, r), 1);
    cancel_dow(4, 5);
    EXPECT_FALSE(mutually_at_war(4, 5));
    EXPECT_EQ(relation(4, 1) & relation_mask, relation_allied);
    EXPECT_TRUE(mutually_at_war(1, 5));
  }
  // Not at war both ways: nothing at all.
  screen.messages.clear();
  cancel_dow(3, 6);
  EXPECT_TRUE(screen.messages.empty());
}

TEST_F(War, FlagPanelPicksOnlyItsFlags) {
  plain_nations();
  phasing_side = 2;
  dow_work = {};
  dow_work_active = 1;
  flag_panel_offset = 148 - 35 * 2;
  dow_work.flag_count = 2;
  dow_work.flag_nations = {5, 6};
  const int x0 = flag_panel_offset + 125;
  EXPECT_EQ(flag_at(x0, 376), 0);
  EXPECT_EQ(flag_at(x0 + 54, 419), 0);
  EXPECT_EQ(flag_at(x0 + 55, 400), 99);   // the gap between two flags
  EXPECT_EQ(flag_at(x0 + 70, 400), 1);
  EXPECT_EQ(flag_at(x0 - 1, 400), 99);    // left of the first flag
  EXPECT_EQ(flag_at(x0, 375), 99);
  EXPECT_EQ(flag_at(x0, 420), 99);
  // Where a third flag would be, a click picks nothing (the panel has two).
  click_dow_panel(4, x0 + 140, 400, 1);
  EXPECT_EQ(dow_work.declarer, 0);

  // A click picks the declarer; the second button drops it again.
  click_dow_panel(4, x0 + 80, 400, 1);
  EXPECT_EQ(dow_work.declarer, 6);
  click_dow_panel(4, x0, 400, 1);
  EXPECT_EQ(dow_work.declarer, 6);  // a picked declarer stays until dropped
  click_dow_panel(4, x0, 400, 2);
  EXPECT_EQ(dow_work.declarer, 0);
  // A map click without a declarer only beeps.
  static int beeps = 0;
  play_ui.beep = [](int, int) { ++beeps; };
  click_declare_war(1, 13, 14, 1);
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(nation(5).spent, 0);
}

TEST_F(War, RussianBordersAndGarrisons) {
  plain_nations();
  EXPECT_EQ(borders_russia(16), 1);  // Rumania
  EXPECT_EQ(borders_russia(15), 1);  // Poland
  EXPECT_EQ(borders_russia(9), 0);   // Denmark
  EXPECT_EQ(has_axis_garrison(9), 0);
  put_unit(9, 2);
  EXPECT_EQ(has_axis_garrison(9), 0);
  // A counter below an airbase is not looked at.
  auto [c, r] = hex_of(9);
  unit_node* italian = put_unit(9, 6);
  EXPECT_EQ(has_axis_garrison(9), 1);
  unit_node* base = put_unit(9, 2, kind_airbase);
  (void)base;
  (void)italian;
  EXPECT_EQ(has_axis_garrison(9), 0);
  EXPECT_EQ(hex_map[c][r].units->kind, kind_airbase);
  EXPECT_EQ(nation_has_units_on_map(6), 1);
  EXPECT_EQ(nation_has_units_on_map(5), 0);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Alliances are joined with OR: a relation that already holds flag bits or a stray nibble
// never carries into the must-attack bit, however often the spreading runs.
TEST_F(War, SpreadingAlliancesNeverCarriesIntoTheFlagBits) {
  plain_nations();
  war(5, 1);  // Germany and France at war
  set_relation(6, 5, 0x03);  // a stray nibble: neither war nor alliance
  nation(6).setup_order = 2;
  for (int i = 0; i < 8; ++i) spread_war_to_allies(6, 1);
  EXPECT_EQ(relation(6, 5) & relation_declared_this_turn, 0);
  EXPECT_EQ(relation(6, 5) & relation_mask, 0x03);
  EXPECT_EQ(relation(5, 6) & relation_mask, relation_allied);

  // join_alliance: the first relation gets the alliance bit, the second becomes exactly 2;
  // an alliance spreads from a only through a relation of exactly 2 (whole byte) of b.
  plain_nations();
  set_relation(9, 7, 0x21);
  set_relation(7, 13, 0x22);  // allied with a flag bit: not exactly 2
  set_relation(7, 14, relation_allied);
  join_alliance(9, 7);
  EXPECT_EQ(relation(9, 7), 0x23);
  EXPECT_EQ(relation(7, 9), relation_allied);
  EXPECT_EQ(relation(9, 13) & relation_mask, 0);
  EXPECT_EQ(relation(9, 14) & relation_mask, relation_allied);
  EXPECT_EQ(relation(14, 9) & relation_mask, relation_allied);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A declaration of the Axis on a neutral Vichy France makes it an ordinary activated minor
// of the Allies, not a Vichy France just made.
TEST_F(War, AnAxisDeclarationOnNeutralVichyFranceActivatesItForTheAllies) {
  plain_nations();
  turn_number = 9;
  phasing_side = 2;
  set_hex_owner(hex_map[12][17], 40);
  set_hex_controller(hex_map[12][17], 40);
  nation(40).setup_order = 0;
  screen.answer_yes = true;
  dow_work = {};
  dow_work_active = 1;
  dow_work.declarer = 5;
  ASSERT_EQ(declare_war(12, 17), 1);
  EXPECT_EQ(nation(5).spent, 10);
  EXPECT_EQ(vichy_state, 999);
  EXPECT_EQ(nation(40).setup_order, 6);
  set_up_forces();
  EXPECT_EQ(nation(40).setup_order, 5);  // associated with the Allies
  vichy_state = 0;
}

}  // namespace
}  // namespace game

namespace game {
namespace {

std::vector<std::string> sounds;
std::vector<int> waits;

// What one declaration does besides the payment, case by case.
TEST_F(War, EachDeclarationHasItsOwnEffects) {
  struct effect_case {
    const char* name;
    int declarer;
    int clicked;  // owner of the hex clicked
    int turn;
    std::function<void()> setup;
    int target;  // the nation war was declared on
    std::function<void()> check;
  };
  const std::vector<effect_case> cases = {
      {"a neutral minor attacked by the Axis", 5, 9, 6, [] {}, 9,
       [] {
         EXPECT_EQ(nation(9).setup_order, 6);
         EXPECT_EQ(relation(5, 9) & 0x30, relation_declared_this_turn);
         EXPECT_EQ(relation(9, 5) & 0x30, relation_declared_this_turn | relation_secondary_war);
       }},
      {"a neutral minor attacked by the Allies", 2, 9, 6, [] {}, 9,
       [] { EXPECT_EQ(nation(9).setup_order, 8); }},
      {"Vichy France attacked by the Allies", 2, 40, 6,
       [] {
         set_hex_owner(hex_map[12][17], 40);
         set_hex_controller(hex_map[12][17], 40);
       },
       40,
       [] {
         EXPECT_EQ(nation(40).setup_order, 7);
         EXPECT_EQ(vichy_state, 999);
       }},
      {"Germany on the USSR", 5, 4, 6, [] {}, 4,
       [] {
         EXPECT_EQ(sounds, std::vector<std::string>{"gwar.raw"});
         EXPECT_EQ(waits, std::vector<int>{3});
         EXPECT_EQ(relation(5, 4) & relation_declared_this_turn, 0);
       }},
      {"the USSR in a winter turn", 4, 5, 11, [] {}, 5,
       [] {
         EXPECT_EQ(russian_winter, 1);
         EXPECT_EQ(sounds, std::vector<std::string>{"winter.raw"});
       }},
      {"the USSR on a minor ally while Germany is not at war with it", 4, 9, 11,
       [] {
         nation(9).status = status_minor_ally;
         nation(9).controller = 2;
         nation(9).setup_order = 3;
         ussr_may_declare = 1;
       },
       9,
       [] {
         EXPECT_EQ(nation(9).ussr_dow_mark, 1);
         EXPECT_EQ(russian_winter, 1);
       }},
      {"a country held from the start is its holder", 4, 9, 10,
       [] {
         nation(9).held_from_start = 1;
         nation(9).controller = 6;
       },
       6, [] {}},
      {"a garrisoned Axis minor ally before the USSR may declare is Germany", 4, 16, 10,
       [] {
         nation(16).status = status_minor_ally;
         nation(16).controller = 5;
         nation(16).setup_order = 4;
         put_unit(16, 5);
       },
       5, [] { EXPECT_EQ(relation(4, 16) & relation_declared_this_turn, 0); }},
  };
  for (const effect_case& c : cases) {
    SCOPED_TRACE(c.name);
    free_all_game_data();
    hex_map = {};
    load_hex_map();
    plain_nations();
    vichy_state = 0;
    russian_winter = 0;
    turn_number = c.turn;
    phasing_side = get_side(c.declarer);
    c.setup();
    sounds.clear();
    waits.clear();
    play_ui.play_sound = [](const char* name) { sounds.emplace_back(name); };
    play_ui.wait_seconds = [](int s) { waits.push_back(s); };
    screen = {};
    screen.answer_yes = true;
    dow_work = {};
    dow_work_active = 1;
    dow_work.declarer = c.declarer;
    auto [col, row] = c.clicked == 40 ? std::pair{12, 17} : hex_of(c.clicked);
    ASSERT_EQ(declare_war(col, row), 1);
    EXPECT_TRUE(mutually_at_war(c.declarer, c.target));
    c.check();
  }
  vichy_state = 0;
  russian_winter = 0;
}

// The Soviet mark on a minor ally goes once the USSR has entered it.
TEST_F(War, EnteredCountriesLoseTheSovietMark) {
  plain_nations();
  nation(9).ussr_dow_mark = 1;
  nation(7).ussr_dow_mark = 1;
  put_unit(9, 4);
  clear_entered_dow_marks();
  EXPECT_EQ(nation(9).ussr_dow_mark, 0);
  EXPECT_EQ(nation(7).ussr_dow_mark, 1);
}

}  // namespace
}  // namespace game
