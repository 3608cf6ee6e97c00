// The game in this process as the program starts it: the headless platform on the built
// data set, a user directory of the test's own, and every hook table filled by the
// program's start-up. Whatever box the game opens while nobody plays is closed (Ok, Yes).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "program_hooks.h"
#include "ui/event_loop.h"
#include "ui/state.h"
#include "ui/windows.h"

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
  // Puts away the game in this process (its queue, records, windows and save name), as
  // before another game starts.
  static void clear_game() {
    clear_event_queue();
    free_all_game_data();
    while (window_list != nullptr) close_window(window_list->id);
    save_file_name = {};
    save_file_set = 0;
    save_description = {};
    phase = step = saved_phase = saved_step = 0;
    phasing_side = initiative_side = 0;
  }
  void TearDown() override {
    clear_game();
    platform::platform_shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(user_dir, ignored);
  }

  std::string user_dir;
};

}  // namespace game::testing_support
