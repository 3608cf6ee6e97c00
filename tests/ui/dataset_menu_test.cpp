// The intro and the main menu on the built default data set, run headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/state.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/headless_fixture.h"
#include "platform/input.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "platform/video.h"
#include "ui/intro.h"
#include "ui/main_menu.h"
#include "ui/sound.h"
#include "ui/state.h"

namespace {

using namespace game;

int started_mode = 0;
std::vector<std::uint8_t> menu_page;

TEST(DataSetMenu, IntroAndMenuRunOnTheDefaultDataSet) {
  const char* dir = std::getenv("IV_DATA_DIR");
  if (dir == nullptr || !std::filesystem::exists(std::string(dir) + "/scenpic.img")) {
    GTEST_SKIP() << "the default data set is not built";
  }
  const std::string user = platform_test::make_temp_dir();
  platform::platform_config c;
  c.data_dir = dir;
  c.user_dir = user;
  c.headless = true;
  ASSERT_TRUE(platform::platform_init_with(c, platform::headless_backend()));
  sound_init();
  EXPECT_EQ(sound_on, 1) << "the shipped hmiset.cfg names a device";
  saved_video_mode = static_cast<int>(platform::video_get_mode());
  intro_skipped = 0;
  first_animation = 1;
  // Esc in the logo, a key in the eyes' fade in, the key for the title.
  ASSERT_TRUE(platform::headless_load_script("key 27 0\nwait 5000\nkey e\nwait 9000\nkey g\n"));
  play_intro();
  EXPECT_EQ(intro_skipped, 1);
  EXPECT_TRUE(platform::key_waiting());

  platform::video_set_mode(platform::video_mode::game_16);
  platform::pcx_show("palette.pcx", 0, 0, true);
  menu_game_start = [](int mode, const char*, int, int, int, int, int, int) {
    started_mode = mode;
    quit_flag = 1;
  };
  // Campaign; once the script is done the page is kept and "New Game" is chosen.
  platform::headless_set_idle_hook([] {
    if (!menu_page.empty()) return;
    menu_page.assign(platform::video_page_data(0), platform::video_page_data(0) + 640 * 480);
    start_menu_choice(13, 1);
  });
  ASSERT_TRUE(platform::headless_load_script("click 1 102 239\n"));
  scenario = 1;
  mouse_ready = 0;
  quit_flag = 0;
  show_main_menu();
  platform::headless_set_idle_hook(nullptr);
  menu_game_start = nullptr;
  EXPECT_EQ(started_mode, 8);
  EXPECT_EQ(scenario, 4);
  // The menu's background and the scenario picture were drawn.
  ASSERT_EQ(menu_page.size(), 640u * 480u);
  EXPECT_NE(menu_page[200 * 640 + 300], 0);
  EXPECT_NE(menu_page[300 * 640 + 100], 0);
  platform::platform_shutdown();
  std::error_code ec;
  std::filesystem::remove_all(user, ec);
}

}  // namespace
