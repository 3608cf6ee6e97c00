// The figures of the status pages and charts, the victory-conditions reader, and the pages
// that must leave the game as they found it.
#include "ui/status_figures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/records.h"
#include "menus_fixture.h"
#include "ui/charts.h"
#include "ui/status_menu.h"

namespace {

using namespace game;

class figures : public menus_test::menus {
 protected:
  std::vector<unit_node*> units;

  void TearDown() override {
    for (unit_node* u : units) delete u;
    menus_test::menus::TearDown();
  }

  void set_controller(int col, int row, int nation) {
    set_hex_controller(hex_map[col][row], nation);
  }
  void make_objective(int col, int row, int controller) {
    hex_map[col][row].terrain |= terrain_objective;
    set_controller(col, row, controller);
  }
  void add_unit(int col, int row, int kind, int nationality) {
    auto* u = new unit_node{};
    u->kind = static_cast<std::uint8_t>(kind);
    u->nationality = static_cast<std::uint8_t>(nationality);
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
    units.push_back(u);
  }
  void align(int nation, int alignment) {
    nation_table[nation].setup_order = static_cast<std::uint8_t>(alignment);
  }
};

std::vector<std::uint8_t> bytes_of(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::string section(char key, int lines, const std::string& word) {
  std::string s(1, key);
  s += "\n";
  for (int i = 1; i <= lines; ++i) s += word + " " + std::to_string(i) + "\n";
  return s;
}

TEST_F(figures, VictoryTextReader) {
  std::string file = section('2', 26, "one") + section('3', 25, "three") + section('7', 3, "short");
  std::vector<std::uint8_t> text = bytes_of(file);
  std::string long_line(120, 'x');
  struct reader_case {
    const char* name;
    std::vector<std::uint8_t> text;
    char key;
    std::vector<std::string> expected_ends;  // first and last line shown
    std::size_t count;
  } cases[] = {
      {"25 lines after the key, not the 26th", text, '2', {"one 1", "one 25"}, 25},
      {"a later section", text, '3', {"three 1", "three 25"}, 25},
      {"the read stops at the end of the file", text, '7', {"short 1", "short 3"}, 3},
      {"no key line: nothing", text, '5', {}, 0},
      {"no key at all", text, 0, {}, 0},
      {"an empty file", {}, '2', {}, 0},
      {"a CR before the LF is not text", bytes_of("4\r\nline\r\n"), '4', {"line", "line"}, 1},
      {"a long line is cut to 98",
       bytes_of("6\n" + long_line + "\n"),
       '6',
       {std::string(98, 'x'), std::string(98, 'x')},
       1},
  };
  for (const reader_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> shown = victory_text_lines(c.text, c.key);
    ASSERT_EQ(shown.size(), c.count);
    if (c.count > 0) {
      EXPECT_EQ(shown.front(), c.expected_ends[0]);
      EXPECT_EQ(shown.back(), c.expected_ends[1]);
    }
  }

  struct key_case {
    int scenario, transfer;
    char key;
  } keys[] = {{1, 0, '2'}, {1, 1, '3'}, {2, 0, '4'}, {2, 1, '5'},
              {3, 0, '6'}, {3, 1, '6'}, {4, 0, '7'}, {4, 1, '8'}};
  for (const key_case& k : keys) {
    SCOPED_TRACE(std::to_string(k.scenario) + " / " + std::to_string(k.transfer));
    scenario = k.scenario;
    siberian_transfer = k.transfer;
    EXPECT_EQ(victory_text_key(), k.key);
  }
  siberian_transfer = 0;
}

TEST_F(figures, ObjectivesCountAndColourByTheirController) {
  align(1, 1);                // France
  align(5, 2);                // Germany
  align(20, 5);               // an Allied minor
  make_objective(13, 14, 1);  // Paris, French
  make_objective(20, 11, 5);  // Berlin, German
  make_objective(14, 11, 5);  // Antwerp, German with an Allied bridgehead
  add_unit(14, 11, kind_bridgehead, 0);
  make_objective(14, 18, 40);  // Lyons, Vichy
  make_objective(6, 21, 20);   // Madrid, an Allied minor: neither side
  EXPECT_EQ(count_objectives(1), 2);
  EXPECT_EQ(count_objectives(2), 2);
  EXPECT_EQ(count_objectives(7), 2);  // any other side gives the Allied count

  EXPECT_EQ(objective_colour(13, 14), 12);
  EXPECT_EQ(objective_colour(20, 11), 9);
  EXPECT_EQ(objective_colour(6, 21), 0);
  // A neutral garrison in a hex after the Soviet Union fell shows the hex blue.
  add_unit(6, 21, kind_ground, 0);
  EXPECT_EQ(objective_colour(6, 21), 0);
  nation_table[4].status = status_conquered;
  EXPECT_EQ(objective_colour(6, 21), 12);
}

TEST_F(figures, SpecialConditions) {
  // With none in force the list is empty ("None in Effect").
  turn_number = 12;
  suez_state = 1;
  ussr_may_declare = 0;
  siberian_transfer = 0;
  align(4, 1);
  for (auto [c, r] : {std::pair{43, 28}, {42, 20}}) set_controller(c, r, 2);
  align(2, 1);
  EXPECT_TRUE(special_condition_lines().empty());

  ussr_may_declare = 1;
  suez_state = 5;
  align(4, 2);  // the Persian route is closed with the U.S.S.R. not Allied
  nation_table[1].status = status_conquered;
  nation_table[28].controller = 2;   // Tunisia, Free French
  nation_table[37].controller = 40;  // Algeria, Vichy
  nation_table[38].controller = 40;  // Morocco, Vichy
  nation_table[33].controller = 6;   // Lebanon-Syria, neither
  std::vector<coloured_line> lines = special_condition_lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].text, "* The U.S.S.R. is free to DoW Germany and her Minor-Allies.");
  EXPECT_EQ(lines[1].colour, 9);
  EXPECT_EQ(lines[2].text, "* The Persian Lend-Lease route is not open.");
  EXPECT_EQ(lines[3].text, "Free French Colonies Tunisia ");
  EXPECT_EQ(lines[4].text, "Vichy Colonies Algeria  Morocco ");
  EXPECT_EQ(lines[4].colour, 9);

  // Showing the page leaves the lend-lease figures alone.
  murmansk_grants = {7, 9};
  show_special_conditions();
  EXPECT_EQ(murmansk_grants[0], 7);
  EXPECT_EQ(murmansk_grants[1], 9);
  ussr_may_declare = 0;
  suez_state = 0;
}

TEST_F(figures, ChartTotalsAndStatusLinesReadTheLowNibble) {
  for (int n = 1; n <= 6; ++n) nation_table[n].brp_total = static_cast<std::int16_t>(10 * n);
  align(1, 1);
  align(2, 1);
  align(5, 2);
  int axis = 0;
  int allied = 0;
  turn_number = 13;
  side_brp_totals(axis, allied);
  EXPECT_EQ(axis, 50 + 60);
  EXPECT_EQ(allied, 20 + 10);
  EXPECT_STREQ(nation_status_text(4), "Status: Neutral");
  EXPECT_EQ(us_builds_shown(), 0);

  // Alliances made this turn carry the declaration bit: they still count.
  nation_table[4].relations[2] = relation_allied | relation_declared_this_turn;
  nation_table[3].relations[2] = relation_allied | relation_secondary_war;
  side_brp_totals(axis, allied);
  EXPECT_EQ(allied, 20 + 10 + 40 + 30);
  EXPECT_STREQ(nation_status_text(4), "Status: Allied");
  EXPECT_STREQ(nation_status_text(3), "Status: Allied");
  EXPECT_EQ(us_builds_shown(), 1);
  turn_number = 12;
  EXPECT_EQ(us_builds_shown(), 0);

  // 1944: no Italian or French BRPs; a conquered major's BRPs are 0 once the chart opens.
  scenario = 3;
  nation_table[2].status = status_conquered;
  clear_conquered_brps();
  side_brp_totals(axis, allied);
  EXPECT_EQ(axis, 50);
  EXPECT_EQ(allied, 40);
}

std::vector<std::string> texts_of(const std::vector<column_line>& lines) {
  std::vector<std::string> out;
  for (const column_line& l : lines)
    out.push_back(l.count.empty() ? l.text : l.count + " " + l.text);
  return out;
}

TEST_F(figures, NationStatusColumns) {
  counter_type infantry{nullptr, 2, 3, class_infantry};
  counter_type armor{nullptr, 4, 5, class_armor};
  counter_type replacement{nullptr, 1, 0, class_replacement};
  counter_type fleet{nullptr, 9, 0, 0};
  unit_node inf2{}, inf1{}, arm{}, rep{}, sea{};
  inf1 = {kind_ground, 0, 3, 3, &infantry};
  inf2 = inf1;
  inf1.next = &inf2;
  arm = {kind_ground, 1, 3, 3, &armor};
  rep = {kind_ground, 2, 3, 3, &replacement};
  sea = {kind_naval, 3, 3, 3, &fleet};
  nation_record& us = nation_table[3];
  us.slots[0] = &inf1;
  us.slots[1] = &arm;
  us.slots[2] = &rep;
  us.slots[3] = &sea;
  us.brp_base = 101;
  us.brp_total = 120;
  us.spending_limit = 60;
  us.spent = 7;
  us.growth_rate = 20;
  us.air_left = 5;

  // Before the United States is at war beside Britain its column lists no builds.
  turn_number = 14;
  std::vector<std::string> neutral = {
      "Nation: United States", "BRP Base: 101",    "BRP Total: 120",  "Spending Limit: 60",
      "Spent This Turn: 7",    "Growth Rate: 20%", "Status: Neutral", "",
      "Allowable Builds"};
  EXPECT_EQ(texts_of(nation_column_lines(3)), neutral);

  us.relations[2] = relation_allied;
  std::vector<std::string> at_war = neutral;
  at_war[6] = "Status: Allied";
  for (const char* l : {"2 2-3 Infantry", "1 4-5 Armor", "1 1 Replacement", "5 Air Left"}) {
    at_war.push_back(l);
  }
  EXPECT_EQ(texts_of(nation_column_lines(3)), at_war);

  // The header lists the front options of the phasing side's majors that still stand.
  phasing_side = 1;
  EXPECT_EQ(front_option_majors(), (std::vector<int>{1, 2, 3, 4}));
  phasing_side = 2;
  EXPECT_EQ(front_option_majors(), (std::vector<int>{5, 6}));
  phasing_side = 1;

  // A conquered major: its name, its status and half its BRP base; no header line.
  us.status = status_conquered;
  EXPECT_EQ(front_option_majors(), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(
      texts_of(nation_column_lines(3)),
      (std::vector<std::string>{"Nation: United States", "Status: Conquered", "BRP Total: 50"}));
  us = nation_record{};
}

TEST_F(figures, LongRelationListsWrapAtTheirOwnTop) {
  for (int i = 7; i <= 16; ++i) nation_table[1].relations[i] = relation_at_war;
  nation_table[1].relations[42] = relation_at_war;  // 42 only when it stands alone
  platform::text_select_font(platform::builtin_font);
  int x = 100;
  int y = 148;
  int line = 0;
  int width = 0;
  EXPECT_EQ(list_related_nations(1, x, y, line, width, relation_at_war, 148), 10);
  EXPECT_EQ(line, 2);
  EXPECT_EQ(y, 148 + 2 * 9);
  EXPECT_EQ(x, 100 + width + 15);
  EXPECT_GT(width, 0);

  // The chart's box holds the list: nothing is drawn outside it.
  ui_test::paint_pattern();
  std::vector<std::uint8_t> before = ui_test::screen();
  show_diplomatic_status();
  const std::vector<std::uint8_t>& shown = menus_test::page_shown();
  ASSERT_FALSE(shown.empty());
  for (int yy = 0; yy < 480; ++yy) {
    if (yy >= 40 && yy <= 441) continue;
    for (int xx = 0; xx < 640; ++xx) {
      ASSERT_EQ(shown[640 * yy + xx], before[640 * yy + xx]) << xx << "," << yy;
    }
  }
  // The inside is light grey and the enemies' names show on it in colour 1.
  EXPECT_EQ(shown[640 * 300 + 20], 7);
  int war_pixels = 0;
  for (int yy = 148 - 8; yy < 148 + 8 * 9; ++yy) {
    for (int xx = 0; xx < 640; ++xx) war_pixels += shown[640 * yy + xx] == 1 ? 1 : 0;
  }
  EXPECT_GT(war_pixels, 0);
  EXPECT_EQ(chart_x, 35);
}

}  // namespace
