// The replay of a recorded game of posted input (the list's format is described in
// hotseat_replay_test.cpp): reading the list, the boxes and nested loops of the program
// answered by posted input as they open, a fresh headless game of the program with its
// seed, and the replay itself. Shared by the replay test and its benchmark.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/file_hooks.h"
#include "data/hooks.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "play/ui_calls.h"
#include "game_in_process.h"
#include "process_guard.h"
#include "program_hooks.h"
#include "ui/event_loop.h"
#include "ui/game_start.h"
#include "ui/records.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace game::replay {

constexpr int idle_bound_per_batch = 200000;  // idles of one batch (timed waits only)

// The answer given to one box: 'y' or 'n' for a question, 't' with the text typed.
struct box_answer {
  char kind = 'n';
  std::string text;
};

// Who answers the boxes: the replayed list or the scripted player. Called as a box opens.
inline std::function<box_answer(char kind, const std::string& question)> answer_box;
inline play_ui_table program_ui{};
inline file_hook_table program_files{};
inline int idles = 0;

inline bool post_events(const std::string& text);

inline std::string joined(const char* const* lines, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i > 0 ? " " : "") + std::string(lines[i]);
  return text;
}

inline void post_answer(const std::string& question) {
  const box_answer a = answer_box('q', question);
  if (a.kind == 'y') {
    post_key('y', 0x15);
  } else {
    post_key('n', 0x31);
  }
}

// The program's own boxes, each answered by posted input as it opens.
inline void answer_boxes_by_posted_input() {
  program_ui = play_ui;
  program_files = file_hooks;
  play_ui.ask_yes_no = [](const char* q) {
    post_answer(q);
    return program_ui.ask_yes_no(q);
  };
  play_ui.ask_yes_no_lines = [](const char* const* lines, int count) {
    post_answer(joined(lines, count));
    return program_ui.ask_yes_no_lines(lines, count);
  };
  if (std::getenv("WARGAME_REPLAY_TRACE") != nullptr) {
    play_ui.show_message = [](const char* text) {
      std::fprintf(stderr, "  [%s]\n", text);
      program_ui.show_message(text);
    };
    data_hooks.bad_click = [](const char* text) { std::fprintf(stderr, "  refused: %s\n", text); };
  }
  file_hooks.ask_yes_no = [](const char* q) {
    post_answer(q);
    return program_files.ask_yes_no(q);
  };
  // A nested loop of the rules waits for clicks (the removal of an overstack, the choice of
  // a bridgehead): what it finds posted, then what its player posts while it waits.
  play_ui.run_event_loop = [] {
    for (int round = 0; round < 100; ++round) {
      program_ui.run_event_loop();
      if (quit_flag != 0) return;
      const box_answer a = answer_box('e', "");
      if (a.text.empty() || !post_events(a.text)) return;
    }
  };
  file_hooks.edit_text = [](const char* prompt, std::string& text, int max_length) {
    const box_answer a = answer_box('t', prompt);
    // Whatever the entry offers is rubbed out first, then the text is typed and entered.
    platform::headless_push_key(27, 1);
    for (char ch : a.text) platform::headless_push_key(static_cast<unsigned char>(ch), 0);
    platform::headless_push_key(13, 28);
    return program_files.edit_text(prompt, text, max_length);
  };
}

// The queued events as one line of the list.
inline std::string queued_events() {
  std::ostringstream line;
  for (const input_event* e = event_queue; e != nullptr; e = e->next) {
    if (e != event_queue) line << ' ';
    switch (e->kind) {
      case event_pool_choice: line << "p " << e->item; break;
      case event_hex_click: line << "h " << e->x << ' ' << e->y; break;
      case event_mouse_click: line << "m " << e->item << ' ' << e->count << ' ' << e->x << ' ' << e->y; break;
      case event_key: line << "k " << e->x << ' ' << e->y; break;
      default: line << "? " << e->kind; break;
    }
  }
  return line.str();
}

// Posts the events of a line; false on a word it does not know.
inline bool post_events(const std::string& text) {
  std::istringstream in(text);
  std::string kind;
  while (in >> kind) {
    int a = 0, b = 0, c = 0, d = 0;
    if (kind == "p" && in >> a) {
      post_pool_choice(a);
    } else if (kind == "h" && in >> a >> b) {
      post_hex_click(a, b);
    } else if (kind == "m" && in >> a >> b >> c >> d) {
      post_mouse_click(a, b, c, d);
    } else if (kind == "k" && in >> a >> b) {
      post_key(a, b);
    } else {
      return false;
    }
  }
  return true;
}

// FNV-1a, 64 bits.
inline std::string checksum_of(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

inline std::string moment() {
  char text[80];
  std::snprintf(text, sizeof text, "phase %d step %d, turn %d, side %d", static_cast<int>(phase),
                static_cast<int>(step), static_cast<int>(turn_number), static_cast<int>(phasing_side));
  return text;
}

// Runs the loop computer-driven until the posted events are used up.
inline void run_posted() {
  idles = 0;
  ai_driven = 1;
  run_event_loop();
  ai_driven = 0;
}

// One batch of the list: its events and the input its boxes and loops wait for.
struct batch {
  int line = 0;
  std::string events;
  std::vector<std::pair<box_answer, std::string>> answers;  // with the question asked
};
struct recording {
  std::uint32_t seed = 1;
  std::vector<batch> batches;
};

// Reads a list; false with the line at fault in `error`.
inline bool read_recording(const std::string& path, recording& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  out = recording{};
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (text.empty() || text[0] == '#') continue;
    if (text.starts_with("seed ")) {
      out.seed = static_cast<std::uint32_t>(std::stoul(text.substr(5)));
    } else if (text.starts_with("? ") && text.size() >= 3 && !out.batches.empty()) {
      box_answer a;
      a.kind = text[2];
      const std::string rest = text.size() > 4 ? text.substr(4) : "";
      const bool question = a.kind == 'y' || a.kind == 'n';
      if (!question) a.text = rest;
      out.batches.back().answers.emplace_back(a, question ? rest : std::string());
    } else {
      const bool known = post_events(text);
      clear_event_queue();
      if (!known) {
        error = "line " + std::to_string(number) + ": " + text;
        return false;
      }
      out.batches.push_back({number, text, {}});
    }
  }
  return true;
}

// A fresh headless game of the program on the data set with the seed: the 1939 set-up,
// both sides human, every box answered through answer_box.
inline bool start_replay_game(std::uint32_t seed, const std::string& data_dir, const std::string& user_dir) {
  platform::platform_config config;
  config.data_dir = data_dir;
  config.user_dir = user_dir;
  config.headless = true;
  config.mute = true;
  config.seed_given = true;
  config.seed = seed;
  if (!platform::platform_init_with(config, platform::headless_backend())) return false;
  testing_support::guard_process_end();
  install_program_hooks();
  answer_boxes_by_posted_input();
  // Only timed waits idle in a computer-driven loop; a batch that keeps waiting is stuck.
  platform::headless_set_idle_hook([] {
    if (++idles > idle_bound_per_batch) {
      std::fprintf(stderr, "the game waits for input at %s\n", moment().c_str());
      std::_Exit(1);
    }
  });
  if (!prepare_game(start_new_game, nullptr, 1, 0, 0, 0, 0, 0)) return false;
  clear_event_queue();
  return true;
}

inline void stop_replay_game() {
  testing_support::process_guard = false;
  testing_support::clear_game_in_process();
  reset_play_ui();
  reset_file_hooks();
  platform::platform_shutdown();
}

// Posts every batch of the list into the started game, each box answered from the list as
// it opens; what went differently ("" none), with the line of the list. With `stop_after`,
// the replay ends after the first batch for which it answers true.
inline std::string replay_recording(const recording& list, const std::function<bool()>& stop_after = {}) {
  const batch* current = nullptr;
  std::size_t next_answer = 0;
  std::string divergence;
  answer_box = [&](char kind, const std::string& question) {
    box_answer a;  // a box the list does not answer: No
    if (current == nullptr || next_answer >= current->answers.size()) {
      if (divergence.empty()) divergence = "an unanswered box: " + question;
      return a;
    }
    const auto& [given, asked] = current->answers[next_answer++];
    const char given_kind = given.kind == 'y' || given.kind == 'n' ? 'q' : given.kind;
    const bool same = kind == given_kind && (kind != 'q' || asked == question);
    if (!same && divergence.empty()) {
      divergence = "the game asked \"" + question + "\", the list answers \"" + asked + "\"";
    }
    return given;
  };
  for (const batch& b : list.batches) {
    current = &b;
    next_answer = 0;
    post_events(b.events);
    run_posted();
    if (divergence.empty() && next_answer != b.answers.size()) divergence = "a box of the list was not asked";
    if (!divergence.empty()) {
      divergence = "replay diverged at line " + std::to_string(b.line) + " (" + moment() + "): " + divergence;
      break;
    }
    if (stop_after && stop_after()) break;
  }
  answer_box = nullptr;
  return divergence;
}

// The bytes of a file of the user folder (empty when it is missing).
inline std::vector<std::uint8_t> user_file(const std::string& user_dir, const char* name) {
  std::ifstream in(user_dir + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace game::replay
