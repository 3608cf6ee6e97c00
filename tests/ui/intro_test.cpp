// Tests of the intro: frame limits, the Esc skip, the eyes' fade and the key left waiting.
#include "ui/intro.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/headless_fixture.h"
#include "platform/input.h"
#include "platform/video.h"
#include "ui/sound.h"
#include "ui/state.h"

namespace {

using bytes = std::string;

void put16(bytes& b, int v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(bytes& b, std::uint32_t v) {
  put16(b, static_cast<int>(v & 0xFFFF));
  put16(b, static_cast<int>(v >> 16));
}

// An 8 x 4 FLC of `frames` black frames, `speed_ms` apart.
bytes animation(int frames, std::uint32_t speed_ms) {
  bytes h(128, '\0');
  h[4] = 0x12;
  h[5] = static_cast<char>(0xAF);
  h[6] = static_cast<char>(frames & 0xFF);
  h[7] = static_cast<char>(frames >> 8);
  h[8] = 8;
  h[10] = 4;
  h[12] = 8;
  for (int i = 0; i < 4; ++i) h[static_cast<std::size_t>(16 + i)] = static_cast<char>(speed_ms >> (8 * i));
  h[80] = static_cast<char>(128);
  for (int f = 0; f < frames; ++f) {
    bytes frame;
    put32(frame, 16 + 6);
    put16(frame, 0xF1FA);
    put16(frame, 1);
    frame.append(8, '\0');
    put32(frame, 6);  // one black chunk
    put16(frame, 13);
    h += frame;
  }
  const auto size = static_cast<std::uint32_t>(h.size());
  for (int i = 0; i < 4; ++i) h[static_cast<std::size_t>(i)] = static_cast<char>(size >> (8 * i));
  return h;
}

class intro : public platform_test::headless {
 protected:
  void SetUp() override {
    platform_test::headless::SetUp();
    game::intro_skipped = 0;
    game::first_animation = 1;
    game::saved_video_mode = static_cast<std::int32_t>(platform::video_get_mode());
  }
  void put(const std::string& name, const bytes& b) {
    platform_test::write_bytes(data + "/" + name, b);
  }
  // Virtual milliseconds taken by one call.
  template <typename F>
  std::int64_t timed(F f) {
    const std::int64_t start = platform::headless_now_ms();
    f();
    return platform::headless_now_ms() - start;
  }
};

TEST_F(intro, AnimationsStopAtTheirFrameLimitAndAtAnyKeyOrClick) {
  put("long.flc", animation(300, 10));
  platform::video_set_mode(platform::video_mode::intro_256);
  // The first frame is due at once, each later one 10 ms after the one before (each input
  // query adds a little virtual time).
  EXPECT_NEAR(timed([] { game::play_flic_file("long.flc", 0); }), 199 * 10, 5);
  EXPECT_NEAR(timed([] { game::play_flic_file("long.flc", 1); }), 49 * 10, 5);
  // Any key, or a click, during a frame's wait ends the animation and the intro; the key is
  // left for the main menu, the click is taken.
  struct stop_case {
    const char* script;
    bool key_left;
  } cases[] = {{"wait 55\nkey a\n", true},
               {"wait 55\nkey 27 0\n", true},
               {"wait 55\nclick 1 300 200\n", false},
               {"wait 55\nclick 2 300 200\n", false}};
  for (const stop_case& c : cases) {
    SCOPED_TRACE(c.script);
    game::intro_skipped = 0;
    ASSERT_TRUE(platform::headless_load_script(c.script));
    EXPECT_NEAR(timed([] { game::play_flic_file("long.flc", 0); }), 55, 12);
    EXPECT_EQ(game::intro_skipped, 1);
    EXPECT_EQ(platform::key_waiting(), c.key_left);
    int x = 0;
    int y = 0;
    EXPECT_EQ(platform::mouse_take_presses(1, x, y) + platform::mouse_take_presses(2, x, y), 0);
    EXPECT_NEAR(timed([] { EXPECT_EQ(game::play_flic_file("long.flc", 0), 0); }), 0, 5);
    platform::key_poll(x, y);
  }
}

TEST_F(intro, AFrameWaitsAtMostOneSecondAndAKeyEndsTheWait) {
  // A damaged speed of about 49 days a frame.
  put("slow.flc", animation(3, 0xFFFFFFF0u));
  platform::video_set_mode(platform::video_mode::intro_256);
  EXPECT_NEAR(timed([] { EXPECT_EQ(game::play_flic_file("slow.flc", 0), 3); }), 2000, 10);
  ASSERT_TRUE(platform::headless_load_script("wait 300\nkey x\n"));
  EXPECT_NEAR(timed([] { EXPECT_EQ(game::play_flic_file("slow.flc", 0), 1); }), 300, 12);
  EXPECT_TRUE(platform::key_waiting());
}

TEST_F(intro, AnimationsComeFromEitherPlaceOnEveryCall) {
  std::filesystem::create_directories(data + "/sounds");
  platform_test::write_bytes(data + "/sounds/far.flc", animation(5, 10));
  put("near.flc", animation(3, 10));
  platform::video_set_mode(platform::video_mode::intro_256);
  EXPECT_NEAR(timed([] { game::play_flic_file("far.flc", 0); }), 40, 5);
  EXPECT_NEAR(timed([] { game::play_flic_file("NEAR.FLC", 0); }), 20, 5);
  EXPECT_NEAR(timed([] { game::play_flic_file("lost.flc", 0); }), 0, 5);
  EXPECT_NEAR(timed([] { game::play_flic_file("near.flc", 0); }), 20, 5);
}

TEST_F(intro, KeyDuringTheEyesFadeInEndsItBlack) {
  put("eyepal.pal", bytes(768, '\x3f'));
  put("hiteyes.blk", bytes(13800, '\x07'));
  ASSERT_TRUE(platform::headless_load_script("wait 450\nkey x\n"));
  // The key ends the fade in at once, and the intro with it.
  EXPECT_NEAR(timed([] { game::show_eyes(); }), 450, 12);
  EXPECT_EQ(game::fade_level, 0);
  EXPECT_EQ(game::intro_skipped, 1);
  EXPECT_EQ(platform::video_get_mode(), platform::video_mode::text);
  EXPECT_TRUE(platform::key_waiting());
}

TEST_F(intro, EyesWithoutTheirFilesEndTheProgramWithStatusZero) {
  put("eyepal.pal", bytes(768, '\x3f'));
  const platform_test::child_result r = platform_test::run_child([] { game::show_eyes(); });
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.output.find("Could not open eyes"), std::string::npos);
}

class whole_intro : public intro {
 protected:
  void SetUp() override {
    intro::SetUp();
    put("hmiset.cfg",
        "[DIGITAL]\r\nDeviceID=1\r\nDevicePort=0x220\r\nDeviceDMA=1\r\nDeviceIRQ=7\r\n"
        "[MIDI]\r\nDeviceID=0\r\nDevicePort=0x330\r\n");
    for (const char* name : {"kvintro.raw", "heil.raw", "fire.raw"}) put(name, bytes(50, '\x80'));
    put("eyepal.pal", bytes(768, '\x3f'));
    put("hiteyes.blk", bytes(13800, '\x07'));
    game::sound_init();
  }
  void TearDown() override {
    game::sound_shutdown();
    intro::TearDown();
  }
  static std::vector<std::string> samples() {
    std::vector<std::string> played;
    for (const platform::audio_event& e : platform::headless_audio_events()) {
      if (e.kind == 1) played.push_back(e.label);
    }
    return played;
  }
};

TEST_F(whole_intro, OneKeyAtAnyMomentEndsTheWholeIntro) {
  put("korvel.flc", animation(100, 70));  // 6.93 s
  put("ivintro.flc", animation(50, 80));  // 3.92 s
  // In the logo, the pause after it, the pause before the eyes, the eyes' fade in, the pause
  // before the title, the title, the pause over its last picture, the wait for a key.
  struct moment {
    int ms;
    std::size_t sounds;
  } moments[] = {{500, 1},   {8000, 1},  {9800, 1},  {12000, 2},
                 {21900, 2}, {24000, 3}, {28000, 3}, {31000, 3}};
  for (const moment& m : moments) {
    SCOPED_TRACE(m.ms);
    game::intro_skipped = 0;
    game::first_animation = 1;
    platform::headless_clear_audio_events();
    const std::int64_t start = platform::headless_now_ms();
    ASSERT_TRUE(platform::headless_load_script(
        ("wait " + std::to_string(m.ms) + "\nkey g\n").c_str()));
    game::play_intro();
    EXPECT_NEAR(platform::headless_now_ms() - start, m.ms, 15);
    EXPECT_EQ(game::intro_skipped, 1);
    EXPECT_EQ(platform::video_get_mode(), platform::video_mode::text);
    EXPECT_EQ(samples().size(), m.sounds);
    int ascii = 0;
    int scan = 0;
    ASSERT_TRUE(platform::key_poll(ascii, scan));
    EXPECT_EQ(ascii, 'g');
  }
}

int text_pixels = -1;  // colour-22 pixels on the text's row when the title waits for its key
void look_at_title_text() {
  if (text_pixels >= 0) return;
  text_pixels = 0;
  const std::uint8_t* page = platform::video_page_data(0);
  for (int y = 420; y < 440; ++y) {
    for (int x = 240; x < 400; ++x) text_pixels += page[y * 640 + x] == 22 ? 1 : 0;
  }
  platform::headless_push_key('g', 0);
}

TEST_F(whole_intro, MissingAnimationsArePassedOverWithoutAPause) {
  // No logo: nothing to pause over or fade, so the eyes' sound follows the logo's at once.
  // No title: its text comes as soon as the title's sound, without the pause over its
  // last picture.
  text_pixels = -1;
  platform::headless_set_idle_hook(look_at_title_text);
  game::play_intro();
  platform::headless_set_idle_hook(nullptr);
  std::vector<std::int64_t> at;
  for (const platform::audio_event& e : platform::headless_audio_events()) {
    if (e.kind == 1) at.push_back(e.time_ms);
  }
  ASSERT_EQ(samples(), (std::vector<std::string>{"kvintro.raw", "heil.raw", "fire.raw"}));
  EXPECT_LE(at[1] - at[0], 5);
  EXPECT_GT(text_pixels, 20);
  EXPECT_LE(platform::headless_now_ms() - at[2], 30);  // the first idle pass after the sound
}

TEST_F(whole_intro, ACloseRequestDuringTheIntroEndsTheProgram) {
  put("korvel.flc", animation(100, 70));
  const platform_test::child_result r = platform_test::run_child([] {
    platform::headless_load_script("wait 1000\nclose\n");
    game::play_intro();
  });
  EXPECT_EQ(r.status, 0);
}

}  // namespace
