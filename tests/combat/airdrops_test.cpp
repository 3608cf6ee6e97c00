// Airborne drops: who may drop, the drop range, the effects of the drop, the steps.
#include <gtest/gtest.h>

#include "combat/airdrops.h"
#include "combat/combat_phase_fixture.h"
#include "combat/state.h"
#include "play/phases.h"
#include "ui/state.h"

namespace game {
namespace {

using testing_support::combat_phase_test;
using testing_support::screen;

// Each test here plays a drop as a player would, through two clicks: the first on an airborne unit
// puts it in record.unit, the second names the drop hex. The fixture sets nations 1 and 5 at war
// with side 2 to move, splits a block of hexes between them, and stands one rested airborne unit
// of nation 5 in a city at (20,20). The tests then spoil one condition at a time and read the
// outcome from record.unit, from the unit's own fields and from the texts collected in screen.
class airdrops_test : public combat_phase_test {
 protected:
  void SetUp() override {
    combat_phase_test::SetUp();
    war(1, 5);
    at(1).setup_order = 1;
    at(5).setup_order = 2;
    at(5).front_options = {option_offensive, option_offensive, option_offensive};
    phasing_side = initiative_side = 2;
    turn_number = 2;
    phase = phase_combat;
    step = 9;
    // Columns 10 to 21 go to nation 5 and 22 to 30 to nation 1. Hexes six and seven columns from
    // the unit, 26 and 27, are thus prepared alike, and only distance tells them apart.
    for (int col = 10; col <= 30; ++col) {
      for (int row = 10; row <= 34; ++row) {
        // The front is kept in the terrain word from bit 12 up. OR only adds bits, so this counts
        // on no other front being stored there yet.
        hex_map[col][row].terrain |= static_cast<std::uint32_t>(front_west) << 12;
        set_hex_controller(hex_map[col][row], col < 22 ? 5 : 1);
      }
    }
    hex_map[20][20].terrain |= terrain_city;
    para = put(20, 20, kind_ground, 5, 2, class_airborne);
  }
  void TearDown() override {
    // One test sets this to 4. Clearing it before the base teardown keeps that value from that
    // teardown and from the next test.
    work_buffer_kind = 0;
    combat_phase_test::TearDown();
  }
  unit_node* para = nullptr;
};

TEST_F(airdrops_test, drop_range_is_six) {
  click_airdrop(20, 20);
  ASSERT_EQ(record.unit, para);
  // From column 20 to 27 along one row is seven hexes, one too many. The refusal keeps the unit
  // held, so the next click can go straight to another drop hex.
  click_airdrop(27, 20);
  ASSERT_FALSE(screen.prompts.empty());
  EXPECT_EQ(screen.prompts.back(), "Choose a hex within 6 hexes of the unit eligible!!");
  EXPECT_EQ(record.unit, para) << "the unit stays held after a refused drop hex";
  click_airdrop(26, 20);
  EXPECT_TRUE(in_hex(para, 26, 20));
  EXPECT_EQ(para->moved, 4);
  EXPECT_EQ(para->supply, supply_combat_first) << "dropped into an empty enemy hex";
  EXPECT_EQ(para->mission, 0);
  EXPECT_EQ(record.unit, nullptr);
}

TEST_F(airdrops_test, onto_enemy_ground_it_must_attack) {
  // An enemy ground unit in the drop hex changes the result: the unit gets mission_dropped and its
  // supply stays 0, where an empty enemy hex gives supply_combat_first and no mission.
  put(24, 20, kind_ground, 1);
  click_airdrop(20, 20);
  click_airdrop(24, 20);
  EXPECT_TRUE(in_hex(para, 24, 20));
  EXPECT_EQ(para->mission, mission_dropped);
  EXPECT_EQ(para->supply, 0);
}

TEST_F(airdrops_test, who_may_drop) {
  struct unit_case {
    const char* what;
    void (*prepare)(unit_node*);
    const char* text;
  };
  const unit_case cases[] = {
      {"not started in a city", [](unit_node* u) { u->mark = 1; },
       "Airborne unit did not start this turn in a city/airbase, it is ineligible to drop"},
      {"moved", [](unit_node* u) { u->moved = 1; }, "Airborne unit cannot drop after it has moved."},
      {"out of supply", [](unit_node* u) { u->supply = supply_unsupplied; },
       "This airborne unit is out of supply, so is ineligdable to airdrop."},
      {"used", [](unit_node* u) { u->used = 1; }, "This unit has already performed a mission."},
  };
  for (const unit_case& c : cases) {
    // All cases share one unit, so the four fields are reset each time. Otherwise an earlier
    // case's fault could be the one refused.
    para->mark = 0;
    para->moved = 0;
    para->supply = 0;
    para->used = 0;
    c.prepare(para);
    screen.prompts.clear();
    screen.refusals.clear();
    click_airdrop(20, 20);
    EXPECT_EQ(record.unit, nullptr) << c.what;
    // A refusal may arrive as a refusal or as a prompt. Both lists were emptied before the click,
    // so whichever text is found belongs to this case.
    const std::string shown = !screen.refusals.empty() ? screen.refusals.back()
                                                       : (!screen.prompts.empty() ? screen.prompts.back() : "");
    EXPECT_EQ(shown, c.text) << c.what;
  }
  // Outside a city or airbase.
  para->mark = para->moved = 0;
  para->supply = para->used = 0;
  // With mark back at 0 the start-of-turn test passes, so only the terrain under the unit now can
  // refuse it.
  hex_map[20][20].terrain &= ~terrain_city;
  click_airdrop(20, 20);
  EXPECT_EQ(screen.prompts.back(), "This airborne unit is not in a city/airbase, so is ineligible to Airdrop");
  // Not an airborne unit.
  put(21, 21, kind_ground, 5);
  click_airdrop(21, 21);
  EXPECT_EQ(screen.refusals.back(), "Choose an airborne unit to drop");
}

TEST_F(airdrops_test, steps_close_into_combat) {
  start_airdrop_step();
  EXPECT_EQ(step, 9);
  EXPECT_EQ(screen.prompts.back(), "Select an airborne unit to use for normal Airdrop, then Select its drop hex");
  click_airdrop(20, 20);
  // The unit has been picked but given no drop hex. Ending the step must drop the selection and go
  // on from 9 to 10; the exploitation drop likewise goes from 17 to 18.
  end_airdrop_step();
  EXPECT_EQ(para->selected, 0);
  EXPECT_EQ(step, 10);
  start_exploit_airdrop();
  EXPECT_EQ(step, 17);
  end_airdrop_step();
  EXPECT_EQ(step, 18);

  // A minor country's sub-turn has no normal drop.
  work_buffer_kind = 4;
  // The step stands at 18 here, so reading 10 afterwards shows that the start call itself passed
  // over step 9.
  move_combat_work.minor_turn = 1;
  start_airdrop_step();
  EXPECT_EQ(step, 10);
}

// The drop onto a 9-factor fleet's hex: the unit's own tests with their texts for this
// drop, the fleet hex on land and not attacked, and within 6 hexes.
TEST_F(airdrops_test, who_may_drop_onto_the_fleet) {
  struct fleet_case {
    const char* what;
    void (*prepare)(unit_node*);
    int fleet_col;
    const char* text;  // nullptr: no refusal shown
    int allowed;
  };
  const fleet_case cases[] = {
      {"six hexes away", [](unit_node*) {}, 26, nullptr, 1},
      {"seven hexes away", [](unit_node*) {}, 27, nullptr, 0},
      {"moved", [](unit_node* u) { u->moved = 1; }, 26, "This airborne unit has moved, so is ineligible to Airdrop", 0},
      {"used", [](unit_node* u) { u->used = 1; }, 26, "This unit has already performed a mission.", 0},
      {"not started in a city", [](unit_node* u) { u->mark = 1; }, 26,
       "Airborne unit did not start this turn in a city/airbase, it is ineligible to drop", 0},
      {"out of supply", [](unit_node* u) { u->supply = supply_unsupplied; }, 26,
       "This airborne unit is out of supply, so is ineligdable to airdrop.", 0},
      {"the fleet at sea", [](unit_node*) { set_hex_landform(hex_map[26][20], landform_ocean); }, 26,
       "Choose a land hex to drop airborne in", 0},
      {"the fleet's hex attacked", [](unit_node*) { set_hex_flags(hex_map[26][20], flag_attacked); }, 26,
       "This hex has already been attacked", 0},
  };
  for (const fleet_case& k : cases) {
    SCOPED_TRACE(k.what);
    para->mark = para->moved = para->used = 0;
    para->supply = 0;
    // The last two cases change the fleet's hex and not the unit, so the hex is restored along
    // with the unit's fields.
    set_hex_landform(hex_map[26][20], landform_clear);
    set_hex_flags(hex_map[26][20], 0);
    k.prepare(para);
    screen.prompts.clear();
    screen.refusals.clear();
    EXPECT_EQ(fleet_drop_allowed(20, 20, k.fleet_col, 20), k.allowed);
    // Distance is the silent case: seven hexes gives 0 with no prompt, and the caller has to
    // explain it.
    if (k.text != nullptr) {
      ASSERT_FALSE(screen.prompts.empty());
      EXPECT_EQ(screen.prompts.back(), k.text);
    } else {
      EXPECT_TRUE(screen.prompts.empty());
    }
  }

  // Chosen in step 2, a unit that may not drop there says so and is not held.
  para->mark = para->moved = para->used = 0;
  step = 2;
  // Column 27 is seven hexes from the unit, so the check fails without a text and the click
  // supplies its own.
  airdrop_fleet_col = 27;
  airdrop_fleet_row = 20;
  screen.prompts.clear();
  click_airdrop(20, 20);
  EXPECT_EQ(record.unit, nullptr);
  ASSERT_FALSE(screen.prompts.empty());
  EXPECT_EQ(screen.prompts.back(), "This unit cannot drop on 9-factor's hex.");
  EXPECT_TRUE(in_hex(para, 20, 20));
}

TEST_F(airdrops_test, friendly_units_in_the_hex) {
  // Nation 2's unit counts as friendly to nation 1 through the alliance, though nation 1 has no
  // unit there itself.
  ally(1, 2);
  put(25, 25, kind_ground, 2);
  EXPECT_EQ(hex_has_friendly_unit(1, 25, 25), 1);
  EXPECT_EQ(hex_has_friendly_unit(5, 25, 25), 0);
}

}  // namespace
}  // namespace game
