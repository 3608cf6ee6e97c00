// The set-up of a new game by hand on the default data set, as a person would do it: a
// small script of placements meets each nation's set-up restrictions, the rest of every
// force pool is placed wherever the rules take it, all by clicks and Done keys posted to the
// event loop. Shared by the new-game tests and the play-through of a whole scenario.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/phases.h"
#include "play/placement.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/play_fixture.h"
#include "ui/event_loop.h"
#include "ui/state.h"

namespace game::testing_support {

using hex_test = std::function<bool(int col, int row)>;

inline hex_test at(int c, int r) {
  return [c, r](int col, int row) { return col == c && row == r; };
}
inline hex_test owned_by(std::vector<int> owners) {
  return [owners](int col, int row) {
    for (int o : owners) {
      if (hex_owner(hex_map[col][row]) == o) return true;
    }
    return false;
  };
}
inline bool med_front(int col, int row) { return (land_fronts(hex_map[col][row]) & front_med) != 0; }
inline bool near(int col, int row, int c, int r) { return hex_distance(col, row, c, r) <= 1; }

// One placement of the script: `count` counters of a slot into hexes that pass the test.
struct placement {
  int scenarios;  // bit s-1 for scenario s
  int nation;
  int slot;
  int count;
  hex_test where;
};

constexpr int s1939 = 1, s1942 = 2, s1944 = 4, campaign = 8;

inline const std::vector<placement>& script() {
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
inline bool preferred(int nation, int col, int row) {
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

struct new_game_setup {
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
  // With `start` false the set-up has begun already (the game start began it).
  static void set_up_scenario(int which, bool by_hand = true, bool start = true) {
    scenario = which;
    if (start) start_setup_phase();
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

}  // namespace game::testing_support
