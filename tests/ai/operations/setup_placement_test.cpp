// The computer's generic set-up placer: which (slot, hex) clicks it posts for a mode and a
// list, how the budget is spent (refused clicks too), area 4's skip and the 1942 ban.
#include "ai/operations/setup_placement.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ai/operations/movement_queries.h"
#include "ai/operations/ops_fixture.h"
#include "ai/strategy/state.h"
#include "data/geometry.h"
#include "data/memory.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/state.h"
#include "play/state.h"
#include "ui/hooks.h"

namespace game {
namespace {

using testing_support::ops_test;

// Drives the computer's set-up placers against a map that is clear land held by nation 5, apart
// from one hex held by nation 2. The placers pick a slot and click a hex; the click hook logs the
// pair as "slot@col,row" and, unless the hex refuses, puts a counter there, so later choices see
// the earlier ones. Candidate hexes come from flat byte lists that the fixture writes before a
// placer runs. The nation 40 tests also fill pool slots, which the hook empties as counters go
// down.
constexpr int hc = 20;  // the hostile (British) hex
constexpr int hr = 20;

// What the set-up handler stand-in saw and did.
std::vector<std::string> clicks;
// Owns the counters made by put and by the pool tests. The map and the slots are often emptied by
// just dropping their pointers, so this list is what TearDown frees from, and a counter must be in
// it once only.
std::vector<unit_node*> placed;
int chosen_slot = -1;
std::vector<std::pair<int, int>> refusing;
counter_type infantry{nullptr, 3, 3, class_infantry, 0, 0};
counter_type armour{nullptr, 4, 4, class_armor, 0, 0};

unit_node* put(int col, int row, counter_type* type, int nation, int axis_goal) {
  unit_node* u = new_record<unit_node>(12);
  placed.push_back(u);
  u->kind = kind_ground;
  u->nationality = u->nation = static_cast<std::uint8_t>(nation);
  u->type_rec = type;
  u->axis_goal = static_cast<std::int16_t>(axis_goal);
  u->next = hex_map[col][row].units;
  hex_map[col][row].units = u;
  return u;
}

class SetUpPlacer : public ops_test {
 protected:
  void SetUp() override {
    ops_test::SetUp();
    clicks.clear();
    placed.clear();
    refusing.clear();
    chosen_slot = -1;
    for (auto& column : hex_map) {
      for (hex_record& h : column) {
        h.units = nullptr;
        // The low six bits open all six sides of the hex; make_list closes them again for its key
        // hex.
        h.terrain = (static_cast<std::uint32_t>(landform_clear) << 28) | 0x3Fu;
        h.control = 0;
        // Has to follow the zeroing of control, which would otherwise wipe the controller.
        set_hex_controller(h, 5);
      }
    }
    nation_table[2].setup_order = 1;
    nation_table[5].setup_order = 2;
    set_hex_controller(hex_map[hc][hr], 2);
    build_work_active = 1;
    build_work.nation = 5;
    setup_axis_goal = 1;
    ui_hooks.get_build_nation = [] { return 5; };
    ui_hooks.pool_slot_is_air = [](int, int) { return 1; };
    // The slot arrives before the hex. The click hook uses the remembered slot both for its log
    // and, for nation 40, as an index, so a click without a selection would index with -1.
    ui_hooks.pool_slot_select = [](int, int slot) { chosen_slot = slot; };
    ui_hooks.dispatch_hex_click = [](int, int col, int row, int) {
      // Logged before the refusal check, so a refused click shows up in the expected lists as
      // well.
      clicks.push_back(std::to_string(chosen_slot) + "@" + std::to_string(col) + "," + std::to_string(row));
      for (const auto& [c, r] : refusing) {
        if (c == col && r == row) return;
      }
      // The class placers read nation 40's pool, so an accepted click must shrink it or they would
      // see the same counter again. The air allowance falls by the counter's factors before the
      // head moves on. The unlinked counter stays in placed and is freed from there.
      if (build_work.nation == 40) {
        unit_node*& head = nation_table[40].slots[static_cast<std::size_t>(chosen_slot)];
        if (head != nullptr && head->kind == kind_air) nation_table[40].air_left -= head->type_rec->factors;
        if (head != nullptr) head = head->next;
      }
      // What lands on the map is a new ground counter of nation 5, armour for slot 1 and infantry
      // for any other slot, whatever the pool held. It carries the current goal, which the armour
      // rows depend on.
      put(col, row, chosen_slot == 1 ? &armour : &infantry, 5, setup_axis_goal);
    };
  }
  void TearDown() override {
    // The hexes let go of their counters first, so no hex points at a freed record.
    for (auto& column : hex_map) {
      for (hex_record& h : column) h.units = nullptr;
    }
    for (unit_node* u : placed) free_record(u);
    placed.clear();
    iops_cols.fill(0);
    iops_rows.fill(0);
    ops_test::TearDown();
  }
  // The infantry list of area 40 alone (the areas before it empty).
  static void vichy_list(std::initializer_list<std::pair<int, int>> hexes) {
    iops_cols.fill(0);
    iops_rows.fill(0);
    std::size_t i = 0;
    // Each area's run ends with a 255 pair, and an area without hexes is just that pair. Areas 1
    // to 39 fill entries 0 to 38, so the hexes of area 40 start at entry 39.
    for (int area = 1; area <= 40; ++area) {
      if (area == 40) {
        for (const auto& [c, r] : hexes) {
          iops_cols[i] = static_cast<std::uint8_t>(c);
          iops_rows[i] = static_cast<std::uint8_t>(r);
          ++i;
        }
      }
      iops_cols[i] = iops_rows[i] = 255;
      ++i;
    }
  }
  // The coordinates are passed by value, so step_hex moves the copies and the caller's hex stays
  // as it was.
  static std::pair<int, int> next_to(int col, int row, int d) {
    step_hex(col, row, d);
    return {col, row};
  }
  static std::string at(int slot, std::pair<int, int> h) {
    return std::to_string(slot) + "@" + std::to_string(h.first) + "," + std::to_string(h.second);
  }
  // The infantry list of areas 1 and 4 (the others empty): a key hex without open sides,
  // `fillers` quiet hexes far off, then the hostile hex and three of its neighbours.
  void make_list(int fillers) {
    std::vector<std::pair<int, int>> run;
    const int kc = 10;
    const int kr = 32;
    // Neither the fixture nor the row loop opens these sides again between rows; each call of
    // make_list simply closes them once more.
    hex_map[kc][kr].terrain &= ~0x3Fu;
    run.emplace_back(kc, kr);
    // Ten fillers to a row, in columns 24 to 33, with the rows two apart: filler 0 is (24,28) and
    // filler 18 is (32,30). No hex repeats.
    for (int i = 0; i < fillers; ++i) run.emplace_back(24 + i % 10, 28 + 2 * (i / 10));
    run.emplace_back(hc, hr);
    // The first neighbour stands behind the key hex, the fillers and the hostile hex. Not counting
    // the key hex, 18 fillers make it candidate 20 and 19 fillers make it candidate 21, the two
    // sides of area 4's skip.
    for (int d : {1, 2, 3}) run.push_back(next_to(hc, hr, d));
    iops_cols.fill(0);
    iops_rows.fill(0);
    std::size_t i = 0;
    for (int area = 1; area <= 4; ++area) {
      if (area == 1 || area == 4) {
        for (const auto& [c, r] : run) {
          iops_cols[i] = static_cast<std::uint8_t>(c);
          iops_rows[i] = static_cast<std::uint8_t>(r);
          ++i;
        }
      }
      // With no fillers a run has five hexes: area 1 takes entries 0 to 4 and its end mark entry
      // 5, areas 2 and 3 are entries 6 and 7, and area 4 starts at 8.
      iops_cols[i] = iops_rows[i] = 255;
      ++i;
    }
  }
};

TEST_F(SetUpPlacer, PostedClicksByModeListAndBudget) {
  const auto a = next_to(hc, hr, 1);
  const auto b = next_to(hc, hr, 2);
  const auto c = next_to(hc, hr, 3);
  struct row {
    const char* what;
    int area, mode, list, slot, budget, fillers;
    // A plain function pointer takes only lambdas without captures, which is why the rows work out
    // the neighbours again instead of using a, b and c.
    void (*situation)();
    std::vector<std::string> expected;
    int budget_left;
  };
  // The budget falls once for each click, taken or refused. With a budget of 5 and the second
  // neighbour occupied, the first and third are clicked and 3 is left; with a budget of 1 and the
  // first refusing, that one click leaves 0.
  const row rows[] = {
      {"budget 0 places nothing", 1, 1, 1, 0, 0, 0, [] {}, {}, 0},
      {"infantry into the empty listed neighbours of the hostile hex", 1, 1, 1, 0, 5, 0,
       [] { put(next_to(hc, hr, 2).first, next_to(hc, hr, 2).second, &infantry, 5, 1); },
       {at(0, a), at(0, c)}, 3},
      {"a refused click spends the budget", 1, 1, 1, 0, 1, 0,
       [] { refusing.push_back(next_to(hc, hr, 1)); }, {at(0, a)}, 0},
      {"the budget runs out on refusals", 1, 1, 1, 0, 2, 0,
       [] { refusing = {next_to(hc, hr, 1), next_to(hc, hr, 2)}; }, {at(0, a), at(0, b)}, 0},
      {"1942: no German counter in a hex nation 10 owns", 1, 1, 1, 0, 5, 0,
       [] {
         // A banned hex is passed over without a click and costs nothing: two clicks take the
         // budget from 5 to 3.
         scenario = 2;
         set_hex_owner(hex_map[next_to(hc, hr, 1).first][next_to(hc, hr, 1).second], 10);
       },
       {at(0, b), at(0, c)}, 3},
      {"the same hex owned by nation 10 in 1939", 1, 1, 1, 0, 5, 0,
       [] {
         scenario = 1;
         set_hex_owner(hex_map[next_to(hc, hr, 1).first][next_to(hc, hr, 1).second], 10);
       },
       {at(0, a), at(0, b), at(0, c)}, 2},
      {"one armour next to the hostile hex, beside infantry", 1, 2, 1, 1, 5, 0,
       [] {
         // Two hexes qualify, but the armour placed on the first then stands next to the hostile
         // hex, so the third neighbour gets none and the budget ends at 4.
         put(next_to(hc, hr, 1).first, next_to(hc, hr, 1).second, &infantry, 5, 1);
         put(next_to(hc, hr, 3).first, next_to(hc, hr, 3).second, &infantry, 5, 1);
       },
       {at(1, a)}, 4},
      {"no armour where goal armour already stands next to it", 1, 2, 1, 1, 5, 0,
       [] {
         // The fourth neighbour is not in the list, yet armour there stops the placement. The
         // check therefore looks around the hostile hex and not just at the listed hexes.
         put(next_to(hc, hr, 1).first, next_to(hc, hr, 1).second, &infantry, 5, 1);
         put(next_to(hc, hr, 4).first, next_to(hc, hr, 4).second, &armour, 5, 1);
       },
       {}, 5},
      {"armour of another goal does not count", 1, 2, 1, 1, 5, 0,
       [] {
         // Goal 30 differs from the goal 1 of this set-up, so the same armour on the same hex no
         // longer blocks.
         put(next_to(hc, hr, 1).first, next_to(hc, hr, 1).second, &infantry, 5, 1);
         put(next_to(hc, hr, 4).first, next_to(hc, hr, 4).second, &armour, 5, 30);
       },
       {at(1, a)}, 4},
      {"area 4 skips its first 20 candidates in mode 2", 4, 2, 1, 1, 5, 18,
       [] { put(next_to(hc, hr, 1).first, next_to(hc, hr, 1).second, &infantry, 5, 1); }, {}, 5},
      {"area 4 examines its 21st candidate", 4, 2, 1, 1, 5, 19,
       [] { put(next_to(hc, hr, 1).first, next_to(hc, hr, 1).second, &infantry, 5, 1); },
       {at(1, a)}, 4},
      {"area 1 with the list area 4 skips", 1, 2, 1, 1, 5, 18,
       [] { put(next_to(hc, hr, 1).first, next_to(hc, hr, 1).second, &infantry, 5, 1); },
       {at(1, a)}, 4},
      {"mode 2 with list 2 places nothing", 1, 2, 2, 1, 5, 0,
       [] { put(next_to(hc, hr, 1).first, next_to(hc, hr, 1).second, &infantry, 5, 1); }, {}, 5},
  };
  for (const row& e : rows) {
    SCOPED_TRACE(e.what);
    for (auto& column : hex_map) {
      for (hex_record& h : column) {
        h.units = nullptr;
        // The ban rows give a hex to nation 10, which would carry over to the rows after them.
        // Controllers are left alone, so the hostile hex stays hostile.
        set_hex_owner(h, 0);
      }
    }
    scenario = 1;
    clicks.clear();
    refusing.clear();
    make_list(e.fillers);
    // Runs after the reset, which would remove its counters and owners again.
    e.situation();
    int budget = e.budget;
    // The budget is passed by address and comes back as what is left. The slot goes before it,
    // unlike the order of mode, list and slot in the rows.
    ai_place_units_on_line(e.area, e.mode, e.slot, &budget, 2, e.list);
    EXPECT_EQ(clicks, e.expected);
    EXPECT_EQ(budget, e.budget_left);
    // Both flags are expected at these values after each row, even when the budget was 0 and
    // nothing was placed.
    EXPECT_EQ(ai_all_targets, 0);
    EXPECT_EQ(ai_armour_fill, 1);
  }
}

TEST_F(SetUpPlacer, VichyClassPlacerSkipsARefusingHexAndStops) {
  // Area 40's infantry list: two hexes of the Vichy block; the first refuses every counter.
  vichy_list({{13, 18}, {13, 19}});
  build_work.nation = 40;
  std::vector<unit_node*> pool;
  for (int k = 0; k < 2; ++k) {
    unit_node* u = new_record<unit_node>(12);
    placed.push_back(u);
    u->kind = kind_ground;
    u->nationality = u->nation = 40;
    // Armour is put in slot 0 on purpose: the infantry pass must find nothing, so the placer goes
    // by the counter's class and not by the slot number.
    u->type_rec = &armour;
    u->next = nation_table[40].slots[0];
    nation_table[40].slots[0] = u;
  }
  refusing.push_back({13, 18});
  ai_place_class_from_slots(class_infantry);
  EXPECT_TRUE(clicks.empty()) << "no infantry in the pool";
  ai_place_class_from_slots(class_armor);
  // The refusal leaves the counter in its slot, and the next hex takes it. That ends the list, so
  // the second armour gets no click and the refusing hex is not tried again.
  EXPECT_EQ(clicks, (std::vector<std::string>{"0@13,18", "0@13,19"}));
  // TearDown frees the counter still waiting here, so the slot must not go on pointing at it.
  nation_table[40].slots[0] = nullptr;
}

TEST_F(SetUpPlacer, VichyAirStopsAtTheAllowanceOrTheEmptySlot) {
  // Area 40's list: one city hex of the Vichy block with room for air.
  vichy_list({{13, 18}});
  hex_map[13][18].terrain |= terrain_city;
  // Static because the counters that point to it are freed in TearDown, after this scope has
  // ended.
  static counter_type air{nullptr, 1, 1, 0, 0, 0};
  build_work.nation = 40;
  struct row {
    const char* what;
    int counters, air_left, clicks;
  };
  // With three counters and an allowance of 1, the first click brings the allowance to 0 and two
  // counters stay behind. With two counters and an allowance of 5, the slot is empty after two
  // clicks and 3 is left over.
  for (const row& e : {row{"the allowance used up first", 3, 1, 1}, row{"the slot empty first", 2, 5, 2}}) {
    SCOPED_TRACE(e.what);
    clicks.clear();
    nation_table[40].slots[2] = nullptr;
    for (int k = 0; k < e.counters; ++k) {
      unit_node* u = new_record<unit_node>(12);
      placed.push_back(u);
      u->kind = kind_air;
      u->nationality = u->nation = 40;
      u->type_rec = &air;
      u->next = nation_table[40].slots[2];
      nation_table[40].slots[2] = u;
    }
    nation_table[40].air_left = e.air_left;
    // Room on the hex must exceed the number of counters, or a full hex could stop the placer
    // instead of the two limits under test.
    ASSERT_GT(air_room(13, 18, 40), e.counters) << "the fixture's hex has room";
    ai_place_air_from_slots();
    EXPECT_EQ(static_cast<int>(clicks.size()), e.clicks);
  }
  nation_table[40].slots[2] = nullptr;
  nation_table[40].air_left = 0;
  for (auto& column : hex_map) {
    for (hex_record& h : column) h.units = nullptr;
  }
}

TEST_F(SetUpPlacer, VichyClassOrderArmourInfantryReplacementsAirThenDone) {
  vichy_list({{13, 18}, {13, 19}, {14, 18}, {14, 19}});
  hex_map[13][18].terrain |= terrain_city;
  static counter_type replacement{nullptr, 1, 1, class_replacement, 0, 0};
  static counter_type air{nullptr, 1, 1, 0, 0, 0};
  build_work.nation = 40;
  // Slot 0 infantry, 1 armour, 2 replacements, 3 one-factor air: one counter each.
  const std::array<std::pair<int, counter_type*>, 4> pool{
      {{kind_ground, &infantry}, {kind_ground, &armour}, {kind_ground, &replacement}, {kind_air, &air}}};
  for (std::size_t slot = 0; slot < pool.size(); ++slot) {
    unit_node* u = new_record<unit_node>(12);
    placed.push_back(u);
    u->kind = static_cast<std::uint8_t>(pool[slot].first);
    u->nationality = u->nation = 40;
    u->type_rec = pool[slot].second;
    nation_table[40].slots[slot] = u;
  }
  // Exactly enough for the single one-factor air counter, so the allowance does not hold back the
  // last click.
  nation_table[40].air_left = 1;
  ai_setup_minor_40_axis();
  std::vector<std::string> slots;
  // Keeps just the part before the @: the order of the slots is checked here, not the hexes
  // chosen.
  for (const std::string& c : clicks) slots.push_back(c.substr(0, c.find('@')));
  // Armour in slot 1 goes before infantry in slot 0, so the order follows the class and not the
  // slot numbers.
  EXPECT_EQ(slots, (std::vector<std::string>{"1", "0", "2", "3"}));
  EXPECT_EQ(testing_support::queued_events(), std::vector<std::string>{"key d"});
  clear_event_queue();
  for (std::size_t slot = 0; slot < pool.size(); ++slot) nation_table[40].slots[slot] = nullptr;
  nation_table[40].air_left = 0;
  // Its Done is posted in developer mode too.
  debug_mode = 1;
  // The pool is empty by now, so this run has nothing to place and the key is all it can post.
  ai_setup_minor_40_axis();
  EXPECT_EQ(testing_support::queued_events(), std::vector<std::string>{"key d"});
  clear_event_queue();
  debug_mode = 0;
  for (auto& column : hex_map) {
    for (hex_record& h : column) h.units = nullptr;
  }
}

TEST_F(SetUpPlacer, OnePlacementRunsNowAndKeepsTheCallersDrivenMode) {
  // Both starting values are tried because a call that simply switched driven mode off at the end
  // would pass with 0 and fail with 1.
  for (const int outer : {0, 1}) {
    clicks.clear();
    ai_driven = outer;
    ai_step_pending = 1;
    ai_place_one_counter(hc, hr, 3);
    EXPECT_EQ(clicks, std::vector<std::string>{"3@20,20"});
    EXPECT_EQ(ai_driven, outer);
    // The click has reached the hook and nothing waits in the queue, so it was dispatched during
    // the call.
    EXPECT_EQ(event_queue, nullptr);
  }
  ai_driven = 0;
}

}  // namespace
}  // namespace game
