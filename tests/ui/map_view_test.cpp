// The tactical view and the overview: pixel to hex, visibility and recentring, stacks as
// drawn on the page, redraws and scrolls against a full redraw, and map clicks.
#include <gtest/gtest.h>

#include <vector>

#include "data/counters.h"
#include "data/saved_globals.h"
#include "data/teardown.h"
#include "data/state.h"
#include "platform/video.h"
#include "screen_fixture.h"
#include "ui/map_view.h"
#include "ui/overview.h"
#include "ui/state.h"

namespace {

using namespace game;

struct hex_case {
  int x, y, col, row;
};

TEST(pixel_to_hex, TableAtBothRowParitiesTheSlantedBandsAndRowZero) {
  const hex_case cases[] = {
      {10, 20, 0, 0},      // body of an even-row hex
      {30, 70, 0, 1},      // body of an odd-row hex: its left half lies at x 27..80
      {20, 70, 0, 1},      // left of the odd row's first hex: col (x - 27) / 54 truncates to 0
      {5, 5, 0, 0},        // slanted band of row 0 stays in row 0
      {40, 5, 0, 0},       // row 0, the other half-column
      {37, 57, 0, 0},      // row 1, even half-column: just left of the boundary: the row above
      {38, 57, 0, 1},      // just right of it: the row below
      {70, 57, 0, 1},      // row 1, odd half-column: left of the boundary: the row below
      {71, 57, 1, 0},      // right of it: the row above
      {54 * 50 + 20, 47 * 38 + 30, 50, 38},       // the last hex of an even row
      {54 * 49 + 27 + 30, 47 * 39 + 30, 49, 39},  // the last hex of the last (odd) row
  };
  for (const hex_case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pixel (" << c.x << "," << c.y << ")");
    int col = -1, row = -1;
    pixel_to_hex(c.x, c.y, col, row);
    EXPECT_EQ(col, c.col);
    EXPECT_EQ(row, c.row);
  }
}

TEST(pixel_to_hex, EveryHexCentreMapsBackToItsHex) {
  for (int row = 0; row < map_rows; ++row) {
    for (int col = 0; col < map_cols; ++col) {
      int x = 0, y = 0;
      hex_to_pixel(col, row, x, y);
      int c = -1, r = -1;
      pixel_to_hex(x + 27, y + 31, c, r);
      ASSERT_EQ(c, col) << "hex (" << col << "," << row << ")";
      ASSERT_EQ(r, row) << "hex (" << col << "," << row << ")";
    }
  }
}

TEST(overview_pixel_to_hex, CellsAndBands) {
  const hex_case cases[] = {
      {245, 85, 20, 10},  // body of an even-row cell
      {250, 93, 20, 11},  // body of an odd-row cell (x 246..257)
      {3, 0, 0, 0},       // the band of row 0 stays in row 0
  };
  for (const hex_case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pixel (" << c.x << "," << c.y << ")");
    int col = -1, row = -1;
    overview_pixel_to_hex(c.x, c.y, col, row);
    EXPECT_EQ(col, c.col);
    EXPECT_EQ(row, c.row);
  }
}

TEST(view, FullyVisibleAtTheViewEdges) {
  struct visible_case {
    int sx, sy, col, row, expected;
  } cases[] = {
      {0, 0, 0, 0, 1},    {0, 0, 10, 0, 1},  {0, 0, 11, 0, 0},  // right edge: 594 + 53 > 623
      {0, 0, 0, 6, 1},    {0, 0, 0, 7, 0},                      // last row: y + 49 > T + 375
      {7, 0, 1, 0, 0},    {7, 0, 2, 0, 1},                      // left edge
      {0, 1, 0, 0, 0},    {0, 1, 0, 1, 1},                      // top edge
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "view (" << c.sx << "," << c.sy << ") hex (" << c.col
                                      << "," << c.row << ")");
    scroll_x = c.sx;
    scroll_y = c.sy;
    EXPECT_EQ(hex_fully_visible(c.col, c.row), c.expected);
  }
  scroll_x = scroll_y = 0;
}

TEST(view, MakeHexVisibleRecentresWithinThePicture) {
  struct recentre_case {
    int col, row, sx, sy;
  } cases[] = {
      {50, 39, 261, 33},
      {46, 36, 264, 32},
      {45, 37, 267, 33},  // an odd-row hex of col 45 would put the view past the picture
      {25, 20, 129, 16},
  };
  overview_mode = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "hex (" << c.col << "," << c.row << ")");
    scroll_x = 0;
    scroll_y = 0;
    make_hex_visible(c.col, c.row);
    EXPECT_EQ(scroll_x, c.sx);
    EXPECT_EQ(scroll_y, c.sy);
  }
  // Off the map: nothing moves.
  scroll_x = 3;
  make_hex_visible(51, 0);
  make_hex_visible(0, 40);
  EXPECT_EQ(scroll_x, 3);
  scroll_x = scroll_y = 0;
}

class map_view : public ui_test::screen {
 protected:
  static std::vector<std::uint8_t> view() {
    std::vector<std::uint8_t> out;
    const std::uint8_t* page = platform::video_page_data(0);
    for (int y = 17; y <= 360; ++y) out.insert(out.end(), page + 640 * y + 8, page + 640 * y + 632);
    return out;
  }

  // A 30 x 30 square of one colour with its lower-left corner at (x, y), the four corners
  // left as they are: a counter of a plain picture as the map draws it.
  static void paint_counter(std::vector<std::uint8_t>& page, int x, int y, int colour) {
    for (int py = y - 29; py <= y; ++py) {
      for (int px = x; px <= x + 29; ++px) {
        const bool corner = (px == x || px == x + 29) && (py == y || py == y - 29);
        if (!corner) page[static_cast<std::size_t>(640 * py + px)] = static_cast<std::uint8_t>(colour);
      }
    }
  }
};

TEST_F(map_view, StacksDrawTheirTopCountersAtTheStackPlacesWithTheMapInTheCorners) {
  const int col = 5, row = 3;  // odd row: top-left corner at (297, 141) of the picture
  const int X = 297 + 8, Y = 141 + 17;
  stack_art.fill(0x77);
  stack_picture = stack_art.data();
  struct stack_case {
    int count;
    std::vector<std::array<int, 3>> drawn;  // x, y, colour in drawing order
  } cases[] = {
      {1, {{X + 12, Y + 46, 2}}},
      {2, {{X + 14, Y + 48, 3}, {X + 11, Y + 45, 2}}},
      {4, {{X + 18, Y + 49, 5}, {X + 15, Y + 46, 4}, {X + 12, Y + 43, 3}, {X + 9, Y + 40, 2}}},
      {5, {{X + 18, Y + 49, 7}, {X + 15, Y + 46, 4}, {X + 12, Y + 43, 3}, {X + 9, Y + 40, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " counters");
    free_unit_list(hex_map[col][row].units);
    draw_tactical_view(0, 0);
    const std::uint8_t* page = platform::video_page_data(0);
    std::vector<std::uint8_t> expected(page, page + 640 * 480);
    for (const auto& d : c.drawn) paint_counter(expected, d[0], d[1], d[2]);
    // The list head is picture 0 (colour 2), the next picture 1, and so on.
    for (int k = c.count - 1; k >= 0; --k) put(col, row, static_cast<std::size_t>(k));
    draw_tactical_view(0, 0);
    page = platform::video_page_data(0);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), page));
  }
}

TEST_F(map_view, RedrawHexShowsAChangedHexAsAFullRedrawDoes) {
  draw_tactical_view(20, 10);
  put(26, 13, 0);
  put(26, 13, 1);
  put(27, 14, 2);
  redraw_hex(26, 13);
  redraw_hex(27, 14);
  const std::vector<std::uint8_t> redrawn = view();
  draw_tactical_view(20, 10);
  EXPECT_EQ(redrawn, view());
}

// A hex's redraw draws its neighbours' counters, lines and symbols where they reach into
// its strip: redrawing any one hex of a crowded corner leaves the view as a full redraw.
TEST_F(map_view, RedrawingAnyHexLeavesTheViewAsAFullRedrawShowsIt) {
  stack_art.fill(0x99);
  stack_picture = stack_art.data();
  // Stacks of one to five counters around the fortress patches of (16,13) .. (17,15).
  int k = 0;
  for (int row = 11; row <= 16; ++row) {
    for (int col = 14; col <= 19; ++col) {
      for (int n = 0; n <= (col + row) % 5; ++n) put(col, row, static_cast<std::size_t>(k++ % 6));
    }
  }
  // The control rings reach the hex's edges.
  hex_control_drawing = 1;
  draw_tactical_view(70, 8);
  const std::vector<std::uint8_t> full = view();
  for (int row = 9; row <= 17; ++row) {
    for (int col = 12; col <= 21; ++col) {
      if (hex_fully_visible(col, row) == 0) continue;
      redraw_hex(col, row);
      EXPECT_EQ(view(), full) << "after the redraw of (" << col << "," << row << ")";
      draw_tactical_view(70, 8);
    }
  }
}

TEST_F(map_view, ScrollsMoveByTheDistanceLeftAndShowWhatAFullRedrawShows) {
  put(14, 6, 0);
  put(14, 6, 1);
  put(20, 8, 2);
  put(268 / 8, 7, 3);
  struct scroll_case {
    const char* name;
    int sx, sy;
    void (*op)();
    int ex, ey;
  } cases[] = {
      {"up 3 from row 1", 10, 1, [] { scroll_up(3); }, 10, 0},
      {"up 3", 10, 5, [] { scroll_up(3); }, 10, 2},
      {"up 5 (redrawn whole)", 10, 5, [] { scroll_up(5); }, 10, 0},
      {"down 1", 10, 5, [] { scroll_down(1); }, 10, 6},
      {"down 3 from row 31", 10, 31, [] { scroll_down(3); }, 10, 33},
      {"right 1", 100, 5, [] { scroll_right(1); }, 107, 5},
      {"right 3 from 265", 265, 5, [] { scroll_right(3); }, 267, 5},
      {"left 3", 100, 5, [] { scroll_left(3); }, 72, 5},
      {"left 1 from 5", 5, 5, [] { scroll_left(1); }, 0, 5},
      {"up at the top", 0, 0, [] { scroll_up(1); }, 0, 0},
      {"right at the end", 267, 0, [] { scroll_right(1); }, 267, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    draw_tactical_view(c.sx, c.sy);
    c.op();
    EXPECT_EQ(scroll_x, c.ex);
    EXPECT_EQ(scroll_y, c.ey);
    const std::vector<std::uint8_t> scrolled = view();
    draw_tactical_view(scroll_x, scroll_y);
    EXPECT_EQ(scrolled, view());
  }
}

TEST_F(map_view, DigitsOutsideTheirPictureSetsShowTheNearestDigit) {
  load_counters();
  // The movement left on a selected ground counter, in ground movement.
  phase = 6;
  step = 4;
  unit_node* u = put(5, 3, 0);
  u->selected = 1;
  auto shown = [&](int movement, int moved) {
    types[0].movement = static_cast<std::int16_t>(movement);
    u->moved = static_cast<std::int16_t>(moved);
    draw_tactical_view(0, 0);
    return view();
  };
  struct digit_case {
    const char* name;
    int movement, moved, same_movement, same_moved;
  } digits[] = {
      {"spent (8)", 4, 8, 4, 4},
      {"being placed (63)", 4, 63, 4, 4},
      {"allowance above six", 9, 0, 6, 0},
  };
  for (const auto& c : digits) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> got = shown(c.movement, c.moved);
    EXPECT_EQ(got, shown(c.same_movement, c.same_moved));
  }
  EXPECT_NE(shown(4, 0), shown(4, 4));  // the digits differ on the page at all
  phase = 0;
  step = 0;
  // The numbers in the Murmansk boxes stop at 99.
  murmansk_grants[0] = 123;
  const std::vector<std::uint8_t> big = shown(4, 0);
  murmansk_grants[0] = 99;
  EXPECT_EQ(big, shown(4, 0));
  murmansk_grants[0] = 0;
}

TEST_F(map_view, HexsideLinesTakeTheFirstEntryOfEachTable) {
  line_table = {};
  nsppline_table = {};
  draw_tactical_view(0, 0);
  const std::vector<std::uint8_t> bare = view();
  line_table[0] = {5, 3, 0x01};
  draw_tactical_view(0, 0);
  const std::vector<std::uint8_t> first_only = view();
  EXPECT_NE(first_only, bare);
  line_table[1] = {5, 3, 0x02};  // a later entry of the same hex is not drawn
  draw_tactical_view(0, 0);
  EXPECT_EQ(view(), first_only);
  nsppline_table[0] = {5, 3, 0x04};  // the pact line's table is drawn as well
  draw_tactical_view(0, 0);
  EXPECT_NE(view(), first_only);
  line_table = {};
  nsppline_table = {};
}

TEST_F(map_view, NothingIsDrawnOverTheMapBeforeTheGameStateIsInPlace) {
  draw_tactical_view(0, 0);
  const std::vector<std::uint8_t> bare = view();
  put(5, 3, 0);
  map_state_ready = 0;
  draw_tactical_view(0, 0);
  EXPECT_EQ(view(), bare);
  map_state_ready = 1;
  draw_tactical_view(0, 0);
  EXPECT_NE(view(), bare);
}

TEST_F(map_view, ScrollingDoesNothingInTheOverview) {
  overview_mode = 1;
  scroll_x = 50;
  scroll_y = 5;
  scroll_up(1);
  scroll_right(1);
  EXPECT_EQ(scroll_x, 50);
  EXPECT_EQ(scroll_y, 5);
}

struct click_record {
  int calls = 0, window = 0, col = -1, row = -1, button = 0;
};
click_record clicks;

class map_clicks : public ui_test::screen {
 protected:
  void SetUp() override {
    ui_test::screen::SetUp();
    if (IsSkipped()) return;
    clicks = {};
    ui_hooks.dispatch_hex_click = [](int window, int col, int row, int button) {
      ++clicks.calls;
      clicks.window = window;
      clicks.col = col;
      clicks.row = row;
      clicks.button = button;
    };
  }
};

TEST_F(map_clicks, ClicksReachTheHexClickHandler) {
  struct click_case {
    const char* name;
    int overview, x, y, button;
    int calls, col, row, scroll_after;
  } cases[] = {
      {"tactical", 0, 197, 142, 1, 1, 3, 2, 0},
      {"right button", 0, 197, 142, 2, 1, 3, 2, 0},
      {"partly visible at the right edge: scrolls 7 units first", 0, 620, 142, 1, 1, 11, 2, 7},
      {"overview", 1, 259, 113, 1, 1, 20, 10, 0},
      {"overview below the last row", 1, 300, 351, 1, 0, -1, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = {};
    overview_mode = static_cast<std::uint8_t>(c.overview);
    scroll_x = scroll_y = 0;
    map_clicked(1, c.x, c.y, c.button);
    EXPECT_EQ(clicks.calls, c.calls);
    EXPECT_EQ(clicks.col, c.col);
    EXPECT_EQ(clicks.row, c.row);
    if (c.calls != 0) {
      EXPECT_EQ(clicks.window, 1);
      EXPECT_EQ(clicks.button, c.button);
    }
    EXPECT_EQ(scroll_x, c.scroll_after);
  }
}

TEST_F(map_clicks, WithoutAPhaseHandlerAClickSelectsTheHexOrTheUsBox) {
  ui_hooks.dispatch_hex_click = nullptr;
  overview_mode = 0;
  dispatch_map_click(1, 20, 10, 1);
  EXPECT_EQ(selected_col, 20);
  EXPECT_EQ(selected_row, 10);
  dispatch_map_click(1, 1, 1, 1);  // a hex of the US Box
  EXPECT_EQ(selected_col, us_box_selection);
  EXPECT_EQ(selected_row, us_box_selection);
  dispatch_map_click(1, 51, 10, 1);  // off the map: refused before any handler
  EXPECT_EQ(selected_col, us_box_selection);
}

TEST_F(map_clicks, RepeatedSelectionCyclesTheStack) {
  ui_hooks.dispatch_hex_click = nullptr;
  unit_node* a = put(20, 10, 0);
  unit_node* b = put(20, 10, 1);
  unit_node* c = put(20, 10, 2);
  ASSERT_EQ(hex_map[20][10].units, c);
  select_hex(20, 10);
  EXPECT_EQ(hex_map[20][10].units, a);
  select_hex(20, 10);
  EXPECT_EQ(hex_map[20][10].units, b);
  select_hex(20, 10);
  EXPECT_EQ(hex_map[20][10].units, c);
}

}  // namespace
