// Queries shared by movement, redeployment and the Murmansk box: friendly hexes and the
// contents of a hex; and the BRP books.
#include <gtest/gtest.h>

#include <string>

#include "data/brp_books.h"
#include "data/memory.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data_fixture.h"

namespace game {
namespace {

using testing_support::data_test;

// Sets the relation in both nations' tables, so a query finds the same value whichever side it
// starts from; 0 clears it on both sides.
void relate(int a, int b, int relation) {
  nation_table[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(relation);
  nation_table[static_cast<std::size_t>(b)].relations[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(relation);
}

class SharedRules : public data_test {
 protected:
  // Nations 1 to 4 get setup order 1 and nations 5 and 6 get 2, with one alliance inside each
  // group and nation 5 at war with 2 and 4. The table rows below build on this state and change
  // just what their case needs.
  void SetUp() override {
    data_test::SetUp();
    hex_map = {};
    for (int n = 1; n <= 4; ++n) nation_table[static_cast<std::size_t>(n)].setup_order = 1;
    for (int n = 5; n <= 6; ++n) nation_table[static_cast<std::size_t>(n)].setup_order = 2;
    relate(2, 4, relation_allied);
    relate(5, 6, relation_allied);
    relate(2, 5, relation_at_war);
    relate(4, 5, relation_at_war);
  }
  static int friendly_to(int nation, int controller) {
    set_hex_controller(hex_map[10][10], controller);
    return is_friendly_hex(nation, 10, 10);
  }
};

TEST_F(SharedRules, FriendlyHexesByTheirController) {
  struct row {
    const char* name;
    int nation;
    int controller;
    void (*arrange)();
    int friendly;
  };
  const row rows[] = {
      {"its own", 2, 2, [] {}, 1},
      {"an ally's", 2, 4, [] {}, 1},
      {"an enemy's", 2, 5, [] {}, 0},
      {"an Axis minor ally at war with the U.S.S.R. alone", 5, 10,
       [] {
         // With the war between 4 and 5 cleared on the next line, nations 10 and 5 share no enemy,
         // so the answer is 0; the following row keeps that war and gets 1.
         relate(10, 4, relation_at_war);
         relate(5, 4, 0);
       },
       0},
      {"an Axis minor ally with Germany at war too", 5, 10, [] { relate(10, 4, relation_at_war); }, 1},
      {"Vichy France for Germany", 5, 40, [] {}, 1},
      {"Vichy France for Italy without the alliance, the U.S.S.R. conquered", 6, 40,
       [] {
         relate(5, 6, 0);
         nation_table[4].status = status_conquered;
       },
       0},
      {"Vichy France for Italy while the U.S.S.R. stands", 6, 40, [] { relate(5, 6, 0); }, 1},
      {"Germany for a conquered Italy", 6, 5,
       [] {
         relate(5, 6, 0);
         nation_table[6].status = status_conquered;
       },
       1},
      {"a minor associated with the Allies sharing an enemy", 2, 22,
       [] {
         nation_table[22].setup_order = 5;
         // Nation 5 is already at war with nation 2, so this gives 22 and 2 a common enemy; the
         // next row leaves it out and expects 0.
         relate(22, 5, relation_at_war);
       },
       1},
      {"the same minor without a common enemy", 2, 22, [] { nation_table[22].setup_order = 5; }, 0},
      {"an Axis minor sharing an enemy", 5, 23,
       [] {
         nation_table[23].setup_order = 7;
         relate(23, 2, relation_at_war);
       },
       1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Restores the starting relations before each row: the fourth row clears the war between 4 and
    // 5, which the fifth needs again.
    SetUp();
    r.arrange();
    EXPECT_EQ(friendly_to(r.nation, r.controller), r.friendly);
  }
}

TEST_F(SharedRules, ContentsOfAHex) {
  EXPECT_EQ(hex_has_naval_unit(3, 3), 0);
  EXPECT_EQ(hex_has_marked_unit(3, 3), 0);
  unit_node* fleet = new_record<unit_node>(12);
  fleet->kind = kind_naval;
  unit_node* ground = new_record<unit_node>(12);
  ground->kind = kind_ground;
  // The fleet is second in the list, so the queries must walk past the ground unit to find it.
  ground->next = fleet;
  hex_map[3][3].units = ground;
  EXPECT_EQ(hex_has_naval_unit(3, 3), 1);
  EXPECT_EQ(hex_has_marked_unit(3, 3), 0);
  fleet->selected = 1;
  EXPECT_EQ(hex_has_marked_unit(3, 3), 1);
  EXPECT_EQ(hex_has_naval_unit(-1, 3), 0);
}

TEST_F(SharedRules, TheBooksFollowEveryRecordedChange) {
  nation_table[2].brp_total = 50;
  nation_table[7].brp_total = 9;
  // The totals are set before the books open, since the later balance check measures recorded
  // changes from that starting point.
  open_brp_books();
  add_brps(2, -12, brp_cause::grant_out);
  add_brps(7, 5, brp_cause::grant_in);  // a minor: applied, not booked
  // The total is 50 - 12 = 38 here, so setting it to 40 books +2 under the editor cause.
  set_brps(2, 40, brp_cause::editor);
  std::string why;
  EXPECT_TRUE(brp_books_balance(why)) << why;
  EXPECT_EQ(nation_table[2].brp_total, 40);
  EXPECT_EQ(nation_table[7].brp_total, 14);
  EXPECT_EQ(booked_brps(2, brp_cause::grant_out), -12);
  EXPECT_EQ(booked_brps(2, brp_cause::editor), 2);
  // Lend-lease under way must be held by the granters.
  murmansk_grants = {5, 0};
  EXPECT_FALSE(brp_books_balance(why));
  nation_table[1].pending_grant = 5;
  EXPECT_TRUE(brp_books_balance(why)) << why;
  // A convoy must account for what it was charged.
  add_brps(2, -10, brp_cause::convoy_charged);
  add_brps(4, 6, brp_cause::convoy_arrived);
  // 6 arrived and 3 lost explain 9 of the 10 charged, so the closed convoy leaves the books one
  // short.
  note_convoy_loss(3);
  close_convoy_books();
  EXPECT_FALSE(brp_books_balance(why));
  EXPECT_NE(why.find("charged 10"), std::string::npos) << why;
  murmansk_grants = {0, 0};
}

}  // namespace
}  // namespace game
