// The keyboard queue and the mouse press counts, fed at service points.
#include "platform/input.h"

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/headless_fixture.h"
#include "platform/internal.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace {

using namespace platform;

class input : public platform_test::headless {};

TEST_F(input, TheKeyboardQueueKeepsOrderAndItsFirst32Pairs) {
  int a = -1, s = -1;
  // An empty queue returns false and still sets both values to 0.
  EXPECT_FALSE(key_poll(a, s));
  EXPECT_EQ(a, 0);
  EXPECT_EQ(s, 0);
  headless_push_key('y', 0);
  headless_push_key(0, 59);
  EXPECT_TRUE(key_waiting());
  EXPECT_TRUE(key_waiting());  // not consumed
  ASSERT_TRUE(key_poll(a, s));
  EXPECT_EQ(a, 'y');
  EXPECT_EQ(s, 0);
  ASSERT_TRUE(key_poll(a, s));
  EXPECT_EQ(a, 0);
  EXPECT_EQ(s, 59);
  EXPECT_FALSE(key_waiting());

  // One pair more than the queue holds. The letters repeat after 26, so the second value
  // identifies the pair.
  for (int i = 0; i < 33; ++i) headless_push_key('a' + i % 26, i);
  video_set_mode(video_mode::game_16);  // mode changes and the mouse start keep the queue
  mouse_init();
  for (int i = 0; i < 32; ++i) {
    ASSERT_TRUE(key_poll(a, s));
    EXPECT_EQ(s, i);
  }
  // The pair numbered 32 was dropped on arrival; the full queue did not push out its oldest entry.
  EXPECT_FALSE(key_poll(a, s));
}

TEST_F(input, KeyWaitLetsTimePassUntilAKeyArrives) {
  ASSERT_TRUE(headless_load_script("wait 300\nkey x\n"));
  std::int64_t before = clock_ms();
  int a = 0, s = 0;
  key_wait(a, s);
  EXPECT_EQ(a, 'x');
  EXPECT_EQ(s, 0);
  EXPECT_GE(clock_ms() - before, 300);
  // The upper bound allows a little slack after the script's 300 ms, but no long polling step.
  EXPECT_LE(clock_ms() - before, 302);
}

TEST_F(input, PressesAreCountedPerButtonWithThePositionOfTheLast) {
  video_set_mode(video_mode::game_16);
  EXPECT_EQ(mouse_init(), 2);
  int x = 0, y = 0;
  headless_move_mouse(10, 10);
  headless_set_button(1, true);
  // Released before the pointer moves, so the first press belongs to (10, 10) and the second to
  // (20, 30). The count covers both, and the position is that of the second.
  headless_set_button(1, false);
  headless_move_mouse(20, 30);
  headless_set_button(1, true);
  EXPECT_EQ(mouse_state(x, y), 1);  // held
  headless_set_button(1, false);
  headless_set_button(2, true);
  headless_set_button(2, false);
  EXPECT_EQ(mouse_take_presses(1, x, y), 2);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 30);
  // Taking the presses resets the count of that button and leaves the others, so button 2 still
  // has its one press.
  EXPECT_EQ(mouse_take_presses(1, x, y), 0);
  EXPECT_EQ(mouse_take_presses(2, x, y), 1);
  EXPECT_EQ(mouse_take_presses(3, x, y), 0);
  EXPECT_EQ(mouse_state(x, y), 0);

  // Presses made during a wait count afterwards.
  ASSERT_TRUE(headless_load_script("wait 100\nclick 1 50 60\n"));
  // The click comes 100 ms into a wait of 250 ms and has to be recorded before the wait returns.
  clock_wait_ms(250);
  EXPECT_EQ(mouse_take_presses(1, x, y), 1);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 60);

  // The pointer stays on the screen of the mode; a mode change clears counts and held buttons.
  headless_set_button(2, true);
  EXPECT_EQ(mouse_state(x, y), 2);
  // Coordinates are limited to 0 to 639 across and at least 0 down, and moving does not release
  // the held button.
  headless_move_mouse(700, -5);
  EXPECT_EQ(mouse_state(x, y), 2);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 0);
  video_set_mode(video_mode::eyes_256);
  // Button 2 had an untaken press, which the mode change dropped. The position is still reported
  // with a count of 0, now limited to the 320-pixel width.
  EXPECT_EQ(mouse_take_presses(2, x, y), 0);
  EXPECT_EQ(x, 319);
}

TEST_F(input, ThePointerFlagIsTheLastCallAndTheMouseStartClearsTheButtons) {
  video_set_mode(video_mode::game_16);
  mouse_init();
  EXPECT_FALSE(mouse_visible());
  mouse_set_visible(false);
  mouse_set_visible(false);
  // One call to show undoes two calls to hide: the pointer state is a flag, not a nesting count.
  mouse_set_visible(true);
  EXPECT_TRUE(mouse_visible());
  int x = 0, y = 0;
  headless_set_button(1, true);
  EXPECT_EQ(mouse_state(x, y), 1);
  // Moving the pointer from the program keeps a held button held, while the mouse_init below
  // releases it and hides the pointer.
  mouse_warp(100, 200);
  EXPECT_EQ(mouse_state(x, y), 1);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 200);
  mouse_init();
  EXPECT_FALSE(mouse_visible());
  EXPECT_EQ(mouse_state(x, y), 0);
  headless_set_mouse_present(false);
  EXPECT_EQ(mouse_init(), 0);
}

}  // namespace

namespace {

TEST_F(input, FocusLossReleasesHeldButtonsButKeepsTheirPresses) {
  using platform::host_event;
  using platform::host_event_kind;
  video_set_mode(video_mode::game_16);
  mouse_init();
  // Events go straight to the input core, since the focus change is part of the test. Both buttons
  // are still down when the focus goes.
  core::input_take_event({host_event_kind::button_down, 40, 50, 1});
  core::input_take_event({host_event_kind::button_down, 60, 70, 2});
  core::input_take_event({host_event_kind::focus_lost, 0, 0, 0});
  int x, y;
  EXPECT_EQ(mouse_state(x, y), 0);
  EXPECT_EQ(mouse_take_presses(1, x, y), 1);
  // The pointer was at (60, 70) by then, so the press position is kept for each button separately.
  EXPECT_EQ(x, 40);
  EXPECT_EQ(mouse_take_presses(2, x, y), 1);
}

}  // namespace
