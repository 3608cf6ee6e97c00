// Unit operations of the actions menu: the counter exchanges against the force pool, the
// refusals of their steps, and the steps' place in the phase machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "data/geometry.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/actions.h"
#include "play/phases.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/supply_fixture.h"
#include "play/unit_ops.h"
#include "ui/state.h"

namespace game {
namespace {

using testing_support::screen;
using testing_support::supply_fixture;

// Plays unit operations the way the actions menu does: a start call opens a nested step over the
// current phase, clicks on a hex carry it out, and the outer phase and step come back when it
// ends. The outer phase is kept in saved_phase, which is 0 when nothing is nested. Counters are
// exchanged between the map and Germany's force pool by moving the existing nodes, so tests
// compare node pointers as well as strengths. All of them work on this one hex or its neighbour.
constexpr int hc = 20, hr = 10;  // a German city

// Phase 9, step 1 with side 2 phasing is the outer step that the operations nest over, so a
// finished operation has to return exactly there.
class unit_ops : public supply_fixture {
 protected:
  void SetUp() override {
    supply_fixture::SetUp();
    load_nation_names();
    phasing_side = 2;
    phase = 9;
    step = 1;
    land(hc, hr, 5);
    hex_map[hc][hr].terrain |= terrain_city;
  }
  // Every counter of Germany on the map and in its pool.
  static std::set<const unit_node*> german_counters() {
    std::set<const unit_node*> all;
    for (const auto& column : hex_map) {
      for (const hex_record& hex : column) {
        for (const unit_node* u = hex.units; u != nullptr; u = u->next) all.insert(u);
      }
    }
    for (const unit_node* slot : nation_table[5].slots) {
      for (const unit_node* u = slot; u != nullptr; u = u->next) all.insert(u);
    }
    return all;
  }
  // Sorted, so the expected lists do not depend on the order in the stack.
  static std::vector<int> factors_in_hex() {
    std::vector<int> f;
    for (const unit_node* u = hex_map[hc][hr].units; u != nullptr; u = u->next) f.push_back(u->type_rec->factors);
    std::sort(f.begin(), f.end());
    return f;
  }
  // The type given here is the pool slot for counters of that strength, matching the slots the
  // cases fill: air 3, 2, 1 and 5 go with slots 1, 2, 3 and 4.
  static unit_node* on_map(int kind, int factors, int slot) {
    unit_node* u = put(hc, hr, kind, 5, factors);
    u->type = static_cast<std::uint8_t>(slot);
    return u;
  }
};

TEST_F(unit_ops, ExchangesKeepTheCountersOnTheMapAndInThePool) {
  // The steps are plain function pointers, so nothing runs while the table is built; each row is
  // arranged only after its own fresh SetUp.
  struct exchange {
    const char* what;
    void (*arrange)();
    void (*act)();
    std::vector<int> after;  // factors in the hex
    std::string text;        // the last refusal or prompt ("" none checked)
  };
  const exchange cases[] = {
      {"a 5 broken into a 3 and a 2",
       [] {
         // A 1 is available too, but the 5 must become 3 + 2: larger counters are used first.
         pool(5, 1, kind_air, 3);
         pool(5, 2, kind_air, 2);
         pool(5, 3, kind_air, 1);
         on_map(kind_air, 5, 4);
       },
       [] {
         start_break_up_air();
         click_break_up_air(1, hc, hr, 1);
       },
       {2, 3}, ""},
      {"a 5 broken into five 1s",
       [] {
         for (int i = 0; i < 5; ++i) pool(5, 3, kind_air, 1);
         on_map(kind_air, 5, 4);
       },
       [] {
         start_break_up_air();
         click_break_up_air(1, hc, hr, 1);
       },
       {1, 1, 1, 1, 1}, ""},
      {"a 5 with too few counters in the pool",
       [] {
         // A single 1 cannot make up 5, so the operation is refused and the 5 stays in the hex.
         pool(5, 3, kind_air, 1);
         on_map(kind_air, 5, 4);
       },
       [] {
         start_break_up_air();
         click_break_up_air(1, hc, hr, 1);
       },
       {5}, "Insufficient partial unit in Force Pool"},
      {"a 2 and a 3 into a 5",
       [] {
         pool(5, 4, kind_air, 5);
         // The mark on the 2 checks that movement is not carried over: the 5 that replaces the
         // pair must have moved at 0.
         on_map(kind_air, 2, 2)->moved = 63;
         on_map(kind_air, 3, 1);
       },
       [] {
         start_combine_air();
         click_combine_air(1, hc, hr, 1);
         // Clicks act on the top of the stack, so it is rotated to bring up the second counter
         // between the two picks.
         rotate_stack(hc, hr);
         click_combine_air(1, hc, hr, 1);
       },
       {5}, ""},
      {"two 1s without a 2 in the pool",
       [] {
         // 1 + 1 needs a 2, and the pool only has a 3, so both counters must stay.
         pool(5, 1, kind_air, 3);
         on_map(kind_air, 1, 3);
         on_map(kind_air, 1, 3);
       },
       [] {
         start_combine_air();
         click_combine_air(1, hc, hr, 1);
         rotate_stack(hc, hr);
         click_combine_air(1, hc, hr, 1);
       },
       {1, 1}, "Counters not available. Aborted"},
      {"naval 3 and 4 into a 6 and a 1",
       [] {
         // 3 + 4 = 7 is paid out as a 6 and a 1; the sum must be kept even when it takes two
         // counters.
         pool(5, 9, kind_naval, 6);
         pool(5, 10, kind_naval, 1);
         on_map(kind_naval, 3, 11);
         on_map(kind_naval, 4, 12);
       },
       [] {
         start_combine_naval();
         click_combine_naval(1, hc, hr, 1);
         rotate_stack(hc, hr);
         click_combine_naval(1, hc, hr, 1);
       },
       {1, 6}, ""},
      {"a 9 with a 2 stays as it is",
       [] {
         pool(5, 9, kind_naval, 9);
         on_map(kind_naval, 9, 13);
         on_map(kind_naval, 2, 14);
       },
       [] {
         start_combine_naval();
         click_combine_naval(1, hc, hr, 1);
         rotate_stack(hc, hr);
         click_combine_naval(1, hc, hr, 1);
       },
       {2, 9}, ""},
  };
  for (const exchange& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilds the fixture by hand, since all rows share one test and would otherwise inherit
    // counters and messages.
    TearDown();
    SetUp();
    c.arrange();
    const auto before = german_counters();
    c.act();
    EXPECT_EQ(german_counters(), before);
    EXPECT_EQ(factors_in_hex(), c.after);
    EXPECT_EQ(phase, 9);  // the step is over, the outer one back
    EXPECT_EQ(step, 1);
    EXPECT_EQ(saved_phase, 0);
    // A finished or aborted exchange may leave no selection and no first_combine_pick mark behind,
    // or a later combination would start with a counter already picked.
    for (const unit_node* u = hex_map[hc][hr].units; u != nullptr; u = u->next) {
      EXPECT_EQ(u->selected, 0);
      EXPECT_NE(u->placed_from_pool, first_combine_pick);
      if (u->type_rec->factors == 5 && u->kind == kind_air) {
        EXPECT_EQ(u->moved, 0);
      }
    }
    // The text may have come as a refusal or as a prompt, so either one is accepted.
    if (!c.text.empty()) {
      const std::string shown = !screen.refusals.empty() ? screen.refusals.back() : "";
      const bool prompted = std::find(screen.prompts.begin(), screen.prompts.end(), c.text) != screen.prompts.end();
      EXPECT_TRUE(shown == c.text || prompted) << shown;
    }
  }
}

// Calls the break-up directly, without start or clicks. A 3 against two 1s returns 0 and leaves
// everything in place; with a third 1 in the pool it returns 1, and all three replacements take
// over the mission.
TEST_F(unit_ops, TheComputersBreakUpChangesNothingShortOfCounters) {
  pool(5, 3, kind_air, 1);
  pool(5, 3, kind_air, 1);
  unit_node* big = on_map(kind_air, 3, 1);
  const auto before = german_counters();
  EXPECT_EQ(break_up_air_unit(hc, hr), 0);
  EXPECT_EQ(screen.messages.back(), "Counters not available");
  EXPECT_EQ(hex_map[hc][hr].units, big);
  EXPECT_EQ(german_counters(), before);
  pool(5, 3, kind_air, 1);
  big->mission = mission_ground_support;
  EXPECT_EQ(break_up_air_unit(hc, hr), 1);
  EXPECT_EQ(factors_in_hex(), (std::vector<int>{1, 1, 1}));
  for (const unit_node* u = hex_map[hc][hr].units; u != nullptr; u = u->next) EXPECT_EQ(u->mission, mission_ground_support);
}

TEST_F(unit_ops, StartsAndClicksThatAreRefused) {
  // No second nested step over one already open: the outer step would be lost.
  phase = 6;
  step = 4;
  // Opens an overstack step over phase 6. The refused start must leave saved_phase at 6, because a
  // second push would overwrite it.
  push_phase(phase_overstack, 0);
  start_break_up_air();
  EXPECT_EQ(phase, phase_overstack);
  EXPECT_EQ(saved_phase, 6);
  EXPECT_EQ(screen.refusals.back(), "Finish the current step before starting another action");
  pop_phase();

  // One selected counter is enough to refuse the combination, and the phase must not change.
  put(hc, hr, kind_air, 5, 3)->selected = 1;
  start_combine_air();
  EXPECT_EQ(screen.refusals.back(), "Please deselect all units before attempting to combine air units.");
  EXPECT_EQ(phase, 6);

  phase = 7;
  step = 10;
  start_place_airbase();
  EXPECT_EQ(screen.refusals.back(), "You cannot Place Airbases during this phase");

  // The other side's bridgehead stays.
  phase = 9;
  step = 1;
  unit_node* bridgehead = put(hc, hr, kind_bridgehead, 0, 0);  // an Allied bridgehead
  start_remove_bridgehead();
  ASSERT_EQ(phase, phase_unit_operation);
  // A refused click leaves the operation open; it is end_step that then returns to phase 9.
  click_remove_bridgehead(1, hc, hr, 1);
  EXPECT_EQ(screen.refusals.back(), "Choose your side's bridgehead or click done");
  EXPECT_EQ(hex_map[hc][hr].units, bridgehead);
  end_step(phase, step);
  EXPECT_EQ(phase, 9);
}

TEST_F(unit_ops, AnAirbaseIsPlacedForTheNationChosenFromTheList) {
  unit_node* base = make(kind_airbase, 5, 0);
  base->type = airbase_slot;
  nation_table[5].airbases = base;
  // Checks the single entry offered, then answers 1 to pick it.
  play_ui.choose_from_list = [](const char*, const char* const* entries, int count) {
    EXPECT_EQ(count, 1);
    EXPECT_EQ(std::string(entries[0]), std::string(nation_name(5)) + ", Airbases: 1\n");
    return 1;
  };
  std::snprintf(prompt_text.data(), prompt_text.size(), "%s", "Select a Phasing Player's unit to SR");
  start_place_airbase();
  ASSERT_EQ(phase, phase_unit_operation);
  ASSERT_EQ(step, 3);
  // The neighbouring hex is given to nation 2 to provoke the refusal. The step stays open, so the
  // next click on the German city still places the base.
  set_hex_controller(hex_map[hc][hr + 1], 2);
  click_place_airbase(1, hc, hr + 1, 1);
  EXPECT_EQ(screen.refusals.back(), std::string("Select a hex controlled by ") + nation_name(5) + ", or press Done to abort");
  click_place_airbase(1, hc, hr, 1);
  // The same node must move from the nation's airbase list to the hex, leaving the list empty.
  EXPECT_EQ(hex_map[hc][hr].units, base);
  EXPECT_EQ(nation_table[5].airbases, nullptr);
  EXPECT_EQ(phase, 9);
  EXPECT_EQ(screen.prompts.back(), "Select a Phasing Player's unit to SR");  // the step's own saved prompt
}

}  // namespace
}  // namespace game
