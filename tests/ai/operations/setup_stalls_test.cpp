// The leftover placer that ends a computer set-up a script could not finish: the capital
// first, then the first hexes of the area and of the map that take a counter, a refusing hex
// never tried twice, and when nothing is placeable Done passes instead of being asked for
// ever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/operations/ops_fixture.h"
#include "ai/operations/setup_placement.h"
#include "ai/operations/step_dispatch.h"
#include "ai/strategy/state.h"
#include "data/memory.h"
#include "data/records.h"
#include "data/state.h"
#include "play/phases.h"
#include "play/setup.h"
#include "play/state.h"
#include "ui/hooks.h"

namespace game {
namespace {

using testing_support::ops_test;
using testing_support::queued_events;
using testing_support::dispatched;

// Checks how a computer set-up comes to an end for a minor with a six-hex country and three
// infantry in slot 1. The click hook moves a counter from that pool to the clicked hex unless the
// hex refuses, so the placer sees both the pool and the map change. The tests go from the leftover
// placer itself to the step dispatcher that picks it and on to the Done handling that reads its
// nothing-placeable flag. That flag and the position in the set-up list live in build_work, which
// SetUp resets before each test.
constexpr int minor = 25;
std::vector<std::string> clicks;
std::vector<std::pair<int, int>> refusing;
bool refuse_all = false;
int chosen_slot = -1;
counter_type infantry{nullptr, 2, 2, class_infantry, 0, 0};

class SetUpStalls : public ops_test {
 protected:
  void SetUp() override {
    ops_test::SetUp();
    clicks.clear();
    refusing.clear();
    refuse_all = false;
    for (auto& column : hex_map) {
      for (hex_record& h : column) {
        h.units = nullptr;
        h.terrain = (static_cast<std::uint32_t>(landform_clear) << 28) | 0x3Fu;
        h.control = 0;
      }
    }
    // The minor's country: a row of hexes, its capital the third.
    for (int c = 10; c < 16; ++c) {
      // The country is (10,20) to (15,20). The rest of the map has owner 0, and no click is
      // expected there even when every hex refuses.
      set_hex_owner(hex_map[c][20], minor);
      set_hex_controller(hex_map[c][20], minor);
    }
    hex_map[12][20].terrain |= terrain_capital;
    nation_table[minor].setup_order = 1;
    // 255 marks the end of an area's run, so every listed area is empty and the placer has just
    // the capital and the map to work from.
    iops_cols.fill(255);
    iops_rows.fill(255);
    // Three counters mean that a run without refusals makes exactly three clicks.
    for (int k = 0; k < 3; ++k) {
      unit_node* u = new_record<unit_node>(12);
      u->kind = kind_ground;
      u->nationality = u->nation = minor;
      u->type_rec = &infantry;
      u->next = nation_table[minor].slots[1];
      nation_table[minor].slots[1] = u;
    }
    build_work_active = 1;
    build_work = build_work_record{};
    build_work.nation = minor;
    build_work.count = 1;
    build_work.record = &nation_table[minor];
    ui_hooks.get_build_nation = [] { return minor; };
    ui_hooks.pool_slot_is_air = [](int, int) { return 1; };
    ui_hooks.pool_slot_select = [](int, int slot) { chosen_slot = slot; };
    ui_hooks.dispatch_hex_click = [](int, int col, int row, int) {
      clicks.push_back(std::to_string(col) + "," + std::to_string(row));
      if (refuse_all) return;
      for (const auto& [c, r] : refusing) {
        if (c == col && r == row) return;
      }
      // A reference to the slot itself, so moving it on unlinks the counter from the pool. A
      // refusal returns before this and leaves the pool as it was.
      unit_node*& head = nation_table[minor].slots[static_cast<std::size_t>(chosen_slot)];
      if (head == nullptr) return;
      unit_node* u = head;
      head = u->next;
      u->next = hex_map[col][row].units;
      // The same record moves from the pool to the map, so it is in one list at a time. TearDown
      // relies on that when it frees both.
      hex_map[col][row].units = u;
    };
  }
  void TearDown() override {
    for (auto& column : hex_map) {
      for (hex_record& h : column) {
        for (unit_node* u = h.units; u != nullptr;) {
          // The link is read before the record is freed, since it cannot be read afterwards.
          unit_node* next = u->next;
          free_record(u);
          u = next;
        }
        h.units = nullptr;
      }
    }
    for (unit_node* u = nation_table[minor].slots[1]; u != nullptr;) {
      unit_node* next = u->next;
      free_record(u);
      u = next;
    }
    nation_table[minor].slots[1] = nullptr;
    iops_cols.fill(0);
    iops_rows.fill(0);
    build_work = build_work_record{};
    build_work_active = 0;
    ops_test::TearDown();
  }
};

TEST_F(SetUpStalls, LeftoverPlacerCapitalFirstThenMapOrderThenDone) {
  struct row {
    const char* what;
    bool all_refuse;
    std::vector<std::pair<int, int>> refused;
    std::vector<std::string> expected;
    int nothing_placeable;
  };
  // In the first row the capital takes one counter and (10,20) the other two. When (10,20)
  // refuses, it is clicked once and (11,20) takes two, so three counters need four clicks. When
  // all refuse, the capital comes first and is left out as the map order passes it, which gives
  // six clicks and sets the flag.
  const row rows[] = {
      {"the capital, then the first hexes in map order", false, {}, {"12,20", "10,20", "10,20"}, 0},
      {"a refusing hex is not tried again", false, {{10, 20}}, {"12,20", "10,20", "11,20", "11,20"}, 0},
      {"nothing placeable: each hex tried once, and Done passes", true, {},
       {"12,20", "10,20", "11,20", "13,20", "14,20", "15,20"}, 1},
  };
  for (const row& e : rows) {
    SCOPED_TRACE(e.what);
    clicks.clear();
    refuse_all = e.all_refuse;
    refusing = e.refused;
    // The flag lasts beyond a call, so a row that expects 0 needs it cleared first.
    build_work.ai_nothing_placeable = 0;
    ai_place_leftover_units(minor);
    EXPECT_EQ(clicks, e.expected);
    // Done is posted once in every row, also when counters remain that no hex would take.
    EXPECT_EQ(queued_events(), std::vector<std::string>{"key d"});
    EXPECT_EQ(build_work.ai_nothing_placeable, e.nothing_placeable);
    clear_event_queue();
    // Back to the pool for the next case.
    for (auto& column : hex_map) {
      for (hex_record& h : column) {
        // Each counter goes back to the head of slot 1, so the next row again starts with three.
        // Their order may change, which does not matter as all share one type.
        while (unit_node* u = h.units) {
          h.units = u->next;
          u->next = nation_table[minor].slots[1];
          nation_table[minor].slots[1] = u;
        }
      }
    }
  }
}

TEST_F(SetUpStalls, AMinorWithoutAScriptIsPlacedInItsStepTwo) {
  phase = phase_player_turn;
  step = 2;
  // Side 2 is phasing while the minor belongs to side 1, and its counters are still expected to be
  // placed.
  phasing_side = 2;
  computer_sides = 1;
  ai_step_pending = 1;
  run_ai_step();
  // The same clicks as the first row of the leftover test, which shows that the step ended up in
  // that placer.
  EXPECT_EQ(clicks, (std::vector<std::string>{"12,20", "10,20", "10,20"}));
  EXPECT_EQ(queued_events(), std::vector<std::string>{"key d"});
  computer_sides = 0;
}

TEST_F(SetUpStalls, AScriptRunsOncePerSetUpEntry) {
  // Minor 9 has a script; a second computer step for the same entry runs the leftover placer.
  dispatched.clear();
  // The runner notes the routine's name and nation instead of running it. Nothing gets placed, so
  // the set-up entry stays open for the next step.
  ai_routine_runner = testing_support::record_routine;
  phase = phase_player_turn;
  step = 2;
  phasing_side = 2;
  computer_sides = 1;
  build_work.nation = 9;
  // The first step at index 0 runs the script and the next two fall to the leftover placer. Index
  // 1 gets the script again although the nation is still 9, so the memory goes by the entry and
  // not by the nation.
  for (int index : {0, 0, 0, 1}) {
    build_work.index = index;
    run_ai_step();
  }
  EXPECT_EQ(dispatched, (std::vector<std::string>{"ai_setup_minor_9(9)", "ai_place_leftover_units(9)",
                                                  "ai_place_leftover_units(9)", "ai_setup_minor_9(9)"}));
  computer_sides = 0;
}

TEST_F(SetUpStalls, DonePassesForTheComputerOnlyWhenNothingIsPlaceable) {
  // The minor's step 2 with its pool full and its capital empty, a second nation after it.
  phase = phase_player_turn;
  step = 2;
  phasing_side = 2;
  build_work.count = 2;
  // The second entry gives the index somewhere to go: a Done that passes moves it from 0 to 1, and
  // a refused one leaves it at 0.
  build_work.list[0] = {minor, 1};
  build_work.list[1] = {minor, 1};
  struct row {
    const char* what;
    int computer, nothing_placeable;
    bool passes;
  };
  // The pool stays full throughout, so just two things vary: who plays the side and whether the
  // flag is set. Only the row with both at 1 passes.
  for (const row& e : {row{"refused while counters can go", 1, 0, false},
                       row{"passes once the leftover placer found nothing", 1, 1, true},
                       row{"a person's Done is never passed so", 0, 1, false}}) {
    SCOPED_TRACE(e.what);
    // The prompts are searched below, so a notice left from the row before would be taken for a
    // new one.
    testing_support::screen = {};
    computer_sides = e.computer;
    build_work.index = 0;
    build_work.nation = minor;
    build_work.record = &nation_table[minor];
    build_work.ai_nothing_placeable = static_cast<std::uint8_t>(e.nothing_placeable);
    finish_nation_setup();
    EXPECT_EQ(build_work.index, e.passes ? 1 : 0);
    bool notice = false;
    for (const std::string& p : testing_support::screen.prompts) notice = notice || p == "nothing placeable left";
    // The notice has to appear exactly when Done passes, so neither a silent pass nor a notice on
    // a refusal is accepted.
    EXPECT_EQ(notice, e.passes);
  }
  computer_sides = 0;
}

}  // namespace
}  // namespace game
