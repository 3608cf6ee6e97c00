// Shared helpers of the sequence-of-play tests: the headless platform on the built data set,
// a clean game state, recorders for the screen calls, and small counter groups.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/hex_map.h"
#include "data/hooks.h"
#include "data/memory.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "play/hooks.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "ui/state.h"

namespace game::testing_support {

// What the rules showed, in order.
struct screen_log {
  std::vector<std::string> prompts;    // prompt line texts (empty clears left out)
  std::vector<std::string> refusals;   // bad-click texts
  std::vector<std::string> messages;   // message boxes
  std::vector<std::string> questions;  // yes/no questions
  std::vector<int> windows;            // windows drawn by id
  bool answer_yes = false;
};
inline screen_log screen;

// One counter type of a test group.
struct type_spec {
  int kind;
  int factors;
  int ground_class = 0;
};

class play_test : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    platform::platform_config config;
    const char* data = std::getenv("IV_DATA_DIR");
    config.data_dir = data != nullptr ? data : "";
    std::string pattern = (std::filesystem::temp_directory_path() / "wargame-play-XXXXXX").string();
    user_dir = mkdtemp(pattern.data());
    config.user_dir = user_dir;
    config.headless = true;
    platform::platform_init_with(config, platform::headless_backend());
    reset_hooks();
    clean_state();
    screen = {};
    data_hooks.show_prompt = [](const char* t) {
      if (*t != 0) screen.prompts.emplace_back(t);
    };
    data_hooks.bad_click = [](const char* t) { screen.refusals.emplace_back(t); };
    play_ui.show_message = [](const char* t) { screen.messages.emplace_back(t); };
    play_ui.show_message_lines = [](const char* const* lines, int n) {
      for (int i = 0; i < n; ++i) screen.messages.emplace_back(lines[i]);
    };
    play_ui.ask_yes_no = [](const char* q) {
      screen.questions.emplace_back(q);
      return screen.answer_yes;
    };
    play_ui.ask_yes_no_lines = [](const char* const* lines, int n) {
      std::string q;
      for (int i = 0; i < n; ++i) q += (i > 0 ? " " : "") + std::string(lines[i]);
      screen.questions.push_back(q);
      return screen.answer_yes;
    };
    play_ui.draw_window = [](int id) { screen.windows.push_back(id); };
  }
  void TearDown() override {
    reset_hooks();
    clean_state();
    platform::platform_shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(user_dir, ignored);
  }

  std::string user_dir;  // this test's own user directory

  static void reset_hooks() {
    reset_data_hooks();
    reset_play_ui();
    reset_play_hooks();
  }

  // Empty game data and a fresh state of play; the hooks stay as the test set them.
  static void clean_state() {
    const data_hook_table hooks = data_hooks;
    reset_data_hooks();
    free_all_game_data();
    data_hooks = hooks;
    hex_map = {};
    phase = step = saved_phase = saved_step = 0;
    phasing_side = initiative_side = turn_number = 0;
    scenario = 1;
    computer_sides = 0;
    ai_step_pending = 0;
    ai_driven = 0;
    quit_flag = 0;
    russian_winter = 0;
    show_die_rolls = 0;
    france_fall_turns = 0;
    siberian_transfer = siberian_builds = 0;
    ready_fleets = {};
    build_work = {};
    build_work_active = 0;
    palette_selection = 1;
    combine_pair = {};
    selected_col = selected_row = 255;
  }

  // Counter group g (1..8) with the given types, owned by the game data (freed with it).
  static void make_group(int g, const std::vector<type_spec>& types) {
    const auto index = static_cast<std::size_t>(g - 1);
    counter_templates[index] = new_records<counter_template>(types.size(), 12);
    counter_template_counts[index] = static_cast<std::int16_t>(types.size());
    for (std::size_t t = 0; t < types.size(); ++t) {
      counter_template& model = counter_templates[index][t];
      model.kind = static_cast<std::uint8_t>(types[t].kind);
      model.type = static_cast<std::uint8_t>(t);
      model.group = static_cast<std::uint8_t>(g - 1);
      model.type_rec = new_record<counter_type>(12);
      model.type_rec->factors = static_cast<std::int16_t>(types[t].factors);
      model.type_rec->ground_class = static_cast<std::int16_t>(types[t].ground_class);
    }
  }

  // The construction markers and their free records, as the counter loader makes them.
  static void make_construction_spares(int count) {
    for (int stage = 0; stage < 4; ++stage) {
      construction_types[static_cast<std::size_t>(stage)] = new_record<counter_type>(12);
      construction_types[static_cast<std::size_t>(stage)]->stage = static_cast<std::uint8_t>(stage);
    }
    for (int i = 0; i < count; ++i) {
      unit_node* marker = new_unit_node();
      marker->kind = kind_construction;
      marker->type_rec = construction_types[0];
      marker->next = construction_pool;
      construction_pool = marker;
      auto* record = new_record<pending_build>(12);
      record->next = pending_build_free;
      pending_build_free = record;
    }
  }

  static int stack_size(int col, int row) {
    int n = 0;
    for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) ++n;
    return n;
  }
  static int slot_size(int nation, int slot) {
    int n = 0;
    for (const unit_node* u = nation_table[static_cast<std::size_t>(nation)].slots[static_cast<std::size_t>(slot)];
         u != nullptr; u = u->next) {
      ++n;
    }
    return n;
  }
};

}  // namespace game::testing_support
