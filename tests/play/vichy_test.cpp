// The offers to change Vichy France's side: their die modifier, when they are made, the
// computer's answer, and the rolls that succeed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "play/setup.h"
#include "play/vichy.h"
#include "play_fixture.h"

namespace game {
namespace {

using testing_support::play_test;
using testing_support::screen;

// These tests put a known position into the game's shared globals, call the Vichy modifier or the
// offer, and compare the outcome with a table. Both start from base(), whose position scores 0, so
// a case only has to state what it changes. The fixture's hooks write the computer's answer and
// the question shown into one list, which lets a test check their order as well as their presence.
// Rolls are made predictable by searching for a seed that gives the wanted first roll. Cases alter
// the map, nation table and turn globals in place, so base() has to run again before each one.
nation_record& nation(int n) { return nation_table[static_cast<std::size_t>(n)]; }

counter_type plain_type{};
counter_type airborne_type{.ground_class = class_airborne};

// Puts the new unit at the head of the hex's list, so hex_map[col][row].units is the latest unit
// placed. The type record is pointed to, not copied, which is why the two types above are globals
// that outlive the units.
unit_node* put_unit(int col, int row, int nationality, counter_type* type = &plain_type) {
  unit_node* u = new_unit_node();
  u->kind = kind_ground;
  u->nationality = u->nation = static_cast<std::uint8_t>(nationality);
  u->type_rec = type;
  u->next = hex_map[col][row].units;
  hex_map[col][row].units = u;
  return u;
}

// Scans column by column and returns the first hex the country owns, or {-1, -1} if it owns none.
// Callers here index the map with the result at once, so the country must own a hex on the loaded
// map.
std::pair<int, int> hex_of(int country) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (hex_owner(hex_map[c][r]) == country) return {c, r};
    }
  }
  return {-1, -1};
}

std::vector<std::string> calls;  // computer answers and questions, in order

class Vichy : public play_test {
 protected:
  void SetUp() override {
    play_test::SetUp();
    calls.clear();
    // Posting the computer's key does not answer the question in these tests: the hook below
    // returns screen.answer_yes whatever was posted. A "computer Yes" case can therefore still end
    // with nothing paid.
    play_hooks.post_yes_no_key = [](int yes) { calls.push_back(yes != 0 ? "computer Yes" : "computer No"); };
    play_ui.ask_yes_no = [](const char* q) {
      calls.emplace_back(q);
      screen.questions.emplace_back(q);
      return screen.answer_yes;
    };
    load_hex_map();
    load_nation_names();
    base();
  }
  void TearDown() override {
    vichy_state = 0;
    play_test::TearDown();
  }

  // France fallen, Vichy France neutral and holding its capital, an Italian unit in Libya:
  // the modifier is 0.
  static void base() {
    // The old data is freed before the map is overwritten, because clearing the map also wipes the
    // list heads through which its units are reached.
    free_all_game_data();
    hex_map = {};
    load_hex_map();
    build_nation_table();
    for (int n : {2, 4}) nation(n).setup_order = 1;
    for (int n : {5, 6}) nation(n).setup_order = 2;
    nation(1).setup_order = 4;
    nation(1).status = status_conquered;
    nation(1).controller = 5;
    nation(40).setup_order = 6;
    // With 20 BRPs each, either side can pay the price of 5, which leaves the 15 that the roll
    // test expects.
    for (int n : {2, 5}) nation(n).brp_total = 20;
    set_hex_owner(hex_map[12][17], 40);
    set_hex_controller(hex_map[12][17], 40);
    hex_map[12][17].terrain |= terrain_capital;
    auto [c, r] = hex_of(29);
    put_unit(c, r, 6);
    vichy_state = 0;
    computer_sides = 0;
  }
};

TEST_F(Vichy, DieModifierAddsItsTerms) {
  struct term_case {
    const char* name;
    std::function<void()> setup;
    int modifier;
  };
  auto war = [](int a, int b) {
    nation(a).relations[static_cast<std::size_t>(b)] = relation_at_war;
    nation(b).relations[static_cast<std::size_t>(a)] = relation_at_war;
  };
  // Since the base scores 0, each number is the value of one term alone. The unit cases share a
  // column: a British unit at row 15, two rows from the Vichy capital, gives -1, an airborne one
  // in the same hex gives 0, and one at row 10 gives 0.
  const std::vector<term_case> cases = {
      {"the base", [] {}, 0},
      {"Malta lost", [] { set_hex_controller(hex_map[19][32], 5); }, 1},
      {"Alexandria lost", [] { set_hex_controller(hex_map[31][37], 6); }, 2},
      {"Suez lost", [] { set_hex_controller(hex_map[33][38], 6); }, 2},
      {"Gibraltar lost", [] { set_hex_controller(hex_map[4][26], 5); }, 2},
      {"Spain Allied", [] { nation(17).setup_order = 5; }, -2},
      {"United States at war with Germany", [war] { war(3, 5); }, -1},
      {"the colonies Allied",
       [] {
         for (int c : {28, 33, 37, 38}) nation(c).controller = 2;
       },
       -1},
      {"no Axis unit in North Africa",
       [] {
         // Turns the unit placed by base() British instead of removing it. This relies on base()
         // having just run, since the head of that hex's list is used without a null check.
         auto [c, r] = hex_of(29);
         hex_map[c][r].units->nationality = hex_map[c][r].units->nation = 2;
       },
       -1},
      {"a British unit near Vichy", [] { put_unit(12, 15, 2); }, -1},
      {"a British airborne unit near Vichy", [] { put_unit(12, 15, 2, &airborne_type); }, 0},
      {"a British unit in Britain", [] { put_unit(12, 10, 2); }, 0},
      {"Britain at war with Vichy France", [war] { war(2, 40); }, 2},
      {"the United States at war with Vichy France", [war] { war(3, 40); }, 2},
  };
  for (const term_case& c : cases) {
    SCOPED_TRACE(c.name);
    base();
    c.setup();
    EXPECT_EQ(vichy_die_modifier(), c.modifier);
  }
}

// The seed whose first roll is `roll`.
void seed_first_roll(int roll) {
  // Tries seeds from 1 to 999. The trial draw uses up the roll, so the generator is seeded again
  // with the same value before returning, and the next random_below(6) + 1 gives the wanted
  // number.
  for (std::uint32_t s = 1; s < 1000; ++s) {
    seed_random(s);
    if (random_below(6) + 1 == roll) {
      seed_random(s);
      return;
    }
  }
  FAIL() << "no seed";
}

// The price is charged for the attempt, not for success: each side drops from 20 to 15 BRPs on all
// six rolls. The number in brackets in the question is the die modifier.
TEST_F(Vichy, WithModifierZeroOnlyASixActivatesAndOnlyAOneDeactivates) {
  for (int roll = 1; roll <= 6; ++roll) {
    SCOPED_TRACE(roll);
    // Germany.
    base();
    phasing_side = 2;
    france_fall_turns = 1;
    screen = {};
    screen.answer_yes = true;
    // Seeding comes last before the offer, because a draw made in between would use up the chosen
    // roll.
    seed_first_roll(roll);
    offer_vichy_change();
    ASSERT_EQ(screen.questions, std::vector<std::string>{"Does Germany wish to attempt Vichy Activation( 0) for 5 BRPS?"});
    EXPECT_EQ(nation(5).brp_total, 15);
    EXPECT_EQ(vichy_state, roll == 6 ? 2 : 0);
    EXPECT_EQ(nation(40).status, roll == 6 ? status_minor_ally : status_normal);
    EXPECT_EQ(screen.messages.back(),
              roll == 6 ? "Vichy France is activated as a Minor-Ally of Germany" : "Vichy Activation Failed");

    // Britain.
    base();
    phasing_side = 1;
    france_fall_turns = 2;
    screen = {};
    screen.answer_yes = true;
    seed_first_roll(roll);
    offer_vichy_change();
    ASSERT_EQ(screen.questions,
              std::vector<std::string>{"Does Britain wish to attempt Vichy Deactivation( 0) for 5 BRPS?"});
    EXPECT_EQ(nation(2).brp_total, 15);
    EXPECT_EQ(vichy_state, roll == 1 ? 1 : 0);
    EXPECT_EQ(screen.messages.back(), roll == 1 ? "Vichy France Deactivated" : "Vichy Deactivation Failed");
    if (roll == 1) {
      // Vichy's home hexes are French under Germany; its capital is gone.
      EXPECT_EQ(hex_owner(hex_map[12][17]), 1);
      EXPECT_EQ(hex_controller(hex_map[12][17]), 5);
      EXPECT_EQ(hex_map[12][17].terrain & terrain_capital, 0u);
    }
  }
}

TEST_F(Vichy, OffersWaitForTheirTurnsAndTheComputerAnswersFirst) {
  struct offer_case {
    const char* name;
    int phasing;
    int fall_turns;
    std::function<void()> setup;
    std::vector<std::string> calls;
  };
  const std::string german = "Does Germany wish to attempt Vichy Activation( 0) for 5 BRPS?";
  const std::string british = "Does Britain wish to attempt Vichy Deactivation( 0) for 5 BRPS?";
  // Germany is asked from one turn after the fall and Britain from two, so the cases sit on both
  // sides of those limits. An empty list means that neither a computer answer nor a question
  // appeared.
  const std::vector<offer_case> cases = {
      {"no German offer in the turn of the fall", 2, 0, [] {}, {}},
      {"Britain waits two turns", 1, 1, [] {}, {}},
      {"Germany without 5 BRPs", 2, 1, [] { nation(5).brp_total = 4; }, {}},
      {"after an activation Britain is asked", 2, 3, [] { vichy_state = 2; }, {british}},
      {"no British offer without the Vichy capital", 1, 2,
       [] { hex_map[12][17].terrain &= ~terrain_capital; }, {}},
      {"the computer Axis declines at 0", 2, 1, [] { computer_sides = 2; }, {"computer No", german}},
      {"the computer Allies decline at 0", 1, 2, [] { computer_sides = 1; }, {"computer No", british}},
      {"the computer Allies try below -1", 1, 2,
       [] {
         computer_sides = 1;
         // This alone lowers the modifier from 0 to -2, enough for the computer Allies to answer
         // Yes where they declined at 0.
         nation(17).setup_order = 5;
       },
       {"computer Yes", "Does Britain wish to attempt Vichy Deactivation( -2) for 5 BRPS?"}},
  };
  for (const offer_case& c : cases) {
    SCOPED_TRACE(c.name);
    base();
    phasing_side = c.phasing;
    france_fall_turns = static_cast<std::uint8_t>(c.fall_turns);
    c.setup();
    // Taken after the setup, since one case cuts Germany to 4 BRPs; its sum is then 24 both before
    // and after the offer.
    const int brps = nation(2).brp_total + nation(5).brp_total;
    calls.clear();
    screen = {};
    offer_vichy_change();
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(nation(2).brp_total + nation(5).brp_total, brps);  // answered No: nothing paid
  }
}

}  // namespace
}  // namespace game
