// Attacks: the hex attacked, the attackers designated, exchanges paid by clicks, the advance,
// the bridgehead choice and the rule for French units after the fall of Paris.
#include "combat/attack.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "combat/combat_steps.h"
#include "combat_fixture.h"
#include "data/messages.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/teardown.h"

namespace game::testing_support {
namespace {

// Germany attacks France's hex (20,20) from its neighbours in normal combat. Row 20 is even:
// direction 2 is (21,20), 5 is (19,20), 1 is (20,19), 3 is (20,21).
class attack_test : public combat_test {
 public:
  // Leaves a 7 by 7 block of land held by nation 5 around one hex of nation 1, with no attack
  // begun. From here the tests follow one order: a click on the enemy hex chooses it, clicks on
  // neighbours designate attackers, do_combat_resolution acts as the Done, and later clicks pay
  // losses or advance.
  void SetUp() override {
    combat_test::SetUp();
    set_war(5, 1);
    at(5).front_options = {option_offensive, option_offensive, option_offensive};
    phase = 7;
    step = 10;
    phasing_side = 2;
    move_combat_work.combat = new_record<combat_record>(38);
    // 255 in col and row means that no hex is chosen. Tests look for it to see that a choice was
    // refused or an attack closed.
    move_combat_work.combat->col = move_combat_work.combat->row = 255;
    move_combat_work.attack_number = 1;
    bridgehead_attack = 0;
    target_held_ground = 0;
    for (int c = 17; c <= 23; ++c) {
      for (int r = 17; r <= 23; ++r) open(c, r, 5);
    }
    own(20, 20, 1);
    // Stands in for the dialog that asks for a number and answers with the largest one allowed, so
    // payments run without a person. The lambda captures nothing and can reach the titles only
    // because they are static.
    play_ui.choose_number = [](const char* title, const char*, int maximum) {
      chooser_titles.emplace_back(title);
      return maximum;
    };
    // The list is static and outlives each test object, so titles from an earlier test must be
    // removed.
    chooser_titles.clear();
  }
  static inline std::vector<std::string> chooser_titles;

  // Makes a hex plain to attack across: the mask clears bits 0 to 5 and 12 to 15, then all six
  // sides become land and the front becomes west. Side d is bit d-1, so side 2 is 0x2. Other
  // terrain bits are kept.
  static void open(int col, int row, int nation) {
    hex_record& h = hex_map[col][row];
    h.terrain = (h.terrain & ~0xF03Fu) | 0x3Fu | (static_cast<std::uint32_t>(front_west) << 12);
    own(col, row, nation);
  }
  combat_record& rec() { return *move_combat_work.combat; }
  unit_node* german(int col, int row, int factors, int ground_class = class_infantry) {
    return put(col, row, kind_ground, 5, factors, ground_class);
  }
  unit_node* french(int col, int row, int factors, int ground_class = class_infantry) {
    return put(col, row, kind_ground, 1, factors, ground_class);
  }
  static void click(int col, int row) { click_combat(1, col, row, 1); }
  // Gives an empty string when nothing was refused, so a case that expects no refusal can compare
  // with an empty text.
  static std::string last_refusal() {
    return screen.refusals.empty() ? "" : screen.refusals.back();
  }
  static std::string last_prompt() { return screen.prompts.empty() ? "" : screen.prompts.back(); }
};

TEST_F(attack_test, ChoosingTheHex) {
  german(19, 20, 4);
  french(20, 20, 3);
  struct refusal {
    const char* what;
    int col, row;
    std::function<void()> arrange;
    std::string text;
  };
  const refusal cases[] = {
      {"sea hex", 30, 30, [] { set_hex_landform(hex_map[30][30], landform_ocean); },
       "Choose a ground hex"},
      {"own hex", 19, 20, [] {}, get_error_text(114)},
      {"no attacker next to it", 20, 20, [] { hex_map[19][20].units->used = 1; },
       get_error_text(115)},
      {"exploitation against an empty hex", 22, 22,
       [] {
         step = 18;
         own(22, 22, 1);
       },
       get_error_text(116)},
      {"attacked already", 20, 20, [] { set_hex_flags(hex_map[20][20], flag_attacked); },
       get_error_text(117)},
  };
  for (const refusal& c : cases) {
    SCOPED_TRACE(c.what);
    // Keeps the German unit itself, since one case marks it used and the undo below has to reach
    // the same unit.
    const auto units = hex_map[19][20].units;
    // Gives (22,22) an attacker beside it, so the exploitation case is refused for the empty hex
    // and not for want of a neighbour. One more is added on each pass and none is taken away.
    put(23, 22, kind_ground, 5, 1);  // a German next to (22,22)
    c.arrange();
    screen.refusals.clear();
    click(c.col, c.row);
    EXPECT_EQ(last_refusal(), c.text);
    // A refused choice must leave the record untouched; a stored hex would turn the next case's
    // click into a designation.
    EXPECT_EQ(rec().col, 255);
    // Undo the arrangement for the next case.
    step = 10;
    units->used = 0;
    set_hex_flags(hex_map[20][20], 0);
  }
}

TEST_F(attack_test, ChoosingTheHexCountsTheDefenceAndJoinsDroppedAirborne) {
  german(19, 20, 4);
  french(20, 20, 3);
  french(20, 20, 2);
  unit_node* dropped = put(20, 20, kind_ground, 5, 2, class_airborne);
  dropped->mission = mission_dropped;
  unit_node* das = put(20, 20, kind_air, 1, 5);
  das->mission = mission_ground_support;
  unit_node* support = put(20, 20, kind_air, 5, 3);
  support->mission = mission_ground_support;
  click(20, 20);
  EXPECT_EQ(rec().col, 20);
  EXPECT_EQ(hex_map[20][20].marks & 1, 1);
  // The two French ground units give 3 + 2 = 5. The French air unit is counted apart in das, and
  // the German one in ground_support.
  EXPECT_EQ(rec().defence_ground, 5);
  EXPECT_EQ(rec().das, 5);
  EXPECT_EQ(rec().ground_support, 3);
  // The dropped airborne unit brings its 2 factors as soon as the hex is chosen. The 4-factor
  // infantry next door adds nothing until it is clicked.
  EXPECT_EQ(rec().attack_ground, 2);
  EXPECT_TRUE(dropped->selected);
  EXPECT_EQ(last_prompt(), "Select units to attack marked hex.");
}

TEST_F(attack_test, DesignationRefusals) {
  french(20, 20, 3);
  struct refusal {
    const char* what;
    int col, row;
    std::function<void(attack_test&)> arrange;
    std::string text;
  };
  const refusal cases[] = {
      {"other side's unit", 21, 20, [](attack_test& t) { t.french(21, 20, 2); },
       "You may Select only an Axis unit"},
      {"not at war", 21, 20, [](attack_test& t) { t.put(21, 20, kind_ground, 6, 2); },
       get_error_text(118)},
      {"no offensive", 21, 20,
       [](attack_test& t) {
         // Passing on the fronts takes away the offensive that the fixture gave Germany. It is put
         // back after the case, since the later cases need to get past this check.
         t.german(21, 20, 2);
         at(5).front_options = {option_pass, option_pass, option_pass};
       },
       get_error_text(119)},
      {"air unit", 21, 20, [](attack_test& t) { t.put(21, 20, kind_air, 5, 2); },
       get_error_text(120)},
      {"replacement", 21, 20, [](attack_test& t) { t.german(21, 20, 1, class_replacement); },
       get_error_text(121)},
      {"landed invader outside the hex", 21, 20,
       [](attack_test& t) { t.german(21, 20, 2)->mission = mission_landed; }, get_error_text(123)},
      {"two hexes away", 22, 20, [](attack_test& t) { t.german(22, 20, 2); }, get_error_text(126)},
      {"across the sea", 21, 20,
       [](attack_test& t) {
         t.german(21, 20, 2);
         hex_map[20][20].terrain &= ~0x2u;  // side 2 of the target is water
       },
       get_error_text(127)},
      {"used", 21, 20, [](attack_test& t) { t.german(21, 20, 2)->used = 1; }, get_error_text(128)},
      {"on a mission", 21, 20,
       [](attack_test& t) { t.german(21, 20, 2)->mission = mission_counter_air; },
       get_error_text(129)},
  };
  // This unit makes the target a legal choice. It is never designated, so attack_ground stays 0
  // throughout the cases.
  german(19, 20, 4);
  click(20, 20);
  // Every case below is a click on an attacker, which has meaning only once a hex has been chosen,
  // so the test stops here if that failed.
  ASSERT_EQ(rec().col, 20);
  for (const refusal& c : cases) {
    SCOPED_TRACE(c.what);
    // Adds the unit that will be refused, and may change a rule or the terrain with it. It must
    // come before the click, which acts on the unit found in the hex.
    c.arrange(*this);
    screen.refusals.clear();
    click(c.col, c.row);
    EXPECT_EQ(last_refusal(), c.text);
    EXPECT_FALSE(hex_map[c.col][c.row].units->selected);
    EXPECT_EQ(rec().attack_ground, 0);
    // Clear the hex for the next case.
    unit_node* u = hex_map[c.col][c.row].units;
    // The unit is unlinked from the hex and pushed on a list of its own nation, so it stays owned
    // but can't be clicked again. The hex takes u->next first, because the next line overwrites
    // that link.
    hex_map[c.col][c.row].units = u->next;
    u->next = at(u->nationality).slots[1];
    at(u->nationality).slots[1] = u;
    at(5).front_options = {option_offensive, option_offensive, option_offensive};
    // Restores all six land sides of the target, undoing the case that turned side 2 to water.
    hex_map[20][20].terrain |= 0x3Fu;
  }
}

TEST_F(attack_test, InfantryNeedsAGroundUnitToAttack) {
  german(19, 20, 4);
  // Placed after the infantry, the armour lies on top of the stack and is the one that a click on
  // (19,20) reaches.
  unit_node* tank = german(19, 20, 6, class_armor);
  unit_node* foot = german(21, 20, 3);
  click(20, 20);  // held, but no French ground unit in it
  ASSERT_EQ(rec().col, 20);
  // The target is enemy-held but has no ground unit, so infantry is turned away here while armour
  // from the other hex is accepted.
  click(21, 20);
  EXPECT_EQ(last_refusal(), get_error_text(124));
  EXPECT_FALSE(foot->selected);
  click(19, 20);
  EXPECT_TRUE(tank->selected);
  EXPECT_EQ(rec().armor_count, 1);
  EXPECT_EQ(rec().attack_ground, 6);
  // (19,20) lies in direction 5 from the target, and direction d is bit d-1, so the mask is 16.
  // Releasing the only attacker from that side must clear the bit again, as the factors and the
  // armour count are also undone.
  EXPECT_EQ(rec().directions, 1u << 4);
  click(19, 20);  // toggled off again
  EXPECT_FALSE(tank->selected);
  EXPECT_EQ(rec().armor_count, 0);
  EXPECT_EQ(rec().directions, 0);
}

// Attackers designated and all released again before the Done: the attack is cancelled
// without a roll, and another hex may be chosen.
TEST_F(attack_test, AnAttackWithEveryAttackerReleasedIsCancelled) {
  unit_node* defender = french(20, 20, 3);
  unit_node* foot = german(19, 20, 3);
  click(20, 20);
  click(19, 20);
  ASSERT_TRUE(foot->selected);
  // A second click on a designated unit releases it. The hex is still chosen, but it now has no
  // attackers.
  click(19, 20);
  ASSERT_FALSE(foot->selected);
  do_combat_resolution();
  EXPECT_EQ(last_prompt(), get_mess_text(18));
  // Cancelling returns the record to its unchosen state and clears the mark on the hex. The
  // defender and the released attacker are left as they were.
  EXPECT_EQ(rec().col, 255);
  EXPECT_EQ(rec().resolved, 0);
  EXPECT_EQ(hex_map[20][20].marks & 1, 0);
  EXPECT_EQ(hex_map[20][20].units, defender);
  EXPECT_EQ(foot->used, 0);
  // The number goes up only when an attack is completed, as the breakthrough test shows with 2. A
  // cancelled one leaves it at 1.
  EXPECT_EQ(move_combat_work.attack_number, 1);
}

TEST_F(attack_test, TwoAttackersAHexButAirborneWithoutLimit) {
  french(20, 20, 3);
  unit_node* dropped = put(20, 20, kind_ground, 5, 2, class_airborne);
  dropped->mission = mission_dropped;
  german(19, 20, 1);
  german(19, 20, 2);
  german(19, 20, 3);
  click(20, 20);
  EXPECT_TRUE(dropped->selected);
  click(19, 20);
  // Turning the stack puts another unit on top. Without it the second click would release the unit
  // just designated instead of adding one.
  rotate_stack(19, 20);
  click(19, 20);
  rotate_stack(19, 20);
  screen.refusals.clear();
  // The third ground unit from one hex is over the limit of two and is refused.
  click(19, 20);
  EXPECT_EQ(last_refusal(), get_error_text(130));
  // Airborne units stand outside the limit of two, so this one is accepted from a hex that is
  // already full.
  put(19, 20, kind_ground, 5, 2, class_airborne);
  click(19, 20);
  EXPECT_TRUE(hex_map[19][20].units->selected);
  // The dropped unit gives 2, the stack gives 3 and 1, and the late airborne unit gives 2, which
  // makes 8. The refused 2-factor unit adds nothing.
  EXPECT_EQ(rec().attack_ground, 2 + 3 + 1 + 2);

  // The dropped unit stays an attacker: a click on it does not release it.
  bring_unit_to_top(dropped, 20, 20);
  // Other attackers are toggled by a click, but this one is already in the target hex and has to
  // fight, so its selection holds.
  click(20, 20);
  EXPECT_TRUE(dropped->selected);
}

TEST_F(attack_test, AdvanceIntoAHexThatHeldNoGroundUnits) {
  unit_node* defender = french(20, 20, 1);
  unit_node* foot = german(19, 20, 3);
  unit_node* tank = german(21, 20, 4, class_armor);
  click(20, 20);
  click(19, 20);
  click(21, 20);
  // The defender is gone before the Done (as after a drop's fight): the hex holds no enemy.
  hex_map[20][20].units = defender->next;
  // The hex's list was moved past the defender just before. Overwriting next earlier would have
  // lost whatever lay below it.
  defender->next = at(1).slots[1];
  at(1).slots[1] = defender;
  do_combat_resolution();
  ASSERT_EQ(rec().resolved, 1);
  // Recorded at the Done and used by the advance: with 0, infantry may not enter the hex while
  // armour may. That is why the prompt differs from the usual one about outlined units.
  EXPECT_EQ(target_held_ground, 0);
  EXPECT_EQ(last_prompt(), "Click on a unit to advance or press done");
  click(19, 20);
  EXPECT_EQ(last_refusal(), get_error_text(133));
  EXPECT_TRUE(in_hex(foot, 19, 20));
  click(21, 20);
  EXPECT_TRUE(in_hex(tank, 20, 20));
  // The armour's entry also hands control of the hex to Germany.
  EXPECT_EQ(hex_controller(hex_map[20][20]), 5);
}

TEST_F(attack_test, ABreakthroughLeadsToExploitation) {
  unit_node* defender = french(20, 20, 1);
  unit_node* foot = german(19, 20, 3);
  unit_node* tank = german(19, 20, 4, class_armor);
  click(20, 20);
  // The armour was placed last and so is clicked first; the turn of the stack then brings up the
  // infantry from the same hex.
  click(19, 20);  // the tank
  rotate_stack(19, 20);
  click(19, 20);                                        // the infantry
  // Placed after the designations, so it is not among the attackers. It sits in an attacking hex
  // and is kept for the second stage.
  unit_node* reserve = german(19, 20, 5, class_armor);  // not attacking: free to break through
  hex_map[20][20].units = defender->next;               // the defender falls before the Done
  defender->next = at(1).slots[1];
  at(1).slots[1] = defender;
  do_combat_resolution();
  ASSERT_EQ(rec().resolved, 1);
  EXPECT_EQ(rec().armor_count, 1);  // an armour unit could exploit
  // A click acts on the top unit, and the reserve now covers the armour that took part in the
  // attack. The ordinary advance comes first.
  bring_unit_to_top(tank, 19, 20);
  click(19, 20);
  EXPECT_TRUE(in_hex(tank, 20, 20));
  EXPECT_EQ(last_prompt(), "Select one or more red-outlined units to advance, or press Done");
  // The first Done after the advance does not close the attack. It opens the breakthrough stage,
  // in which armour that did not attack may follow.
  do_combat_resolution();
  EXPECT_EQ(rec().breakthrough_stage, 1);
  bring_unit_to_top(reserve, 19, 20);
  click(19, 20);
  EXPECT_TRUE(in_hex(reserve, 20, 20));
  // The reserve's move is marked on the unit, in breakthrough_flag and in mission_code. Mission 1
  // is what lets it attack later in exploitation.
  EXPECT_EQ(reserve->mission, 1);
  EXPECT_EQ(reserve->supply, supply_combat_first);
  EXPECT_EQ(breakthrough_flag, 1);
  EXPECT_EQ(move_combat_work.mission_code, 1);
  // The second Done closes the attack: the number goes from 1 to 2 and the record is free for a
  // new hex. The infantry counts as used even though it never advanced.
  do_combat_resolution();
  EXPECT_EQ(move_combat_work.attack_number, 2);
  EXPECT_EQ(rec().col, 255);
  EXPECT_EQ(foot->used, 1);

  // Exploitation: only the unit that exploited attacks; advances come from within 2 hexes.
  step = 18;
  own(21, 20, 1);
  unit_node* second = french(21, 20, 2);
  // This armour-free newcomer has no exploitation mission, so it is refused although it stands
  // next to the target at war and unused.
  unit_node* fresh = german(22, 20, 3);
  click(21, 20);
  ASSERT_EQ(rec().col, 21);
  click(22, 20);
  EXPECT_EQ(last_refusal(), get_error_text(122));
  EXPECT_FALSE(fresh->selected);
  bring_unit_to_top(reserve, 20, 20);
  click(20, 20);
  EXPECT_TRUE(reserve->selected);
  // Set by hand to pass straight to the advance, so no die is needed for this part.
  rec().resolved = 1;
  // Only the unit's own column changes; it stays in the list of (20,20), so the click still finds
  // it. Column 24 is three hexes from 21, over the limit of two.
  reserve->col = 24;  // as if it had come from further away
  click(20, 20);
  EXPECT_EQ(last_refusal(), get_error_text(135));
  // The true column is put back before the defender is removed and the same click is tried again,
  // now within range.
  reserve->col = 20;
  hex_map[21][20].units = nullptr;  // the defender gone
  second->next = at(1).slots[1];
  at(1).slots[1] = second;
  click(20, 20);
  EXPECT_TRUE(in_hex(reserve, 21, 20));
}

TEST_F(attack_test, AnExchangePaidByClicks) {
  french(20, 20, 3);
  unit_node* big = german(19, 20, 4);
  german(21, 20, 2);
  click(20, 20);
  click(19, 20);
  click(21, 20);
  // The attacker owes 3 factors; a 4-factor unit goes whole.
  rec().casualties_pending = 1;
  // Side 2 is the attacker here, so only units in its attacking hexes can pay. The state is
  // written by hand, without a roll.
  rec().removing_side = 2;
  rec().factors_to_remove = 3;
  // While losses are owed, a Done resolves nothing and only repeats the number still to be
  // removed.
  do_combat_resolution();
  EXPECT_EQ(last_prompt(), "You must finish removing casualties, remove 3 factors");
  click(20, 20);  // the defender's hex is not the attacker's to click
  EXPECT_EQ(rec().factors_to_remove, 3);
  // A ground unit is not split: 4 factors against 3 owed leaves -1. Zero or less means paid, so
  // the pending flag falls and the advance begins at once.
  click(19, 20);
  // The lost unit is on the list in slots[0], apart from slots[1], where these tests lay units
  // that they take off the map.
  EXPECT_TRUE(in_list(big, at(5).slots[0]));
  EXPECT_EQ(rec().factors_to_remove, -1);
  EXPECT_EQ(rec().casualties_pending, 0);
  EXPECT_EQ(rec().resolved, 1);
  EXPECT_EQ(last_prompt(), "Select one or more red-outlined units to advance, or press Done");
}

// The results table's exchange on a die of 1: the defender loses all, the attacker pays the
// defence by clicks on its outlined units, then advances.
TEST_F(attack_test, AResolvedExchangeIsPaidAndFollowedByTheAdvance) {
  french(20, 20, 3);
  german(19, 20, 4);
  german(19, 20, 5);
  click(20, 20);
  click(19, 20);
  rotate_stack(19, 20);
  click(19, 20);
  // Both attackers together give 4 + 5 = 9. Checking it first makes sure that the odds are those
  // meant for the die set next.
  ASSERT_EQ(rec().attack_ground, 9);  // more than the defence with its terrain
  next_die(1);
  do_combat_resolution();
  ASSERT_EQ(rec().casualties_pending, 1);
  EXPECT_EQ(rec().removing_side, 2);
  // The exact price depends on the defence with its terrain, so only its sign is checked here.
  EXPECT_GT(rec().factors_to_remove, 0);
  EXPECT_FALSE(hex_has_ground_unit(20, 20));
  // One click may not be enough, so it repeats until the debt is gone. The guard stops after three
  // clicks if payment makes no progress.
  for (int guard = 0; guard < 3 && rec().casualties_pending != 0; ++guard) click(19, 20);
  EXPECT_EQ(rec().casualties_pending, 0);
  EXPECT_LE(rec().factors_to_remove, 0);
  EXPECT_EQ(rec().resolved, 1);
  EXPECT_EQ(last_prompt(), "Select one or more red-outlined units to advance, or press Done");
  // The stack had two units and the price decides how many are left, so the advance is tried only
  // if one remains.
  if (unit_node* left = hex_map[19][20].units) {
    click(19, 20);
    EXPECT_TRUE(in_hex(left, 20, 20));
    EXPECT_EQ(hex_controller(hex_map[20][20]), 5);
  }
}

TEST_F(attack_test, TheDefenderPaysAnAirUnitThroughTheChooser) {
  french(20, 20, 3);
  unit_node* air = put(20, 20, kind_air, 1, 5);
  german(19, 20, 4);
  click(20, 20);
  click(19, 20);
  rec().casualties_pending = 1;
  rec().removing_side = 1;
  rec().factors_to_remove = 3;
  // The defender can pay only from the attacked hex. A click on the attacker's hex must not even
  // open the chooser.
  click(19, 20);  // only the attacked hex counts
  EXPECT_TRUE(chooser_titles.empty());
  // The French infantry shares the hex, so the air unit is raised to be the one clicked.
  bring_unit_to_top(air, 20, 20);
  click(20, 20);
  ASSERT_EQ(chooser_titles.size(), 1u);
  // The limit offered is the 3 factors owed, not the 5 that the counter holds.
  EXPECT_EQ(chooser_titles[0], "Defender May select up to 3 Factors to Eliminate");
  EXPECT_LT(rec().factors_to_remove, 3);
}

TEST_F(attack_test, AComputerRemoverPaysAirFactorsWithoutTheChooser) {
  // The remover owes 3 and clicks its 5-factor air counter: a computer-played remover pays
  // at once (here the whole counter, for want of a smaller one in the pool); a person gets the
  // chooser.
  struct payer {
    int computer;
    int remover;
    bool chooser;
  };
  // computer_sides works as a set of bits: 1 is side 1, 2 is side 2 and 3 is both. A remover of
  // side 1 with the value 2 is therefore a person and gets the chooser, while with 3 it pays by
  // itself.
  for (const payer& p : {payer{1, 1, false}, payer{3, 1, false}, payer{2, 1, true}, payer{2, 2, false},
                         payer{1, 2, true}}) {
    SCOPED_TRACE(std::to_string(p.computer) + " " + std::to_string(p.remover));
    chooser_titles.clear();
    computer_sides = p.computer;
    const int nation = p.remover == 1 ? 1 : 5;
    // Side 1 defends and pays in the attacked hex (20,20). Side 2 attacks and pays in (19,20).
    const int col = p.remover == 1 ? 20 : 19;
    unit_node* air = put(col, 20, kind_air, nation, 5);
    // No click designated this unit, so the selection that marks an attacker as able to pay is set
    // directly.
    air->selected = 1;
    rec().col = rec().row = 20;
    rec().casualties_pending = 1;
    rec().removing_side = static_cast<std::uint8_t>(p.remover);
    rec().factors_to_remove = 3;
    click(col, 20);
    EXPECT_EQ(!chooser_titles.empty(), p.chooser);
    if (!p.chooser) {
      // The payment may go over the 3 owed when the whole counter is given up, so anything from
      // zero down is accepted.
      EXPECT_LE(rec().factors_to_remove, 0);
    }
    while (hex_map[col][20].units != nullptr) {
      unit_node* u = hex_map[col][20].units;
      // The next unit becomes the head before the current one is freed, since its link can't be
      // read afterwards. Emptying the hex keeps a leftover counter out of the next case.
      hex_map[col][20].units = u->next;
      free_unit(u);
    }
  }
}

TEST_F(attack_test, NoSpareBridgeheadAndNoneToMoveLeavesTheChoiceByDone) {
  computer_sides = 2;
  // Static because the hook's lambda captures nothing. It is set to 0 separately, as a static
  // initialiser runs only once even if the test is repeated in the same process.
  static int asked = 0;
  asked = 0;
  combat_hooks.ai_choose_old_bridgehead = [] { ++asked; };
  // The nested loop takes the Done the computer posts.
  play_ui.run_event_loop = [] { do_combat_resolution(); };
  unit_node* defender = french(20, 20, 1);
  unit_node* tank = german(21, 20, 4, class_armor);
  click(20, 20);
  click(21, 20);
  // These three values put the game at the first advance of an attack that needs a bridgehead,
  // against a hex that held ground units. The advance below sets off the bridgehead choice.
  rec().resolved = 1;
  target_held_ground = 1;
  bridgehead_attack = 1;
  hex_map[20][20].units = defender->next;
  defender->next = at(1).slots[1];
  at(1).slots[1] = defender;
  // One click does all of it: the armour moves in, no spare counter is found, the computer is
  // asked once, and the Done inside the nested loop ends the choice with nothing placed.
  click(21, 20);
  EXPECT_TRUE(in_hex(tank, 20, 20));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(bridgehead_attack, 0);
  EXPECT_EQ(rec().choosing_bridgehead, 0);
  // The nested loop is left by raising quit_flag. It must be lowered again afterwards, so that the
  // quit does not outlast the choice.
  EXPECT_EQ(quit_flag, 0);
}

TEST_F(attack_test, AnOldBridgeheadIsMovedToTheAttackedHex) {
  static unit_node* own_bridgehead = nullptr;
  static std::vector<std::string> prompts_in_loop;
  prompts_in_loop.clear();
  own_bridgehead = put(17, 17, kind_bridgehead, 5, 0);
  // A bridgehead counter keeps a side here and not a nation: 1 for side 2, and 0 for side 1 on the
  // counter below. The value given through put is therefore replaced.
  own_bridgehead->nationality = 1;  // the Axis side's
  put(22, 22, kind_bridgehead, 1, 0)->nationality = 0;
  // The nested loop: a click on the other side's bridgehead, on a hex without one, on its own.
  play_ui.run_event_loop = [] {
    // The first two clicks are refused with different texts and leave the loop running. The
    // prompts are stored at once, because later ones would hide them.
    click(22, 22);
    prompts_in_loop.push_back(last_prompt());
    click(18, 18);
    prompts_in_loop.push_back(last_prompt());
    click(17, 17);
    // Choosing a valid counter is what ends the loop, seen here while still inside it.
    EXPECT_EQ(quit_flag, 1);
  };
  // With no spare counter the player is first asked whether to place one. Only a yes leads into
  // the nested loop.
  screen.answer_yes = true;
  unit_node* defender = french(20, 20, 1);
  german(21, 20, 4, class_armor);
  // Puts a unit in (18,18), so the second click lands on an occupied hex that merely lacks a
  // bridgehead.
  german(18, 18, 1);
  click(20, 20);
  click(21, 20);
  rec().resolved = 1;
  target_held_ground = 1;
  bridgehead_attack = 1;
  hex_map[20][20].units = defender->next;
  defender->next = at(1).slots[1];
  at(1).slots[1] = defender;
  click(21, 20);
  ASSERT_EQ(screen.questions.size(), 1u);
  EXPECT_EQ(screen.questions[0], "Place a bridghead counter?");
  ASSERT_EQ(prompts_in_loop.size(), 2u);
  EXPECT_EQ(prompts_in_loop[0], "Choose your country's bridghead or click done");
  EXPECT_EQ(prompts_in_loop[1], "Choose a bridgehead counter or click done");
  // The counter itself is moved from (17,17) to the attacked hex; no new one is made.
  EXPECT_TRUE(in_hex(own_bridgehead, 20, 20));
  EXPECT_EQ(bridgehead_attack, 0);
  EXPECT_EQ(rec().choosing_bridgehead, 0);
  EXPECT_EQ(quit_flag, 0);
}

TEST_F(attack_test, ASpareBridgeheadIsPlacedAtTheFirstAdvance) {
  computer_sides = 2;
  unit_node* spare = make(kind_bridgehead, 0, 0);
  spare->nationality = 1;
  // The pools are indexed by side less one, so entry 1 serves side 2, the attacker.
  bridgehead_pools[1] = spare;
  unit_node* defender = french(20, 20, 1);
  german(21, 20, 4, class_armor);
  click(20, 20);
  click(21, 20);
  rec().resolved = 1;
  target_held_ground = 1;
  bridgehead_attack = 1;
  hex_map[20][20].units = defender->next;
  defender->next = at(1).slots[1];
  at(1).slots[1] = defender;
  // A spare counter is at hand, so the advance places it directly. The pool is left empty and the
  // need for a bridgehead is cleared.
  click(21, 20);
  EXPECT_TRUE(in_hex(spare, 20, 20));
  EXPECT_EQ(spare->action_state, 1);
  EXPECT_EQ(bridgehead_pools[1], nullptr);
  EXPECT_EQ(bridgehead_attack, 0);
}

TEST_F(attack_test, UnitsStackedWithTheEnemyMustAttackFirst) {
  french(20, 20, 3);
  // A dropped unit in the defender's hex has not fought yet, which is what the search below must
  // find.
  put(20, 20, kind_ground, 5, 2, class_airborne)->mission = mission_dropped;
  int col = 0, row = 0;
  // The result says whether such a hex exists, and the hex comes back through the two arguments.
  EXPECT_EQ(find_unit_stacked_with_enemy(col, row), 1);
  EXPECT_EQ(col, 20);
  EXPECT_EQ(row, 20);
  // No hex has been chosen, so this Done would mean leaving combat. The overdue fight stops it,
  // and the game chooses that hex itself instead of asking whether to leave.
  do_combat_resolution();
  ASSERT_FALSE(screen.messages.empty());
  EXPECT_EQ(screen.messages.back(), "There are units stacked with the enemy that must attack");
  EXPECT_EQ(rec().col, 20);
  EXPECT_EQ(rec().row, 20);
  EXPECT_TRUE(screen.questions.empty());
}

TEST_F(attack_test, LeavingNormalCombatWarnsOfTheDeclarations) {
  set_war(5, 15);
  // The warning depends on this flag as well as on the war itself. Two wars declared this turn
  // lead to two messages.
  at(5).relations[15] |= relation_declared_this_turn;
  set_war(5, 20);
  at(5).relations[20] |= relation_declared_this_turn;
  screen.answer_yes = false;
  do_combat_resolution();
  ASSERT_EQ(screen.messages.size(), 2u);
  EXPECT_EQ(screen.messages[0], "Germany must attack Polish forces or the game will end.");
  // rfind with position 0 matches only at the start, so this checks the opening words and leaves
  // the rest of the text free.
  EXPECT_EQ(screen.messages[1].rfind("Note: The ", 0), 0u);
  ASSERT_EQ(screen.questions.size(), 1u);
  EXPECT_EQ(screen.questions[0], "Do you wish to exit Normal Combat Resolution?");
  // The answer was no, so the step must stay in normal combat after both warnings.
  EXPECT_EQ(step, 10);
}

// France's capital fell this turn; Germany holds Paris (13,14); a French unit attacks.
TEST_F(attack_test, TheParisRule) {
  phasing_side = 1;
  at(1).status = status_capital_lost;
  own(13, 14, 5);
  // The rule looks at selected French attackers, so the unit is selected directly and
  // check_paris_rule is called without an attack being played.
  unit_node* attacker = french(14, 16, 3);
  attacker->selected = 1;
  struct paris_case {
    const char* what;
    int step;
    int col, row;
    int refused;
    const char* text;
  };
  const paris_case cases[] = {
      {"exploitation not against Paris", 18, 13, 15, 1,
       "French units may attack only Paris during the Exploitation phase"},
      {"far from Paris", 10, 20, 20, 1,
       "French units may only attack Paris or hexes adjacent to Paris"},
      {"next to Paris without armour", 10, 13, 15, 1,
       "An armor unit must attack for exploitation into Paris"},
  };
  for (const paris_case& c : cases) {
    SCOPED_TRACE(c.what);
    // The step decides which rule applies: in 18 a target other than Paris is refused, and in 10
    // the distance from Paris counts.
    step = c.step;
    rec().col = c.col;
    rec().row = c.row;
    screen.refusals.clear();
    EXPECT_EQ(check_paris_rule(), c.refused);
    EXPECT_EQ(last_refusal(), c.text);
  }
  // Both conditions are tried on the last refused target. The rule is off when the capital is not
  // lost, and again when the capital is lost but no French unit is selected.
  at(1).status = status_normal;
  EXPECT_EQ(check_paris_rule(), 0);
  at(1).status = status_capital_lost;
  attacker->selected = 0;
  EXPECT_EQ(check_paris_rule(), 0);
}

// After the fall of France's capital: an attack on Paris needs 1:2 and a French unit in an
// attack direction (or French armour on a mission beside it); a hex next to Paris needs a
// valid armour unit to exploit into it, then 1:2. An undefended hex counts as any odds.
TEST_F(attack_test, TheParisRuleOnParisAndBesideIt) {
  phasing_side = 1;
  at(1).status = status_capital_lost;
  for (int c = 10; c <= 17; ++c) {
    for (int r = 11; r <= 18; ++r) open(c, r, 1);
  }
  // Must follow the loop, which has just given this whole area, Paris included, to France.
  own(13, 14, 5);
  // step_hex changes the column and row it is given. They are copies here, so the starting hex
  // stays as it was and the new one is returned.
  const auto neighbour = [](int col, int row, int d) {
    step_hex(col, row, d);
    return std::pair{col, row};
  };
  // Paris's neighbour W in direction 5, another neighbour P2; T beside Paris, N beside T in
  // T's direction dn, and A beside N.
  const auto [wc, wr] = neighbour(13, 14, 5);
  const auto [p2c, p2r] = neighbour(13, 14, 2);
  // The direction is searched for instead of written down. Zero means not found yet, and the loop
  // ends at the first neighbour of Paris in row 15.
  int dt = 0;
  for (int d = 1; d <= 6 && dt == 0; ++d) {
    if (neighbour(13, 14, d).second == 15) dt = d;
  }
  const auto [tc, tr] = neighbour(13, 14, dt);
  int dn = 0;
  for (int d = 1; d <= 6 && dn == 0; ++d) {
    const auto [c, r] = neighbour(tc, tr, d);
    // N has to touch T but not Paris. At distance 2 its armour can exploit through T without
    // already being beside the city.
    if (hex_distance(c, r, 13, 14) == 2) dn = d;
  }
  const auto [nc, nr] = neighbour(tc, tr, dn);
  int da = 0;
  for (int d = 1; d <= 6 && da == 0; ++d) {
    const auto [c, r] = neighbour(nc, nr, d);
    // A lies two hexes from T and at least two from Paris, so the armour there is neither next to
    // the target nor beside Paris.
    if (hex_distance(c, r, tc, tr) == 2 && hex_distance(c, r, 13, 14) >= 2) da = d;
  }
  const auto [ac, ar] = neighbour(nc, nr, da);
  unit_node* infantry = french(wc, wr, 3);
  unit_node* armour_beside_paris = french(p2c, p2r, 4, class_armor);
  unit_node* armour_attacking = french(ac, ar, 4, class_armor);
  unit_node* armour_to_exploit = french(nc, nr, 4, class_armor);

  // One table serves both targets, and each row names every input of the rule. Some fields matter
  // only for one target, such as exploiter_used for the hex beside Paris.
  struct paris_case {
    const char* what;
    bool on_paris;
    int attack, defence;
    bool infantry_supplied;  // the infantry in the attack direction on Paris
    int armour_mission;      // of the armour beside Paris
    int exploiter_used;      // the armour that would exploit
    int refused;
    std::string text;
  };
  const paris_case cases[] = {
      {"Paris at worse than 1:2", true, 1, 2, true, 0, 0, 1, "Attacking French Units must have a 1-2 on Paris"},
      {"Paris with no supplied French unit in the attack direction", true, 4, 2, false, 0, 0, 1,
       get_error_text(110)},
      {"Paris with a French unit in the attack direction", true, 4, 2, true, 0, 0, 0, ""},
      {"Paris with French armour on a mission beside it", true, 4, 2, false, 1, 0, 0, ""},
      {"Paris undefended", true, 0, 0, true, 0, 0, 0, ""},
      {"beside Paris with a valid armour unit, worse than 1:2", false, 1, 2, true, 0, 0, 1, get_error_text(113)},
      {"beside Paris with a valid armour unit", false, 4, 2, true, 0, 0, 0, ""},
      {"beside Paris with no valid armour unit", false, 4, 2, true, 1, 1, 1,
       "You must have a valid armor for exploit against Paris"},
  };
  for (const paris_case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh record clears directions, factors and counts, so no case can pass on what an earlier
    // one left behind.
    rec() = combat_record{};
    rec().col = c.on_paris ? 13 : tc;
    rec().row = c.on_paris ? 14 : tr;
    // Direction d is bit d-1: 5 gives 16 for the infantry west of Paris, and dn gives the side of
    // T on which the waiting armour stands.
    rec().directions = static_cast<std::uint8_t>(c.on_paris ? 1u << (5 - 1) : 1u << (dn - 1));
    rec().attack_ground = c.attack;
    rec().defence_ground = c.defence;
    // Exactly one attacker is selected in each case: the infantry against Paris, or the armour at
    // A against the hex beside it.
    infantry->selected = c.on_paris ? 1 : 0;
    // An unsupplied unit does not count as the French unit needed in the attack direction. Paris
    // may then be attacked only if French armour on a mission is beside it.
    infantry->supply = c.infantry_supplied ? 0 : supply_unsupplied;
    armour_beside_paris->mission = static_cast<std::int16_t>(c.armour_mission);
    armour_attacking->selected = c.on_paris ? 0 : 1;
    // A used armour unit can't exploit, so the last case is refused although 4 against 2 is good
    // enough.
    armour_to_exploit->used = static_cast<std::uint8_t>(c.exploiter_used);
    screen.refusals.clear();
    EXPECT_EQ(check_paris_rule(), c.refused);
    // Allowed cases carry an empty text. Since the refusals were cleared, this also shows that
    // nothing was said.
    EXPECT_EQ(last_refusal(), c.text);
  }
}

}  // namespace
}  // namespace game::testing_support
