// Start-up, options and directories, the service point, console output and the orderly exit.
#include "platform/platform.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace platform {

namespace {

constexpr int max_shutdown_routines = 16;
constexpr std::int64_t present_interval_us = 16000;  // at most about 60 frames a second
constexpr std::int64_t cheap_service_us = 1000;
constexpr std::int64_t second_close_us = 3000000;
constexpr int event_batch = 64;

platform_config settings;
const backend* current = nullptr;
platform_counters counters{};
bool started = false;

std::array<shutdown_routine, max_shutdown_routines> shutdown_routines{};
int shutdown_count = 0;
bool tearing_down = false;
bool exiting = false;
int exit_status = 0;
bool headless_rules = false;  // virtual clock, simulated devices: headless runs and their replays
bool capture_dir_given = false;
std::vector<std::string> alerts;

bool close_pending = false;
bool close_seen = false;
std::int64_t first_close_us = 0;
bool expose_pending = false;
std::int64_t last_present_us = -present_interval_us;
std::int64_t last_full_service_us = -cheap_service_us;
int cheap_calls = 0;

std::vector<std::uint32_t> frame;

// A termination request from the system (SIGTERM, SIGINT): taken at the next service point,
// which ends the program through the orderly teardown with status 0.
volatile std::sig_atomic_t termination_pending = 0;
volatile std::sig_atomic_t layer_running = 0;

void on_termination_signal(int sig) {
  // Outside the layer, or a second request before the first was taken: the system's default.
  if (layer_running == 0 || termination_pending != 0) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  termination_pending = sig;
}

void install_termination_handlers() {
  struct sigaction action {};
  action.sa_handler = on_termination_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

void present(bool at_once) {
  if (!current || !started) return;
  if (!core::frame_changed() && !expose_pending) return;
  // The clock's last reading, not a new one: what a run reads must not depend on whether its
  // backend shows frames (a watched game's readings are those of the same game headless).
  const std::int64_t now = core::last_reading_us();
  if (!at_once && !expose_pending && now - last_present_us < present_interval_us) return;
  if (expose_pending) core::mark_frame_changed();
  // Only what changed is composed and handed over; the backend keeps the rest.
  const core::frame_area a = core::changed_area();
  if (a.w <= 0 || a.h <= 0) {
    core::compose_area(nullptr, 0, a);  // nothing to show: only forget the change
    return;
  }
  int stride = 0;
  std::uint32_t* direct =
      current->frame_begin ? current->frame_begin(a.x, a.y, a.w, a.h, &stride) : nullptr;
  if (direct) {
    core::compose_area(direct, stride, a);
    current->frame_end(a.x, a.y, a.w, a.h);
  } else if (current->present) {
    if (frame.empty()) {
      frame.resize(static_cast<std::size_t>(640) * 480);
      core::compose_frame(frame.data());
    } else {
      core::compose_area(frame.data() + static_cast<std::ptrdiff_t>(a.y) * 640 + a.x, 640, a);
    }
    current->present(frame.data(), 640, 480);
  }
  ++counters.presents;
  last_present_us = now;
  expose_pending = false;
}

void take_close_request() {
  std::int64_t now = core::now_us();
  if (close_seen && now - first_close_us <= second_close_us) {
    console_print("Closed.\n");
    process_exit(255);
  }
  close_seen = true;
  first_close_us = now;
  close_pending = true;
}

// Same file behind standard output and standard error: writing both would show the text twice.
bool stderr_is_stdout() {
  struct stat out {
  }, err{};
  if (fstat(STDOUT_FILENO, &out) != 0 || fstat(STDERR_FILENO, &err) != 0) return false;
  return out.st_dev == err.st_dev && out.st_ino == err.st_ino;
}

std::string directory_of_executable() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path().string();
}

bool starts_with(const char* text, const char* prefix, const char** rest) {
  std::size_t n = std::strlen(prefix);
  if (std::strncmp(text, prefix, n) != 0) return false;
  *rest = text + n;
  return true;
}

bool parse_number(const char* text, std::int64_t low, std::int64_t high, std::int64_t& out) {
  if (!*text) return false;
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  if (*end != '\0' || v < low || v > high) return false;
  out = v;
  return true;
}

// One line per option, as --help prints them (the README lists the same lines).
constexpr const char* options_text =
    "Usage: wargame [N] [options]\n"
    "  N                 a number as the only other argument plays the intro first\n"
    "  --data=DIR        the data set (default: data/ beside the program)\n"
    "  --user=DIR        saved games and set-up scripts (default: the per-user folder)\n"
    "  --sounds=DIR      more sounds and animations (default: sounds/ in the data set)\n"
    "  --fullscreen      a full-screen window (Alt+Enter switches)\n"
    "  --scale=N|fit     the window N times 640 x 480, or as large as the screen allows\n"
    "  --mute            no sound\n"
    "  --renderer=auto|software|accelerated\n"
    "                    how frames reach the window: the window surface, or the GPU's\n"
    "                    renderer; auto takes the GPU only when the machine has one\n"
    "  --headless        no window: input from --script, for tests and scripted runs\n"
    "  --unattended      no window and no script: the game plays itself (--autoplay)\n"
    "  --watch           an unattended game in a window, the same game at the pace of its\n"
    "                    own waits; a key, a click or closing the window ends it\n"
    "  --watch-speed=N   a watched game's waits take 1/N of their time (the game is the same)\n"
    "  --autoplay=SCENARIO  both sides computer-played, unattended: 1939, 1942, 1944 or campaign\n"
    "  --level=N, --allied-level=N, --axis-level=N  the computer's levels 1-8 (default 8)\n"
    "  --turns=T         an unattended game stops after T game turns\n"
    "  --check           an unattended game checks its soundness at each player turn's end\n"
    "  --script=FILE     the input script of a headless run\n"
    "  --record=FILE     record the input and readings of a run\n"
    "  --replay=FILE     replay a recorded run without a window\n"
    "  --seed=N          the random seed\n"
    "  --capture-dir=DIR where a headless run keeps its screen captures\n"
    "  --idle-limit=MS   headless: virtual time without input before the run ends\n"
    "  --audio-log=FILE  headless: the sound events as text\n"
    "  --help, -h        this list\n";

[[noreturn]] void usage(const char* option) {
  std::fprintf(stderr, "unknown or malformed option: %s\n%s", option, options_text);
  process_exit(255);
}

[[noreturn]] void print_options() {
  console_print(options_text);
  process_exit(0);
}

// A plain number, as the intro's one argument is written ("3", "-1").
bool is_number(const char* text) {
  if (*text == '-' || *text == '+') ++text;
  if (!*text) return false;
  for (; *text; ++text) {
    if (*text < '0' || *text > '9') return false;
  }
  return true;
}

// Reads one "--" option into the configuration; false when it is not one of the layer's.
bool take_option(const char* arg, platform_config& c) {
  const char* v = nullptr;
  std::int64_t n = 0;
  if (starts_with(arg, "--data=", &v)) {
    c.data_dir = v;
  } else if (starts_with(arg, "--user=", &v)) {
    c.user_dir = v;
  } else if (starts_with(arg, "--sounds=", &v)) {
    c.sounds_dir = v;
  } else if (std::strcmp(arg, "--headless") == 0) {
    c.headless = true;
  } else if (std::strcmp(arg, "--unattended") == 0) {
    c.headless = true;
    c.unattended = true;
  } else if (std::strcmp(arg, "--watch") == 0) {
    c.watch = true;
  } else if (starts_with(arg, "--watch-speed=", &v)) {
    if (!parse_number(v, 1, 1000, n)) usage(arg);
    c.watch_speed = static_cast<int>(n);
  } else if (starts_with(arg, "--script=", &v)) {
    c.script_path = v;
  } else if (starts_with(arg, "--record=", &v)) {
    c.record_path = v;
  } else if (starts_with(arg, "--replay=", &v)) {
    c.replay_path = v;
    c.headless = true;
  } else if (starts_with(arg, "--seed=", &v)) {
    if (!parse_number(v, 0, 0xFFFFFFFFLL, n)) usage(arg);
    c.seed_given = true;
    c.seed = static_cast<std::uint32_t>(n);
  } else if (starts_with(arg, "--capture-dir=", &v)) {
    c.capture_dir = v;
  } else if (starts_with(arg, "--idle-limit=", &v)) {
    if (!parse_number(v, 1, 1LL << 40, n)) usage(arg);
    c.idle_limit_ms = n;
  } else if (starts_with(arg, "--audio-log=", &v)) {
    c.audio_log_path = v;
  } else if (starts_with(arg, "--scale=", &v)) {
    if (std::strcmp(v, "fit") == 0) {
      c.scale = -1;
    } else {
      if (!parse_number(v, 1, 16, n)) usage(arg);
      c.scale = static_cast<int>(n);
    }
  } else if (std::strcmp(arg, "--fullscreen") == 0) {
    c.fullscreen = true;
  } else if (std::strcmp(arg, "--mute") == 0) {
    c.mute = true;
  } else if (starts_with(arg, "--renderer=", &v)) {
    if (std::strcmp(v, "auto") == 0) {
      c.renderer = 0;
    } else if (std::strcmp(v, "software") == 0) {
      c.renderer = 1;
    } else if (std::strcmp(v, "accelerated") == 0) {
      c.renderer = 2;
    } else {
      usage(arg);
    }
  } else {
    return false;
  }
  return true;
}

// The teardown, once per start: the game's routines first (they may still use the screen and
// the sound), then audio, files and the window. Each routine is taken off the table before it
// runs, so an exit raised inside one carries on with the rest instead of starting over.
void teardown(bool show_alerts) {
  while (shutdown_count > 0) {
    shutdown_routine r = shutdown_routines[static_cast<std::size_t>(--shutdown_count)];
    if (r) r();
  }
  if (tearing_down) return;
  tearing_down = true;
  std::fflush(stdout);
  if (started) {
    if (exiting && capture_dir_given && core::headless_active()) video_capture_png("exit.png");
    core::sound_teardown();
    core::files_close_all();
    if (show_alerts && !alerts.empty() && current && current->show_alert &&
        !core::headless_active()) {
      std::string all;
      for (const std::string& a : alerts) all += a;
      current->show_alert(all.c_str());
    }
    if (current && current->close) current->close();
    core::record_finish();
    core::timer_reset();
    core::input_reset_all();
    started = false;
    layer_running = 0;
  }
  current = nullptr;
  alerts.clear();
  tearing_down = false;
}

}  // namespace

namespace core {

const backend* active() { return started ? current : nullptr; }

bool headless_active() { return current && headless_rules; }

void count_poll() { ++counters.polls; }

void note_input_query() {
  ++counters.polls;
  if (started && headless_active()) wait_until(now_us() + 100);
}

void service_point() {
  if (!started) return;
  if (termination_pending != 0) {
    termination_pending = 0;
    process_exit(0);
  }
  ++counters.full_services;
  if (headless_active()) headless_script_step();
  std::array<host_event, event_batch> events{};
  for (;;) {
    int n = current->poll_events ? current->poll_events(events.data(), event_batch) : 0;
    for (int i = 0; i < n; ++i) {
      const host_event& e = events[static_cast<std::size_t>(i)];
      switch (e.kind) {
        case host_event_kind::close_request:
          take_close_request();
          break;
        case host_event_kind::expose:
          expose_pending = true;
          break;
        default:
          input_take_event(e);
          break;
      }
    }
    if (n < event_batch) break;
  }
  std::int64_t now = now_us();
  last_full_service_us = now;
  run_timers(now);
  sound_service(now);
  present(false);
  if (headless_active()) headless_check_idle_limit();
}

void present_changed_now() { present(true); }

void idle_wait() {
  if (!started) return;
  std::int64_t now = now_us();
  std::int64_t due = next_timer_due_us();
  std::int64_t deadline;
  if (headless_active()) {
    deadline = due >= 0 ? due : now + 1000;
    deadline = headless_idle_deadline_us(deadline);
  } else {
    deadline = now + 25000;
    if (due >= 0 && due < deadline) deadline = due;
  }
  if (deadline > now) wait_until(deadline);
  if (headless_active()) headless_note_idle_wait(now_us() - now);
}

}  // namespace core

bool platform_init(int& argc, char** argv, const backend* desktop) {
  platform_config c;
  if (const char* e = std::getenv("IV_DATA_DIR"); e && *e) c.data_dir = e;
  if (const char* e = std::getenv("IV_USER_DIR"); e && *e) c.user_dir = e;
  if (const char* e = std::getenv("IV_HEADLESS"); e && std::strcmp(e, "1") == 0) c.headless = true;
  if (const char* e = std::getenv("IV_SEED"); e && *e) {
    std::int64_t n = 0;
    if (parse_number(e, 0, 0xFFFFFFFFLL, n)) {
      c.seed_given = true;
      c.seed = static_cast<std::uint32_t>(n);
    }
  }
  int kept = argc > 0 ? 1 : 0;
  for (int i = kept; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) print_options();
    if (arg[0] == '-' && arg[1] == '-') {
      if (!take_option(arg, c)) usage(arg);
    } else if (arg[0] == '-' && !is_number(arg)) {
      usage(arg);
    } else {
      argv[kept++] = argv[i];
    }
  }
  if (kept < argc) argv[kept] = nullptr;
  argc = kept;
  if (c.watch && (!c.unattended || !c.script_path.empty() || !c.replay_path.empty())) {
    std::fprintf(stderr,
                 "--watch shows an unattended game (--autoplay) in a window; it takes no "
                 "--script or --replay\n");
    return false;
  }
  if (c.headless && !c.unattended && c.script_path.empty() && c.replay_path.empty()) {
    std::fprintf(stderr,
                 "--headless needs --script=FILE: a headless run has no window and takes its "
                 "input from the script\n");
    return false;
  }

  if (c.data_dir.empty()) {
    std::string beside = directory_of_executable();
    std::error_code ec;
    if (!beside.empty() && std::filesystem::is_directory(beside + "/data", ec)) {
      c.data_dir = beside + "/data";
    } else {
      c.data_dir = ".";
    }
  }
  const backend* chosen = c.headless || !desktop ? headless_backend() : desktop;
  if (c.watch && desktop) {
    c.headless = false;
    chosen = core::watch_backend(desktop);
  }
  if (c.user_dir.empty()) {
    const char* pref = chosen->preference_dir ? chosen->preference_dir() : nullptr;
    if (pref && *pref) {
      c.user_dir = pref;
    } else {
      c.user_dir = "user";
    }
  }
  return platform_init_with(c, chosen);
}

bool platform_init_with(const platform_config& config, const backend* chosen) {
  if (started) platform_shutdown();
  settings = config;
  capture_dir_given = !config.capture_dir.empty();
  if (settings.data_dir.empty()) settings.data_dir = ".";
  if (settings.user_dir.empty()) settings.user_dir = "user";
  if (settings.sounds_dir.empty()) settings.sounds_dir = settings.data_dir + "/sounds";
  if (settings.capture_dir.empty()) settings.capture_dir = settings.user_dir;
  if (!chosen) chosen = headless_backend();
  if (!settings.replay_path.empty()) chosen = core::replay_backend();
  if (!settings.record_path.empty()) {
    chosen = core::record_wrap(chosen, settings.record_path.c_str());
    if (!chosen) {
      std::fprintf(stderr, "cannot write the record log %s\n", settings.record_path.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(settings.user_dir, ec);
  if (!std::filesystem::is_directory(settings.user_dir, ec)) {
    std::fprintf(stderr, "warning: cannot create the user directory %s; saving will fail\n",
                 settings.user_dir.c_str());
  }
  current = chosen;
  counters = {};
  close_pending = close_seen = expose_pending = false;
  last_present_us = -present_interval_us;
  last_full_service_us = -cheap_service_us;
  cheap_calls = 0;
  headless_rules = false;
  if (chosen->open && !chosen->open(settings)) {
    current = nullptr;
    return false;
  }
  headless_rules = std::strcmp(chosen->name, "headless") == 0 ||
                   std::strcmp(chosen->name, "watch") == 0 ||
                   (std::strcmp(chosen->name, "replay") == 0 && core::replay_of_headless());
  started = true;
  core::timer_reset();
  core::seed_reset();
  core::files_reset();
  core::input_reset_all();
  if (core::headless_active()) core::headless_reset();
  core::video_reset_all();
  core::text_reset_all();
  core::sound_reset_all();
  termination_pending = 0;
  layer_running = 1;
  install_termination_handlers();
  return true;
}

const platform_config& platform_settings() { return settings; }

bool platform_is_headless() {
  return core::headless_active() || (current && std::strcmp(current->name, "replay") == 0);
}

void platform_service() {
  if (!started) return;
  if (!core::headless_active()) {
    std::int64_t now = core::now_us();
    if (now - last_full_service_us < cheap_service_us && (++cheap_calls & 31) != 0) return;
  }
  core::service_point();
}

void platform_idle() {
  if (!started) return;
  ++counters.idles;
  core::present_changed_now();
  if (core::headless_active()) core::headless_idle_hook_run();  // a test's turn to act
  core::idle_wait();
  core::service_point();
}

bool platform_take_close_request() {
  core::note_input_query();
  core::service_point();
  bool r = close_pending;
  close_pending = false;
  return r;
}

void console_print(const char* text) {
  if (!text) return;
  std::fputs(text, stdout);
  std::fflush(stdout);
}

void console_alert(const char* text) {
  if (!text) return;
  console_print(text);
  if (!stderr_is_stdout()) {
    std::fputs(text, stderr);
    std::fflush(stderr);
  }
  alerts.emplace_back(text);
  // A desktop program has no console in sight: the text is also kept in the user directory.
  log_line(text);
}

void log_line(const char* text) {
  if (!text || settings.user_dir.empty()) return;
  std::string path = settings.user_dir + "/messages.log";
  if (std::FILE* log = std::fopen(path.c_str(), "ab")) {
    std::fputs(text, log);
    std::fclose(log);
  }
}

bool process_add_shutdown(shutdown_routine routine) {
  if (!routine) return false;
  for (int i = 0; i < shutdown_count; ++i) {
    if (shutdown_routines[static_cast<std::size_t>(i)] == routine) return true;
  }
  if (shutdown_count >= max_shutdown_routines) return false;
  shutdown_routines[static_cast<std::size_t>(shutdown_count++)] = routine;
  return true;
}

void process_exit(int status) {
#ifdef WARGAME_EXIT_SEAM
  alerts.clear();
  throw process_exit_seam{status & 255};
#endif
  if (!exiting) {  // the first status holds; an exit from inside the teardown only finishes it
    exiting = true;
    exit_status = status & 255;
  }
  teardown(true);
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(exit_status);
}

void platform_shutdown() { teardown(false); }

namespace {
const std::chrono::steady_clock::time_point process_started = std::chrono::steady_clock::now();
}

std::int64_t process_wall_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               process_started)
      .count();
}

std::int64_t process_peak_memory_kib() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return usage.ru_maxrss;  // KiB on Linux
}

platform_counters platform_statistics() {
  platform_counters c = counters;
  c.timer_calls = counters.timer_calls;
  return c;
}

namespace core {
void count_timer_call() { ++counters.timer_calls; }
}  // namespace core

}  // namespace platform
