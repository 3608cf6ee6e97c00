// The set-up screen of a new game as the real program draws it: the map's lines on the first
// paint, the view brought to the first nation, the palette's title, the prompt after a
// refusal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/hooks.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"
#include "ui/panels.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "platform/video.h"
#include "play/placement.h"
#include "play/setup.h"
#include "play/state.h"
#include "data/rules.h"
#include "data/hex_map.h"
#include "program_fixture.h"
#include "program_hooks.h"
#include "ui/event_loop.h"
#include "ui/game_screen.h"
#include "ui/game_start.h"
#include "ui/map_view.h"
#include "ui/overview.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace game {
namespace {

class setup_screen : public testing_support::program_test<> {
 protected:
  void TearDown() override {
    overview_mode = 1;
    program_test::TearDown();
  }

  // The rows of the visible page from y1 to y2.
  static std::vector<std::uint8_t> rows(int y1, int y2) {
    const std::uint8_t* page = platform::video_page_data(0);
    return {page + y1 * 640, page + (y2 + 1) * 640};
  }
};

TEST_F(setup_screen, TheFirstPaintOfEveryScenarioEqualsARedraw) {
  // The Axis of 1939 a second time from a setup script, whose units the first paint shows.
  std::ofstream(user_dir + "/script0.139") << "Hamburg\n5 1 1 3 K 30 \n5 1 2 4 K 30 \n";
  struct start {
    int scenario, axis_from_file;
  };
  for (const start& st : {start{1, 0}, start{2, 0}, start{3, 0}, start{4, 0}, start{1, 1}}) {
    SCOPED_TRACE(testing::Message() << "scenario " << st.scenario << " script " << st.axis_from_file);
    overview_mode = 1;
    ASSERT_TRUE(prepare_game(start_new_game, nullptr, st.scenario, 0, 0, 0, 0, st.axis_from_file));
    const std::vector<std::uint8_t> first = rows(14, 363);
    draw_map_window(map_window, 5, 14);
    const std::vector<std::uint8_t> again = rows(14, 363);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < first.size(); ++i) differ += first[i] != again[i] ? 1 : 0;
    EXPECT_EQ(differ, 0u) << "pixels of the map window that only a redraw shows";
    clear_event_queue();
    free_all_game_data();
    while (window_list != nullptr) close_window(window_list->id);
  }
}

TEST_F(setup_screen, ThePaletteTitleLeavesNothingOfTheNameBefore) {
  ASSERT_TRUE(prepare_game(start_new_game, nullptr, 1, 0, 0, 0, 0, 0));
  ASSERT_EQ(phase, 1);
  const int first = build_work.nation;
  nation_record* const first_record = build_work.record;
  auto show = [](int nation) {
    build_work.nation = nation;
    build_work.record = &nation_table[static_cast<std::size_t>(nation)];
    draw_window(hex_panel_window);
  };
  // The title area of the panel, with the rows above it, after each title.
  auto title_area = [] {
    std::vector<std::uint8_t> area;
    const std::uint8_t* page = platform::video_page_data(0);
    for (int y = 355; y <= 391; ++y) area.insert(area.end(), page + y * 640 + 217, page + y * 640 + 421);
    return area;
  };
  show(6);  // "Italy"
  const std::vector<std::uint8_t> alone = title_area();
  show(4);  // "U.S.S.R."
  show(6);
  EXPECT_TRUE(title_area() == alone) << "the name before left pixels of its own";
  build_work.nation = first;
  build_work.record = first_record;
}

TEST_F(setup_screen, TheTacticalViewOpensOnTheFirstNationToSetUp) {
  overview_mode = 1;
  ASSERT_TRUE(prepare_game(start_new_game, nullptr, 1, 0, 0, 0, 0, 0));
  ASSERT_EQ(phase, 1);
  int capital_col = -1, capital_row = -1;
  for (int c = 0; c < map_cols && capital_col < 0; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      const hex_record& hex = hex_map[c][r];
      if (hex_owner(hex) == build_work.nation && (hex.terrain & terrain_capital) != 0) {
        capital_col = c;
        capital_row = r;
        break;
      }
    }
  }
  ASSERT_GE(capital_col, 0) << "nation " << build_work.nation;
  toggle_overview();  // F3
  EXPECT_EQ(overview_mode, 0);
  EXPECT_NE(hex_fully_visible(capital_col, capital_row), 0)
      << "nation " << build_work.nation << " capital " << capital_col << "," << capital_row
      << " view " << scroll_x << "," << scroll_y;
}

TEST_F(setup_screen, ARefusalGivesWayToTheStepsPromptAtTheNextPlacement) {
  ASSERT_TRUE(prepare_game(start_new_game, nullptr, 1, 0, 0, 0, 0, 0));
  ASSERT_EQ(phase, 1);
  ASSERT_EQ(build_work.nation, 15);  // Poland sets up first
  EXPECT_STREQ(prompt_text.data(), "Set up the forces of this nation");
  data_hooks.show_prompt("Aborted: Ground Stacking Limit");
  select_palette_cell(hex_panel_window, 0);
  EXPECT_STREQ(prompt_text.data(), "Aborted: Ground Stacking Limit");
  const int warsaw_col = 25, warsaw_row = 12;
  const unit_node* before = hex_map[warsaw_col][warsaw_row].units;
  click_build_hex(map_window, warsaw_col, warsaw_row, 1);
  ASSERT_NE(hex_map[warsaw_col][warsaw_row].units, before) << "the placement was refused";
  EXPECT_STREQ(prompt_text.data(), "Set up the forces of this nation");
}

// The hex panel lists the counters of the selection in the steps that keep it for them; the
// set-up's panel is the build palette, and the first step of 1939 shows the declarations.
TEST_F(setup_screen, TheHexPanelListsBothCountersOfAHexThatHoldsTwo) {
  ASSERT_TRUE(prepare_game(start_new_game, nullptr, 1, 0, 0, 0, 0, 0));
  int berlin_col = -1, berlin_row = -1;
  for (int c = 0; c < map_cols && berlin_col < 0; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (hex_owner(hex_map[c][r]) == 5 && (hex_map[c][r].terrain & terrain_capital) != 0) {
        berlin_col = c;
        berlin_row = r;
        break;
      }
    }
  }
  ASSERT_GE(berlin_col, 0);
  hex_record& berlin = hex_map[berlin_col][berlin_row];
  free_unit_list(berlin.units);
  for (int type : {1, 2}) {
    unit_node* u = new_unit_node();
    u->kind = kind_ground;
    u->nationality = u->nation = 5;
    u->type = static_cast<std::uint8_t>(type);
    u->next = berlin.units;
    berlin.units = u;
  }
  struct moment {
    int phase, step, groups;
  } moments[] = {{1, 1, 0}, {4, 1, 0}, {4, 4, 2}, {6, 1, 2}, {9, 1, 2}};
  for (const moment& m : moments) {
    SCOPED_TRACE(testing::Message() << "phase " << m.phase << "." << m.step);
    phase = m.phase;
    step = m.step;
    build_counter_list(berlin_col, berlin_row);
    EXPECT_EQ(counter_list_count, m.groups);
  }
  phase = 1;
  step = 0;
}

}  // namespace
}  // namespace game
