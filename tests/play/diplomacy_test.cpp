// Minor activation, recapture of minor capitals, the countries taken by their key hexes and
// Britain's penalties, and the conquests of France and Poland on the default 1939 map.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/counters.h"
#include "data/file_hooks.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/messages.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/scenario.h"
#include "data/teardown.h"
#include "play/diplomacy.h"
#include "play/install.h"
#include "play/phases.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/vichy.h"
#include "play_fixture.h"
#include "ui/hooks.h"
#include "ui/state.h"

namespace game {
namespace {

using testing_support::play_test;
using testing_support::screen;

nation_record& nation(int n) { return nation_table[static_cast<std::size_t>(n)]; }
int controller_at(int c, int r) { return hex_controller(hex_map[c][r]); }

// The announcements of fallen and captured countries: (nation, side, kind).
struct fall {
  int nation, side, kind;
  bool operator==(const fall&) const = default;
};
std::vector<fall> falls;

class Diplomacy : public play_test {
 protected:
  void SetUp() override {
    play_test::SetUp();
    falls.clear();
    play_ui.announce_fall = [](const char*, int side, int n, int kind) { falls.push_back({n, side, kind}); };
    install_play_hooks();
    load_hex_map();
    load_counters();
    scenario = 1;
    load_scenario();
    move_combat_work = {};
    minor_protector = {};
    minor_recapture_state = {};
    britain_penalties = 0;
    vichy_state = 0;
  }
  void TearDown() override {
    ui_hooks = ui_hook_table{};
    reset_file_hooks();
    move_combat_work = {};
    play_test::TearDown();
  }

  // The end of the Axis player turn of turn 2: the region passes to East Europe.
  static void cede_region() {
    for (auto& column : hex_map) {
      for (hex_record& h : column) {
        if ((hex_flags(h) & flag_region) == 0) continue;
        set_hex_owner(h, 39);
        set_hex_controller(h, 39);
      }
    }
  }

  // Moves `count` counters of the nation's pool slot onto the hex.
  static void place_from_pool(int nation_number, int slot, int count, int col, int row) {
    for (int i = 0; i < count; ++i) {
      unit_node*& head = nation(nation_number).slots[static_cast<std::size_t>(slot)];
      ASSERT_NE(head, nullptr) << "slot " << slot;
      unit_node* u = head;
      head = u->next;
      u->next = hex_map[col][row].units;
      hex_map[col][row].units = u;
    }
  }
  static int count_list(const unit_node* u) {
    int n = 0;
    for (; u != nullptr; u = u->next) ++n;
    return n;
  }
};

TEST_F(Diplomacy, MinorActivationCopiesTheMajorAndPaysItsBase) {
  // Rumania, an Axis minor ally, under Germany: status 4, Germany's relations, BRPs.
  nation(16).brp_base = 12;
  const int brps = nation(5).brp_total;
  activate_minor_ally(16, 5);
  EXPECT_EQ(nation(16).status, status_minor_ally);
  EXPECT_EQ(nation(16).controller, 5);
  EXPECT_EQ(nation(16).conqueror, 5);
  EXPECT_EQ(nation(16).setup_order, nation(5).setup_order);
  EXPECT_EQ(nation(5).brp_total, brps + 12);
  EXPECT_TRUE(mutually_at_war(16, 15));
  EXPECT_EQ(nation(16).relations[5] & relation_mask, relation_allied);
  EXPECT_EQ(screen.messages.back(), "Rumania is activated as a Minor-Ally of Germany");
  // Its conquest takes the base away from Germany again.
  conquer_country(16, 4, 0);
  EXPECT_EQ(nation(5).brp_total, brps);
  EXPECT_EQ(nation(16).status, status_conquered);
  EXPECT_EQ(nation(16).setup_order, 3);  // held from the Allied side

  // An intervention: status 3, no BRPs; a conquered minor changes nothing.
  activate_minor_ally(9, 2);
  EXPECT_EQ(nation(9).status, status_intervened);
  EXPECT_EQ(screen.messages.back(), "Britain has Intervened in Denmark");
  nation(7).status = status_conquered;
  activate_minor_ally(7, 2);
  EXPECT_EQ(nation(7).controller, 0);
  // The set-up's silent stretch shows nothing.
  screen.messages.clear();
  silent_activation = 1;
  activate_minor_ally(13, 2);
  silent_activation = 0;
  EXPECT_EQ(nation(13).status, status_intervened);
  EXPECT_TRUE(screen.messages.empty());
}

TEST_F(Diplomacy, RecaptureStateFollowsItsTable) {
  struct recapture_case {
    const char* name;
    int minor, protector, state, turn, phasing, initiative;
    int protector_after, state_after, holder_loss;
  };
  const recapture_case cases[] = {
      {"a major", 5, 0, 0, 5, 1, 1, 0, 0, 0},
      {"first taker protects", 9, 0, 2, 5, 1, 1, 6, 2, 0},
      {"state 0 takes the taker", 9, 2, 0, 5, 1, 1, 6, 0, 0},
      {"1 becomes 2", 9, 2, 1, 5, 1, 1, 2, 2, 0},
      {"2 becomes 1", 9, 2, 2, 5, 1, 1, 2, 1, 0},
      {"3 becomes 1 and the holder pays", 9, 2, 3, 5, 1, 1, 2, 1, 7},
      {"second turn of Winter", 9, 2, 1, 7, 2, 1, 2, 3, 0},
      {"first turn of Winter", 9, 2, 1, 7, 1, 1, 2, 2, 0},
      {"other values stay", 9, 2, 4, 5, 1, 1, 2, 4, 0},
  };
  for (const recapture_case& c : cases) {
    SCOPED_TRACE(c.name);
    minor_protector[static_cast<std::size_t>(c.minor)] = c.protector;
    minor_recapture_state[static_cast<std::size_t>(c.minor)] = c.state;
    turn_number = c.turn;
    phasing_side = c.phasing;
    initiative_side = c.initiative;
    nation(c.minor).brp_base = 7;
    nation(c.minor).controller = 4;
    nation(4).brp_total = 50;
    update_minor_recapture_state(c.minor, 6);
    EXPECT_EQ(minor_protector[static_cast<std::size_t>(c.minor)], c.protector_after);
    EXPECT_EQ(minor_recapture_state[static_cast<std::size_t>(c.minor)], c.state_after);
    EXPECT_EQ(nation(4).brp_total, 50 - c.holder_loss);
  }
}

TEST_F(Diplomacy, CountriesFallToTheHoldersOfTheirKeyHexes) {
  cede_region();
  turn_number = 5;
  phasing_side = 2;
  struct key_case {
    const char* name;
    int country;
    std::vector<std::pair<int, int>> hexes;  // given to `holder`
    int holder;
    int taker;  // expected new controller of the country; 0 nothing taken
    std::function<void()> extra = [] {};
  };
  const std::vector<std::pair<int, int>> region = {{27, 4}, {26, 5}, {26, 7}, {27, 9}, {26, 13}, {26, 15}, {28, 17}};
  const std::vector<key_case> cases = {
      {"East Europe", 39, region, 5, 5},
      {"East Europe in turn 2", 39, region, 5, 0, [] { turn_number = 2; }},
      {"Libya", 29, {{26, 36}, {23, 36}, {20, 36}, {18, 34}}, 2, 2},
      {"Libya with one hex still Italian", 29, {{26, 36}, {23, 36}, {20, 36}}, 2, 0},
      {"Tunisia", 28, {{15, 29}}, 6, 6},
      {"Morocco", 38, {{1, 29}, {1, 30}}, 6, 6},
      {"Algeria", 37, {{12, 29}, {10, 28}, {7, 28}}, 6, 6},
      {"Lebanon-Syria", 33, {{36, 33}, {35, 33}}, 6, 6},
      {"Persia", 26, {{44, 28}, {43, 28}}, 5, 5},
      {"Iraq", 34, {{41, 30}, {39, 33}}, 5, 5},
      {"Transjordan", 32, {{37, 36}}, 6, 6},
      {"Saudi Arabia", 27, {{38, 36}}, 6, 6},
      {"Palestine", 31, {{36, 36}, {35, 35}}, 6, 6},
      {"Egypt", 30, {{33, 37}, {31, 37}, {33, 38}, {32, 38}}, 6, 6},
      {"Egypt's key hex unheld", 30, {{33, 37}, {31, 37}, {33, 38}, {32, 38}}, 6, 0,
       [] { set_hex_controller(hex_map[33][37], 42); }},
  };
  // At the start nothing is taken.
  check_colony_conquests();
  EXPECT_TRUE(falls.empty());
  const auto start_map = hex_map;
  const auto start_nations = nation_table;
  for (const key_case& c : cases) {
    SCOPED_TRACE(c.name);
    hex_map = start_map;
    nation_table = start_nations;
    turn_number = 5;
    falls.clear();
    const int before = nation(c.country).controller;
    for (auto [col, row] : c.hexes) set_hex_controller(hex_map[col][row], c.holder);
    c.extra();
    check_colony_conquests();
    if (c.taker != 0) {
      EXPECT_EQ(nation(c.country).status, status_conquered);
      EXPECT_EQ(nation(c.country).controller, c.taker);
      ASSERT_FALSE(falls.empty());
      // Held from the start: conquered and announced as captured.
      EXPECT_EQ(falls.back().kind, nation(c.country).held_from_start != 0 ? 1 : 0);
    } else {
      EXPECT_EQ(nation(c.country).controller, before);
      EXPECT_TRUE(falls.empty());
    }
  }
  hex_map = start_map;
  nation_table = start_nations;
}

TEST_F(Diplomacy, BritainPaysForGibraltarAndSuezOnce) {
  // A conquered Britain still pays for Gibraltar, below 0; not for Suez and Alexandria.
  nation(2).status = status_conquered;
  nation(2).brp_total = 10;
  for (auto [c, r] : {std::pair{4, 26}, {31, 37}, {33, 38}}) set_hex_controller(hex_map[c][r], 5);
  check_colony_conquests();
  EXPECT_EQ(nation(2).brp_total, -15);
  EXPECT_EQ(britain_penalties, 1);
  EXPECT_EQ(screen.messages, std::vector<std::string>{"Britain loses 25 BRPS because the Gibraltar has fallen"});
  // Standing again, Britain pays for Suez and Alexandria once, never below 0.
  nation(2).status = status_normal;
  nation(2).brp_total = 10;
  check_colony_conquests();
  check_colony_conquests();
  EXPECT_EQ(nation(2).brp_total, 0);
  EXPECT_EQ(britain_penalties, 3);
  EXPECT_EQ(screen.messages.back(), "Britain loses 25 BRPS because the Suez and Alexandria have fallen");
  EXPECT_EQ(screen.messages.size(), 2u);
}

// The first die rolls after seeding with the seed found.
std::uint32_t seed_for(const std::function<bool(int, int)>& want) {
  for (std::uint32_t s = 1; s < 1000; ++s) {
    seed_random(s);
    const int a = random_below(6) + 1;
    const int b = random_below(6) + 1;
    if (want(a, b)) {
      seed_random(s);
      return s;
    }
  }
  ADD_FAILURE() << "no seed";
  return 0;
}

TEST_F(Diplomacy, ParisNotRetakenMakesFranceFallAndVichyFrance) {
  for (bool free_french : {true, false}) {
    SCOPED_TRACE(free_french ? "colonies Free French" : "colonies Vichy");
    free_all_game_data();
    hex_map = {};
    load_hex_map();
    load_counters();
    load_scenario();
    cede_region();
    move_combat_work = {};
    falls.clear();
    turn_number = 5;
    // French counters at Vichy: five of one ground slot, one of another, an air unit and a
    // fleet; one in Lebanon-Syria.
    int five = -1;
    int one = -1;
    int air = -1;
    int fleet = -1;
    for (int s = 0; s < pool_slot_count; ++s) {
      const unit_node* u = nation(1).slots[static_cast<std::size_t>(s)];
      if (u == nullptr || (s >= 3 && s <= 12)) continue;
      if (u->kind == kind_ground && count_list(u) >= 6 && five < 0) {
        five = s;
      } else if (u->kind == kind_ground && one < 0) {
        one = s;
      }
    }
    for (int s = 0; s < pool_slot_count; ++s) {
      const unit_node* u = nation(1).slots[static_cast<std::size_t>(s)];
      if (u == nullptr) continue;
      if (u->kind == kind_air && air < 0) air = s;
      if (u->kind == kind_naval && fleet < 0) fleet = s;
    }
    ASSERT_GE(five, 0);
    ASSERT_GE(one, 0);
    ASSERT_GE(air, 0);
    ASSERT_GE(fleet, 0);
    const int air_factors = nation(1).slots[static_cast<std::size_t>(air)]->type_rec->factors;
    const int naval_factors = nation(1).slots[static_cast<std::size_t>(fleet)]->type_rec->factors;
    place_from_pool(1, five, 5, 12, 17);
    place_from_pool(1, one, 1, 12, 17);
    place_from_pool(1, air, 1, 12, 17);
    place_from_pool(1, fleet, 1, 12, 17);
    place_from_pool(1, five, 1, 36, 33);  // Damascus
    const std::array<unit_node*, pool_slot_count> french_pool = nation(1).slots;
    const int vichy_air = nation(40).air_left;
    const int vichy_naval = nation(40).naval_left;

    // The Axis takes Paris in its combat phase: France loses its capital.
    phasing_side = 2;
    move_combat_work.capital_taken[1] = 5;
    check_conquests();
    ASSERT_EQ(nation(1).status, status_capital_lost);
    ASSERT_EQ(nation(1).controller, 5);
    // The Allies do not retake it in theirs.
    move_combat_work = {};
    phasing_side = 1;
    if (free_french) {
      seed_for([](int a, int b) { return a % 2 == 1 && b % 2 == 1; });
    } else {
      seed_for([](int a, int b) { return a % 2 == 0 && b % 2 == 0; });
    }
    check_conquests();

    EXPECT_EQ(nation(1).status, status_conquered);
    EXPECT_EQ(nation(1).controller, 5);
    EXPECT_EQ(nation(1).setup_order, 4);
    EXPECT_EQ(falls, (std::vector<fall>{{1, 2, 0}}));
    // Vichy France with its territory.
    EXPECT_EQ(nation(40).setup_order, 6);
    EXPECT_EQ(nation(40).controller, 0);
    EXPECT_EQ(hex_owner(hex_map[12][17]), 40);
    EXPECT_EQ(controller_at(12, 17), 40);
    EXPECT_NE(hex_map[12][17].terrain & terrain_capital, 0u);
    int vichy_hexes = 0;
    for (auto& column : hex_map) {
      for (const hex_record& h : column) {
        if (hex_owner(h) != 40) continue;
        ++vichy_hexes;
        EXPECT_EQ(hex_controller(h), 40);
      }
    }
    EXPECT_GT(vichy_hexes, 1);
    EXPECT_EQ(hex_map[12][17].units, nullptr);  // its counters went into its pool
    // Half strength: a slot of five keeps two, a slot of one keeps one; the allowances
    // counted once and halved rounding up.
    EXPECT_EQ(count_list(nation(40).slots[static_cast<std::size_t>(five)]), 2);
    EXPECT_EQ(count_list(nation(40).slots[static_cast<std::size_t>(one)]), 1);
    EXPECT_EQ(nation(40).air_left, (vichy_air + air_factors + 1) / 2);
    EXPECT_EQ(nation(40).setup_air, nation(40).air_left);
    EXPECT_EQ(nation(40).naval_left, (vichy_naval + naval_factors + 1) / 2);
    // France's slots 3 to 12 now Vichy's, its counters Vichy with no hex.
    for (std::size_t s = 3; s <= 12; ++s) {
      EXPECT_EQ(nation(40).slots[s], french_pool[s]) << s;
      EXPECT_EQ(nation(1).slots[s], nullptr) << s;
    }
    for (const unit_node* head : nation(40).slots) {
      for (const unit_node* u = head; u != nullptr; u = u->next) {
        EXPECT_EQ(u->nationality, 40);
        EXPECT_EQ(u->nation, 40);
        EXPECT_EQ(u->col, 0);
        EXPECT_EQ(u->row, 0);
      }
    }
    EXPECT_EQ(france_fall_turns, 0);
    // The colonies.
    for (int colony : {33, 28, 37, 38}) {
      SCOPED_TRACE(colony);
      EXPECT_EQ(nation(colony).controller, free_french ? 2 : 40);
    }
    const unit_node* levant = hex_map[36][33].units;
    ASSERT_NE(levant, nullptr);
    EXPECT_EQ(controller_at(36, 33), free_french ? 2 : 40);
    EXPECT_EQ(levant->nationality, free_french ? 41 : 40);
    EXPECT_EQ(levant->nation, free_french ? 2 : 40);
    if (free_french) {
      EXPECT_EQ(nation(41).status, status_minor_ally);
      EXPECT_EQ(nation(41).controller, 2);
    } else {
      EXPECT_EQ(minor_protector[33], 40);
    }
    // France's home hexes went to the conqueror.
    EXPECT_EQ(controller_at(13, 14), 5);
  }
}

TEST_F(Diplomacy, PolandConqueredGoesToGermanyAndSplitsByTheRegionFlag) {
  turn_number = 2;
  phasing_side = 2;
  move_combat_work.capital_taken[15] = 5;
  check_conquests();
  EXPECT_EQ(nation(15).status, status_conquered);
  EXPECT_EQ(nation(15).controller, 5);
  EXPECT_EQ(nation(15).setup_order, 4);
  EXPECT_EQ(minor_protector[15], 5);
  EXPECT_EQ(falls, (std::vector<fall>{{15, 2, 0}}));
  int east = 0;
  int west = 0;
  for (auto& column : hex_map) {
    for (const hex_record& h : column) {
      if (hex_owner(h) != 15) continue;
      if ((hex_flags(h) & flag_region) != 0) {
        EXPECT_EQ(hex_controller(h), 39);
        ++east;
      } else {
        EXPECT_EQ(hex_controller(h), 5);
        ++west;
      }
    }
  }
  EXPECT_GT(east, 0);
  EXPECT_GT(west, 0);
}

TEST_F(Diplomacy, EastUralsHexIsTheFirstSovietEdgeHex) {
  int col = -1;
  int row = -1;
  for (auto& column : hex_map) {
    for (hex_record& h : column) {
      if (hex_controller(h) == 4) set_hex_controller(h, 42);
    }
  }
  EXPECT_EQ(find_east_urals_hex(col, row), 0);
  set_hex_controller(hex_map[50][6], 4);
  set_hex_controller(hex_map[50][5], 4);  // col 50 of an odd row is off the edge
  set_hex_controller(hex_map[49][9], 4);
  ASSERT_EQ(find_east_urals_hex(col, row), 1);
  EXPECT_EQ(col, 49);
  EXPECT_EQ(row, 9);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A port of the Mediterranean that Italy owns, given to Germany.
std::pair<int, int> german_med_port() {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 10; r < map_rows; ++r) {
      const hex_record& h = hex_map[c][r];
      if (hex_owner(h) == 6 && (h.terrain & terrain_port) != 0 && (water_fronts(h) & front_med) != 0 &&
          is_valid_hex(c, r) != 0) {
        set_hex_controller(hex_map[c][r], 5);
        return {c, r};
      }
    }
  }
  return {-1, -1};
}

int italian_naval_slot() {
  for (int s = 0; s < pool_slot_count; ++s) {
    const unit_node* u = nation_table[6].slots[static_cast<std::size_t>(s)];
    if (u != nullptr && u->kind == kind_naval) return s;
  }
  return -1;
}

std::vector<std::string> number_titles;

TEST_F(Diplomacy, SeizedItalianFleetsArePlacedInGermanPorts) {
  auto [pc, pr] = german_med_port();
  ASSERT_GE(pc, 0);
  number_titles.clear();
  play_ui.choose_number = [](const char* title, const char*, int maximum) {
    number_titles.emplace_back(title);
    return maximum;
  };
  phase = 7;
  step = 10;
  push_phase(phase_seized_fleet, 0);
  seized_sea_factors = {0, 0, 40};
  seized_factors_left = 3;
  // Not a German port: refused, the step goes on.
  click_place_seized_fleet(1, 13, 14, 1);
  ASSERT_EQ(screen.refusals.size(), 1u);
  EXPECT_EQ(screen.refusals[0], get_error_text(109));
  EXPECT_EQ(phase, phase_seized_fleet);
  // The largest Italian counter of at most 3 factors goes there under German control.
  const int slot = find_naval_substitute(6, 3);
  ASSERT_NE(slot, no_substitute);
  const unit_node* chosen = nation_table[6].slots[static_cast<std::size_t>(slot)];
  click_place_seized_fleet(1, pc, pr, 1);
  EXPECT_EQ(number_titles, std::vector<std::string>{"Axis Player May select up to 3 Factors to Place in Hex"});
  EXPECT_EQ(hex_map[pc][pr].units, chosen);
  EXPECT_EQ(chosen->nation, 5);
  EXPECT_EQ(seized_factors_left, 3 - chosen->type_rec->factors);
  if (seized_factors_left > 0) {
    EXPECT_EQ(phase, phase_seized_fleet);
    // Choosing nothing ends the seizure.
    play_ui.choose_number = [](const char*, const char*, int) { return 0; };
    click_place_seized_fleet(1, pc, pr, 1);
    EXPECT_EQ(screen.refusals.back(), get_error_text(108));
  }
  EXPECT_EQ(phase, 7);
  EXPECT_EQ(step, 10);
  EXPECT_EQ(quit_flag, 1);
  quit_flag = 0;
}

// Italy not retaken by the Axis: handed to Germany, and a computer-played Axis places the
// seized fleets itself, with no question and no nested step.
TEST_F(Diplomacy, AComputerAxisPlacesTheSeizedItalianFleetsItself) {
  auto [pc, pr] = german_med_port();
  ASSERT_GE(pc, 0);
  const int slot = italian_naval_slot();
  ASSERT_GE(slot, 0);
  place_from_pool(6, slot, 1, pc, pr);
  nation(6).status = status_capital_lost;
  nation(6).controller = 5;
  computer_sides = 2;
  phasing_side = 2;
  turn_number = 17;
  phase = 7;
  step = 20;
  seed_random(7);
  check_conquests();
  EXPECT_EQ(nation(6).status, status_conquered);
  EXPECT_EQ(nation(6).controller, 5);
  EXPECT_EQ(phase, 7);
  EXPECT_TRUE(screen.questions.empty());
  int placed = 0;
  for (const unit_node* u = hex_map[pc][pr].units; u != nullptr; u = u->next) {
    EXPECT_EQ(u->nationality, 6);
    EXPECT_EQ(u->nation, 5);
    placed += u->type_rec->factors;
  }
  EXPECT_GT(placed, 0);
  EXPECT_LE(placed, 8);  // at most the roll + 2
  EXPECT_EQ(seized_factors_left, 0);
  computer_sides = 0;
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Belgium conquered while British counters stand in it: each one claims the Belgian hexes of
// its supply path for Britain, each search on a clean map; the other hexes go to Germany.
TEST_F(Diplomacy, ACorridorClaimKeepsTheHexesOnTheClaimantsSupplyPath) {
  const int slot = [] {
    for (int s = 0; s < pool_slot_count; ++s) {
      const unit_node* u = nation_table[2].slots[static_cast<std::size_t>(s)];
      if (u != nullptr && u->kind == kind_ground && count_list(u) >= 2) return s;
    }
    return -1;
  }();
  ASSERT_GE(slot, 0);
  ASSERT_EQ(hex_owner(hex_map[14][11]), 7);
  ASSERT_EQ(hex_owner(hex_map[15][12]), 7);
  place_from_pool(2, slot, 1, 14, 11);
  place_from_pool(2, slot, 1, 15, 12);  // its path to Paris runs beside the first one's
  turn_number = 3;
  phasing_side = 2;
  conquer_country(7, 5, 0);
  for (auto [c, r] : {std::pair{14, 11}, {15, 12}}) {
    SCOPED_TRACE(testing::Message() << c << "," << r);
    EXPECT_EQ(controller_at(c, r), 2);
    EXPECT_NE(hex_flags(hex_map[c][r]) & flag_conquered, 0);  // kept for the rest of the turn
  }
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (hex_owner(hex_map[c][r]) != 7 || hex_map[c][r].units != nullptr) continue;
      EXPECT_EQ(controller_at(c, r), 5) << c << "," << r;
    }
  }
  EXPECT_EQ(barred_hexes, nullptr);
  EXPECT_EQ(path_hexes, nullptr);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// With Britain conquered the colonies that roll Free French go to the Free French; a French
// unit left outside joins the nearest Free French hex under the Free French's controller.
TEST_F(Diplomacy, StrayFrenchUnitsJoinTheNearestFreeFrenchHex) {
  cede_region();
  turn_number = 5;
  phasing_side = 1;
  nation(2).status = status_conquered;
  int slot = -1;
  for (int s = 0; s < pool_slot_count && slot < 0; ++s) {
    const unit_node* u = nation(1).slots[static_cast<std::size_t>(s)];
    if (u != nullptr && u->kind == kind_ground && count_list(u) >= 2) slot = s;
  }
  ASSERT_GE(slot, 0);
  place_from_pool(1, slot, 1, 36, 33);  // Damascus
  place_from_pool(1, slot, 1, 36, 36);  // Jerusalem, outside every French country
  unit_node* stray = hex_map[36][36].units;
  seed_for([](int a, int b) { return a % 2 == 1 && b % 2 == 1; });
  conquer_country(1, 5, 0);
  EXPECT_EQ(controller_at(36, 33), 41);
  // The colony itself stayed France's, so the conqueror takes it over with France's other dependants.
  EXPECT_EQ(nation(33).controller, 5);
  EXPECT_EQ(nation(41).status, status_minor_ally);
  EXPECT_EQ(nation(41).controller, 2);
  EXPECT_EQ(hex_map[36][36].units, nullptr);
  EXPECT_EQ(stray->nationality, 41);
  EXPECT_EQ(stray->nation, 2);
  bool found = false;
  for (int c = 0; c < map_cols && !found; ++c) {
    for (int r = 0; r < map_rows && !found; ++r) {
      for (const unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) {
        if (u != stray) continue;
        found = true;
        EXPECT_EQ(controller_at(c, r), 41);
      }
    }
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

unit_node* put_counter(int col, int row, int nationality, int kind = kind_ground) {
  static counter_type one{.factors = 1};
  unit_node* u = new_unit_node();
  u->kind = static_cast<std::uint8_t>(kind);
  u->nationality = u->nation = static_cast<std::uint8_t>(nationality);
  u->type_rec = &one;
  u->next = hex_map[col][row].units;
  hex_map[col][row].units = u;
  return u;
}

TEST_F(Diplomacy, ItalySurrendersOnlyWhenEveryConditionHolds) {
  const std::vector<std::pair<int, int>> southern = {{17, 29}, {18, 29}, {19, 29}, {18, 30}, {19, 30}, {20, 30}};
  const std::vector<std::pair<int, int>> central = {{15, 24}, {16, 24}, {14, 25}, {15, 25}, {15, 26}, {16, 26}};
  const std::vector<std::pair<int, int>> northern = {{15, 23}, {16, 22}};
  auto listed = [&](int c, int r) {
    for (const auto* list : {&southern, &central, &northern}) {
      for (auto h : *list) {
        if (h == std::pair{c, r}) return true;
      }
    }
    return false;
  };
  std::pair<int, int> landing{-1, -1};
  for (int c = 0; c < map_cols && landing.first < 0; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (hex_owner(hex_map[c][r]) == 6 && is_valid_hex(c, r) != 0 && !listed(c, r)) {
        landing = {c, r};
        break;
      }
    }
  }
  ASSERT_GE(landing.first, 0);
  auto hold = [](const std::vector<std::pair<int, int>>& hexes, int holder) {
    for (auto [c, r] : hexes) set_hex_controller(hex_map[c][r], holder);
  };
  struct surrender_case {
    const char* name;
    std::function<void()> setup;
    int result;
  };
  const std::vector<surrender_case> cases = {
      {"the south lost", [&] { hold(southern, 2); }, 1},
      {"the south held, the centre and north lost", [&] { hold(central, 2); hold(northern, 2); }, 1},
      {"the south and the north held", [&] { hold(central, 2); hold(northern, 6); }, 0},
      {"the south and the centre held", [&] { hold(northern, 2); }, 0},
      {"before turn 16", [&] { hold(southern, 2); turn_number = 15; }, 0},
      {"the landing hex not held", [&] { hold(southern, 2); hold({landing}, 6); }, 0},
      {"an Axis counter in Libya", [&] {
         hold(southern, 2);
         for (int c = 0; c < map_cols; ++c) {
           for (int r = 0; r < map_rows; ++r) {
             if (hex_owner(hex_map[c][r]) == 29 && hex_map[c][r].units == nullptr) {
               put_counter(c, r, 5);
               return;
             }
           }
         }
       }, 0},
      {"the Axis had the initiative", [&] { hold(southern, 2); initiative_side = 2; }, 0},
  };
  const auto start_map = hex_map;
  for (const surrender_case& c : cases) {
    SCOPED_TRACE(c.name);
    hex_map = start_map;
    turn_number = 16;
    initiative_side = 1;
    set_hex_controller(hex_map[landing.first][landing.second], 2);
    put_counter(landing.first, landing.second, 2);
    c.setup();
    EXPECT_EQ(italy_must_surrender(), c.result);
    for (auto& column : hex_map) {
      for (hex_record& h : column) free_unit_list(h.units);
    }
  }
  hex_map = start_map;
}

TEST_F(Diplomacy, AssociatedMinorsJoinTheFirstMajorThatEntersThem) {
  nation(9).setup_order = 5;   // Denmark, associated with the Allies
  nation(18).setup_order = 7;  // Sweden, with the Axis
  nation(15).setup_order = 5;  // Poland's counters are never looked at
  auto first_hex = [](int country) {
    for (int c = 0; c < map_cols; ++c) {
      for (int r = 0; r < map_rows; ++r) {
        if (hex_owner(hex_map[c][r]) == country && is_valid_hex(c, r) != 0) return std::pair{c, r};
      }
    }
    return std::pair{-1, -1};
  };
  auto [dc, dr] = first_hex(9);
  auto [sc, sr] = first_hex(18);
  auto [pc, pr] = first_hex(15);
  put_counter(dc, dr, 9);
  put_counter(dc, dr, 2, kind_airbase);  // passed over
  put_counter(dc, dr, 2);
  put_counter(sc, sr, 5);
  put_counter(pc, pr, 2);
  const int polish_controller = nation(15).controller;
  activate_associated_minors();
  EXPECT_EQ(nation(9).controller, 2);
  EXPECT_EQ(nation(9).status, status_intervened);
  EXPECT_EQ(nation(18).controller, 5);
  EXPECT_EQ(nation(15).controller, polish_controller);
  EXPECT_EQ(nation(15).setup_order, 5);
}

TEST_F(Diplomacy, SovietObjectivesGetNeutralGarrisons) {
  int objectives = 0;
  for (auto& column : hex_map) {
    for (const hex_record& h : column) {
      objectives += hex_controller(h) == 4 && (h.terrain & terrain_objective) != 0 ? 1 : 0;
    }
  }
  ASSERT_GT(objectives, 1);
  // One counter short: the last objective stays empty.
  unit_node*& slot = nation(4).slots[3];
  free_unit_list(slot);
  for (int i = 0; i < objectives - 1; ++i) {
    unit_node* u = new_unit_node();
    u->nationality = u->nation = 4;
    u->kind = kind_ground;
    u->next = slot;
    slot = u;
  }
  place_soviet_garrisons();
  EXPECT_EQ(slot, nullptr);
  int garrisoned = 0;
  for (auto& column : hex_map) {
    for (const hex_record& h : column) {
      if (h.units == nullptr) continue;
      EXPECT_EQ(h.units->nationality, 0);
      EXPECT_EQ(h.units->nation, 0);
      EXPECT_NE(h.terrain & terrain_objective, 0u);
      ++garrisoned;
    }
  }
  EXPECT_EQ(garrisoned, objectives - 1);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

int seizure_port_col = -1;
int seizure_port_row = -1;

// A human Axis is offered the seizure: the factors of the die roll + 2 (at most the seas'
// total), placed by clicks in the nested step, which ends when nothing is left.
TEST_F(Diplomacy, AHumanAxisPlacesTheSeizedFleetsInItsNestedStep) {
  auto [pc, pr] = german_med_port();
  ASSERT_GE(pc, 0);
  seizure_port_col = pc;
  seizure_port_row = pr;
  play_ui.choose_number = [](const char*, const char*, int maximum) { return maximum; };
  play_ui.run_event_loop = [] {
    for (int guard = 0; guard < 20 && phase == phase_seized_fleet; ++guard) {
      click_place_seized_fleet(1, seizure_port_col, seizure_port_row, 1);
    }
  };
  phase = 7;
  step = 20;
  seized_sea_factors = {0, 0, 4};
  seed_random(3);
  const int roll = random_below(6) + 1;
  seed_random(3);
  offer_fleet_seizure();
  const int seized = std::min(roll + 2, 4);
  ASSERT_FALSE(screen.messages.empty());
  EXPECT_EQ(screen.messages.front(), "The Axis Player seizes " + std::to_string(seized) + " factors of Italian Naval Units");
  EXPECT_NE(std::find(screen.prompts.begin(), screen.prompts.end(), get_mess_text(13)), screen.prompts.end());
  EXPECT_EQ(phase, 7);
  EXPECT_EQ(step, 20);
  EXPECT_EQ(quit_flag, 0);
  int placed = 0;
  for (const unit_node* u = hex_map[pc][pr].units; u != nullptr; u = u->next) placed += u->type_rec->factors;
  EXPECT_GT(placed, 0);
  EXPECT_LE(placed, seized);
  // Without an Axis port on the Mediterranean nothing is offered.
  screen = {};
  for (auto& column : hex_map) {
    for (hex_record& h : column) {
      if (get_side(hex_controller(h)) == 2) set_hex_controller(h, 2);
    }
  }
  offer_fleet_seizure();
  EXPECT_TRUE(screen.messages.empty());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Britain's fall: Gibraltar and Malta go to nobody, its other hexes to the conqueror, and the
// Allied anti-submarine factors shrink by the season while the United States stands aside.
TEST_F(Diplomacy, ConqueredBritainLosesItsFortressesAndItsEscorts) {
  struct season_case {
    int turn;
    int us_alignment;
    int asw_after;  // from 8
  };
  const season_case cases[] = {{4, 0, 2}, {5, 0, 4}, {6, 0, 6}, {7, 0, 8}, {4, 1, 8}};
  const auto start_map = hex_map;
  const auto start_nations = nation_table;
  for (const season_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "turn " << c.turn << ", US alignment " << c.us_alignment);
    hex_map = start_map;
    nation_table = start_nations;
    turn_number = c.turn;
    phasing_side = 1;
    nation(3).setup_order = static_cast<std::uint8_t>(c.us_alignment);
    sw_asw = 8;
    ASSERT_EQ(controller_at(4, 26), 2);
    ASSERT_EQ(controller_at(19, 32), 2);
    conquer_country(2, 5, 0);
    EXPECT_EQ(sw_asw, c.asw_after);
    EXPECT_EQ(controller_at(4, 26), 42);
    EXPECT_EQ(controller_at(19, 32), 42);
    EXPECT_EQ(controller_at(12, 10), 5);  // London
    EXPECT_EQ(nation(2).status, status_conquered);
    EXPECT_EQ(nation(2).brp_total, 0);
  }
  hex_map = start_map;
  nation_table = start_nations;
  sw_asw = 0;
}

}  // namespace
}  // namespace game
