// The table a backend fills: it presents composed frames and reports input, time and audio.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace platform {

enum class host_event_kind : int {
  key = 1,
  pointer_move = 2,
  button_down = 3,
  button_up = 4,
  focus_lost = 5,
  close_request = 6,
  expose = 7
};

struct host_event {
  host_event_kind kind;
  int a;  // key: character; pointer/button: x (screen pixels of the mode)
  int b;  // key: scan code; pointer/button: y
  int c;  // button: 1 left, 2 right
};

using audio_fill_routine = void (*)(std::int16_t* out, int frames, int channels);

struct backend {
  const char* name;  // "sdl", "headless", "replay"
  bool (*open)(const platform_config& config);
  void (*close)();
  void (*set_display)(int width, int height);                         // 0, 0: text mode (black)
  void (*present)(const std::uint32_t* argb, int width, int height);  // composed frame
  int (*poll_events)(host_event* out, int capacity);                  // already translated
  std::int64_t (*now_us)();                                           // monotonic microseconds
  void (*wait_until_us)(std::int64_t deadline_us);  // may return early on host input
  std::uint32_t (*day_ticks)();                     // 18.2065 Hz since local midnight
  bool (*audio_start)(int* rate_hz, int* channels, audio_fill_routine fill);
  void (*audio_lock)();
  void (*audio_unlock)();
  void (*audio_stop)();
  void (*warp_pointer)(int x, int y);    // screen pixels of the mode
  void (*show_alert)(const char* text);  // message box, may do nothing
  // The per-user folder for the default user directory; null or "" when the host has none.
  const char* (*preference_dir)();
  // Optional: the changed part of the frame written straight into the backend's own buffer
  // (a streaming texture, a window surface's shadow), saving a copy: begin gives the place of
  // the area's upper-left pixel and the row stride in pixels, end shows the area.
  std::uint32_t* (*frame_begin)(int x, int y, int w, int h, int* stride);
  void (*frame_end)(int x, int y, int w, int h);
};

const backend* headless_backend();  // in platform

}  // namespace platform
