// The status, actions and tables menus opened by their keys: every page and chart shows and
// leaves the screen as it found it; the actions reach their operations; the economy editors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "menus_fixture.h"
#include "platform/text.h"
#include "ui/charts.h"
#include "ui/choosers.h"
#include "ui/dialogs.h"
#include "ui/event_loop.h"
#include "ui/windows.h"

namespace {

using namespace game;
using menus_test::list_row_y;
using menus_test::page_shown;
using menus_test::pages_waited;

// Gives the shared fixture a name inside this namespace, so the tests form the suite menus. The
// tests mostly share one pattern: events are queued first, because handle_hot_key returns only
// once the menu it opened has closed, and the open menu then takes them from the queue in order. A
// page that waits is closed by the fixture's idle hook instead, with a press and release of button
// 1.
class menus : public menus_test::menus {};

// Function keys reach handle_hot_key as character 0 plus a keyboard scan code. Here F7 opens the
// tables menu, F8 the actions menu and F9 the status menu.
constexpr int scan_f7 = 65, scan_f8 = 66, scan_f9 = 67;

// The captured screen is one byte per pixel, 640 to a row and without padding, so (x, y) lies at
// 640 * y + x. An empty capture must be ruled out before calling this.
int colour_at(const std::vector<std::uint8_t>& s, int x, int y) { return s[640 * y + x]; }

// Each entry is opened from a fresh status menu. The captured page proves that something was
// drawn, and the comparison afterwards proves that page and menu both put back what they covered.
TEST_F(menus, EveryStatusPageShowsAndPutsTheScreenBack) {
  struct page_case {
    const char* name;
    int entry;
    int inside_x, inside_y;  // a point of the page's grey box
  } cases[] = {
      {"BRP List", 1, 20, 300}, {"DoW List", 2, 20, 420},
      {"SW List", 3, 400, 200}, {"Special Conditions", 4, 480, 300},
      {"SR List", 5, 370, 400}, {"Victory & Objectives", 6, 200, 330},
  };
  for (const page_case& c : cases) {
    SCOPED_TRACE(c.name);
    page_shown().clear();
    // The count must return to 0 for each case, since close_page_hook stores the screen only on
    // its first call after that.
    pages_waited() = 0;
    // A patterned background makes a badly restored area visible, where a plain one could hide it.
    ui_test::paint_pattern();
    std::vector<std::uint8_t> before = ui_test::screen();
    // Entries count from 1 and rows from 0. With six entries the first row is at y = 240 - 100 +
    // 35 = 175 and the sixth at 275; Done would be at 295.
    post_mouse_click(1, 1, 320, list_row_y(6, c.entry - 1));
    post_key('d', 0);  // Done when the menu comes back
    handle_hot_key(0, scan_f9);
    EXPECT_EQ(pages_waited(), 1);
    ASSERT_FALSE(page_shown().empty());
    EXPECT_EQ(colour_at(page_shown(), c.inside_x, c.inside_y), 7);
    EXPECT_TRUE(ui_test::screen() == before);
    // A leftover event, window or dialog kind would leak into the next case, so all three must be
    // clear.
    EXPECT_EQ(event_queue, nullptr);
    EXPECT_EQ(window_list, nullptr);
    EXPECT_EQ(dialog_kind, 0);
  }
}

// The page is withheld when the phasing side is among the computer's sides, unless developer mode
// is on. The cases use computer_sides 1 for the Allies, 2 for the Axis and 3 for both. A withheld
// page never waits, so the count stays 0 while the queued d still ends the menu.
TEST_F(menus, TheStrategicWarfarePageOfAComputerSideIsNotShown) {
  struct sw_case {
    const char* name;
    int phasing, computer, developer;
    bool shown;
  } cases[] = {
      {"Allies, played by a person", 1, 2, 0, true},
      {"Allies, played by the computer", 1, 1, 0, false},
      {"Axis, played by the computer", 2, 2, 0, false},
      {"Axis, computer, developer mode", 2, 3, 1, true},
  };
  for (const sw_case& c : cases) {
    SCOPED_TRACE(c.name);
    phasing_side = c.phasing;
    computer_sides = c.computer;
    debug_mode = c.developer;
    pages_waited() = 0;
    post_mouse_click(1, 1, 320, list_row_y(6, 2));
    post_key('d', 0);
    handle_hot_key(0, scan_f9);
    EXPECT_EQ(pages_waited(), c.shown ? 1 : 0);
  }
}

TEST_F(menus, ChartsShowTheirPictureCentredAndPutTheScreenBack) {
  // Each picture is filled with its own file number as colour, so the colour on the page tells
  // which file was loaded. There is no table4 here: entries 4, 7, 8 and 10 show files 5, 8, 9 and
  // 11.
  for (int n : {1, 2, 3, 5, 6, 7, 8, 10}) {
    write_chart("table" + std::to_string(n) + ".tab", 100, 50, n);
  }
  // Entry 7 depends on map_style: style 1 shows table8.tab in colour 8, style 2 shows table8a.tab
  // in colour 12.
  write_chart("table8a.tab", 100, 50, 12);
  write_chart("table9.tab", 640, 480, 9);
  write_chart("table11.tab", 640, 480, 11);
  struct chart_case {
    const char* name;
    int entry;
    int style;
    int colour;  // the picture's colour, seen at the centre and at the corner (270, 215)
  } cases[] = {
      {"Air Combat Modifiers", 1, 1, 1},
      {"Combat Results Table", 4, 1, 5},
      {"Map Legend, flat", 7, 1, 8},
      {"Map Legend, relief", 7, 2, 12},
      {"Minor Country Forces (full screen)", 8, 1, 9},
      {"Terrain Effects Chart", 10, 1, 11},
  };
  for (const chart_case& c : cases) {
    SCOPED_TRACE(c.name);
    map_style = c.style;
    page_shown().clear();
    pages_waited() = 0;
    // write_chart draws on the screen itself, so the pattern goes on only after the charts have
    // been stored.
    ui_test::paint_pattern();
    std::vector<std::uint8_t> before = ui_test::screen();
    post_mouse_click(1, 1, 320, list_row_y(10, c.entry - 1));
    post_key('d', 0);
    handle_hot_key(0, scan_f7);
    ASSERT_FALSE(page_shown().empty());
    EXPECT_EQ(colour_at(page_shown(), 320, 240), c.colour);
    // A centred 100 x 50 picture starts at x = 320 - 50 = 270 and y = 240 - 25 = 215, so this is
    // its very first pixel. A picture placed even one pixel further right or down would miss it.
    EXPECT_EQ(colour_at(page_shown(), 270, 215), c.colour);
    // These two pictures are 640 x 480 and must reach the screen's corner as well.
    if (c.entry == 8 || c.entry == 10) {
      EXPECT_EQ(colour_at(page_shown(), 0, 0), c.colour);
    }
    EXPECT_TRUE(ui_test::screen() == before);
    EXPECT_EQ(window_list, nullptr);
  }
  EXPECT_STREQ(chart_file_name(4), "table5.tab");
  EXPECT_STREQ(chart_file_name(10), "table11.tab");
}

TEST_F(menus, TheTablesMenuTakesTheWindowsAwayWhileAChartIsUp) {
  write_chart("table1.tab", 100, 50, 3);
  create_window(20, 0, 0, 50, 50, 7, ignore_click, nullptr);
  // Starts as a pointer that is not null, so the check for null below fails if the hook never ran.
  // It is static because a lambda without captures can still use it.
  static window_record* seen = reinterpret_cast<window_record*>(1);
  platform::headless_set_idle_hook([] {
    seen = window_list;
    // The replacement hook must still close the chart, or the wait would not end.
    menus_test::close_page_hook();
  });
  post_mouse_click(1, 1, 320, list_row_y(10, 0));
  post_key('d', 0);
  handle_hot_key(0, scan_f7);
  EXPECT_EQ(seen, nullptr);
  // The window has to come back once the chart is gone, with its id unchanged.
  ASSERT_NE(window_list, nullptr);
  EXPECT_EQ(window_list->id, 20);
  close_window(20);
}

TEST_F(menus, TheAlliedStrategicWarfarePageShowsTheUnitedStatesFromTurn12) {
  // Flags of one colour each, so that the page shows which were drawn where.
  static std::vector<std::uint8_t> flags[6];
  // Each byte holds the same colour in both halves: n = 1 gives 0x22, seen on the page as colour 2
  // for Britain, and n = 2 gives 0x33, colour 3 for the United States. The vectors are static and
  // stay alive while flag_pictures points into them.
  for (int n = 0; n < 6; ++n) {
    flags[n].assign(1120, static_cast<std::uint8_t>(0x11 * (n + 1)));
    flag_pictures[static_cast<std::size_t>(n)] = flags[n].data();
  }
  struct flag_case {
    const char* name;
    int turn;
    int britain_x;  // the left edge of Britain's flag
    bool usa;
  } cases[] = {{"turn 11: Britain alone", 11, 250, false},
               {"turn 12: Britain and the U.S.A.", 12, 225, true}};
  for (const flag_case& c : cases) {
    SCOPED_TRACE(c.name);
    turn_number = c.turn;
    page_shown().clear();
    pages_waited() = 0;
    show_allied_sw();
    ASSERT_FALSE(page_shown().empty());
    // Ten pixels inside Britain's flag: x = 260 when it stands alone, 235 when it moves left to
    // make room for the second flag.
    EXPECT_EQ(colour_at(page_shown(), c.britain_x + 10, 140), 2);
    EXPECT_EQ(colour_at(page_shown(), 320, 140) == 3, c.usa);
  }
  // Drops the pointers to this test's flags so that no later test draws from them.
  flag_pictures = {};
}

TEST_F(menus, TheGermanPageShowsTheConvoysBesideTheSubmarineCounter) {
  computer_sides = 0;
  debug_mode = 0;
  ui_test::paint_pattern();
  std::vector<std::uint8_t> before = ui_test::screen();
  show_german_sw();
  ASSERT_FALSE(page_shown().empty());
  // Right of the totals only "In Murmansk Box" has ink: beside the second counter
  // (249..278), not the first (189..218).
  int top = 480;
  int bottom = -1;
  // Looks for colour 0, the ink, and keeps the highest and lowest rows where it occurs.
  for (int y = 180; y < 300; ++y) {
    for (int x = 228; x < 440; ++x) {
      if (colour_at(page_shown(), x, y) != 0) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_GE(top, 249);
  EXPECT_LE(bottom, 278);
  EXPECT_TRUE(ui_test::screen() == before);
}

// SetUp zeroes the three font handles, so the first page has to load them. Removing the files then
// turns any second load into a fatal exit, and the unchanged handles show that the same fonts are
// still in use.
TEST_F(menus, PageFontsAreLoadedOnceAndKept) {
  show_sr_list();
  int simple = simple_font;
  int block = block_font;
  int title = title_font;
  EXPECT_NE(simple, 0);
  EXPECT_NE(block, 0);
  EXPECT_NE(title, 0);
  // The files are not read again: a later page needs none of them.
  for (const char* f : {"simple09.fgf", "block05.fgf", "regal18.fgf"}) {
    std::filesystem::remove(root + "/data/" + f);
  }
  show_victory_objectives();
  // One wait for each of the two pages, as the count is not reset in between.
  EXPECT_EQ(pages_waited(), 2);
  EXPECT_EQ(simple_font, simple);
  EXPECT_EQ(block_font, block);
  EXPECT_EQ(title_font, title);
}

TEST_F(menus, AMissingPageFontOrChartIsFatal) {
  struct fatal_case {
    const char* name;
    const char* removed;
    void (*open)();
  } cases[] = {
      {"the special conditions without simple09.fgf", "simple09.fgf",
       [] { show_special_conditions(); }},
      {"the SR list without regal18.fgf", "regal18.fgf", [] { show_sr_list(); }},
      {"a chart without its picture", "table1.tab",
       [] {
         post_mouse_click(1, 1, 320, list_row_y(10, 0));
         show_tables_menu(1, 1);
       }},
  };
  for (const fatal_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(root + "/data/" + c.removed);
    // The page opens in a child process, so fonts loaded and events posted there do not reach this
    // one. The next case therefore starts with its font handles still 0.
    EXPECT_EXIT(c.open(), ::testing::ExitedWithCode(255), "");
    menus_test::write_font(root + "/data/" + c.removed);
  }
}

int called = 0;
// The hooks are plain function pointers and cannot capture, so they report through this global.
void record(int id) { called = id; }

TEST_F(menus, ActionsReachTheirOperations) {
  ui_hooks.start_place_airbase = [] { record(1); };
  ui_hooks.start_break_up_air = [] { record(2); };
  ui_hooks.start_combine_air = [] { record(3); };
  ui_hooks.start_combine_naval = [] { record(4); };
  ui_hooks.recall_grants = [] { record(5); };
  ui_hooks.toggle_overview = [] { record(7); };
  ui_hooks.toggle_relief_map = [](int style, int redraw) {
    // From map style 1, set in SetUp, the menu must ask for style 2 with a redraw; other arguments
    // record -1 and fail the case.
    record(style == 2 && redraw == 1 ? 8 : -1);
  };
  struct action_case {
    const char* name;
    int developer;
    int row;
    int expected;
  } cases[] = {
      {"Place Airbase", 0, 0, 1},
      {"Split Air Unit", 0, 1, 2},
      {"Combine Air Units", 0, 2, 3},
      {"Combine Naval Units", 0, 3, 4},
      {"Recall Lend-Lease Grant", 0, 4, 5},
      {"Change Map Size", 0, 5, 7},
      {"Change Map Color", 0, 6, 8},
      {"Done", 0, 7, 0},
      {"Change Map Size after the developers' entry", 1, 6, 7},
      {"Change Map Color after the developers' entry", 1, 7, 8},
  };
  for (const action_case& c : cases) {
    SCOPED_TRACE(c.name);
    debug_mode = c.developer;
    called = 0;
    // Developer mode inserts an entry at row 5, which makes eight entries and moves the two map
    // entries down to rows 6 and 7. No d is queued, because choosing a row already closes this
    // menu.
    post_mouse_click(1, 1, 320, list_row_y(c.developer != 0 ? 8 : 7, c.row));
    handle_hot_key(0, scan_f8);
    EXPECT_EQ(called, c.expected);
    EXPECT_EQ(event_queue, nullptr);
  }

  // While an action runs the menu only says so (the o key closes the message).
  phase = 12;
  called = 0;
  post_key('o', 0);
  handle_hot_key(0, scan_f8);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(event_queue, nullptr);
}

TEST_F(menus, TheDevelopersPageOpensOnlyInDeveloperMode) {
  static int toggles = 0;
  ui_hooks.draw_map_window = [](int, int, int) { ++toggles; };
  debug_mode = 1;
  // Developers' Info: "Toggle Drawing of Hex Control" (row 6 of 8), then Done.
  post_mouse_click(1, 1, 320, list_row_y(8, 5));
  post_mouse_click(1, 1, 320, list_row_y(8, 6));
  post_key('d', 0);
  handle_hot_key(0, scan_f8);
  EXPECT_EQ(hex_control_drawing, 1);
  EXPECT_EQ(toggles, 1);
  EXPECT_EQ(event_queue, nullptr);

  // "Screen Dump" writes the screen into the user directory; a full disk is fatal.
  post_mouse_click(1, 1, 320, list_row_y(8, 5));
  post_mouse_click(1, 1, 320, list_row_y(8, 7));
  post_key('d', 0);
  handle_hot_key(0, scan_f8);
  EXPECT_TRUE(std::filesystem::exists(root + "/user/scrdump.pcx"));
  // A limit of 0 makes the dump's write fail in the child process; -1 lifts the limit again.
  platform::headless_set_write_limit(0);
  EXPECT_EXIT(dump_screen(), ::testing::ExitedWithCode(255), "");
  platform::headless_set_write_limit(-1);

  // The h key works the same switch, outside developer mode only.
  debug_mode = 0;
  handle_hot_key('h', 0);
  EXPECT_EQ(hex_control_drawing, 0);
  EXPECT_EQ(toggles, 2);
}

// The x of the number chooser's plus and minus buttons for its title and line.
int number_button_x(const std::string& title, const std::string& text) {
  int w = font_width(message_font, title.c_str()) + 20;
  int wide = 2 * font_width(info_font, text.c_str()) + 30;
  if (wide >= w) w = wide;
  return 320 - w / 2 + 3 * w / 4;
}
constexpr int plus_y = 197 + 25, minus_y = 197 + 48;

// The left button changes the number by 1 and the right button by 10, and the result is held
// within 0 to 100: 95 + 10 gives 100, and 5 - 10 gives 0.
TEST_F(menus, GrowthEditorStartsAtTheRateInForce) {
  allied_ai_kind = 3;
  struct growth_case {
    const char* name;
    int rate;
    std::vector<std::pair<int, int>> presses;  // (mouse button, y)
    int expected;
  } cases[] = {
      {"Done at once keeps it", 15, {}, 15},      {"one down", 15, {{1, minus_y}}, 14},
      {"ten up", 15, {{2, plus_y}}, 25},          {"down to 0", 5, {{2, minus_y}}, 0},
      {"never past 100", 95, {{2, plus_y}}, 100},
  };
  for (const growth_case& c : cases) {
    SCOPED_TRACE(c.name);
    nation_table[2].growth_rate = static_cast<std::uint8_t>(c.rate);
    std::string title = "Growth Percentage for Britain";
    std::string text =
        "Enter a Percentage from 0% to 100% (Default Growth " + std::to_string(c.rate) + ")";
    int x = number_button_x(title, text);
    // Row r stands for nation r + 1, so row 1 is Britain, nation 2.
    post_mouse_click(1, 1, 320, list_row_y(6, 1));
    for (auto [button, y] : c.presses) post_mouse_click(button, 1, x, y);
    post_key('d', 0);  // the number's Done
    post_key('d', 0);  // the list's Done
    handle_hot_key('x', 0);
    EXPECT_EQ(nation_table[2].growth_rate, c.expected);
    EXPECT_EQ(event_queue, nullptr);
  }
}

// The chooser starts at 100 % and one percentage scales all three fields. Five right clicks on
// minus give 50 %, so 45, 51 and 33 become 22, 25 and 16. At 200 % a base of 20000 would be 40000,
// which a signed 16-bit field cannot hold, so it stops at 32767. The spending limits hook runs
// once after a change and not at all when the percentage is left alone.
TEST_F(menus, BrpEditorScalesBaseTotalAndLimit) {
  axis_ai_kind = 6;
  static int limits_set = 0;
  ui_hooks.set_spending_limits = [] { ++limits_set; };
  struct brp_case {
    const char* name;
    int base, total, limit;
    std::vector<std::pair<int, int>> presses;
    int base_after, total_after, limit_after;
    int limits_set;
  } cases[] = {
      {"Done at once changes nothing", 45, 51, 33, {}, 45, 51, 33, 0},
      {"50 % halves, odd values truncated",
       45,
       51,
       33,
       {{2, minus_y}, {2, minus_y}, {2, minus_y}, {2, minus_y}, {2, minus_y}},
       22,
       25,
       16,
       1},
      {"0 % sets them to 0", 45, 51, 33, std::vector<std::pair<int, int>>(10, {2, minus_y}), 0, 0,
       0, 1},
      {"200 % stops at the field's limit", 20000, 30000, 100,
       std::vector<std::pair<int, int>>(10, {2, plus_y}), 32767, 32767, 200, 1},
  };
  for (const brp_case& c : cases) {
    SCOPED_TRACE(c.name);
    limits_set = 0;
    nation_record& r = nation_table[5];
    r.brp_base = static_cast<std::int16_t>(c.base);
    r.brp_total = static_cast<std::int16_t>(c.total);
    r.spending_limit = static_cast<std::int16_t>(c.limit);
    std::string title = "BRP Base for Germany";
    std::string text =
        "Enter a Percentage from 0% to 200% (default BRP Base " + std::to_string(c.base) + ")";
    int x = number_button_x(title, text);
    post_mouse_click(1, 1, 320, list_row_y(6, 4));
    for (auto [button, y] : c.presses) post_mouse_click(button, 1, x, y);
    post_key('d', 0);
    post_key('d', 0);
    handle_hot_key('z', 0);
    EXPECT_EQ(r.brp_base, c.base_after);
    EXPECT_EQ(r.brp_total, c.total_after);
    EXPECT_EQ(r.spending_limit, c.limit_after);
    EXPECT_EQ(limits_set, c.limits_set);
    EXPECT_EQ(event_queue, nullptr);
  }
}

// The texts contain bare percent signs, which a pass through printf-style formatting would
// misread, so they are compared whole.
TEST_F(menus, EconomyEditorsShowTheirPercentSignsAsTheyStand) {
  allied_ai_kind = 3;
  nation_table[2].growth_rate = 15;
  nation_table[5].brp_base = 45;
  static std::string title;
  static std::string text;
  // Once the number chooser waits, its texts are read and Done is typed.
  platform::headless_set_idle_hook([] {
    // Types Done only when the queue is empty, so that keys do not pile up and outlast the
    // choosers. One d closes the number chooser and the next closes the list.
    if (event_queue != nullptr) return;
    if (dialog_kind == dialog_number) {
      title = dialog_title != nullptr ? dialog_title : "";
      text = dialog_data != nullptr ? dialog_data : "";
    }
    post_key('d', 0);
  });
  struct text_case {
    char key;
    int row;
    const char* title;
    const char* text;
  } cases[] = {
      {'x', 1, "Growth Percentage for Britain",
       "Enter a Percentage from 0% to 100% (Default Growth 15)"},
      {'z', 4, "BRP Base for Germany", "Enter a Percentage from 0% to 200% (default BRP Base 45)"},
  };
  for (const text_case& c : cases) {
    SCOPED_TRACE(c.title);
    title.clear();
    text.clear();
    post_mouse_click(1, 1, 320, list_row_y(6, c.row));
    handle_hot_key(c.key, 0);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(event_queue, nullptr);
  }
}

TEST_F(menus, EconomyEditorsOpenOnlyWhereAllowed) {
  // No computer side of kind 3 or 6: the keys do nothing.
  allied_ai_kind = 1;
  axis_ai_kind = 8;
  nation_table[1].growth_rate = 10;
  // Serves as a probe: a chooser opened by mistake would take this d and leave the queue empty.
  post_key('d', 0);
  handle_hot_key('x', 0);
  ASSERT_NE(event_queue, nullptr);  // nothing took the key
  clear_event_queue();

  // Inside an open list chooser the key opens no second chooser.
  allied_ai_kind = 3;
  static bool opened_inside = false;
  // Stands in for the growth editor, so a wrongly accepted x is noticed without a second chooser
  // opening.
  ui_hooks.modify_growth_percentages = [] { opened_inside = true; };
  post_key('x', 0);
  post_key('d', 0);
  handle_hot_key(0, scan_f9);
  EXPECT_FALSE(opened_inside);
  // The status menu took both keys: x without effect, d as Done.
  EXPECT_EQ(event_queue, nullptr);
}

}  // namespace
