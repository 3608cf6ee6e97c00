// Clocks, waits and the timer service that calls the game's routines at their rates.
#pragma once

#include <cstdint>

namespace platform {

std::int64_t clock_ms();  // monotonic; headless: virtual
void clock_wait_ms(int ms);
std::uint32_t clock_day_ticks();  // 18.2065 Hz since local midnight
void clock_wait_day_ticks(int ticks);
std::uint32_t clock_seed_value();
using timer_routine = void (*)();
int timer_add(int rate_hz, timer_routine routine);  // an id 1..8, 0 on failure
void timer_remove(int id);

}  // namespace platform
