// Record and replay: a scripted headless run written down, then served back from its log.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/headless_fixture.h"
#include "platform/input.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace {

using namespace platform;
using platform_test::read_bytes;
using platform_test::write_bytes;

// Runs one scripted session while it is logged, reruns the same routine from that log, and
// compares the returned readings and the captured pictures. Both runs go through play, so a
// difference between them comes from what the platform served and not from the caller. The log
// text is then used again with its first event line left out, which must end the process, and a
// junk log must make initialisation fail.
class record : public platform_test::headless {};

// A small game: everything it reads goes into the returned list.
std::vector<long long> play(const std::string& capture) {
  std::vector<long long> seen;
  video_set_mode(video_mode::game_16);
  mouse_init();
  mouse_set_visible(true);
  // The seed goes in first, which is why the test can look for 77 at index 0.
  seen.push_back(clock_seed_value());
  for (int round = 0; round < 3; ++round) {
    int a = 0, s = 0, x = 0, y = 0;
    key_wait(a, s);
    // Clock readings are kept beside the input, so a replay with the right keys at the wrong times
    // still fails.
    seen.insert(seen.end(), {a, s, clock_ms()});
    while (mouse_take_presses(1, x, y) == 0) platform_idle();
    seen.insert(seen.end(), {x, y, clock_ms(), clock_day_ticks()});
    video_set_colour(a);
    video_fill_circle(x, y, 10 + round);
    clock_wait_ms(250);
  }
  video_capture_png(capture.c_str());
  return seen;
}

TEST_F(record, AReplayGivesTheSameReadingsAndTheSameScreen) {
  write_bytes(root + "/script.txt",
              "wait 100\nkey a\nclick 1 100 120\nwait 900\nkey 0 59\nmove 300 200\nwait 30\n"
              "press 1\nrelease 1\nkeys z\nclick 1 630 470\n");
  platform_config c = config();
  c.script_path = root + "/script.txt";
  c.record_path = root + "/run.log";
  c.seed_given = true;
  c.seed = 77;
  restart(c);
  std::vector<long long> recorded = play(root + "/recorded.png");
  // The run is ended before its log is read back from disk.
  platform_shutdown();

  std::string log = read_bytes(root + "/run.log");
  EXPECT_EQ(log.rfind("record 1 headless\n", 0), 0u);
  EXPECT_NE(log.find("s 77\n"), std::string::npos);

  // This configuration names no script and no seed, so the keys, clicks and 77 can only come from
  // the log.
  platform_config r = config();
  r.replay_path = root + "/run.log";
  restart(r);
  EXPECT_TRUE(platform_is_headless());
  std::vector<long long> replayed = play(root + "/replayed.png");
  EXPECT_EQ(recorded, replayed);
  EXPECT_EQ(recorded[0], 77);
  // Compared inside EXPECT_TRUE so that a mismatch does not print two binary files.
  EXPECT_TRUE(read_bytes(root + "/recorded.png") == read_bytes(root + "/replayed.png"));
  platform_shutdown();

  // One event less: the replay stops where the run first reads something else.
  std::istringstream lines(log);
  std::string line, cut;
  bool removed = false;
  while (std::getline(lines, line)) {
    if (!removed && line.rfind("e ", 0) == 0) {
      removed = true;
      continue;
    }
    cut += line + "\n";
  }
  ASSERT_TRUE(removed);
  write_bytes(root + "/cut.log", cut);
  r.replay_path = root + "/cut.log";
  // A diverged replay ends the whole process with status 4, so it runs in a child and the test
  // itself survives.
  platform_test::child_result child = platform_test::run_child([&] {
    platform_init_with(r, headless_backend());
    play(root + "/never.png");
  });
  EXPECT_EQ(child.status, 4);
  EXPECT_NE(child.output.find("replay diverged at reading "), std::string::npos) << child.output;

  write_bytes(root + "/bad.log", "something else\n");
  r.replay_path = root + "/bad.log";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(platform_init_with(r, headless_backend()));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("damaged"), std::string::npos);
}

}  // namespace
