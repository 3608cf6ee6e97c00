// The line reader, the fatal-text formatter, the message files and the fatal end.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "data/messages.h"
#include "data/text_lines.h"
#include "data_fixture.h"

namespace game {
namespace {

using testing_support::data_test;
using testing_support::scratch_data_dir;

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

TEST(TextLines, LineNIsTheNthPhysicalLine) {
  const std::string long_line(300, 'x');
  // The text holds five physical lines: the fourth is the empty one between the two newlines, and
  // the fifth ends with the buffer instead of a newline.
  const auto text = bytes_of("first\r\nsecond\n" + long_line + "\n\nlast without end");
  struct line_case {
    int n;
    bool found;
    std::string line;
  };
  const line_case cases[] = {
      {1, true, "first"},  // the CR of a CR LF ending is not text
      {2, true, "second"},
      {3, true, long_line},  // a long line is one line: the next number does not shift
      {4, true, ""},
      {5, true, "last without end"},  // keeps its last character
      {6, false, ""},
      {0, false, ""},
      {-1, false, ""},
  };
  for (const line_case& c : cases) {
    SCOPED_TRACE(c.n);
    // The stale value shows that a failed lookup also clears its output: for 6, 0 and -1 the line
    // must come back empty, not unchanged.
    std::string line = "stale";
    EXPECT_EQ(text_line(text, c.n, line), c.found);
    EXPECT_EQ(line, c.line);
  }
  const std::vector<std::string> all = text_lines(text);
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[4], "last without end");
  // An empty buffer has no lines at all, and a final newline closes its line without opening
  // another, so "a\n" counts as one.
  EXPECT_TRUE(text_lines(bytes_of("")).empty());
  EXPECT_EQ(text_lines(bytes_of("a\n")).size(), 1u);
  EXPECT_EQ(cut_line("abcdef", 4), "abcd");
  EXPECT_EQ(cut_line("ab", 4), "ab");
}

TEST(FormatCrit, SubstitutesOnlyTypedValues) {
  struct format_case {
    const char* format;
    std::vector<crit_arg> args;
    std::string want;
  };
  // A value of the wrong type is still used up by its sequence. In "%s then %d" with 5 and "text",
  // %s takes the 5 and shows "?", then %d takes the text and shows "?"; if the 5 were kept back,
  // the result would be "? then 5".
  const std::vector<format_case> cases = {
      {"Could not open the file %s.", {"binmap.bin", 0, 0}, "Could not open the file binmap.bin."},
      {"country %d has two controllers (%d and %d).", {30, 2, 1, 0, 0, 0},
       "country 30 has two controllers (2 and 1)."},
      {"hex %x char %c 100%%", {255, 'Q'}, "hex ff char Q 100%"},
      {"no values here", {1, 2}, "no values here"},        // surplus values ignored
      {"%d and %d and %s", {7}, "7 and ? and ?"},          // missing values show "?"
      {"%s then %d", {5, "text"}, "? then ?"},             // a value of the wrong type
      {"%n %p %5d %", {1}, "%n %p %5d %"},                 // other sequences stand as they are
      {"negative %d", {-12}, "negative -12"},
      {"%s", {static_cast<const char*>(nullptr)}, "(null)"},
  };
  for (const format_case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(format_crit(c.format, c.args), c.want);
  }
  // Uncut, the result would be 5 + 150 + 1 = 156 characters, so the size check below proves that
  // the limit covers the finished text.
  const std::string long_name(150, 'n');
  const crit_arg args[] = {long_name.c_str()};
  EXPECT_EQ(format_crit("File %s.", args).size(), crit_text_limit);
}

class MessageFiles : public data_test {};

// The hook lambdas capture nothing, so they record into namespace-scope lists. These outlive a
// test, which is why each test clears the lists it uses before it installs its hooks.
std::vector<std::string> clicks, prompts;

TEST_F(MessageFiles, NumberingLongLinesAndMissingLines) {
  scratch_data_dir data;
  const std::string long_error(120, 'e');
  data.write_text("error.txt", "First refusal\r\n" + long_error + "\nThird refusal\n");
  data.write_text("mess.txt", "Prompt one\nPrompt two");
  EXPECT_EQ(get_error_text(1), "First refusal");
  // The long line is cut for display, yet the line after it must still be number 3: cutting must
  // not push the remainder into the next message.
  EXPECT_EQ(get_error_text(2), std::string(error_line_visible, 'e'));
  EXPECT_EQ(get_error_text(3), "Third refusal");
  EXPECT_EQ(get_error_text(4), "[message 4 missing]");
  // Zero is handled apart from a number past the end: error texts answer with a notice of their
  // own, prompts with an empty string.
  EXPECT_EQ(get_error_text(0), "Illegal error message number 0");
  EXPECT_EQ(get_mess_text(2), "Prompt two");
  EXPECT_EQ(get_mess_text(3), "[message 3 missing]");
  EXPECT_EQ(get_mess_text(0), "");

  clicks.clear();
  prompts.clear();
  data_hooks.bad_click = [](const char* text) { clicks.emplace_back(text); };
  data_hooks.show_prompt = [](const char* text) { prompts.emplace_back(text); };
  show_error(3);
  show_mess_line(1);
  show_mess_line(9);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Third refusal"}));
  EXPECT_EQ(prompts, (std::vector<std::string>{"Prompt one", "[message 9 missing]"}));
}

TEST_F(MessageFiles, MissingFilesGiveVisibleNotices) {
  scratch_data_dir data;
  clicks.clear();
  data_hooks.bad_click = [](const char* text) { clicks.emplace_back(text); };
  // This lookup must not raise a click, since the list compared at the end holds the error notice
  // alone.
  EXPECT_EQ(get_mess_text(5), "[message 5 missing]");
  show_error(7);
  // The notice is shown once, not again by show_error.
  EXPECT_EQ(clicks, (std::vector<std::string>{"Could not open 'error.txt' for error message 7"}));
}

// Puts the given line at number n by writing n - 1 filler lines before it: n = 3 gives two
// fillers, then the line. Tests also rely on the filler's wording when they ask for a lower
// number.
std::string critfail_with(int n, const std::string& line) {
  std::string text;
  for (int i = 1; i < n; ++i) text += "Unexpected internal error.\n";
  return text + line + "\n";
}

TEST_F(MessageFiles, CritTextsPastTheEndName) {
  scratch_data_dir data;
  data.write_text("critfail.txt", critfail_with(3, "Third."));
  EXPECT_EQ(get_crit_text(3), "Third.");
  EXPECT_EQ(get_crit_text(4), "Fatal error 4 (no text in critfail.txt)");
  EXPECT_EQ(get_crit_text(0), "Illegal crit message number 0");
}

// The suffix DeathTest matters: googletest runs suites with such names ahead of the others.
class FatalEndDeathTest : public data_test {};

TEST_F(FatalEndDeathTest, PrintsTheFormattedLineAndEndsWith255) {
  scratch_data_dir data;
  data.write_text("critfail.txt", critfail_with(10, "Could not open the file %s."));
  // The statement runs in a child process, so the test itself survives the exit. The pattern is
  // matched against the child's stderr, and its two anchors rule out any extra output.
  EXPECT_EXIT(fatal_crit_args3(10, "binmap.bin", 0, 0), testing::ExitedWithCode(255),
              "^Could not open the file binmap\\.bin\\.\nAborting\\.\\.\\.\n$");
  EXPECT_EXIT(fatal_crit(1), testing::ExitedWithCode(255), "Unexpected internal error");
  // The text is not treated as a format here: its %s must be printed unchanged.
  EXPECT_EXIT(fatal_message("plain text 100%s"), testing::ExitedWithCode(255),
              "^plain text 100%s\nAborting");
}

TEST_F(FatalEndDeathTest, MissingCritfailStillEnds) {
  scratch_data_dir data;
  EXPECT_EXIT(fatal_crit(12), testing::ExitedWithCode(255),
              "Could not open 'critfail.txt' for fail message 12\nAborting");
}

TEST_F(FatalEndDeathTest, ContainersOutOfMemoryEndThroughFatal11) {
  scratch_data_dir data;
  data.write_text("critfail.txt", critfail_with(11, "Out of memory."));
  // Calling the installed handler directly takes the route of a failed operator new without
  // exhausting memory. The null check must stop the test first, as there would be nothing to call.
  const std::new_handler handler = std::get_new_handler();
  ASSERT_NE(handler, nullptr);
  EXPECT_EXIT(handler(), testing::ExitedWithCode(255), "^Out of memory\\.\nAborting");
}

std::vector<std::string> end_steps;

TEST_F(FatalEndDeathTest, RestoresTheScreenThenFreesThenPrints) {
  scratch_data_dir data;
  data.write_text("critfail.txt", critfail_with(11, "Out of memory."));
  // The hooks write to stderr because they run in the child process: entries added to a list there
  // would never reach the parent, while stderr is what the pattern sees.
  data_hooks.restore_video_mode = [] { fputs("[mode restored]", stderr); };
  data_hooks.sound_shutdown = [] { fputs("[sound stopped]", stderr); };
  data_hooks.free_screen_buffers = [] { fputs("[buffers freed]", stderr); };
  EXPECT_EXIT(fatal_crit(11), testing::ExitedWithCode(255),
              "\\[mode restored\\]\\[sound stopped\\]\\[buffers freed\\]Out of memory\\.");
}

TEST_F(FatalEndDeathTest, FatalErrorDuringTheTeardownDoesNotStartItAgain) {
  scratch_data_dir data;
  data.write_text("critfail.txt", critfail_with(12, "Out of memory (unit counter)."));
  // The teardown itself fails: its fatal error must end the process, once.
  data_hooks.free_work_record = [] {
    fputs("[teardown]", stderr);
    fatal_crit(12);
  };
  // This hook must not be reached: the anchored pattern leaves no room for its text.
  data_hooks.free_screen_buffers = [] { fputs("[buffers freed]", stderr); };
  // The expected order is one teardown mark, the outer error's text, then the nested one's. The
  // first message is thus not lost when the teardown fails, and a second teardown would show as a
  // repeated mark.
  EXPECT_EXIT(fatal_crit(11), testing::ExitedWithCode(255),
              "^\\[teardown\\]Unexpected internal error\\.\nAborting\\.\\.\\.\n"
              "Out of memory \\(unit counter\\)\\.\nAborting\\.\\.\\.\n$");
}

}  // namespace
}  // namespace game
