// Record and replay: everything the game read from the machine (clock, day clock, events,
// audio start, the seed) written as text, and a backend that serves a run from such a log.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

namespace {

// Recording.
const backend* inner = nullptr;
// A copy of the wrapped backend's table in which the entries that read the machine are replaced by
// the recorded_ functions. Those call the real entry through inner and log its answer before
// returning it.
backend recording{};
std::FILE* log_file = nullptr;
std::int64_t last_clock = 0;
char run_kind = 0;  // 't' or 'p' while a run of equal readings is pending
std::int64_t run_delta = 0;
std::int64_t run_count = 0;

// Writes the pending run, as "t 100" for a single reading and "t*3 100" for three equal ones, and
// leaves no run pending.
void flush_run() {
  if (!log_file || run_count == 0) return;
  if (run_kind == 't') {
    if (run_count == 1) {
      std::fprintf(log_file, "t %" PRId64 "\n", run_delta);
    } else {
      std::fprintf(log_file, "t*%" PRId64 " %" PRId64 "\n", run_count, run_delta);
    }
  } else if (run_kind == 'p') {
    if (run_count == 1) {
      std::fputs("p\n", log_file);
    } else {
      std::fprintf(log_file, "p*%" PRId64 "\n", run_count);
    }
  }
  run_count = 0;
  run_kind = 0;
}

// Equal readings in a row are only counted here, which keeps the log of a busy loop short. Clock
// values 100, 200 and 300 after a start at 0 are three deltas of 100 and become one line, "t*3
// 100".
void note_run(char kind, std::int64_t delta) {
  if (run_count > 0 && run_kind == kind && run_delta == delta) {
    ++run_count;
    return;
  }
  flush_run();
  run_kind = kind;
  run_delta = delta;
  run_count = 1;
}

// The pending run goes out first, so that the lines stand in the order in which the game made the
// readings; replay depends on that order.
void write_line(const std::string& line) {
  if (!log_file) return;
  flush_run();
  std::fputs(line.c_str(), log_file);
}

std::int64_t recorded_now() {
  std::int64_t t = inner->now_us();
  note_run('t', t - last_clock);
  last_clock = t;
  return t;
}

std::uint32_t recorded_day_ticks() {
  std::uint32_t d = inner->day_ticks ? inner->day_ticks() : 0;
  write_line("d " + std::to_string(d) + "\n");
  return d;
}

// An empty poll is logged too, as part of a 'p' run, because replay must answer each poll call
// with the same result.
int recorded_poll(host_event* out, int capacity) {
  int n = inner->poll_events ? inner->poll_events(out, capacity) : 0;
  if (n == 0) {
    note_run('p', 0);
    return 0;
  }
  std::string line = "e";  // all events of one poll on one line, four numbers each
  for (int i = 0; i < n; ++i) {
    line += " " + std::to_string(static_cast<int>(out[i].kind)) + " " + std::to_string(out[i].a) +
            " " + std::to_string(out[i].b) + " " + std::to_string(out[i].c);
  }
  write_line(line + "\n");
  return n;
}

// A failed start is logged as "a 0 0 0"; rate and channels are read only after a success.
bool recorded_audio_start(int* rate, int* channels, audio_fill_routine fill) {
  bool ok = inner->audio_start && inner->audio_start(rate, channels, fill);
  write_line("a " + std::to_string(ok ? 1 : 0) + " " + std::to_string(ok ? *rate : 0) + " " +
             std::to_string(ok ? *channels : 0) + "\n");
  return ok;
}

// Replay.
struct reading {
  char kind;  // 't', 'd', 'p', 'e', 'a', 's'
  std::int64_t count;
  // 't' (a clock delta), 'd' and 's' use value[0] alone; 'a' uses all three, for success, rate and
  // channels.
  std::int64_t value[3];
  std::vector<host_event> events;
};

std::vector<reading> readings;
std::size_t replay_at = 0;
std::int64_t replay_used = 0;  // of the current reading's count
std::int64_t readings_served = 0;
std::int64_t replay_clock = 0;
bool replayed_headless = false;
bool replaying = false;

// The number printed counts single readings from 1, so a line "t*3 100" accounts for three of
// them.
[[noreturn]] void diverged() {
  char text[80];
  std::snprintf(text, sizeof text, "replay diverged at reading %" PRId64 "\n", readings_served + 1);
  replaying = false;  // the teardown reads nothing more from the log
  console_print(text);
  process_exit(4);
}

// Serves one reading of the expected kind and ends the program if the log holds another kind or
// has run out. A line with a count is served that many times before replay_at moves on. The
// reference stays valid after that step, since readings does not change while a replay runs.
const reading& next_reading(char kind) {
  if (!replaying || replay_at >= readings.size() || readings[replay_at].kind != kind) diverged();
  const reading& r = readings[replay_at];
  ++readings_served;
  if (++replay_used >= r.count) {
    ++replay_at;
    replay_used = 0;
  }
  return r;
}

// Turns the text into readings, skipping blank lines. The first line with text must be the header,
// so a log without one, an empty file included, is refused.
bool parse_log(const std::string& text) {
  readings.clear();
  std::size_t at = 0;
  bool first = true;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.empty()) continue;
    if (first) {
      if (line.rfind("record 1", 0) != 0) return false;
      replayed_headless = line == "record 1 headless";
      first = false;
      continue;
    }
    reading r{line[0], 1, {0, 0, 0}, {}};
    const char* p = line.c_str() + 1;
    char* next = nullptr;
    if (*p == '*') {
      r.count = std::strtoll(p + 1, &next, 10);
      if (next == p + 1 || r.count < 1) return false;
      p = next;
    }
    // strtoll leaves next at p when it finds no number, which is how a missing value shows;
    // otherwise p moves past the number to the next one.
    auto number = [&](std::int64_t& v) {
      v = std::strtoll(p, &next, 10);
      bool ok = next != p;
      p = next;
      return ok;
    };
    switch (r.kind) {
      case 't':
      case 'd':
      case 's':
        if (!number(r.value[0])) return false;
        break;
      case 'a':
        if (!number(r.value[0]) || !number(r.value[1]) || !number(r.value[2])) return false;
        break;
      case 'p':
        break;
      case 'e': {
        std::int64_t k, a, b, c;
        while (number(k)) {
          if (!number(a) || !number(b) || !number(c) || k < 1 || k > 7) return false;
          r.events.push_back({static_cast<host_event_kind>(k), static_cast<int>(a),
                              static_cast<int>(b), static_cast<int>(c)});
        }
        // An 'e' line needs at least one event, since an empty poll is written as 'p'.
        if (r.events.empty() || r.events.size() > 64) return false;
        break;
      }
      default:
        return false;
    }
    readings.push_back(std::move(r));
  }
  return !first;
}

bool replay_open(const platform_config& config) {
  std::FILE* f = std::fopen(config.replay_path.c_str(), "rb");
  if (!f) {
    std::fprintf(stderr, "cannot read the record log %s\n", config.replay_path.c_str());
    return false;
  }
  std::string text;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  if (!parse_log(text)) {
    std::fprintf(stderr, "the record log %s is damaged\n", config.replay_path.c_str());
    return false;
  }
  replay_at = 0;
  replay_used = 0;
  readings_served = 0;
  replay_clock = 0;
  replaying = true;
  return true;
}

void replay_close() { replaying = false; }

// The log holds differences, so they are summed from 0. Once replaying is cleared the clock stands
// still at its last value, and the teardown can still ask for the time.
std::int64_t replay_now() {
  if (!replaying) return replay_clock;
  replay_clock += next_reading('t').value[0];
  return replay_clock;
}

std::uint32_t replay_day_ticks() {
  return replaying ? static_cast<std::uint32_t>(next_reading('d').value[0]) : 0;
}

// Looks ahead for an 'e' line; with anything else next the poll must be an empty one, and
// next_reading ends the run if it is not.
int replay_poll(host_event* out, int capacity) {
  if (!replaying) return 0;
  if (replay_at < readings.size() && readings[replay_at].kind == 'e') {
    const reading& r = next_reading('e');
    int n = static_cast<int>(r.events.size());
    if (n > capacity) diverged();
    for (int i = 0; i < n; ++i) out[i] = r.events[static_cast<std::size_t>(i)];
    return n;
  }
  next_reading('p');
  return 0;
}

// Returns at once: replayed time moves only through the clock readings in the log.
void replay_wait(std::int64_t) {}

bool replay_audio_start(int* rate, int* channels, audio_fill_routine) {
  if (!replaying) return false;
  const reading& r = next_reading('a');
  *rate = static_cast<int>(r.value[1]);
  *channels = static_cast<int>(r.value[2]);
  return r.value[0] != 0;
}

// The entries are matched to the fields of backend by position; a null marks an operation that a
// replay does not offer.
constexpr backend replay_table = {
    "replay",    replay_open, replay_close, nullptr,          nullptr,
    replay_poll, replay_now,  replay_wait,  replay_day_ticks, replay_audio_start,
    nullptr,     nullptr,     nullptr,      nullptr,          nullptr,
    nullptr,     nullptr,     nullptr,
};

}  // namespace

namespace core {

// Ends an earlier recording, then opens the new log; null means the file could not be opened. The
// base table must outlive the recording, because inner keeps pointing to it. Clock, day clock and
// audio entries that are null in the base stay null in the copy.
const backend* record_wrap(const backend* base, const char* path) {
  record_finish();
  log_file = std::fopen(path, "wb");
  if (!log_file) return nullptr;
  inner = base;
  recording = *base;
  recording.now_us = base->now_us ? recorded_now : nullptr;
  recording.day_ticks = base->day_ticks ? recorded_day_ticks : nullptr;
  recording.poll_events = recorded_poll;
  recording.audio_start = base->audio_start ? recorded_audio_start : nullptr;
  last_clock = 0;
  run_count = 0;
  // A watched game keeps the headless rules: its log replays as a headless one.
  const bool headless_log = (std::strcmp(base->name, "replay") == 0 && replayed_headless) ||
                            std::strcmp(base->name, "watch") == 0;
  std::fprintf(log_file, "record 1 %s\n", headless_log ? "headless" : base->name);
  return &recording;
}

void record_finish() {
  if (!log_file) return;
  flush_run();
  std::fclose(log_file);
  log_file = nullptr;
}

const backend* replay_backend() { return &replay_table; }
bool replay_of_headless() { return replayed_headless; }

// In a replay the log decides, whatever the caller passed as known. The kind is checked before the
// reading is taken, so a log with no seed at this point gives false instead of ending the run. A
// known seed is also written to the log being recorded, if there is one.
bool seed_reading(bool known, std::uint32_t& seed) {
  const backend* b = active();
  if (b && std::strcmp(b->name, "replay") == 0) {
    known = replay_at < readings.size() && readings[replay_at].kind == 's';
    if (known) seed = static_cast<std::uint32_t>(next_reading('s').value[0]);
  }
  if (known && log_file) write_line("s " + std::to_string(seed) + "\n");
  return known;
}

}  // namespace core

}  // namespace platform
