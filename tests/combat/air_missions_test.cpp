// Air missions: selection, target checks in their order, the mission by the enemies in the
// target, recalls, defensive air support, the French limit, and ground support going home.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/air_missions.h"
#include "combat/combat_phase_fixture.h"
#include "combat/state.h"
#include "data/messages.h"
#include "play/phases.h"

namespace game {
namespace {

using testing_support::combat_phase_test;
using testing_support::screen;

// The shared position is a war between nations 1 and 5 with the Axis phasing in step 1, an
// attacker's step. Nation 5 holds columns 10 to 20 and nation 1 columns 21 to 30, so a target such
// as (22,20) lies just across the line from a base at (20,20). Tests change the step or the
// phasing side where they need another case.
class air_missions_test : public combat_phase_test {
 protected:
  void SetUp() override {
    combat_phase_test::SetUp();
    war(1, 5);
    at(1).setup_order = 1;
    at(5).setup_order = 2;
    // Both nations hold the offensive option in all three entries, so a front refusal in these
    // tests comes from the hex and not from the options.
    at(1).front_options = {option_offensive, option_offensive, option_offensive};
    at(5).front_options = {option_offensive, option_offensive, option_offensive};
    phasing_side = 2;
    turn_number = 2;
    phase = phase_combat;
    step = 1;
    for (int col = 10; col <= 30; ++col) {
      for (int row = 10; row <= 34; ++row) {
        // The front flags sit in bits 12 to 15 of the terrain word. The refusal test clears the
        // same four bits to make a hex without a land front.
        hex_map[col][row].terrain |= static_cast<std::uint32_t>(front_west) << 12;
        set_hex_controller(hex_map[col][row], col < 21 ? 5 : 1);
      }
    }
    set_hex_controller(hex_map[13][14], 5);  // Paris taken
    // Questions such as the recall and the defensive support request are answered with yes, so the
    // click carries on to its effect.
    screen.answer_yes = true;
    // The replacement unlinks the unit and keeps it in a list instead of freeing it, so that a
    // test can still ask about its pointer. Positions count from 1, and one past the end of the
    // list returns null and changes nothing.
    play_hooks.eliminate_unit_at = [](unit_node** list, int position) -> unit_node* {
      unit_node** link = list;
      // The walk holds the address of the link and not the node, so removing the head of the list
      // needs no case of its own.
      for (int p = 1; *link != nullptr && p < position; ++p) link = &(*link)->next;
      unit_node* node = *link;
      if (node != nullptr) {
        *link = node->next;
        // The link is cut so that the removed unit no longer leads into the units still in the
        // hex.
        node->next = nullptr;
        eliminated.push_back(node);
      }
      return node;
    };
  }
  // This searches every refusal recorded so far, not just the latest. A test that provokes several
  // has to clear the list in between, or an earlier one could satisfy the check.
  static bool refused(int error) {
    const std::string text = get_error_text(error);
    return std::find(screen.refusals.begin(), screen.refusals.end(), text) != screen.refusals.end();
  }
};

// A mission takes two clicks: the first on the base selects the unit and the second on the target
// flies it. The unit then moves into the target hex, while its col and row fields keep the base
// for the way home.
TEST_F(air_missions_test, mission_by_the_enemies_in_the_target) {
  unit_node* air = put(20, 20, kind_air, 5, 4);
  put(22, 20, kind_ground, 1);
  click_air_mission(20, 20);
  ASSERT_EQ(record.unit, air);
  EXPECT_EQ(air->selected, 1);
  click_air_mission(22, 20);
  EXPECT_TRUE(in_hex(air, 22, 20));
  EXPECT_EQ(air->mission, mission_ground_support);
  // A mission flown in step 1 sets used to 2; the tests in steps 4 and 5 expect 1.
  EXPECT_EQ(air->used, 2);
  EXPECT_EQ(air->selected, 0);
  EXPECT_EQ(air->col, 20) << "the base is remembered";
  // The selection is empty again after the mission, so the next click chooses a new unit.
  EXPECT_EQ(record.unit, nullptr);
  ASSERT_FALSE(screen.prompts.empty());
  EXPECT_EQ(screen.prompts.back(), "Select air/naval unit for Offensive Mission, then (if air) Select its target hex");

  unit_node* fighter = put(20, 21, kind_air, 5, 2);
  put(22, 21, kind_air, 1, 3);
  click_air_mission(20, 21);
  click_air_mission(22, 21);
  EXPECT_EQ(fighter->mission, mission_counter_air) << "enemy air alone: counter-air without a menu";
}

// The mission menu lists the missions the target's enemies allow, in their order; with a
// single one there is no menu. A computer side's chosen mission needs no menu either.
TEST_F(air_missions_test, the_mission_menu_by_the_enemies_in_the_target) {
  struct menu_case {
    bool air, ground, naval;
    std::vector<std::string> menu;  // empty: no menu
    int mission;                    // the last entry when there is a menu
  };
  const menu_case cases[] = {
      {true, false, false, {}, mission_counter_air},
      {true, true, false, {"Counter-Air", "Ground Support"}, mission_ground_support},
      {true, true, true, {"Counter-Air", "Ground Support", "Attack Fleet In Port"}, mission_port_attack},
      {true, false, true, {"Counter-Air", "Attack Fleet In Port"}, mission_port_attack},
      {false, true, false, {}, mission_ground_support},
      {false, false, true, {}, mission_port_attack},
      {false, true, true, {"Ground Support", "Attack Fleet In Port"}, mission_port_attack},
  };
  // These are static because the lambda below captures nothing and can still reach them. They
  // therefore keep their values between cases and must be cleared.
  static std::vector<std::string> menu;
  static std::string title, row_label;
  // This stands in for the player: it records the menu and picks the last entry. The choice is
  // 1-based, so with three columns it sets 3, which is the fleet attack. When no menu is shown it
  // does not run and the recorded menu stays empty.
  play_ui.choose_grid_one = [](int columns, int rows, unsigned char* selection, const char* const* labels,
                               const char* const* row_labels, const char* heading) {
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(*selection, 1) << "the first entry is chosen beforehand";
    menu.assign(labels, labels + columns);
    title = heading;
    row_label = row_labels[1];
    *selection = static_cast<unsigned char>(columns);
  };
  // The target is made a port for the cases that attack a fleet in port.
  hex_map[22][20].terrain |= terrain_port;
  for (const menu_case& k : cases) {
    menu.clear();
    unit_node* air = put(20, 20, kind_air, 5, 4);
    if (k.air) put(22, 20, kind_air, 1, 1);
    if (k.ground) put(22, 20, kind_ground, 1, 1);
    if (k.naval) put(22, 20, kind_naval, 1, 1);
    click_air_mission(20, 20);
    click_air_mission(22, 20);
    const std::string what = std::string(k.air ? "air " : "") + (k.ground ? "ground " : "") + (k.naval ? "naval" : "");
    EXPECT_EQ(menu, k.menu) << what;
    EXPECT_EQ(air->mission, k.mission) << what << (screen.refusals.empty() ? "" : ": " + screen.refusals.back());
    if (!k.menu.empty()) {
      EXPECT_EQ(title, "Select Mission for air unit");
      EXPECT_EQ(row_label, "Air Unit Mission");
    }
    // The air unit ends in the target hex, so both hexes are emptied. A leftover unit would change
    // which enemies the next case finds.
    for (auto [c, r] : {std::pair{20, 20}, std::pair{22, 20}}) {
      free_unit_list(hex_map[c][r].units);
      hex_map[c][r].units = nullptr;
    }
  }

  // The computer's mission stands without a menu.
  computer_sides = 2;
  ai_mission_mode = mission_counter_air;
  menu.clear();
  unit_node* air = put(20, 20, kind_air, 5, 4);
  put(22, 20, kind_air, 1, 1);
  put(22, 20, kind_ground, 1, 1);
  click_air_mission(20, 20);
  click_air_mission(22, 20);
  EXPECT_TRUE(menu.empty());
  EXPECT_EQ(air->mission, mission_counter_air);
  // The setting is global and is put back so that it does not reach later tests.
  ai_mission_mode = 0;
}

TEST_F(air_missions_test, refusals_in_their_order) {
  struct refusal_case {
    const char* what;
    int target_col, target_row;
    int error;            // 0: the literal text below
    const char* text;
  };
  // This hex is not in the table of cases; it serves the later click on a hex that holds only a
  // ground unit.
  put(22, 20, kind_ground, 1);
  put(24, 20, kind_ground, 1);
  set_hex_flags(hex_map[24][20], flag_attacked);
  put(23, 22, kind_ground, 1);
  hex_map[23][22].terrain &= ~(0xFu << 12);  // no land front: no Offensive option there
  put(26, 20, kind_ground, 1);
  put(21, 24, kind_ground, 5);                // a friendly hex only
  // The rows follow the order of the checks. From the third row on, the target does hold an enemy,
  // so it gets past the first check and is refused for its own reason.
  const refusal_case cases[] = {
      {"no enemy there", 21, 24, 190, nullptr},
      {"empty hex", 22, 22, 190, nullptr},
      {"already attacked", 24, 20, 0, "This hex has already been attacked"},
      {"no offensive front", 23, 22, 193, nullptr},
      {"beyond mission range", 26, 20, 195, nullptr},
  };
  unit_node* air = put(20, 20, kind_air, 5, 4);
  click_air_mission(20, 20);
  for (const refusal_case& c : cases) {
    screen.refusals.clear();
    click_air_mission(c.target_col, c.target_row);
    // Exactly one refusal is expected, since the checks stop at the first that fails.
    ASSERT_EQ(screen.refusals.size(), 1u) << c.what;
    if (c.error != 0) EXPECT_TRUE(refused(c.error)) << c.what;
    else EXPECT_EQ(screen.refusals[0], c.text) << c.what;
    // A refused target does not end the selection, which is why one selected unit serves all the
    // rows.
    EXPECT_EQ(record.unit, air) << c.what << ": the unit stays selected";
  }
  // A ground unit is no air unit.
  record.unit->selected = 0;
  // With nothing selected, the next click counts as choosing a unit and not as naming a target.
  record.unit = nullptr;
  screen.refusals.clear();
  click_air_mission(22, 20);
  EXPECT_TRUE(refused(185));
  // An enemy air unit in the attacker's step.
  put(21, 21, kind_air, 1);
  screen.refusals.clear();
  click_air_mission(21, 21);
  ASSERT_FALSE(screen.refusals.empty());
  EXPECT_EQ(screen.refusals.back(), "You may Select only an Axis unit");
}

TEST_F(air_missions_test, recall_only_in_the_step_it_flew) {
  // The unit is set up as if it had already flown: it stands in the target hex, and col and row
  // name its base at (20,20).
  unit_node* air = put(22, 20, kind_air, 5, 4);
  air->used = 2;
  air->mission = mission_ground_support;
  air->col = 20;
  air->row = 20;
  // Used is 2, as for a mission flown in step 1. In step 12 the recall is refused before the
  // question is asked, so the unit keeps its mission for the second attempt below.
  step = 12;
  click_air_mission(22, 20);
  EXPECT_TRUE(refused(188));
  EXPECT_TRUE(screen.questions.empty());
  step = 1;
  click_air_mission(22, 20);
  ASSERT_FALSE(screen.questions.empty());
  EXPECT_EQ(screen.questions.back(), "This unit has performed a mission; Abort?");
  // The recall sends the unit back to the hex in its col and row and clears both the mission and
  // the used mark.
  EXPECT_TRUE(in_hex(air, 20, 20));
  EXPECT_EQ(air->used, 0);
  EXPECT_EQ(air->mission, 0);
}

// Whose air units may be chosen: the phasing side's in the attacker's steps; in the
// defender's steps an Allied unit only while the Axis is phasing and an Axis unit only while
// the Allies are, other alignments untested.
TEST_F(air_missions_test, the_side_that_may_fly_in_each_step) {
  struct side_case {
    int step_now, phasing, nationality;
    int error;         // 0: chosen, unless the text below
    const char* text;  // a refusal by text
  };
  // Steps 1, 5, 12 and 14 are the attacker's, and a wrong choice there is refused with a text that
  // names the phasing side. Steps 4 and 13 are the defender's, where the refusal is error 186 for
  // an Axis unit and 187 for an Allied one.
  const side_case cases[] = {
      {1, 2, 5, 0, nullptr},
      {1, 2, 1, 0, "You may Select only an Axis unit"},
      {1, 1, 5, 0, "You may Select only an Allied unit"},
      {5, 2, 1, 0, "You may Select only an Axis unit"},
      {12, 2, 5, 0, nullptr},
      {14, 2, 1, 0, "You may Select only an Axis unit"},
      {4, 2, 1, 0, nullptr},
      {4, 2, 5, 186, nullptr},
      {4, 1, 1, 187, nullptr},
      {4, 1, 5, 0, nullptr},
      {13, 2, 5, 186, nullptr},
      {13, 2, 1, 0, nullptr},
      {4, 2, 20, 0, nullptr},
      {4, 1, 20, 0, nullptr},
  };
  // A setup_order of 3 puts nation 20 on neither side, so the last two rows find it accepted
  // whichever side is phasing.
  at(20).setup_order = 3;
  for (const side_case& k : cases) {
    screen.refusals.clear();
    // The last round may have left a selected unit that has since been freed, so the pointer is
    // dropped before the next click reads it.
    record.unit = nullptr;
    step = k.step_now;
    phasing_side = k.phasing;
    unit_node* u = put(20, 20, kind_air, k.nationality, 2);
    click_air_mission(20, 20);
    const bool chosen = k.error == 0 && k.text == nullptr;
    EXPECT_EQ(record.unit == u, chosen) << "step " << k.step_now << ", nationality " << k.nationality;
    if (k.error != 0) {
      EXPECT_TRUE(refused(k.error)) << "step " << k.step_now << ", nationality " << k.nationality;
    }
    if (k.text != nullptr) {
      ASSERT_FALSE(screen.refusals.empty());
      EXPECT_EQ(screen.refusals.back(), k.text);
    }
    if (chosen) {
      EXPECT_EQ(u->selected, 1);
    }
    free_unit_list(hex_map[20][20].units);
    hex_map[20][20].units = nullptr;
  }
  record.unit = nullptr;
}

// Two clicks on the same hex name the unit's own hex as its target. In step 4 this leads to the
// support question, and in step 1 it merely undoes the selection.
TEST_F(air_missions_test, own_hex_asks_for_defensive_support_only_in_the_defenders_step) {
  put(22, 20, kind_ground, 1);
  unit_node* air = put(22, 20, kind_air, 1, 3);
  step = 4;
  click_air_mission(22, 20);
  click_air_mission(22, 20);
  ASSERT_FALSE(screen.questions.empty());
  EXPECT_EQ(screen.questions.back(), "Fly Defensive Air Support for this hex?");
  EXPECT_EQ(air->mission, mission_ground_support);
  EXPECT_EQ(air->used, 1);
  ASSERT_FALSE(screen.prompts.empty());
  EXPECT_EQ(screen.prompts.back(), "Select an air unit for DAS or Select an enemy fleet to Intercept");

  unit_node* german = put(20, 20, kind_air, 5, 3);
  step = 1;
  // The question from the first half is still recorded and would hide whether this half asks one.
  screen.questions.clear();
  click_air_mission(20, 20);
  click_air_mission(20, 20);
  EXPECT_TRUE(screen.questions.empty());
  EXPECT_EQ(german->selected, 0);
  EXPECT_EQ(record.unit, nullptr);
}

// The only enemy in the target is an air unit, so the mission is counter-air without a menu and
// meets the French limit. Unlike the refusals tested above, this one also ends the selection, and
// the unit stays at its base.
TEST_F(air_missions_test, french_counter_air_far_from_lost_paris_drops_the_selection) {
  phasing_side = 1;
  unit_node* air = put(22, 20, kind_air, 1, 3);
  put(20, 20, kind_air, 5, 2);
  click_air_mission(22, 20);
  click_air_mission(20, 20);
  EXPECT_TRUE(refused(197));
  EXPECT_EQ(record.unit, nullptr);
  EXPECT_EQ(air->selected, 0);
  EXPECT_TRUE(in_hex(air, 22, 20));
}

// In step 5 an enemy air unit in the target is not enough: it must be flying ground support. The
// first refusal keeps the interceptor selected, so after the mission is set a single click on the
// target sends it.
TEST_F(air_missions_test, interceptors_need_enemy_support_in_the_target) {
  step = 5;
  unit_node* air = put(20, 20, kind_air, 5, 3);
  unit_node* das = put(22, 20, kind_air, 1, 2);
  click_air_mission(20, 20);
  click_air_mission(22, 20);
  EXPECT_TRUE(refused(196));
  das->mission = mission_ground_support;
  click_air_mission(22, 20);
  EXPECT_EQ(air->mission, mission_counter_air);
  EXPECT_EQ(air->used, 1);
}

// The search hands back the hex through its two reference arguments and shows the message. One
// elimination call removes the unit in the hex found first, and the other stray unit stays where
// it is.
TEST_F(air_missions_test, stray_ground_support_only_the_first_is_eliminated) {
  unit_node* first = put(22, 14, kind_air, 5, 2);
  first->mission = mission_ground_support;
  unit_node* second = put(25, 25, kind_air, 5, 2);
  second->mission = mission_ground_support;
  int col = 0, row = 0;
  EXPECT_EQ(find_stray_ground_support(col, row), 1);
  EXPECT_EQ(col, 22);
  EXPECT_EQ(row, 14);
  ASSERT_FALSE(screen.messages.empty());
  EXPECT_EQ(screen.messages.back(), "There is ground support in an unattacked hex which will be eliminated");
  eliminate_stray_ground_support(0);
  EXPECT_TRUE(was_eliminated(first));
  EXPECT_TRUE(in_hex(second, 25, 25));
}

TEST_F(air_missions_test, support_goes_home_and_loses_its_mission) {
  unit_node* das = put(18, 20, kind_air, 5, 2);
  das->mission = mission_ground_support;
  das->selected = 1;
  das->col = 15;
  das->row = 15;
  // This unit has no mission, so it counts as based in the hex and must not be moved with the one
  // flying support.
  unit_node* based = put(18, 20, kind_air, 5, 2);
  return_all_ground_support();
  EXPECT_TRUE(in_hex(das, 15, 15));
  EXPECT_EQ(das->mission, 0);
  EXPECT_EQ(das->selected, 0);
  EXPECT_TRUE(in_hex(based, 18, 20));
}

// A base the enemy took while its air unit flew support: the unit flies to the nearest
// friendly base in range, or is lost when there is none.
TEST_F(air_missions_test, support_whose_base_was_taken_rebases_or_is_lost) {
  struct row {
    bool city_in_range;
  };
  // The order of the rows matters little, because the city that makes (17,17) a base is set only
  // for the first and removed at the end of each pass.
  for (const row e : {row{true}, row{false}}) {
    unit_node* das = put(18, 20, kind_air, 5, 2);
    das->mission = mission_ground_support;
    das->col = 15;
    das->row = 15;
    set_hex_controller(hex_map[15][15], 1);
    // Column 17 lies in the part held by nation 5, so the city is a friendly base for the unit.
    if (e.city_in_range) hex_map[17][17].terrain |= terrain_city;
    return_all_ground_support();
    if (e.city_in_range) {
      EXPECT_TRUE(in_hex(das, 17, 17));
      // The remembered base must change along with the position, or a later return would aim at
      // the lost hex again.
      EXPECT_EQ(das->col, 17);
      EXPECT_EQ(das->row, 17);
    } else {
      EXPECT_TRUE(was_eliminated(das));
    }
    // Whether the unit rebased or was lost, it must not land in the hex the enemy now controls.
    EXPECT_EQ(hex_map[15][15].units, nullptr) << "city in range " << e.city_in_range;
    hex_map[17][17].terrain &= ~terrain_city;
  }
}

}  // namespace
}  // namespace game
