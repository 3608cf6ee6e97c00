// A whole 1939 game at one screen, headless, with the program's own hook tables: the set-up
// by hand, then every step closed with Done, the Eastern front chosen in the grid where the
// rules demand it, No to every save question, until the game ends after its last turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "combat/state.h"
#include "data/file_hooks.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "platform/platform.h"
#include "play/front_options.h"
#include "play/phases.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/turn_end.h"
#include "play/victory.h"
#include "play/new_game_setup.h"
#include "play/play_fixture.h"
#include "process_guard.h"
#include "program_fixture.h"
#include "program_hooks.h"
#include "ui/event_loop.h"
#include "ui/game_screen.h"
#include "ui/game_start.h"
#include "ui/state.h"
#include "ui/status_figures.h"
#include "ui/windows.h"

namespace game {
namespace {

using testing_support::play_through_test;
using testing_support::screen;

class play_through : public play_through_test {
 protected:
  static int times_shown(const std::string& text) {
    return static_cast<int>(std::count(screen.messages.begin(), screen.messages.end(), text));
  }
  // Germany's Eastern Offensive, chosen with a click on its cell of the panel grid.
  static void click_german_east_offensive() {
    const window_record* w = find_window(4);
    const button_record* b = find_button(4, 1);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(b, nullptr);
    post_mouse_click(1, 1, w->x1 + b->x1 + 5, w->y1 + b->y1 + 5);
    run_queue();
  }
  // Places what the nation at the palette still has (set-up of an activated nation).
  static void place_remaining() {
    const int nation = build_work.nation;
    const auto hexes = candidates(nation);
    for (int slot = next_slot(); slot >= 0; slot = next_slot()) {
      ASSERT_TRUE(place_one(nation, slot, hexes, nullptr)) << "nation " << nation << " slot " << slot;
    }
  }
  // Germany's attack on Poland in its first normal combat, which the declaration demands: a
  // Polish hex next to a German ground unit on top of its stack, that unit designated, the
  // roll, and an exchange paid with the attacker or the defender.
  static void attack_poland() {
    for (int c = 0; c < map_cols; ++c) {
      for (int r = 0; r < map_rows; ++r) {
        const hex_record& h = hex_map[c][r];
        if (hex_controller(h) != 15 || h.units == nullptr || h.units->kind != kind_ground) continue;
        for (int d = 1; d <= 6; ++d) {
          int ac = c, ar = r;
          step_hex(ac, ar, d);
          if (!has_side(land_sides(h), d) || !is_map_position(ac, ar)) continue;
          const unit_node* u = hex_map[ac][ar].units;
          if (u == nullptr || u->nation != 5 || u->kind != kind_ground || u->used != 0) continue;
          post_hex_click(c, r);
          post_hex_click(ac, ar);
          post_key('d', 0x20);
          run_queue();
          for (int guard = 0; guard < 10 && move_combat_work.combat->casualties_pending != 0; ++guard) {
            if (move_combat_work.combat->removing_side == 1) {
              post_hex_click(c, r);
            } else {
              post_hex_click(ac, ar);
            }
            run_queue();
          }
          return;
        }
      }
    }
    FAIL() << "no Polish hex to attack";
  }
  // The attack on Poland in Germany's first normal combat.
  static void attack_poland_once(bool& attacked) {
    if (phase != 7 || step != 10 || phasing_side != 2 || counters_on_map(15) == 0 || attacked) return;
    attacked = true;
    attack_poland();
  }
  static auto moment() {
    return std::make_tuple(phase, step, turn_number, phasing_side, build_work.nation, front_option_work.index,
                           move_combat_work.minor_index, work_buffer_kind, sw_purchase_nation);
  }
  // The last Done of the game: the end of the last turn's second ground movement and combat.
  static bool at_last_done() {
    return phase == 6 && step == 4 && !in_minor_subturn() && turn_number == last_turn &&
           phasing_side != initiative_side;
  }
  // Done, which must move the game on.
  static void done_moves_on() {
    const auto before = moment();
    post_key('d', 0x20);
    run_queue();
    ASSERT_NE(moment(), before) << "Done refused at " << phase << "." << step << " turn " << turn_number << ": "
                                << (screen.refusals.empty() ? std::string("(none)") : screen.refusals.back());
  }
  // Done through the steps of the last combat phase and the end of the turn, in the process
  // of a death test: the game must end it.
  [[noreturn]] static void done_until_the_game_ends() {
    for (int i = 0; i < 100; ++i) {
      post_key('d', 0x20);
      run_queue();
    }
    std::fprintf(stderr, "the game did not end at %d.%d\n", static_cast<int>(phase), static_cast<int>(step));
    std::exit(1);
  }
};

TEST_F(play_through, A1939GameIsPlayedToItsEndAtOneScreen) {
  ASSERT_TRUE(prepare_game(start_new_game, nullptr, 1, 0, 0, 0, 0, 0));
  set_up_scenario(1, true, false);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(phase, 4);
  ASSERT_EQ(step, 1);
  ASSERT_EQ(turn_number, 2);
  ASSERT_EQ(last_turn, 15);

  // The additions due in the game, by turn, for the majors that will hear of them.
  std::vector<std::pair<int, int>> due;  // (turn, major)
  for (int n = 1; n <= major_count; ++n) {
    for (const pool_addition& a : pool_additions[static_cast<std::size_t>(n)]) {
      if (a.arrival_turn > 2 && a.arrival_turn <= 15) due.emplace_back(a.arrival_turn, n);
    }
  }
  // The destruction question is answered Yes (the save questions stay No).
  play_ui.ask_yes_no_lines = [](const char* const* lines, int n) {
    std::string q;
    for (int i = 0; i < n; ++i) q += (i > 0 ? " " : "") + std::string(lines[i]);
    screen.questions.push_back(q);
    return true;
  };
  // The questions that close the movement and combat steps and the redeployment are answered
  // Yes, with the removals at the end of the redeployment; every other question is No.
  play_ui.ask_yes_no = [](const char* q) {
    screen.questions.emplace_back(q);
    const std::string text(q);
    static const std::string yes[] = {"There are overstacked units that will be removed. Continue?",
                                      "There are air factors that are not in a city or airbase. Continue?",
                                      "Units are unsupplied and will be eliminated. OK?"};
    return text.starts_with("Have you finished") || text.starts_with("Has the") ||
           text.starts_with("Do you wish to exit") ||
           text.starts_with("Have you designated all") ||
           std::find(std::begin(yes), std::end(yes), text) != std::end(yes);
  };
  unit_node* destroyed = nullptr;
  bool returned = false;
  int subturns = 0;
  int us_entry_turn = 0;
  int charged_offensives = 0;
  bool attacked_poland = false;
  int previous_turn = turn_number;
  int guard = 0;
  testing_support::guard_process_end();
  while (guard++ < 4000) {
    if (turn_number != previous_turn) {
      // The additions of the new turn came with their messages.
      for (auto [turn, n] : due) {
        if (turn != turn_number || nation_table[static_cast<std::size_t>(n)].status == status_conquered) continue;
        EXPECT_GE(times_shown(std::string(nation_name(n)) + " has new units in force pool"), 1)
            << "turn " << turn_number;
      }
      if (nation_table[3].setup_order == 1 && us_entry_turn == 0) us_entry_turn = turn_number;
      previous_turn = turn_number;
    }
    if (phase == 6 && in_minor_subturn()) ++subturns;
    // One British counter destroyed in the first Allied turn comes back to its pool at the
    // end of that player turn's redeployment.
    if (phase == 4 && step == 4 && phasing_side == 1 && destroyed == nullptr) {
      for (int c = 0; c < map_cols && destroyed == nullptr; ++c) {
        for (int r = 0; r < map_rows && destroyed == nullptr; ++r) {
          const unit_node* top = hex_map[c][r].units;
          if (top == nullptr || top->nationality != 2 || top->kind != kind_ground) continue;
          destroyed = hex_map[c][r].units;
          post_hex_click(c, r);
          run_queue();
          ASSERT_EQ(destroyed_units, destroyed) << screen.questions.back();
        }
      }
      ASSERT_NE(destroyed, nullptr);
    }
    if (destroyed != nullptr && !returned && phasing_side == 2) {
      returned = true;
      EXPECT_EQ(destroyed_units, nullptr);
      const unit_node* slot = nation_table[2].slots[destroyed->type];
      bool found = false;
      for (; slot != nullptr; slot = slot->next) found |= slot == destroyed;
      EXPECT_TRUE(found) << "the destroyed counter is back in its pool slot";
    }
    if (phase == 4 && step == 2) {
      place_remaining();
      ASSERT_FALSE(HasFatalFailure());
    }
    if (phase == 4 && step == 3 && work_buffer_kind == 3 &&
        front_option_work.nations[static_cast<std::size_t>(front_option_work.index)] == 5 && turn_number != 2 &&
        counters_on_map(15) > 0 && nation_table[5].front_options[front_row_east] != option_offensive &&
        nation_table[5].brp_total > 15) {
      click_german_east_offensive();
      ASSERT_FALSE(HasFatalFailure());
      EXPECT_EQ(nation_table[5].front_options[front_row_east], option_offensive);
      const int before = nation_table[5].brp_total;
      post_key('d', 0x20);
      run_queue();
      EXPECT_EQ(nation_table[5].brp_total, before - front_cost) << "turn " << turn_number;
      ++charged_offensives;
      continue;
    }
    attack_poland_once(attacked_poland);
    ASSERT_FALSE(HasFatalFailure());
    if (at_last_done()) break;
    done_moves_on();
    ASSERT_FALSE(HasFatalFailure());
  }
  ASSERT_EQ(turn_number, 15);
  EXPECT_EQ(us_entry_turn, 12);
  EXPECT_EQ(times_shown("The United States Declares War on the Axis"), 1);
  EXPECT_EQ(times_shown("Russia may declare war on Germany"), 1);
  EXPECT_GT(subturns, 0);
  EXPECT_TRUE(returned);
  EXPECT_GT(charged_offensives, 0);
  // Every save question was answered No; none was asked for a sub-turn.
  const auto saves = std::count(screen.questions.begin(), screen.questions.end(), "Do you wish to save the game?");
  EXPECT_EQ(saves, 2 * (15 - 2) + 1);

  // The end: the level of the objectives held, on the game-over screen, and status 0.
  int allied = count_objectives(1);
  if (siberian_transfer == 1) --allied;
  const std::string level = victory_level_name(victory_level_1939(count_objectives(2), allied));
  play_ui.print_text = [](int, int, const char* text) { std::fprintf(stderr, "[%s]\n", text); };
  const std::string expected = level == "Stalemate" ? "" : level + " Victory\\]";
  testing_support::process_guard = false;
  // Done through the steps of the last combat phase and the end of the turn: the game ends.
  EXPECT_EXIT(done_until_the_game_ends(), testing::ExitedWithCode(0), expected);
}

// The later scenarios and the campaign played the same way: the set-up by hand, every step
// closed with Done (the campaign's first turns with Germany's Eastern Offensive and its attack
// on Poland, as in 1939), until the game ends after the scenario's last turn with the level
// of the objectives held and the turn, and status 0.
struct scenario_case {
  int scenario;
  int last_turn;
};

class scenario_end : public play_through, public testing::WithParamInterface<scenario_case> {};

TEST_P(scenario_end, IsPlayedToItsVictoryLevelAtOneScreen) {
  const scenario_case c = GetParam();
  ASSERT_TRUE(prepare_game(start_new_game, nullptr, c.scenario, 0, 0, 0, 0, 0));
  set_up_scenario(c.scenario, true, false);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(last_turn, c.last_turn);
  play_ui.ask_yes_no = [](const char* q) {
    screen.questions.emplace_back(q);
    const std::string text(q);
    static const char* const yes[] = {"Have you finished", "Has the", "Do you wish to exit", "Have you designated all",
                                      "There are overstacked units", "There are air factors",
                                      "Units are unsupplied"};
    return std::any_of(std::begin(yes), std::end(yes), [&text](const char* y) { return text.starts_with(y); });
  };
  bool attacked_poland = false;
  testing_support::guard_process_end();
  for (int guard = 0; guard < 4000; ++guard) {
    if (phase == 4 && step == 2) {
      place_remaining();
      ASSERT_FALSE(HasFatalFailure());
    }
    if (phase == 4 && step == 3 && work_buffer_kind == 3 &&
        front_option_work.nations[static_cast<std::size_t>(front_option_work.index)] == 5 &&
        counters_on_map(15) > 0 && nation_table[5].front_options[front_row_east] != option_offensive &&
        nation_table[5].brp_total > 15) {
      click_german_east_offensive();
      ASSERT_FALSE(HasFatalFailure());
    }
    attack_poland_once(attacked_poland);
    ASSERT_FALSE(HasFatalFailure());
    if (at_last_done()) break;
    done_moves_on();
    ASSERT_FALSE(HasFatalFailure());
  }
  ASSERT_EQ(turn_number, c.last_turn) << "phase " << phase << "." << step;
  // The level end_game will find: the objectives held and the turn.
  int allied = count_objectives(1);
  if (siberian_transfer == 1 && c.scenario == 3) --allied;
  const int turn = turn_number;
  const int level = c.scenario == 2   ? victory_level_1942(count_objectives(2), allied)
                    : c.scenario == 3 ? victory_level_1944()
                                      : victory_level_campaign();
  turn_number = turn;  // the campaign's level counts a Siberian transfer as a turn
  testing_support::process_guard = false;
  EXPECT_EXIT(
      {
        platform::process_add_shutdown([] { std::fprintf(stderr, "ended with level %d\n", game_over_level); });
        done_until_the_game_ends();
      },
      testing::ExitedWithCode(0), "ended with level " + std::to_string(level));
}

INSTANTIATE_TEST_SUITE_P(later, scenario_end,
                         testing::Values(scenario_case{2, 23}, scenario_case{3, 28}, scenario_case{4, 28}),
                         [](const testing::TestParamInfo<scenario_case>& info) {
                           return "scenario" + std::to_string(info.param.scenario);
                         });

}  // namespace
}  // namespace game

