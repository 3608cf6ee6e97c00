// Sea-zone totals and naval path moves on small maps built by the test.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "ai/operations/naval_paths.h"
#include "ai/operations/ops_fixture.h"
#include "ai/operations/sea_zones.h"
#include "data/hex_map.h"

namespace game::testing_support {
namespace {

// Runs the sea-zone counts, the naval path finder and the path poster on ocean hexes that each
// test writes bit by bit. Hexes come from sea and counters from fleet, after which a test calls
// the code and compares the shared state it leaves: the zone totals or the event queue. In the
// path test a hook logs the clicks that are carried out during the call, while clicks that wait
// stay queued, so the two kinds can be told apart. The cases of a table share one map, so the
// state must be cleaned before each case is built.
constexpr int west = 1, east = 2, med = 4, passage = 8;

// Direction d, from 1 to 6, becomes bit d - 1, so {2, 5} gives 2 + 16 = 18. A direction of 0 would
// shift by a negative count, so it must not be passed.
int side_bits(std::initializer_list<int> dirs) {
  int bits = 0;
  for (int d : dirs) bits |= 1 << (d - 1);
  return bits;
}

// A sea hex: its water fronts, its first and second ocean hexside sets, its owner.
void sea(int col, int row, int fronts, std::initializer_list<int> first,
         std::initializer_list<int> second = {}, int owner = 0) {
  hex_record& hex = hex_map[col][row];
  hex.terrain = static_cast<std::uint32_t>(landform_ocean) << 28;
  // Owner sits in the low bits, the first hexside set in bits 16 to 21, the second in 22 to 27 and
  // the fronts in 28 to 31. The whole word is replaced, so a second call for the same hex drops
  // what the first one wrote.
  hex.control = static_cast<std::uint32_t>(owner) |
                (static_cast<std::uint32_t>(side_bits(first)) << 16) |
                (static_cast<std::uint32_t>(side_bits(second)) << 22) |
                (static_cast<std::uint32_t>(fronts) << 28);
}

class sea_test : public ops_test {
 protected:
  void SetUp() override {
    ops_test::SetUp();
    // The path test replaces the click hook with its own, so the table is kept here and put back
    // before the base class tears down.
    saved_ui = ui_hooks;
  }
  void TearDown() override {
    ui_hooks = saved_ui;
    ops_test::TearDown();
  }
  ui_hook_table saved_ui{};

  static void fleet(int col, int row, int nationality, int factors) {
    // Counters keep a plain pointer to their type. Holding each type through a unique_ptr keeps
    // its address fixed when the vector grows, and the static vector keeps it alive after the call
    // returns.
    static std::vector<std::unique_ptr<counter_type>> types;
    types.push_back(std::make_unique<counter_type>());
    types.back()->factors = static_cast<std::int16_t>(factors);
    unit_node* u = new_unit_node();
    u->kind = kind_naval;
    u->nationality = u->nation = static_cast<std::uint8_t>(nationality);
    u->type_rec = types.back().get();
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
  }
};

TEST_F(sea_test, SeaZoneTotalsCountEachFleetInEachOfItsHexsClasses) {
  // Alignments: France, Britain and the Soviet Union Allied; Germany and Italy Axis.
  for (int n : {1, 2, 4}) nation_table[static_cast<std::size_t>(n)].setup_order = 1;
  for (int n : {5, 6}) nation_table[static_cast<std::size_t>(n)].setup_order = 2;
  struct zone_case {
    const char* name;
    int fronts;
    int nationality;
    int italy_relation;  // Italy's relation toward Germany
    int ussr_declares;
    std::array<int, 8> expected;
  };
  // Each row puts one nine-factor fleet on one hex. A hex on two waters counts it in full twice:
  // west and med give a nation 2 fleet 9 in entries 2 and 3. East together with the passage gives
  // a nation 1 fleet only entry 1.
  for (const zone_case& c : std::vector<zone_case>{
           {"west and mediterranean", west | med, 2, 2, 0, {0, 0, 9, 9, 0, 0, 0, 0}},
           {"east", east, 5, 2, 0, {0, 0, 0, 0, 9, 0, 0, 0}},
           {"east with the passage", east | passage, 1, 2, 0, {0, 9, 0, 0, 0, 0, 0, 0}},
           {"italy allied with germany", med, 6, 2, 0, {0, 0, 0, 0, 0, 0, 0, 9}},
           {"italy not allied with germany", med, 6, 1, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
           {"a soviet fleet before the soviets may declare", east, 4, 2, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
           {"a soviet fleet once they may", east, 4, 2, 1, {9, 0, 0, 0, 0, 0, 0, 0}},
           {"a land hex", 0, 2, 2, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
       }) {
    SCOPED_TRACE(c.name);
    // The expected totals hold a single fleet, so the one from the row before must be gone. The
    // alignments are set after the cleaning for the same reason of order.
    clean_state();
    for (int n : {1, 2, 4}) nation_table[static_cast<std::size_t>(n)].setup_order = 1;
    for (int n : {5, 6}) nation_table[static_cast<std::size_t>(n)].setup_order = 2;
    // The relation shares its byte with another bit: 2 is stored as 0x12 and 1 as 0x11. The rows
    // expect the first to count as allied although the byte is not a plain 2.
    nation_table[6].relations[5] = static_cast<std::uint8_t>(0x10 | c.italy_relation);
    ussr_may_declare = c.ussr_declares;
    sea(12, 20, c.fronts, {});
    fleet(12, 20, c.nationality, 9);
    // Starting from -1 shows that the count writes every entry, including those whose total is
    // zero.
    sea_zone_factors.fill(-1);
    count_sea_zone_factors();
    EXPECT_EQ(sea_zone_factors, c.expected);
  }
  ussr_may_declare = 0;
  // A side's count leaves the other side's entries alone.
  sea_zone_factors.fill(7);
  // The last row left a hex with no water fronts, so side 1 has nothing to add up. Its entries 0
  // to 3 fall from 7 to 0, while 4 to 7 must keep their 7.
  count_side_sea_zone_factors(1);
  EXPECT_EQ(sea_zone_factors, (std::array<int, 8>{0, 0, 0, 0, 7, 7, 7, 7}));
}

// What the loop carried out of the posted clicks while a path was being posted.
std::vector<std::string> carried_out;

TEST_F(sea_test, PathsArePostedOneHexAStep) {
  // The lambda captures nothing and therefore logs to a variable at namespace scope. Only clicks
  // dispatched during the call arrive here.
  ui_hooks.dispatch_hex_click = [](int, int col, int row, int) {
    carried_out.push_back("hex " + std::to_string(col) + "," + std::to_string(row));
  };
  struct path_case {
    const char* name;
    void (*build)();
    std::array<int, 4> move;  // from col, row to col, row
    int result;
    std::vector<std::string> carried;  // before the search
    std::vector<std::string> posted;
  };
  const std::vector<path_case> cases{
      {"same hex",
       [] { sea(20, 10, west, {2, 5}); },
       {20, 10, 20, 10}, 0, {}, {}},
      {"waters that do not meet",
       [] {
         // The facing hexsides 2 and 5 are both open, so the different water fronts are all that
         // keeps these two hexes apart.
         sea(20, 10, west, {2});
         sea(21, 10, east | passage, {5});
       },
       {20, 10, 21, 10}, 0, {}, {}},
      {"straight along a row (a tie of the two searches goes forward)",
       [] {
         // Side 2 leads one column up and side 5 one column down, so either search finds the row.
         // The start hex is not posted: four hexes give three clicks.
         for (int c = 20; c <= 23; ++c) sea(c, 10, west, {2, 5});
       },
       {20, 10, 23, 10}, 1, {}, {"hex 21,10", "hex 22,10", "hex 23,10"}},
      {"a tie of two different paths posts the forward one",
       [] {
         // Forward from (20,10) by (20,11); backward from (20,12), which leaves only
         // north-west, by (19,11).
         sea(20, 10, west, {3, 4});
         sea(20, 11, west, {4});
         // Hexsides are opened one way only. Forward, this hex is a dead end because it leads just
         // back to (20,10); backward it is the middle of the route from (20,12). Both routes take
         // two steps, which makes the tie.
         sea(19, 11, west, {1});
         sea(20, 12, west, {6});
       },
       {20, 10, 20, 12}, 1, {}, {"hex 20,11", "hex 20,12"}},
      {"the shorter backward path is posted from its far end",
       [] {
         // Forward only the long way by (21,10), (21,11) and (21,12) leaves (20,10);
         // backward the search goes straight by (19,11).
         sea(20, 10, west, {2});
         // The forward route needs four steps against two for the backward one. The backward route
         // is found from the target, so it has to be turned round: (19,11) is posted before
         // (20,12).
         sea(21, 10, west, {3});
         sea(21, 11, west, {4});
         sea(21, 12, west, {5});
         sea(20, 12, west, {6});
         sea(19, 11, west, {1});
       },
       {20, 10, 20, 12}, 1, {}, {"hex 19,11", "hex 20,12"}},
      {"a first step across the second ocean set is refused",
       [] {
         // Side 2 of the start is open only in the second set. The way back from (22,10) uses
         // first-set sides throughout, and the move is still refused, so the start's own side
         // decides.
         sea(20, 10, west, {5}, {2});
         sea(21, 10, west, {2, 5});
         sea(22, 10, west, {5});
       },
       {20, 10, 22, 10}, 0, {}, {}},
      {"except from (18,9)",
       [] {
         sea(18, 9, west, {5}, {2});
         sea(19, 9, west, {2, 5});
         sea(20, 9, west, {5});
       },
       {18, 9, 20, 9}, 1, {}, {"hex 19,9", "hex 20,9"}},
      {"a start in the US Box goes to (3,11) at once",
       [] {
         // The box hex has no open hexsides, so no search could leave it. The click on (3,11) is
         // carried out during the call, and only the steps after it are queued.
         sea(1, 5, west, {}, {}, 3);
         for (int c = 3; c <= 5; ++c) sea(c, 11, west, {2, 5});
       },
       {1, 5, 5, 11}, 1, {"hex 3,11"}, {"hex 4,11", "hex 5,11"}},
      {"a target in the US Box ends at (3,11) and a click in the box",
       [] {
         sea(1, 5, west, {}, {}, 3);
         for (int c = 3; c <= 5; ++c) sea(c, 11, west, {2, 5});
       },
       {5, 11, 1, 5}, 1, {}, {"hex 4,11", "hex 3,11", "hex 0,1"}},
  };
  for (const path_case& c : cases) {
    SCOPED_TRACE(c.name);
    clean_state();
    clear_event_queue();
    carried_out.clear();
    c.build();
    EXPECT_EQ(post_naval_path_clicks(2, c.move[0], c.move[1], c.move[2], c.move[3]), c.result);
    EXPECT_EQ(carried_out, c.carried);
    EXPECT_EQ(queued_events(), c.posted);
    // Driven mode must be off again after every case, including the one that dispatches a click at
    // once.
    EXPECT_EQ(ai_driven, 0);
  }
}

TEST_F(sea_test, ADeadEndFirstBranchDoesNotLeadThePathBackThroughItsStart) {
  // From S (20,10) the nearest step (21,10) is a dead end next to the target (22,10); the
  // way round goes by (20,11) and (21,11).
  sea(20, 10, west, {2, 3});
  // Only side 5, back to the start, is open here. The target is the next hex along the row but
  // cannot be entered from this one.
  sea(21, 10, west, {5});
  sea(20, 11, west, {2, 6});
  sea(21, 11, west, {1, 5});
  sea(22, 10, west, {4});
  std::array<int, 200> cols{}, rows{};
  int count = 0;
  // The finder's own list begins with the start hex, so three steps give a count of 4, unlike the
  // posted clicks. A failure has to stop the test here, since the arrays are read next.
  ASSERT_EQ(find_naval_path(2, 20, 10, 22, 10, cols.data(), rows.data(), count, 0), 1);
  std::vector<std::string> path;
  for (int i = 0; i < count; ++i) path.push_back(std::to_string(cols[i]) + "," + std::to_string(rows[i]));
  EXPECT_EQ(path, (std::vector<std::string>{"20,10", "20,11", "21,11", "22,10"}));
}

}  // namespace
}  // namespace game::testing_support
