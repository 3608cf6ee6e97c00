// The game in this process as the program starts it: the headless platform on the built
// data set, a user directory of the test's own, and every hook table filled by the
// program's start-up. Whatever box the game opens while nobody plays is closed (Ok, Yes).
// Beside it, the play tests' fixture under the program's hooks, for whole games and
// play-throughs.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ai/operations/state.h"
#include "ai/operations/step_dispatch.h"
#include "data/file_hooks.h"
#include "data/hex_map.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"
#include "game_in_process.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "play/front_options.h"
#include "play/new_game_setup.h"
#include "play/play_fixture.h"
#include "program_hooks.h"
#include "ui/event_loop.h"
#include "ui/game_screen.h"
#include "ui/hooks.h"
#include "ui/state.h"
#include "ui/windows.h"
#include "sanitized.h"

namespace game::testing_support {

template <class base = testing::Test>
class program_test : public base {
 protected:
  void SetUp() override {
    platform::platform_config config;
    const char* data = std::getenv("IV_DATA_DIR");
    config.data_dir = data != nullptr ? data : "";
    std::string pattern = (std::filesystem::temp_directory_path() / "wargame-program-XXXXXX").string();
    user_dir = mkdtemp(pattern.data());
    config.user_dir = user_dir;
    config.headless = true;
    ASSERT_TRUE(platform::platform_init_with(config, platform::headless_backend()));
    install_program_hooks();
    idle_calls = 0;
    platform::headless_set_idle_hook([] { answer_any_box(); });
  }

  // Presses Ok (or Yes); a game that keeps waiting for something else ends the test.
  static void answer_any_box() {
    if (++idle_calls > 2000) {
      std::fputs("the game waits for input the test does not give\n", stderr);
      std::_Exit(1);
    }
    post_key('o', 0);
  }
  static inline int idle_calls = 0;
  void TearDown() override {
    clear_game_in_process();
    platform::platform_shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(user_dir, ignored);
  }

  std::string user_dir;
};

// The play tests' fixture (recorded screen calls, a clean state) with every hook table
// filled by the program's start-up; the tables, the work record and what the computer kept
// are put back at the end.
class program_play_test : public play_test {
 protected:
  void SetUp() override {
    play_test::SetUp();
    install_program_hooks();
    clear_event_queue();
  }
  void TearDown() override {
    ai_routine_runner = run_ai_routine;
    reset_computer_player();
    clear_event_queue();
    clear_destruction_records();
    set_work_buffer(0);
    ui_hooks = ui_hook_table{};
    reset_file_hooks();
    play_test::TearDown();
  }
};

// A person's play-through of a new game: the prompts and refusals are recorded, and a hex
// click or a Done is posted and run as a person's.
class play_through_test : public program_play_test, public new_game_setup {
 protected:
  void SetUp() override {
    program_play_test::SetUp();
    data_hooks.show_prompt = [](const char* t) {
      if (*t != 0) screen.prompts.emplace_back(t);
    };
    data_hooks.bad_click = [](const char* t) { screen.refusals.emplace_back(t); };
  }
  static void click(int col, int row) {
    post_hex_click(col, row);
    run_queue();
  }
  static void done() {
    post_key('d', 0x20);
    run_queue();
  }
  // A counter of the model's type for the nation, put on top of the hex (the type is shared).
  static unit_node* counter_copy(const unit_node* model, int nation, int col, int row) {
    unit_node* u = new_unit_node();
    u->kind = model->kind;
    u->type = model->type;
    u->type_rec = model->type_rec;
    u->nation = u->nationality = static_cast<std::uint8_t>(nation);
    u->col = static_cast<std::uint8_t>(col);
    u->row = static_cast<std::uint8_t>(row);
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
    return u;
  }
};

}  // namespace game::testing_support
