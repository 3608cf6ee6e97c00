// Tests of the sound set-up file reader, the sample lookup and the 40 Hz tick.
#include "ui/sound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/headless.h"
#include "platform/headless_fixture.h"
#include "platform/timer.h"
#include "ui/profile.h"
#include "ui/state.h"

namespace {

using platform_test::write_bytes;

// The shipped set-up file, with CR LF line ends.
const std::string good_config =
    "[DIGITAL]\r\nDeviceID=1\r\nDevicePort=0x220\r\nDeviceDMA=1\r\nDeviceIRQ=7\r\n"
    "[MIDI]\r\nDeviceID=0\r\nDevicePort=0x330\r\n";

// Fixture whose files go into the headless data folder, where the code under test opens them by
// bare name.
class sound_files : public platform_test::headless {
 protected:
  // The table loops call this again with the same name, so each case relies on the new bytes
  // replacing the old ones.
  void put(const std::string& name, const std::string& bytes) {
    write_bytes(data + "/" + name, bytes);
  }
};

// The value counts only in rows where found is true; in the failing rows its 0 is a filler that is
// not compared.
struct number_case {
  const char* what;
  std::string text;
  const char* section;
  const char* key;
  bool found;
  std::int32_t value;
};

TEST_F(sound_files, ProfileReaderFindsNumbersInTheirSection) {
  // The hex row works out as 0x220 = 2 * 256 + 2 * 16 = 544. The same key under MIDI holds 0x330,
  // so a reader that took the first DevicePort in the text would fail the third row.
  const number_case cases[] = {
      {"hex port", good_config, "DIGITAL", "DevicePort", true, 544},
      {"decimal", good_config, "DIGITAL", "DeviceDMA", true, 1},
      {"second section", good_config, "MIDI", "DevicePort", true, 0x330},
      {"LF-only lines", "[A]\nk=12\nz=3\n", "A", "k", true, 12},
      {"LF-only: next line not taken", "[A]\nk=\nz=3\n", "A", "k", false, 0},
      {"CR LF: no value", "[A]\r\nk=\r\nz=3\r\n", "A", "k", false, 0},
      {"no '=' on the key's line", "[A]\r\nk\r\n=5\r\n", "A", "k", false, 0},
      {"spaces after '='", "[A]\r\nk=   42\r\n", "A", "k", true, 42},
      {"a list gives its first number", "[A]\r\nk=5,6,7\r\n", "A", "k", true, 5},
      {"value at the end of the text", "[A]\r\nk=0x1F", "A", "k", true, 31},
      {"negative", "[A]\r\nk=-1\r\n", "A", "k", true, -1},
      {"upper-case hex digits", "[A]\nk=0xABcd\n", "A", "k", true, 0xabcd},
      {"more than 8 hex digits: the first 8", "[A]\nk=0x123456789\n", "A", "k", true, 0x12345678},
      {"not a hex digit", "[A]\nk=0x2G0\n", "A", "k", false, 0},
      {"no hex digits", "[A]\nk=0x\n", "A", "k", false, 0},
      {"not a number", "[A]\nk=abc\n", "A", "k", false, 0},
      {"too long a number", "[A]\nk=" + std::string(40, '1') + "\n", "A", "k", false, 0},
      {"key only in another section", "[A]\nx=1\n[B]\nk=2\n", "A", "k", false, 0},
      {"section name is case-exact", "[digital]\nDeviceID=1\n", "DIGITAL", "DeviceID", false, 0},
      {"section line at the end of the text", "[A]", "A", "k", false, 0},
  };
  for (const number_case& c : cases) {
    SCOPED_TRACE(c.what);
    put("test.cfg", c.text);
    // A new profile for each case, so no read position carries over from the text before.
    game::profile p;
    ASSERT_TRUE(game::cfg_open(p, "test.cfg"));
    std::int32_t value = 0;
    // The section must be found first: the number lookup is given no section name, so it searches
    // from the place the first call left in p. When the section is absent, && skips the lookup.
    const bool found =
        game::cfg_find_section(p, c.section) && game::cfg_get_number(p, c.key, value);
    // The value is compared only after a successful read, so the reader is not held to any value
    // on failure.
    EXPECT_EQ(found, c.found);
    if (c.found) {
      EXPECT_EQ(value, c.value);
    }
    game::cfg_close(p);
  }
  game::profile p;
  // A file that is not there makes the open return false, and there is then nothing to close.
  EXPECT_FALSE(game::cfg_open(p, "missing.cfg"));
}

TEST_F(sound_files, ProfileListGivesEachNumberInTurn) {
  put("test.cfg", "[A]\r\nk=5, 6 ,0x10\r\n");
  game::profile p;
  ASSERT_TRUE(game::cfg_open(p, "test.cfg"));
  ASSERT_TRUE(game::cfg_find_section(p, "A"));
  // Finding the key leaves p at the start of its value; each parse below then takes one number and
  // moves p on to the next.
  ASSERT_TRUE(game::cfg_find_key(p, "k"));
  std::int32_t a = 0, b = 0, c = 0, d = 0;
  EXPECT_TRUE(game::cfg_parse_number(p, a));
  EXPECT_TRUE(game::cfg_parse_number(p, b));
  EXPECT_TRUE(game::cfg_parse_number(p, c));
  // Three numbers stand on the line, so the fourth parse must report failure and not run on past
  // the line end. The text has spaces before and after commas, which the parses must step over.
  EXPECT_FALSE(game::cfg_parse_number(p, d));
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 6);
  EXPECT_EQ(c, 16);
}

// The result is what read_sound_config returns: 1 for a usable set-up, 0 for a refused one.
struct config_case {
  const char* what;
  std::string text;
  int result;
};

TEST_F(sound_files, SetUpFileNeedsEveryKeyAndADevice) {
  // Takes out the first match only. The line must occur in the text, or erase throws on the npos
  // that find gives. Callers pass the value too, since DevicePort stands in both sections and only
  // 0x220 or 0x330 tells them apart.
  auto without = [](const std::string& line) {
    std::string t = good_config;
    t.erase(t.find(line), line.size());
    return t;
  };
  std::string lf_only = good_config;
  // Removes one CR in each pass and ends when find returns npos.
  for (std::size_t at; (at = lf_only.find('\r')) != std::string::npos;) lf_only.erase(at, 1);
  std::string no_device = good_config;
  // The 10 is the length of "DeviceID=1". Only the DIGITAL section can match, as the MIDI one has
  // DeviceID=0.
  no_device.replace(no_device.find("DeviceID=1"), 10, "DeviceID=-1");
  std::string too_high = good_config;
  too_high.replace(too_high.find("DeviceID=1"), 10, "DeviceID=1000000000");
  const config_case cases[] = {
      {"the shipped file", good_config, 1},
      {"LF-only lines", lf_only, 1},
      {"DeviceID -1", no_device, 0},
      {"DeviceID 1000000000", too_high, 0},
      {"no DeviceIRQ", without("DeviceIRQ=7\r\n"), 0},
      {"no DevicePort", without("DevicePort=0x220\r\n"), 0},
      {"no [MIDI] section", without("[MIDI]\r\n"), 0},
      {"no MIDI DevicePort", without("DevicePort=0x330\r\n"), 0},
      {"empty file", "", 0},
  };
  for (const config_case& c : cases) {
    SCOPED_TRACE(c.what);
    put("hmiset.cfg", c.text);
    EXPECT_EQ(game::read_sound_config("hmiset.cfg"), c.result);
  }
  // The last case left an empty file behind, so the good one is written again before the globals
  // are looked at.
  put("hmiset.cfg", good_config);
  ASSERT_EQ(game::read_sound_config("hmiset.cfg"), 1);
  EXPECT_EQ(game::digital_device_id, 1);
  // 544 is the DIGITAL port, 0x220; the MIDI port would show as 816.
  EXPECT_EQ(game::sound_hardware.port, 544);
  EXPECT_EQ(game::sound_hardware.dma, 1);
  EXPECT_EQ(game::sound_hardware.irq, 7);
}

TEST_F(sound_files, MissingSetUpFileIsSilentAndTheTickStillRuns) {
  game::sound_init();
  EXPECT_EQ(game::no_sound, 1);
  EXPECT_EQ(game::sound_on, 0);
  // The sample does exist, so the silence checked below comes from the missing set-up and not from
  // a missing sample.
  put("ivbut.raw", std::string(100, '\x80'));
  game::play_sound("ivbut.raw");
  EXPECT_TRUE(platform::headless_audio_events().empty());
  // The 40 Hz routine is registered all the same: it runs 40 times a second.
  const std::uint64_t before = platform::platform_statistics().timer_calls;
  // One tick every 25 ms makes 1000 / 25 = 40 calls. The counter is a running total, hence the
  // difference from the earlier reading.
  platform::clock_wait_ms(1000);
  EXPECT_EQ(platform::platform_statistics().timer_calls - before, 40u);
  EXPECT_STREQ(game::toggle_sound_text(),
               "No sound is available; check hmiset.cfg, and start without --mute");
  game::sound_shutdown();
}

TEST_F(sound_files, SamplesComeFromEitherPlaceOnEveryCall) {
  put("hmiset.cfg", good_config);
  std::filesystem::create_directories(data + "/sounds");
  // The two samples differ in length, 200 and 300 bytes, so the length in an event shows which
  // file was played.
  put("near.raw", std::string(200, '\x80'));
  write_bytes(data + "/sounds/far.raw", std::string(300, '\x80'));
  game::sound_init();
  ASSERT_EQ(game::sound_on, 1);
  // Drops events left from the set-up, so the counts below cover the play calls alone.
  platform::headless_clear_audio_events();
  // The far sample and a missing one must not stop the near one being found afterwards.
  for (const char* name : {"far.raw", "NEAR.RAW", "lost.raw", "near.raw", "Far.raw"}) {
    game::play_sound(name);
  }
  std::vector<std::string> started;
  for (const platform::audio_event& e : platform::headless_audio_events()) {
    // Kind 1 marks a start. Its label is the name as the caller spelled it and value_b is the
    // sample's length, so NEAR.RAW gives "NEAR.RAW:200" though the file is near.raw.
    if (e.kind == 1) started.push_back(e.label + ":" + std::to_string(e.value_b));
  }
  // Five calls give four starts, because lost.raw is in neither place and adds no entry.
  EXPECT_EQ(started, (std::vector<std::string>{"far.raw:300", "NEAR.RAW:200", "near.raw:200",
                                               "Far.raw:300"}));
  // One sample at a time: each new one stopped the one before.
  int stops = 0;
  // Kind 2 marks a stop. The first start has nothing to stop and the last sample is not followed
  // by another, so four starts give three stops.
  for (const platform::audio_event& e : platform::headless_audio_events()) stops += e.kind == 2;
  EXPECT_EQ(stops, 3);
  // The text names the state just entered: sound was on, so the first toggle answers "Sound Off"
  // and the next one "Sound On".
  EXPECT_STREQ(game::toggle_sound_text(), "Sound Off");
  game::play_sound("near.raw");
  EXPECT_EQ(started.size(), 4u);
  EXPECT_STREQ(game::toggle_sound_text(), "Sound On");
  game::sound_shutdown();
}

TEST_F(sound_files, BeepSoundsWhenSamplesAreOff) {
  game::sound_init();  // no set-up file: samples off
  platform::headless_clear_audio_events();
  const std::int64_t before = platform::headless_now_ms();
  game::beep(200, 100);
  // The second argument is the length in milliseconds, and beep returns only after that much
  // headless time has passed.
  EXPECT_EQ(platform::headless_now_ms() - before, 100);
  ASSERT_FALSE(platform::headless_audio_events().empty());
  // Kind 4 is the beep's event, with the first argument of beep in value_a.
  EXPECT_EQ(platform::headless_audio_events().back().kind, 4);
  EXPECT_EQ(platform::headless_audio_events().back().value_a, 200);
}

}  // namespace
