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
bytes animation(int frames, int speed_ms) {
  bytes h(128, '\0');
  h[4] = 0x12;
  h[5] = static_cast<char>(0xAF);
  h[6] = static_cast<char>(frames & 0xFF);
  h[7] = static_cast<char>(frames >> 8);
  h[8] = 8;
  h[10] = 4;
  h[12] = 8;
  h[16] = static_cast<char>(speed_ms);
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

TEST_F(intro, AnimationsStopAtTheirFrameLimitAndAtEsc) {
  put("long.flc", animation(300, 10));
  platform::video_set_mode(platform::video_mode::intro_256);
  // The first frame is due at once, each later one 10 ms after the one before (each key
  // query adds a little virtual time).
  EXPECT_NEAR(timed([] { game::play_flic_file("long.flc", 0); }), 199 * 10, 5);
  EXPECT_NEAR(timed([] { game::play_flic_file("long.flc", 1); }), 49 * 10, 5);
  platform::headless_push_key('a', 0);  // another key is read and dropped
  platform::headless_push_key(27, 0);
  EXPECT_NEAR(timed([] { game::play_flic_file("long.flc", 0); }), 10, 5);
  EXPECT_EQ(game::intro_skipped, 1);
  EXPECT_FALSE(platform::key_waiting());
  EXPECT_NEAR(timed([] { game::play_flic_file("long.flc", 0); }), 0, 5);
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
  // Fade-in steps of 100 ms: the key is read after the fifth step, then 100 ms to the end.
  EXPECT_EQ(timed([] { game::show_eyes(); }), 600);
  EXPECT_EQ(game::fade_level, 0);
  EXPECT_EQ(platform::video_get_mode(), platform::video_mode::text);
  EXPECT_FALSE(platform::key_waiting());
}

TEST_F(intro, EyesWithoutTheirFilesEndTheProgramWithStatusZero) {
  put("eyepal.pal", bytes(768, '\x3f'));
  const platform_test::child_result r = platform_test::run_child([] { game::show_eyes(); });
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.output.find("Could not open eyes"), std::string::npos);
}

TEST_F(intro, WholeIntroWithEscStillWaitsForTheTitleKeyAndLeavesIt) {
  put("hmiset.cfg",
      "[DIGITAL]\r\nDeviceID=1\r\nDevicePort=0x220\r\nDeviceDMA=1\r\nDeviceIRQ=7\r\n"
      "[MIDI]\r\nDeviceID=0\r\nDevicePort=0x330\r\n");
  for (const char* name : {"kvintro.raw", "heil.raw", "fire.raw"}) put(name, bytes(50, '\x80'));
  put("korvel.flc", animation(100, 70));
  put("ivintro.flc", animation(50, 80));
  put("eyepal.pal", bytes(768, '\x3f'));
  put("hiteyes.blk", bytes(13800, '\x07'));
  game::sound_init();
  // Esc in the logo; a key that ends the eyes' fade in; the key for "Hit any key to Start".
  ASSERT_TRUE(platform::headless_load_script("key 27 0\nwait 3000\nkey e\nwait 9000\nkey g\n"));
  game::play_intro();
  EXPECT_EQ(game::intro_skipped, 1);
  int ascii = 0;
  int scan = 0;
  ASSERT_TRUE(platform::key_poll(ascii, scan));
  EXPECT_EQ(ascii, 'g');
  EXPECT_EQ(platform::video_get_mode(), platform::video_mode::text);
  std::vector<std::string> samples;
  for (const platform::audio_event& e : platform::headless_audio_events()) {
    if (e.kind == 1) samples.push_back(e.label);
  }
  EXPECT_EQ(samples, (std::vector<std::string>{"kvintro.raw", "heil.raw", "fire.raw"}));
  game::sound_shutdown();
}

}  // namespace
