// Shared internals of the platform layer: the active backend, the service point, the parts
// of each service that the others call. Not for code outside src/platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/backend.h"

namespace platform::core {

const backend* active();  // the backend in use, null before platform_init
bool headless_active();   // the headless (or replay) backend is in use

// Clock (timer.cpp).
std::int64_t now_us();  // microseconds since platform_init
std::int64_t last_reading_us();  // what now_us returned last, without a new reading
void timer_reset();     // forget every routine (start-up and teardown)
void seed_reset();      // start-up: the seed of the run
void run_timers(std::int64_t now);
std::int64_t next_timer_due_us();           // -1 when no routine is registered
void wait_until(std::int64_t deadline_us);  // backend wait in the layer's time base

// Service point (platform.cpp).
void service_point();        // host events, timers, presentation when due
void present_changed_now();  // presents a changed frame whatever the 16 ms rule says
void idle_wait();            // the waiting half of platform_idle
void note_input_query();     // headless: input queries move the virtual clock on
void count_poll();
void count_timer_call();

// Input (input.cpp).
void input_take_event(const host_event& event);
void input_reset_for_mode();  // pointer hidden, press counts and held buttons cleared
void input_reset_all();       // start-up and teardown: the keyboard queue as well
int input_key_count();
bool input_presses_pending(int button);

// Video (video.cpp).
void video_reset_all();  // start-up: text mode, pages cleared, default palette
// A part of the 640 x 480 frame: upper-left corner and size.
struct frame_area {
  int x, y, w, h;
};
bool frame_changed();
void mark_frame_changed();    // the whole frame (a new window, an expose)
void mark_pointer_changed();  // where the pointer was drawn and where it stands now
// The part of the frame that changed since the last composition (0 x 0 when nothing did).
frame_area changed_area();
// 640 x 480, page 0 through the palette, then the pointer; `stride` in pixels (0: 640).
void compose_frame(std::uint32_t* argb, int stride = 0);
// Only the area `a` of that frame, into `out` whose first pixel is the area's upper-left
// corner; the rest of a frame composed earlier stays as it is.
void compose_area(std::uint32_t* out, int stride, frame_area a);
int display_width();  // of the current mode, 0 in text mode
int display_height();
bool pointer_shown(int& x, int& y);  // the software pointer is drawn at (x, y)
void draw_point(int x, int y);       // current colour, clipped; finish with finish_drawing()
void finish_drawing();
std::uint8_t* page_pixels(int page);                   // 640 x 480, null for a bad page
bool drawing_enabled();                                // false in text mode
void touch_page(int page);                             // page 0 written: the frame changed
void touch_area(int page, int x1, int y1, int x2, int y2);  // that part of page 0 written
std::uint8_t stored_colour(int colour);                // reduced to 4 bits in the game mode
void clip_bounds(int& x1, int& y1, int& x2, int& y2);  // the clip region, inclusive
// Writes a rectangle of pixels to the active page at (x, y) upper-left, clipped. Value
// `transparent` (or -1 for none) leaves the page.
void put_block(int x, int y, const std::uint8_t* pixels, int width, int height, int stride,
               int transparent);

// Sound (sound.cpp).
void sound_reset_all();                // start-up: opens the device unless muted
void sound_teardown();                 // every way out: stops and closes audio
void sound_service(std::int64_t now);  // notes the end of the playing sample
// The mixer, reachable for tests: the output format, and one fill of the output buffer.
void mixer_configure(int rate_hz, int channels);
void mixer_fill(std::int16_t* out, int frames, int channels);

// Headless (headless.cpp).
void headless_reset();                          // start-up of the headless backend
void headless_script_step();                    // applies the next script line when it may
void headless_check_idle_limit();               // ends the run when the script stalled too long
void headless_note_idle_wait(std::int64_t us);  // virtual time spent waiting for input
bool headless_idle_hook_run();  // calls the idle hook when the script is done; true if run
std::int64_t headless_idle_deadline_us(std::int64_t fallback);  // earlier end of a script wait
std::int64_t headless_free_space_override();                    // -2 when the real value applies
bool headless_mouse_present();
bool headless_audio_present();
void headless_log_audio(int kind, const char* label, int a, int b);
bool headless_write_allowed(std::size_t bytes);  // the simulated full disk
// The backend of a watched unattended game: the headless virtual clock, paced to real time
// through `desktop`'s waits, and `desktop`'s window; the game reads no host input.
const backend* watch_backend(const backend* desktop);

// PNG writer (png.cpp): 8-bit indexed, stored deflate, the same bytes for the same input.
bool write_indexed_png(const char* path, const std::uint8_t* pixels, int width, int height,
                       int stride, const std::uint8_t* rgb8);

// Text (text.cpp, builtin_font.cpp).
std::vector<std::uint8_t> builtin_font_file();
void text_reset_all();  // start-up: the built-in font selected, alignment left and baseline

// Record and replay (record.cpp).
const backend* record_wrap(const backend* inner, const char* path);  // null: cannot write
void record_finish();  // teardown: the log is complete
const backend* replay_backend();
bool replay_of_headless();  // the replayed run used the headless rules
// The run's seed at start-up: written to the record log when known, or taken from the replay's
// log (which then decides whether one is known). Returns whether a seed is known.
bool seed_reading(bool known, std::uint32_t& seed);

// Files (files.cpp).
void files_reset();      // forget cached listings
void files_close_all();  // teardown: abandon writes, close reads

}  // namespace platform::core
