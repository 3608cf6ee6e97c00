// A new game of every scenario set up by hand on the default data set: a small script of
// placements meets each nation's set-up restrictions, the rest of every force pool is placed
// wherever the rules take it, all by clicks and Done keys posted to the event loop, until
// play reaches the first game turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "data/brp_books.h"
#include "data/counters.h"
#include "data/file_hooks.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/setup_script.h"
#include "play/diplomacy.h"
#include "play/grants.h"
#include "play/install.h"
#include "play/phases.h"
#include "play/placement.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "play/year_start.h"
#include "play_fixture.h"
#include "ui/event_loop.h"
#include "ui/game_screen.h"
#include "ui/state.h"

namespace game {
namespace {

using testing_support::play_test;
using testing_support::screen;

using hex_test = std::function<bool(int col, int row)>;

hex_test at(int c, int r) {
  return [c, r](int col, int row) { return col == c && row == r; };
}
hex_test owned_by(std::vector<int> owners) {
  return [owners](int col, int row) {
    for (int o : owners) {
      if (hex_owner(hex_map[col][row]) == o) return true;
    }
    return false;
  };
}
bool med_front(int col, int row) { return (land_fronts(hex_map[col][row]) & front_med) != 0; }
bool near(int col, int row, int c, int r) { return hex_distance(col, row, c, r) <= 1; }

// One placement of the script: `count` counters of a slot into hexes that pass the test.
struct placement {
  int scenarios;  // bit s-1 for scenario s
  int nation;
  int slot;
  int count;
  hex_test where;
};

constexpr int s1939 = 1, s1942 = 2, s1944 = 4, campaign = 8;

const std::vector<placement>& script() {
  static const std::vector<placement> lines = {
      {s1939 | campaign, 1, 0, 1, owned_by({38, 28, 37})},
      {s1939 | campaign, 1, 0, 1, owned_by({33})},
      {s1939 | campaign, 2, 2, 1, at(malta_col, malta_row)},
      {s1939 | campaign, 2, 6, 1, at(malta_col, malta_row)},
      {s1939 | campaign, 2, 6, 1, at(gibraltar_col, gibraltar_row)},
      {s1939 | campaign, 2, 10, 2, at(gibraltar_col, gibraltar_row)},
      {s1939 | campaign, 2, 2, 1, owned_by({31})},
      {s1939 | campaign, 2, 2, 1, owned_by({30})},
      {s1939 | campaign, 2, 5, 1, owned_by({30})},
      {s1939 | campaign, 2, 10, 1, owned_by({30})},
      {s1939 | campaign, 2, 6, 2, owned_by({30})},
      {s1939 | campaign, 4, 2, 1, at(29, 3)},
      {s1939 | campaign, 4, 5, 1, at(34, 7)},
      {s1939 | campaign, 4, 3, 1, at(30, 19)},
      {s1939 | campaign, 4, 3, 1, at(34, 14)},
      {s1939 | campaign, 4, 3, 1, at(42, 20)},
      {s1939 | s1942 | campaign, 6, 3, 1, owned_by({35})},
      {s1939 | s1942 | campaign, 6, 3, 2, owned_by({29})},
      {s1942, 2, 2, 1, owned_by({33})},
      {s1942, 2, 0, 2, owned_by({29, 30})},
      {s1942, 2, 9, 1, owned_by({30})},
      {s1942, 5, 0, 1, owned_by({29})},
      {s1942, 5, 5, 1, owned_by({29})},
      {s1942, 40, 0, 1, owned_by({38, 28, 37})},
      {s1944, 2, 0, 3, med_front},
      {s1944, 2, 4, 2, med_front},
      {s1944, 2, 10, 4, med_front},
  };
  return lines;
}

// Hexes the filler tries first for a nation: where its restrictions count.
bool preferred(int nation, int col, int row) {
  if (nation == 40) return col == 12 && row == 17;
  if (nation > major_count && hex_owner(hex_map[col][row]) == nation &&
      (hex_map[col][row].terrain & terrain_capital) != 0) {
    return true;  // a minor garrisons its capital
  }
  if (nation == 5 && (scenario == 1 || scenario == 4)) {
    return (land_fronts(hex_map[col][row]) & front_east) != 0 || borders_poland(col, row) != 0;
  }
  if (nation == 4 && scenario == 2) return near(col, row, 34, 7) || near(col, row, 29, 3);
  if (nation == 41 && scenario == 3) return med_front(col, row);
  return false;
}

class NewGame : public play_test {
 protected:
  void SetUp() override {
    play_test::SetUp();
    install_play_hooks();
    clear_event_queue();
    load_hex_map();
    load_counters();
  }
  void TearDown() override {
    clear_event_queue();
    ui_hooks = ui_hook_table{};
    play_test::TearDown();
  }

  static void run_queue() {
    ai_driven = 1;
    run_event_loop();
    ai_driven = 0;
  }

  static int pool_count(int nation, int slot) {
    int n = 0;
    for (const unit_node* u = nation_table[static_cast<std::size_t>(nation)].slots[static_cast<std::size_t>(slot)];
         u != nullptr; u = u->next) {
      ++n;
    }
    return n;
  }

  // The hexes worth a click for the nation, its preferred ones first.
  static std::vector<std::pair<int, int>> candidates(int nation) {
    std::vector<std::pair<int, int>> first;
    std::vector<std::pair<int, int>> rest;
    for (int c = 0; c < map_cols; ++c) {
      for (int r = 0; r < map_rows; ++r) {
        const hex_record& h = hex_map[c][r];
        if (!is_map_position(c, r)) continue;
        const int controller = hex_controller(h);
        const int owner = hex_owner(h);
        const bool allied = (nation_table[static_cast<std::size_t>(controller)].relations[static_cast<std::size_t>(nation)] &
                             relation_mask) == relation_allied;
        const bool may = controller == nation || owner == nation || allied ||
                         (nation == 5 && nation_table[static_cast<std::size_t>(controller)].status == status_minor_ally &&
                          get_side(controller) == 2) ||
                         (nation == 5 && c == 5 && r == 1) || (scenario == 2 && nation == 5 && owner == 29) ||
                         (scenario == 3 && nation == 3 && controller == 2);
        if (!may) continue;
        (preferred(nation, c, r) ? first : rest).emplace_back(c, r);
      }
    }
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
  }

  // Worth a click: a quick look at room, so the test does not click every hex of a country.
  static bool worth_trying(int nation, int slot, int col, int row) {
    const unit_node* u = nation_table[static_cast<std::size_t>(nation)].slots[static_cast<std::size_t>(slot)];
    if (u == nullptr || u->type_rec == nullptr) return false;
    if (hex_owner(hex_map[col][row]) == 3) return true;
    switch (u->kind) {
      case kind_ground:
        return u->type_rec->ground_class == class_airborne || ground_stack_state(nation, col, row) == 0;
      case kind_air:
        return air_room(col, row, nation) >= u->type_rec->factors;
      case kind_naval:
        return (hex_map[col][row].terrain & terrain_port) != 0 && naval_room(col, row) >= u->type_rec->factors;
      default:
        return false;
    }
  }

  // Posts the pick of the slot and a click on each candidate until one counter leaves it.
  static bool place_one(int nation, int slot, const std::vector<std::pair<int, int>>& hexes,
                        const hex_test& where) {
    const int before = pool_count(nation, slot);
    for (auto [c, r] : hexes) {
      if ((where && !where(c, r)) || !worth_trying(nation, slot, c, r)) continue;
      post_pool_choice(slot);
      post_hex_click(c, r);
      run_queue();
      if (pool_count(nation, slot) < before) return true;
    }
    return false;
  }

  // The slot the palette still offers first (ground, then the air and the fleet cell).
  static int next_slot() {
    refresh_palette_after_change();
    for (int i = 0; i < build_work.cell_count; ++i) {
      const int slot = build_work.cell_slots[static_cast<std::size_t>(i)];
      if (slot != airbase_slot) return slot;
    }
    return -1;
  }

  static inline std::vector<int> nations_done;

  static int counters_on_map(int nationality) {
    int n = 0;
    for (auto& column : hex_map) {
      for (const hex_record& h : column) {
        for (const unit_node* u = h.units; u != nullptr; u = u->next) n += u->nationality == nationality ? 1 : 0;
      }
    }
    return n;
  }

  // Sets up every nation of the scenario: by the script and the filler, or, with `by_hand`
  // false, with only the Done of each nation (its counters came from a setup script).
  static void set_up_scenario(int which, bool by_hand = true) {
    scenario = which;
    start_setup_phase();
    int guard = 0;
    while (phase == phase_setup && guard++ < 60) {
      const int nation = build_work.nation;
      nations_done.push_back(nation);
      SCOPED_TRACE(testing::Message() << "nation " << nation);
      const std::vector<std::pair<int, int>> hexes = candidates(nation);
      for (const placement& p : by_hand ? script() : std::vector<placement>{}) {
        if ((p.scenarios & (1 << (which - 1))) == 0 || p.nation != nation) continue;
        for (int i = 0; i < p.count; ++i) {
          ASSERT_TRUE(place_one(nation, p.slot, hexes, p.where)) << "script slot " << p.slot;
        }
      }
      for (int slot = next_slot(); by_hand && slot >= 0; slot = next_slot()) {
        ASSERT_TRUE(place_one(nation, slot, hexes, nullptr)) << "slot " << slot;
      }
      if (nation == 5 && which == 3) {
        // The 1944 Italian fleet: its port is clicked in the nested step that Done opens.
        post_key('d', 0x20);
        for (int c = 0; c < map_cols; ++c) {
          for (int r = 0; r < map_rows; ++r) {
            if (italian_fleet_hex_ok(c, r) != 0 && event_queue->next == nullptr) post_hex_click(c, r);
          }
        }
        run_queue();
      } else {
        post_key('d', 0x20);
        run_queue();
      }
      ASSERT_NE(build_work.nation == nation && phase == phase_setup, true)
          << "Done refused: " << (screen.messages.empty() ? std::string("(no message)") : screen.messages.back())
          << " / " << (screen.prompts.empty() ? std::string() : screen.prompts.back())
          << " / " << (screen.refusals.empty() ? std::string() : screen.refusals.back());
    }
  }
};

TEST_F(NewGame, EveryScenarioIsSetUpByHandAndPlayBegins) {
  struct start {
    int scenario, phase, step;
  };
  for (const start& s : {start{1, 4, 1}, start{2, 10, 1}, start{3, 10, 1}, start{4, 4, 1}}) {
    SCOPED_TRACE(testing::Message() << "scenario " << s.scenario);
    clean_state();
    screen = {};
    load_hex_map();
    load_counters();
    nations_done.clear();
    set_up_scenario(s.scenario);
    // Every listed nation came to the palette (the 1942 United States goes to its box unseen)
    // and has counters on the map.
    EXPECT_EQ(static_cast<int>(nations_done.size()), setup_list_count - (s.scenario == 2 ? 1 : 0));
    for (int n : nations_done) EXPECT_GT(counters_on_map(n), 0) << "nation " << n;
    if (s.scenario == 2) {
      EXPECT_GT(counters_on_map(3), 0);
    }
    EXPECT_EQ(phase, s.phase);
    EXPECT_EQ(step, s.step);
    EXPECT_EQ(saved_phase, 0);
    EXPECT_EQ(build_work_active, 0);
    EXPECT_NE(std::find(screen.messages.begin(), screen.messages.end(),
                        "Setup is now complete, and play will commence"),
              screen.messages.end());
  }
}

TEST_F(NewGame, BothSidesSetUpFromTheScriptsTheySaved) {
  set_up_scenario(1);
  ASSERT_EQ(phase, 4);
  int on_map[nation_count] = {};
  for (int n = 1; n < nation_count; ++n) on_map[n] = counters_on_map(n);
  ASSERT_TRUE(write_setup_script("script0.139", 2, "Axis test set-up"));
  ASSERT_TRUE(write_setup_script("script0.239", 1, "Allied test set-up"));

  clean_state();
  screen = {};
  load_hex_map();
  load_counters();
  setup_script_sides = 3;
  set_up_scenario(1, false);
  setup_script_sides = 0;
  EXPECT_EQ(phase, 4);
  EXPECT_EQ(step, 1);
  for (int n = 1; n < nation_count; ++n) EXPECT_EQ(counters_on_map(n), on_map[n]) << "nation " << n;
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The 1942 set-up activates its minor allies without a word: the activations see the
// silent flag, the state of play is never set to a stand-in value, and the flag is down after.
std::vector<std::pair<int, int>> activations_seen;  // (silent_activation, phase) per call
void (*plain_activation)(int, int) = nullptr;

TEST_F(NewGame, The1942MinorAlliesAreActivatedSilently) {
  clean_state();
  screen = {};
  load_hex_map();
  load_counters();
  activations_seen.clear();
  plain_activation = file_hooks.activate_minor_ally;
  file_hooks.activate_minor_ally = [](int minor, int major) {
    activations_seen.emplace_back(silent_activation, phase);
    plain_activation(minor, major);
  };
  scenario = 2;
  start_setup_phase();
  file_hooks.activate_minor_ally = plain_activation;
  ASSERT_EQ(activations_seen.size(), 5u);  // Hungary, Finland, Bulgaria, Rumania; Free French
  for (auto [silent, phase_then] : activations_seen) {
    EXPECT_EQ(silent, 1);
    EXPECT_GE(phase_then, 0);
    EXPECT_LT(phase_then, 100);
  }
  EXPECT_EQ(silent_activation, 0);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Two people play the 1942 scenario from its opening purchase to the year start of turn 16:
// every purchase by clicks on the panel's buttons and Done keys, the choosers answered
// through the screen table, Done keys through turns 12 to 15, an Allied grant step with a
// convoy escorted by American fleets and a lend-lease grant, the delivery at the next Allied
// grant step, and the BRP books balanced after every player turn and at the year start.
std::deque<int> playthrough_numbers;
std::vector<std::string> playthrough_choosers;

void expect_books() {
  std::string why;
  EXPECT_TRUE(brp_books_balance(why)) << why;
}

// The centre of a plus or minus button of the purchase panel (window 4 at (125, 366)).
void click_sw_button(int button) {
  const int x = 125 + (button <= 2 ? 99 : 204) + 10;
  const int y = 366 + (button % 2 == 1 ? 17 : 41) + 10;
  post_mouse_click(1, 1, x, y);
}

TEST_F(NewGame, The1942ScenarioFromItsOpeningPurchaseToTheYearStart) {
  playthrough_numbers.clear();
  playthrough_choosers.clear();
  play_ui.choose_number = [](const char* title, const char*, int maximum) {
    playthrough_choosers.emplace_back(title);
    int k = 0;
    if (!playthrough_numbers.empty()) {
      k = playthrough_numbers.front();
      playthrough_numbers.pop_front();
    }
    return std::min(k, maximum);
  };
  static unsigned char grid_column = 1;
  play_ui.choose_grid_one = [](int, int, unsigned char* selection, const char* const*, const char* const*,
                               const char*) { selection[0] = grid_column; };
  play_ui.wait_key_or_click = [] {};
  open_hex_panel();
  set_up_scenario(2);
  ASSERT_EQ(phase, phase_year_start);
  ASSERT_EQ(step, 1);
  ASSERT_EQ(sw_purchase_nation, 5);
  expect_books();

  // Germany: one interceptor and two submarines, one of them into the Murmansk box.
  const int german = nation_table[5].brp_total;
  click_sw_button(1);
  click_sw_button(3);
  click_sw_button(3);
  run_queue();
  EXPECT_EQ(sw_bought_interceptors, 1);
  EXPECT_EQ(sw_bought_submarines, 2);
  EXPECT_EQ(nation_table[5].brp_total, german - 6);
  const int subs_before = sw_submarines;
  const int box_before = murmansk_convoy;
  playthrough_numbers = {1};
  post_key('d', 0x20);
  run_queue();
  EXPECT_EQ(sw_purchase_nation, 2);
  EXPECT_EQ(murmansk_convoy, 1);
  EXPECT_EQ(sw_bought_submarines, subs_before + box_before + 2 - 1);
  // Britain: one ASW and one SAC factor; the United States one ASW factor.
  const int british = nation_table[2].brp_total;
  click_sw_button(1);
  click_sw_button(3);
  post_key('d', 0x20);
  run_queue();
  EXPECT_EQ(nation_table[2].brp_total, british - 6);
  EXPECT_EQ(sw_purchase_nation, 3);
  const int american = nation_table[3].brp_total;
  click_sw_button(1);
  playthrough_numbers = {1};
  const int asw_before = sw_asw;
  post_key('d', 0x20);
  run_queue();
  EXPECT_EQ(nation_table[3].brp_total, american - 3);
  EXPECT_EQ(sw_asw, asw_before + 1 - 1);  // Britain's factor joined the pool before
  EXPECT_EQ(murmansk_asw, 1);
  EXPECT_EQ(nation_table[5].spending_limit, nation_table[5].brp_total / 2);
  EXPECT_EQ(phase, phase_player_turn);
  expect_books();

  // Done keys through the game turns; movement and combat end at once, as their least forms
  // do. The United States and the U.S.S.R. are allies through Britain, as the alliance rules
  // of the set-up spread it.
  play_hooks.end_fleet_movement = [] {
    check_conquests();
    start_build_phase();
  };
  nation_table[3].relations[4] |= relation_allied;
  nation_table[4].relations[3] |= relation_allied;
  static int waits = 0;
  play_ui.wait_key_or_click = [] { ++waits; };
  bool granted = false;
  int turns_checked = 0;
  int last_turn_checked = -1;
  const int us_base = nation_table[3].brp_base;
  for (int guard = 0; guard < 600 && !(turn_number == 16 && phase == phase_year_start); ++guard) {
    const int player_turn = turn_number * 2 + phasing_side;
    if (phase == phase_player_turn && step == 1 && player_turn != last_turn_checked) {
      SCOPED_TRACE(testing::Message() << "player turn " << turn_number << "/" << phasing_side);
      expect_books();
      last_turn_checked = player_turn;
      ++turns_checked;
    }
    if (phase == phase_construction && step == 2 && phasing_side == 1 && !granted) {
      granted = true;
      SCOPED_TRACE("the Allied grant step");
      draw_grant_list();
      auto flag_x = [](int nation) {
        for (int k = 0; k < grant_work.count; ++k) {
          if (grant_work.nations[static_cast<std::size_t>(k)] == nation) return flag_panel_offset + 125 + 70 * k + 25;
        }
        return -1;
      };
      ASSERT_GT(flag_x(3), 0);
      ASSERT_GT(flag_x(4), 0);
      // The United States sends 20 BRPs by convoy, escorted by two of its fleets in the box.
      grid_column = 2;
      playthrough_numbers = {20};
      post_mouse_click(1, 1, flag_x(3), 390);
      post_mouse_click(1, 1, flag_x(4), 390);
      run_queue();
      ASSERT_EQ(grant_work.state, 2) << (screen.messages.empty() ? "" : screen.messages.back()) << " / "
                                     << (screen.prompts.empty() ? "" : screen.prompts.back()) << " / "
                                     << (screen.refusals.empty() ? "" : screen.refusals.back());
      post_hex_click(0, 2);
      post_hex_click(0, 2);
      run_queue();
      EXPECT_EQ(grant_work.fleets_needed, 0);
      EXPECT_EQ(stack_size(4, 1), 2);
      EXPECT_EQ(srs_left[3], 8);
      const int american_before_convoy = nation_table[3].brp_total;
      playthrough_numbers = {0};
      post_key('d', 0x20);
      run_queue();
      EXPECT_EQ(convoy_pending, 1);
      EXPECT_EQ(nation_table[3].brp_total, american_before_convoy - 20);
      expect_books();
      // Britain opens the Persian route and sends 10 BRPs of lend-lease.
      grid_column = 1;
      screen.answer_yes = true;
      playthrough_numbers = {10};
      const int british_before_grant = nation_table[2].brp_total;
      post_mouse_click(1, 1, flag_x(2), 390);
      post_mouse_click(1, 1, flag_x(4), 390);
      run_queue();
      screen.answer_yes = false;
      ASSERT_EQ(grant_work.state, 1);
      EXPECT_EQ(persian_route, 2);
      bool lent = false;
      for (int c = 0; c <= 16 && !lent; ++c) {
        for (int r = 0; r <= 12 && !lent; ++r) {
          const unit_node* u = hex_map[c][r].units;
          if (hex_owner(hex_map[c][r]) != 2 || u == nullptr || u->kind != kind_naval || u->nation != 2 ||
              u->used != 0 || u->type_rec == nullptr || u->type_rec->factors != 9) {
            continue;
          }
          post_hex_click(c, r);
          run_queue();
          lent = true;
        }
      }
      ASSERT_TRUE(lent);
      EXPECT_EQ(murmansk_grants[0], 10);
      EXPECT_EQ(nation_table[2].brp_total, british_before_grant - 35);
      expect_books();
      // Done: the convoy sails and reports; the escorts go home.
      const int soviet = nation_table[4].brp_total;
      post_key('d', 0x20);
      run_queue();
      EXPECT_EQ(phase, phase_redeployment);
      EXPECT_EQ(stack_size(4, 1), 0);
      const bool reported = std::any_of(screen.messages.begin(), screen.messages.end(), [](const std::string& m) {
        return m.find("BRPs arrived in the U.S.S.R.") != std::string::npos || m == "No BRPs made it to Russia";
      });
      EXPECT_TRUE(reported);
      EXPECT_GE(nation_table[4].brp_total, soviet);
      expect_books();
      continue;
    }
    post_key('d', 0x20);
    run_queue();
  }
  ASSERT_EQ(turn_number, 16);
  ASSERT_EQ(phase, phase_year_start);
  ASSERT_EQ(step, 1);
  EXPECT_TRUE(granted);
  EXPECT_GE(turns_checked, 7);  // every player turn from the Axis's first of turn 12 on
  // The lend-lease reached the U.S.S.R. at the next Allied grant step, through Persia.
  EXPECT_NE(std::find(screen.messages.begin(), screen.messages.end(), "Russia receives 10 BRPS from Lend Lease"),
            screen.messages.end());
  EXPECT_EQ(murmansk_grants[0] + murmansk_grants[1], 0);
  // The year start of turn 16 showed its panel and calculated the United States' base too.
  EXPECT_EQ(waits, 1);
  if (nation_table[3].growth_rate > 0) EXPECT_GT(nation_table[3].brp_base, us_base);
  expect_books();
  // Its purchase, again by clicks and Done keys.
  playthrough_numbers = {0, 0, 0};
  click_sw_button(1);
  post_key('d', 0x20);
  run_queue();
  EXPECT_EQ(sw_purchase_nation, 2);
  click_sw_button(3);
  post_key('d', 0x20);
  run_queue();
  EXPECT_EQ(sw_purchase_nation, 3);
  click_sw_button(1);
  post_key('d', 0x20);
  run_queue();
  EXPECT_EQ(phase, phase_player_turn);
  EXPECT_EQ(turn_number, 16);
  expect_books();
}

}  // namespace
}  // namespace game
