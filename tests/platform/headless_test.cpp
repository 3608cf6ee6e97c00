// The headless backend: input scripts, the idle limit, PNG captures, the pointer overlay and
// deterministic runs.
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "platform/headless_fixture.h"
#include "platform/input.h"
#include "platform/internal.h"
#include "platform/sound.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace {

using namespace platform;
using platform_test::child_result;
using platform_test::read_bytes;
using platform_test::run_child;

class scripted : public platform_test::headless {};

// PNG numbers are big-endian. The casts to unsigned char stop bytes from 0x80 up from being
// sign-extended into the higher bits.
std::uint32_t be32(const std::string& s, std::size_t at) {
  return static_cast<std::uint32_t>(
      static_cast<unsigned char>(s[at]) << 24 | static_cast<unsigned char>(s[at + 1]) << 16 |
      static_cast<unsigned char>(s[at + 2]) << 8 | static_cast<unsigned char>(s[at + 3]));
}

// The CRC-32 that PNG uses, computed bit by bit from the low end. In PNG it covers the chunk type
// and body but not the length, hence the at + 4 and n + 4 of the caller.
std::uint32_t crc32(const std::string& s, std::size_t at, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = at; i < at + n; ++i) {
    c ^= static_cast<unsigned char>(s[i]);
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// A minimal reader for the captures: checks every CRC and the Adler-32, undoes stored deflate.
struct png_image {
  int width = 0, height = 0;
  std::string palette, pixels;  // rows without their filter bytes
};

// Returns false at the first fault, when out may be partly filled.
bool read_png(const std::string& f, png_image& out) {
  out = png_image{};
  if (f.size() < 8 || f.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0) return false;
  std::string idat;
  // 12 is the fixed part of a chunk: 4 bytes each of length, type and CRC.
  for (std::size_t at = 8; at + 12 <= f.size();) {
    std::uint32_t n = be32(f, at);
    std::string type = f.substr(at + 4, 4);
    // The length is checked against the file before the CRC reads that far.
    if (at + 12 + n > f.size() || crc32(f, at + 4, n + 4) != be32(f, at + 8 + n)) return false;
    std::string body = f.substr(at + 8, n);
    if (type == "IHDR") {
      out.width = static_cast<int>(be32(body, 0));
      out.height = static_cast<int>(be32(body, 4));
      // Bit depth 8 and colour type 3, one palette index per pixel.
      if (body[8] != 8 || body[9] != 3) return false;
    } else if (type == "PLTE") {
      out.palette = body;
    } else if (type == "IDAT") {
      // The zlib stream may be split over several IDAT chunks, so they are joined before decoding.
      idat += body;
    }
    at += 12 + n;
  }
  std::string raw;
  // Skips the two-byte zlib header.
  std::size_t p = 2;
  // Each stored block has 5 bytes before its data: a flag byte whose low bit marks the last block,
  // the length, and the length's complement. A length has 16 bits, so a 640 x 480 capture of 480 *
  // 641 = 307680 bytes needs at least 5 blocks.
  for (;;) {
    if (p + 5 > idat.size()) return false;
    bool last = idat[p] & 1;
    std::size_t len =
        static_cast<unsigned char>(idat[p + 1]) | static_cast<unsigned char>(idat[p + 2]) << 8;
    raw += idat.substr(p + 5, len);
    p += 5 + len;
    if (last) break;
  }
  // Adler-32 over the unpacked bytes, filter bytes included. The first sum starts at 1, and both
  // are kept modulo 65521.
  std::uint32_t a = 1, b = 0;
  for (char c : raw) {
    a = (a + static_cast<unsigned char>(c)) % 65521;
    b = (b + a) % 65521;
  }
  // The loop left p just behind the last block, where the checksum is stored.
  if (be32(idat, p) != ((b << 16) | a)) return false;
  for (int y = 0; y < out.height; ++y) {
    // Every row is preceded by one filter byte, so the stride is width + 1: row 2 of a 640-wide
    // picture starts at 1282.
    std::size_t row = static_cast<std::size_t>(y) * (out.width + 1);
    if (raw[row] != 0) return false;
    out.pixels += raw.substr(row + 1, static_cast<std::size_t>(out.width));
  }
  return true;
}

TEST_F(scripted, KeysAndClicksWaitUntilTheGameTookThePreviousOne) {
  ASSERT_TRUE(headless_load_script("key y\nkey n\nclick 1 10 10\nclick 1 20 20\n"));
  int a, s, x, y;
  // More service points than script lines, so an input that failed to wait for its turn would show
  // up in the counts below.
  for (int i = 0; i < 5; ++i) platform_service();
  ASSERT_TRUE(key_poll(a, s));
  EXPECT_EQ(a, 'y');
  ASSERT_TRUE(key_poll(a, s));
  EXPECT_EQ(a, 'n');
  EXPECT_FALSE(key_poll(a, s));
  for (int i = 0; i < 5; ++i) platform_service();
  EXPECT_EQ(mouse_take_presses(1, x, y), 1);
  EXPECT_EQ(x, 10);
  for (int i = 0; i < 5; ++i) platform_service();
  EXPECT_EQ(mouse_take_presses(1, x, y), 1);  // never a count of 2
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 20);

  // One keys line sends its characters as separate keystrokes. The 500 ms run while key_wait is
  // blocked, and the second key is there without a further script line.
  ASSERT_TRUE(headless_load_script("wait 500\nkeys ok\n"));
  std::int64_t start = clock_ms();
  key_wait(a, s);
  EXPECT_EQ(a, 'o');
  EXPECT_EQ(clock_ms() - start, 500);
  key_wait(a, s);
  EXPECT_EQ(a, 'k');
}

int hook_calls = 0;
void answer_on_third_idle() {
  // Equality, not at least: idle calls after the third push no more keys.
  if (++hook_calls == 3) headless_push_key('y', 0);
}

TEST_F(scripted, TheIdleHookActsOnceTheScriptIsDoneAndTimeStillPasses) {
  ASSERT_TRUE(headless_load_script("wait 50\n"));
  // The counter is a global, so it needs a reset if the test is repeated in one process.
  hook_calls = 0;
  headless_set_idle_hook(answer_on_third_idle);
  int a = 0, s = 0;
  std::int64_t start = clock_ms();
  while (!key_poll(a, s)) platform_idle();
  EXPECT_EQ(a, 'y');
  EXPECT_EQ(hook_calls, 3);
  EXPECT_GE(clock_ms() - start, 50);  // the script's wait came first
}

TEST_F(scripted, ScriptErrorsNameTheirLine) {
  testing::internal::CaptureStderr();
  // Comments and blank lines count too, which makes the faulty key line number 4.
  EXPECT_FALSE(headless_load_script("# a comment\n\nkey y\nkey 300 0\n"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("line 4"), std::string::npos);
  for (const char* bad : {"wait", "wait -1", "click 3 1 1", "key ab", "jump 1", "press"}) {
    SCOPED_TRACE(bad);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(headless_load_script(bad));
    // The text is not needed, but fetching it ends the capture; googletest allows one stderr
    // capture at a time.
    testing::internal::GetCapturedStderr();
  }
}

TEST_F(scripted, AStalledRunEndsWithStatus3AndACapture) {
  // These runs end the process themselves, so they happen in child processes and are judged by
  // exit status, output and the captures left in the directory.
  platform_config c = config();
  c.capture_dir = root + "/captures";
  c.idle_limit_ms = 2000;
  std::filesystem::create_directories(c.capture_dir);
  child_result r = run_child([&] {
    platform_init_with(c, headless_backend());
    headless_load_script("key y\n");
    int a, s;
    key_wait(a, s);
    key_wait(a, s);  // nobody sends a second key
  });
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.output, "headless: input script finished\n");
  EXPECT_TRUE(std::filesystem::exists(c.capture_dir + "/idle-limit.png"));

  r = run_child([&] {
    platform_init_with(c, headless_backend());
    headless_load_script("key a\nkey b\n");
    for (;;) platform_idle();  // the first key is never read
  });
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.output, "headless: script line 2 blocked\n");

  // Time spent working (waits of its own) is no idle time: only waiting for input counts.
  r = run_child([&] {
    platform_init_with(c, headless_backend());
    // The wait is longer than the 2000 ms limit. If it counted as idle time, the run would end
    // before printing its line.
    clock_wait_ms(5000);
    platform_service();
    console_print("still running\n");
    for (;;) platform_idle();
  });
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.output, "still running\nheadless: input script finished\n");

  // An end line stops the run with its own status and leaves exit.png, not idle-limit.png.
  r = run_child([&] {
    platform_init_with(c, headless_backend());
    headless_load_script("wait 10\nend 7\n");
    for (;;) platform_idle();
  });
  EXPECT_EQ(r.status, 7);
  EXPECT_TRUE(std::filesystem::exists(c.capture_dir + "/exit.png"));
}

TEST_F(scripted, CapturesHoldThePageIndicesAndThePaletteWithoutThePointer) {
  video_set_mode(video_mode::game_16);
  // Sixteen bars, 40 pixels wide: colour 2 covers x from 80 to 119, which is where the pointer is
  // placed.
  for (int i = 0; i < 16; ++i) {
    video_set_colour(i);
    video_fill_rect(i * 40, 0, i * 40 + 39, 479);
  }
  mouse_init();
  mouse_set_visible(true);
  headless_move_mouse(100, 100);
  platform_service();
  EXPECT_EQ(video_get_pixel(101, 105), 2);  // the pointer is never in the page
  std::vector<std::uint32_t> frame(640 * 480);
  // The pointer is added while the page is turned into 32-bit pixels, so it shows up in this frame
  // and not in the page. Composing also clears the changed state, and hiding the pointer sets it
  // again.
  core::compose_frame(frame.data());
  EXPECT_EQ(frame[100 * 640 + 100], 0xFF000000u);  // the tip's outline
  EXPECT_EQ(frame[105 * 640 + 101], 0xFFFFFFFFu);  // its white body
  EXPECT_EQ(frame[300 * 640 + 100], 0xFF00AA00u);  // colour 2: components 42 widen to 170
  EXPECT_FALSE(core::frame_changed());
  mouse_set_visible(false);
  EXPECT_TRUE(core::frame_changed());

  ASSERT_TRUE(video_capture_png("one.png"));
  // A bare name goes to the user directory; a full path is used as it stands.
  ASSERT_TRUE(video_capture_png((root + "/two.png").c_str()));
  std::string one = read_bytes(user + "/one.png");
  EXPECT_TRUE(one == read_bytes(root + "/two.png"));
  png_image img;
  ASSERT_TRUE(read_png(one, img));
  EXPECT_EQ(img.width, 640);
  EXPECT_EQ(img.height, 480);
  // Compared inside EXPECT_TRUE so that a failure does not print 307200 raw bytes.
  EXPECT_TRUE(img.pixels ==
              std::string(reinterpret_cast<const char*>(video_page_data(0)), 640 * 480));
  // All 256 entries are written even in the 16-colour mode.
  EXPECT_EQ(img.palette.size(), 768u);
  // Six-bit components widen by repeating their top bits: 63 gives 252 + 3 = 255, and 21 gives 84
  // + 1 = 85.
  EXPECT_EQ(static_cast<unsigned char>(img.palette[3 * 9 + 2]), 255);  // (21, 21, 63)
  EXPECT_EQ(static_cast<unsigned char>(img.palette[3 * 9]), 85);

  video_set_mode(video_mode::eyes_256);
  ASSERT_TRUE(video_capture_png("eyes.png"));
  ASSERT_TRUE(read_png(read_bytes(user + "/eyes.png"), img));
  EXPECT_EQ(img.width, 320);
  EXPECT_EQ(img.height, 400);
  video_set_mode(video_mode::text);
  ASSERT_TRUE(video_capture_png("text.png"));
  ASSERT_TRUE(read_png(read_bytes(user + "/text.png"), img));
  EXPECT_EQ(img.width, 640);
  // Text mode has no picture of its own here, and its capture is a full-size page of index 0.
  EXPECT_TRUE(img.pixels == std::string(640 * 480, '\0'));
}

// A fixed run: drawing, keys, clicks, waits, a sample and a tone.
std::pair<std::string, std::vector<audio_event>> scripted_run(const std::string& user) {
  // The first wait delays key a, the click holds the first pass, and the second wait delays key b.
  // The timed steps make drawing and sound depend on the clock.
  headless_load_script("wait 40\nkey a\nclick 1 30 40\nwait 100\nkey b\n");
  video_set_mode(video_mode::game_16);
  mouse_init();
  sound_open(1);
  std::uint8_t sample[300];
  for (int i = 0; i < 300; ++i) sample[i] = static_cast<std::uint8_t>(i);
  int a, s, x, y;
  for (int i = 0; i < 2; ++i) {
    key_wait(a, s);
    video_set_colour(a);
    // The radius, 20 to 26, depends on the clock, so a run that drifts by a few milliseconds gives
    // a different picture.
    video_fill_circle(100 + i * 50, 100, 20 + static_cast<int>(clock_ms() % 7));
    sound_start_sample(sample, sizeof sample, "click.raw");
    while (!mouse_take_presses(1, x, y) && i == 0) platform_idle();
    sound_beep(200, 30);
    video_line(0, 0, x, y);
  }
  video_capture_png("run.png");
  return {read_bytes(user + "/run.png"), headless_audio_events()};
}

TEST_F(scripted, TheSameScriptGivesTheSameRun) {
  auto first = scripted_run(user);
  // A restart clears the platform's state but keeps the directories. The first picture is already
  // in memory when the second run writes run.png again.
  restart(config());
  auto second = scripted_run(user);
  EXPECT_TRUE(first.first == second.first);
  // Fatal, because the loop indexes both lists by the first one's size.
  ASSERT_EQ(first.second.size(), second.second.size());
  for (std::size_t i = 0; i < first.second.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(first.second[i].time_ms, second.second[i].time_ms);
    EXPECT_EQ(first.second[i].kind, second.second[i].kind);
    EXPECT_EQ(first.second[i].value_a, second.second[i].value_a);
  }
  // Two samples and two tones were started, so two equally empty logs cannot pass.
  EXPECT_GE(first.second.size(), 4u);
}

}  // namespace
