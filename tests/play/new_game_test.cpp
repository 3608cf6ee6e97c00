// A new game of every scenario set up by hand on the default data set: a small script of
// placements meets each nation's set-up restrictions, the rest of every force pool is placed
// wherever the rules take it, all by clicks and Done keys posted to the event loop, until
// play reaches the first game turn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/counters.h"
#include "data/file_hooks.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/setup_script.h"
#include "play/install.h"
#include "play/phases.h"
#include "play/placement.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/war.h"
#include "play_fixture.h"
#include "ui/game_screen.h"
#include "ui/event_loop.h"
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

// The first declarations step of a hotseat 1939 game, by clicks on the flag panel and the
// map: Germany on Denmark, Italy on France, Germany refused on Poland, then Done.
TEST_F(NewGame, The1939DeclarationsOfWarAreMadeFromTheFlagPanel) {
  set_up_scenario(1);
  ASSERT_EQ(phase, 4);
  ASSERT_EQ(step, 1);
  ASSERT_EQ(work_buffer_kind, 2);
  ASSERT_EQ(phasing_side, 2);
  open_hex_panel();
  show_dow_panels();
  ASSERT_EQ(dow_work.flag_count, 2);
  auto flag_x = [](int k) { return flag_panel_offset + 125 + 70 * k + 27; };
  int denmark_col = -1;
  int denmark_row = -1;
  for (int c = 0; c < map_cols && denmark_col < 0; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (hex_owner(hex_map[c][r]) == 9 && is_valid_hex(c, r) != 0) {
        denmark_col = c;
        denmark_row = r;
        break;
      }
    }
  }
  ASSERT_GE(denmark_col, 0);
  nation_record& germany = nation_table[5];
  nation_record& italy = nation_table[6];
  const int german_brps = germany.brp_total;
  const int italian_brps = italy.brp_total;
  screen.answer_yes = true;

  post_mouse_click(1, 1, flag_x(0), 395);
  post_hex_click(denmark_col, denmark_row);
  post_mouse_click(1, 1, flag_x(1), 395);
  post_hex_click(13, 14);  // Paris
  post_mouse_click(1, 1, flag_x(0), 395);
  post_hex_click(25, 12);  // Warsaw
  run_queue();

  EXPECT_EQ(screen.questions,
            (std::vector<std::string>{"Germany declares war on Denmark ?", "Italy declares war on France ?"}));
  ASSERT_FALSE(screen.refusals.empty());
  EXPECT_EQ(screen.refusals.back(), "Poland is already at war!");
  EXPECT_EQ(germany.brp_total, german_brps - 10);
  EXPECT_EQ(germany.spent, 10);
  EXPECT_EQ(italy.brp_total, italian_brps - 35);
  EXPECT_EQ(italy.spent, 35);
  EXPECT_EQ(nation_table[9].setup_order, 6);
  EXPECT_TRUE(mutually_at_war(5, 9));
  EXPECT_NE(germany.relations[9] & relation_declared_this_turn, 0);
  EXPECT_TRUE(mutually_at_war(6, 1));
  EXPECT_EQ(italy.relations[5] & relation_mask, relation_allied);
  EXPECT_TRUE(mutually_at_war(6, 2));
  EXPECT_TRUE(mutually_at_war(6, 15));
  EXPECT_EQ(dow_work.declarer, 5);  // the refusal keeps Germany picked

  post_key('d', 0x20);
  run_queue();
  EXPECT_EQ(phase, 4);
  EXPECT_EQ(step, 2);  // the set-up of the nations that entered the war
  EXPECT_NE(work_buffer_kind, 2);
  EXPECT_EQ(dow_work_active, 0);
}

}  // namespace
}  // namespace game
