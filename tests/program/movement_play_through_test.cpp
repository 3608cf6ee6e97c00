// The movement phase of a hotseat 1939 game with the program's own hook tables: Germany at
// war with Poland moves a fleet by one far click along its posted sea path, armour steps into
// a Polish hex out of a zone of control and displaces an air unit, an air unit stages, an
// overstacked hex is cleared, and Done leads on to construction.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "ai/operations/naval_paths.h"
#include "combat/state.h"
#include "data/file_hooks.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/hooks.h"
#include "data/path_search.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/front_options.h"
#include "play/new_game_setup.h"
#include "play/phases.h"
#include "play/play_fixture.h"
#include "play/setup.h"
#include "play/state.h"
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

class movement_play_through : public play_through_test {
 protected:
  void SetUp() override {
    play_through_test::SetUp();
    play_ui.ask_yes_no = [](const char* q) {
      screen.questions.emplace_back(q);
      const std::string text(q);
      return text.starts_with("Have you finished") || text.starts_with("Has the") ||
           text.starts_with("Do you wish to exit") ||
             text.starts_with("There are overstacked");
    };
    play_ui.ask_yes_no_lines = [](const char* const*, int) { return true; };
  }
  static bool land_neighbour(int col, int row, int d, int& c, int& r) {
    c = col;
    r = row;
    step_hex(c, r, d);
    return has_side(land_sides(hex_map[col][row]), d) && is_valid_hex(c, r) &&
           hex_landform(hex_map[c][r]) != landform_ocean;
  }
};

TEST_F(movement_play_through, GermanyMovesFleetsArmourAndAirAndGoesOnToConstruction) {
  ASSERT_TRUE(prepare_game(start_new_game, nullptr, 1, 0, 0, 0, 0, 0));
  set_up_scenario(1, true, false);
  ASSERT_FALSE(HasFatalFailure());
  nation_table[5].relations[15] = nation_table[15].relations[5] = relation_at_war;
  // Done through the turn until Germany's fleet movement.
  for (int guard = 0; guard < 200 && !(phase == 6 && step == 1 && phasing_side == 2 && !in_minor_subturn()); ++guard) {
    done();
  }
  ASSERT_EQ(phase, 6);
  ASSERT_EQ(step, 1);
  ASSERT_EQ(phasing_side, 2);
  nation_table[5].front_options = {option_offensive, option_offensive, option_offensive};

  // A German fleet and a German port reached by a sea path at least three hexes away.
  unit_node* fleet = nullptr;
  int fc = -1, fr = -1, dc = -1, dr = -1;
  std::array<int, 200> cols{}, rows{};
  for (int c = 0; c < map_cols && fleet == nullptr; ++c) {
    for (int r = 0; r < map_rows && fleet == nullptr; ++r) {
      for (unit_node* u = hex_map[c][r].units; u != nullptr && fleet == nullptr; u = u->next) {
        if (u->kind != kind_naval || u->nation != 5) continue;
        for (int c2 = 0; c2 < map_cols && fleet == nullptr; ++c2) {
          for (int r2 = 0; r2 < map_rows && fleet == nullptr; ++r2) {
            const hex_record& d = hex_map[c2][r2];
            if ((d.terrain & terrain_port) == 0 || hex_controller(d) != 5 || hex_distance(c, r, c2, r2) < 3) continue;
            if (naval_room(c2, r2) < u->type_rec->factors) continue;
            if (!sea_areas_compatible(water_fronts(d), water_fronts(hex_map[c][r]))) continue;
            int count = 0;
            if (!find_naval_path(5, c, r, c2, r2, cols.data(), rows.data(), count, 0)) continue;
            fleet = u;
            fc = c, fr = r, dc = c2, dr = r2;
          }
        }
      }
    }
  }
  ASSERT_NE(fleet, nullptr);
  ASSERT_TRUE(bring_unit_to_top(fleet, fc, fr));
  click(fc, fr);
  ASSERT_EQ(move_combat_work.selected_unit, fleet);
  click(dc, dr);  // the destination
  click(dc, dr);  // a far click: the posted path takes the fleet there
  ASSERT_NE(move_combat_work.fleet_moves, nullptr) << (screen.refusals.empty() ? "" : screen.refusals.back());
  EXPECT_TRUE(bring_unit_to_top(fleet, dc, dr));
  EXPECT_EQ(fleet->moved, move_combat_work.fleet_moves->key);
  EXPECT_GE(move_combat_work.fleet_moves->length, 4);

  // A second German fleet moves between two German ports of the western waters.
  int wc = -1, wr = -1, qc = -1, qr = -1;
  for (int c = 0; c < map_cols && qc < 0; ++c) {
    for (int r = 0; r < map_rows && qc < 0; ++r) {
      const hex_record& p = hex_map[c][r];
      if ((p.terrain & terrain_port) == 0 || hex_controller(p) != 5 || (water_fronts(p) & front_west) == 0) continue;
      for (int c2 = 0; c2 < map_cols && qc < 0; ++c2) {
        for (int r2 = 0; r2 < map_rows && qc < 0; ++r2) {
          const hex_record& q = hex_map[c2][r2];
          if ((c2 == c && r2 == r) || (q.terrain & terrain_port) == 0 || hex_controller(q) != 5) continue;
          if ((water_fronts(q) & front_west) == 0 || (c2 == dc && r2 == dr)) continue;
          int count = 0;
          if (!find_naval_path(5, c, r, c2, r2, cols.data(), rows.data(), count, 0)) continue;
          wc = c, wr = r, qc = c2, qr = r2;
        }
      }
    }
  }
  ASSERT_GE(qc, 0);
  unit_node* second_fleet = counter_copy(fleet, 5, wc, wr);
  click(wc, wr);
  ASSERT_EQ(move_combat_work.selected_unit, second_fleet);
  click(qc, qr);
  click(qc, qr);
  ASSERT_NE(move_combat_work.fleet_moves->next, nullptr) << (screen.refusals.empty() ? "" : screen.refusals.back());
  EXPECT_TRUE(bring_unit_to_top(second_fleet, qc, qr));

  // Britain, at war with Germany, intercepts that move with a fleet from one of its ports:
  // the fleet sails to a point of the German path by a far click and the interception is
  // implemented.
  nation_table[5].relations[2] = nation_table[2].relations[5] = relation_at_war;
  nation_table[2].front_options = {option_offensive, option_offensive, option_offensive};
  const fleet_move_record* target = move_combat_work.fleet_moves->next;
  dc = qc;
  dr = qr;
  fleet = second_fleet;
  unit_node* interceptor = nullptr;
  int ic = -1, ir = -1, point = -1;
  for (int c = 0; c < map_cols && interceptor == nullptr; ++c) {
    for (int r = 0; r < map_rows && interceptor == nullptr; ++r) {
      for (unit_node* u = hex_map[c][r].units; u != nullptr && interceptor == nullptr; u = u->next) {
        if (u->kind != kind_naval || u->nation != 2 || u->used != 0) continue;
        const auto& second = target->path[target->length > 1 ? 1 : 0];
        if (!on_same_sea_front(c, r, dc, dr) && !on_same_sea_front(c, r, second[0], second[1])) continue;
        for (int i = 0; i < target->length && interceptor == nullptr; ++i) {
          const auto& p = target->path[static_cast<std::size_t>(i)];
          if (hex_distance(c, r, p[0], p[1]) < 2 || !on_same_sea_front(c, r, p[0], p[1])) continue;
          int count = 0;
          if (!find_naval_path(2, c, r, p[0], p[1], cols.data(), rows.data(), count, 0)) continue;
          interceptor = u;
          ic = c, ir = r, point = i;
        }
      }
    }
  }
  ASSERT_NE(interceptor, nullptr);
  done();
  ASSERT_EQ(step, 2);
  ASSERT_EQ(move_combat_work.intercept_side, 1);
  play_ui.ask_yes_no = [](const char* q) {
    screen.questions.emplace_back(q);
    const std::string text(q);
    return text.starts_with("Have you finished") || text.starts_with("Has the") ||
           text.starts_with("Do you wish to exit") ||
           text.starts_with("There are overstacked") || text == "Intercept this group?" ||
           text.starts_with("Implement this Interception?") || text == "Do you wish to break off attack?" ||
           text.starts_with("Have you designated all");
  };
  click(dc, dr);  // the intercepted move
  ASSERT_NE(move_combat_work.current_group, nullptr);
  ASSERT_TRUE(bring_unit_to_top(interceptor, ic, ir));
  click(ic, ir);
  ASSERT_EQ(move_combat_work.interceptor, interceptor) << screen.prompts.back();
  const int pc = target->path[static_cast<std::size_t>(point)][0];
  const int pr = target->path[static_cast<std::size_t>(point)][1];
  click(pc, pr);  // the point of interception
  ASSERT_EQ(move_combat_work.point_col, pc);
  click(pc, pr);  // a far click: the posted path takes the fleet there and into the group
  ASSERT_NE(move_combat_work.current_group, nullptr);
  ASSERT_EQ(move_combat_work.current_group->naval, interceptor) << (screen.refusals.empty() ? "" : screen.refusals.back());
  EXPECT_EQ(move_combat_work.current_group->point, point);
  // The die of the interception comes up 1; at the point the British fleet breaks off its
  // attack with a 6 against the German 1, so the German fleet goes on without losses.
  for (std::uint32_t seed = 1;; ++seed) {
    seed_random(seed);
    if (random_below(6) == 0 && random_below(6) == 5 && random_below(6) == 0) {
      seed_random(seed);
      break;
    }
  }
  done();  // implemented
  ASSERT_EQ(move_combat_work.current_group, nullptr);
  ASSERT_NE(move_combat_work.intercept_groups, nullptr);
  EXPECT_TRUE(bring_unit_to_top(interceptor, pc, pr));
  EXPECT_EQ(interceptor->used, 1);
  EXPECT_EQ(target->intercepted, 1);
  // The sides have finished designating: the interception is resolved and ground movement
  // begins; the German fleet is back at the end of its path.
  for (int guard = 0; guard < 10 && !(phase == 6 && step == 4); ++guard) done();
  EXPECT_TRUE(bring_unit_to_top(fleet, dc, dr));
  ASSERT_EQ(phase, 6);
  ASSERT_EQ(step, 4);

  // German armour next to a Polish hex; Polish armour beside it and a Polish air unit in it.
  unit_node* tank = nullptr;
  int ac = -1, ar = -1, tc = -1, tr = -1, zc = -1, zr = -1;
  for (int c = 0; c < map_cols && tank == nullptr; ++c) {
    for (int r = 0; r < map_rows && tank == nullptr; ++r) {
      if (hex_landform(hex_map[c][r]) == landform_fortress || hex_controller(hex_map[c][r]) != 5) continue;
      for (unit_node* u = hex_map[c][r].units; u != nullptr && tank == nullptr; u = u->next) {
        if (u->kind != kind_ground || u->nation != 5 || u->type_rec->ground_class != class_armor || u->moved != 0 ||
            u->supply != 0 || u->type_rec->movement < 3) {
          continue;
        }
        int t_c = -1, t_r = -1, z_c = -1, z_r = -1;
        for (int d = 1; d <= 6; ++d) {
          int nc = 0, nr = 0;
          if (!land_neighbour(c, r, d, nc, nr)) continue;
          const hex_record& n = hex_map[nc][nr];
          if (t_c < 0 && hex_controller(n) == 15 && n.units == nullptr) {
            t_c = nc, t_r = nr;
          } else if (z_c < 0 && n.units == nullptr) {
            z_c = nc, z_r = nr;
          }
        }
        if (t_c >= 0 && z_c >= 0) {
          tank = u;
          ac = c, ar = r, tc = t_c, tr = t_r, zc = z_c, zr = z_r;
        }
      }
    }
  }
  ASSERT_NE(tank, nullptr);
  set_hex_controller(hex_map[zc][zr], 15);
  counter_copy(tank, 15, zc, zr);
  const unit_node* german_air_model = nullptr;
  for (int c = 0; c < map_cols && german_air_model == nullptr; ++c) {
    for (int r = 0; r < map_rows && german_air_model == nullptr; ++r) {
      for (const unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) {
        if (u->kind == kind_air && u->nation == 5) german_air_model = u;
      }
    }
  }
  ASSERT_NE(german_air_model, nullptr);
  unit_node* polish_air = counter_copy(german_air_model, 15, tc, tr);
  ASSERT_TRUE(bring_unit_to_top(tank, ac, ar));
  click(ac, ar);
  ASSERT_EQ(move_combat_work.selected_unit, tank);
  click(tc, tr);
  EXPECT_TRUE(bring_unit_to_top(tank, tc, tr)) << (screen.refusals.empty() ? "" : screen.refusals.back());
  EXPECT_EQ(tank->moved, 3);
  EXPECT_EQ(hex_controller(hex_map[tc][tr]), 5);
  EXPECT_EQ(tank->displaced_enemy, 1u);
  EXPECT_FALSE(bring_unit_to_top(polish_air, tc, tr));
  if (move_combat_work.selected_unit == tank) click(tc, tr);  // done with it

  // A German air unit stages to another German city in range.
  unit_node* air = nullptr;
  int bc = -1, br = -1, sc = -1, sr = -1;
  for (int c = 0; c < map_cols && air == nullptr; ++c) {
    for (int r = 0; r < map_rows && air == nullptr; ++r) {
      for (unit_node* u = hex_map[c][r].units; u != nullptr && air == nullptr; u = u->next) {
        if (u->kind != kind_air || u->nation != 5 || u->moved != 0) continue;
        for (int c2 = 0; c2 < map_cols && air == nullptr; ++c2) {
          for (int r2 = 0; r2 < map_rows && air == nullptr; ++r2) {
            const int d = hex_distance(c, r, c2, r2);
            if (d < 2 || d > 6 || hex_controller(hex_map[c2][r2]) != 5 || air_room(c2, r2, 5) < u->type_rec->factors) continue;
            if (may_enter_enemy_hex(c2, r2, 5)) continue;
            air = u;
            bc = c, br = r, sc = c2, sr = r2;
          }
        }
      }
    }
  }
  ASSERT_NE(air, nullptr);
  ASSERT_TRUE(bring_unit_to_top(air, bc, br));
  click(bc, br);
  click(sc, sr);
  EXPECT_TRUE(bring_unit_to_top(air, sc, sr)) << (screen.refusals.empty() ? "" : screen.refusals.back());
  EXPECT_EQ(air->moved, 8);

  // A third German ground unit in a stack of two: the Done removes one of them.
  int oc = -1, orow = -1;
  for (int c = 0; c < map_cols && oc < 0; ++c) {
    for (int r = 0; r < map_rows && oc < 0; ++r) {
      if (hex_controller(hex_map[c][r]) == 5 && ground_stack_state(5, c, r) == 1 && count_hex_ground_units(c, r) == 2) {
        oc = c, orow = r;
      }
    }
  }
  ASSERT_GE(oc, 0);
  const unit_node* model = hex_map[oc][orow].units;
  while (model->kind != kind_ground) model = model->next;
  unit_node* extra = counter_copy(model, 5, oc, orow);
  ASSERT_EQ(ground_stack_state(5, oc, orow), 2);
  post_key('d', 0x20);
  post_hex_click(oc, orow);  // the outlined top unit goes
  run_queue();
  EXPECT_EQ(ground_stack_state(5, oc, orow), 1);
  bool in_pool = false;
  for (const unit_node* u = nation_table[5].slots[extra->type]; u != nullptr; u = u->next) in_pool |= u == extra;
  EXPECT_TRUE(in_pool);
  // The combat phase follows, closed step by step, and construction begins.
  for (int guard = 0; guard < 20 && phase == 7; ++guard) done();
  EXPECT_EQ(phase, 8);
  EXPECT_EQ(step, 1);
  EXPECT_EQ(hex_controller(hex_map[tc][tr]), 5);
  EXPECT_TRUE(bring_unit_to_top(air, sc, sr));
}

}  // namespace
}  // namespace game
