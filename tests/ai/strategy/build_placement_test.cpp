// The placement of built counters: the eligibility tests of a hex, the hex choice by kind,
// the order of sizes, and placement steps that end when the rules refuse every pick.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai/operations/ops_fixture.h"
#include "ai/strategy/build_placement.h"
#include "ai/strategy/state.h"
#include "data/geometry.h"
#include "data/memory.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/state.h"
#include "play/phases.h"
#include "play/state.h"
#include "ui/hooks.h"

namespace game {
namespace {

using testing_support::ops_test;
using testing_support::queued_events;

// Tests placement from the bottom up: whether one hex may take a counter, which hex is chosen from
// the lists, which counter goes first, and a nation's whole placement step. The base board is a
// block of German fortress hexes with city and port, where an ordinary build fits, so a case needs
// to spoil just one thing. Counters to be placed wait in the nation's slots with a goal mark for
// their side. What the placer does is read from queued events, from a hook that notes its picks,
// or from the pool left over.
class BuildPlacement : public ops_test {
 public:
  void SetUp() override {
    ops_test::SetUp();
    base();
  }
  // Kept apart from SetUp because the eligibility loop wipes the state and builds this board again
  // for each row.
  void base() {
    turn_number = 5;
    phasing_side = 2;
    for (int n : {1, 2, 3, 4, 41}) nation(n).setup_order = 1;
    for (int n : {5, 6, 40}) nation(n).setup_order = 2;
    nation(8).setup_order = 7;
    // This war makes a hex held by France an enemy hex for Germany, which the air test depends on.
    at_war(1, 5);
    // A block of fortress cities and ports, in supply and out of any zone of control.
    for (int c = 5; c <= 45; ++c) {
      for (int r = 2; r <= 36; ++r) own(c, r, 5);
    }
  }
  static nation_record& nation(int n) { return nation_table[static_cast<std::size_t>(n)]; }
  static hex_record& hex(int c, int r) { return hex_map[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]; }
  static void at_war(int a, int b) {
    nation(a).relations[static_cast<std::size_t>(b)] = 1;
    nation(b).relations[static_cast<std::size_t>(a)] = 1;
  }
  static void own(int c, int r, int n) {
    hex_record& h = hex(c, r);
    set_hex_owner(h, n);
    set_hex_controller(h, n);
    // A hex whose start_control names another nation counts as taken this turn and accepts no
    // build, so it must follow the new owner.
    h.start_control = static_cast<std::uint32_t>(n);
    set_hex_landform(h, landform_fortress);
    h.terrain |= 0x3F | terrain_city | terrain_port;
  }
  // One type record for each combination of kind, class and factors, owned by the fixture;
  // counters made with the same three values share it. The sizes limit a test to kinds below 5 and
  // to classes and factors below 10.
  counter_type types[5][10][10];
  unit_node* make(int kind, int cls, int factors, int n) {
    counter_type& t = types[kind][cls][factors];
    t.factors = static_cast<std::int16_t>(factors);
    t.ground_class = static_cast<std::int16_t>(cls);
    unit_node* u = new_record<unit_node>(12);
    u->kind = static_cast<std::uint8_t>(kind);
    u->nationality = static_cast<std::uint8_t>(n);
    u->nation = u->nationality;
    u->type_rec = &t;
    return u;
  }
  void put(int c, int r, int kind, int cls, int factors, int n) {
    unit_node* u = make(kind, cls, factors, n);
    u->next = hex(c, r).units;
    hex(c, r).units = u;
  }
  // The slot number is stored twice, as the list that holds the counter and in its type field, and
  // the two must agree. The goal goes into the mark of the given side alone.
  unit_node* pool(int n, int slot, int kind, int cls, int factors, int goal, int side) {
    unit_node* u = make(kind, cls, factors, n);
    u->type = static_cast<std::uint8_t>(slot);
    (side == 2 ? u->axis_goal : u->allied_goal) = static_cast<std::int16_t>(goal);
    u->next = nation(n).slots[static_cast<std::size_t>(slot)];
    nation(n).slots[static_cast<std::size_t>(slot)] = u;
    return u;
  }
  // Walks every slot of the nation, so that a counter which left the pool shows as a lower count.
  static int pool_count(int n) {
    int count = 0;
    for (const unit_node* head : nation(n).slots) {
      for (const unit_node* u = head; u != nullptr; u = u->next) ++count;
    }
    return count;
  }
  // The minimum-defence list of one area: the given hexes; every other area empty.
  static void area_hexes(int area, const std::vector<std::pair<int, int>>& hexes) {
    std::size_t i = 0;
    for (int a = 1; a <= 42; ++a) {
      if (a == area) {
        for (const auto& [c, r] : hexes) {
          mops_cols[i] = static_cast<std::uint8_t>(c);
          mops_rows[i++] = static_cast<std::uint8_t>(r);
        }
      }
      mops_cols[i] = hex_list_end;
      mops_rows[i++] = hex_list_end;
    }
  }
};

// Each row breaks exactly one test of the base hex (20,10), or shows the same hex passing.
TEST_F(BuildPlacement, EligibilityTestsOneHexEach) {
  struct row {
    std::string what;
    int nation, side, kind, cls, phasing, turn, col, row;
    std::function<void(BuildPlacement&)> setup;
    int expected;
  };
  const auto none = [](BuildPlacement&) {};
  // The kind in a row is the purpose of the build, not the kind of a counter: 1 attack, 2 an empty
  // hex, 4 air, 5 fleet, 6 airborne, 7 defence and 8 replacement. Several rows come in pairs that
  // differ in one value, such as the turn or the phasing side, to show which one decides.
  const std::vector<row> rows = {
      {"a fit hex", 5, 2, 1, 1, 2, 5, 20, 10, none, 1},
      {"another nation's hex", 5, 2, 1, 1, 2, 5, 20, 10, [](BuildPlacement&) { own(20, 10, 6); }, 0},
      {"the Free French in a British hex", 41, 1, 1, 1, 1, 5, 20, 10, [](BuildPlacement&) { own(20, 10, 2); }, 1},
      {"Malta", 2, 1, 1, 1, 1, 5, 19, 32, [](BuildPlacement&) { own(19, 32, 2); }, 0},
      {"a controller other than the owner", 5, 2, 1, 1, 2, 5, 20, 10,
       [](BuildPlacement&) { set_hex_controller(hex(20, 10), 6); }, 0},
      {"a minor's alignment", 8, 2, 1, 1, 2, 5, 20, 10, [](BuildPlacement&) { own(20, 10, 8); }, 0},
      {"taken this turn", 5, 2, 1, 1, 2, 5, 20, 10, [](BuildPlacement&) { hex(20, 10).start_control = 1; }, 0},
      {"out of supply", 5, 2, 1, 1, 2, 5, 20, 10,
       [](BuildPlacement&) {
         // The hex loses its fortress and all six neighbours become impassable, which cuts it off.
         // step_hex moves c and r in place, so both start again from (20,10) for each direction.
         set_hex_landform(hex(20, 10), landform_clear);
         for (int d = 1; d <= 6; ++d) {
           int c = 20;
           int r = 10;
           step_hex(c, r, d);
           set_hex_landform(hex(c, r), landform_impassable);
         }
       },
       0},
      {"no ground stacking room", 5, 2, 1, 1, 2, 5, 20, 10,
       [](BuildPlacement& t) {
         // Two ground counters fill the hex. One leaves room for a second, as the attack kind row
         // below shows.
         t.put(20, 10, kind_ground, class_infantry, 1, 5);
         t.put(20, 10, kind_ground, class_infantry, 1, 5);
       },
       0},
      {"an interior hex with a unit, defence kind", 5, 2, 7, 1, 2, 5, 20, 10,
       [](BuildPlacement& t) { t.put(20, 10, kind_ground, class_infantry, 1, 5); }, 0},
      {"an interior hex with a unit, attack kind", 5, 2, 1, 1, 2, 5, 20, 10,
       [](BuildPlacement& t) { t.put(20, 10, kind_ground, class_infantry, 1, 5); }, 1},
      {"a Soviet hex with a unit before turn 20", 4, 1, 1, 1, 1, 10, 20, 10,
       [](BuildPlacement& t) {
         // This row and the next have the same hex, holder and unit; the turn, 10 against 20, is
         // all that separates refusal from acceptance.
         own(20, 10, 4);
         t.put(20, 10, kind_ground, class_infantry, 1, 4);
       },
       0},
      {"a Soviet hex with a unit from turn 20", 4, 1, 1, 1, 1, 20, 20, 10,
       [](BuildPlacement& t) {
         own(20, 10, 4);
         t.put(20, 10, kind_ground, class_infantry, 1, 4);
       },
       1},
      {"(13,12) held while the Allies phase", 2, 1, 1, 1, 1, 5, 13, 12,
       [](BuildPlacement& t) {
         own(13, 12, 2);
         t.put(13, 12, kind_ground, class_infantry, 1, 2);
       },
       0},
      {"(13,12) held while the Axis phases", 2, 1, 1, 1, 2, 5, 13, 12,
       [](BuildPlacement& t) {
         own(13, 12, 2);
         t.put(13, 12, kind_ground, class_infantry, 1, 2);
       },
       1},
      {"France at (13,13) on turn 2 with no enemy beside it", 1, 1, 1, 1, 1, 2, 13, 13,
       [](BuildPlacement&) { own(13, 13, 1); }, 0},
      {"an empty-hex kind on a held hex", 5, 2, 2, 3, 2, 5, 20, 10,
       [](BuildPlacement& t) { t.put(20, 10, kind_ground, class_infantry, 1, 5); }, 0},
      {"air without a city, port or airbase", 5, 2, 4, 0, 2, 5, 20, 10,
       [](BuildPlacement&) { hex(20, 10).terrain &= ~(terrain_city | terrain_port); }, 0},
      {"air at an airbase", 5, 2, 4, 0, 2, 5, 20, 10,
       [](BuildPlacement& t) {
         // City and port are removed so that the airbase is the sole reason to accept the hex. It
         // belongs to nation 6, so Germany may use the base of another nation on its side.
         hex(20, 10).terrain &= ~(terrain_city | terrain_port);
         t.put(20, 10, kind_airbase, 0, 0, 6);
       },
       1},
      {"a fleet away from a port", 5, 2, 5, 5, 2, 5, 20, 10,
       [](BuildPlacement&) { hex(20, 10).terrain &= ~terrain_port; }, 0},
      {"a fleet in a port", 5, 2, 5, 5, 2, 5, 20, 10, none, 1},
      {"an Allied replacement with a fleet from turn 12", 4, 1, 8, 3, 1, 12, 20, 10,
       [](BuildPlacement& t) {
         // The fleet is what spoils this hex: a port with a naval counter in it takes no Allied
         // replacement from turn 12 on.
         own(20, 10, 4);
         t.put(20, 10, kind_naval, 0, 9, 4);
       },
       0},
      {"a British replacement off the twelve hexes", 2, 1, 8, 3, 1, 5, 20, 10,
       [](BuildPlacement&) { own(20, 10, 2); }, 0},
      {"a British replacement on one of them", 2, 1, 8, 3, 1, 5, 11, 11,
       [](BuildPlacement&) { own(11, 11, 2); }, 1},
      {"a French replacement beside Paris", 1, 1, 8, 3, 1, 5, 13, 15,
       [](BuildPlacement&) { own(13, 15, 1); }, 0},
      {"a French replacement away from Paris", 1, 1, 8, 3, 1, 5, 16, 14,
       [](BuildPlacement&) { own(16, 14, 1); }, 1},
      {"airborne beside a hostile hex", 5, 2, 6, 4, 2, 5, 20, 10,
       [](BuildPlacement&) {
         int c = 20;
         int r = 10;
         // A single neighbour, in direction 1, passes to nation 2, and that is enough to refuse
         // the airborne build.
         step_hex(c, r, 1);
         own(c, r, 2);
       },
       0},
      {"Britain in a hex the cooperation rules bar", 2, 1, 1, 1, 1, 5, 12, 17,
       [](BuildPlacement&) { own(12, 17, 2); }, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // The order matters: the wipe removes the units and owners of the last row, base then sets
    // side 2 and turn 5, and the row's own values have to come after that to hold. The setup runs
    // last because it changes the finished board.
    clean_state();
    base();
    phasing_side = r.phasing;
    turn_number = r.turn;
    r.setup(*this);
    EXPECT_EQ(can_place_build(r.col, r.row, r.nation, r.nation, r.side, r.kind, r.cls), r.expected);
  }
}

TEST_F(BuildPlacement, HexChoiceByKind) {
  const std::int32_t cols[] = {20, 21};
  const std::int32_t rows[] = {10, 10};
  // Leaves (21,10) as the one fit hex, so a result of 21 shows that the search went past the
  // refused entry. The kind that looks at the first hex alone finds nothing.
  own(20, 10, 6);  // the first hex of the list fails
  int col = 0;
  int row = 0;
  // The area's first hex only, or none.
  EXPECT_EQ(choose_build_hex(cols, rows, cols, rows, 2, 2, 5, 5, 2, 3, 1, col, row), 0);
  // Any empty hex of the goal list.
  ASSERT_EQ(choose_build_hex(cols, rows, cols, rows, 2, 2, 5, 5, 2, 2, 3, col, row), 1);
  EXPECT_EQ(col, 21);
  // Stays 0 when the hex came from the goal list, and becomes 1 below when the nation's own list
  // had to supply it.
  EXPECT_EQ(build_outside_goal, 0);
  // From the own list when the goal list has nothing.
  const std::int32_t goal_cols[] = {20};
  const std::int32_t goal_rows[] = {10};
  ASSERT_EQ(choose_build_hex(cols, rows, goal_cols, goal_rows, 2, 1, 5, 5, 2, 1, 1, col, row), 1);
  EXPECT_EQ(col, 21);
  EXPECT_EQ(build_outside_goal, 1);
  // A global flag, put back so that it does not reach a later test.
  build_outside_goal = 0;
}

// An air counter moves to the hex nearest the enemy that is 5 or more hexes from any
// enemy-held hex, within 8 of the first candidate.
TEST_F(BuildPlacement, AirIsRefinedTowardTheEnemy) {
  int key_col = 0;
  int key_row = 0;
  get_capital_hex(5, key_col, key_row);
  own(key_col, key_row, 5);
  // The enemy hex lies 10 from the capital. A hex 5 from it is at least 5 from the capital, which
  // the limit of 8 allows, so the refined hex can sit at exactly the least distance permitted.
  const int enemy_col = key_col + 10;
  own(enemy_col, key_row, 1);
  const std::int32_t cols[] = {key_col};
  const std::int32_t rows[] = {key_row};
  int col = 0;
  int row = 0;
  ASSERT_EQ(choose_build_hex(cols, rows, cols, rows, 1, 1, 5, 5, 2, 4, 0, col, row), 1);
  EXPECT_EQ(dist_to_enemy_hex(5, col, row), 5) << col << "," << row;
  EXPECT_LE(hex_distance(col, row, key_col, key_row), 8);
  // Airborne (class 4) keeps the hex found.
  ASSERT_EQ(choose_build_hex(cols, rows, cols, rows, 1, 1, 5, 5, 2, 4, 4, col, row), 1);
  EXPECT_EQ(col, key_col);
  EXPECT_EQ(row, key_row);
}

TEST_F(BuildPlacement, TheLargerCounterIsTriedFirst) {
  nation(5).brp_total = 50;
  nation(5).spending_limit = 50;
  build_work_active = 1;
  build_work.nation = 5;
  // Both counters carry goal 7 and differ in size and slot. The smaller one has the lower slot, so
  // a search in plain slot order would take it first and fail the test.
  pool(5, 2, kind_ground, class_infantry, 3, 7, 2);
  pool(5, 6, kind_ground, class_infantry, 6, 7, 2);
  const std::int32_t cols[] = {20};
  const std::int32_t rows[] = {10};
  ASSERT_EQ(place_marked_unit_any_size(cols, rows, cols, rows, 1, 1, 5, 7, 1, 2, 1), 1);
  // The placer acts by queueing the player's own steps: first the pick from the pool, then the
  // hex.
  EXPECT_EQ(queued_events(), (std::vector<std::string>{"pool 6", "hex 20,10"}));
}

// The construction rules refuse every pick: each placement step still ends, every marked
// counter is offered once, and the caller's ai_driven comes back as it was.
TEST_F(BuildPlacement, RefusedPicksEndTheSteps) {
  static int picks = 0;
  // The hook is reached on a pick, which makes it a counter of attempts. The throw turns a placer
  // that never stops into a failed EXPECT_NO_THROW instead of a hanging test; 40 lies far above
  // the 3 picks that are allowed.
  ui_hooks.pool_slot_is_air = [](int, int) {
    if (++picks > 40) throw std::runtime_error("the placer repeats a refused pick");
    return 0;
  };
  phase = phase_construction;
  build_work_active = 1;
  for (int driven : {0, 1}) {
    for (int n : {5, 3}) {
      SCOPED_TRACE(testing::Message() << "nation " << n << " ai_driven " << driven);
      picks = 0;
      nation(n).brp_total = 50;
      nation(n).spending_limit = 50;
      nation(n).spent = 0;
      build_work.nation = n;
      // Counters are marked with the nation's own number as their goal, so the hexes are listed
      // under the area of that number. Without them the step would have nowhere to try.
      area_hexes(n, {{20, 10}, {21, 10}});
      const int side = n == 3 ? 1 : 2;
      for (int i = 0; i < 3; ++i) pool(n, 1, kind_ground, class_infantry, 3, n, side);
      const int before = pool_count(n);
      ai_driven = driven;
      // Three marked counters allow at most three picks, and at least one shows that the step did
      // try. Since all are refused, the pool keeps its size, and no pending step may be left
      // behind.
      EXPECT_NO_THROW(place_ai_builds(n, side));
      EXPECT_EQ(ai_driven, driven);
      EXPECT_EQ(pool_count(n), before);
      EXPECT_GT(picks, 0);
      EXPECT_LE(picks, 3);
      EXPECT_EQ(ai_step_pending, 0);
    }
  }
  ai_driven = 0;
}

// The United States' counters go to the US Box by the pool choice alone, replacements before
// infantry, and only counters that carry an Allied mark.
TEST_F(BuildPlacement, TheUnitedStatesPlaceReplacementsFirst) {
  static std::vector<int> slots;
  // The list is static so that the hook can reach it without a capture; it therefore outlives the
  // test and is emptied first.
  slots.clear();
  ui_hooks.pool_slot_is_air = [](int, int slot) {
    slots.push_back(slot);
    return 0;
  };
  phase = phase_construction;
  build_work_active = 1;
  build_work.nation = 3;
  nation(3).brp_total = 50;
  nation(3).spending_limit = 50;
  // Slot 5 holds the replacement and is picked before slot 1 in spite of its higher number. Slot 6
  // has mark 0, meaning no goal, and is not offered, which gives the order 5, 1.
  pool(3, 1, kind_ground, class_infantry, 3, 7, 1);
  pool(3, 5, kind_ground, class_replacement, 1, 7, 1);
  pool(3, 6, kind_ground, class_infantry, 2, 0, 1);
  place_ai_builds(3, 1);
  EXPECT_EQ(slots, (std::vector<int>{5, 1}));
}

}  // namespace
}  // namespace game
