// Clocks, waits and the timer service; routines run on the main thread at service points.
#include "platform/timer.h"

#include <array>
#include <cmath>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

namespace {

constexpr int max_timers = 8;
// The longest sleep between two service points within a wait.
constexpr std::int64_t wait_slice_us = 5000;
constexpr double day_ticks_per_second = 18.2065;

struct timer_slot {
  timer_routine routine;
  int rate_hz;
  std::int64_t base_us;  // due times are base + k x 1,000,000 / rate, so no drift builds up
  // Number of the next due period, counted from base_us; a new timer starts at 1.
  std::int64_t k;
};

std::array<timer_slot, max_timers> timers{};
std::int64_t clock_origin_us = 0;
// Also the answer of now_us when there is no backend clock to read.
std::int64_t last_now_us = 0;
bool running_timers = false;
std::uint32_t run_seed = 1;  // a given seed, or the headless 1; else the day clock decides
bool run_seed_known = false;

// At 60 Hz from base 0 the due times are 16666, 33333 and 50000. An empty slot has rate 0, so
// callers test the routine before dividing here.
std::int64_t due_of(const timer_slot& t) { return t.base_us + t.k * 1000000 / t.rate_hz; }

}  // namespace

namespace core {

std::int64_t now_us() {
  const backend* b = active();
  if (!b || !b->now_us) return last_now_us;
  std::int64_t t = b->now_us() - clock_origin_us;
  if (t < last_now_us) t = last_now_us;  // never goes back
  last_now_us = t;
  return t;
}

std::int64_t last_reading_us() { return last_now_us; }

void timer_reset() {
  timers = {};
  running_timers = false;
  // Without this, the rule that time never goes back would hold the new clock at the old run's
  // last reading.
  last_now_us = 0;
  const backend* b = active();
  clock_origin_us = b && b->now_us ? b->now_us() : 0;
}

void seed_reset() {
  const platform_config& c = platform_settings();
  run_seed_known = c.seed_given || headless_active();
  run_seed = c.seed_given ? c.seed : 1;
  run_seed_known = seed_reading(run_seed_known, run_seed);
}

void wait_until(std::int64_t deadline_us) {
  const backend* b = active();
  if (!b || !b->wait_until_us) return;
  // Deadlines are relative to clock_origin_us; the backend expects its own clock.
  b->wait_until_us(deadline_us + clock_origin_us);
}

void run_timers(std::int64_t now) {
  if (running_timers) return;  // a routine that waits does not run the routines again
  running_timers = true;
  for (std::size_t i = 0; i < timers.size(); ++i) {
    timer_slot& t = timers[i];
    if (!t.routine || now < due_of(t)) continue;
    // The routine is copied and the slot advanced before the call, so a routine may remove or
    // replace its own timer.
    timer_routine r = t.routine;
    ++t.k;
    // At 100 Hz from base 0 with now = 35000, the first due time is 10000 and the next, 20000, has
    // passed too. The routine runs once and is next due at 45000.
    if (now >= due_of(t)) {  // more than one period behind: drop the backlog
      t.base_us = now;
      t.k = 1;
    }
    count_timer_call();
    r();
  }
  running_timers = false;
}

std::int64_t next_timer_due_us() {
  std::int64_t best = -1;
  for (const timer_slot& t : timers) {
    if (!t.routine) continue;
    std::int64_t d = due_of(t);
    if (best < 0 || d < best) best = d;
  }
  return best;
}

}  // namespace core

std::int64_t clock_ms() { return core::now_us() / 1000; }

void clock_wait_ms(int ms) {
  if (!core::active()) return;
  // Shows what has been drawn so far before the wait begins.
  core::present_changed_now();
  if (ms <= 0) {
    core::service_point();
    return;
  }
  // Widened before multiplying, as the product leaves the int range above about 2,147 seconds in
  // milliseconds.
  std::int64_t end = core::now_us() + static_cast<std::int64_t>(ms) * 1000;
  for (;;) {
    std::int64_t now = core::now_us();
    if (now >= end) break;
    std::int64_t until = now + wait_slice_us;
    if (until > end) until = end;
    std::int64_t due = core::next_timer_due_us();
    // Wakes early for a timer. One already due is left to the service point, since its time would
    // make a deadline in the past.
    if (due > now && due < until) until = due;
    core::wait_until(until);
    core::service_point();
  }
}

std::uint32_t clock_day_ticks() {
  const backend* b = core::active();
  if (b && !core::headless_active() && b->day_ticks) return b->day_ticks();
  std::uint32_t seed = run_seed_known ? run_seed : 1;
  // Ticks follow the run's own clock here: 10 seconds add 182 to the seed.
  auto elapsed =
      static_cast<std::uint32_t>(static_cast<double>(core::now_us()) * day_ticks_per_second / 1e6);
  return seed + elapsed;
}

void clock_wait_day_ticks(int ticks) {
  if (ticks <= 0) {
    clock_wait_ms(0);
    return;
  }
  // 18 ticks become 988.66 ms, rounded to 989.
  clock_wait_ms(static_cast<int>(std::llround(ticks * 1000.0 / day_ticks_per_second)));
}

std::uint32_t clock_seed_value() {
  if (!core::active()) {
    const platform_config& c = platform_settings();
    return c.seed_given ? c.seed : 1;
  }
  return run_seed_known ? run_seed : clock_day_ticks();
}

int timer_add(int rate_hz, timer_routine routine) {
  if (!routine || rate_hz < 1 || rate_hz > 1000) return 0;
  for (std::size_t i = 0; i < timers.size(); ++i) {
    if (timers[i].routine) continue;
    // The first call comes one full period from now, not at once.
    timers[i] = {routine, rate_hz, core::now_us(), 1};
    return static_cast<int>(i) + 1;
  }
  return 0;
}

void timer_remove(int id) {
  if (id < 1 || id > max_timers) return;
  timers[static_cast<std::size_t>(id - 1)] = {};
}

}  // namespace platform
