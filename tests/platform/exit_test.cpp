// The orderly exit: statuses, output before the exit, the teardown run once on every path.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/headless_fixture.h"
#include "platform/platform.h"
#include "platform/timer.h"

namespace {

using namespace platform;
using platform_test::child_result;
using platform_test::run_child;

class process : public platform_test::headless {};

// A child process counts in its own copy. The parent's value stays as it was, and a second child
// prints "teardown 1" again.
int teardowns = 0;
void count_teardown() {
  ++teardowns;
  std::printf("teardown %d\n", teardowns);
}
void exit_again() { process_exit(7); }  // a failure inside the teardown itself
void exit_from_timer() { process_exit(255); }

TEST_F(process, ExitStatusesAndOutput) {
  struct exit_case {
    int status;
    // An exit status keeps only its low eight bits, so -1 arrives as 255.
    int expected;
  } cases[] = {{0, 0}, {255, 255}, {-1, 255}, {3, 3}};
  for (const exit_case& c : cases) {
    SCOPED_TRACE(c.status);
    child_result r = run_child([&] {
      console_print("farewell\n");
      process_exit(c.status);
    });
    EXPECT_EQ(r.status, c.expected);
    // The text has to come out complete although the child never flushes it and leaves through
    // process_exit.
    EXPECT_EQ(r.output, "farewell\n");
  }
}

TEST(process_before_start, ExitWorksBeforeTheLayerStarts) {
  // This test has no fixture, so the layer is shut down here in case it is still running in this
  // process.
  platform::platform_shutdown();
  child_result r = run_child([] { process_exit(255); });
  EXPECT_EQ(r.status, 255);
}

TEST_F(process, ShutdownRoutinesRunOnceOnEveryWayOut) {
  teardowns = 0;
  child_result r = run_child([] {
    process_add_shutdown(count_teardown);
    process_add_shutdown(count_teardown);  // registered once
    process_add_shutdown(exit_again);
    // The child never calls process_exit in its own body; the timer's callback does so while
    // clock_wait_ms is running. Status 255 is therefore the callback's, and the 7 from exit_again
    // during the teardown does not replace it.
    timer_add(40, exit_from_timer);
    clock_wait_ms(100);
  });
  EXPECT_EQ(r.status, 255);
  // A single line covers two rules: a routine registered twice runs once, and an exit from inside
  // the teardown does not start the teardown again.
  EXPECT_EQ(r.output, "teardown 1\n");

  r = run_child([] {
    process_add_shutdown(count_teardown);
    headless_request_close();
    // The first request is taken as a program would take it. The second comes 2000 ms later,
    // inside the 3 s, and ends the child with 255 before process_exit(0) is reached.
    platform_take_close_request();
    clock_wait_ms(2000);
    headless_request_close();  // a second close within 3 s ends the program
    clock_wait_ms(10);
    process_exit(0);
  });
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.output, "Closed.\nteardown 1\n");
}

TEST_F(process, ACloseRequestIsTakenOnceAndALateSecondOneIsANewRequest) {
  EXPECT_FALSE(platform_take_close_request());
  headless_request_close();
  EXPECT_TRUE(platform_take_close_request());
  EXPECT_FALSE(platform_take_close_request());
  // 3500 ms is beyond the 3 s, so the next close counts as a first request again and the test
  // process lives on.
  clock_wait_ms(3500);
  headless_request_close();
  EXPECT_TRUE(platform_take_close_request());
}

TEST_F(process, PlatformShutdownRunsTheRoutinesOnce) {
  // This test runs in the test process itself, not in a child, so the shared counter is put back
  // to 0 before use.
  teardowns = 0;
  testing::internal::CaptureStdout();
  process_add_shutdown(count_teardown);
  platform_shutdown();
  platform_shutdown();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "teardown 1\n");
}

TEST_F(process, AlertsAreKeptInTheUserDirectory) {
  testing::internal::CaptureStdout();
  // An alert goes to two places, standard output and messages.log in the user directory, with the
  // same bytes in both.
  console_alert("ERROR:  No mouse driver loaded.\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR:  No mouse driver loaded.\n");
  EXPECT_EQ(platform_test::read_bytes(user + "/messages.log"), "ERROR:  No mouse driver loaded.\n");
}

}  // namespace

namespace {

TEST_F(process, TheLayersOptionsLeaveTheCommandLineAndUnknownOnesStopTheProgram) {
  // The fixture has already started the layer, so it is shut down to let platform_init start it
  // from these options.
  platform_shutdown();
  std::string data_arg = "--data=" + data, user_arg = "--user=" + user;
  const std::string script = user + "/input.txt";
  platform_test::write_bytes(script, "wait 10\n");
  std::string script_arg = "--script=" + script;
  // The game's own "3" stands between the layer's options, so the test also shows that the
  // remaining arguments close up: it ends as argv[1].
  std::vector<std::string> args = {"wargame",  "--headless", data_arg, "3",        script_arg,
                                   "--seed=5", user_arg,     "--mute", "--scale=fit"};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change after this loop.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(args.size());
  ASSERT_TRUE(platform_init(argc, argv.data(), nullptr));
  EXPECT_EQ(argc, 2);  // "exactly one argument" counts only the game's own
  EXPECT_STREQ(argv[1], "3");
  EXPECT_TRUE(platform_is_headless());
  const platform_config& c = platform_settings();
  EXPECT_EQ(c.data_dir, data);
  EXPECT_EQ(c.user_dir, user);
  // No option names this directory; it follows from the data directory.
  EXPECT_EQ(c.sounds_dir, data + "/sounds");
  // The word "fit" is stored as -1, while a scale of 0 is refused in the list below.
  EXPECT_EQ(c.scale, -1);
  EXPECT_TRUE(c.mute);
  EXPECT_EQ(clock_seed_value(), 5u);

  // Each of these ends the process inside platform_init, so each needs a child of its own.
  for (const char* bad : {"--colour=blue", "--seed=x", "--scale=0", "--idle-limit=", "-x"}) {
    SCOPED_TRACE(bad);
    child_result r = run_child([&] {
      std::string a0 = "wargame", a1 = bad;
      char* v[] = {a0.data(), a1.data(), nullptr};
      int n = 2;
      platform_init(n, v, nullptr);
    });
    EXPECT_EQ(r.status, 255);
  }
}

// What a newcomer types first: the options list, the intro's number, a headless run.
TEST_F(process, HelpNumbersAndAHeadlessRunWithoutItsScript) {
  platform_shutdown();
  struct option_case {
    std::vector<std::string> args;
    int status;       // of the child: 99 when platform_init returned
    bool started;     // platform_init returned true (it says why when not)
    int argc;         // arguments left for the game
    const char* out;  // in standard output
  } cases[] = {
      {{"--help"}, 0, false, 0, "--scale=N|fit"},
      {{"-h"}, 0, false, 0, "--headless"},
      {{"3", "-h"}, 0, false, 0, "--help, -h"},
      {{"3"}, 99, true, 2, ""},
      {{"-1"}, 99, true, 2, ""},
      {{"--headless"}, 99, false, 1, ""},
  };
  // A child whose body returns ends with 99, which tells a return from platform_init apart from an
  // exit inside it. "-1" is passed on to the game as a number, unlike "-x" above, and argc 2 is
  // the program name plus that argument.
  for (const option_case& c : cases) {
    SCOPED_TRACE(c.args.front());
    child_result r = run_child([&] {
      std::vector<std::string> args = {"wargame", "--data=" + data, "--user=" + user};
      args.insert(args.end(), c.args.begin(), c.args.end());
      // The others run headless too, with their script.
      if (c.args.front() != "--headless") {
        platform_test::write_bytes(user + "/input.txt", "wait 10\n");
        args.push_back("--headless");
        args.push_back("--script=" + user + "/input.txt");
      }
      std::vector<char*> v;
      for (std::string& a : args) v.push_back(a.data());
      v.push_back(nullptr);
      int n = static_cast<int>(args.size());
      const bool ok = platform_init(n, v.data(), nullptr);
      std::printf("started %d argc %d\n", ok ? 1 : 0, n);
    });
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.output.find(c.out), std::string::npos) << r.output;
    // The help cases end before the "started" line is printed, so there is nothing more to check
    // for them.
    if (c.status == 99) {
      EXPECT_NE(r.output.find(c.started ? "started 1" : "started 0"), std::string::npos);
      EXPECT_NE(r.output.find("argc " + std::to_string(c.argc)), std::string::npos) << r.output;
    }
  }
}

int terminations = 0;
void note_termination() { std::printf("teardown after %d\n", ++terminations); }

TEST_F(process, ATerminationSignalEndsThroughTheTeardownWithStatusZero) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    child_result r = run_child([&] {
      process_add_shutdown(note_termination);
      // raise returns to the child, since the signal is only noted at this point. The teardown
      // runs during the wait that follows, and "not ended" must never be printed.
      std::raise(sig);
      clock_wait_ms(100);  // the next service point takes it
      std::printf("not ended\n");
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "teardown after 1\n");
  }
}

}  // namespace
