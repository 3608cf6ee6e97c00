// A watched unattended game: the headless rules over a desktop backend's window. The game
// reads the same clock, seed and devices as headless, each wait is also waited for real, and
// the host's input ends the run instead of reaching the game.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/headless_fixture.h"
#include "platform/input.h"
#include "platform/internal.h"
#include "platform/sound.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace {

using namespace platform;
using platform_test::child_result;
using platform_test::run_child;

// A desktop backend whose real clock moves only by the waits asked of it (and by the test).
struct fake_desktop {
  // Time is in microseconds. The state is static because the backend table holds plain functions,
  // which have no object to work on.
  static inline std::int64_t real_us = 0;
  // Kept apart from real_us, which a test can also push forward by hand: this sum grows only
  // through waits.
  static inline std::int64_t waited_us = 0;
  static inline int presents = 0;
  static inline int warps = 0;
  static inline std::deque<host_event> events;

  static bool open(const platform_config&) { return true; }
  static void present(const std::uint32_t*, int, int) { ++presents; }
  static int poll(host_event* out, int capacity) {
    int n = 0;
    // Hands over at most capacity events, oldest first, and leaves the rest queued for the next
    // poll.
    while (n < capacity && !events.empty()) {
      out[n++] = events.front();
      events.pop_front();
    }
    return n;
  }
  static std::int64_t now() { return real_us; }
  static void wait_until(std::int64_t deadline) {
    // A deadline already reached neither turns the clock back nor counts as waiting.
    if (deadline <= real_us) return;
    waited_us += deadline - real_us;
    real_us = deadline;
  }
  // Differs from the seed of 1 that a headless run reads, so a seed taken from the day clock would
  // show up.
  static std::uint32_t day_ticks() { return 12345; }
  static void warp(int, int) { ++warps; }

  static void reset() {
    real_us = 1000000;
    waited_us = 0;
    presents = 0;
    warps = 0;
    events.clear();
  }
};

backend fake_table() {
  // Value-initialised, so the entries not assigned below hold their defaults instead of
  // indeterminate values.
  backend b{};
  b.name = "fake";
  b.open = fake_desktop::open;
  b.present = fake_desktop::present;
  b.poll_events = fake_desktop::poll;
  b.now_us = fake_desktop::now;
  b.wait_until_us = fake_desktop::wait_until;
  b.day_ticks = fake_desktop::day_ticks;
  b.warp_pointer = fake_desktop::warp;
  return b;
}
const backend fake = fake_table();

int ticks = 0;
void count_tick() { ++ticks; }

// What a small game reads from the machine: clocks, the seed, devices, input and timer ticks.
std::vector<long long> readings() {
  std::vector<long long> seen;
  // Starts the tick count afresh, because readings is called several times in one test and its
  // results are compared.
  ticks = 0;
  video_set_mode(video_mode::game_16);
  seen.push_back(mouse_init());
  mouse_set_visible(true);
  mouse_warp(600, 10);
  seen.push_back(sound_open(0) ? 1 : 0);
  seen.push_back(clock_seed_value());
  timer_add(40, count_tick);
  for (int round = 0; round < 4; ++round) {
    int a = 0, s = 0, x = 0, y = 0;
    for (int i = 0; i < 30; ++i) key_poll(a, s);
    // The clock is recorded after the polls as well as after the idle calls and waits, so a
    // difference in the virtual time any of these take shows up in the comparison.
    seen.insert(seen.end(), {a, s, clock_ms()});
    for (int i = 0; i < 5; ++i) platform_idle();
    seen.insert(seen.end(), {mouse_take_presses(1, x, y), mouse_state(x, y), x, y, clock_ms()});
    video_set_colour(round + 1);
    video_fill_circle(100 + 50 * round, 100, 20);
    clock_wait_ms(1500);
    clock_wait_day_ticks(25);
    seen.insert(seen.end(), {clock_ms(), static_cast<long long>(clock_day_ticks()), ticks});
  }
  return seen;
}

class watch : public platform_test::headless {
 protected:
  // The platform started by the fixture is shut down before the fake is reset, so nothing of that
  // shutdown is counted. A failed ASSERT here returns from this helper only and the calling test
  // goes on.
  void start_watch(platform_config c) {
    platform_shutdown();
    fake_desktop::reset();
    c.headless = false;
    c.unattended = true;
    c.watch = true;
    ASSERT_TRUE(platform_init_with(c, core::watch_backend(&fake)));
  }
};

TEST_F(watch, TheGameReadsWhatAHeadlessRunReadsWhileItsWaitsTakeRealTime) {
  const std::vector<long long> headless_run = readings();
  // Must be read before start_watch, which shuts down the platform whose clock this is.
  const std::int64_t virtual_ms = clock_ms();

  start_watch(config());
  EXPECT_TRUE(platform_is_headless());  // the headless rules hold
  const std::vector<long long> watched = readings();
  EXPECT_EQ(watched, headless_run);
  // Index 2 is the seed: the results of mouse_init and sound_open come before it.
  EXPECT_EQ(watched[2], 1) << "the seed of a headless run, not the day clock";
  EXPECT_EQ(fake_desktop::warps, 0) << "the person's pointer is not moved";
  EXPECT_GT(fake_desktop::presents, 0);
  // Real time kept pace with the virtual clock (waits under a millisecond are gathered up).
  EXPECT_LE(fake_desktop::waited_us, virtual_ms * 1000 + 1000);
  EXPECT_GE(fake_desktop::waited_us, virtual_ms * 1000 - 1000);

  // A watch speed shortens the real waits only; a long computation does not cut the next
  // wait short.
  platform_config fast = config();
  fast.watch_speed = 10;
  start_watch(fast);
  EXPECT_EQ(readings(), headless_run);
  // At speed 10 each virtual millisecond costs 100 real microseconds instead of 1000. The margin
  // of 1000 allows for a remainder below one millisecond.
  EXPECT_LE(fake_desktop::waited_us, virtual_ms * 100 + 1000);
  EXPECT_GE(fake_desktop::waited_us, virtual_ms * 100 - 1000);
  // Plays a computation of three real seconds in which no wait was asked for.
  fake_desktop::real_us += 3000000;
  const std::int64_t before = fake_desktop::waited_us;
  clock_wait_ms(1000);
  // 1000 virtual ms at speed 10 are 100000 real microseconds, less the one millisecond of
  // tolerance. Setting the three seconds off against this wait would leave next to nothing.
  EXPECT_GE(fake_desktop::waited_us - before, 99000);
}

TEST_F(watch, TheHostsInputNeverReachesTheGameAndAKeyAClickOrACloseEndsIt) {
  start_watch(config());
  video_set_mode(video_mode::game_16);
  mouse_init();
  int x0 = 0, y0 = 0;
  mouse_state(x0, y0);
  // Host events that must not end the run. They still have to be taken from the queue, while the
  // mouse and keyboard seen by the game stay as they were.
  fake_desktop::events = {{host_event_kind::pointer_move, 5, 5, 0},
                          {host_event_kind::button_up, 5, 5, 1},
                          {host_event_kind::focus_lost, 0, 0, 0},
                          {host_event_kind::expose, 0, 0, 0}};
  platform_service();
  EXPECT_TRUE(fake_desktop::events.empty());
  int x = 0, y = 0, a = 0, s = 0;
  EXPECT_EQ(mouse_state(x, y), 0);
  EXPECT_EQ(x, x0);
  EXPECT_EQ(y, y0);
  EXPECT_FALSE(key_poll(a, s));

  static const host_event enders[] = {{host_event_kind::key, 'q', 0, 0},
                                      {host_event_kind::key, 27, 0, 0},
                                      {host_event_kind::button_down, 5, 5, 1},
                                      {host_event_kind::button_down, 5, 5, 2},
                                      {host_event_kind::close_request, 0, 0, 0}};
  for (const host_event& e : enders) {
    SCOPED_TRACE(static_cast<int>(e.kind));
    // Each event gets a child process of its own, because ending the run ends the process and
    // would take the test program with it.
    const child_result r = run_child([&] {
      process_add_shutdown([] { std::printf("teardown\n"); });
      fake_desktop::events = {e};
      // The event is queued before the wait, so the wait has to notice it and must not return.
      clock_wait_ms(100);
      std::printf("not ended\n");
    });
    EXPECT_EQ(r.status, 0);
    // The exact match requires that the shutdown step ran once and that the line after the wait
    // was not reached.
    EXPECT_EQ(r.output, "teardown\n");
  }
}

TEST_F(watch, AWatchedRunsRecordingReplaysHeadless) {
  platform_config c = config();
  c.record_path = root + "/watched.log";
  start_watch(c);
  const std::vector<long long> watched = readings();
  // The recorded run is closed before its log is read and replayed.
  platform_shutdown();
  // rfind with position 0 tests for a prefix. The header names the run headless although it was
  // watched, in keeping with its replay under headless rules.
  EXPECT_EQ(platform_test::read_bytes(root + "/watched.log").rfind("record 1 headless\n", 0), 0u);

  platform_config r = config();
  r.replay_path = root + "/watched.log";
  restart(r);
  EXPECT_EQ(readings(), watched);
}

// --watch belongs to an unattended game and shows it in the desktop backend's window.
TEST_F(watch, TheOptionNeedsAnUnattendedGameAndTakesTheDesktopsWindow) {
  platform_shutdown();
  struct option_case {
    std::vector<std::string> args;
    int status;  // of the child: 99 when platform_init returned
    const char* out;
  } cases[] = {
      {{"--unattended", "--watch"}, 99, "started 1 watch headless-rules"},
      {{"--unattended", "--watch", "--watch-speed=50"}, 99, "headless-rules speed 50"},
      {{"--watch"}, 99, "started 0"},
      {{"--unattended", "--watch", "--script=x.txt"}, 99, "started 0"},
      {{"--unattended", "--watch-speed=0"}, 255, ""},
  };
  for (const option_case& c : cases) {
    SCOPED_TRACE(c.args.back());
    child_result r = run_child([&] {
      std::vector<std::string> args = {"wargame", "--data=" + data, "--user=" + user};
      args.insert(args.end(), c.args.begin(), c.args.end());
      // The pointers refer into the strings of args, so args must not change once this list is
      // built. The closing null is not part of the count n.
      std::vector<char*> v;
      for (std::string& a : args) v.push_back(a.data());
      v.push_back(nullptr);
      int n = static_cast<int>(args.size());
      fake_desktop::reset();
      const bool ok = platform_init(n, v.data(), &fake);
      // The name is printed only when the active backend is not the fake itself, which shows that
      // the watch backend was put in front of it.
      std::printf("started %d %s %s speed %d\n", ok ? 1 : 0,
                  ok && core::active() != &fake ? core::active()->name : "-",
                  ok && platform_is_headless() ? "headless-rules" : "-",
                  platform_settings().watch_speed);
    });
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.output.find(c.out), std::string::npos) << r.output;
  }
}

}  // namespace
