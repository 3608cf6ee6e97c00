// The headless backend: no window, a virtual clock, input injected by tests or a script.
#include "platform/headless.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace platform {

namespace {

// The commands of an input script. headless_load_script turns the text into script_line entries,
// headless_script_step works through them against the virtual clock and queues host events in
// `pending`, and headless_poll hands those to the layer. A `keys` line has no kind of its own,
// since it becomes one `key` entry per character.
enum class line_kind { wait, key, move, press, release, click, capture, close, end };

struct script_line {
  line_kind kind;
  int number;  // line number in the script, for messages
  // The meaning depends on the kind: wait has milliseconds in a; key has character and scan code;
  // move has x and y; press and release have the button in a; click has button, x and y; end has
  // the exit code in a.
  int a, b, c;
  std::string text;
};

std::int64_t virtual_us = 0;
std::deque<host_event> pending;
std::vector<script_line> script;
std::size_t script_next = 0;
// Virtual time at which the current wait line ends; -1 while no wait has begun.
std::int64_t script_wait_end = -1;
bool script_done = true;
std::int64_t quiet_since_us = 0;  // the blocked line first blocked
// Virtual time spent waiting for input (idle waits) since the last input arrived: a run that
// keeps working (a game between computer players) never reaches the idle limit, one stuck in
// a wait for a person does.
std::int64_t idle_waited_us = 0;
bool line_blocked = false;
void (*idle_hook)() = nullptr;
std::int64_t free_space_override = -2;
bool mouse_present = true;
bool audio_present = true;
std::vector<audio_event> audio_events;
std::int64_t write_limit = -1;
std::FILE* audio_log = nullptr;

void push(host_event_kind kind, int a, int b, int c) { pending.push_back({kind, a, b, c}); }

bool parse_int(const std::string& word, int& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(word.c_str(), &end, 10);
  // The whole word must be a number, so "12x" is refused. The range check also catches what strtol
  // clips on overflow, and keeps the value within an int.
  if (*end != '\0' || v < -1000000000L || v > 1000000000L) return false;
  out = static_cast<int>(v);
  return true;
}

std::vector<std::string> split_words(const std::string& line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Parses one non-empty script line; false on a syntax error.
bool parse_line(const std::string& raw, int number, std::vector<script_line>& out) {
  std::vector<std::string> w = split_words(raw);
  if (w.empty()) return true;
  const std::string& cmd = w[0];
  script_line l{line_kind::wait, number, 0, 0, 0, {}};
  auto args = w.size() - 1;
  if (cmd == "wait" && args == 1 && parse_int(w[1], l.a) && l.a >= 0) {
    l.kind = line_kind::wait;
  } else if (cmd == "key" && args == 1) {
    l.kind = line_kind::key;
    // One argument names a character and two give codes: `key 5` sends character code 53, while
    // `key 5 0` sends code 5 with scan code 0.
    if (w[1] == "space") {
      l.a = 32;
    } else if (w[1].size() == 1 && w[1][0] > 32 && w[1][0] < 127) {
      l.a = static_cast<unsigned char>(w[1][0]);
    } else {
      return false;
    }
  } else if (cmd == "key" && args == 2 && parse_int(w[1], l.a) && parse_int(w[2], l.b) &&
             l.a >= 0 && l.a <= 255 && l.b >= 0 && l.b <= 255) {
    l.kind = line_kind::key;
  } else if (cmd == "keys" && args >= 1) {
    // Taken from the raw line and not from the split words, so that runs of spaces inside the text
    // are typed as written. Blanks at both ends are dropped.
    std::size_t at = raw.find("keys") + 4;
    while (at < raw.size() && (raw[at] == ' ' || raw[at] == '\t')) ++at;
    std::string text = raw.substr(at);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    for (char ch : text) {
      auto u = static_cast<unsigned char>(ch);
      if (u < 32 || u > 126) return false;
      // One entry per character lets headless_script_step hold back the second key until the first
      // has been read. They share the line number for messages.
      out.push_back({line_kind::key, number, u, 0, 0, {}});
    }
    return true;
  } else if (cmd == "move" && args == 2 && parse_int(w[1], l.a) && parse_int(w[2], l.b)) {
    l.kind = line_kind::move;
  } else if ((cmd == "press" || cmd == "release") && args == 1 && parse_int(w[1], l.a) &&
             (l.a == 1 || l.a == 2)) {
    l.kind = cmd == "press" ? line_kind::press : line_kind::release;
  } else if (cmd == "click" && args == 3 && parse_int(w[1], l.a) && (l.a == 1 || l.a == 2) &&
             parse_int(w[2], l.b) && parse_int(w[3], l.c)) {
    l.kind = line_kind::click;
  } else if (cmd == "capture" && args == 1) {
    l.kind = line_kind::capture;
    l.text = w[1];
  } else if (cmd == "close" && args == 0) {
    l.kind = line_kind::close;
  } else if (cmd == "end" && args <= 1) {
    l.kind = line_kind::end;
    if (args == 1 && !parse_int(w[1], l.a)) return false;
  } else {
    return false;
  }
  out.push_back(l);
  return true;
}

bool pending_keys() {
  for (const host_event& e : pending) {
    if (e.kind == host_event_kind::key) return true;
  }
  return false;
}

void note_input() { idle_waited_us = 0; }

// The backend table.
bool headless_open(const platform_config& config) {
  // Starts the clock and the script afresh. The hook, the overrides and the recorded audio events
  // are left alone here; headless_reset clears those.
  virtual_us = 0;
  pending.clear();
  script.clear();
  script_next = 0;
  script_wait_end = -1;
  script_done = true;
  line_blocked = false;
  quiet_since_us = 0;
  idle_waited_us = 0;
  if (!config.script_path.empty()) {
    std::vector<std::uint8_t> bytes;
    std::FILE* f = std::fopen(config.script_path.c_str(), "rb");
    if (!f) {
      std::fprintf(stderr, "headless: cannot read the input script %s\n",
                   config.script_path.c_str());
      return false;
    }
    std::string text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    if (!headless_load_script(text.c_str())) return false;
  }
  if (!config.audio_log_path.empty()) {
    audio_log = std::fopen(config.audio_log_path.c_str(), "wb");
  }
  return true;
}

void headless_close() {
  if (audio_log) std::fclose(audio_log);
  audio_log = nullptr;
  pending.clear();
}

int headless_poll(host_event* out, int capacity) {
  int n = 0;
  while (n < capacity && !pending.empty()) {
    out[n++] = pending.front();
    pending.pop_front();
  }
  // Input handed over ends the idle stretch, whether it came from the script or from a test.
  if (n > 0) idle_waited_us = 0;
  return n;
}

std::int64_t headless_now() { return virtual_us; }

void headless_wait_until(std::int64_t deadline) {
  // The clock jumps to the deadline without real waiting, and a deadline in the past does not turn
  // it back.
  if (deadline > virtual_us) virtual_us = deadline;
}

constexpr backend headless_table = {
    "headless", headless_open, headless_close, nullptr,
    nullptr,    headless_poll, headless_now,   headless_wait_until,
    nullptr,    nullptr,       nullptr,        nullptr,
    nullptr,    nullptr,       nullptr,        nullptr,
    nullptr,    nullptr,
};

// A watched game: the headless backend's clock and rules, with the window of a desktop
// backend. Each wait of the virtual clock is also waited for real (divided by the watch
// speed), so the game runs at the pace of its own waits; the time its computations take is
// not made up afterwards, so a long computation does not cut the next wait short.
const backend* watched = nullptr;
backend watch_table{};
std::int64_t pace_real_us = 0;     // a moment of the desktop's clock ...
std::int64_t pace_virtual_us = 0;  // ... and the virtual time that matched it
int watch_speed = 1;
constexpr std::int64_t watch_lag_us = 50000;  // real time behind the pace that is forgotten
constexpr std::int64_t watch_slack_us = 1000;  // shorter real waits are gathered up

bool watch_open(const platform_config& config) {
  // The headless side opens first because it resets the virtual clock that the pace below starts
  // from; if the desktop then fails to open, it is closed again.
  if (!headless_open(config)) return false;
  if (watched->open && !watched->open(config)) {
    headless_close();
    return false;
  }
  watch_speed = config.watch_speed >= 1 ? config.watch_speed : 1;
  pace_real_us = watched->now_us ? watched->now_us() : 0;
  pace_virtual_us = 0;
  return true;
}

void watch_close() {
  if (watched->close) watched->close();
  headless_close();
}

// The game reads no host input, so it plays as it would headless; the window's exposures
// still reach the layer, and a key, a click or a close request ends the game.
int watch_poll(host_event* out, int capacity) {
  const int n = watched->poll_events ? watched->poll_events(out, capacity) : 0;
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    switch (out[i].kind) {
      case host_event_kind::key:
      case host_event_kind::button_down:
      case host_event_kind::close_request:
        process_exit(0);
      case host_event_kind::expose:
        // Packs the kept events to the front of the same array; kept is at most i, so no unread
        // event is overwritten.
        out[kept++] = out[i];
        break;
      default:
        break;
    }
  }
  return kept;
}

void watch_wait_until(std::int64_t deadline) {
  if (deadline <= virtual_us) return;
  const std::int64_t real_now = watched->now_us ? watched->now_us() : 0;
  // Too far behind the pace, the match between the clocks is set anew from this moment. Without
  // this the waits that follow would be cut short until the lost time was made up.
  if (real_now - (pace_real_us + (virtual_us - pace_virtual_us) / watch_speed) > watch_lag_us) {
    pace_real_us = real_now;
    pace_virtual_us = virtual_us;
  }
  virtual_us = deadline;
  // With speed 4 and a deadline 200000 us past pace_virtual_us, the target lies 50000 us past
  // pace_real_us.
  const std::int64_t target = pace_real_us + (deadline - pace_virtual_us) / watch_speed;
  // A skipped short wait is not lost, because the next target is counted from the same pace. At
  // speed 1, two waits of 600 us in quick succession pass the first by and wait out about 1200 us
  // at the second.
  if (target - real_now > watch_slack_us && watched->wait_until_us) watched->wait_until_us(target);
}

}  // namespace

const backend* headless_backend() { return &headless_table; }

namespace core {

const backend* watch_backend(const backend* desktop) {
  watched = desktop;
  // Clears what an earlier desktop left behind. Entries not set below, warp_pointer among them,
  // stay empty, and mouse_warp tests for that. `desktop` must not be null and must outlive the use
  // of the table, since the watch functions call through it.
  watch_table = backend{};
  watch_table.name = "watch";
  watch_table.open = watch_open;
  watch_table.close = watch_close;
  watch_table.set_display = desktop->set_display;
  watch_table.present = desktop->present;
  watch_table.poll_events = watch_poll;
  watch_table.now_us = headless_now;
  watch_table.wait_until_us = watch_wait_until;
  watch_table.show_alert = desktop->show_alert;
  watch_table.preference_dir = desktop->preference_dir;
  watch_table.frame_begin = desktop->frame_begin;
  watch_table.frame_end = desktop->frame_end;
  return &watch_table;
}

}  // namespace core

namespace core {

// Puts the test settings back to their defaults; the clock, the script and the queued events are
// not touched.
void headless_reset() {
  idle_hook = nullptr;
  free_space_override = -2;
  mouse_present = true;
  audio_present = true;
  audio_events.clear();
  write_limit = -1;
}

// Runs script lines until one has to wait. At most one input line is queued per call, so the
// program can react between two inputs, while wait, capture and end lines do not count towards
// that limit.
void headless_script_step() {
  std::int64_t now = virtual_us;
  bool input_done = false;
  while (!script_done) {
    if (script_next >= script.size()) {
      script_done = true;
      line_blocked = false;
      quiet_since_us = now;
      return;
    }
    const script_line& l = script[script_next];
    bool blocked = false;
    switch (l.kind) {
      case line_kind::wait:
        // The end is fixed when the line is first reached and kept over later calls: `wait 500`
        // reached at 2000000 us ends at 2500000 us.
        if (script_wait_end < 0) script_wait_end = now + static_cast<std::int64_t>(l.a) * 1000;
        // Returns without setting line_blocked, so a long wait does not count towards the idle
        // limit as a blocked line.
        if (now < script_wait_end) return;
        script_wait_end = -1;
        break;
      case line_kind::capture:
        video_capture_png(l.text.c_str());
        break;
      case line_kind::end:
        process_exit(l.a);
      case line_kind::key:
        // A key is held back until the program has read the earlier one, both from the queue in
        // input.cpp and from the events not yet polled.
        blocked = input_done || input_key_count() > 0 || pending_keys();
        if (!blocked) push(host_event_kind::key, l.a, l.b, 0);
        break;
      case line_kind::press:
      case line_kind::click:
        // Held back while presses of this button are uncollected; mouse_take_presses would
        // otherwise merge them into one count with just the last position.
        blocked = input_done || input_presses_pending(l.a);
        if (!blocked && l.kind == line_kind::click) {
          // The move comes first so that the pointer is in place before the press is recorded.
          push(host_event_kind::pointer_move, l.b, l.c, 0);
          push(host_event_kind::button_down, l.b, l.c, l.a);
          push(host_event_kind::button_up, l.b, l.c, l.a);
        } else if (!blocked) {
          push(host_event_kind::button_down, -1, -1, l.a);  // at the pointer
        }
        break;
      case line_kind::release:
      case line_kind::move:
      case line_kind::close:
        blocked = input_done;
        if (!blocked) {
          if (l.kind == line_kind::release) push(host_event_kind::button_up, -1, -1, l.a);
          if (l.kind == line_kind::move) push(host_event_kind::pointer_move, l.a, l.b, 0);
          if (l.kind == line_kind::close) push(host_event_kind::close_request, 0, 0, 0);
        }
        break;
    }
    if (blocked) {
      // One input line per service point is the rule, not a block.
      if (!input_done && !line_blocked) {
        line_blocked = true;
        quiet_since_us = now;
      }
      return;
    }
    if (l.kind != line_kind::wait && l.kind != line_kind::capture) input_done = true;
    line_blocked = false;
    ++script_next;
  }
}

void headless_note_idle_wait(std::int64_t us) {
  if (us > 0) idle_waited_us += us;
}

void headless_check_idle_limit() {
  // Two different measures against one limit: `stalled` adds up idle waits after the script's end,
  // while `blocked` takes the virtual time since the line first blocked, whatever it was spent on.
  // An idle hook rules out the first, as it may still bring input.
  std::int64_t limit = platform_settings().idle_limit_ms * 1000;
  bool stalled = script_done && !idle_hook && idle_waited_us >= limit;
  bool blocked = line_blocked && virtual_us - quiet_since_us >= limit;
  if (!stalled && !blocked) return;
  // The picture is taken before the message and the exit, so it shows the screen on which the run
  // got stuck.
  video_capture_png("idle-limit.png");
  if (line_blocked && script_next < script.size()) {
    char text[80];
    std::snprintf(text, sizeof text, "headless: script line %d blocked\n",
                  script[script_next].number);
    console_print(text);
  } else {
    console_print("headless: input script finished\n");
  }
  process_exit(3);
}

// Tells the caller whether the hook ran. While script lines remain it is not called, so the
// script's input comes first.
bool headless_idle_hook_run() {
  if (!script_done || !idle_hook) return false;
  idle_hook();
  return true;
}

std::int64_t headless_idle_deadline_us(std::int64_t fallback) {
  // Shortens an idle wait to the end of the script's wait line; otherwise the clock could jump
  // past it and the next input would come late. With a wait ending at 2500000 us and a fallback of
  // 3000000 us, the result is 2500000.
  if (!script_done && script_wait_end > virtual_us && script_wait_end < fallback) {
    return script_wait_end;
  }
  return fallback;
}

std::int64_t headless_free_space_override() { return free_space_override; }
bool headless_mouse_present() { return mouse_present; }
bool headless_audio_present() { return audio_present; }

void headless_log_audio(int kind, const char* label, int a, int b) {
  audio_event e{virtual_us / 1000, kind, label ? label : "", a, b};
  audio_events.push_back(e);
  if (audio_log) {
    static constexpr const char* names[] = {"?", "start", "stop", "end", "tone"};
    std::fprintf(audio_log, "%lld %s %s %d %d\n", static_cast<long long>(e.time_ms),
                 names[kind >= 1 && kind <= 4 ? kind : 0], e.label.empty() ? "-" : e.label.c_str(),
                 a, b);
    // Flushed line by line, so the log is complete up to this event even if the run ends abruptly.
    std::fflush(audio_log);
  }
}

bool headless_write_allowed(std::size_t bytes) {
  if (!headless_active() || write_limit < 0) return true;
  if (static_cast<std::int64_t>(bytes) <= write_limit) {
    write_limit -= static_cast<std::int64_t>(bytes);
    return true;
  }
  // A refused write uses up the rest, so smaller ones after it fail too. With a limit of 100, a
  // write of 60 passes and leaves 40, one of 50 is refused, and then one of 10 is refused as well.
  write_limit = 0;
  return false;
}

}  // namespace core

bool headless_load_script(const char* text) {
  std::vector<script_line> lines;
  int number = 0;
  const char* p = text ? text : "";
  while (*p) {
    const char* end = std::strchr(p, '\n');
    std::string line = end ? std::string(p, end) : std::string(p);
    p = end ? end + 1 : p + line.size();
    // Counted before blank lines and comments are dropped, so messages give the line as an editor
    // shows it.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t hash = line.find('#');
    // Cuts from the first # even inside a `keys` text; to send that character, use its code, as in
    // `key 35 0`.
    if (hash != std::string::npos) line.erase(hash);
    if (!parse_line(line, number, lines)) {
      std::fprintf(stderr, "headless: script line %d: cannot read \"%s\"\n", number, line.c_str());
      return false;
    }
  }
  // Replaced only after the whole text has parsed, so a syntax error leaves the earlier script and
  // its position as they were.
  script = std::move(lines);
  script_next = 0;
  script_wait_end = -1;
  // An empty script counts as finished at once, which lets the idle hook run from the start.
  script_done = script.empty();
  line_blocked = false;
  quiet_since_us = virtual_us;
  idle_waited_us = 0;
  return true;
}

void headless_push_key(int ascii, int scan) {
  push(host_event_kind::key, ascii, scan, 0);
  note_input();
}

void headless_move_mouse(int x, int y) {
  push(host_event_kind::pointer_move, x, y, 0);
  note_input();
}

void headless_set_button(int button, bool down) {
  // The negative position means "at the pointer": input_take_event then leaves the pointer where
  // it is.
  push(down ? host_event_kind::button_down : host_event_kind::button_up, -1, -1, button);
  note_input();
}

void headless_request_close() {
  push(host_event_kind::close_request, 0, 0, 0);
  note_input();
}

void headless_advance_ms(std::int64_t ms) {
  while (ms > 0) {
    // clock_wait_ms takes an int, so long spans are cut up: 2500000 ms become two steps of 1000000
    // and one of 500000.
    int step = ms > 1000000 ? 1000000 : static_cast<int>(ms);
    clock_wait_ms(step);
    ms -= step;
  }
}

std::int64_t headless_now_ms() { return virtual_us / 1000; }
void headless_set_idle_hook(void (*hook)()) { idle_hook = hook; }
void headless_set_free_space(std::int64_t bytes) { free_space_override = bytes; }
void headless_set_mouse_present(bool present) { mouse_present = present; }
void headless_set_audio_present(bool present) { audio_present = present; }
const std::vector<audio_event>& headless_audio_events() { return audio_events; }
void headless_clear_audio_events() { audio_events.clear(); }
void headless_stall_ms(std::int64_t ms) {
  // Adds to the clock directly and does not go through clock_wait_ms as headless_advance_ms does.
  if (ms > 0) virtual_us += ms * 1000;
}
void headless_set_write_limit(std::int64_t bytes) { write_limit = bytes < 0 ? -1 : bytes; }

}  // namespace platform
