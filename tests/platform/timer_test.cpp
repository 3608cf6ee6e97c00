// The virtual clock, waits and the timer service: routines at their rates, never in bursts.
#include "platform/timer.h"

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/headless_fixture.h"
#include "platform/video.h"

namespace {

using namespace platform;

// Moves the headless clock by waits, idles and stalls, and counts how often the registered
// routines were called. Time passes only through such calls, so the exact counts and durations can
// be compared. The counters are shared by the whole file, so each check clears them before it
// starts.
class timers : public platform_test::headless {};

int ticks_40 = 0;
int ticks_60 = 0;
void count_40() { ++ticks_40; }
void count_60() { ++ticks_60; }

TEST_F(timers, ARoutineRunsAtItsRateInsideWaitsAndIdles) {
  ticks_40 = 0;
  int id = timer_add(40, count_40);
  ASSERT_GE(id, 1);
  clock_wait_ms(1000);
  EXPECT_EQ(ticks_40, 40);
  EXPECT_EQ(clock_ms(), 1000);

  ticks_40 = 0;
  std::int64_t before = clock_ms();
  // Each idle moves the clock by 25 ms, exactly one period at 40 a second.
  for (int i = 0; i < 10; ++i) platform_idle();
  EXPECT_EQ(ticks_40, 10);
  EXPECT_EQ(clock_ms() - before, 250);

  ticks_40 = 0;
  for (int i = 0; i < 100; ++i) platform_service();  // services read no virtual time
  EXPECT_EQ(ticks_40, 0);
}

TEST_F(timers, ABacklogIsDroppedAndEachRoutineKeepsItsOwnRate) {
  ticks_40 = ticks_60 = 0;
  int a = timer_add(40, count_40);
  int b = timer_add(60, count_60);
  ASSERT_NE(a, b);
  headless_stall_ms(500);  // a long computation without service points
  platform_service();
  // 500 ms hold 20 periods of one routine and 30 of the other, yet each runs once.
  EXPECT_EQ(ticks_40, 1);
  EXPECT_EQ(ticks_60, 1);
  platform_service();
  EXPECT_EQ(ticks_40, 1);  // never twice for one late period
  ticks_40 = ticks_60 = 0;
  clock_wait_ms(1000);
  EXPECT_EQ(ticks_40, 40);
  EXPECT_EQ(ticks_60, 60);
  timer_remove(a);
  timer_remove(99);
  ticks_40 = ticks_60 = 0;
  clock_wait_ms(100);
  EXPECT_EQ(ticks_40, 0);
  // 100 ms at 60 a second are six periods; the removed routine stays silent, and the unknown id 99
  // disturbs nothing.
  EXPECT_EQ(ticks_60, 6);
}

TEST_F(timers, TheTimerTableHoldsEightRoutines) {
  for (int i = 0; i < 8; ++i) EXPECT_EQ(timer_add(10, count_40), i + 1);
  EXPECT_EQ(timer_add(10, count_40), 0);
  EXPECT_EQ(timer_add(0, count_60), 0);
  timer_remove(3);
  // The freed place is filled again, so an id may later name another routine.
  EXPECT_EQ(timer_add(10, count_60), 3);
}

TEST_F(timers, DayTickWaitsLastTheirCountAt18Point2065AndWaitsPresentFirst) {
  struct day_case {
    // The wait is ticks * 1000 / 18.2065 rounded to the nearest ms: 30 ticks are 1647.76, so 1648.
    int ticks;
    std::int64_t ms;
  } cases[] = {{30, 1648}, {25, 1373}, {60, 3296}, {190, 10436}};
  for (const day_case& c : cases) {
    SCOPED_TRACE(c.ticks);
    std::int64_t before = clock_ms();
    clock_wait_day_ticks(c.ticks);
    EXPECT_EQ(clock_ms() - before, c.ms);
  }
  std::int64_t before = clock_ms();
  std::uint64_t services = platform_statistics().full_services;
  clock_wait_ms(0);
  EXPECT_EQ(clock_ms(), before);
  // A wait of zero still does one full service, though the clock stands still.
  EXPECT_EQ(platform_statistics().full_services, services + 1);

  video_set_mode(video_mode::game_16);
  video_fill_rect(0, 0, 10, 10);
  std::uint64_t presents = platform_statistics().presents;
  clock_wait_ms(1);
  EXPECT_EQ(platform_statistics().presents, presents + 1);
}

TEST_F(timers, TheSeedIsOneHeadlessUnlessGiven) {
  EXPECT_EQ(clock_seed_value(), 1u);
  EXPECT_EQ(clock_day_ticks(), 1u);
  platform_config c = config();
  c.seed_given = true;
  c.seed = 1234;
  restart(c);
  EXPECT_EQ(clock_seed_value(), 1234u);
  clock_wait_ms(1000);
  // The day count starts at the seed, and 1000 ms add 18.2 ticks, of which the 18 whole ones
  // count.
  EXPECT_EQ(clock_day_ticks(), 1234u + 18u);
}

}  // namespace
