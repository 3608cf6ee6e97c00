// The combat phase of a hotseat 1939 game with the program's own hook tables: Germany at war
// with Poland, France and Britain sends a fleet on a sea transport that a unit boards, flies
// a counter-air mission, a British fleet intercepts the convoy, Poland gives an air unit
// defensive support and Germany intercepts it, the convoy wins its naval combat and lands
// its cargo, the transported unit leaves its landing port, a German airborne unit drops
// into Poland, and Done leads through normal combat and the end of combat into
// construction. A second game takes an enemy beach by an invasion.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ai/operations/naval_paths.h"
#include "combat/land_combat.h"
#include "combat/naval_missions.h"
#include "data/file_hooks.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/hooks.h"
#include "data/path_search.h"
#include "data/rules.h"
#include "data/shared_rules.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/front_options.h"
#include "play/new_game_setup.h"
#include "play/phases.h"
#include "play/placement.h"
#include "play/play_fixture.h"
#include "play/setup.h"
#include "play/state.h"
#include "program_fixture.h"
#include "program_hooks.h"
#include "ui/event_loop.h"
#include "ui/game_screen.h"
#include "ui/game_start.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace game {
namespace {

using testing_support::play_through_test;
using testing_support::screen;

class CombatPhasePlayThrough : public play_through_test {
 protected:
  void SetUp() override {
    play_through_test::SetUp();
    play_ui.ask_yes_no = [](const char* q) {
      screen.questions.emplace_back(q);
      const std::string text(q);
      return text.starts_with("Have you finished") || text.starts_with("Has the") ||
           text.starts_with("Do you wish to exit") ||
             text.starts_with("There are overstacked") || text.starts_with("Have you designated all") ||
             text == "Fly Defensive Air Support for this hex?";
    };
    play_ui.ask_yes_no_lines = [](const char* const*, int) { return true; };
  }
  static bool empty_polish_hex(int c, int r) {
    return is_valid_hex(c, r) != 0 && hex_controller(hex_map[c][r]) == 15 && hex_map[c][r].units == nullptr &&
           hex_landform(hex_map[c][r]) >= landform_clear && hex_landform(hex_map[c][r]) <= landform_quattera;
  }
  static bool polish_ground_hex(int c, int r) {
    if (is_valid_hex(c, r) == 0 || hex_controller(hex_map[c][r]) != 15) return false;
    for (const unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) {
      if (u->kind == kind_ground && u->nation == 15) return true;
    }
    return false;
  }
  // The first counter of a pool slot of any nation that passes the test.
  template <class Test>
  static const unit_node* pool_model(Test test) {
    for (const nation_record& n : nation_table) {
      for (const unit_node* slot : n.slots) {
        for (const unit_node* u = slot; u != nullptr; u = u->next) {
          if (test(u)) return u;
        }
      }
    }
    return nullptr;
  }
  static bool in_hex_stack(const unit_node* unit, int col, int row) {
    for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
      if (u == unit) return true;
    }
    return false;
  }
  static int naval_factors_at(int nation, int col, int row) {
    int sum = 0;
    for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
      if (u->kind == kind_naval && u->nation == nation) sum += u->type_rec->factors;
    }
    return sum;
  }
  static inline std::uint32_t naval_combat_seed = 0;
  // A new hotseat 1939 game, Germany at war with France, Britain and Poland, played by Done
  // to the German fleet movement, with Offensive options on every German front.
  void start_german_turn() {
    ASSERT_TRUE(prepare_game(start_new_game, nullptr, 1, 0, 0, 0, 0, 0));
    set_up_scenario(1, true, false);
    ASSERT_FALSE(HasFatalFailure());
    for (int enemy : {1, 2, 15}) {
      nation_table[5].relations[static_cast<std::size_t>(enemy)] = relation_at_war;
      nation_table[static_cast<std::size_t>(enemy)].relations[5] = relation_at_war;
    }
    for (int guard = 0; guard < 200 && !(phase == 6 && step == 1 && phasing_side == 2 && !in_minor_subturn());
         ++guard) {
      done();
    }
    ASSERT_EQ(phase, 6);
    ASSERT_EQ(phasing_side, 2);
    nation_table[5].front_options = {option_offensive, option_offensive, option_offensive};
  }
  static bool shown_starting(const std::string& start) {
    return std::any_of(screen.messages.begin(), screen.messages.end(),
                       [&start](const std::string& m) { return m.rfind(start, 0) == 0; });
  }
};

TEST_F(CombatPhasePlayThrough, GermanyPlaysTheCombatPhaseIntoConstruction) {
  start_german_turn();
  ASSERT_FALSE(HasFatalFailure());

  // The pieces: German air units next to Poland, a Polish air unit in an empty Polish hex
  // for the counter-air mission, a second one over Polish ground units for defensive support,
  // and a German airborne unit in a German city within drop range of an empty Polish hex.
  const unit_node* air_model = pool_model([](const unit_node* u) { return u->kind == kind_air; });
  const unit_node* para_model = pool_model([](const unit_node* u) {
    return u->kind == kind_ground && u->type_rec != nullptr && u->type_rec->ground_class == class_airborne;
  });
  ASSERT_NE(air_model, nullptr);
  ASSERT_NE(para_model, nullptr);
  int bc = -1, br = -1, tc = -1, tr = -1, hc = -1, hr = -1;
  for (int c = 0; c < map_cols && bc < 0; ++c) {
    for (int r = 0; r < map_rows && bc < 0; ++r) {
      const hex_record& base = hex_map[c][r];
      if (hex_controller(base) != 5 || (base.terrain & terrain_city) == 0) continue;
      int t1c = -1, t1r = -1, t2c = -1, t2r = -1;
      for (int c2 = std::max(0, c - 4); c2 <= std::min(map_cols - 1, c + 4); ++c2) {
        for (int r2 = std::max(0, r - 4); r2 <= std::min(map_rows - 1, r + 4); ++r2) {
          if (hex_distance(c, r, c2, r2) > 3) continue;
          if (t1c < 0 && empty_polish_hex(c2, r2) && move_path_exists(5, 5, c, r, c2, r2, 1) != 0 &&
              path_within6_exists(5, 5, c, r, c2, r2) != 0) {
            t1c = c2, t1r = r2;
          }
          if (t2c < 0 && polish_ground_hex(c2, r2) && move_path_exists(5, 5, c, r, c2, r2, 1) != 0) t2c = c2, t2r = r2;
        }
      }
      if (t1c >= 0 && t2c >= 0) bc = c, br = r, tc = t1c, tr = t1r, hc = t2c, hr = t2r;
    }
  }
  ASSERT_GE(bc, 0) << "no German city within reach of Poland";
  unit_node* para = counter_copy(para_model, 5, bc, br);
  unit_node* striker = counter_copy(air_model, 5, bc, br);
  unit_node* interceptor = counter_copy(air_model, 5, bc, br);
  unit_node* polish_air = counter_copy(air_model, 15, tc, tr);
  unit_node* polish_das = counter_copy(air_model, 15, hc, hr);

  // A German fleet in a port with a German port at least three hexes away by sea, and a
  // small German infantry unit in the fleet's port to board it.
  unit_node* fleet = nullptr;
  int fc = -1, fr = -1, dc = -1, dr = -1;
  std::array<int, 200> cols{}, rows{};
  for (int c = 0; c < map_cols && fleet == nullptr; ++c) {
    for (int r = 0; r < map_rows && fleet == nullptr; ++r) {
      if ((hex_map[c][r].terrain & terrain_port) == 0) continue;
      for (unit_node* u = hex_map[c][r].units; u != nullptr && fleet == nullptr; u = u->next) {
        if (u->kind != kind_naval || u->nation != 5 || u->type_rec->factors < 4) continue;
        for (int c2 = 0; c2 < map_cols && fleet == nullptr; ++c2) {
          for (int r2 = 0; r2 < map_rows && fleet == nullptr; ++r2) {
            const hex_record& d = hex_map[c2][r2];
            if ((d.terrain & terrain_port) == 0 || hex_controller(d) != 5 || hex_distance(c, r, c2, r2) < 3) continue;
            if (naval_room(c2, r2) < u->type_rec->factors || on_same_sea_front(c2, r2, c, r) == 0) continue;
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
  const unit_node* infantry_model = pool_model([](const unit_node* u) {
    return u->kind == kind_ground && u->type_rec != nullptr && u->type_rec->ground_class == class_infantry &&
           u->type_rec->factors <= 2;
  });
  ASSERT_NE(infantry_model, nullptr);
  unit_node* passenger = counter_copy(infantry_model, 5, fc, fr);
  const int port_naval = naval_factors_at(5, fc, fr);

  // Movement: Done through fleets, interception and ground movement into combat.
  for (int guard = 0; guard < 20 && phase == 6; ++guard) done();
  ASSERT_EQ(phase, 7);
  ASSERT_EQ(step, 1) << "step 19 found the German Offensive options";
  ASSERT_NE(move_combat_work.combat, nullptr);

  // Step 1: a sea transport. The fleet, its destination, its path by a far click.
  ASSERT_TRUE(bring_unit_to_top(fleet, fc, fr));
  post_hex_click(fc, fr);
  post_key('o', 0x18);  // the mission menu: Sea Transport, chosen beforehand
  run_queue();
  ASSERT_EQ(move_combat_work.selected_unit, fleet) << (screen.refusals.empty() ? "" : screen.refusals.back());
  ASSERT_EQ(fleet->mission, mission_transport);
  click(dc, dr);  // the destination
  ASSERT_NE(move_combat_work.fleet_move, nullptr) << (screen.refusals.empty() ? "" : screen.refusals.back());
  click(dc, dr);  // a far click: the posted path takes the fleet there
  ASSERT_EQ(move_combat_work.selected_unit, nullptr) << "the fleet arrived";
  ASSERT_TRUE(bring_unit_to_top(fleet, dc, dr));
  ASSERT_EQ(screen.prompts.back(), "Select a fleet from the same embarkation port to join the convoy")
      << "other German fleets are in the port";
  done();  // no other fleet joins; boarding begins: first the moves into the embarkation port
  ASSERT_EQ(step, 8);
  done();
  ASSERT_EQ(step, 1);
  ASSERT_TRUE(bring_unit_to_top(passenger, fc, fr));
  click(fc, fr);  // the unit boards
  ASSERT_NE(move_combat_work.fleet_move, nullptr);
  ASSERT_EQ(move_combat_work.fleet_move->cargo, passenger) << (screen.refusals.empty() ? "" : screen.refusals.back());
  done();  // the designation is complete
  EXPECT_EQ(move_combat_work.fleet_move, nullptr);
  EXPECT_EQ(step, 1);

  // Step 1: a counter-air mission against the lone Polish air unit.
  ASSERT_TRUE(bring_unit_to_top(striker, bc, br));
  click(bc, br);
  click(tc, tr);
  EXPECT_EQ(striker->mission, mission_counter_air) << (screen.refusals.empty() ? "" : screen.refusals.back());
  EXPECT_EQ(striker->used, 2);
  done();  // counter-air resolved in step 6, then the defender's step
  EXPECT_EQ(step, 4);
  EXPECT_TRUE(shown_starting("Air Combat")) << "the counter-air mission was fought";
  for (const unit_node* u = hex_map[tc][tr].units; u != nullptr; u = u->next) EXPECT_NE(u, striker);
  EXPECT_EQ(move_combat_work.intercept_side, 1);
  (void)polish_air;

  // Step 4: the Allies intercept the convoy with a British fleet of the same strength from
  // an Allied port on its sea front; it sails to a point of the convoy's path.
  const fleet_move_record* convoy = move_combat_work.fleet_moves;
  ASSERT_NE(convoy, nullptr);
  ASSERT_EQ(convoy->mission, mission_transport);
  unit_node* british = nullptr;
  int ic = -1, ir = -1, point = -1;
  for (int c = 0; c < map_cols && british == nullptr; ++c) {
    for (int r = 0; r < map_rows && british == nullptr; ++r) {
      const hex_record& port = hex_map[c][r];
      if ((port.terrain & terrain_port) == 0 || get_side(hex_controller(port)) != 1) continue;
      if (naval_room(c, r) < fleet->type_rec->factors) continue;
      const auto& second = convoy->path[convoy->length > 1 ? 1 : 0];
      if (!on_same_sea_front(c, r, dc, dr) && !on_same_sea_front(c, r, second[0], second[1])) continue;
      for (int i = 1; i < convoy->length - 1 && point < 0; ++i) {
        const auto& p = convoy->path[static_cast<std::size_t>(i)];
        if (hex_distance(c, r, p[0], p[1]) < 2 || !on_same_sea_front(c, r, p[0], p[1])) continue;
        int count = 0;
        if (!find_naval_path(2, c, r, p[0], p[1], cols.data(), rows.data(), count, 0)) continue;
        ic = c, ir = r, point = i;
      }
      if (point >= 0) british = counter_copy(fleet, 2, ic, ir);
    }
  }
  ASSERT_NE(british, nullptr) << "no Allied port on the convoy's sea front";
  british->nationality = 2;
  const int british_factors = british->type_rec->factors;
  play_ui.ask_yes_no = [](const char* q) {
    screen.questions.emplace_back(q);
    const std::string text(q);
    // The naval combat's dice are fixed where the attacker is asked about breaking off.
    if (text == "Do you wish to break off attack?") seed_random(naval_combat_seed);
    return text.starts_with("Have you finished") || text.starts_with("Has the") ||
           text.starts_with("Do you wish to exit") || text.starts_with("There are overstacked") ||
           text.starts_with("Have you designated all") || text == "Fly Defensive Air Support for this hex?" ||
           text == "Intercept this group?" || text.starts_with("Implement this Interception?");
  };
  ASSERT_TRUE(bring_unit_to_top(fleet, dc, dr));
  click(dc, dr);  // the convoy
  ASSERT_NE(move_combat_work.current_group, nullptr) << (screen.prompts.empty() ? "" : screen.prompts.back());
  click(ic, ir);  // the interceptor
  ASSERT_EQ(move_combat_work.interceptor, british) << screen.prompts.back();
  const int pc = convoy->path[static_cast<std::size_t>(point)][0];
  const int pr = convoy->path[static_cast<std::size_t>(point)][1];
  click(pc, pr);  // the point of interception
  ASSERT_EQ(move_combat_work.point_col, pc) << screen.prompts.back();
  EXPECT_EQ(screen.prompts.back(), "Move the fleet along path");
  click(pc, pr);  // a far click: the posted path takes the fleet there and into the group
  ASSERT_NE(move_combat_work.current_group, nullptr);
  ASSERT_EQ(move_combat_work.current_group->naval, british) << (screen.refusals.empty() ? "" : screen.refusals.back());
  // The interception die comes up 1: the British fleet reaches its point.
  for (std::uint32_t seed = 1;; ++seed) {
    seed_random(seed);
    if (random_below(6) == 0) {
      seed_random(seed);
      break;
    }
  }
  done();  // implemented
  ASSERT_EQ(move_combat_work.current_group, nullptr);
  ASSERT_NE(move_combat_work.intercept_groups, nullptr);
  EXPECT_TRUE(bring_unit_to_top(british, pc, pr));
  EXPECT_EQ(convoy->intercepted, 1);
  EXPECT_EQ(step, 4);
  // At the point the German convoy (a 2 with its modifier of 2) beats the British fleet (a 1
  // with 1) by two: the British lose 2 factors, the convoy 1, not enough to cost it its
  // cargo, and it sails on.
  for (std::uint32_t seed = 1;; ++seed) {
    seed_random(seed);
    if (random_below(6) == 0 && random_below(6) == 1) {
      naval_combat_seed = seed;
      break;
    }
  }

  // Step 4: Poland flies defensive support over its own hex.
  ASSERT_TRUE(bring_unit_to_top(polish_das, hc, hr));
  click(hc, hr);
  click(hc, hr);
  EXPECT_EQ(polish_das->mission, mission_ground_support) << (screen.refusals.empty() ? "" : screen.refusals.back());
  done();
  EXPECT_EQ(step, 5);

  // Step 5: Germany intercepts the support.
  ASSERT_TRUE(bring_unit_to_top(interceptor, bc, br));
  click(bc, br);
  click(hc, hr);
  EXPECT_EQ(interceptor->mission, mission_counter_air) << (screen.refusals.empty() ? "" : screen.refusals.back());
  screen.messages.clear();
  done();  // the interception of the support is fought; the convoy lands its cargo
  EXPECT_TRUE(shown_starting("Air Combat"));
  EXPECT_TRUE(shown_starting("Naval Combat losses: attacker 2; defender 1")) << "the convoy was intercepted";
  EXPECT_NE(std::find(screen.questions.begin(), screen.questions.end(),
                      "Does the Phasing Player fleet wish to abort its move?"),
            screen.questions.end());
  ASSERT_EQ(step, 3);
  EXPECT_TRUE(bring_unit_to_top(passenger, dc, dr)) << "the cargo survived and landed";
  EXPECT_EQ(passenger->mission, mission_transported);
  EXPECT_EQ(naval_factors_at(5, fc, fr), port_naval - 1) << "the convoy's fleets are back in their port, one factor down";
  EXPECT_EQ(naval_factors_at(5, dc, dr), 0);
  EXPECT_EQ(naval_factors_at(2, ic, ir), british_factors - 2) << "the interceptor is back in its port, two factors down";
  // Step 3: the transported unit moves out of its landing port.
  int lc = -1, lr = -1;
  for (int d = 1; d <= 6 && lc < 0; ++d) {
    int c = dc, r = dr;
    step_hex(c, r, d);
    if (has_side(land_sides(hex_map[dc][dr]), d) && is_valid_hex(c, r) != 0 && hex_controller(hex_map[c][r]) == 5 &&
        hex_landform(hex_map[c][r]) == landform_clear && hex_map[c][r].units == nullptr) {
      lc = c, lr = r;
    }
  }
  ASSERT_GE(lc, 0);
  click(dc, dr);
  click(lc, lr);
  EXPECT_TRUE(bring_unit_to_top(passenger, lc, lr)) << (screen.refusals.empty() ? "" : screen.refusals.back());
  done();
  EXPECT_EQ(passenger->mission, 0);
  ASSERT_EQ(step, 9);

  // Step 9: the airborne unit drops into the empty Polish hex and takes it.
  ASSERT_TRUE(bring_unit_to_top(para, bc, br));
  click(bc, br);
  click(tc, tr);  // the Polish air unit there is displaced, the hex becomes German
  EXPECT_EQ(para->moved, 4) << (screen.prompts.empty() ? "" : screen.prompts.back());
  EXPECT_TRUE(bring_unit_to_top(para, tc, tr));
  EXPECT_EQ(hex_controller(hex_map[tc][tr]), 5);
  done();
  EXPECT_EQ(step, 10);
  EXPECT_EQ(screen.prompts.back(), "Select a hex to attack, or press Done");

  // Normal combat, then the end of combat: construction.
  done();
  EXPECT_EQ(phase, 8);
  EXPECT_EQ(step, 1);
  EXPECT_EQ(move_combat_work.combat, nullptr) << "the combat record is freed";
  EXPECT_EQ(move_combat_work.fleet_moves, nullptr) << "the British fleet's own move is freed with the phase";
}

// An invasion by posted input: the fleet's mission chosen in the menu with the mouse, its
// path to an enemy beach held by one enemy unit, a German unit of the port boards; after
// the defender's and the attacker's steps the invader lands, must attack the beach, takes
// it with the fleet's bombardment, the fleet goes home and Done leads into construction.
TEST_F(CombatPhasePlayThrough, GermanyInvadesAnEnemyBeach) {
  start_german_turn();
  ASSERT_FALSE(HasFatalFailure());
  const unit_node* infantry_model = pool_model([](const unit_node* u) {
    return u->kind == kind_ground && u->type_rec != nullptr && u->type_rec->ground_class == class_infantry &&
           u->type_rec->factors <= 2;
  });
  ASSERT_NE(infantry_model, nullptr);
  unit_node* fleet = nullptr;
  int pc = -1, pr = -1, bc = -1, br = -1;
  std::array<int, 200> cols{}, rows{};
  for (int c = 0; c < map_cols && fleet == nullptr; ++c) {
    for (int r = 0; r < map_rows && fleet == nullptr; ++r) {
      if ((hex_map[c][r].terrain & terrain_port) == 0 || hex_controller(hex_map[c][r]) != 5) continue;
      for (unit_node* u = hex_map[c][r].units; u != nullptr && fleet == nullptr; u = u->next) {
        if (u->kind != kind_naval || u->nation != 5 || u->type_rec->factors < 3 * infantry_model->type_rec->factors) {
          continue;
        }
        for (int c2 = 0; c2 < map_cols && fleet == nullptr; ++c2) {
          for (int r2 = 0; r2 < map_rows && fleet == nullptr; ++r2) {
            const hex_record& b = hex_map[c2][r2];
            if (hex_landform(b) != landform_beach || hex_distance(c, r, c2, r2) < 3) continue;
            const int owner = hex_controller(b);
            if (owner <= 0 || owner >= nation_count || (nation_table[5].relations[static_cast<std::size_t>(owner)] & relation_mask) != relation_at_war) {
              continue;
            }
            // An empty beach: the one defender put there and the invader stay within the stacking limit.
            if (b.units != nullptr || on_same_sea_front(c2, r2, c, r) == 0 || anglo_french_may_enter(c2, r2, 5) == 0) {
              continue;
            }
            int count = 0;
            if (!find_naval_path(5, c, r, c2, r2, cols.data(), rows.data(), count, 0)) continue;
            fleet = u;
            pc = c, pr = r, bc = c2, br = r2;
          }
        }
      }
    }
  }
  ASSERT_NE(fleet, nullptr) << "no enemy beach within a German fleet's reach";
  unit_node* invader = counter_copy(infantry_model, 5, pc, pr);
  const unit_node* weakest = pool_model([](const unit_node* u) {
    return u->kind == kind_ground && u->type_rec != nullptr && u->type_rec->ground_class == class_infantry &&
           u->type_rec->factors == 1;
  });
  ASSERT_NE(weakest, nullptr);
  unit_node* defender = counter_copy(weakest, hex_controller(hex_map[bc][br]), bc, br);

  for (int guard = 0; guard < 20 && phase == 6; ++guard) done();
  ASSERT_EQ(phase, 7);
  ASSERT_EQ(step, 1);

  // The mission menu: a click on its second cell (Invasion/Bombardment), then Okay.
  const char* labels[] = {"Sea Transport", "Invasion/Bombardment", "", "Naval Unit Mission"};
  int cw = 20;
  for (int j = 0; j < 2; ++j) cw = std::max(cw, font_width(message_font, labels[j]));
  const int rw = std::max(font_width(message_font, labels[2]), font_width(message_font, labels[3]));
  const int n = rw + cw + 2 * (cw + 6) + 21;
  const int x1 = 320 - n / 2;
  const int y1 = 240 - (21 + 61) / 2;
  ASSERT_TRUE(bring_unit_to_top(fleet, pc, pr));
  post_hex_click(pc, pr);
  post_mouse_click(1, 1, x1 + (cw + 6) + cw / 2 - 2 + 10, y1 + 45);
  post_key('o', 0x18);
  run_queue();
  ASSERT_EQ(move_combat_work.selected_unit, fleet) << (screen.refusals.empty() ? "" : screen.refusals.back());
  ASSERT_EQ(fleet->mission, mission_invasion) << "the menu's second cell";
  click(bc, br);  // the beach
  ASSERT_NE(move_combat_work.fleet_move, nullptr) << (screen.refusals.empty() ? "" : screen.refusals.back());
  click(bc, br);  // a far click: the posted path takes the fleet there
  ASSERT_EQ(move_combat_work.selected_unit, nullptr) << "the fleet arrived";
  EXPECT_TRUE(bring_unit_to_top(fleet, bc, br));
  if (move_combat_work.front_mask == 0) done();  // other fleets of the port do not join
  ASSERT_EQ(move_combat_work.front_mask, 1) << "boarding";
  ASSERT_TRUE(bring_unit_to_top(invader, pc, pr));
  click(pc, pr);  // the invader boards
  ASSERT_FALSE(in_hex_stack(invader, pc, pr)) << (screen.refusals.empty() ? "" : screen.refusals.back());
  if (move_combat_work.fleet_move != nullptr) done();  // the others of the port stay
  EXPECT_EQ(move_combat_work.fleet_move, nullptr) << "the designation is complete";
  EXPECT_EQ(invasion_cargo_in_hex(bc, br), 1);

  done();  // the offensive missions: to the defender's step
  ASSERT_EQ(step, 4);
  done();
  ASSERT_EQ(step, 5);
  done();  // no interception: the invader lands, and normal combat begins
  ASSERT_EQ(step, 10);
  EXPECT_TRUE(in_hex_stack(invader, bc, br));
  EXPECT_EQ(invader->mission, mission_landed);
  EXPECT_TRUE(in_hex_stack(defender, bc, br));
  EXPECT_EQ(invasion_fleet_in_hex(bc, br), 1) << "the fleet stays to bombard";
  EXPECT_EQ(invasion_cargo_in_hex(bc, br), 0);
  // Done does not leave normal combat while the invader stands with the enemy: its beach
  // becomes the hex to attack.
  done();
  EXPECT_EQ(step, 10);
  EXPECT_TRUE(shown_starting("There are units stacked with the enemy that must attack"));
  ASSERT_NE(move_combat_work.combat, nullptr);
  EXPECT_EQ(move_combat_work.combat->col, bc);
  EXPECT_EQ(move_combat_work.combat->row, br);

  // The invader attacks from inside the beach with the fleet's bombardment; the die is
  // the first one of the odds column the odds box shows that eliminates the defender.
  ASSERT_TRUE(bring_unit_to_top(invader, bc, br));
  click(bc, br);
  EXPECT_EQ(invader->selected, 1) << (screen.refusals.empty() ? "" : screen.refusals.back());
  int attack = 0, defence = 0, column = 0;
  ASSERT_NE(ui_hooks.combat_odds, nullptr);
  ASSERT_TRUE(ui_hooks.combat_odds(attack, defence, column));
  int die = 0;
  for (int d = 1; d <= 6 && die == 0; ++d) {
    if (column < no_roll_column && combat_results[static_cast<std::size_t>(d - 1)][static_cast<std::size_t>(column)] ==
                                       crt_defender_eliminated) {
      die = d;
    }
  }
  ASSERT_NE(die, 0) << "odds column " << column;
  for (std::uint32_t seed = 1;; ++seed) {
    seed_random(seed);
    if (random_below(6) == die - 1) {
      seed_random(seed);
      break;
    }
  }
  done();  // resolved: the defender is eliminated and the beach is German
  EXPECT_FALSE(in_hex_stack(defender, bc, br));
  EXPECT_EQ(hex_controller(hex_map[bc][br]), 5);
  EXPECT_TRUE(in_hex_stack(invader, bc, br));
  for (int guard = 0; guard < 6 && invasion_fleet_in_hex(bc, br) != 0; ++guard) done();
  EXPECT_EQ(invasion_fleet_in_hex(bc, br), 0) << "the invasion fleets have gone home";
  EXPECT_TRUE(in_hex_stack(fleet, pc, pr));
  EXPECT_EQ(fleet->mission, 0);
  for (int guard = 0; guard < 6 && phase == 7; ++guard) done();
  EXPECT_EQ(phase, 8) << "on to construction";
  EXPECT_TRUE(in_hex_stack(invader, bc, br)) << "the invader holds the beach";
}

}  // namespace
}  // namespace game
