// One Axis player turn of a hotseat 1939 game on the default data set, headless, with the
// program's own hook tables: the supply check with a fleet supply run and the Africa budget
// by posted clicks and Done keys, then the strategic redeployment with an SR aborted, through
// the final supply check to the end of the player turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/file_hooks.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/africa_supply.h"
#include "play/front_options.h"
#include "play/new_game_setup.h"
#include "play/phases.h"
#include "play/placement.h"
#include "play/play_fixture.h"
#include "play/redeploy.h"
#include "play/state.h"
#include "play/supply.h"
#include "program_fixture.h"
#include "program_hooks.h"
#include "ui/event_loop.h"
#include "ui/game_screen.h"
#include "ui/game_start.h"
#include "ui/state.h"

namespace game {
namespace {

using testing_support::play_through_test;
using testing_support::screen;

constexpr int norway_col = 18, norway_row = 2;  // a Norwegian port, taken by Germany here

class supply_play_through : public play_through_test {
 protected:
  void SetUp() override {
    play_through_test::SetUp();
    // Yes to every question of the phases, No to saving.
    play_ui.ask_yes_no = [](const char* q) {
      screen.questions.emplace_back(q);
      return std::string(q) != "Do you wish to save the game?" &&
             std::string(q) != "You can supply more German factors in Africa; do you wish to?";
    };
    play_ui.ask_yes_no_lines = [](const char* const* lines, int n) {
      std::string q;
      for (int i = 0; i < n; ++i) q += (i > 0 ? " " : "") + std::string(lines[i]);
      screen.questions.push_back(q);
      return true;
    };
  }
  // The top German counter of the kind standing in a German-held hex, other than the hex given.
  static unit_node* german_top(int kind, int& col, int& row, int not_col = -1) {
    for (int c = 0; c < map_cols; ++c) {
      for (int r = 0; r < map_rows; ++r) {
        unit_node* u = hex_map[c][r].units;
        if (u == nullptr || c == not_col || u->nationality != 5 || u->kind != kind) continue;
        if (hex_owner(hex_map[c][r]) != 5) continue;
        col = c;
        row = r;
        return u;
      }
    }
    return nullptr;
  }
};

TEST_F(supply_play_through, AnAxisTurnFromTheSupplyCheckToItsEnd) {
  ASSERT_TRUE(prepare_game(start_new_game, nullptr, 1, 0, 0, 0, 0, 0));
  set_up_scenario(1, true, false);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(turn_number, 2);
  // To the Axis fleet movement of the first turn; movement itself is not built yet.
  for (int guard = 0; guard < 40 && !(phase == 6 && step == 1 && !in_minor_subturn()); ++guard) {
    if (phase == 4 && step == 2) {
      FAIL() << "no activation expected in the first turn";
    }
    done();
  }
  ASSERT_EQ(phase, 6);
  ASSERT_EQ(phasing_side, 2);

  // A German infantry unit in a Norwegian port held by Germany, cut off; a German fleet in a
  // German port of the same sea; German units in Libya beyond the budget.
  int c = 0, r = 0;
  unit_node* cut_off = german_top(kind_ground, c, r);
  ASSERT_NE(cut_off, nullptr);
  set_hex_controller(hex_map[norway_col][norway_row], 5);
  move_unit(cut_off, c, r, norway_col, norway_row);
  int fc = 0, fr = 0;
  unit_node* fleet = german_top(kind_naval, fc, fr);
  ASSERT_NE(fleet, nullptr);
  move_unit(fleet, fc, fr, 18, 10);  // a German North Sea port
  // Italy has joined the Axis, so that German units draw supply through its African ports.
  nation_table[5].relations[6] = relation_allied;
  nation_table[6].relations[5] = relation_allied;
  std::vector<unit_node*> libyan;
  static constexpr int libya[6][2] = {{17, 35}, {16, 35}, {15, 35}, {15, 36}, {16, 36}, {17, 36}};
  int libyan_factors = 0;
  for (int i = 0; i < 6 && libyan_factors <= africa_budget_base; ++i) {
    unit_node* u = german_top(kind_ground, c, r);
    ASSERT_NE(u, nullptr);
    move_unit(u, c, r, libya[i][0], libya[i][1]);
    libyan.push_back(u);
    libyan_factors += u->type_rec->factors;
  }

  check_supply_phase();
  ASSERT_EQ(phase, 6);
  ASSERT_EQ(step, 5);
  EXPECT_EQ(cut_off->supply, supply_unsupplied);
  EXPECT_EQ(fleet->selected, 1);
  for (const unit_node* u : libyan) EXPECT_EQ(u->supply, supply_africa_a);
  // The fleet carries supply to the port and its unit.
  click(18, 10);
  click(norway_col, norway_row);
  ASSERT_EQ(supply_dest_col, norway_col) << (screen.refusals.empty() ? "" : screen.refusals.back());
  click(norway_col, norway_row);
  EXPECT_EQ(cut_off->supply, supply_supplied);
  done();  // ends the run (Yes)
  EXPECT_EQ(supply_fleet, nullptr);
  EXPECT_EQ(step, 5);
  done();  // the Africa budget
  ASSERT_LT(africa_budget, libyan_factors);
  ASSERT_EQ(step, 6);
  click(17, 35);
  done();  // No more
  EXPECT_EQ(phase, 6);
  EXPECT_EQ(step, 4);
  EXPECT_EQ(libyan[0]->supply, supply_supplied);

  // Strategic redeployment: two German units redeployed, one of them aborted.
  start_sr_phase();
  ASSERT_EQ(phase, 9);
  // German hexes with no enemy next to them: the unit is brought to the first and
  // redeployed to another one that a safe path reaches.
  std::vector<std::pair<int, int>> quiet;
  for (int cc = 0; cc < map_cols; ++cc) {
    for (int rr = 0; rr < map_rows; ++rr) {
      if (hex_owner(hex_map[cc][rr]) == 5 && hex_controller(hex_map[cc][rr]) == 5 &&
          has_adjacent_enemy_ground(5, cc, rr, 0) == 0 && has_adjacent_enemy_supply_path(5, cc, rr) == 0) {
        quiet.emplace_back(cc, rr);
      }
    }
  }
  ASSERT_GE(quiet.size(), 2u);
  const int a1 = quiet[0].first;
  const int b1 = quiet[0].second;
  int from_col = 0, from_row = 0;
  unit_node* first = german_top(kind_ground, from_col, from_row);
  ASSERT_NE(first, nullptr);
  move_unit(first, from_col, from_row, a1, b1);
  first->col = static_cast<std::uint8_t>(a1);  // its SR start hex, as recorded when the phase began
  first->row = static_cast<std::uint8_t>(b1);
  int to_col = -1, to_row = -1;
  for (auto [cc, rr] : quiet) {
    if (to_col >= 0 || hex_distance(cc, rr, a1, b1) < 2 || has_safe_path_between(a1, b1, cc, rr, 5, 5) == 0) continue;
    to_col = cc;
    to_row = rr;
  }
  ASSERT_GE(to_col, 0);
  click(a1, b1);
  ASSERT_EQ(sr_record.unit, first) << (screen.refusals.empty() ? "" : screen.refusals.back()) << " / " << screen.prompts.back();
  click(to_col, to_row);
  ASSERT_EQ(hex_map[to_col][to_row].units, first) << (screen.refusals.empty() ? "" : screen.refusals.back())
                                                 << " " << to_col << "," << to_row;
  EXPECT_EQ(srs_left[5], 8);
  EXPECT_EQ(screen.prompts.back(), std::string(nation_name(5)) + " has 8 SRs left");
  click(to_col, to_row);  // abort it
  EXPECT_EQ(screen.questions.back(), "Unit has SRed, do you wish to abort its SR?");
  EXPECT_EQ(srs_left[5], 9);
  bool back_home = false;
  for (const unit_node* u = hex_map[a1][b1].units; u != nullptr; u = u->next) back_home |= u == first;
  EXPECT_TRUE(back_home);

  // From the actions menu's hot keys: a German air unit broken up in a German city, and two
  // of its pieces combined again; counters are only exchanged with the pool.
  auto german_counters = [] {
    std::vector<const unit_node*> all;
    for (const auto& column : hex_map) {
      for (const hex_record& hex : column) {
        for (const unit_node* u = hex.units; u != nullptr; u = u->next) all.push_back(u);
      }
    }
    for (const unit_node* slot : nation_table[5].slots) {
      for (const unit_node* u = slot; u != nullptr; u = u->next) all.push_back(u);
    }
    std::sort(all.begin(), all.end());
    return all;
  };
  int city_col = -1, city_row = -1;
  for (auto [cc, rr] : quiet) {
    if (city_col < 0 && (hex_map[cc][rr].terrain & (terrain_city | terrain_capital)) != 0) {
      city_col = cc;
      city_row = rr;
    }
  }
  ASSERT_GE(city_col, 0);
  int air_col = 0, air_row = 0;
  unit_node* air = nullptr;
  for (int cc = 0; cc < map_cols && air == nullptr; ++cc) {
    for (int rr = 0; rr < map_rows && air == nullptr; ++rr) {
      for (unit_node* u = hex_map[cc][rr].units; u != nullptr && air == nullptr; u = u->next) {
        if (u->nationality == 5 && u->kind == kind_air && u->type_rec->factors > 1) {
          air = u;
          air_col = cc;
          air_row = rr;
        }
      }
    }
  }
  ASSERT_NE(air, nullptr);
  move_unit(air, air_col, air_row, city_col, city_row);
  const auto counters = german_counters();
  const int air_factors = air->type_rec->factors;
  post_key(0, 62);  // F4: break up
  run_queue();
  ASSERT_EQ(phase, phase_unit_operation);
  click(city_col, city_row);
  EXPECT_EQ(phase, 9);
  EXPECT_EQ(german_counters(), counters);
  ASSERT_NE(hex_map[city_col][city_row].units, air) << (screen.refusals.empty() ? "" : screen.refusals.back());
  unit_node* piece = hex_map[city_col][city_row].units;
  const int piece_factors = piece->type_rec->factors;
  EXPECT_LT(piece_factors, air_factors);
  post_key(0, 63);  // F5: combine
  run_queue();
  ASSERT_EQ(phase, phase_unit_operation);
  click(city_col, city_row);
  rotate_stack(city_col, city_row);
  click(city_col, city_row);
  EXPECT_EQ(phase, 9);
  EXPECT_EQ(german_counters(), counters);
  ASSERT_EQ(hex_map[city_col][city_row].units->kind, kind_air);
  EXPECT_GT(hex_map[city_col][city_row].units->type_rec->factors, piece_factors);  // two pieces made one

  // The Norwegian unit is out of supply again: the turn waits in the final supply check.
  cut_off->supply = supply_unsupplied;
  done();
  EXPECT_EQ(phase, phase_final_supply);
  EXPECT_EQ(srs_left[5], 9);
  const int side = phasing_side;
  done();
  EXPECT_NE(std::find(screen.questions.begin(), screen.questions.end(),
                      "Units are unsupplied and will be eliminated. OK?"),
            screen.questions.end());
  EXPECT_EQ(hex_map[norway_col][norway_row].units, nullptr);
  EXPECT_NE(phasing_side, side);  // the Allied player turn has begun
}

}  // namespace
}  // namespace game
