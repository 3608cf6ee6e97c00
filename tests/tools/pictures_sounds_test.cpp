// The samples play cleanly (8-bit unsigned mono, 11,025 a second) and the sound set-up file
// switches digital sound on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "pictures_data.h"

namespace pictures_test {
namespace {

// Checks the built sound files as raw bytes, without playing them. The first test walks this
// table, so a new sample gets its edge and loudness checks only once it is listed here. The other
// two stand alone: one compares exact lengths for a few samples, the other reads the set-up file
// as text.
const char* const sample_names[] = {
    "kvintro.raw", "heil.raw",    "fire.raw",     "assembly.raw", "badclick.raw", "ivbut.raw",
    "goodclck.raw", "noscroll.raw", "map.raw",    "chart.raw",    "rawchrt.raw",  "surren.raw",
    "allies.raw",  "axis.raw",    "turn1.raw",    "winter.raw",   "warning.raw",  "Russia.raw",
    "us.raw",      "yss.raw",     "cash.raw",     "build.raw",    "gwar.raw",     "move.raw",
    "naval.raw",   "air.raw",     "explode.raw",  "explode1.raw", "explode2.raw", "explode3.raw"};

TEST(Sounds, EverySampleHasALengthQuietEdgesAndHeadroom) {
  for (const char* name : sample_names) {
    SCOPED_TRACE(name);
    const bytes b = read_file(name);
    // Stops the whole test, since the extremes taken below need at least one byte.
    ASSERT_FALSE(b.empty()) << "missing";
    // The product truncates: 330.75 gives a minimum of 330 bytes, and the upper limit is 44100.
    EXPECT_GE(b.size(), static_cast<std::size_t>(0.03 * 11025));
    EXPECT_LE(b.size(), static_cast<std::size_t>(4.0 * 11025));
    for (std::size_t i = 0; i < 64 && i < b.size(); ++i) {
      // Unsigned 8-bit silence is 128, so 126 to 130 passes; a larger jump at either edge would be
      // heard as a click.
      EXPECT_NEAR(b[i], 128, 2) << "sample " << i;
      EXPECT_NEAR(b[b.size() - 1 - i], 128, 2) << "sample from the end " << i;
    }
    const auto [lo, hi] = std::minmax_element(b.begin(), b.end());
    EXPECT_GE(*lo, 128 - 104);
    EXPECT_LE(*hi, 128 + 104);
    // Not silence: every sample is heard.
    EXPECT_GT(*hi - *lo, 40);
  }
}

TEST(Sounds, SamplesHaveTheLengthsOfTheirRecipes) {
  const std::pair<const char*, double> lengths[] = {
      {"kvintro.raw", 2.5}, {"gwar.raw", 3.0}, {"ivbut.raw", 0.05}, {"goodclck.raw", 0.04},
      {"surren.raw", 2.8},  {"cash.raw", 0.5}};
  for (const auto& [name, seconds] : lengths) {
    SCOPED_TRACE(name);
    // Half samples round away from zero: 2.5 seconds is 27562.5, so 27563 bytes are expected.
    EXPECT_EQ(read_file(name).size(), static_cast<std::size_t>(std::lround(11025 * seconds)));
  }
}

TEST(Sounds, SetUpFileNamesADigitalDeviceWithCrLfLines) {
  const bytes b = read_file("hmiset.cfg");
  ASSERT_FALSE(b.empty());
  const std::string text(b.begin(), b.end());
  // Guards the subtraction below, which would wrap on a shorter text.
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') {
      EXPECT_EQ(text[i - 1], '\r') << "line end at " << i;
    }
  const auto digital = text.find("[DIGITAL]\r\n"), midi = text.find("[MIDI]\r\n");
  ASSERT_NE(digital, std::string::npos);
  ASSERT_NE(midi, std::string::npos);
  // With [DIGITAL] first, the slice ends at [MIDI], so MIDI keys cannot satisfy the digital
  // checks.
  const std::string body = text.substr(digital, midi - digital);
  // The line end is part of the match, so DeviceID=10 fails.
  EXPECT_NE(body.find("DeviceID=1\r\n"), std::string::npos);
  for (const char* key : {"DevicePort=", "DeviceDMA=", "DeviceIRQ="}) {
    SCOPED_TRACE(key);
    EXPECT_NE(body.find(key), std::string::npos);
  }
  const std::string midi_body = text.substr(midi);
  EXPECT_NE(midi_body.find("DeviceID="), std::string::npos);
  EXPECT_NE(midi_body.find("DevicePort="), std::string::npos);
}

}  // namespace
}  // namespace pictures_test
