// Attrition combat: the tables, the caps, the entries chosen and the sub-step machine.
#include "combat/attrition.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "combat/combat_steps.h"
#include "combat/state.h"
#include "combat_fixture.h"

namespace game::testing_support {
namespace {

TEST(AttritionTables, EveryDieAndColumnBoundary) {
  // The printed tables: rows die 1..6, columns 1-10, 11-20, ..., 61 and more factors.
  constexpr int units[6][7] = {{1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}, {0, 1, 3, 4, 5, 6, 7},
                               {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 3, 4, 5}, {0, 0, 1, 2, 3, 4, 4}};
  constexpr int hexes[6][7] = {{0, 1, 2, 3, 4, 4, 4}, {0, 0, 1, 2, 3, 3, 3}, {0, 1, 0, 1, 2, 2, 2},
                               {0, 0, 1, 1, 1, 2, 2}, {0, 0, 0, 0, 1, 1, 2}, {0, 0, 0, 0, 0, 1, 2}};
  struct boundary {
    int factors;
    int column;
  };
  constexpr boundary cases[] = {{1, 0},  {10, 0}, {11, 1}, {20, 1}, {21, 2}, {50, 4},
                                {51, 5}, {60, 5}, {61, 6}, {62, 6}, {300, 6}};
  for (int die = 1; die <= 6; ++die) {
    for (const boundary& b : cases) {
      EXPECT_EQ(attrition_units_result(die, b.factors), units[die - 1][b.column])
          << die << " " << b.factors;
      EXPECT_EQ(attrition_hexes_result(die, b.factors), hexes[die - 1][b.column])
          << die << " " << b.factors;
    }
  }
  EXPECT_EQ(attrition_hexes_result(3, 15), 1);
  EXPECT_EQ(attrition_hexes_result(3, 25), 0);
}

TEST(AttritionTables, FrontBits) {
  EXPECT_EQ(front_bit_of(0), front_east);
  EXPECT_EQ(front_bit_of(1), front_west);
  EXPECT_EQ(front_bit_of(2), front_med);
  EXPECT_EQ(front_bit_of(3), 0);
  EXPECT_EQ(front_bit_of(-1), 0);
}

// Germany (Axis) fights the Soviet Union by attrition on the East, from (10,10); the Soviet
// hexes next to it are (11,10) and (10,11); (11,11) is a Soviet hex behind them.
class attrition_test : public combat_test {
 protected:
  void SetUp() override {
    combat_test::SetUp();
    play_ui.choose_grid_many = [](int, int, unsigned char*, const char* const*, const char* const*,
                                  const char*) {};
    finished = 0;
    after_attrition = [] { ++finished; };
    set_up_front();
  }
  void TearDown() override {
    after_attrition = continue_combat_phase;
    combat_test::TearDown();
  }
  static inline int finished = 0;  // the entries came to their end
  void set_up_front() {
    set_alignment(5, 2);
    set_alignment(4, 1);
    set_war(5, 4);
    set_option(5, 0, option_attrition);
    phasing_side = 2;
    phase = 7;
    step = 20;
    attrition_fronts_now = 0;
    attrition_all_now = 0;
    land(10, 10, 5);
    land(11, 10, 4);
    land(10, 11, 4);
    land(11, 11, 4);
  }
  static void set_alignment(int n, int alignment) {
    at(n).setup_order = static_cast<std::uint8_t>(alignment);
  }
  static void set_option(int n, int front, int option) {
    at(n).front_options[static_cast<std::size_t>(front)] = static_cast<std::uint8_t>(option);
  }
  // A land hex open on every side, on the given land fronts, owned and held by the nation.
  static void land(int col, int row, int nation, int fronts = front_east,
                   int form = landform_clear) {
    hex_record& h = hex_map[col][row];
    h.terrain = 0x3Fu | (static_cast<std::uint32_t>(fronts) << 12);
    set_hex_landform(h, form);
    own(col, row, nation);
  }
  unit_node* unit(int col, int row, int nation, int factors, int ground_class = class_infantry,
                  int kind = kind_ground) {
    unit_node* u = put(col, row, kind, nation, factors, ground_class);
    u->col = u->row = no_hex;
    return u;
  }
  // The next rolls of roll_die give these values.
  static void next_dice(const std::vector<int>& values) {
    for (std::uint32_t seed = 1;; ++seed) {
      seed_random(seed);
      bool all = true;
      for (int v : values) all = all && random_below(6) + 1 == v;
      if (all) {
        seed_random(seed);
        return;
      }
    }
  }
  static bool eliminated(const unit_node* u) { return in_list(u, at(u->nationality).slots[0]); }
  static int count(int col, int row) { return stack_size(col, row); }
  static int controller(int col, int row) { return hex_controller(hex_map[col][row]); }
  static const std::string& last_prompt() {
    static const std::string none;
    return screen.prompts.empty() ? none : screen.prompts.back();
  }
};

TEST_F(attrition_test, CapsCutTheResultToTheDefendersAndTheirEligibleHexes) {
  struct variant {
    const char* what;
    std::uint32_t terrain;  // of (11,10)
    int form;               // of (10,11)
    int units;
    int hexes;
  };
  const variant variants[] = {{"open ground", 0, landform_clear, 3, 2},
                              {"capital and fortress", terrain_capital, landform_fortress, 3, 0},
                              {"objective and island fortress", terrain_objective, landform_island_fort, 3, 0}};
  for (const variant& v : variants) {
    SCOPED_TRACE(v.what);
    unit(10, 10, 5, 70);
    unit(11, 10, 4, 3);
    unit(10, 11, 4, 3);
    unit(10, 11, 4, 3);
    hex_map[11][10].terrain |= v.terrain;
    set_hex_landform(hex_map[10][11], v.form);
    next_die(1);  // 7 units, 4 hexes in the last column
    start_attrition_choice();
    EXPECT_EQ(move_combat_work.attrition_count, 1);
    EXPECT_EQ(move_combat_work.attrition_factors, 70);
    EXPECT_EQ(move_combat_work.attrition_substep, 2);
    EXPECT_EQ(move_combat_work.units_lost, v.units);
    EXPECT_EQ(move_combat_work.hexes_lost, v.hexes);
    EXPECT_EQ(last_prompt(), "Defender must select 3 ground unit(s) to eliminate");
    for (int c : {10, 11}) {
      for (int r : {10, 11}) {
        while (unit_node* u = hex_map[c][r].units) {  // into a pool, which the teardown frees
          hex_map[c][r].units = u->next;
          u->next = at(u->nationality).slots[1];
          at(u->nationality).slots[1] = u;
        }
        hex_map[c][r] = hex_record{};
      }
    }
    move_combat_work = move_combat_work_record{};
    set_up_front();
  }
}

TEST_F(attrition_test, AMinorUnitThatCouldEnterKeepsTheHexFromTheCap) {
  set_alignment(15, 1);  // a minor at war with the Soviet owner stands next to (11,10)
  set_war(15, 4);
  land(12, 10, 15);
  unit(12, 10, 15, 1);
  unit(10, 10, 5, 70);
  unit(11, 10, 4, 3);
  unit(10, 11, 4, 3);
  next_die(1);
  start_attrition_choice();
  EXPECT_EQ(move_combat_work.units_lost, 2);
  EXPECT_EQ(move_combat_work.hexes_lost, 1);
}

TEST_F(attrition_test, ARoundOfEliminationRetreatAndAdvance) {
  unit_node* german = unit(10, 10, 5, 15);
  unit(11, 10, 4, 2);
  unit_node* stays = unit(10, 11, 4, 2);
  unit(10, 11, 4, 2);
  next_die(3);  // 11-20 factors: 1 unit, 1 hex
  start_attrition_choice();
  ASSERT_EQ(move_combat_work.attrition_substep, 2);
  EXPECT_TRUE(german->selected);

  // The defender takes its loss in (11,10), which is then empty and cannot be chosen.
  click_attrition(1, 11, 10, 1);
  EXPECT_EQ(count(11, 10), 0);
  EXPECT_EQ(move_combat_work.attrition_substep, 3);
  EXPECT_EQ(last_prompt(),
            "Attacker: Select up to 1 adjacent hex(es) that the defender must retreat from");
  click_attrition(1, 11, 10, 1);
  EXPECT_EQ(move_combat_work.hexes_lost, 1);
  EXPECT_EQ(hex_map[11][10].marks & 1, 0);

  click_attrition(1, 10, 11, 1);
  EXPECT_EQ(hex_map[10][11].marks & 1, 1);
  EXPECT_EQ(move_combat_work.attrition_substep, 4);
  EXPECT_EQ(last_prompt(), "Defender: Select a marked ground unit to retreat");

  // One unit retreats into (11,11); a retreat back into the marked hex's enemy is refused.
  click_attrition(1, 10, 11, 1);
  ASSERT_NE(move_combat_work.selected_unit, nullptr);
  unit_node* retreating = move_combat_work.selected_unit;
  click_attrition(1, 10, 10, 1);
  EXPECT_EQ(count(10, 11), 2);
  click_attrition(1, 11, 11, 1);
  EXPECT_EQ(hex_map[11][11].units, retreating);
  EXPECT_EQ(move_combat_work.attrition_substep, 4);

  // The other does not retreat: Done destroys it.
  screen.answer_yes = true;
  do_attrition_step();
  ASSERT_EQ(screen.questions.size(), 1u);
  EXPECT_EQ(screen.questions[0], "You have not finished retreating. Destroy all units left?");
  EXPECT_EQ(count(10, 11), 0);
  EXPECT_TRUE(eliminated(stays));
  EXPECT_EQ(move_combat_work.attrition_substep, 5);

  // No Done until the vacated hex is entered; the advance takes the hex.
  do_attrition_step();
  EXPECT_EQ(move_combat_work.attrition_substep, 5);
  click_attrition(1, 10, 10, 1);
  EXPECT_EQ(hex_map[10][11].units, german);
  EXPECT_EQ(controller(10, 11), 5);
  EXPECT_EQ(german->used, 1);
  do_attrition_step();
  EXPECT_EQ(hex_map[10][11].marks & 1, 0);
  EXPECT_EQ(move_combat_work.attrition_index, 1);  // past the only entry
  EXPECT_EQ(finished, 1);
}

// A retreat into the defender's own capital held by the enemy takes it back, with what hangs
// on a capital (the nation's fallen capital restored), as any other entry into a hex.
TEST_F(attrition_test, ARetreatIntoTheOwnCapitalRetakesIt) {
  unit(10, 10, 5, 15);
  unit(11, 10, 4, 2);
  unit_node* retreating = unit(10, 11, 4, 2);
  hex_map[11][11].terrain |= terrain_capital;
  own(11, 11, 4);
  set_hex_controller(hex_map[11][11], 5);
  at(4).status = status_capital_lost;
  next_die(3);  // 1 unit, 1 hex
  start_attrition_choice();
  click_attrition(1, 11, 10, 1);  // the unit lost
  click_attrition(1, 10, 11, 1);  // the hex to give up
  ASSERT_EQ(move_combat_work.attrition_substep, 4);
  click_attrition(1, 10, 11, 1);
  click_attrition(1, 11, 11, 1);
  EXPECT_EQ(hex_map[11][11].units, retreating);
  EXPECT_EQ(controller(11, 11), 4);
  EXPECT_EQ(at(4).status, status_normal);
  EXPECT_EQ(move_combat_work.attrition_substep, 5);
}

TEST_F(attrition_test, DoneInTheHexChoiceForfeitsTheHexesOwed) {
  unit(10, 10, 5, 15);
  unit(11, 10, 4, 2);
  unit(10, 11, 4, 2);
  unit(10, 11, 4, 2);
  next_die(3);
  start_attrition_choice();
  click_attrition(1, 11, 10, 1);
  ASSERT_EQ(move_combat_work.attrition_substep, 3);
  do_attrition_step();
  EXPECT_EQ(move_combat_work.hexes_lost, 0);
  EXPECT_EQ(count(10, 11), 2);
  EXPECT_EQ(controller(10, 11), 4);
  EXPECT_EQ(move_combat_work.attrition_index, 1);
  EXPECT_EQ(finished, 1);
}

TEST_F(attrition_test, DefenderRefusalsInTheEliminationStep) {
  unit(10, 10, 5, 70);
  unit(11, 10, 4, 2);
  unit(11, 10, 4, 3, 0, kind_air);  // an air unit on top
  unit(10, 11, 4, 2);
  next_die(1);
  start_attrition_choice();
  ASSERT_EQ(move_combat_work.attrition_substep, 2);
  click_attrition(1, 11, 10, 1);  // the air unit is on top
  click_attrition(1, 10, 10, 1);  // the attacker's own hex
  ASSERT_EQ(screen.refusals.size(), 2u);
  EXPECT_EQ(screen.refusals[0], "Select a ground unit for attrition resolution");
  EXPECT_EQ(move_combat_work.units_lost, 2);
  EXPECT_EQ(count(11, 10), 2);
}

// Three Axis entries, East, West and Med; step 19 chose West.
TEST_F(attrition_test, StepTwentyResolvesOnlyWhatStepNineteenLeft) {
  set_option(5, 1, option_attrition);
  set_option(5, 2, option_attrition);
  land(20, 20, 5, front_west);
  land(21, 20, 4, front_west);
  land(30, 30, 5, front_med);
  land(31, 30, 4, front_med);
  unit_node* east = unit(10, 10, 5, 5);
  unit_node* west = unit(20, 20, 5, 5);
  unit_node* med = unit(30, 30, 5, 5);
  unit(11, 10, 4, 2);
  unit(21, 20, 4, 2);
  unit(31, 30, 4, 2);
  attrition_fronts_now = 0b010;
  move_combat_work.front_mask = 0xFF;  // left over from the naval missions
  next_dice({6, 6});                   // nothing lost in either entry
  start_attrition_choice();
  EXPECT_EQ(move_combat_work.attrition_count, 3);
  EXPECT_EQ(move_combat_work.front_mask, 0b101);
  EXPECT_EQ(east->used, 1);
  EXPECT_EQ(west->used, 0);
  EXPECT_EQ(med->used, 1);
  EXPECT_EQ(move_combat_work.attrition_index, 3);

  // With every entry taken in step 19, step 20 resolves nothing.
  east->used = med->used = 0;
  attrition_fronts_now = 0b111;
  attrition_all_now = 1;
  start_attrition_choice();
  EXPECT_EQ(east->used, 0);
  EXPECT_EQ(med->used, 0);
  EXPECT_EQ(attrition_all_now, 0);
  EXPECT_EQ(finished, 2);
}

TEST_F(attrition_test, TheStepNineteenGridOpensOnNothingChosen) {
  set_option(5, 1, option_attrition);
  step = 19;
  computer_sides = 2;
  unit(10, 10, 5, 5);
  unit(11, 10, 4, 2);
  static int opened_with = -1;
  static std::string title;
  static std::array<std::string, 2> labels;
  static int accepted = 0;
  opened_with = -1;
  accepted = 0;
  combat_hooks.ai_accept_attrition_fronts = [] { ++accepted; };
  static std::string row_labels;
  play_ui.choose_grid_many = [](int columns, int rows, unsigned char* selection,
                                const char* const* column_labels, const char* const* row_label,
                                const char* t) {
    ASSERT_EQ(columns, 2);
    ASSERT_EQ(rows, 1);
    row_labels =
        std::string("[") + row_label[0] + "][" + row_label[1] + "]";  // the header and the row
    opened_with = *selection;
    labels = {column_labels[0], column_labels[1]};
    title = t;
    *selection = 0b1;
  };
  move_combat_work.front_mask = 0xFF;
  next_die(6);
  start_attrition_choice();
  EXPECT_EQ(opened_with, 0);
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(title, " Select which Front(s) to resolve now ");
  EXPECT_EQ(row_labels, "[][]");
  EXPECT_EQ(labels[0], "Axis East");
  EXPECT_EQ(labels[1], "Axis West");
  EXPECT_STREQ(phase_title, "ATTRITION COMBAT");
  EXPECT_EQ(attrition_all_now, 0);
  EXPECT_EQ(move_combat_work.attrition_index, 2);
}

// The advance into (16,14) in the last sub-step hands nation 21 to the advancing nation: after
// a single destination only when nation 21 had another controller and its capital counts as
// taken, after a choice between destinations in any case; its recapture state moves on once.
// The attacker's Done in the advance waits while an outlined unit could still enter an empty
// marked hex, and only then: a hex no attacker may enter would hold the step for ever.
TEST_F(attrition_test, TheAdvanceDoneWaitsOnlyWhileAnAttackerCouldEnter) {
  struct variant {
    const char* what;
    bool outlined;     // the German beside the marked hex is an attacker
    bool covered;      // another German counter lies on top of it
    bool unsupplied;
    bool sea_between;  // the hexside between the two hexes is not land
    bool waits;
  };
  const variant variants[] = {
      {"an outlined unit beside it", true, false, false, false, true},
      {"an outlined unit under another counter", true, true, false, false, true},
      {"no outlined unit beside it", false, false, false, false, false},
      {"the outlined unit is out of supply", true, false, true, false, false},
      {"only a sea hexside between them", true, false, false, true, false},
  };
  const int d = direction_to(10, 10, 10, 11);
  const int back = direction_to(10, 11, 10, 10);
  ASSERT_GE(d, 1);
  ASSERT_GE(back, 1);
  for (const variant& v : variants) {
    SCOPED_TRACE(v.what);
    auto& work = move_combat_work;
    work.attrition_count = 1;
    work.attrition_entries[0] = {5, 0, 0};
    work.front_mask = 1;
    work.attrition_index = 0;
    work.attrition_substep = 5;
    work.hexes_lost = 0;
    hex_map[10][11].units = nullptr;
    hex_map[10][11].marks |= 1;
    set_hex_controller(hex_map[10][11], 4);
    if (v.sea_between) {
      hex_map[10][10].terrain &= ~(1u << (d - 1));
      hex_map[10][11].terrain &= ~(1u << (back - 1));
    }
    unit_node* german = unit(10, 10, 5, 4);
    german->selected = v.outlined ? 1 : 0;
    if (v.unsupplied) german->supply = supply_unsupplied;
    if (v.covered) unit(10, 10, 5, 2);
    finished = 0;

    do_attrition_step();  // the attacker's Done
    EXPECT_EQ(work.attrition_substep == 5 && finished == 0, v.waits);
    EXPECT_EQ(hex_map[10][11].marks & 1, v.waits ? 1 : 0);
    EXPECT_EQ(finished, v.waits ? 0 : 1);
    if (v.waits) {
      // Once it went in, the Done is taken.
      unit_node** link = &hex_map[10][10].units;
      while (*link != german) link = &(*link)->next;
      *link = german->next;
      german->next = nullptr;
      hex_map[10][11].units = german;
      german->selected = 0;
      do_attrition_step();
      EXPECT_EQ(finished, 1);
    }

    for (auto [c, r] : {std::pair{10, 10}, std::pair{10, 11}}) {
      while (unit_node* u = hex_map[c][r].units) {  // into a pool, which the teardown frees
        hex_map[c][r].units = u->next;
        u->next = at(u->nationality).slots[1];
        at(u->nationality).slots[1] = u;
      }
    }
    work = move_combat_work_record{};
    set_up_front();
  }
}

TEST_F(attrition_test, AnAdvanceIntoTheSpecialHexHandsOverItsCountry) {
  struct variant {
    const char* what;
    bool conquered;  // nation 21 conquered, held by the defender
    bool choice;     // a second marked hex next to the advancing unit
    int controller;  // nation 21's controller after the advance
    int protector;   // and its protector and recapture state
    int state;
  };
  const variant variants[] = {
      {"conquered, single destination", true, false, 5, 4, 2},
      {"conquered, choice of destinations", true, true, 5, 4, 2},
      {"not conquered, single destination", false, false, 5, 5, 0},
      {"not conquered, choice of destinations", false, true, 5, 5, 0},
  };
  play_ui.announce_fall = [](const char*, int, int, int) {};
  int c = 16, r = 14;
  step_hex(c, r, 1);
  const int from_col = c, from_row = r;
  int other_col = -1, other_row = -1;
  for (int d = 1; d <= 6 && other_col < 0; ++d) {
    int oc = from_col, orow = from_row;
    step_hex(oc, orow, d);
    if (oc != 16 || orow != 14) other_col = oc, other_row = orow;
  }
  for (const variant& v : variants) {
    SCOPED_TRACE(v.what);
    turn_number = 2;
    initiative_side = 2;
    set_war(5, 21);
    land(from_col, from_row, 5);
    land(16, 14, 21);
    land(other_col, other_row, 4);
    nation_record& country = at(21);
    country.held_from_start = 0;
    country.status = v.conquered ? status_conquered : status_normal;
    country.controller = static_cast<std::uint8_t>(v.conquered ? 4 : 0);
    if (v.conquered) set_hex_controller(hex_map[16][14], 4);
    minor_protector[21] = v.conquered ? 4 : 0;
    minor_recapture_state[21] = v.conquered ? 1 : 0;
    move_combat_work.capital_taken = {};
    move_combat_work.selected_unit = nullptr;
    move_combat_work.attrition_substep = 5;
    hex_map[16][14].marks |= 1;
    if (v.choice) hex_map[other_col][other_row].marks |= 1;
    unit_node* german = unit(from_col, from_row, 5, 4);
    german->selected = 1;

    click_attrition(1, from_col, from_row, 1);
    if (v.choice) click_attrition(1, 16, 14, 1);
    EXPECT_EQ(hex_map[16][14].units, german);
    EXPECT_EQ(country.controller, v.controller);
    EXPECT_EQ(minor_protector[21], v.protector);
    EXPECT_EQ(minor_recapture_state[21], v.state);

    hex_map[16][14].units = nullptr;
    german->next = at(5).slots[1];  // into a pool, which the teardown frees
    at(5).slots[1] = german;
    for (auto [hc, hr] : {std::pair{from_col, from_row}, std::pair{16, 14}, std::pair{other_col, other_row}}) {
      hex_map[hc][hr] = hex_record{};
    }
  }
}

}  // namespace
}  // namespace game::testing_support
