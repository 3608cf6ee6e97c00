// A recorded hotseat game of 1939 on the default data set, replayed: the list of posted input
// in fixtures/hotseat_1939.events (pool choices, hex clicks, screen clicks, keys) and its
// seed play the game from its set-up through four game turns and the year start, and the
// saved game written at the end of the last player turn must have the checksum stored in
// fixtures/hotseat_1939.sum. A change that alters play fails this test.
//
// Renewing the list and the checksum is a deliberate act:
//   WARGAME_RENEW_REPLAY=1 build/default/bin/program_tests --gtest_filter='hotseat_replay.*'
// plays the game again by the scripted player of this file (every action through posted
// input), writes both files into the source tree and replays them at once; commit them with
// the change that altered play.
//
// The list, one line a batch: the events of a line are posted together, then the event loop
// runs computer-driven until they are used up (a box that finds nothing posted for it takes
// its default, as for the computer player). Events: `p SLOT`, `h COL ROW`, `m BUTTON COUNT X
// Y`, `k KEY SCAN`. A line `? y QUESTION` or `? n QUESTION` answers the next yes/no box of the
// batch before it, posted when the box opens; `? t TEXT` is typed into the next text entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/file_hooks.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/hooks.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "play/front_options.h"
#include "play/new_game_setup.h"
#include "play/phases.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "program_hooks.h"
#include "ui/event_loop.h"
#include "ui/game_screen.h"
#include "ui/game_start.h"
#include "ui/map_view.h"
#include "ui/records.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace game {
namespace {

const std::string events_file = std::string(IV_FIXTURE_DIR) + "/hotseat_1939.events";
const std::string sum_file = std::string(IV_FIXTURE_DIR) + "/hotseat_1939.sum";
constexpr int final_turn = 5;                 // the game turn whose last player turn saves
constexpr int idle_bound_per_batch = 200000;  // idles of one batch (timed waits only)

// The answer given to one box: 'y' or 'n' for a question, 't' with the text typed.
struct box_answer {
  char kind = 'n';
  std::string text;
};

// Who answers the boxes: the replayed list or the scripted player. Called as a box opens.
std::function<box_answer(char kind, const std::string& question)> answer_box;
play_ui_table program_ui{};
file_hook_table program_files{};
int idles = 0;

std::string joined(const char* const* lines, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i > 0 ? " " : "") + std::string(lines[i]);
  return text;
}

void post_answer(const std::string& question) {
  const box_answer a = answer_box('q', question);
  if (a.kind == 'y') {
    post_key('y', 0x15);
  } else {
    post_key('n', 0x31);
  }
}

// The program's own boxes, each answered by posted input as it opens.
void answer_boxes_by_posted_input() {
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
std::string queued_events() {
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
bool post_events(const std::string& text) {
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
std::string checksum_of(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

std::string moment() {
  char text[80];
  std::snprintf(text, sizeof text, "phase %d step %d, turn %d, side %d", static_cast<int>(phase),
                static_cast<int>(step), static_cast<int>(turn_number), static_cast<int>(phasing_side));
  return text;
}

// Runs the loop computer-driven until the posted events are used up.
void run_posted() {
  idles = 0;
  ai_driven = 1;
  run_event_loop();
  ai_driven = 0;
}

class hotseat_replay : public testing::Test {
 protected:
  // A fresh headless game of the program with its seed: the 1939 set-up, both sides human.
  void start(std::uint32_t seed) {
    platform::platform_config config;
    const char* data = std::getenv("IV_DATA_DIR");
    config.data_dir = data != nullptr ? data : "";
    std::string pattern = (std::filesystem::temp_directory_path() / "wargame-replay-XXXXXX").string();
    user_dir = mkdtemp(pattern.data());
    config.user_dir = user_dir;
    config.headless = true;
    config.seed_given = true;
    config.seed = seed;
    ASSERT_TRUE(platform::platform_init_with(config, platform::headless_backend()));
    install_program_hooks();
    answer_boxes_by_posted_input();
    // Only timed waits idle in a computer-driven loop; a batch that keeps waiting is stuck.
    platform::headless_set_idle_hook([] {
      if (++idles > idle_bound_per_batch) {
        std::fprintf(stderr, "the game waits for input at %s\n", moment().c_str());
        std::_Exit(1);
      }
    });
    started = true;
    ASSERT_TRUE(prepare_game(start_new_game, nullptr, 1, 0, 0, 0, 0, 0));
    clear_event_queue();
  }
  void stop() {
    if (!started) return;
    started = false;
    clear_event_queue();
    free_all_game_data();
    while (window_list != nullptr) close_window(window_list->id);
    save_file_name = {};
    save_file_set = 0;
    save_description = {};
    phase = step = saved_phase = saved_step = 0;
    phasing_side = initiative_side = 0;
    reset_play_ui();
    reset_file_hooks();
    platform::platform_shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(user_dir, ignored);
  }
  void TearDown() override { stop(); }

  std::vector<std::uint8_t> saved_game() const {
    std::ifstream in(user_dir + "/ivsave00.ivg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::string user_dir;
  bool started = false;
};

// --- The scripted player that renews the list ---

// Plays the game by posted input and writes down each batch with the answers of its boxes.
class scripted_player : public testing_support::new_game_setup {
 public:
  std::vector<std::string> lines;
  bool finished = false;  // the last player turn's end was saved

  // Runs what is queued as one batch of the list.
  void run() {
    lines.push_back(queued_events());
    run_posted();
  }
  void click(int col, int row) {
    post_hex_click(col, row);
    run();
  }
  void done() {
    post_key('d', 0x20);
    run();
  }

  box_answer answer(char kind, const std::string& question) {
    box_answer a;
    if (event_queue != nullptr) {
      ADD_FAILURE() << "a box opened before its batch was used up: " << question;
    }
    if (kind == 't') {
      a.kind = 't';
      a.text = "hotseat 1939, turn " + std::to_string(turn_number);
      lines.push_back("? t " + a.text);
      return a;
    }
    a.kind = yes_to(question) ? 'y' : 'n';
    lines.push_back(std::string("? ") + a.kind + " " + question);
    return a;
  }

  bool yes_to(const std::string& q) {
    if (q == "Do you wish to save the game?") {
      const bool last = turn_number == final_turn && phasing_side != initiative_side && !in_minor_subturn();
      const bool first = turn_number == 2 && phasing_side == initiative_side && !in_minor_subturn();
      if (last) finished = true;
      return last || first;
    }
    static const char* const yes[] = {"Have you finished", "Has the", "Do you wish to exit", "Have you designated all",
                                      "There are overstacked units", "There are air factors",
                                      "Units are unsupplied", "Do you want to overwrite",
                                      "You have not finished retreating"};
    for (const char* y : yes) {
      if (q.starts_with(y)) return true;
    }
    return false;
  }

  bool place_one(int nation, int slot, const std::vector<std::pair<int, int>>& hexes,
                 const testing_support::hex_test& where) {
    const int before = pool_count(nation, slot);
    for (auto [c, r] : hexes) {
      if ((where && !where(c, r)) || !worth_trying(nation, slot, c, r)) continue;
      post_pool_choice(slot);
      post_hex_click(c, r);
      run();
      if (pool_count(nation, slot) < before) return true;
    }
    return false;
  }

  // The set-up of every nation by the shared script and filler, by clicks.
  void set_up() {
    for (int guard = 0; (phase == phase_setup || (phase == 4 && step == 2)) && guard < 80; ++guard) {
      const int nation = build_work.nation;
      const std::vector<std::pair<int, int>> hexes = candidates(nation);
      if (phase == phase_setup) {
        for (const testing_support::placement& p : testing_support::script()) {
          if ((p.scenarios & testing_support::s1939) == 0 || p.nation != nation) continue;
          for (int i = 0; i < p.count; ++i) {
            ASSERT_TRUE(place_one(nation, p.slot, hexes, p.where)) << "nation " << nation << " slot " << p.slot;
          }
        }
      }
      for (int slot = next_slot(); slot >= 0; slot = next_slot()) {
        ASSERT_TRUE(place_one(nation, slot, hexes, nullptr)) << "nation " << nation << " slot " << slot;
      }
      done();
    }
  }

  static bool trace() { return std::getenv("WARGAME_REPLAY_TRACE") != nullptr; }
  static unit_node* top(int col, int row) { return hex_map[col][row].units; }
  static bool at_war(int a, int b) {
    return (nation_table[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] & relation_at_war) != 0;
  }
  // The neighbour across a land hexside.
  static bool land_neighbour(int col, int row, int d, int& c, int& r) {
    c = col;
    r = row;
    step_hex(c, r, d);
    return has_side(land_sides(hex_map[col][row]), d) && is_map_position(c, r);
  }
  static int ground_factors(int col, int row) {
    int sum = 0;
    for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
      if (u->kind == kind_ground && u->type_rec != nullptr) sum += u->type_rec->factors;
    }
    return sum;
  }
  static bool only_ground(int col, int row) {
    for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
      if (u->kind != kind_ground) return false;
    }
    return hex_map[col][row].units != nullptr;
  }
  // A German unit on top of its hex that may attack next to it.
  static bool fresh_attacker(int col, int row, int nation) {
    const unit_node* u = top(col, row);
    return u != nullptr && u->nation == nation && u->kind == kind_ground && u->used == 0 && u->mission == 0 &&
           u->selected == 0 && u->type_rec != nullptr && u->type_rec->ground_class != class_replacement &&
           u->type_rec->factors >= 2;
  }

  int attacks = 0, exchanges = 0, advances = 0;

  // A cell of the front-option grid on the hex panel.
  void click_front_option(int front, int option) {
    const window_record* w = find_window(hex_panel_window);
    const button_record* b = find_button(hex_panel_window, front * 3 + option);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(b, nullptr);
    post_mouse_click(1, 1, w->x1 + b->x1 + 5, w->y1 + b->y1 + 5);
    run();
  }

  void dump_front(int nation, int enemy) {
    for (int c = 0; c < map_cols; ++c) {
      for (int r = 0; r < map_rows; ++r) {
        const hex_record& h = hex_map[c][r];
        if (!is_map_position(c, r) || hex_controller(h) != enemy || h.units == nullptr) continue;
        std::string text;
        for (int d = 1; d <= 6; ++d) {
          int ac = 0, ar = 0;
          if (!land_neighbour(c, r, d, ac, ar) || top(ac, ar) == nullptr || top(ac, ar)->nation != nation) continue;
          const unit_node* u = top(ac, ar);
          text += " [" + std::to_string(ac) + "," + std::to_string(ar) + " k" + std::to_string(u->kind) + " f" +
                  std::to_string(u->type_rec ? u->type_rec->factors : -1) + " c" +
                  std::to_string(u->type_rec ? u->type_rec->ground_class : -1) + " u" + std::to_string(u->used) +
                  " m" + std::to_string(u->mission) + "]";
        }
        if (text.empty()) continue;
        std::fprintf(stderr, "  (%d,%d) form %d ground %d only %d:%s\n", c, r, hex_landform(h), ground_factors(c, r),
                     only_ground(c, r) ? 1 : 0, text.c_str());
      }
    }
  }

  // The units that pay `owed` factors: one that covers what is left if any (the smallest),
  // else the largest; their indexes.
  static std::vector<std::size_t> payers(const std::vector<int>& factors, int owed) {
    std::vector<std::size_t> chosen;
    std::vector<bool> used(factors.size(), false);
    while (owed > 0) {
      std::size_t pick = factors.size();
      for (std::size_t i = 0; i < factors.size(); ++i) {
        if (used[i] || factors[i] < owed) continue;
        if (pick == factors.size() || factors[i] < factors[pick]) pick = i;
      }
      if (pick == factors.size()) {
        for (std::size_t i = 0; i < factors.size(); ++i) {
          if (!used[i] && (pick == factors.size() || factors[i] > factors[pick])) pick = i;
        }
      }
      if (pick == factors.size()) break;
      used[pick] = true;
      chosen.push_back(pick);
      owed -= factors[pick];
    }
    return chosen;
  }

  // Normal combat of the nation against the enemy's clear hexes of ground units: attacking
  // hexes whose top units make odds of 1:1 to 3:1 and can pay an exchange with one of them
  // left to advance.
  void attack_with(int nation, int enemy, int at_most) {
    for (int n = 0; n < at_most; ++n) {
      int tc = -1, tr = -1;
      std::vector<std::pair<int, int>> by;
      for (int c = 0; c < map_cols && tc < 0; ++c) {
        for (int r = 0; r < map_rows && tc < 0; ++r) {
          const hex_record& h = hex_map[c][r];
          if (!is_map_position(c, r) || hex_controller(h) != enemy || !only_ground(c, r)) continue;
          if ((hex_flags(h) & flag_attacked) != 0 || hex_landform(h) != landform_clear) continue;
          const int defence = 2 * ground_factors(c, r);
          std::vector<std::pair<int, int>> from;
          for (int d = 1; d <= 6; ++d) {
            int ac = 0, ar = 0;
            if (land_neighbour(c, r, d, ac, ar) && fresh_attacker(ac, ar, nation)) from.emplace_back(ac, ar);
          }
          // Every subset of two or three attacking hexes, the first that fits.
          const std::size_t k = from.size();
          for (unsigned mask = 1; mask < (1u << k) && tc < 0; ++mask) {
            const int count = std::popcount(mask);
            if (count < 2 || count > 3) continue;
            std::vector<int> factors;
            std::vector<std::pair<int, int>> hexes;
            int attack = 0;
            for (std::size_t i = 0; i < k; ++i) {
              if ((mask & (1u << i)) == 0) continue;
              hexes.push_back(from[i]);
              factors.push_back(top(from[i].first, from[i].second)->type_rec->factors);
              attack += factors.back();
            }
            if (attack < defence || attack >= 3 * defence) continue;
            if (payers(factors, defence).size() >= factors.size()) continue;
            tc = c, tr = r;
            by = hexes;
          }
        }
      }
      if (tc < 0) {
        if (trace()) dump_front(nation, enemy);
        return;
      }
      if (trace()) std::fprintf(stderr, "attack on (%d,%d) from %zu hexes\n", tc, tr, by.size());
      ++attacks;
      click(tc, tr);
      for (auto [c, r] : by) click(c, r);
      done();
      settle_attack(by, tc, tr);
    }
  }

  // After the roll: the exchange paid by clicks, then the advance of what is left.
  void settle_attack(const std::vector<std::pair<int, int>>& by, int tc, int tr) {
    for (int guard = 0; guard < 10 && move_combat_work.combat != nullptr; ++guard) {
      const combat_record& r = *move_combat_work.combat;
      if (!is_map_position(r.col, r.row)) return;
      if (r.casualties_pending != 0) {
        if (guard == 0) ++exchanges;
        if (r.removing_side == 1) {
          click(tc, tr);
          continue;
        }
        std::vector<int> factors;
        std::vector<std::pair<int, int>> hexes;
        for (auto [c, w] : by) {
          const unit_node* u = top(c, w);
          if (u == nullptr || u->selected == 0 || u->type_rec == nullptr) continue;
          factors.push_back(u->type_rec->factors);
          hexes.emplace_back(c, w);
        }
        const std::vector<std::size_t> pay = payers(factors, r.factors_to_remove);
        if (pay.empty()) return;
        click(hexes[pay[0]].first, hexes[pay[0]].second);
        continue;
      }
      if (r.resolved != 0 && r.breakthrough_stage == 0 && r.advanced == 0) {
        bool moved = false;
        for (auto [c, w] : by) {
          if (top(c, w) != nullptr && top(c, w)->selected != 0) {
            click(c, w);
            moved = true;
            ++advances;
            break;
          }
        }
        if (!moved) done();
        continue;
      }
      done();
    }
  }

  // A selected unit next to the hex across a land hexside or a crossing.
  static bool selected_next_to(int col, int row) {
    for (int d = 1; d <= 6; ++d) {
      int c = col, r = row;
      step_hex(c, r, d);
      if (!has_side(land_sides(hex_map[col][row]) | crossing_sides(hex_map[col][row]), d) || !is_map_position(c, r)) {
        continue;
      }
      for (const unit_node* u = top(c, r); u != nullptr; u = u->next) {
        if (u->selected != 0) return true;
      }
    }
    return false;
  }
  static bool marked(int col, int row) { return (hex_map[col][row].marks & 1) != 0; }
  template <class Test>
  static std::vector<std::pair<int, int>> hexes_where(Test test) {
    std::vector<std::pair<int, int>> found;
    for (int c = 0; c < map_cols; ++c) {
      for (int r = 0; r < map_rows; ++r) {
        if (is_map_position(c, r) && test(c, r)) found.emplace_back(c, r);
      }
    }
    return found;
  }

  int attrition_rounds = 0;

  // Turns the stack of the hex over by a click of the second button on it, as a player picks
  // a unit under the top one; the first click brings the hex into view.
  void rotate(int col, int row) {
    post_hex_click(col, row);
    run();
    int px = 0, py = 0;
    hex_to_pixel(col, row, px, py);
    int c = -1, r = -1;
    pixel_to_hex(px + 27, py + 25, c, r);
    ASSERT_TRUE(c == col && r == row && overview_mode == 0 && hex_fully_visible(col, row) != 0)
        << "hex (" << col << "," << row << ") out of reach of the pointer";
    post_mouse_click(2, 1, px + 27 + 8 - 8 * scroll_x, py + 25 + 17 - hex_row_pitch * scroll_y);
    run();
  }
  // Rotates the stack until its top unit passes the test; false when none does.
  template <class Test>
  bool turn_up(int col, int row, Test test) {
    int units = 0;
    for (const unit_node* u = top(col, row); u != nullptr; u = u->next) ++units;
    for (int i = 0; i <= units; ++i) {
      if (top(col, row) != nullptr && test(top(col, row))) return true;
      rotate(col, row);
    }
    return false;
  }

  // The sub-steps of an attrition entry by clicks of both players, then its Done.
  void attrition() {
    auto& w = move_combat_work;
    for (int guard = 0; guard < 80 && phase == 7 && (step == 19 || step == 20); ++guard) {
      const int attacker = w.attrition_entries[static_cast<std::size_t>(w.attrition_index % attrition_entry_count)].nation;
      const auto defender_hex = [attacker](int c, int r) {
        return ground_factors(c, r) > 0 && at_war(hex_controller(hex_map[c][r]), attacker) && !marked(c, r) &&
               selected_next_to(c, r);
      };
      const auto ground = [](const unit_node* u) { return u->kind == kind_ground; };
      bool acted = false;
      if (trace()) {
        std::fprintf(stderr, "  attrition entry %d of %d, sub-step %d, units %d, hexes %d: %s\n",
                     static_cast<int>(w.attrition_index), static_cast<int>(w.attrition_count),
                     static_cast<int>(w.attrition_substep), static_cast<int>(w.units_lost),
                     static_cast<int>(w.hexes_lost), prompt_text.data());
      }
      if (w.attrition_substep == 2 && w.units_lost > 0) {
        for (auto [c, r] : hexes_where(defender_hex)) {
          const int before = w.units_lost;
          if (!turn_up(c, r, ground)) continue;
          click(c, r);
          if (w.units_lost < before || w.attrition_substep != 2) {
            acted = true;
            break;
          }
        }
      } else if (w.attrition_substep == 3 && w.hexes_lost > 0) {
        for (auto [c, r] : hexes_where(defender_hex)) {
          click(c, r);
          if (marked(c, r)) {
            acted = true;
            break;
          }
        }
      } else if (w.attrition_substep == 4) {
        for (auto [c, r] : hexes_where([](int c, int r) { return marked(c, r) && top(c, r) != nullptr; })) {
          click(c, r);
          if (w.selected_unit == nullptr) continue;
          for (int d = 1; d <= 6 && w.selected_unit != nullptr; ++d) {
            int nc = 0, nr = 0;
            if (land_neighbour(c, r, d, nc, nr) && !marked(nc, nr)) click(nc, nr);
          }
          if (w.selected_unit != nullptr) {
            click(c, r);  // nowhere to go: put it down again
          } else {
            acted = true;
          }
          break;
        }
      } else if (w.attrition_substep == 5) {
        for (auto [c, r] : hexes_where([](int c, int r) { return marked(c, r) && top(c, r) == nullptr; })) {
          for (int d = 1; d <= 6 && !acted; ++d) {
            int ac = 0, ar = 0;
            if (!land_neighbour(c, r, d, ac, ar) || top(ac, ar) == nullptr || top(ac, ar)->selected == 0) continue;
            click(ac, ar);
            if (w.selected_unit != nullptr) click(c, r);
            acted = top(c, r) != nullptr;
          }
          if (acted) break;
        }
      }
      if (!acted) {
        ++attrition_rounds;
        done();
      }
    }
  }

  void play() {
    set_up();
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    std::string last;
    int same = 0;
    for (int guard = 0; guard < 3000 && !finished; ++guard) {
      const std::string now = moment();
      same = now == last ? same + 1 : 0;
      last = now;
      ASSERT_LT(same, 5) << "the scripted game is stuck at " << now;
      if (trace() && same == 0) std::fprintf(stderr, "%s\n", now.c_str());
      if (phase == 4 && step == 2) {
        set_up();
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        continue;
      }
      if (phase == 4 && step == 3 && same == 0 && work_buffer_kind == 3 &&
          front_option_work.nations[static_cast<std::size_t>(front_option_work.index)] == 5 && turn_number > 2 &&
          counters_on_map(15) > 0) {
        click_front_option(front_row_east, option_attrition);
      }
      if (phase == 7 && (step == 19 || step == 20)) {
        attrition();
        continue;
      }
      if (phase == 7 && step == 10 && same == 0 && phasing_side == 2 && !in_minor_subturn()) {
        attack_with(5, 15, turn_number == 2 ? 3 : 1);
      }
      done();
    }
    ASSERT_TRUE(finished) << "the scripted game stopped at " << moment();
    if (trace()) std::fprintf(stderr, "attacks %d, exchanges %d, advances %d\n", attacks, exchanges, advances);
  }
};

TEST_F(hotseat_replay, RenewTheRecording) {
  if (std::getenv("WARGAME_RENEW_REPLAY") == nullptr) GTEST_SKIP() << "set WARGAME_RENEW_REPLAY=1 to renew";
  const std::uint32_t seed = 1;
  scripted_player player;
  answer_box = [&player](char kind, const std::string& q) { return player.answer(kind, q); };
  start(seed);
  player.play();
  ASSERT_FALSE(HasFailure());
  const std::vector<std::uint8_t> saved = saved_game();
  ASSERT_FALSE(saved.empty());
  std::filesystem::create_directories(std::filesystem::path(events_file).parent_path());
  std::ofstream out(events_file);
  ASSERT_TRUE(out) << events_file;
  out << "# A hotseat game of 1939 by posted input; renewed by hotseat_replay_test.cpp.\n";
  out << "seed " << seed << "\n";
  for (const std::string& line : player.lines) out << line << "\n";
  std::ofstream(sum_file) << checksum_of(saved) << "\n";
}

TEST_F(hotseat_replay, HotseatYearReplay) {
  std::ifstream in(events_file);
  ASSERT_TRUE(in) << events_file;
  std::string expected;
  std::ifstream(sum_file) >> expected;
  ASSERT_EQ(expected.size(), 16u) << sum_file;

  struct batch {
    int line = 0;
    std::string events;
    std::vector<std::pair<box_answer, std::string>> answers;  // with the question
  };
  std::vector<batch> batches;
  std::uint32_t seed = 0;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (text.empty() || text[0] == '#') continue;
    if (text.starts_with("seed ")) {
      seed = static_cast<std::uint32_t>(std::stoul(text.substr(5)));
    } else if (text.starts_with("? ") && text.size() >= 3 && !batches.empty()) {
      box_answer a;
      a.kind = text[2];
      const std::string rest = text.size() > 4 ? text.substr(4) : "";
      if (a.kind == 't') a.text = rest;
      batches.back().answers.emplace_back(a, a.kind == 't' ? std::string() : rest);
    } else {
      ASSERT_TRUE(post_events(text)) << "line " << number << ": " << text;
      clear_event_queue();
      batches.push_back({number, text, {}});
    }
  }
  ASSERT_GT(batches.size(), 100u);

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
    const bool same = (kind == 't') == (given.kind == 't') && (kind == 't' || asked == question);
    if (!same && divergence.empty()) divergence = "the game asked \"" + question + "\", the list answers \"" + asked + "\"";
    return given;
  };
  start(seed);
  for (const batch& b : batches) {
    current = &b;
    next_answer = 0;
    ASSERT_TRUE(post_events(b.events));
    run_posted();
    if (divergence.empty() && next_answer != b.answers.size()) divergence = "a box of the list was not asked";
    ASSERT_TRUE(divergence.empty()) << "replay diverged at line " << b.line << " (" << moment() << "): " << divergence;
  }
  current = nullptr;
  const std::vector<std::uint8_t> saved = saved_game();
  ASSERT_FALSE(saved.empty()) << "the game was not saved";
  EXPECT_EQ(checksum_of(saved), expected) << "the recorded game plays differently now (" << moment() << ")";
}

}  // namespace
}  // namespace game
