// The game start and the game screen: windows by id, the work record, the counter list and
// hex information of the panel, the phase-name files and the new-game settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/counters.h"
#include "data/save_game.h"
#include "data/saved_globals.h"
#include "data/teardown.h"
#include "data/state.h"
#include "platform/headless.h"
#include "platform/headless_fixture.h"
#include "screen_fixture.h"
#include "ui/game_screen.h"
#include "ui/game_start.h"
#include "ui/map_view.h"
#include "ui/overview.h"
#include "ui/panels.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace {

using namespace game;

// Tests here drive the game through its global state and read the results back from it: the window
// list, the work record, the counter groups and video page 0. Much of that state outlives a single
// call, so a test that installs a hook, or changes a hex or the phase, sets it back when a later
// step depends on it.
class game_screen : public ui_test::screen {
 protected:
  // Binary mode keeps "\r\n" exactly as given. The stream closes on return, so a loader called
  // next reads the complete text, and a second call with the same name replaces the first
  // contents.
  void write_user_file(const char* name, const std::string& text) {
    std::ofstream out(user + "/" + name, std::ios::binary);
    out << text;
  }
};

TEST_F(game_screen, NewGameBuildsTheWindowsInOrderWithTheirRectangles) {
  ASSERT_TRUE(prepare_game(start_new_game, nullptr, 1, 0, 0, 0, 0, 0));
  struct window_case {
    int id, x1, y1, x2, y2;
  } expected[] = {
      {1, 5, 14, 634, 363},    {2, 2, 366, 65, 432},    {3, 497, 366, 638, 464},
      {4, 125, 366, 422, 464}, {7, 69, 368, 125, 442},  {8, 67, 432, 125, 464},
      {9, 67, 465, 495, 478},  {6, 2, 432, 68, 478},    {11, 497, 464, 638, 478},
      {10, 422, 366, 495, 464},
  };
  // The table must follow the list's own order, not the ids: 9 is followed by 6, and 11 comes
  // before 10. The null check inside the loop stops the test before a short list is dereferenced.
  const window_record* w = window_list;
  for (const auto& e : expected) {
    SCOPED_TRACE(::testing::Message() << "window " << e.id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->id, e.id);
    EXPECT_EQ(w->x1, e.x1);
    EXPECT_EQ(w->y1, e.y1);
    EXPECT_EQ(w->x2, e.x2);
    EXPECT_EQ(w->y2, e.y2);
    w = w->next;
  }
  // Reaching the end here proves that no window follows the ten in the table.
  EXPECT_EQ(w, nullptr);
  // The command buttons, and the pad's nine.
  for (int id : {2, 1, 666, 4, 3}) EXPECT_NE(find_button(button_window, id), nullptr) << id;
  for (int id = 1; id <= 9; ++id) EXPECT_NE(find_button(scroll_pad_window, id), nullptr) << id;
  EXPECT_EQ(button_window_open, 1);
  EXPECT_EQ(overview_mode, 1);
  EXPECT_EQ(map_style, 2);
  EXPECT_EQ(game::scenario, 1);
  // Whatever the map file holds, the approach hex (0, 2) is West water.
  EXPECT_EQ(water_fronts(hex_map[0][2]), 1);
  EXPECT_GT(phase_name_count, 0);
  // A second game start reuses the map work buffers.
  std::uint8_t* first = get_work_buffer(0);
  // Pointers handed out by get_work_buffer must survive a repeated allocation, hence the
  // comparison of addresses and not of contents.
  alloc_work_buffers();
  EXPECT_EQ(get_work_buffer(0), first);
}

// The hooks are given lambdas that capture nothing, so what they count has to live at namespace
// scope.
int turn_ends = 0;
int setups = 0;

TEST_F(game_screen, SavedGameResumesAtItsTurnEndInItsOwnMapStyle) {
  ASSERT_TRUE(prepare_game(start_new_game, nullptr, 1, 0, 0, 0, 0, 0));
  // A new game leaves map_style at 2, so finding 1 after the load shows that the saved style won
  // over the new-game one.
  map_style = 1;  // saved in the flat style, with the view far east
  phasing_side = 1;
  scroll_x = 200;
  scroll_y = 20;
  // The save is built in memory from the live globals, so it must be taken before
  // free_all_game_data.
  const std::vector<std::uint8_t> saved = write_saved_game("flat map");
  {
    // The enclosing block closes the stream, so the file is complete on disk before prepare_game
    // opens it.
    std::ofstream out(user + "/ivsave01.ivg", std::ios::binary);
    out.write(reinterpret_cast<const char*>(saved.data()), static_cast<std::streamsize>(saved.size()));
  }
  free_all_game_data();
  turn_ends = setups = 0;
  ui_hooks.end_player_turn = [] { ++turn_ends; };
  ui_hooks.start_setup_phase = [] { ++setups; };
  // A record of kind 3 is left current on purpose: kind 0 and a null buffer after the load show
  // that prepare_game dropped it.
  ASSERT_TRUE(set_work_buffer(3));
  ASSERT_TRUE(prepare_game(start_saved_game, "ivsave01.ivg", 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(game_loaded, 1);
  EXPECT_EQ(turn_ends, 1);
  EXPECT_EQ(setups, 0);
  EXPECT_EQ(work_buffer_kind, 0);
  EXPECT_EQ(work_buffer, nullptr);
  EXPECT_EQ(map_style, 1);
  EXPECT_EQ(scroll_x, 200);
  EXPECT_EQ(scroll_y, 20);
  // The small map and the tactical picture are the flat style's.
  std::ifstream small(std::string(std::getenv("IV_DATA_DIR")) + "/smallmap.img", std::ios::binary);
  std::vector<char> flat((std::istreambuf_iterator<char>(small)), std::istreambuf_iterator<char>());
  // The size must be settled first, because the comparison reads as many bytes from
  // small_map_picture as the file holds.
  ASSERT_EQ(flat.size(), 6555u);
  EXPECT_TRUE(std::equal(flat.begin(), flat.end(), reinterpret_cast<const char*>(small_map_picture)));
  std::ifstream tactical(std::string(std::getenv("IV_DATA_DIR")) + "/fullmap.jsf", std::ios::binary);
  std::vector<char> row(4 * 10);
  // A map row takes 64860 bytes, which is 47 lines of 1380, and a block column takes 4 bytes in a
  // line. Row 20, column 100 therefore starts at 20 * 64860 + 400 = 1297600, and ten columns give
  // the 40 bytes read.
  tactical.seekg(20 * 64860 + 4 * 100);
  tactical.read(row.data(), static_cast<std::streamsize>(row.size()));
  std::vector<std::uint8_t> block(4 * 10 * 47);
  ASSERT_EQ(read_map_block(block.data(), 100, 20, 10, 1), 0);
  // The first row read is the block's top line, stored last.
  EXPECT_TRUE(std::equal(row.begin(), row.end(), reinterpret_cast<const char*>(block.data()) + 46 * 40));
  // A damaged file is refused and the game start goes back to its caller.
  {
    std::ofstream out(user + "/ivsave02.ivg", std::ios::binary);
    out << "not a saved game";
  }
  free_all_game_data();
  // The refusal waits for an answer, so the hook posts a key whenever the program idles. It is
  // removed afterwards, or later idling would leave stray keys in the queue.
  platform::headless_set_idle_hook([] { post_key('o', 0); });
  EXPECT_FALSE(prepare_game(start_saved_game, "ivsave02.ivg", 0, 0, 0, 0, 0, 0));
  platform::headless_set_idle_hook(nullptr);
}

TEST_F(game_screen, InconsistentNewGameSettingsAreRefused) {
  // The cases pin these rules: computer 1 needs an Allied level and no Axis level, 2 the reverse,
  // 3 needs both, and 4 is refused. With computer 0 the levels may be set, as in 5 and 7, but a
  // level of 9 is still refused.
  struct settings_case {
    int scenario, computer, allied_level, axis_level;
    bool accepted;
  } cases[] = {
      {1, 0, 0, 0, true},  {4, 0, 5, 7, true},  {1, 1, 0, 0, false}, {1, 1, 2, 0, true},
      {1, 1, 5, 0, true},  {1, 1, 2, 3, false}, {1, 2, 0, 4, true},  {1, 2, 1, 4, false},
      {1, 3, 1, 8, true},  {1, 3, 0, 8, false}, {0, 0, 0, 0, false}, {5, 0, 0, 0, false},
      {1, 4, 1, 1, false}, {1, 0, 9, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "scenario " << c.scenario << " computer " << c.computer
                                      << " levels " << c.allied_level << "/" << c.axis_level);
    EXPECT_EQ(game_settings_consistent(c.scenario, c.computer, ai_kind_for_level(c.allied_level),
                                       ai_kind_for_level(c.axis_level)),
              c.accepted);
  }
  EXPECT_EQ(ai_kind_for_level(2), 1);
  EXPECT_EQ(ai_kind_for_level(5), 3);
  // Inconsistent settings end the process with 255, unlike a damaged saved game, for which
  // prepare_game returns false. The exit happens in a child process, so this test carries on.
  EXPECT_EXIT(prepare_game(start_new_game, nullptr, 1, 1, 0, 0, 0, 0),
              ::testing::ExitedWithCode(255), "");
}

TEST_F(game_screen, ExitAndYesIsANormalEndWithStatusZero) {
  ASSERT_TRUE(prepare_game(start_new_game, nullptr, 1, 0, 0, 0, 0, 0));
  // Yes ends the process, so that half runs in a child. The parent keeps its windows for the No
  // half below.
  const platform_test::child_result run = platform_test::run_child([] {
    // The answer has to be scripted before press_exit, which asks the question and takes the key
    // within the same call.
    platform::headless_load_script("key y\n");
    press_exit(3, 1);
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("Exiting Ironvale...\n"), std::string::npos) << run.output;
  // No: the game goes on.
  platform::headless_load_script("key n\n");
  press_exit(3, 1);
  EXPECT_NE(find_window(map_window), nullptr);
}

TEST_F(game_screen, AFontThatCannotBeLoadedEndsTheGameStartWithItsName) {
  write_user_file("message.fgf", "too short for a font");
  // The same start runs twice: this check covers the exit status alone, since its empty pattern
  // matches whatever is printed, and the child run below captures the text to find the file name.
  EXPECT_EXIT(prepare_game(start_new_game, nullptr, 1, 0, 0, 0, 0, 0),
              ::testing::ExitedWithCode(255), "");
  const platform_test::child_result run = platform_test::run_child(
      [] { prepare_game(start_new_game, nullptr, 1, 0, 0, 0, 0, 0); });
  EXPECT_EQ(run.status, 255);
  EXPECT_NE(run.output.find("message.fgf"), std::string::npos) << run.output;
}

TEST_F(game_screen, WorkRecordKeepsItsKindAndRefusesUnknownKinds) {
  // Asking for the current kind keeps the old record, so one left over would defeat the check for
  // zeroed contents.
  free_work_record();
  ASSERT_TRUE(set_work_buffer(4));
  ASSERT_NE(work_buffer, nullptr);
  EXPECT_EQ(work_buffer_kind, 4);
  // Kind 4 has 422 bytes, so index 421 is the last one: the record is cleared to its end.
  EXPECT_EQ(work_buffer[421], 0);
  // The marker tells a kept record from a fresh one, which would hold 0 here. Below, 4 + 256 = 260
  // has the low byte 4 and so counts as the same kind.
  work_buffer[7] = 99;
  EXPECT_TRUE(set_work_buffer(4));  // the same kind keeps the record and its contents
  EXPECT_EQ(work_buffer[7], 99);
  EXPECT_TRUE(set_work_buffer(4 + 256));  // taken as a byte
  EXPECT_EQ(work_buffer[7], 99);
  EXPECT_FALSE(set_work_buffer(7));  // unknown: nothing changes
  EXPECT_EQ(work_buffer_kind, 4);
  EXPECT_EQ(work_buffer[7], 99);
  EXPECT_TRUE(set_work_buffer(2));
  EXPECT_EQ(work_buffer[7], 0);
  EXPECT_TRUE(set_work_buffer(0));
  EXPECT_EQ(work_buffer, nullptr);
  EXPECT_EQ(work_buffer_kind, 0);
  // After "no record" the kind 0 is current, so asking for a record again makes one.
  EXPECT_TRUE(set_work_buffer(2));
  EXPECT_NE(work_buffer, nullptr);
  free_work_record();
  const int sizes[] = {0, 281, 36, 308, 422, 146, 70};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(work_buffer_size(k), sizes[k]) << k;
  EXPECT_EQ(work_buffer_size(-1), -1);
  EXPECT_EQ(work_buffer_size(7), -1);
}

TEST_F(game_screen, CounterListGroupsBySideKindNationalityAndType) {
  phase = 6;
  step = 4;
  // A French type-0 ground counter, an Axis bridgehead (nationality 1, type 0), a second
  // French type 0 and a British one.
  put(20, 10, 0, kind_ground, 1, 0);
  put(20, 10, 1, kind_bridgehead, 1, 0);
  put(20, 10, 0, kind_ground, 1, 0);
  put(20, 10, 2, kind_ground, 2, 0);
  // The last counter put heads the hex's list, so the order met is British, French, bridgehead,
  // French. The second French counter joins the first group across the bridgehead, which stays
  // apart because its kind differs although nationality and type match.
  build_counter_list(20, 10);
  ASSERT_EQ(counter_list_count, 3);
  EXPECT_EQ(counter_groups[0].nationality, 2);
  EXPECT_EQ(counter_groups[0].count, 1);
  EXPECT_EQ(counter_groups[1].nationality, 1);
  EXPECT_EQ(counter_groups[1].count, 2);
  EXPECT_EQ(counter_group_kinds[1], kind_ground);
  EXPECT_EQ(counter_groups[2].count, 1);
  EXPECT_EQ(counter_group_kinds[2], kind_bridgehead);
  EXPECT_EQ(counter_group_pictures[2], pictures[1].data());

  // The US Box lists the units of all eight box hexes together.
  put(0, 0, 3, kind_ground, 3, 0);
  put(2, 2, 3, kind_ground, 3, 0);
  put(1, 2, 4, kind_air, 3, 10);
  // The two ground units stand in different hexes, (0, 0) and (2, 2), yet form one group of 2. The
  // air unit makes the second group.
  build_counter_list(us_box_selection, us_box_selection);
  ASSERT_EQ(counter_list_count, 2);
  EXPECT_EQ(counter_groups[0].count, 2);
  EXPECT_EQ(counter_groups[1].count, 1);

  // Steps whose panel shows lists of their own keep the counter list empty.
  phase = 1;
  // The hex still holds its four counters, so the empty list can only come from the phase.
  build_counter_list(20, 10);
  EXPECT_EQ(counter_list_count, 0);
  phase = 6;
  build_counter_list(no_selection, no_selection);
  EXPECT_EQ(counter_list_count, 0);
}

TEST_F(game_screen, PanelOfAHexShowsItsCounterGroupsInTheirCells) {
  open_hex_panel();
  open_magnifier_window();
  open_odds_window();
  phase = 6;
  step = 4;
  put(20, 10, 0, kind_ground, 5, 0);
  put(20, 10, 1, kind_ground, 5, 1);
  put(20, 10, 2, kind_ground, 5, 2);
  selected_col = 20;
  selected_row = 10;
  build_counter_list(20, 10);
  draw_window(hex_panel_window);
  const std::uint8_t* page = platform::video_page_data(0);
  // Group i of a short list: lower-left corner (32 i + 217, 397), corners the panel's 7.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(::testing::Message() << "group " << i);
    const int x = 32 * i + 217, y = 397;
    // The counter put as number t shows in colour 2 + t. With three groups, group 0 is the last
    // put and has colour 2 + 3 - 1 - 0 = 4, while group 2 is the first put and has colour 2.
    const int colour = 2 + counter_list_count - 1 - i;  // the list head is the last put
    for (int py = y - 29; py <= y; ++py) {
      for (int px = x; px <= x + 29; ++px) {
        const bool corner = (px == x || px == x + 29) && (py == y || py == y - 29);
        ASSERT_EQ(page[640 * py + px], corner ? 7 : colour) << px << "," << py;
      }
    }
  }
  // The fourth cell and the second row stay the panel's grey.
  EXPECT_EQ(page[640 * 380 + 32 * 3 + 217 + 15], 7);
  EXPECT_EQ(page[640 * 430 + 217 + 15], 7);
  // The dividing line of the hex information.
  EXPECT_EQ(page[640 * 400 + 215], 0);
}

TEST_F(game_screen, OddsBoxShowsTheResolutionsTotalsOnlyWhileAnAttackIsResolved) {
  ASSERT_EQ(load_small_font("small11.fgf"), 0);
  open_odds_window();
  selected_col = 20;
  selected_row = 10;
  // The rectangle is the odds window's, (67, 432) to (125, 464), less a border of two pixels on
  // each side. One pixel that is not the panel's grey makes the box count as filled.
  auto box_is_blank = [] {
    const std::uint8_t* page = platform::video_page_data(0);
    for (int y = 434; y <= 462; ++y) {
      for (int x = 69; x <= 123; ++x) {
        if (page[640 * y + x] != 7) return false;
      }
    }
    return true;
  };
  // A second total of 0 must still be drawn in the exploitation case. In the movement case the
  // hook does answer, so the blank box there comes from the phase and step, and the redraw must
  // also wipe the totals left by the case before.
  struct odds_case {
    const char* name;
    int phase, step;
    bool (*odds)(int&, int&, int&);
    bool blank;
  } cases[] = {
      {"no attack totals to ask", 7, 10, nullptr, true},
      {"no attack designates a hex", 7, 10, [](int&, int&, int&) { return false; }, true},
      {"normal combat", 7, 10,
       [](int& a, int& d, int& c) { a = 6; d = 2; c = 5; return true; }, false},
      {"exploitation combat", 7, 18,
       [](int& a, int& d, int& c) { a = 6; d = 0; c = 8; return true; }, false},
      {"movement", 6, 4, [](int& a, int& d, int& c) { a = 6; d = 2; c = 5; return true; },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    phase = c.phase;
    step = c.step;
    ui_hooks.combat_odds = c.odds;
    draw_window(odds_window);
    EXPECT_EQ(box_is_blank(), c.blank);
  }
  ui_hooks.combat_odds = nullptr;
  phase = 0;
  step = 0;
}

int boxes_answered = 0;

TEST_F(game_screen, LongCounterListsGetOneScrollBarAndOneWarning) {
  open_hex_panel();
  phase = 6;
  step = 4;
  for (int t = 0; t < 13; ++t) put(20, 10, 0, kind_ground, 4, t);
  build_counter_list(20, 10);
  EXPECT_EQ(counter_list_count, 13);
  const window_record* panel = find_window(hex_panel_window);
  // The window record stays in place while bars come and go, so this pointer serves the whole test
  // and only its scroll member is read anew after each rebuild.
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->scroll, nullptr);
  EXPECT_EQ(panel->scroll->max, 2);
  // A short list afterwards takes the bar away.
  build_counter_list(21, 10);
  EXPECT_EQ(panel->scroll, nullptr);
  // In the set-up phase the panel's bar belongs to the build palette: selecting a hex keeps
  // it and the palette's first column.
  phase = 1;
  step = 1;
  add_scroll_bar(hex_panel_window, 90, 86, 295, 96, 0, 7, 15, &palette_selection, 4, 4, 3,
                 draw_counter_list);
  // A value other than 0 is needed so that a reset by build_counter_list would show.
  palette_selection = 3;
  build_counter_list(20, 10);
  EXPECT_NE(panel->scroll, nullptr);
  EXPECT_EQ(palette_selection, 3);
  EXPECT_EQ(counter_list_count, 0);
  // The palette's bar is taken off by hand, since build_counter_list leaves it alone in this
  // phase.
  remove_scroll_bar(hex_panel_window);
  phase = 6;
  step = 4;

  // Forty types: 34 groups kept, the warning shown once (each box waits for one key).
  for (int t = 13; t < 40; ++t) put(20, 10, 0, kind_ground, 4, t);
  boxes_answered = 0;
  platform::headless_set_idle_hook([] {
    ++boxes_answered;
    post_key('o', 0);
  });
  build_counter_list(20, 10);
  platform::headless_set_idle_hook(nullptr);
  EXPECT_EQ(counter_list_count, 34);
  EXPECT_EQ(boxes_answered, 1);
}

TEST_F(game_screen, HexInformationLines) {
  // The reference below writes straight into the global map, so a copy is kept and put back at the
  // end.
  hex_record saved = hex_map[20][10];
  hex_record& hex = hex_map[20][10];
  // The letters count from A = 1 and double after Z: 28 - 26 = 2, which gives B twice.
  hex.label_letter = 28;  // "BB"
  hex.label_number = 26;
  // The word is cleared before the owner and controller are stored in it, and the front bits are
  // then added with OR so that both survive.
  hex.control = 0;
  set_hex_owner(hex, 5);
  set_hex_controller(hex, 6);
  // In the field at bit 28, West is 1 and Med is 4, so 5 selects both.
  hex.control |= (1u << 16) | (5u << 28);  // an ocean side; water fronts West and Med
  // Port and dual port are both set, but the last line names only "Dual Port", which takes the
  // place of the plain port.
  hex.terrain = (1u << 0) | (2u << 12) | terrain_capital | terrain_port | terrain_dual_port;
  set_hex_landform(hex, landform_mountain);
  selected_col = 20;
  selected_row = 10;
  std::string lines[8];
  ASSERT_EQ(hex_info_lines(lines), 7);
  EXPECT_EQ(lines[0], "Hex: BB26");
  EXPECT_EQ(lines[1], "Water Front: WestMed");
  EXPECT_EQ(lines[2], "Land Front: East");
  // Only the start of the line is compared, which leaves the nation's name open.
  EXPECT_EQ(lines[3].rfind("Owner: ", 0), 0u);
  EXPECT_EQ(lines[4].rfind("Controller: ", 0), 0u);
  EXPECT_EQ(lines[5], "Landform: Mountain");
  EXPECT_EQ(lines[6], "Capital/Dual Port");
  // A plain hex: no fronts, no owner, a city.
  hex.control = 0;
  hex.terrain = terrain_city;
  set_hex_landform(hex, landform_clear);
  // Lines with nothing to say are left out and the rest move up: the landform goes from index 5 to
  // index 1.
  ASSERT_EQ(hex_info_lines(lines), 3);
  EXPECT_EQ(lines[1], "Landform: Clear");
  EXPECT_EQ(lines[2], "City");
  selected_col = us_box_selection;
  ASSERT_EQ(hex_info_lines(lines), 1);
  EXPECT_EQ(lines[0], "US Box");
  selected_col = no_selection;
  EXPECT_EQ(hex_info_lines(lines), 0);
  hex = saved;
}

TEST_F(game_screen, HexPictureShowsTheHexOfTheMapPictureAndGreysTheRest) {
  std::ifstream in(std::string(std::getenv("IV_DATA_DIR")) + "/relifmap.jsf", std::ios::binary);
  const std::vector<char> jsf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  load_counters();  // the hex mask comes with the counters' fixed pictures
  // The picture stores eight pixels in four bytes, one per colour plane, with the leftmost pixel
  // in the top bit. For x = 10, y = 0 the bytes are 4 to 7 and the bit is 7 - 2 = 5; plane p
  // supplies bit p of the colour. A line of 1380 bytes holds 2760 pixels.
  auto picture_pixel = [&](int x, int y) {
    const std::size_t at = static_cast<std::size_t>(y) * 1380 + 4 * static_cast<std::size_t>(x / 8);
    int v = 0;
    for (int p = 0; p < 4; ++p) v |= ((static_cast<unsigned char>(jsf[at + p]) >> (7 - x % 8)) & 1) << p;
    return v;
  };
  for (const auto& h : {std::array<int, 2>{20, 10}, std::array<int, 2>{33, 21}, std::array<int, 2>{0, 12}}) {
    SCOPED_TRACE(::testing::Message() << "hex (" << h[0] << "," << h[1] << ")");
    selected_col = h[0];
    selected_row = h[1];
    draw_magnifier(magnifier_window, 69, 368);
    int x = 0, y = 0;
    hex_to_pixel(h[0], h[1], x, y);
    const std::uint8_t* page = platform::video_page_data(0);
    int inside = 0;
    for (int r = 0; r < 63; ++r) {
      for (int k = 1; k <= 54; ++k) {
        const int hx = x + k - 1, hy = y + r;
        // A pixel belongs to the hex if pixel_to_hex maps it back to the same column and row. The
        // corners of the rectangle fail this and must be grey, as must points left of the map,
        // which are ruled out before the call.
        const bool in_hex = hx >= 0 && [&] {
          int c = 0, w = 0;
          pixel_to_hex(hx, hy, c, w);
          return c == h[0] && w == h[1];
        }();
        const int shown = page[640 * (368 + r) + 69 + k];
        // This is (x - 1) modulo 8, with x = 0 handled apart because C++ division would give -1
        // instead of 7. As k stops at 54, the sum 61 is reached only with the value 7, so the dark
        // line can appear only in the last column and only when x is a multiple of 8.
        const int c = x == 0 ? 7 : (x - 1) - 8 * ((x - 1) / 8);
        // This test comes first because the dark line covers hex pixels and grey ones alike.
        if (c + k == 61 && r >= 15 && r <= 46) {
          ASSERT_EQ(shown, 0) << "the dark line of the hidden page, k " << k << " r " << r;
        } else if (in_hex) {
          ++inside;
          ASSERT_EQ(shown, picture_pixel(hx, hy)) << "k " << k << " r " << r;
        } else {
          ASSERT_EQ(shown, 7) << "k " << k << " r " << r;
        }
      }
    }
    // Of the 63 * 54 = 3402 pixels, more than 2500 must have been compared with the picture;
    // otherwise a mapping that found no hex pixels could pass on grey alone.
    EXPECT_GT(inside, 2500);
  }
  selected_col = no_selection;
}

TEST_F(game_screen, PhaseNamesFromTheTwoFiles) {
  // The first number is the count of entries, and each later line is a phase and a step. Its
  // position, from 0, is the name's index: "6 4" stands at positions 1 and 2, so 2 remains.
  write_user_file("numphase.txt", "4\n1 0\n6 4\n6 4\n19 24\n");
  write_user_file("phasenam.txt", "SET-UP\r\nMOVEMENT\r\nGROUND MOVEMENT\r\nLAST");
  load_phase_names();
  EXPECT_EQ(phase_name_index[0][1], 0);
  EXPECT_EQ(phase_name_index[4][6], 2);  // the later line wins
  // The table is indexed by step first and phase second. Phase 19 and step 24 are also the highest
  // accepted, as 20 and 25 are refused in the next test.
  EXPECT_EQ(phase_name_index[24][19], 3);
  EXPECT_EQ(phase_name_index[3][3], 0);  // named by no line
  ASSERT_EQ(phase_name_count, 4);
  EXPECT_STREQ(phase_names[1], "MOVEMENT");  // no CR kept
  EXPECT_STREQ(phase_names[3], "LAST");      // a last line without a line end keeps its letters
}

TEST_F(game_screen, PhaseNameFilesOutOfRangeStopTheGame) {
  struct bad_case {
    const char* name;
    const char* numbers;
  } cases[] = {
      {"phase 20", "1\n20 0\n"},
      {"step 25", "1\n0 25\n"},
      {"negative", "1\n-1 0\n"},
      {"more entries than names", "3\n0 0\n1 0\n2 0\n"},
      {"count past the byte", "300\n"},
      {"a line without numbers", "1\nabc\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are rewritten for each case, so only the numbers differ. With two names, three
    // entries would point past the end, and 300 exceeds the 255 a byte can hold.
    write_user_file("numphase.txt", c.numbers);
    write_user_file("phasenam.txt", "A\nB\n");
    EXPECT_EXIT(load_phase_names(), ::testing::ExitedWithCode(255), "");
  }
}

}  // namespace
