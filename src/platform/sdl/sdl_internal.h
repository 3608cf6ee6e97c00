// Pieces of the SDL backend that tests drive with synthetic events: key and event translation
// and the mapping between window points and screen pixels.
#pragma once

#include <SDL.h>

#include "platform/backend.h"

namespace platform::sdl {

// Where the 640 x 480 picture lies in the renderer's output, and the scale of the window
// points to output pixels (high-density displays).
struct view {
  int output_w, output_h;  // renderer output, pixels
  int window_w, window_h;  // window, points
  int mode_w, mode_h;      // screen of the mode (640 x 480, 320 x 400)
  int scale;               // 0 automatic (integer), -1 fit, N forced
};

SDL_Rect picture_rect(const view& v);

// True when SDL fell back to a video driver that shows nothing (dummy, offscreen) without
// being asked for it by name in SDL_VIDEODRIVER (`asked`, null when unset).
bool invisible_fallback(const char* driver, const char* asked);
// The window size at start for a scale setting (0 automatic, -1 fit) on a usable screen area:
// automatic is the largest integer scale of 640 x 480 that fits, fit the largest 4:3 size.
void start_window_size(int scale, int usable_w, int usable_h, int& width, int& height);
void window_to_screen(const view& v, int wx, int wy, int& x, int& y, bool& on_picture);
void screen_to_window(const view& v, int x, int y, int& wx, int& wy);

// Translates one SDL event into host events; returns how many were written (at most 2).
// Sets `toggle_fullscreen` for Alt+Enter, which is not delivered.
int translate_event(const SDL_Event& e, const view& v, host_event* out, bool& toggle_fullscreen);

}  // namespace platform::sdl
