// The platform's own readers take every PCX picture, chart, font and animation of the data set.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "pictures_data.h"
#include "platform/backend.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "platform/video.h"

namespace pictures_test {
namespace {

// Each test using this fixture gets its own started platform: SetUp brings it up on the headless
// backend, muted, in the 16-colour game mode, and TearDown shuts it down again. Palette, selected
// font and screen contents therefore don't carry over from one test to the next.
class on_platform : public ::testing::Test {
 protected:
  std::string user;
  void SetUp() override {
    // The test's name is part of the path, so two tests of this fixture don't write into the same
    // user directory.
    user = std::filesystem::temp_directory_path().string() + "/pictures-test-user-" +
           std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(user);
    platform::platform_config c;
    c.data_dir = data_dir();
    c.user_dir = user;
    c.headless = true;
    c.mute = true;
    // A failure here ends SetUp before the mode is set, and GoogleTest then skips the test body
    // but still runs TearDown.
    ASSERT_TRUE(platform::platform_init_with(c, platform::headless_backend()));
    platform::video_set_mode(platform::video_mode::game_16);
  }
  void TearDown() override {
    // Shut down first, so that the platform has finished with the user directory before it is
    // deleted.
    platform::platform_shutdown();
    std::filesystem::remove_all(user);
  }
};

struct pcx_case {
  const char* name;
  int w, h;
};

TEST_F(on_platform, PicturesHaveTheirSizesAndShowWithTheGamePalette) {
  const pcx_case cases[] = {
      {"palette.pcx", 16, 1},   {"inter3.pcx", 640, 116}, {"ReInter.pcx", 146, 65},
      {"intro.pcx", 445, 338},  {"alistemp.pcx", 300, 160}, {"gmantemp.pcx", 300, 160},
      {"vic_alli.pcx", 400, 160}, {"nazi.pcx", 400, 160}, {"wall.pcx", 400, 160},
      {"cal1.pcx", 40, 40}, {"cal5.pcx", 40, 40}, {"cal9.pcx", 40, 40}};
  // The palette picture goes first to set the reference: 16 colours of 3 components make the 48
  // bytes that are read back and compared after every later picture.
  platform::pcx_show("palette.pcx", 0, 0, true);
  std::array<std::uint8_t, 48> game{};
  platform::palette_get(0, 16, game.data());
  for (const pcx_case& c : cases) {
    SCOPED_TRACE(c.name);
    int w = 0, h = 0;
    ASSERT_EQ(platform::pcx_size(c.name, w, h), platform::picture_result::ok);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(platform::pcx_show(c.name, 0, 0, true), platform::picture_result::ok);
    std::array<std::uint8_t, 48> now{};
    platform::palette_get(0, 16, now.data());
    EXPECT_EQ(now, game);
  }
}

// While a chart is up the turn indicator keeps animating at (424..493, 419..462).
TEST_F(on_platform, ChartsStayClearOfTheTurnIndicator) {
  for (const char* name : {"table1.tab", "table2.tab", "table3.tab", "table5.tab", "table6.tab",
                           "table7.tab", "table8.tab", "table8a.tab", "table9.tab",
                           "table10.tab", "table11.tab"}) {
    SCOPED_TRACE(name);
    int w = 0, h = 0;
    ASSERT_EQ(platform::pcx_size(name, w, h), platform::picture_result::ok);
    EXPECT_LE(w, 640);
    EXPECT_LE(h, 480);
    const std::string n = name;
    if (n != "table9.tab" && n != "table11.tab") {
      // Last row of a chart centred on row 240. A height of 358 ends at 240 - 179 + 357 = 418,
      // just above the indicator; 359 ends at 419 and touches it. Such a tall chart passes only if
      // it is narrow: at width 208 it spans columns 216 to 423, stopping just left of 424.
      const int bottom = 240 - h / 2 + h - 1;
      EXPECT_TRUE(bottom < 419 || w <= 208) << w << " x " << h;
    }
    EXPECT_EQ(platform::pcx_show(name, 320 - w / 2, 240 - h / 2, false), platform::picture_result::ok);
  }
}

// The redraw after strategic redeployment puts "ReInter.pcx" back without a seam.
TEST_F(on_platform, PanelCutMatchesThePanelFrame) {
  // At y 364 the 116-row panel fills rows 364 to 479, so the 146 x 65 cut at (494,415) covers
  // exactly its lower right corner.
  ASSERT_EQ(platform::pcx_show("inter3.pcx", 0, 364, true), platform::picture_result::ok);
  std::vector<int> frame;
  for (int y = 415; y < 480; ++y)
    for (int x = 494; x < 640; ++x) frame.push_back(platform::video_get_pixel(x, y));
  // Without this clear, pixels left over from the full panel would match even if the cut drew
  // nothing.
  platform::video_clear(0);
  ASSERT_EQ(platform::pcx_show("ReInter.pcx", 494, 415, false), platform::picture_result::ok);
  std::size_t k = 0;
  for (int y = 415; y < 480; ++y)
    for (int x = 494; x < 640; ++x) ASSERT_EQ(platform::video_get_pixel(x, y), frame[k++]) << x << "," << y;
}

TEST_F(on_platform, EveryFontLoadsWithItsHeight) {
  const std::pair<const char*, int> fonts[] = {
      {"small11.fgf", 8},  {"message.fgf", 13}, {"fixmess.fgx", 13}, {"clasic12.fgf", 13},
      {"ironvl.fgf", 9},   {"simple09.fgf", 10}, {"block05.fgf", 8},  {"Regal18.fgf", 18},
      {"conq18.fgf", 18}};
  for (const auto& [name, height] : fonts) {
    SCOPED_TRACE(name);
    const int f = platform::text_load_font(name);
    ASSERT_NE(f, 0);
    EXPECT_LE(platform::text_font_height(f), height + 2);
    EXPECT_GE(platform::text_font_height(f), height - 2);
    // text_width takes no font argument and measures with the selected font, so the selection must
    // come before it.
    platform::text_select_font(f);
    // The same file read by the tests' own loader gives a second, independent measure of width and
    // descent.
    const auto file = load_font(name);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(platform::text_width("Offensive Attrition"), file->text_width("Offensive Attrition"));
    EXPECT_EQ(platform::text_font_descent(f), file->descent());
  }
}

TEST_F(on_platform, AnimationsPlayEveryFrame) {
  // The order matters: the palette checks after the loop look at what the last animation,
  // ivintro.flc, leaves behind.
  const std::pair<const char*, int> animations[] = {{"korvel.flc", 100}, {"ivintro.flc", 50}};
  platform::video_set_mode(platform::video_mode::intro_256);
  for (const auto& [name, frames] : animations) {
    SCOPED_TRACE(name);
    platform::flic_player* flic = platform::flic_open(name, platform::file_area::game);
    ASSERT_NE(flic, nullptr);
    EXPECT_EQ(platform::flic_frame_count(flic), frames);
    int played = 0;
    while (platform::flic_next_frame(flic, 155, 120)) ++played;
    // The header's count alone proves little; playing until the player reports no further frame
    // shows that each one decodes.
    EXPECT_EQ(played, frames);
    platform::flic_close(flic);
  }
  // The title's last frame leaves colour 22 white for the line the code prints under it.
  std::array<std::uint8_t, 3> white{};
  platform::palette_get(22, 1, white.data());
  EXPECT_EQ(white, (std::array<std::uint8_t, 3>{63, 63, 63}));
  std::array<std::uint8_t, 3> black{};
  platform::palette_get(0, 1, black.data());
  EXPECT_EQ(black, (std::array<std::uint8_t, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace pictures_test
