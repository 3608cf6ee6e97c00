// Shared helpers of the economy tests (year start, grants, the Murmansk box): counters of any
// size put straight onto the map, scripted answers to the number and grid choosers, and the
// nested event loop replaced by a routine of the test.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "data/brp_books.h"
#include "data/hex_map.h"
#include "data/records.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "play_fixture.h"

namespace game::testing_support {

struct chooser_call {
  std::string title;
  std::string text;
  int maximum = 0;
};

struct economy_log {
  std::deque<int> numbers;               // answers of the number chooser, in order
  int default_number = 0;                // the answer once the script is spent
  bool answer_maximum = false;           // answer every chooser with its maximum
  std::vector<chooser_call> choosers;    // what was asked
  int grid_choice = 1;                   // the column chosen in a grid, 1-based
  std::function<void()> nested_loop;     // what a nested event loop does
  int loops = 0;                         // nested loops run
  int done_keys = 0;                     // Done keys the computer posted
  std::vector<int> yes_no_keys;          // answers the computer posted
};
inline economy_log economy;

class economy_test : public play_test {
 protected:
  void SetUp() override {
    play_test::SetUp();
    economy = {};
    play_ui.choose_number = [](const char* title, const char* text, int maximum) {
      economy.choosers.push_back({title, text, maximum});
      if (economy.answer_maximum) return maximum;
      if (economy.numbers.empty()) return economy.default_number;
      const int k = economy.numbers.front();
      economy.numbers.pop_front();
      return k;
    };
    play_ui.choose_grid_one = [](int, int rows, unsigned char* selection, const char* const*,
                                 const char* const*, const char*) {
      for (int r = 0; r < rows; ++r) selection[r] = static_cast<unsigned char>(economy.grid_choice);
    };
    play_ui.run_event_loop = [] {
      ++economy.loops;
      if (economy.nested_loop) economy.nested_loop();
    };
    play_ui.wait_key_or_click = [] {};
    play_ui.play_sound = [](const char*) {};
    play_ui.load_font = [](const char*) { return 0; };
    data_hooks.redraw_hex = [](int, int) {};
    data_hooks.make_hex_visible = [](int, int) {};
    play_hooks.post_done_key = [] { ++economy.done_keys; };
    play_hooks.post_yes_no_key = [](int yes) { economy.yes_no_keys.push_back(yes); };
    reset_economy_state();
  }

  void TearDown() override {
    reset_economy_state();
    play_test::TearDown();
  }

  static void reset_economy_state() {
    sw_submarines = sw_asw = sw_sac = sw_interceptors = 0;
    sw_brp_loss = {};
    sac_air_to_remove = sac_air_removed = sac_factors_pending = 0;
    sw_bought_submarines = sw_bought_asw = sw_bought_sac = sw_bought_interceptors = 0;
    sw_purchase_limit = 0;
    sw_purchase_nation = 0;
    sw_start_brps = 0;
    murmansk_asw = murmansk_convoy = 0;
    murmansk_grants = {0, 0};
    persian_route = 0;
    leningrad_brps = moscow_brps = 0;
    soviet_surrender_asked = 0;
    garrison_penalty_turn = garrison_penalty_given = 0;
    minor_recapture_state = {};
    minor_protector = {};
    srs_left = {0, 5, 7, 10, 6, 9, 5};
    pool_additions = {};
    grant_work = {};
    grant_work_active = 0;
    grant_amount = lend_lease_amount = grant_fleet_chosen = convoy_pending = 0;
  }

  // One counter type per size, shared by the counters of every test.
  static counter_type* type_of(int factors) {
    static std::array<counter_type, 256> types{};
    counter_type& t = types[static_cast<std::size_t>(factors)];
    t.factors = static_cast<std::int16_t>(factors);
    return &t;
  }

  // A counter on top of the hex; freed with the game data.
  static unit_node* put_unit(int col, int row, int kind, int factors, int nationality, int controller,
                             int slot = 0) {
    unit_node* u = new_unit_node();
    u->kind = static_cast<std::uint8_t>(kind);
    u->type = static_cast<std::uint8_t>(slot);
    u->nationality = static_cast<std::uint8_t>(nationality);
    u->nation = static_cast<std::uint8_t>(controller);
    u->type_rec = type_of(factors);
    u->next = hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)].units;
    hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)].units = u;
    return u;
  }

  static void set_hex(int col, int row, int owner, int controller) {
    hex_record& hex = hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
    set_hex_owner(hex, owner);
    set_hex_controller(hex, controller);
    if (hex_landform(hex) == 0) set_hex_landform(hex, landform_clear);
  }

  static void ally(int a, int b) {
    nation_table[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] = relation_allied;
    nation_table[static_cast<std::size_t>(b)].relations[static_cast<std::size_t>(a)] = relation_allied;
  }
  static void war(int a, int b) {
    nation_table[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] = relation_at_war;
    nation_table[static_cast<std::size_t>(b)].relations[static_cast<std::size_t>(a)] = relation_at_war;
  }

  // The majors of a 1942 game: France out, Britain, the United States and the U.S.S.R.
  // allied against Germany and Italy.
  static void majors_at_war() {
    for (int n = 1; n <= 4; ++n) nation_table[static_cast<std::size_t>(n)].setup_order = 1;
    for (int n = 5; n <= 6; ++n) nation_table[static_cast<std::size_t>(n)].setup_order = 2;
    for (int a = 1; a <= 4; ++a) {
      for (int b = 1; b <= 4; ++b) {
        if (a != b) ally(a, b);
      }
      war(a, 5);
      war(a, 6);
    }
    ally(5, 6);
  }

  static nation_record& nation(int n) { return nation_table[static_cast<std::size_t>(n)]; }

  static void expect_books_balance() {
    std::string why;
    EXPECT_TRUE(brp_books_balance(why)) << why;
  }
};

}  // namespace game::testing_support
