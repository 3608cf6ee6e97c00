// Naval missions: the convoy's capacity with air cargo aboard, the boarding cost in enemy
// zones of control, bombardment, and the cargo lost with the convoy's fleets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/airdrops.h"
#include "combat/combat_phase_fixture.h"
#include "combat/combat_steps.h"
#include "combat/naval_missions.h"
#include "combat/state.h"
#include "data/memory.h"
#include "data/messages.h"
#include "play/phases.h"
#include "play/placement.h"

namespace game {
namespace {

using testing_support::combat_phase_test;
using testing_support::screen;

// Drives naval missions from the choice of a fleet to the return home, mostly by clicking hexes as
// a player would. A click in step 1 picks a fleet, its mission and its destination; arrival then
// opens boarding, further clicks load ground units, and delivery lands them and releases the
// fleets. All of this passes through the shared move_combat_work, where fleet_moves lists the
// convoy records and fleet_move is the one being designated. The tests enter at different stages,
// so they fill in that state by hand and must unlink whatever they free themselves.
class naval_missions_test : public combat_phase_test {
 protected:
  void SetUp() override {
    combat_phase_test::SetUp();
    war(1, 5);
    at(1).setup_order = 1;
    at(5).setup_order = 2;
    phasing_side = initiative_side = 2;
    turn_number = 2;
    phase = phase_combat;
    // Step 8 is where units move into a transport's port and board. Tests of choosing a fleet or
    // boarding an invasion set step 1 instead.
    step = 8;
    // Nation 5 controls the whole area around the convoy's path, so both ports start out friendly.
    // A test that needs an enemy beach hands that hex to nation 1 afterwards.
    for (int col = 10; col <= 30; ++col) {
      for (int row = 10; row <= 34; ++row) set_hex_controller(hex_map[col][row], 5);
    }
    hex_map[20][20].terrain |= terrain_port;
    hex_map[24][20].terrain |= terrain_port;
  }
  void TearDown() override {
    // Records still linked are freed together with their cargo. A test that frees a record itself
    // must first clear fleet_moves, or the record would be freed a second time here. The head is
    // moved on before the free, since next lies inside the record.
    while (move_combat_work.fleet_moves != nullptr) {
      fleet_move_record* m = move_combat_work.fleet_moves;
      move_combat_work.fleet_moves = m->next;
      free_unit_list(m->cargo);
      free_record(m);
    }
    combat_phase_test::TearDown();
  }
  // A convoy from (20,20) to (24,20) with the naval factors, boarding open.
  fleet_move_record* convoy(int mission, int naval_factors) {
    auto* m = new_record<fleet_move_record>(40);
    // The key by which apply_cargo_losses finds the record whose fleets have suffered.
    m->key = 1;
    m->length = 5;
    // The path runs along row 20 from column 20 to 24. path[0] is the embarkation port and path[4]
    // the destination, so a test moves the landing place by rewriting path[4].
    for (int i = 0; i < 5; ++i) m->path[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(20 + i), 20};
    m->nation = 5;
    m->mission = mission;
    m->naval_factors = naval_factors;
    // The record is both the only one in the list and the one under designation; the tests clear
    // the two pointers separately, according to the stage they start from.
    move_combat_work.fleet_moves = m;
    move_combat_work.fleet_move = m;
    move_combat_work.mission_code = static_cast<std::uint8_t>(mission);
    // In this work area 1 means that boarding is open and 0 that the convoy is not yet taking
    // ground units on.
    move_combat_work.front_mask = 1;
    move_combat_work.fleet_col = 20;
    move_combat_work.fleet_row = 20;
    return m;
  }
  static bool refused(int error) {
    // Only the latest refusal counts, so a loop over several cases has to clear the list first or
    // an older refusal could satisfy the check.
    return !screen.refusals.empty() && screen.refusals.back() == get_error_text(error);
  }
};

TEST_F(naval_missions_test, transport_capacity_counts_air_cargo) {
  fleet_move_record* m = convoy(mission_transport, 9);
  unit_node* four = put(20, 20, kind_ground, 5, 4);
  click_naval_mission(20, 20);
  EXPECT_EQ(m->cargo, four);
  // Half of the 9 naval factors, rounded down, gives room for 4, so this unit fills the convoy
  // exactly and one more factor is refused.
  EXPECT_EQ(m->cargo_factors, 4);
  EXPECT_EQ(four->moved, 1) << "boarding outside any zone of control costs 1";
  put(20, 20, kind_ground, 5, 1);
  click_naval_mission(20, 20);
  EXPECT_TRUE(refused(94)) << "a 9-factor transport carries at most 4 factors";

  // This is the same record under another name. Only its counts change; the 4-factor unit stays
  // linked as cargo and is freed in TearDown.
  fleet_move_record* other = m;
  other->cargo_factors = 0;
  other->air_cargo_factors = 3;
  screen.refusals.clear();
  // The 1-factor unit refused above is still in the port and would now fit, as 3 + 1 = 4. That the
  // click is refused shows it takes the counter placed last, whose 2 factors make 5.
  put(20, 20, kind_ground, 5, 2);
  click_naval_mission(20, 20);
  EXPECT_TRUE(refused(94)) << "3 air factors aboard leave room for 1";
}

TEST_F(naval_missions_test, boarding_in_enemy_zones_of_control_costs_five) {
  convoy(mission_transport, 20);
  hex_map[20][20].terrain |= 0x3Fu;  // land on every side
  int c = 20, r = 20;
  // step_hex changes c and r in place to the neighbour in direction 1, so the enemy armor stands
  // next to the port and its zone of control reaches in.
  step_hex(c, r, 1);
  put(c, r, kind_ground, 1, 4, class_armor);
  unit_node* slow = put(20, 20, kind_ground, 5, 2);  // movement 4
  click_naval_mission(20, 20);
  EXPECT_TRUE(refused(95));
  // The cost may use up the whole allowance: movement 4 falls short of 5, while movement 5 just
  // suffices and leaves the unit with moved at 5.
  slow->type_rec->movement = 5;
  click_naval_mission(20, 20);
  EXPECT_EQ(slow->moved, 5);
  // A boarded unit leaves the hex's list altogether; until it lands it can be reached only through
  // the record's cargo.
  EXPECT_EQ(hex_map[20][20].units, nullptr);
}

TEST_F(naval_missions_test, invasion_capacity_and_bombardment) {
  struct bombard_case {
    int naval, cargo, bombardment;
  };
  // Each invading factor ties up three naval factors, and every three left over give one of
  // bombardment: (9 - 9) / 3 = 0, (12 - 9) / 3 = 1 and 9 / 3 = 3.
  for (const bombard_case& b : {bombard_case{9, 3, 0}, bombard_case{12, 3, 1}, bombard_case{9, 0, 3}}) {
    fleet_move_record* m = convoy(mission_invasion, b.naval);
    m->cargo_factors = b.cargo;
    EXPECT_EQ(invasion_bombardment(24, 20), b.bombardment) << b.naval << " carrying " << b.cargo;
    // Bombardment counts only at the destination; a hex the convoy merely passes through gets
    // none.
    EXPECT_EQ(invasion_bombardment(23, 20), 0);
    // The record is unlinked before it is freed, so that TearDown does not meet it again.
    move_combat_work.fleet_moves = nullptr;
    free_record(m);
  }
  fleet_move_record* m = convoy(mission_invasion, 9);
  at(5).front_options = {option_offensive, option_offensive, option_offensive};
  // The front number is stored in the terrain word from bit 12 upward. Boarding an invasion looks
  // up the nation's option for the port's front, so the port needs a front as well as the nation
  // an Offensive option.
  hex_map[20][20].terrain |= static_cast<std::uint32_t>(front_west) << 12;
  step = 1;
  // The 3-factor unit is placed last and is therefore taken first. It fills the 9 / 3 = 3 factors
  // of room, so the second click finds the 1-factor unit and refuses it.
  put(20, 20, kind_ground, 5, 1);
  put(20, 20, kind_ground, 5, 3);
  click_naval_mission(20, 20);
  EXPECT_EQ(m->cargo_factors, 3) << "9 naval factors carry 3 invading factors";
  click_naval_mission(20, 20);
  ASSERT_FALSE(screen.refusals.empty());
  EXPECT_EQ(screen.refusals.back(), "There are not enough fleet factors in the convoy to carry this unit");
}

// A fleet that may not take a mission is refused before the menu: the other side's, one
// already on a mission (204 for the mark 111), a French one while Paris is not French.
TEST_F(naval_missions_test, fleets_refused_a_mission) {
  struct fleet_case {
    const char* what;
    int side, nationality, used;
    int error;         // 0: the text below
    const char* text;
  };
  // Each fleet has one thing against it. Nation 1 belongs to side 1 and nation 5 to side 2, so the
  // first two cases differ only in who is phasing; the others belong to the phasing side and are
  // refused for their mark or their nation.
  const fleet_case cases[] = {
      {"the other side's", 2, 1, 0, 0, "You may Select only an Axis unit"},
      {"the other side's, Allies phasing", 1, 5, 0, 0, "You may Select only an Allied unit"},
      {"on a mission", 2, 5, 1, 75, nullptr},
      {"marked 111", 2, 5, 111, 204, nullptr},
      {"French, Paris lost", 1, 1, 0, 77, nullptr},
  };
  // The counter is static because the menu hook is a plain function pointer, and a lambda can
  // become one only if it captures nothing.
  static int menus;
  play_ui.choose_grid_one = [](int, int, unsigned char*, const char* const*, const char* const*, const char*) {
    ++menus;
  };
  step = 1;
  for (const fleet_case& k : cases) {
    SCOPED_TRACE(k.what);
    screen.refusals.clear();
    menus = 0;
    phasing_side = k.side;
    unit_node* fleet = put(20, 20, kind_naval, k.nationality, 4);
    fleet->used = static_cast<std::uint8_t>(k.used);
    click_naval_mission(20, 20);
    // A refusal must leave no trace: no menu shown, no unit selected and no mission written to the
    // fleet, or the next click would be taken for a destination.
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(move_combat_work.selected_unit, nullptr);
    EXPECT_EQ(fleet->mission, 0);
    if (k.error != 0) {
      EXPECT_TRUE(refused(k.error));
    } else {
      ASSERT_FALSE(screen.refusals.empty());
      EXPECT_EQ(screen.refusals.back(), k.text);
    }
    // The port is emptied after each case so that the next click cannot pick up the previous
    // fleet.
    free_unit_list(hex_map[20][20].units);
    hex_map[20][20].units = nullptr;
  }
}

// The mission menu of a fleet: transport or invasion, the first chosen beforehand; in the
// 1939 scenario's thirteenth turn the Allies may only bombard, and the entry says so.
TEST_F(naval_missions_test, the_mission_menu_of_a_fleet) {
  struct menu_case {
    int scenario_number, turn, side, nation, choice;
    const char* second_entry;
    int mission, mess_line;
  };
  // The shortened entry needs all three conditions at once: scenario 1, turn 13 and side 1. The
  // last two cases each change one of them, the scenario or the side, and get the full entry back.
  // Choosing the second entry yields mission_invasion under either label.
  const menu_case cases[] = {
      {1, 2, 2, 5, 1, "Invasion/Bombardment", mission_transport, 8},
      {1, 2, 2, 5, 2, "Invasion/Bombardment", mission_invasion, 9},
      {1, 13, 1, 2, 2, "Bombardment       ", mission_invasion, 9},
      {2, 13, 1, 2, 2, "Invasion/Bombardment", mission_invasion, 9},
      {1, 13, 2, 5, 2, "Invasion/Bombardment", mission_invasion, 9},
  };
  static std::vector<std::string> menu;
  static int answer;
  play_ui.choose_grid_one = [](int columns, int rows, unsigned char* selection, const char* const* labels,
                               const char* const* row_labels, const char* title) {
    EXPECT_EQ(rows, 1);
    // On entry the selection already holds 1, the preselected first entry. The hook stands in for
    // the player by overwriting it with the case's answer, also counted from 1.
    EXPECT_EQ(*selection, 1);
    EXPECT_STREQ(title, "Select Mission for naval unit");
    EXPECT_STREQ(row_labels[0], "");
    EXPECT_STREQ(row_labels[1], "Naval Unit Mission");
    // The labels are copied into strings during the call, so the comparison afterwards does not
    // depend on the caller's array still existing. Trailing spaces in a label count as well.
    menu.assign(labels, labels + columns);
    *selection = static_cast<unsigned char>(answer);
  };
  // Nation 2 provides the Allied fleet because one of nation 1 is refused in this setting before
  // any menu opens, as the test before shows.
  at(2).setup_order = 1;
  war(2, 5);
  step = 1;
  for (const menu_case& k : cases) {
    screen.prompts.clear();
    menu.clear();
    scenario = k.scenario_number;
    turn_number = k.turn;
    phasing_side = k.side;
    answer = k.choice;
    unit_node* fleet = put(20, 20, kind_naval, k.nation, 4);
    click_naval_mission(20, 20);
    const std::vector<std::string> expected = {"Sea Transport", k.second_entry};
    EXPECT_EQ(menu, expected) << "scenario " << k.scenario_number << " turn " << k.turn;
    EXPECT_EQ(move_combat_work.selected_unit, fleet);
    // The choice is kept in three places, the fleet's own mission, mission_code and run_capacity,
    // and they have to agree for the clicks that follow.
    EXPECT_EQ(fleet->mission, k.mission);
    EXPECT_EQ(move_combat_work.mission_code, k.mission);
    EXPECT_EQ(move_combat_work.run_capacity, k.mission);
    ASSERT_FALSE(screen.prompts.empty());
    EXPECT_EQ(screen.prompts.back(), get_mess_text(k.mess_line));
    // The selection points at the fleet freed on the next line. Clearing it also makes the next
    // case's click choose a fleet again instead of a destination.
    move_combat_work.selected_unit = nullptr;
    free_unit_list(hex_map[20][20].units);
    hex_map[20][20].units = nullptr;
  }
}

// Done in step 1 while a naval mission is being designated: a fleet only chosen is let go and
// the missions' Done goes on; otherwise the Done belongs to the mission: nothing while its
// path is built, the boarding opened, or the designation completed.
TEST_F(naval_missions_test, done_during_a_naval_mission) {
  constexpr const char* offensive = "Select air/naval unit for Offensive Mission, then (if air) Select its target hex";
  constexpr const char* designated =
      "Have you designated all air/naval units for Offensive Missions? (other than DAS Interception)";
  struct done_case {
    const char* what;
    bool record, path_open;
    int mission, boarding;
    bool ground_in_port;
    int step_after;
    bool asked, still_designating;
    const char* prompt;
  };
  // A record without a selected unit means the fleet has arrived; with one, its path is still open
  // and Done does nothing. After arrival, boarding at 0 makes Done open the boarding, and at 1
  // makes it complete the designation.
  const done_case cases[] = {
      {"a fleet only chosen", false, false, mission_transport, 0, false, 1, true, false, nullptr},
      {"its path being built", true, true, mission_transport, 0, false, 1, false, true, nullptr},
      {"a transport opens its moves into the port", true, false, mission_transport, 0, false, 8, false, true,
       "Select a Unit to be moved to Sea Tranport port or  Select Done"},
      {"an invasion asks for its units", true, false, mission_invasion, 0, true, 1, false, true,
       "Select ground unit(s) from the fleet's embarkation port to join Invasion fleet(s)"},
      {"the boarding is over", true, false, mission_transport, 1, false, 1, false, false, offensive},
  };
  for (const done_case& k : cases) {
    SCOPED_TRACE(k.what);
    // A fresh screen drops all recorded texts and also puts the answer to questions back to its
    // default.
    screen = {};
    step = 1;
    fleet_move_record* m = nullptr;
    if (k.record) {
      m = convoy(k.mission, 9);
      // One path hex is moved off row 20 and marked, giving the closing case a mark to clear away
      // from both ports.
      m->path[2] = {22, 22};
      hex_map[22][22].marks |= 1;
    }
    move_combat_work.mission_code = static_cast<std::uint8_t>(k.mission);
    // This replaces the open boarding that convoy() sets, since most cases begin before boarding.
    move_combat_work.front_mask = static_cast<std::uint8_t>(k.boarding);
    move_combat_work.fleet_col = move_combat_work.fleet_row = 20;
    // A fleet only chosen still stands in its port; one with a record has gone ahead to the
    // destination.
    unit_node* fleet = put(k.record ? 24 : 20, 20, kind_naval, 5, 9);
    fleet->mission = static_cast<std::int16_t>(k.mission);
    fleet->selected = 1;
    if (!k.record || k.path_open) move_combat_work.selected_unit = fleet;
    if (k.ground_in_port) put(20, 20, kind_ground, 5, 1);
    end_offensive_missions();
    EXPECT_EQ(step, k.step_after);
    // The question about all missions being designated belongs to the step's own Done. It must
    // appear only when no mission was left to absorb the click.
    EXPECT_EQ(!screen.questions.empty() && screen.questions.back() == designated, k.asked);
    EXPECT_EQ(move_combat_work.fleet_move != nullptr || move_combat_work.selected_unit != nullptr,
              k.still_designating);
    // Letting the fleet go clears both its selected flag and its mission, so it can be chosen
    // afresh.
    if (!k.record) {
      EXPECT_EQ(fleet->selected, 0);
      EXPECT_EQ(fleet->mission, 0);
    }
    if (k.prompt != nullptr) {
      ASSERT_FALSE(screen.prompts.empty());
      EXPECT_EQ(screen.prompts.back(), k.prompt);
    }
    if (k.record && k.boarding == 1) {
      EXPECT_EQ(hex_map[22][22].marks & 1, 0) << "the path's marks go";
    }
    // Only the completed designation clears the path's mark, so it is removed by hand here before
    // the next case.
    hex_map[22][22].marks = 0;
    for (auto [c, r] : {std::pair{20, 20}, std::pair{24, 20}}) {
      free_unit_list(hex_map[c][r].units);
      hex_map[c][r].units = nullptr;
    }
    move_combat_work.selected_unit = nullptr;
    move_combat_work.fleet_move = nullptr;
    // The list is emptied whether or not the mission completed, and the record is then freed
    // through m.
    move_combat_work.fleet_moves = nullptr;
    if (m != nullptr) free_record(m);
  }
}

// When the mission's fleet reaches its destination: fleets left in the embarkation port may
// join; otherwise a transport opens the moves into the port, an invasion asks for its
// ground units or, with none to board (or in the 1939 Allied bombardment), closes.
TEST_F(naval_missions_test, what_follows_the_arrival_of_a_mission_fleet) {
  constexpr const char* offensive = "Select air/naval unit for Offensive Mission, then (if air) Select its target hex";
  struct arrival_case {
    const char* what;
    int mission;
    bool fleet_in_port, ground_in_port, bombardment;
    int step_after, boarding;
    const char* prompt;
  };
  // The checks come in this order: another fleet in the port wins even though ground units wait
  // there too, then the mission decides. In the last case a ground unit is present as well, yet
  // the bombardment closes without offering to board it.
  const arrival_case cases[] = {
      {"another fleet may join", mission_transport, true, true, false, 1, 0,
       "Select a fleet from the same embarkation port to join the convoy"},
      {"a transport opens its moves into the port", mission_transport, false, true, false, 8, 1,
       "Select a Unit to be moved to Sea Tranport port or  Select Done"},
      {"an invasion asks for its units", mission_invasion, false, true, false, 1, 1,
       "Choose ground units to use for invasion"},
      {"an invasion with nobody to board closes", mission_invasion, false, false, false, 1, 0, offensive},
      {"the 1939 Allied bombardment closes", mission_invasion, false, true, true, 1, 0, offensive},
  };
  for (const arrival_case& k : cases) {
    screen.prompts.clear();
    step = 1;
    // Scenario 1, turn 13 and side 1 together bring about the bombardment-only turn; the other
    // cases use scenario 2, turn 2 and side 2 and stay clear of it.
    scenario = k.bombardment ? 1 : 2;
    turn_number = k.bombardment ? 13 : 2;
    phasing_side = k.bombardment ? 1 : 2;
    fleet_move_record* m = convoy(k.mission, 9);
    // convoy() opens the boarding, so it is closed again here. Otherwise the check of front_mask
    // below could not tell whether the arrival had opened it.
    move_combat_work.front_mask = 0;
    if (k.fleet_in_port) put(20, 20, kind_naval, 5, 4);
    if (k.ground_in_port) put(20, 20, kind_ground, 5, 2);
    mission_fleet_arrived();
    EXPECT_EQ(step, k.step_after) << k.what;
    EXPECT_EQ(move_combat_work.front_mask, k.boarding) << k.what;
    ASSERT_FALSE(screen.prompts.empty()) << k.what;
    EXPECT_EQ(screen.prompts.back(), k.prompt) << k.what;
    free_unit_list(hex_map[20][20].units);
    hex_map[20][20].units = nullptr;
    move_combat_work.fleet_moves = nullptr;
    move_combat_work.fleet_move = nullptr;
    free_record(m);
  }
}

// Boarding an invasion: only ground units of the embarkation port with an Offensive option,
// supplied, unmoved, unused, within the convoy's room and the minor rules; each refusal
// keeps the unit in the port.
TEST_F(naval_missions_test, invasion_boarding_refusals_in_their_order) {
  struct board_case {
    const char* text;
    void (*set_up)(unit_node* u);
    // Only the first case departs from the embarkation port, by standing in the next hex.
    int col = 20;
  };
  // Each case spoils one property of a unit that could otherwise board: its 3 factors match the 9
  // / 3 = 3 of room, and raising them to 4 is enough for the capacity refusal. Nation 6 fails
  // because only nation 5 is given front options below.
  const board_case cases[] = {
      {"You must Select a unit from the hex the fleet began its Mission in", [](unit_node*) {}, 21},
      {"This nation did not choose an Offensive option for this Front", [](unit_node* u) { u->nation = 6; }},
      {"Select a ground unit", [](unit_node* u) { u->kind = kind_air; }},
      {"Replacement counters can only move during the SR phase.",
       [](unit_node* u) { u->type_rec->ground_class = class_replacement; }},
      {"Unit must be in supply to board", [](unit_node* u) { u->supply = supply_unsupplied; }},
      {"Ground unit must have begun turn in port hex", [](unit_node* u) { u->moved = 1; }},
      {"There are not enough fleet factors in the convoy to carry this unit",
       [](unit_node* u) { u->type_rec->factors = 4; }},
      {"Unit has already acted.", [](unit_node* u) { u->used = 1; }},
      {"A Minor unit may not leave its country", [](unit_node* u) { u->nationality = 20; }},
  };
  at(5).front_options = {option_offensive, option_offensive, option_offensive};
  hex_map[20][20].terrain |= static_cast<std::uint32_t>(front_west) << 12;
  // The neighbouring hex lies on the same front as the port, so the unit there is refused for its
  // place and not for a missing option.
  hex_map[21][20].terrain |= static_cast<std::uint32_t>(front_west) << 12;
  step = 1;
  // One record serves all the cases, since no unit ever boards; it stays linked and is freed in
  // TearDown.
  fleet_move_record* m = convoy(mission_invasion, 9);
  for (const board_case& k : cases) {
    screen.refusals.clear();
    unit_node* u = put(k.col, 20, kind_ground, 5, 3);
    k.set_up(u);
    click_naval_mission(k.col, 20);
    // A refusal has to leave the unit in its hex and the cargo empty. Checking both catches a unit
    // removed from the map too early as well as one linked in both places.
    EXPECT_TRUE(in_hex(u, k.col, 20)) << k.text;
    EXPECT_EQ(m->cargo, nullptr) << k.text;
    ASSERT_FALSE(screen.refusals.empty()) << k.text;
    EXPECT_EQ(screen.refusals.back(), k.text);
    free_unit_list(hex_map[k.col][20].units);
    hex_map[k.col][20].units = nullptr;
  }
}

// The last ground unit of the port boards and the designation closes: the enemy fleet at
// the beach is displaced. After the interception steps the invaders land with mission 244,
// and once the beach has been attacked the invasion fleets go home and the record goes.
TEST_F(naval_missions_test, an_invasion_lands_its_cargo_and_its_fleets_go_home) {
  at(5).front_options = {option_offensive, option_offensive, option_offensive};
  hex_map[20][20].terrain |= static_cast<std::uint32_t>(front_west) << 12;
  // The landing hex is turned into an enemy beach: controlled by nation 1 and without the port
  // flag that SetUp gave it.
  set_hex_controller(hex_map[24][20], 1);
  hex_map[24][20].terrain &= ~static_cast<std::uint32_t>(terrain_port);  // a beach
  step = 1;
  fleet_move_record* m = convoy(mission_invasion, 9);
  unit_node* fleet = put(24, 20, kind_naval, 5, 9);
  // The fleet is put into the state it has after sailing: moved, used, on its mission, and with
  // its home port in col and row for the return.
  fleet->moved = 1;
  fleet->used = 1;
  fleet->mission = mission_invasion;
  fleet->col = fleet->row = 20;
  unit_node* enemy_fleet = put(24, 20, kind_naval, 1, 2);
  unit_node* invader = put(20, 20, kind_ground, 5, 3);
  // This single click does two things. The unit boards, and since the port then holds no more
  // ground units, the designation closes and the enemy fleet is displaced.
  click_naval_mission(20, 20);
  ASSERT_EQ(m->cargo, invader) << (screen.refusals.empty() ? "" : screen.refusals.back());
  EXPECT_FALSE(in_hex(enemy_fleet, 24, 20)) << "displaced at the close of the designation";
  EXPECT_EQ(screen.prompts.back(), "Select air/naval unit for Offensive Mission, then (if air) Select its target hex");
  // Cargo still at sea already counts for the hex it is bound for. Once it has landed the answer
  // drops to 0, while the fleet still counts.
  EXPECT_EQ(invasion_cargo_in_hex(24, 20), 1);

  move_combat_work.fleet_move = nullptr;
  // Delivery treats the two missions differently: a transport's fleets are released at once, but
  // those of an invasion stay at the beach and their record stays linked until
  // return_all_invasion_fleets.
  deliver_sea_transport();
  EXPECT_TRUE(in_hex(invader, 24, 20));
  EXPECT_EQ(invader->mission, mission_landed);
  EXPECT_EQ(invasion_cargo_in_hex(24, 20), 0);
  EXPECT_EQ(invasion_fleet_in_hex(24, 20), 1) << "the fleet stays for the attack on the beach";

  return_all_invasion_fleets();
  EXPECT_TRUE(in_hex(fleet, 20, 20));
  EXPECT_EQ(fleet->mission, 0);
  EXPECT_EQ(invasion_fleet_in_hex(24, 20), 0);
  EXPECT_EQ(move_combat_work.fleet_moves, nullptr);
}

TEST_F(naval_missions_test, cargo_lost_with_the_convoys_fleets) {
  struct loss_case {
    int mission, carried, survivors, lost;
  };
  // The surviving factors set the new room, half of them for a transport and a third for an
  // invasion, rounded down. With 4 left, a transport carries 2 of its 3 factors and loses 1; an
  // invasion carries 1 and loses 2. With 9 left there is room for 4, so nothing is lost.
  const loss_case cases[] = {
      {mission_transport, 3, 4, 1},
      {mission_invasion, 3, 4, 2},
      {mission_transport, 4, 9, 0},
  };
  for (const loss_case& k : cases) {
    screen.messages.clear();
    fleet_move_record* m = convoy(k.mission, 12);
    // The cargo consists of 1-factor counters, so any number of factors can be removed exactly by
    // dropping whole units.
    for (int i = 0; i < k.carried; ++i) {
      unit_node* u = put(11, 11, kind_ground, 5, 1);
      hex_map[11][11].units = u->next;
      u->next = m->cargo;
      m->cargo = u;
    }
    m->cargo_factors = k.carried;
    // The fleet list passed in stands for what survived the battle; it is taken off the map
    // because only its factors matter here.
    unit_node* fleet = put(11, 12, kind_naval, 5, k.survivors);
    hex_map[11][12].units = nullptr;
    apply_cargo_losses(1, fleet);
    if (k.lost == 0) {
      EXPECT_TRUE(screen.messages.empty());
    } else {
      ASSERT_EQ(screen.messages.size(), 1u);
      EXPECT_EQ(screen.messages[0],
                "Due to the destruction of AXIS transport, " + std::to_string(k.lost) + " factors must be Eliminated");
    }
    EXPECT_EQ(m->cargo_factors, k.carried - k.lost);
    // The record takes over the survivors' strength even when no cargo is lost, so later capacity
    // checks work with the reduced convoy.
    EXPECT_EQ(m->naval_factors, k.survivors);
    free_unit_list(fleet);
    free_unit_list(m->cargo);
    move_combat_work.fleet_moves = nullptr;
    free_record(m);
  }
  // A key that no record carries ends the program with exit code 255. The check runs in a child
  // process, so the test run itself goes on.
  EXPECT_EXIT(apply_cargo_losses(7, nullptr), testing::ExitedWithCode(255), "");
}

// The German supply limit in North Africa: the factors ashore, the ground units already
// aboard (airborne units aside) and the boarding unit against 18 less the Allied air and
// naval factors at Malta.
TEST_F(naval_missions_test, german_units_for_north_africa_stop_at_the_supply_limit) {
  constexpr const char* refusal = "Germany can only supply up to 18 factors in Africa.  Choose another hex.";
  constexpr const char* question = "Hex is at stacking limits, do you wish to abort transport?";
  struct africa_case {
    const char* what;
    int nationality, factors, ashore, aboard, aboard_class, at_malta;
    bool from_africa, boards;
  };
  // Worked through: 14 + 4 = 18 just fits, but one factor at Malta lowers the limit to 17. With
  // ground cargo 14 + 3 + 2 = 19 is too many; with airborne cargo only 14 + 2 = 16 counts. The
  // last two cases would reach 20 and board all the same, one for its nationality, the other
  // because it starts in North Africa.
  const africa_case cases[] = {
      {"exactly at the limit", 5, 4, 14, 0, class_infantry, 0, false, true},
      {"Malta lowers the limit", 5, 4, 14, 0, class_infantry, 1, false, false},
      {"ground cargo aboard counts", 5, 2, 14, 3, class_infantry, 0, false, false},
      {"airborne cargo aboard does not", 5, 2, 14, 3, class_airborne, 0, false, true},
      {"Italian units are not limited", 6, 4, 16, 0, class_infantry, 0, false, true},
      {"boarding inside North Africa", 5, 4, 16, 0, class_infantry, 0, true, true},
  };
  for (const africa_case& k : cases) {
    screen = {};
    // Twenty naval factors give room for 10, well above the 5 that any case loads, so a refusal
    // can only come from the supply limit.
    fleet_move_record* m = convoy(mission_transport, 20);
    m->path[4] = {24, 30};
    // Owner 28 marks a hex as North African. The landing port and the hex holding the troops
    // ashore always get it, the embarkation port only in the case that boards inside Africa.
    set_hex_owner(hex_map[24][30], 28);
    set_hex_owner(hex_map[22][30], 28);
    set_hex_owner(hex_map[20][20], k.from_africa ? 28 : 5);
    put(22, 30, kind_ground, 5, k.ashore);
    if (k.at_malta != 0) put(malta_col, malta_row, kind_air, 1, k.at_malta);
    if (k.aboard != 0) {
      unit_node* carried = put(20, 20, kind_ground, 5, k.aboard, k.aboard_class);
      // The earlier cargo boards through a real click and has to pass the limit itself: 14 + 3 =
      // 17.
      click_naval_mission(20, 20);
      ASSERT_EQ(m->cargo, carried) << k.what;
    }
    // Nation 6 joins side 2, so its unit is not turned away as belonging to the other side.
    at(6).setup_order = 2;
    unit_node* u = put(20, 20, kind_ground, k.nationality, k.factors);
    click_naval_mission(20, 20);
    EXPECT_EQ(in_hex(u, 20, 20), !k.boards) << k.what;
    if (k.boards) {
      EXPECT_TRUE(screen.refusals.empty()) << k.what << ": " << screen.refusals.back();
      EXPECT_TRUE(screen.questions.empty()) << k.what;
    } else {
      // The refusal comes together with a question. The fresh screen answers No, which keeps the
      // transport under designation for another try.
      ASSERT_FALSE(screen.refusals.empty()) << k.what;
      EXPECT_EQ(screen.refusals.back(), refusal) << k.what;
      ASSERT_EQ(screen.questions.size(), 1u) << k.what;
      EXPECT_EQ(screen.questions[0], question) << k.what;
      EXPECT_EQ(move_combat_work.fleet_move, m) << k.what << ": No keeps the transport";
    }
    for (auto [c, r] : {std::pair{20, 20}, std::pair{22, 30}, std::pair{malta_col, malta_row}}) {
      free_unit_list(hex_map[c][r].units);
      hex_map[c][r].units = nullptr;
    }
    free_unit_list(m->cargo);
    move_combat_work.fleet_moves = nullptr;
    move_combat_work.fleet_move = nullptr;
    free_record(m);
  }
}

// Yes to the question abandons the transport: the cargo goes back to where it boarded, the
// fleet back to its port free to act again, and the missions start over.
TEST_F(naval_missions_test, abandoning_a_transport_at_the_africa_limit) {
  fleet_move_record* m = convoy(mission_transport, 20);
  m->path[4] = {24, 30};
  set_hex_owner(hex_map[24][30], 28);
  // The convoy's fleet waits in the landing port, where it counts among the German factors.
  unit_node* fleet = put(24, 30, kind_naval, 5, 1);
  fleet->moved = 1;
  fleet->used = 1;
  fleet->mission = mission_transport;
  fleet->col = fleet->row = 20;
  set_hex_owner(hex_map[22][30], 28);
  // With the fleet's 1 factor there are 14 in Africa. The first unit brings 3 and makes 17, so it
  // boards without a question; the second would make 19 and triggers it.
  put(22, 30, kind_ground, 5, 13);
  unit_node* first = put(20, 20, kind_ground, 5, 3);
  click_naval_mission(20, 20);
  ASSERT_EQ(m->cargo, first);
  unit_node* second = put(20, 20, kind_ground, 5, 2);
  // Yes is set only now, after the first unit has boarded, so there is cargo to be brought back.
  screen.answer_yes = true;
  click_naval_mission(20, 20);
  ASSERT_EQ(screen.questions.size(), 1u) << (screen.refusals.empty() ? "" : screen.refusals.back());
  EXPECT_EQ(move_combat_work.fleet_move, nullptr);
  // The abandoned record leaves the list as well as the current slot, so nothing remains to be
  // delivered later.
  EXPECT_EQ(move_combat_work.fleet_moves, nullptr) << "the transport's record is deleted";
  EXPECT_TRUE(in_hex(first, 20, 20));
  EXPECT_TRUE(in_hex(second, 20, 20));
  EXPECT_EQ(first->mission, 0);
  EXPECT_TRUE(in_hex(fleet, 20, 20));
  // Used, moved and mission are all cleared; a fleet that kept any of them would be refused
  // another mission this turn.
  EXPECT_EQ(fleet->used, 0);
  EXPECT_EQ(fleet->moved, 0);
  EXPECT_EQ(fleet->mission, 0);
  ASSERT_FALSE(screen.prompts.empty());
  EXPECT_EQ(screen.prompts.back(),
            "Select air/naval unit for Offensive Mission, then (if air) Select its target hex");
}

TEST_F(naval_missions_test, delivery_lands_the_cargo_and_sends_the_fleets_home) {
  fleet_move_record* m = convoy(mission_transport, 9);
  unit_node* fleet = put(24, 20, kind_naval, 5, 9);
  fleet->moved = 1;
  fleet->mission = mission_transport;
  unit_node* carried = put(11, 11, kind_ground, 5, 2);
  // The counter is unhooked from its hex before it becomes cargo, because a unit may be linked in
  // only one list.
  hex_map[11][11].units = nullptr;
  m->cargo = carried;
  m->cargo_factors = 2;
  // The designation is over: the record is no longer the current one and is reached through the
  // list alone.
  move_combat_work.fleet_move = nullptr;
  step = 7;
  start_transport_moves();
  EXPECT_EQ(step, 3);
  EXPECT_TRUE(in_hex(carried, 24, 20));
  // Transported units get their own mission mark, different from the mission_landed of invaders.
  EXPECT_EQ(carried->mission, mission_transported);
  EXPECT_TRUE(in_hex(fleet, 20, 20));
  EXPECT_EQ(fleet->mission, 0);
  EXPECT_EQ(move_combat_work.fleet_moves, nullptr);
}

// An invasion's beach guarded by an enemy fleet of exactly 9 factors: with no ground unit
// there the airborne drop is offered first; otherwise, or refused, the mission is cancelled.
class nine_factor_fleet_test : public naval_missions_test {
 protected:
  void SetUp() override {
    naval_missions_test::SetUp();
    step = 1;
    at(5).front_options = {option_offensive, option_offensive, option_offensive};
    for (int col = 18; col <= 26; ++col) {
      // The box covers the port, the beach and the airborne unit's hex at (21,20), so the nation's
      // Offensive option applies to all of them.
      for (int row = 18; row <= 24; ++row) hex_map[col][row].terrain |= static_cast<std::uint32_t>(front_west) << 12;
    }
    set_hex_landform(hex_map[24][20], landform_beach);
    hex_map[24][20].terrain &= ~static_cast<std::uint32_t>(terrain_port);
    set_hex_controller(hex_map[24][20], 1);
    fleet = put(20, 20, kind_naval, 5, 9);
    // The fleet and the work area are set as the mission menu would leave them, so a test's first
    // click is already the choice of destination.
    fleet->mission = mission_invasion;
    fleet->selected = 1;
    move_combat_work.selected_unit = fleet;
    move_combat_work.fleet_col = move_combat_work.from_col = 20;
    move_combat_work.fleet_row = move_combat_work.from_row = 20;
    move_combat_work.mission_code = mission_invasion;
    move_combat_work.run_capacity = mission_invasion;
    // 255 stands for no destination chosen yet; a successful click replaces it with the beach's
    // column and row.
    move_combat_work.move_col = move_combat_work.move_row = 255;
  }
  void TearDown() override {
    // A destination just taken has a record that only fleet_move points to. The base TearDown
    // walks the list alone, so the record is freed here first.
    if (move_combat_work.fleet_move != nullptr) free_record(move_combat_work.fleet_move);
    move_combat_work.fleet_move = nullptr;
    naval_missions_test::TearDown();
  }
  unit_node* fleet = nullptr;
};

TEST_F(nine_factor_fleet_test, the_drop_is_offered_only_against_nine_factors_on_an_empty_beach) {
  constexpr const char* offer = "Do you wish to airborne drop to negate the 9-factor fleet?";
  struct guard_case {
    const char* what;
    int enemy_factors;
    bool enemy_ground, answer, asked;
    int step_after;
    bool cancelled, destination_taken;
  };
  // Accepting leads to step 2 with the fleet still chosen; declining, or ground units on the
  // beach, cancels the mission with error 87. Ground units also suppress the offer, although the
  // answer would have been Yes. With 8 factors the click simply takes the destination.
  const guard_case cases[] = {
      {"the drop accepted", 9, false, true, true, 2, false, false},
      {"the drop declined", 9, false, false, true, 1, true, false},
      {"ground units on the beach", 9, true, true, false, 1, true, false},
      {"an 8-factor fleet does not guard", 8, false, true, false, 1, false, true},
  };
  for (const guard_case& k : cases) {
    SCOPED_TRACE(k.what);
    screen = {};
    screen.answer_yes = k.answer;
    step = 1;
    // Both are cleared so that the check below sees a beach stored by this case and not by an
    // earlier one.
    airdrop_fleet_col = airdrop_fleet_row = 0;
    put(24, 20, kind_naval, 1, k.enemy_factors);
    if (k.enemy_ground) put(24, 20, kind_ground, 1, 1);
    click_naval_mission(24, 20);
    EXPECT_EQ(screen.questions.size(), k.asked ? 1u : 0u);
    if (k.asked) {
      EXPECT_EQ(screen.questions[0], offer);
    }
    EXPECT_EQ(step, k.step_after);
    // Cancelling drops the selection and the fleet's mission together; during the detour to the
    // drop both have to survive, as the invasion resumes with them.
    EXPECT_EQ(move_combat_work.selected_unit == nullptr, k.cancelled);
    EXPECT_EQ(fleet->mission, k.cancelled ? 0 : mission_invasion);
    EXPECT_EQ(refused(87), k.cancelled);
    EXPECT_EQ(move_combat_work.fleet_move != nullptr, k.destination_taken);
    if (k.step_after == 2) {
      EXPECT_EQ(airdrop_fleet_col, 24);
      EXPECT_EQ(airdrop_fleet_row, 20);
    }
    // Back to the fleet chosen, its destination still open.
    if (move_combat_work.fleet_move != nullptr) free_record(move_combat_work.fleet_move);
    move_combat_work.fleet_move = nullptr;
    hex_map[24][20].marks = 0;
    free_unit_list(hex_map[24][20].units);
    hex_map[24][20].units = nullptr;
    fleet->mission = mission_invasion;
    move_combat_work.selected_unit = fleet;
    move_combat_work.fleet_col = move_combat_work.fleet_row = 20;
  }
}

// Yes to the offer: the airborne unit chosen in step 2 drops onto the beach at once, the
// guarding fleet is displaced, and the invasion's destination click is repeated in step 1.
TEST_F(nine_factor_fleet_test, the_drop_clears_the_beach_and_the_invasion_goes_on) {
  unit_node* guard = put(24, 20, kind_naval, 1, 9);
  hex_map[21][20].terrain |= terrain_city;
  unit_node* para = put(21, 20, kind_ground, 5, 1, class_airborne);
  screen.answer_yes = true;
  click_naval_mission(24, 20);
  ASSERT_EQ(step, 2);
  // One click on the unit is enough: the target is the beach remembered when the offer was
  // accepted, so no target hex is asked for.
  click_airdrop(21, 20);
  EXPECT_TRUE(in_hex(para, 24, 20)) << (screen.refusals.empty() ? "" : screen.refusals.back());
  EXPECT_EQ(para->moved, 4);
  EXPECT_EQ(para->supply, supply_combat_first);
  EXPECT_FALSE(in_hex(guard, 24, 20)) << "the guarding fleet is displaced";
  // The landing also takes the hex for nation 5 before the invasion's click is repeated.
  EXPECT_EQ(hex_controller(hex_map[24][20]), 5);
  EXPECT_EQ(step, 1);
  ASSERT_NE(move_combat_work.fleet_move, nullptr) << "the destination click is repeated";
  EXPECT_EQ(move_combat_work.move_col, 24);
  EXPECT_EQ(move_combat_work.move_row, 20);
  // The same fleet is still chosen after the detour through step 2, so the player need not start
  // the invasion again.
  EXPECT_EQ(move_combat_work.selected_unit, fleet);
  EXPECT_EQ(screen.questions.size(), 1u) << "no second offer once the fleet is gone";
}

}  // namespace
}  // namespace game
