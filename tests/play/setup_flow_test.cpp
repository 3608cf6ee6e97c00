// The set-up and construction steps as a whole: the palette passing from nation to nation,
// the Done checks, the end of the set-up into play, the construction list and the 1944
// Italian fleet.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/rules.h"
#include "play/phases.h"
#include "play/placement.h"
#include "play/setup.h"
#include "play_fixture.h"

namespace game {
namespace {

using testing_support::play_test;
using testing_support::screen;
using testing_support::type_spec;

// Runs the set-up and construction steps on the real map with small made-up unit types. A test
// fills the pools, starts a list of nations, places counters for the nation in build_work and
// calls end_step as the Done button; a refused Done shows as a message and an accepted one passes
// to the next nation or phase.
class SetupFlow : public play_test {
 protected:
  void SetUp() override {
    play_test::SetUp();
    load_hex_map();
    std::vector<type_spec> types = {{kind_ground, 3, class_infantry}, {kind_air, 5}, {kind_air, 1},
                                    {kind_naval, 9}};
    for (int g = 1; g <= 5; ++g) make_group(g, types);
    while (types.size() < 13) types.push_back({kind_naval, 6});
    // Group 6 is filled up to thirteen types with fleets of 6 factors, so that index 12 exists;
    // the 1944 test looks for the Italian fleet in that slot.
    make_group(6, types);
    make_group(7, {{kind_ground, 1, class_infantry}});
    make_group(8, {{kind_ground, 2, class_infantry}});
  }
  // The phase is set and the old work cleared before the entries go in, because
  // begin_setup_nations picks the first nation from the list as it then stands.
  static void start_list(std::initializer_list<build_entry> entries) {
    set_phase(phase_setup, 0);
    build_work = {};
    for (const build_entry& e : entries) build_work.list[static_cast<std::size_t>(build_work.count++)] = e;
    begin_setup_nations();
  }
  static void place_all_ground(int col, int row) {
    for (int s = 0; s < pool_slot_count; ++s) {
      // A reference to the pool's own head, so that what is handed on is the slot itself and not a
      // copy. Only the first counter's kind is looked at, which takes a slot to hold a single
      // kind.
      unit_node*& slot = build_work.record->slots[static_cast<std::size_t>(s)];
      if (slot != nullptr && slot->kind == kind_ground) move_list_to_hex(slot, col, row);
    }
  }
  static bool last_message_is(const char* text) {
    return !screen.messages.empty() && screen.messages.back() == text;
  }
};

// The first nation is refused twice, with its units in the pool and with them in the wrong hex,
// before a counter in the capital lets the palette pass on.
TEST_F(SetupFlow, NationsSetUpInTurnAndPlayBegins) {
  turn_number = 2;
  scenario = 1;
  nation_table[15].setup_order = 1;
  add_pool_counter(15, 0);
  add_pool_counter(15, 0);
  // Air factors without an air counter in the pool give no air cell, so the palette has just the
  // one cell for the two ground counters.
  nation_table[15].air_left = 3;  // no air counter to take it
  add_pool_counter(7, 0);
  start_list({{15, 1}, {7, 0}});
  ASSERT_EQ(build_work.nation, 15);
  EXPECT_EQ(build_work.air_cell, no_cell);
  EXPECT_EQ(palette_cells, 1);

  end_step(phase, step);  // Done with the units in the pool
  EXPECT_TRUE(last_message_is("You must place a ground unit in the capital of the country"));
  EXPECT_EQ(build_work.nation, 15);
  place_all_ground(26, 12);  // not the capital
  end_step(phase, step);
  EXPECT_TRUE(last_message_is("You must place a ground unit in the capital of the country"));
  // Warsaw: the first Polish capital hex.
  int warsaw_col = -1;
  int warsaw_row = -1;
  // The capital is looked up in the loaded map instead of being written down. The break leaves
  // only the inner loop; the test of warsaw_col stops the outer one.
  for (int c = 0; c < map_cols && warsaw_col < 0; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (hex_owner(hex_map[c][r]) == 15 && (hex_map[c][r].terrain & terrain_capital) != 0) {
        warsaw_col = c;
        warsaw_row = r;
        break;
      }
    }
  }
  ASSERT_GE(warsaw_col, 0);
  nation_table[15].slots[0] = nullptr;
  // Moves only the top counter by hand. The head of the old list has to advance before u->next is
  // overwritten, or the rest of that stack would be lost.
  unit_node* u = hex_map[26][12].units;
  hex_map[26][12].units = u->next;
  u->next = hex_map[warsaw_col][warsaw_row].units;
  hex_map[warsaw_col][warsaw_row].units = u;
  // With the earlier refusals gone, an empty list after Done proves that it raised no objection.
  screen.messages.clear();
  end_step(phase, step);
  EXPECT_TRUE(screen.messages.empty());
  ASSERT_EQ(build_work.nation, 7);  // the palette passed on

  int belgium_col = 15;
  int belgium_row = 12;
  // The hex is written down as numbers, so its owner is checked first; a changed map then fails
  // here and not in a later, less clear expectation.
  ASSERT_EQ(hex_owner(hex_map[belgium_col][belgium_row]), 7);
  place_all_ground(belgium_col, belgium_row);
  end_step(phase, step);
  EXPECT_NE(std::find(screen.messages.begin(), screen.messages.end(),
                      "Setup is now complete, and play will commence"),
            screen.messages.end());
  EXPECT_EQ(build_work_active, 0);
  EXPECT_EQ(initiative_side, 2);  // the first turn of 1939: the Axis
  EXPECT_EQ(phase, 4);
  EXPECT_EQ(step, 1);
}

// Nation 3 heads the list but is never offered the palette: its counters go to (0, 0) and (1, 2)
// and its 5 air factors are used up, so the first nation to place is 2.
TEST_F(SetupFlow, The1942UnitedStatesGoesToItsBoxAndIsSkipped) {
  scenario = 2;
  turn_number = 12;
  add_pool_counter(3, 0);
  add_pool_counter(3, 1);
  nation_table[3].air_left = 5;
  add_pool_counter(2, 0);
  start_list({{3, 1}, {2, 1}});
  EXPECT_EQ(build_work.nation, 2);
  EXPECT_EQ(hex_map[0][0].units != nullptr, true);
  EXPECT_EQ(hex_map[1][2].units != nullptr, true);
  EXPECT_EQ(nation_table[3].air_left, 0);
}

TEST_F(SetupFlow, MajorsGetTheirFirstAdditionAndReadyFleetsAtDone) {
  scenario = 4;
  turn_number = 2;
  nation_table[4].setup_order = 1;
  nation_table[4].naval_left = 0;
  pool_additions[4][0].naval = 18;
  // The arrival turn equals the current turn, so the addition is due at this Done. Afterwards the
  // field holds added_turn in place of a turn number.
  pool_additions[4][0].arrival_turn = 2;
  // The U.S.S.R. with everything placed: Leningrad, Moscow and the three border hexes.
  start_list({{4, 1}});
  for (auto [c, r, slot] : {std::tuple{29, 3, 2}, std::tuple{34, 7, 5}, std::tuple{30, 19, 3},
                            std::tuple{34, 14, 3}, std::tuple{42, 20, 3}}) {
    // The stacks are put straight on the map with their slot numbers, so nothing is left in the
    // pool and Done can be accepted at once.
    unit_node* u = make_stack(4, 4, 0, 1);
    u->type = static_cast<std::uint8_t>(slot);
    u->next = hex_map[c][r].units;
    hex_map[c][r].units = u;
  }
  end_step(phase, step);
  EXPECT_EQ(pool_additions[4][0].arrival_turn, added_turn);
  EXPECT_EQ(nation_table[4].naval_left, 18);
  // The 18 added factors make two fleets of the 9-factor naval type.
  EXPECT_EQ(ready_fleets[4], 2);
  EXPECT_EQ(phase, 4);
}

// Four kinds of nation are mixed: one with counters, one with air factors, one with nothing to
// build and one with setup_order 0. The last is left out even though its pool holds a counter.
TEST_F(SetupFlow, TheConstructionListTakesTheSideWithAnythingToBuild) {
  turn_number = 6;
  phasing_side = 1;
  phase = 7;
  for (int n : {1, 2, 3, 4}) nation_table[static_cast<std::size_t>(n)].setup_order = 1;
  nation_table[3].setup_order = 0;  // the United States still neutral
  add_pool_counter(2, 0);
  nation_table[4].air_left = 5;
  add_pool_counter(4, 1);
  add_pool_counter(3, 0);
  nation_table[30].status = status_minor_ally;
  nation_table[30].controller = 2;
  add_pool_counter(30, 0);
  start_build_phase();
  EXPECT_EQ(phase, 8);
  EXPECT_EQ(step, 1);
  ASSERT_EQ(build_work.count, 3);
  EXPECT_EQ(build_work.list[0].nation, 2);
  EXPECT_EQ(build_work.list[1].nation, 30);  // Britain's minor ally after it
  EXPECT_EQ(build_work.list[2].nation, 4);   // France has nothing to build
  EXPECT_EQ(build_work.nation, 2);
  EXPECT_EQ(screen.prompts.back(),
            "Select a unit-type you wish to build, then Select a hex to place it in.");
  // One Done for Britain and one for its minor ally bring the turn to nation 4; a third ends the
  // list and closes the construction work.
  end_step(8, 1);
  end_step(8, 1);
  EXPECT_EQ(build_work.nation, 4);
  end_step(8, 1);
  EXPECT_EQ(build_work_active, 0);
}

TEST_F(SetupFlow, The1944ItalianFleetGoesToAGermanMediterraneanPort) {
  scenario = 3;
  turn_number = 20;
  nation_table[5].setup_order = 2;
  nation_table[6].setup_order = 3;
  // Static, because the event loop lambda further down cannot capture and still has to click on
  // this port.
  static int port_col;
  static int port_row;
  port_col = -1;
  for (int c = 0; c < map_cols && port_col < 0; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      const hex_record& h = hex_map[c][r];
      // A port qualifies by a Mediterranean front on its water or on its land.
      if (hex_owner(h) == 6 && (h.terrain & terrain_port) != 0 &&
          ((water_fronts(h) & front_med) != 0 || (land_fronts(h) & front_med) != 0)) {
        port_col = c;
        port_row = r;
        break;
      }
    }
  }
  ASSERT_GE(port_col, 0);
  // Without a German-held port the fleet stays in Italy's pool.
  start_list({{5, 2}});
  end_step(phase, step);
  EXPECT_EQ(phase, 10);
  ASSERT_NE(nation_table[6].slots[12], nullptr);
  free_unit_list(nation_table[6].slots[12]);

  // With one, Germany places it in a nested step: a click elsewhere is refused first.
  clean_state();
  // This loads the same map again, so the port found above keeps its coordinates and only its
  // controller has to change.
  SetUp();
  scenario = 3;
  turn_number = 20;
  set_hex_controller(hex_map[port_col][port_row], 5);
  // Phase 103 lasts until the fleet is placed: the click on (20, 11) leaves it open, and the one
  // on the port raises quit_flag to end the nested loop.
  play_ui.run_event_loop = [] {
    EXPECT_EQ(phase, 103);
    dispatch_hex_click(1, 20, 11, 1);
    EXPECT_EQ(phase, 103);
    dispatch_hex_click(1, port_col, port_row, 1);
    EXPECT_EQ(quit_flag, 1);
  };
  start_list({{5, 2}});
  end_step(phase, step);
  ASSERT_NE(hex_map[port_col][port_row].units, nullptr);
  EXPECT_EQ(hex_map[port_col][port_row].units->nationality, 6);
  // The fleet keeps its Italian nationality but serves Germany, the same form a lent unit has.
  EXPECT_EQ(hex_map[port_col][port_row].units->nation, 5);
  EXPECT_EQ(quit_flag, 0);
  EXPECT_EQ(saved_phase, 0);
  EXPECT_EQ(phase, 10);  // the 1944 start goes to the Strategic Warfare purchase
}

// A country with no capital hex of its own (27 on the default map) cannot garrison one, so
// neither Done asks it to: its set-up ends once its units stand on the map.
TEST_F(SetupFlow, ACountryWithoutACapitalHexIsNotAskedToGarrisonOne) {
  // The test means nothing if the map gives this nation a capital, so that is settled before
  // anything else.
  ASSERT_FALSE(has_own_capital_hex(27));
  scenario = 1;
  turn_number = 2;
  nation_table[27].setup_order = 1;
  add_pool_counter(27, 0);
  start_list({{27, 1}});
  place_all_ground(26, 12);
  end_step(phase, step);
  EXPECT_NE(std::find(screen.messages.begin(), screen.messages.end(),
                      "Setup is now complete, and play will commence"),
            screen.messages.end());
  EXPECT_EQ(std::find(screen.messages.begin(), screen.messages.end(),
                      "You must place a ground unit in the capital of the country"),
            screen.messages.end());

  clean_state();
  load_hex_map();
  scenario = 1;
  turn_number = 5;
  phasing_side = 2;
  phase = 4;
  step = 1;
  set_phase(0, 2);
  build_work = {};
  // The second half goes through the activation of a minor in phase 4, so the work is filled in by
  // hand; start_list would switch to the set-up phase.
  build_work_active = 1;
  build_work.list[0] = {27, 2};
  build_work.count = 1;
  nation_table[27].status = status_minor_ally;
  nation_table[27].controller = 5;
  add_pool_counter(27, 0);
  begin_setup_nations();
  place_all_ground(26, 12);
  screen.messages.clear();
  end_step(4, 2);
  EXPECT_TRUE(screen.messages.empty());
  EXPECT_EQ(step, 3);  // on to the front options
}

// Two counters show the order of the two checks: with both in the pool the capital is asked for,
// and with one placed there the remaining unit is.
TEST_F(SetupFlow, AnActivatedNationSetsUpBeforeTheFrontOptions) {
  scenario = 1;
  turn_number = 5;
  phasing_side = 2;
  phase = 4;
  step = 1;
  set_phase(0, 2);
  build_work = {};
  build_work_active = 1;
  build_work.list[0] = {14, 2};  // Norway, activated by the Axis
  build_work.count = 1;
  nation_table[14].status = status_minor_ally;
  nation_table[14].controller = 5;
  add_pool_counter(14, 0);
  add_pool_counter(14, 0);
  begin_setup_nations();
  int capital_col = -1;
  int capital_row = -1;
  for (int c = 0; c < map_cols && capital_col < 0; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (hex_owner(hex_map[c][r]) == 14 && (hex_map[c][r].terrain & terrain_capital) != 0) {
        capital_col = c;
        capital_row = r;
        break;
      }
    }
  }
  ASSERT_GE(capital_col, 0);
  end_step(4, 2);
  EXPECT_TRUE(last_message_is("You must place a ground unit in the capital of the country"));
  move_count_to_hex(nation_table[14].slots[0], capital_col, capital_row, 1);
  end_step(4, 2);
  EXPECT_TRUE(last_message_is("You must setup all of this nations units"));
  // A refused Done does not advance the step, so the same call can be repeated after each
  // correction.
  EXPECT_EQ(step, 2);
  move_count_to_hex(nation_table[14].slots[0], capital_col, capital_row, 1);
  end_step(4, 2);
  EXPECT_EQ(phase, 4);
  EXPECT_EQ(step, 3);  // on to the front options
  EXPECT_EQ(build_work_active, 0);
}

}  // namespace
}  // namespace game
