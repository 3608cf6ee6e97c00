// Sound: the mixer fed directly, sample handles and lifetimes, the tone.
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/headless.h"
#include "platform/headless_fixture.h"
#include "platform/internal.h"
#include "platform/timer.h"

namespace {

using namespace platform;

// Checks sound from two sides: the samples the mixer writes when it is called directly, and the
// events the headless backend notes as sounds start, stop or end. Configuring the mixer sets the
// output rate and channels for the fills that follow. Sample lifetimes are measured on the virtual
// clock, so filling a buffer does not bring a sample closer to its end.
class sound : public platform_test::headless {};

std::vector<std::int16_t> fill(int frames, int channels = 1) {
  // Filled with a value none of the tests expect, so frames the mixer leaves unwritten show up.
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames * channels), 1234);
  core::mixer_fill(out.data(), frames, channels);
  return out;
}

TEST_F(sound, TheMixerConvertsResamplesAndClamps) {
  core::mixer_configure(11025, 1);
  EXPECT_EQ(fill(4), std::vector<std::int16_t>(4, 0));  // silence without voices
  ASSERT_TRUE(sound_open(7));
  const std::uint8_t bytes[] = {128, 0, 255};
  ASSERT_GT(sound_start_sample(bytes, 3, "three.raw"), 0);
  // Each byte becomes (byte - 128) * 256, so 0 gives -32768 and 255 gives 32512. At 11025 Hz one
  // byte is one frame, and the fourth frame is past the end and silent.
  EXPECT_EQ(fill(4), (std::vector<std::int16_t>{0, -32768, 32512, 0}));

  core::mixer_configure(44100, 2);
  sound_start_sample(bytes, 3, "three.raw");
  std::vector<std::int16_t> out = fill(12, 2);
  std::vector<std::int16_t> left;
  for (std::size_t i = 0; i < out.size(); i += 2) {
    EXPECT_EQ(out[i], out[i + 1]);
    left.push_back(out[i]);
  }
  // At 44100 Hz each byte spans four frames with straight lines between them: 0 to -32768 goes in
  // steps of 8192, then up to 32512 in steps of 16320. The last byte fades towards silence.
  EXPECT_EQ(left, (std::vector<std::int16_t>{0, -8192, -16384, -24576, -32768, -16448, -128, 16192,
                                             32512, 24384, 16256, 8128}));

  core::mixer_configure(44100, 1);
  sound_beep(200, 100);
  out = fill(441 * 2);
  int flips = 0;
  for (std::size_t i = 1; i < out.size(); ++i) {
    if (out[i] != out[i - 1]) ++flips;
    EXPECT_EQ(std::abs(out[i]), 8192);
  }
  EXPECT_EQ(flips, 8 - 1);  // 882 frames at 220.5 a period: 4 periods, 8 half periods
  EXPECT_EQ(out[0], 8192);
  // A half period is 110.25 frames, so frame 110 still belongs to the first half and 111 to the
  // second.
  EXPECT_EQ(out[110], 8192);
  EXPECT_EQ(out[111], -8192);

  const std::uint8_t loud[] = {255, 255, 0, 0};
  core::mixer_configure(11025, 1);
  sound_start_sample(loud, 4, "loud.raw");
  sound_beep(100, 100);
  out = fill(4);
  // 32512 + 8192 is 40704, which is clamped. The four frames lie within the tone's first half
  // period, so it adds 8192 to each.
  EXPECT_EQ(out[0], 32767);  // sample and tone together stay inside 16 bits
  EXPECT_EQ(out[2], -32768 + 8192);
}

TEST_F(sound, ANewSampleCutsTheOldAndHandlesAreNeverReused) {
  EXPECT_EQ(sound_start_sample(std::vector<std::uint8_t>(10, 128).data(), 10, "early"), 0);
  ASSERT_TRUE(sound_open(-5));
  std::vector<std::uint8_t> second(11025, 200);
  // The buffer is a temporary that is gone after this statement.
  int a = sound_start_sample(std::vector<std::uint8_t>(100, 128).data(), 100, "a.raw");
  int b = sound_start_sample(second.data(), second.size(), "b.raw");
  EXPECT_GT(b, a);
  EXPECT_FALSE(sound_sample_playing(a));
  EXPECT_TRUE(sound_sample_playing(b));
  // A stale handle must not stop the sample that replaced it.
  sound_stop_sample(a);
  EXPECT_TRUE(sound_sample_playing(b));
  std::fill(second.begin(), second.end(), 0);  // the caller may reuse its buffer at once
  core::mixer_configure(11025, 1);
  EXPECT_EQ(fill(1)[0], (200 - 128) * 256);
  // 11025 bytes last exactly 1000 ms, so the sample plays at 999 and has ended one later.
  clock_wait_ms(999);
  EXPECT_TRUE(sound_sample_playing(b));
  clock_wait_ms(1);
  EXPECT_FALSE(sound_sample_playing(b));
  const auto& events = headless_audio_events();
  // The start of a, its cut by b, the start of b and its natural end. The refused early sample and
  // the stale stop leave no event.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, 1);
  EXPECT_EQ(events[1].kind, 2);
  EXPECT_EQ(events[1].label, "a.raw");
  EXPECT_EQ(events[2].kind, 1);
  EXPECT_EQ(events[2].value_b, 11025);
  EXPECT_EQ(events[3].kind, 3);
  EXPECT_EQ(events[3].time_ms, 1000);
  int c = sound_start_sample(second.data(), 10, "c.raw");
  sound_close();
  EXPECT_FALSE(sound_sample_playing(c));
  EXPECT_EQ(sound_start_sample(second.data(), 10, "d.raw"), 0);
}

TEST_F(sound, TheToneBlocksAndSoundsWithoutTheSampleVoice) {
  std::int64_t start = clock_ms();
  sound_beep(200, 100);  // sound_open never called: the tone still sounds
  EXPECT_EQ(clock_ms() - start, 100);
  ASSERT_EQ(headless_audio_events().size(), 1u);
  EXPECT_EQ(headless_audio_events()[0].kind, 4);
  EXPECT_EQ(headless_audio_events()[0].value_a, 200);
  headless_clear_audio_events();
  headless_set_audio_present(false);
  EXPECT_FALSE(sound_open(1));
  sound_beep(200, 100);  // no device: only the wait
  // Measured from the first start, so this is both waits of 100 ms together.
  EXPECT_EQ(clock_ms() - start, 200);
  EXPECT_TRUE(headless_audio_events().empty());
}

}  // namespace
