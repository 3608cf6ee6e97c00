// The computer's deployment scripts: for a nation, a scenario and a situation, the placements
// it posts (force-pool slot at printed hex name) and its closing Done, carried out through a
// stand-in for the set-up handler that records every click.
#include "ai/operations/deployment_scripts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ai/operations/minor_scripts.h"
#include "ai/operations/ops_fixture.h"
#include "ai/operations/setup_placement.h"
#include "ai/strategy/state.h"
#include "data/geometry.h"
#include "data/memory.h"
#include "data/records.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/state.h"
#include "ui/event_loop.h"
#include "ui/hooks.h"

namespace game {
namespace {

using testing_support::ops_test;

// The printed name of a hex: the inverse of hex_name_to_rowcol.
std::string hex_name(int col, int row) {
  // Rows 0 to 25 have one letter and later rows the same letter doubled. The number undoes the
  // half-column shift per row: column 19, row 32 gives letter G twice and 19 - 16 + 16 = 19, so
  // GG19.
  std::string name(row < 26 ? 1 : 2, static_cast<char>('A' + row % 26));
  return name + std::to_string(col - row / 2 + 16);
}

std::vector<std::string> posted;  // "slot@NAME" per click carried out, "Done" for the key
// Runs index for index with the start of posted. Entries that run_script() adds from the queue
// afterwards have no goal here, so loop over this size when reading both.
std::vector<int> posted_goals;     // the Axis goal mark given at each click carried out
int chosen_slot = -1;
// Owns the nodes put() makes. Tests empty a hex by nulling its list, and the nodes stay alive here
// until TearDown() frees them.
std::vector<unit_node*> made;
// Shared by all counters of put() and never freed; at 4 factors each, two counters make the 8
// factors of the 1942 test.
counter_type infantry{nullptr, 4, 3, class_infantry, 0, 0};

unit_node* put(int col, int row, int nation) {
  unit_node* u = new_record<unit_node>(12);
  made.push_back(u);
  u->kind = kind_ground;
  u->nationality = u->nation = static_cast<std::uint8_t>(nation);
  u->type_rec = &infantry;
  u->next = hex_map[col][row].units;
  hex_map[col][row].units = u;
  return u;
}

// The path tests the German opening asked, and the answers the stand-in gives in turn.
std::vector<std::string> path_tests;
// Answer i belongs to call i, and a call past the end gets false, so an empty list means that no
// path is found.
std::vector<bool> path_answers;
bool stub_path_test(int col, int row, int col2, int row2, int within, const int*, const int*, int) {
  path_tests.push_back(std::to_string(col) + "," + std::to_string(row) + ">" + std::to_string(col2) + "," +
                       std::to_string(row2) + "/" + std::to_string(within));
  const std::size_t i = path_tests.size() - 1;
  return i < path_answers.size() && path_answers[i];
}

// The script under test talks to the hooks installed here. Selecting a slot only remembers it, and
// the following hex click joins it to the hex name, so slot 17 and then P20 is recorded as 17@P20.
// Events that a script queues instead are translated by run_script().
class DeploymentScripts : public ops_test {
 protected:
  void SetUp() override {
    ops_test::SetUp();
    posted.clear();
    posted_goals.clear();
    made.clear();
    path_tests.clear();
    path_answers.clear();
    chosen_slot = -1;
    for (auto& column : hex_map) {
      for (hex_record& h : column) {
        h.units = nullptr;
        // The landform sits in the top four bits, and the six low bits open a land hexside in each
        // direction.
        h.terrain = (static_cast<std::uint32_t>(landform_clear) << 28) | 0x3Fu;
        h.control = 0;
      }
    }
    // All orders are cleared first so that only the two groups below have one. Nations 7, 15, 17
    // and 19, whose scripts are also run, stay at 0.
    for (int n = 1; n < nation_count; ++n) nation_table[static_cast<std::size_t>(n)].setup_order = 0;
    for (int n : {1, 2, 3, 4, 41}) nation_table[static_cast<std::size_t>(n)].setup_order = 1;
    for (int n : {5, 6, 8, 10, 12, 16, 40}) nation_table[static_cast<std::size_t>(n)].setup_order = 2;
    // 255 ends an area's list, so every area starts with no hexes until a test writes its own.
    iops_cols.fill(255);
    iops_rows.fill(255);
    build_work_active = 1;
    allied_ai_kind = axis_ai_kind = 1;
    computer_sides = 3;
    // The opening asks through this pointer, which lets a test dictate the answers without
    // building a map that has the paths. TearDown() puts the real function back.
    german_opening_path_test = stub_path_test;
    ui_hooks.get_build_nation = [] { return build_work.nation; };
    ui_hooks.pool_slot_is_air = [](int, int) { return 1; };
    ui_hooks.pool_slot_select = [](int, int slot) { chosen_slot = slot; };
    ui_hooks.dispatch_hex_click = [](int, int col, int row, int) {
      posted.push_back(std::to_string(chosen_slot) + "@" + hex_name(col, row));
      posted_goals.push_back(setup_axis_goal);
    };
  }
  void TearDown() override {
    // The hexes let go of their counters before the nodes are freed, so no map list is left
    // pointing at released memory.
    for (auto& column : hex_map) {
      for (hex_record& h : column) h.units = nullptr;
    }
    for (unit_node* u : made) free_record(u);
    made.clear();
    german_opening_path_test = german_opening_path_found;
    iops_cols.fill(0);
    iops_rows.fill(0);
    allied_ai_kind = axis_ai_kind = 0;
    computer_sides = 0;
    plan_target_shortcut = 0;
    ops_test::TearDown();
  }

  // Runs the script for the nation and returns what it posted: the clicks carried out while
  // it ran, then the events it left queued.
  static std::vector<std::string> run_script(int nation, void (*script)()) {
    build_work.nation = nation;
    // The goal mark starts as the nation's number; a different value recorded with a click was set
    // by the script.
    ai_step_arg = setup_axis_goal = nation;
    script();
    int slot = -1;
    for (const std::string& e : testing_support::queued_events()) {
      if (e.rfind("pool ", 0) == 0) slot = std::stoi(e.substr(5));
      // This key carries no slot number in its text; the tests count it as slot 17.
      if (e == "scan 64") slot = 17;
      if (e == "key d") posted.push_back("Done");
      // The text is column, comma, row: "hex 14,12" is cut into 14 and 12 before naming.
      if (e.rfind("hex ", 0) == 0) {
        const std::size_t comma = e.find(',');
        posted.push_back(std::to_string(slot) + "@" +
                         hex_name(std::stoi(e.substr(4, comma - 4)), std::stoi(e.substr(comma + 1))));
      }
    }
    // Events left here would be read again as placements of the next script.
    clear_event_queue();
    return posted;
  }
};

// Limiting n to the size keeps a script that posted too little from reading past the end; the
// shorter result then simply fails the comparison.
std::vector<std::string> head(const std::vector<std::string>& v, std::size_t n) {
  return {v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min(n, v.size()))};
}
std::vector<std::string> tail(const std::vector<std::string>& v, std::size_t n) {
  return {v.end() - static_cast<std::ptrdiff_t>(std::min(n, v.size())), v.end()};
}

TEST_F(DeploymentScripts, HexNamesAsTheScriptsPrintThem) {
  int row = 0;
  int col = 0;
  for (const char* name : {"AA7", "GG19", "A17", "NN24", "K23"}) {
    const std::string s = name;
    const std::size_t digits = s.find_first_of("0123456789");
    // The parser fills row before column, while hex_name() takes column first.
    ASSERT_TRUE(hex_name_to_rowcol(s.substr(0, digits).c_str(), s.substr(digits).c_str(), row, col));
    EXPECT_EQ(hex_name(col, row), s);
  }
  // Fixed coordinates pin the mapping itself. The round trip above would also pass if both
  // functions were off by the same shift.
  EXPECT_EQ(hex_name(19, 32), "GG19");
  EXPECT_EQ(hex_name(4, 26), "AA7");
}

// Each row resets the shared state, applies its situation, runs one script and compares only as
// many placements as it lists. The rows for the 1939 German opening compare the end, where the
// path answers show.
TEST_F(DeploymentScripts, BranchesByNationScenarioAndSituation) {
  struct row {
    const char* what;
    int nation, scen, turn, phasing;
    void (*script)();
    // Runs last before the script, so it can override the reset values, such as the kind,
    // debug_mode, relations or path answers.
    std::function<void()> situation;
    bool from_end;  // compare the last placements instead of the first
    std::vector<std::string> expected;
  };
  const auto nothing = [] {};
  // Two German rows expect the same ending: without the first path, and with the first and second
  // but not the third, the script falls back to the same placements.
  const row rows[] = {
      {"France 1939 opens with its airbases and Paris", 1, 1, 1, 1, ai_setup_france, nothing, false,
       {"17@P20", "17@Q20", "0@N23", "6@P20", "6@Q20", "0@N24"}},
      {"Poland places without a kind test", 15, 1, 1, 1, ai_setup_nation15, [] { allied_ai_kind = 0; }, false,
       {"8@L35", "8@L36", "8@M34"}},
      {"a failed kind test posts only Done", 1, 1, 1, 1, ai_setup_france, [] { allied_ai_kind = 2; }, false,
       {"Done"}},
      {"Germany 1942 with a failed kind test", 5, 2, 1, 1, ai_setup_germany, [] { axis_ai_kind = 0; }, false,
       {"Done"}},
      {"Italy 1944 places nothing", 6, 3, 1, 1, ai_setup_italy, nothing, false, {"Done"}},
      {"developer mode posts no Done", 41, 2, 1, 1, ai_setup_nation41, [] { debug_mode = 1; }, false,
       {"0@HH35", "0@HH36"}},
      {"Germany 1939: all three paths", 5, 1, 1, 1, ai_setup_germany, [] { path_answers = {true, true, true}; },
       true, {"5@Q32", "5@Q32", "0@Q33", "5@K35", "5@K35", "0@K36", "0@K36", "Done"}},
      {"Germany 1939: the first and third paths", 5, 1, 1, 1, ai_setup_germany,
       [] { path_answers = {true, false, true}; }, true,
       {"6@J36", "5@Q30", "5@Q30", "5@Q31", "5@Q32", "0@Q33", "0@Q33", "0@Q32", "Done"}},
      {"Germany 1939: no first path", 5, 4, 1, 1, ai_setup_germany, [] { path_answers = {false}; }, true,
       {"6@J36", "5@K35", "5@J37", "5@J36", "5@J36", "0@J37", "0@K36", "0@K36", "Done"}},
      {"Germany 1939: the first and second but not the third", 5, 1, 1, 1, ai_setup_germany,
       [] { path_answers = {true, true, false}; }, true,
       {"6@J36", "5@K35", "5@J37", "5@J36", "5@J36", "0@J37", "0@K36", "0@K36", "Done"}},
      {"minor 7 for the Allies at peace", 7, 1, 3, 2, ai_setup_minor_7_allied, nothing, false,
       {"9@N25", "8@M25", "8@M25", "8@M26", "10@M25", "Done"}},
      {"minor 7 for the Allies with the Axis in France", 7, 1, 3, 2, ai_setup_minor_7_allied,
       [] {
         // An area is recognised by the owner number of its hexes, so (30,30) becomes part of area
         // 1 and the nation 5 counter on it is the Axis presence.
         set_hex_owner(hex_map[30][30], 1);
         put(30, 30, 5);
       },
       false, {"9@M25", "8@L25", "8@N25", "8@M26", "10@M25", "Done"}},
      {"minor 19 for the Allies, Axis in the box", 19, 1, 3, 2, ai_setup_minor_19_allied, [] { put(40, 30, 5); },
       false, {"0@Z34", "0@AA36"}},
      {"minor 19 for the Allies, the box empty", 19, 1, 3, 2, ai_setup_minor_19_allied, [] { put(30, 30, 5); },
       false, {"0@Z33", "0@Z34"}},
      {"minor 12 in turn 9, its capital empty", 12, 1, 9, 2, ai_setup_minor_12_axis, nothing, false,
       {"5@S30", "Done"}},
      {"minor 12 in turn 9, its capital held", 12, 1, 9, 2, ai_setup_minor_12_axis, [] { put(23, 18, 12); },
       false, {"Done"}},
      {"minor 12 outside turn 9", 12, 1, 8, 1, ai_setup_minor_12_axis, [] { put(23, 18, 12); }, false,
       {"5@S30", "6@R31"}},
      {"minor 16 in turn 9, its capital empty", 16, 1, 9, 2, ai_setup_minor_16_axis, nothing, false,
       {"2@W33", "Done"}},
      {"minor 16 in turn 9, its capital held", 16, 1, 9, 2, ai_setup_minor_16_axis, [] { put(28, 22, 16); },
       false, {"Done"}},
      {"minor 16 at war with the Soviet Union", 16, 1, 8, 1, ai_setup_minor_16_axis,
       [] {
         // War is entered in both directions, and the reset loop below clears both again for the
         // next row.
         nation_table[16].relations[4] = relation_at_war;
         nation_table[4].relations[16] = relation_at_war;
       },
       false, {"2@W33", "2@W33", "3@S34"}},
      {"minor 8 in turn 9 garrisons its capital first", 8, 1, 9, 2, ai_setup_minor_8_axis, nothing, false,
       {"0@Y30", "Done"}},
  };
  for (const row& e : rows) {
    SCOPED_TRACE(e.what);
    // run_script() appends, so without this the first placements compared would be those of the
    // previous row.
    posted.clear();
    path_tests.clear();
    path_answers.clear();
    for (auto& column : hex_map) {
      for (hex_record& h : column) {
        // Dropping the list leaks nothing, since made still holds the nodes. Owner 0 also takes
        // (30,30) out of whichever area the last row gave it.
        h.units = nullptr;
        set_hex_owner(h, 0);
      }
    }
    for (int a : {4, 5, 12, 13, 16}) {
      for (int b : {4, 5, 12, 13, 16}) nation_table[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] = 0;
    }
    allied_ai_kind = axis_ai_kind = 1;
    debug_mode = 0;
    scenario = e.scen;
    turn_number = e.turn;
    phasing_side = e.phasing;
    e.situation();
    const std::vector<std::string> got = run_script(e.nation, e.script);
    EXPECT_EQ(e.from_end ? tail(got, e.expected.size()) : head(got, e.expected.size()), e.expected);
    // The expected list holds just the first two placements, so a Done at the end would go
    // unnoticed without this check.
    if (debug_mode != 0) {
      EXPECT_TRUE(got.empty() || got.back() != "Done");
    }
  }
  // The flag is global and would keep later scripts from posting their Done.
  debug_mode = 0;
}

// A failed first test ends the questions: with answers false, true, true just one path is asked,
// and with the first true all three are, in this fixed order. The number after the slash is the
// distance limit passed to the test.
TEST_F(DeploymentScripts, GermanPathTestsAfterTheFirstAndTheShortcutPutBack) {
  scenario = 1;
  for (const bool first : {false, true}) {
    path_tests.clear();
    path_answers = {first, true, true};
    posted.clear();
    // Given a known value so that the check below shows the script leaves it at 0 when it returns.
    ai_driven = 0;
    run_script(5, ai_setup_germany);
    const std::vector<std::string> expected =
        first ? std::vector<std::string>{"25,16>25,13/6", "25,10>25,13/4", "25,16>25,13/3"}
              : std::vector<std::string>{"25,16>25,13/6"};
    EXPECT_EQ(path_tests, expected);
    EXPECT_EQ(plan_target_shortcut, 0);
    EXPECT_EQ(ai_driven, 0);
    EXPECT_EQ(phasing_side, 2) << "left on the Axis until play starts";
  }
}

// The choice rests on who controls (4,26) and on whether an enemy counter stands in area 24 or 1.
// Side 2 at the key hex is the enemy for the Allied script but the own side for the Axis one, so
// the last two rows have no enemy there.
TEST_F(DeploymentScripts, MinorSeventeenSixGroups) {
  struct row {
    const char* what;
    void (*script)();
    int key_side;     // the side controlling (4,26)
    int enemy_area;   // an enemy counter in area 24 or 1, 0 none
    std::vector<std::string> first;
  };
  const row rows[] = {
      {"enemy at the key hex and in area 24", ai_setup_minor_17_allied, 2, 24, {"4@U12", "5@V12", "6@V14"}},
      {"enemy at the key hex and in area 1", ai_setup_minor_17_allied, 2, 1, {"4@U12", "5@V12", "6@R12"}},
      {"enemy at the key hex only", ai_setup_minor_17_allied, 2, 0, {"4@V12", "5@Y9", "6@V12"}},
      {"enemy in area 24", ai_setup_minor_17_allied, 1, 24, {"4@U12", "5@V12", "6@X13"}},
      {"Allied script, enemy in area 1", ai_setup_minor_17_allied, 1, 1, {"4@T15", "5@U14", "6@Y9"}},
      {"Axis script, enemy in area 1", ai_setup_minor_17_axis, 2, 1, {"4@T15", "5@V15", "6@Y9"}},
      {"no enemy anywhere", ai_setup_minor_17_axis, 2, 0, {"4@V12", "5@Y11", "6@V12"}},
  };
  scenario = 1;
  for (const row& e : rows) {
    SCOPED_TRACE(e.what);
    posted.clear();
    for (auto& column : hex_map) {
      for (hex_record& h : column) {
        h.units = nullptr;
        set_hex_owner(h, 0);
      }
    }
    // Nation 5 stands for side 2 and nation 2 for side 1.
    set_hex_controller(hex_map[4][26], e.key_side == 2 ? 5 : 2);
    const bool allied = e.script == ai_setup_minor_17_allied;
    if (e.enemy_area != 0) {
      // The one counter is placed in the wanted area by giving its hex that owner number; its
      // nation is the opponent of the script being run.
      set_hex_owner(hex_map[30][30], e.enemy_area);
      put(30, 30, allied ? 5 : 2);
    }
    const std::vector<std::string> got = run_script(17, e.script);
    // The first counter of each slot 4, 5 and 6, then the four slot-7 counters at Z11.
    std::vector<std::string> firsts;
    // Only the first placement of each slot tells the groups apart. A slot that was never placed
    // leaves the list short, and the comparison fails.
    for (const char* slot : {"4@", "5@", "6@"}) {
      for (const std::string& p : got) {
        if (p.rfind(slot, 0) == 0) {
          firsts.push_back(p);
          break;
        }
      }
    }
    EXPECT_EQ(firsts, e.first);
    EXPECT_EQ(tail(got, 5), (std::vector<std::string>{"7@Z11", "7@Z11", "7@Z11", "7@Z11", "Done"}));
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// With one counter at (29,3) area 41 gets one infantry and the air under goal 41; with two, no
// infantry goes there and the air starts with goal 4. The 20 air placements are the same in both
// cases.
TEST_F(DeploymentScripts, Germany1942HoldsBackInfantryWhenTheKeyHexIsHeld) {
  // Area 41's list: a British hex and a German city hex beside it.
  const int hc = 20;
  const int hr = 20;
  int nc = hc;
  int nr = hr;
  // Moves nc and nr in place to the neighbour in direction 1, so the city hex touches the British
  // one.
  step_hex(nc, nr, 1);
  for (auto& column : hex_map) {
    for (hex_record& h : column) set_hex_controller(h, 5);
  }
  set_hex_controller(hex_map[hc][hr], 2);
  hex_map[nc][nr].terrain |= terrain_city;
  // The areas lie one after another, each closed by 255. Areas 1 to 40 are empty and take entries
  // 0 to 39, area 41 has its two hexes at 40 and 41 with its end at 42, and area 42 ends at 43.
  std::size_t i = 0;
  for (int area = 1; area <= 42; ++area) {
    if (area == 41) {
      for (const auto& [c, r] : {std::pair{hc, hr}, std::pair{nc, nr}}) {
        iops_cols[i] = static_cast<std::uint8_t>(c);
        iops_rows[i] = static_cast<std::uint8_t>(r);
        ++i;
      }
    }
    iops_cols[i] = iops_rows[i] = 255;
    ++i;
  }
  scenario = 2;
  const std::string at_n = hex_name(nc, nr);
  for (const int key_hex_counters : {1, 2}) {
    SCOPED_TRACE(key_hex_counters == 2 ? "8 factors at (29,3)" : "4 factors at (29,3)");
    posted.clear();
    posted_goals.clear();
    // Without this the second pass would add two counters to the one already there and reach 12
    // factors instead of 8.
    hex_map[29][3].units = nullptr;
    for (int k = 0; k < key_hex_counters; ++k) put(29, 3, 4);
    run_script(5, ai_setup_germany);
    std::vector<int> infantry_goals;
    std::vector<int> air_goals;
    // Bounded by the goals, because posted also holds the closing Done and any queued placements,
    // which have no goal.
    for (std::size_t k = 0; k < posted_goals.size(); ++k) {
      if (posted[k] == "0@" + at_n) infantry_goals.push_back(posted_goals[k]);
      if (posted[k] == "6@" + at_n) air_goals.push_back(posted_goals[k]);
    }
    if (key_hex_counters == 2) {
      EXPECT_TRUE(infantry_goals.empty()) << "no infantry for area 41";
      ASSERT_FALSE(air_goals.empty());
      // Only the first goal is checked, since that is the one in force when the air placements
      // begin.
      EXPECT_EQ(air_goals.front(), 4) << "the air keeps goal 4";
    } else {
      EXPECT_EQ(infantry_goals, std::vector<int>{41});
      ASSERT_FALSE(air_goals.empty());
      EXPECT_EQ(air_goals.front(), 41);
    }
    EXPECT_EQ(static_cast<int>(air_goals.size()), 20) << "the air budget of 20, spent on one hex with room";
  }
}

}  // namespace
}  // namespace game
