// Entry of the platform layer: start-up, options, directories, the service point and the exit.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct backend;  // platform/backend.h; sdl_backend() is declared in platform/sdl/sdl_backend.h

struct platform_config {
  std::string data_dir, user_dir, sounds_dir, capture_dir;
  bool headless = false;
  bool unattended = false;  // headless with no script: the game drives itself
  // An unattended game shown in a window: the headless rules (the virtual clock, simulated
  // devices), with every wait taking its time for real; any key, click or close ends it.
  bool watch = false;
  int watch_speed = 1;  // a watched game's waits take 1/N of their time
  std::string script_path, record_path, replay_path, audio_log_path;
  bool seed_given = false;
  std::uint32_t seed = 1;
  int scale = 0;  // 0 automatic, -1 fit
  bool fullscreen = false;
  bool mute = false;
  std::int64_t idle_limit_ms = 600000;
  int renderer = 0;  // 0 automatic, 1 software (the window surface), 2 accelerated
};

// Options, directories, backend. Takes the layer's own "--" options out of argv.
bool platform_init(int& argc, char** argv, const backend* desktop);
bool platform_init_with(const platform_config& config, const backend* chosen);  // tests
const platform_config& platform_settings();
bool platform_is_headless();
void platform_service();               // host events, timer routines, presentation when due
void platform_idle();                  // the pause of a loop that found nothing to do
bool platform_take_close_request();    // true once per close request
void console_print(const char* text);  // standard output, flushed
void console_alert(const char* text);  // as console_print; also shown in a message box at exit
void log_line(const char* text);       // appended to "messages.log" in the user directory only
[[noreturn]] void process_exit(int status);
#ifdef WARGAME_EXIT_SEAM
// The fuzz build only: process_exit throws this in place of the teardown and the end, so a
// loader's fatal end returns to the harness, which then runs the next input.
struct process_exit_seam {
  int status;
};
#endif
void platform_shutdown();  // idempotent teardown; process_exit calls it

// A routine run once by the teardown, on every way out (newest first), before the layer
// stops audio and closes the window. At most 16; false when the table is full.
using shutdown_routine = void (*)();
bool process_add_shutdown(shutdown_routine routine);

struct platform_counters {
  std::uint64_t presents, full_services, idles, timer_calls, polls;
};
platform_counters platform_statistics();

// Real time since the layer started, in milliseconds (not the virtual clock of a headless run).
std::int64_t process_wall_ms();
// The largest resident memory the process has used so far, in KiB (0 when unknown).
std::int64_t process_peak_memory_kib();

}  // namespace platform
