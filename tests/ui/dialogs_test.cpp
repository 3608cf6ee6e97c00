// Message box, yes/no box and text entry answered through the input queue and the keyboard.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/headless.h"
#include "platform/sound.h"
#include "ui/dialogs.h"
#include "ui/event_loop.h"
#include "ui/state.h"
#include "ui/windows.h"
#include "ui_fixture.h"

namespace {

using namespace game;

class dialogs : public ui_test::kit {};

// One line: h = 65, centred at y 208, moved 78 down: 286..351. The buttons' middle row.
constexpr int one_line_button_y = 286 + 65 - 14;

TEST_F(dialogs, MessageBoxClosesByOkKeyEnterOrClickAndLeavesTheScreen) {
  struct answer_case {
    const char* name;
    void (*post)();
  } cases[] = {
      {"o", [] { post_key('o', 0); }},
      {"O", [] { post_key('O', 0); }},
      {"Enter", [] { post_key(13, 0); }},
      {"click on Ok", [] { post_mouse_click(1, 1, 320, one_line_button_y); }},
  };
  for (const answer_case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_test::paint_pattern();
    std::vector<std::uint8_t> before = ui_test::screen();
    c.post();
    show_message("Supply lines are cut.");
    EXPECT_EQ(event_queue, nullptr);
    EXPECT_EQ(dialog_kind, 0);
    EXPECT_EQ(quit_flag, 0);
    EXPECT_EQ(window_list, nullptr);
    EXPECT_EQ(ui_test::screen(), before);
  }
}

TEST_F(dialogs, MessageBoxIgnoresEscAndKeysOfOtherDialogs) {
  // Esc typed inside a box opens no exit question; then 'o' closes the box.
  ASSERT_TRUE(platform::headless_load_script("key 27 0\nkey y\nkey n\nkey o\n"));
  show_message("Esc does nothing here.");
  EXPECT_EQ(exit_question_open, 0);
  EXPECT_EQ(dialog_kind, 0);
}

TEST_F(dialogs, YesNoBoxAnswers) {
  struct answer_case {
    const char* name;
    void (*post)();
    int expected;
  } cases[] = {
      {"y", [] { post_key('y', 0); }, 1},
      {"Y", [] { post_key('Y', 0); }, 1},
      {"o", [] { post_key('o', 0); }, 1},
      {"Enter", [] { post_key(13, 0); }, 1},
      {"n", [] { post_key('n', 0); }, 0},
      {"N", [] { post_key('N', 0); }, 0},
      {"click Yes", [] { post_mouse_click(1, 1, 280, one_line_button_y); }, 1},
      {"click No", [] { post_mouse_click(1, 1, 360, one_line_button_y); }, 0},
      {"right click Yes", [] { post_mouse_click(2, 1, 280, one_line_button_y); }, 1},
  };
  for (const answer_case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog_answer = 1 - c.expected;
    c.post();
    const char* line[] = {"Declare war on Poland?"};
    EXPECT_EQ(ask_yes_no(line, 1), c.expected);
    EXPECT_EQ(event_queue, nullptr);
    EXPECT_EQ(dialog_kind, 0);
  }
}

TEST_F(dialogs, ComputerDrivenQuestionWithoutPostedAnswerSaysNo) {
  dialog_answer = 1;  // left over from an earlier question
  ai_driven = 1;
  const char* line[] = {"Intercept?"};
  EXPECT_EQ(ask_yes_no(line, 1), 0);
  EXPECT_EQ(dialog_kind, 0);
}

TEST_F(dialogs, WithNoHumanSideBoxesCloseAfterBeingSeenAndQuestionsTakeTheirDefault) {
  computer_sides = 3;
  dialog_answer = 1;
  std::int64_t before = platform::clock_ms();
  show_message("Attacker Eliminated");
  std::int64_t shown = platform::clock_ms() - before;
  EXPECT_GE(shown, 1500);
  EXPECT_LT(shown, 1600);
  const char* line[] = {"Use the Murmansk route?"};
  before = platform::clock_ms();
  EXPECT_EQ(ask_yes_no(line, 1), 0);
  EXPECT_LT(platform::clock_ms() - before, 300);
  // A posted answer still counts.
  post_key('y', 0);
  EXPECT_EQ(ask_yes_no(line, 1), 1);

  // With a human side the box waits for the person.
  computer_sides = 1;
  ASSERT_TRUE(platform::headless_load_script("wait 5000\nkey o\n"));
  before = platform::clock_ms();
  show_message("Attacker Eliminated");
  EXPECT_GE(platform::clock_ms() - before, 5000);
}

TEST_F(dialogs, FallAnnouncementWaitsForAClickAndPlaysTheSideSound) {
  for (const char* sample : {"surren.raw", "allies.raw", "axis.raw"}) {
    ui_test::write_file(root + "/data/" + sample, 100, 128);
  }
  ASSERT_TRUE(platform::sound_open(1));
  sound_on = 1;  // as the sound set-up leaves it when the set-up file names a device
  struct fall_case {
    const char* name;
    int side, nation, sides;
    const char* script;
    const char* sample;
    int min_ms;
  } cases[] = {
      {"Moscow", 2, 4, 0, "wait 3000\nclick 1 100 100\n", "surren.raw", 3000},
      {"Moscow", 1, 4, 0, "wait 100\nkey x\n", "surren.raw", 100},
      {"Paris", 2, 1, 3, "", "axis.raw", 1500},  // nobody clicks: shown for the paced time
      {"Rome", 1, 6, 3, "", "allies.raw", 1500},
  };
  for (const fall_case& c : cases) {
    SCOPED_TRACE(c.sample);
    computer_sides = c.sides;
    ASSERT_TRUE(platform::headless_load_script(c.script));
    platform::headless_clear_audio_events();
    ui_test::paint_pattern();
    std::vector<std::uint8_t> before = ui_test::screen();
    std::int64_t start = platform::clock_ms();
    announce_fall(c.name, c.side, c.nation, 0);
    std::int64_t shown = platform::clock_ms() - start;
    EXPECT_GE(shown, c.min_ms);
    EXPECT_LT(shown, c.min_ms + 200);
    ASSERT_FALSE(platform::headless_audio_events().empty());
    EXPECT_EQ(platform::headless_audio_events().front().label, c.sample);
    EXPECT_EQ(ui_test::screen(), before);
  }
}

TEST_F(dialogs, BoxGeometryStaysOnTheScreen) {
  int x1 = 0;
  int y1 = 0;
  message_box_corner(200, 65, false, x1, y1);
  EXPECT_EQ(x1, 220);
  EXPECT_EQ(y1, 286);  // a one-line message sits over the lower map
  message_box_corner(200, 25 * 3 + 40, false, x1, y1);
  EXPECT_EQ(y1, 240 - 57);  // 183 + 115 + 78 is not above 362: not moved
  // Twelve lines in a yes/no box would run below the screen: moved up to end at 479.
  message_box_corner(200, 25 * 12 + 40, true, x1, y1);
  EXPECT_EQ(y1 + 340, 479);
  // A line wider than the screen: the box starts at the left edge.
  message_box_corner(700, 65, false, x1, y1);
  EXPECT_EQ(x1, 0);
}

TEST_F(dialogs, LongMessagesAreShownOnlyInDeveloperMode) {
  const char* lines[] = {"one", "two", "three"};
  post_key('o', 0);
  show_message_lines(lines, 3);
  EXPECT_NE(event_queue, nullptr);  // dropped: the posted key is still waiting
  debug_mode = 1;
  show_message_lines(lines, 3);
  EXPECT_EQ(event_queue, nullptr);
}

TEST_F(dialogs, TextEntryTakesPrintableKeysOnly) {
  struct entry_case {
    const char* name;
    const char* script;
    const char* initial;
    int maximum;
    const char* expected;
  } cases[] = {
      {"typing", "keys Berlin\nkey 13 0\n", "", 20, "Berlin"},
      // Left, Up and Home are no letters "K", "H", "G".
      {"arrows ignored", "keys ab\nkey 0 75\nkey 0 72\nkey 0 71\nkey 13 0\n", "", 20, "ab"},
      {"backspace", "keys abc\nkey 8 0\nkey 13 0\n", "", 20, "ab"},
      {"full", "keys xy\nkey 8 0\nkeys z\nkey 13 0\n", "1234", 4, "123z"},
      {"esc clears", "key 27 0\nkey 13 0\n", "Paris", 10, ""},
      {"tab and control codes", "key 9 0\nkey 1 0\nkeys a\nkey 13 0\n", "", 10, "a"},
  };
  for (const entry_case& c : cases) {
    SCOPED_TRACE(c.name);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s", c.initial);
    ASSERT_TRUE(platform::headless_load_script(c.script));
    ui_test::paint_pattern();
    std::vector<std::uint8_t> before = ui_test::screen();
    EXPECT_EQ(edit_text("Name of the game:", buffer, sizeof buffer, c.maximum), 1);
    EXPECT_STREQ(buffer, c.expected);
    EXPECT_EQ(ui_test::screen(), before);
  }
}

TEST_F(dialogs, TextEntryNeverWritesPastTheBuffer) {
  char buffer[4] = "";
  ASSERT_TRUE(platform::headless_load_script("keys abcdefgh\nkey 13 0\n"));
  edit_text("Title:", buffer, sizeof buffer, 100);
  EXPECT_STREQ(buffer, "abc");
}

}  // namespace
