// Saved games made by the real program at the moments it can save: a new game's set-up, the
// first game turn, and a game just loaded, in every scenario. Each save loads again, and a
// save made at once after the load writes the same bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/hooks.h"
#include "data/save_game.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "play/phases.h"
#include "program_hooks.h"
#include "ui/dialogs.h"
#include "ui/event_loop.h"
#include "ui/game_screen.h"
#include "ui/game_start.h"
#include "ui/state.h"
#include "ui/windows.h"
#include "program_fixture.h"

namespace game {
namespace {

class saved_moments : public testing_support::program_test<testing::TestWithParam<int>> {
 protected:
  // Saves the game as it stands into `name`, loads it, and compares a second save.
  static void round_trip(const char* name) {
    const std::vector<std::uint8_t> first = write_saved_game("the moment");
    platform::file_handle* file = platform::file_open_write(name);
    ASSERT_NE(file, nullptr);
    platform::file_write(file, first.data(), first.size());
    ASSERT_TRUE(platform::file_close(file));
    ASSERT_TRUE(load_game(name)) << "phase " << phase << "." << step << ", side " << phasing_side;
    EXPECT_STREQ(save_description.data(), "the moment");
    const std::vector<std::uint8_t> again = write_saved_game(save_description.data());
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
      if (again[i] != first[i]) {
        ADD_FAILURE() << "first difference at offset " << i;
        break;
      }
    }
  }
};

TEST_P(saved_moments, every_save_loads_and_saves_the_same_bytes) {
  const int scenario_code = GetParam();
  ASSERT_TRUE(prepare_game(start_new_game, "", scenario_code, 0, 0, 0, 0, 0));
  {
    SCOPED_TRACE("the set-up");
    EXPECT_EQ(phase, phase_setup);
    round_trip("ivsave00.ivg");
  }
  {
    SCOPED_TRACE("the first game turn");
    set_work_buffer(0);
    set_phase(phase_after_setup, 0);
    start_play();
    clear_event_queue();
    round_trip("ivsave01.ivg");
  }
  {
    SCOPED_TRACE("a game just loaded by the game start");
    // As a new run of the program would: nothing of the game before.
    free_all_game_data();
    ASSERT_TRUE(prepare_game(start_saved_game, "ivsave01.ivg", 0, 0, 0, 0, 0, 0));
    clear_event_queue();
    round_trip("ivsave02.ivg");
  }
}

INSTANTIATE_TEST_SUITE_P(scenarios, saved_moments, testing::Values(1, 2, 3, 4));

// "Load Game" with a damaged file: the game does not start, and the player is told in a
// message box (the box waits until someone presses Ok).
using damaged_load = testing_support::program_test<>;
bool message_seen = false;

TEST_F(damaged_load, is_refused_with_a_message_box) {
  const std::vector<std::uint8_t> damaged(600, 0x11);
  platform::file_handle* file = platform::file_open_write("ivsave05.ivg");
  ASSERT_NE(file, nullptr);
  platform::file_write(file, damaged.data(), damaged.size());
  ASSERT_TRUE(platform::file_close(file));
  message_seen = false;
  platform::headless_set_idle_hook([] {
    if (dialog_kind == dialog_message) message_seen = true;
    answer_any_box();
  });
  EXPECT_FALSE(prepare_game(start_saved_game, "ivsave05.ivg", 0, 0, 0, 0, 0, 0));
  EXPECT_TRUE(message_seen);
  EXPECT_EQ(dialog_kind, dialog_none);
}

}  // namespace
}  // namespace game
