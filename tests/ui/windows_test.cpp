// The window kit: click routing in window order, button fall-through, toggles, scroll bars.
#include "ui/windows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/input.h"
#include "ui/state.h"
#include "ui_fixture.h"

namespace {

using namespace game;

std::vector<std::string> clicks;  // "w<window>" or "b<button>", in the order they came

void window_clicked(int id, int, int, int button) {
  clicks.push_back("w" + std::to_string(id) + "/" + std::to_string(button));
}
void button_pressed(int id, int button) {
  clicks.push_back("b" + std::to_string(id) + "/" + std::to_string(button));
}
void draw_nothing(int, int, int) {}

class windows : public ui_test::kit {
 protected:
  void SetUp() override {
    kit::SetUp();
    clicks.clear();
  }
};

TEST_F(windows, ClickGoesToTheFirstWindowUnderItThenItsButtonsBarAndOwnRoutine) {
  // Window 5 is created first and overlaps window 6 in 100..150.
  ASSERT_EQ(create_window(5, 0, 0, 150, 100, 7, window_clicked, draw_nothing), 5);
  ASSERT_EQ(create_window(6, 100, 0, 300, 100, 7, window_clicked, draw_nothing), 6);
  // Button 1 of window 5 is disabled and lies over button 2: clicks fall through to 2.
  ASSERT_EQ(add_text_button(5, 1, 10, 10, 40, 30, 7, "Off", 0, 1, button_pressed), 1);
  ASSERT_EQ(add_text_button(5, 2, 10, 10, 60, 30, 7, "On", 0, 0, button_pressed), 2);
  ASSERT_EQ(add_text_button(6, 1, 10, 10, 40, 30, 7, "Six", 0, 0, button_pressed), 1);
  // A button id the window already has is refused and changes nothing.
  EXPECT_EQ(add_text_button(5, 2, 70, 10, 90, 30, 7, "Again", 0, 0, button_pressed), 0);
  EXPECT_EQ(add_text_button(9, 1, 0, 0, 5, 5, 7, "None", 0, 0, button_pressed), 0);

  struct click_case {
    int x, y, button;
    const char* expected;
  } cases[] = {
      {20, 20, 1, "b2/1"},   // disabled button 1 passed over
      {80, 50, 2, "w5/2"},   // no button there: the window's own routine
      {120, 50, 1, "w5/1"},  // the overlap belongs to the window made first
      {150, 100, 1, "w5/1"},  // edges included
      {115, 20, 1, "w5/1"},  // window 6's button lies in the overlap, window 5 takes it
      {290, 20, 1, "w6/1"},
      {400, 20, 1, ""},      // outside every window: nothing
  };
  for (const click_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    clicks.clear();
    dispatch_click(c.button, c.x, c.y);
    std::string got = clicks.empty() ? "" : clicks.front();
    EXPECT_EQ(got, c.expected);
    EXPECT_LE(clicks.size(), 1u);
  }
  // Window 6's button is reached where window 5 does not cover it.
  close_window(5);
  clicks.clear();
  dispatch_click(1, 115, 20);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks.front(), "b1/1");
}

TEST_F(windows, PushButtonPausesAndToggleFlipsAtOnce) {
  ASSERT_EQ(create_window(5, 0, 0, 200, 100, 7, window_clicked, draw_nothing), 5);
  load_check_mark();
  add_text_button(5, 1, 10, 10, 60, 30, 7, "Push", 0, 0, button_pressed);
  add_toggle_button(5, 2, 100, 10, 120, 30, 7, 0, button_pressed);

  std::int64_t before = platform::clock_ms();
  dispatch_click(1, 20, 20);
  EXPECT_GE(platform::clock_ms() - before, 250);

  before = platform::clock_ms();
  dispatch_click(1, 110, 20);
  EXPECT_LT(platform::clock_ms() - before, 250);
  EXPECT_EQ(find_button(5, 2)->pressed, 1);
  dispatch_click(1, 110, 20);
  EXPECT_EQ(find_button(5, 2)->pressed, 0);
  EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(windows, CheckMarksAreReadOnceAndAShortOrMissingFileStopsTheGame) {
  load_check_mark();
  const std::uint8_t* mark = check_mark;
  ASSERT_NE(mark, nullptr);
  ui_test::write_file(root + "/data/checksel.img", 128, 0x55);
  load_check_mark();  // every grid asks again: the same image, not a new block
  EXPECT_EQ(check_mark, mark);
  EXPECT_EQ(check_mark[127], 0x33);

  EXPECT_EXIT(
      {
        check_mark = nullptr;
        ui_test::write_file(root + "/data/checksel.img", 100, 0x33);
        load_check_mark();
      },
      ::testing::ExitedWithCode(255), "");
  EXPECT_EXIT(
      {
        menu_check_mark = nullptr;  // there is no "checkse2.img" here
        load_menu_check_mark();
      },
      ::testing::ExitedWithCode(255), "");
}

TEST_F(windows, ScrollThumbPlacement) {
  struct thumb_case {
    int width, value, max, offset;
  } cases[] = {
      {122, 1, 5, 10},    // value 1: at offset 10
      {122, 5, 5, 101},   // value max: at w - 21
      {122, 3, 5, 60},    // (100 x 2) / 4 + 10
      {40, 2, 2, 19},     // a short bar: at w - 21 once a + 10 passes w - 22
  };
  for (const thumb_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.value));
    EXPECT_EQ(scroll_thumb_offset(c.width, c.value, c.max), c.offset);
  }
}

int changes = 0;
void count_change() { ++changes; }

TEST_F(windows, TroughClicksPageAndArrowsMoveTheBarOfTheirOwnWindow) {
  std::int32_t first = 2;
  std::int32_t second = 4;
  changes = 0;
  ASSERT_EQ(create_window(5, 0, 0, 200, 50, 7, window_clicked, draw_nothing), 5);
  ASSERT_EQ(create_window(6, 0, 100, 200, 150, 7, window_clicked, draw_nothing), 6);
  ASSERT_EQ(add_scroll_bar(5, 10, 20, 132, 30, 7, 8, 15, &first, 5, 4, 3, count_change), 5);
  ASSERT_EQ(add_scroll_bar(6, 10, 20, 132, 30, 7, 8, 15, &second, 5, 4, 3, count_change), 6);

  // Left of the thumb with value 2 and page step 3: value 1.
  dispatch_click(1, 10 + 15, 25);
  EXPECT_EQ(first, 1);
  // The right arrow of the older bar moves the older bar, not the newest one.
  dispatch_click(1, 132 - 5, 25);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 4);
  dispatch_click(1, 10 + 5, 125);  // left arrow of window 6
  EXPECT_EQ(second, 3);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(changes, 3);
  // A click on the bar never reaches the window's own routine.
  EXPECT_TRUE(clicks.empty());
}

TEST_F(windows, DraggedThumbFollowsThePointerInStepsOfTenPixels) {
  std::int32_t value = 1;
  changes = 0;
  ASSERT_EQ(create_window(5, 0, 0, 200, 50, 7, window_clicked, draw_nothing), 5);
  ASSERT_EQ(add_scroll_bar(5, 10, 20, 132, 30, 7, 8, 15, &value, 9, 4, 3, count_change), 5);
  // The thumb of value 1 starts at x 20. Held there, then moved 25 pixels right.
  platform::headless_move_mouse(22, 25);
  platform::headless_set_button(1, true);
  ASSERT_TRUE(platform::headless_load_script("move 28 25\nwait 20\nmove 34 25\nwait 20\nmove 47 25\nwait 20\nrelease 1\n"));
  dispatch_click(1, 22, 25);
  EXPECT_EQ(value, 3);  // 6 pixels: nothing; 12: one step; 13 more: another
  EXPECT_EQ(changes, 2);
  int x = 0;
  int y = 0;
  platform::mouse_state(x, y);
  EXPECT_EQ(x, 10 + scroll_thumb_offset(122, 3, 9));  // back on the thumb's left edge
  EXPECT_EQ(y, 25);
  EXPECT_TRUE(clicks.empty());
}

}  // namespace
