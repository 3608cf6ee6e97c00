// The headless backend's test services: injected input, the virtual clock, audio events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

bool headless_load_script(const char* text);  // false on a syntax error
void headless_push_key(int ascii, int scan);
void headless_move_mouse(int x, int y);
void headless_set_button(int button, bool down);  // down counts one press
void headless_request_close();
void headless_advance_ms(std::int64_t ms);  // runs the service points of that time
std::int64_t headless_now_ms();
void headless_set_idle_hook(void (*hook)());  // called by platform_idle when the script is done
void headless_set_free_space(std::int64_t bytes);  // -2: the real value
void headless_set_mouse_present(bool present);
void headless_set_audio_present(bool present);
struct audio_event {
  std::int64_t time_ms;
  int kind;              // 1 sample start, 2 sample stop, 3 sample end, 4 tone
  std::string label;     // sample label
  int value_a, value_b;  // start: handle, bytes; stop/end: handle; tone: hz, ms
};
const std::vector<audio_event>& headless_audio_events();
void headless_clear_audio_events();

// Simulates a long computation: the virtual clock moves on without any service point.
void headless_stall_ms(std::int64_t ms);
// Simulates a full disk: writes fail once this many bytes were written (-1: no limit).
void headless_set_write_limit(std::int64_t bytes);

}  // namespace platform
