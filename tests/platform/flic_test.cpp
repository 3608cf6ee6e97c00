// FLI/FLC animations: hand-made files decoded frame by frame, pacing, damaged files.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/headless.h"
#include "platform/headless_fixture.h"
#include "platform/input.h"
#include "platform/picture.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace {

using namespace platform;
using bytes = std::vector<std::uint8_t>;

// Low byte first, the byte order of FLI and FLC files. The casts keep 8 bits each, so 0xF1FA
// becomes FA F1.
void put16(bytes& b, int v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(bytes& b, std::uint32_t v) {
  put16(b, static_cast<int>(v & 0xFFFF));
  put16(b, static_cast<int>(v >> 16));
}

// The stored size counts the six bytes of size and type as well as the body, so chunk(13, {}) is 6
// 0 0 0 13 0. Odd bodies get no padding byte.
bytes chunk(int type, const bytes& body) {
  bytes c;
  put32(c, static_cast<std::uint32_t>(body.size() + 6));
  put16(c, type);
  c.insert(c.end(), body.begin(), body.end());
  return c;
}

// The frame size includes the 16-byte header: a frame holding one empty chunk is 16 + 6 = 22
// bytes. The type can be overridden to build a block that is no picture, such as the 0xF100 one in
// flc_file.
bytes frame(const std::vector<bytes>& chunks, int type = 0xF1FA) {
  bytes body;
  for (const bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  bytes f;
  put32(f, static_cast<std::uint32_t>(body.size() + 16));
  put16(f, type);
  put16(f, static_cast<int>(chunks.size()));
  f.insert(f.end(), 8, 0);
  f.insert(f.end(), body.begin(), body.end());
  return f;
}

// Here chunks are whole frame blocks. The frame count is given apart from them, so a file can hold
// a ring frame or a prefix block that its header does not count, or claim more frames than it has.
// Frames, depth and speed fill just the low byte of their fields, so keep them below 256.
bytes animation(bool flc, int frames, int speed, const std::vector<bytes>& chunks, int depth = 8) {
  bytes h(128, 0);
  h[4] = flc ? 0x12 : 0x11;
  h[5] = 0xAF;
  h[6] = static_cast<std::uint8_t>(frames);
  h[8] = 8;
  h[10] = 4;
  h[12] = static_cast<std::uint8_t>(depth);
  h[16] = static_cast<std::uint8_t>(speed);
  // Offset of the first frame block, directly after the 128-byte header.
  h[80] = 128;
  for (const bytes& c : chunks) h.insert(h.end(), c.begin(), c.end());
  // Taken after the blocks are appended, because the size field covers the whole file.
  std::uint32_t size = static_cast<std::uint32_t>(h.size());
  for (int i = 0; i < 4; ++i)
    h[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
  return h;
}

class flic : public platform_test::headless {
 protected:
  void SetUp() override {
    // The base set-up has to run first: it starts the platform whose mode is changed next.
    platform_test::headless::SetUp();
    video_set_mode(video_mode::intro_256);
  }
  void write(const char* name, const bytes& b) {
    platform_test::write_bytes(data + "/" + name, std::string(b.begin(), b.end()));
  }
  // Reads row by row, so pixel (c, r) of the frame lands at index 8 * r + c.
  std::vector<int> shown(int x, int y) {  // the 8 x 4 frame on page 0 at (x, y)
    std::vector<int> v;
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 8; ++c) v.push_back(video_get_pixel(x + c, y + r));
    }
    return v;
  }
  bytes flc_file() {
    // Two packets: skip 0 and set 2 entries, then skip 3 and set 1. The skip counts from the entry
    // after the last one written, so the second packet sets entry 5. Components are 8-bit here and
    // come back divided by 4: 40, 80, 120 reads as 10, 20, 30.
    bytes palette = {2, 0, 0, 2, 40, 80, 120, 4, 8, 12, 3, 1, 252, 0, 4};
    palette.erase(palette.begin() + 1);  // packet count is a word: {2, 0}
    palette.insert(palette.begin() + 1, 0);
    // Every line opens with a packet count of 0, so the decoder has to stop by the width instead.
    // A positive count repeats one byte (8, 1 gives eight 1s); a negative one copies literals
    // (0xF8 is -8, 0xFB is -5). The third line is three 2s and then five literals.
    bytes run = {0, 8, 1, 0, 0xF8, 0, 1, 2, 3, 4, 5, 6, 7, 0, 3, 2, 0xFB, 3, 4, 5, 6, 7, 0, 8, 9};
    // Two lines change. 0xFFFF is -1 and skips row 0; 0x8033 sets the last pixel of row 1 to 0x33.
    // Its one packet skips 2 columns and repeats the word AA BB twice, filling columns 2 to 5. Row
    // 2 then gets one literal word, 11 22, at column 0.
    bytes delta = {2, 0, 0xFF, 0xFF, 0x33, 0x80, 1, 0, 2, 0xFE, 0xAA, 0xBB, 1, 0, 0, 1, 0x11, 0x22};
    bytes copy, ring(32, 0xEE);
    for (int i = 0; i < 32; ++i) copy.push_back(static_cast<std::uint8_t>(100 + i));
    // Five blocks for a count of 3: a 0xF100 block to be passed over, three pictures and the ring
    // frame. The third picture also carries chunk type 99, which must be skipped by its size
    // without spoiling the copy after it.
    return animation(true, 3, 40,
                     {frame({chunk(1, {1, 2, 3})}, 0xF100),
                      frame({chunk(4, palette), chunk(15, run)}), frame({chunk(7, delta)}),
                      frame({chunk(99, {9, 9}), chunk(16, copy)}), frame({chunk(16, ring)})});
  }
};

TEST_F(flic, FramesDecodeEveryChunkKindAndTheRingFrameIsNeverShown) {
  write("anim.flc", flc_file());
  flic_player* f = flic_open("anim.flc", file_area::game);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(flic_frame_count(f), 3);
  std::int64_t start = clock_ms();
  // The first frame is shown without a wait; the 40 ms of the header pass before the second one.
  ASSERT_TRUE(flic_next_frame(f, 155, 150));
  EXPECT_EQ(clock_ms() - start, 0);
  EXPECT_EQ(shown(155, 150), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 2, 3, 4, 5, 6, 7,
                                               2, 2, 2, 3, 4, 5, 6, 7, 9, 9, 9, 9, 9, 9, 9, 9}));
  std::uint8_t rgb[18];
  palette_get(0, 6, rgb);
  EXPECT_EQ(std::vector<int>(rgb, rgb + 6), (std::vector<int>{10, 20, 30, 1, 2, 3}));
  // Entry 5 starts at byte 15 of the triples, and 252, 0, 4 divided by 4 is 63, 0, 1.
  EXPECT_EQ(std::vector<int>(rgb + 15, rgb + 18), (std::vector<int>{63, 0, 1}));

  headless_push_key(27, 0);
  ASSERT_TRUE(flic_next_frame(f, 155, 150));
  EXPECT_EQ(clock_ms() - start, 40);
  EXPECT_TRUE(key_waiting());  // input flows during the frame wait
  EXPECT_EQ(shown(155, 150),
            (std::vector<int>{1,    1,    1, 1, 1, 1, 1, 1, 0, 1, 0xAA, 0xBB, 0xAA, 0xBB, 6, 0x33,
                              0x11, 0x22, 2, 3, 4, 5, 6, 7, 9, 9, 9,    9,    9,    9,    9, 9}));
  ASSERT_TRUE(flic_next_frame(f, 155, 150));
  EXPECT_EQ(clock_ms() - start, 80);
  EXPECT_EQ(video_get_pixel(155, 150), 100);
  EXPECT_EQ(video_get_pixel(162, 153), 131);
  // After the third picture the player reports the end and leaves the screen alone. Had the ring
  // frame been drawn, the pixel below would be 0xEE.
  EXPECT_FALSE(flic_next_frame(f, 155, 150));
  EXPECT_EQ(video_get_pixel(155, 150), 100);
  flic_close(f);
}

TEST_F(flic, FliChunksAndSpeedsInSeventiethsOfASecond) {
  // Chunk 11 stores components in the 0 to 63 range already, so entry 4 comes back as 10, 20, 30
  // without scaling.
  bytes pal64 = {1, 0, 4, 1, 10, 20, 30};
  bytes delta = {1, 0, 1, 0, 2, 1, 2, 5, 6, 1, 0xFE, 7};
  write("anim.fli",
        animation(false, 2, 5,
                  {frame({chunk(11, pal64), chunk(12, delta)}), frame({chunk(13, {})})}));
  flic_player* f = flic_open("anim.fli", file_area::game);
  ASSERT_NE(f, nullptr);
  std::int64_t start = clock_ms();
  ASSERT_TRUE(flic_next_frame(f, 0, 0));
  std::vector<int> expected(32, 0);
  expected[9] = 5, expected[10] = 6, expected[12] = 7, expected[13] = 7;
  EXPECT_EQ(shown(0, 0), expected);
  std::uint8_t rgb[3];
  palette_get(4, 1, rgb);
  EXPECT_EQ(std::vector<int>(rgb, rgb + 3), (std::vector<int>{10, 20, 30}));
  ASSERT_TRUE(flic_next_frame(f, 0, 0));
  // Speed 5 means 5/70 s, or 71.4 ms, so rounding either way is accepted.
  EXPECT_GE(clock_ms() - start, 71);
  EXPECT_LE(clock_ms() - start, 72);
  EXPECT_EQ(shown(0, 0), std::vector<int>(32, 0));
  flic_close(f);

  // A speed of 0 in an FLC file falls back to 70 ms a frame.
  write("still.flc", animation(true, 2, 0, {frame({chunk(13, {})}), frame({chunk(13, {})})}));
  f = flic_open("still.flc", file_area::game);
  ASSERT_NE(f, nullptr);
  start = clock_ms();
  flic_next_frame(f, 0, 0);
  flic_next_frame(f, 0, 0);
  EXPECT_EQ(clock_ms() - start, 70);
  flic_close(f);
}

TEST_F(flic, DamagedAnimationsAreRefusedWithoutWritingOutsideTheFrame) {
  bytes good = flc_file();
  // Faults that flic_open has to find by itself, before a frame is asked for. Cutting 60 bytes
  // removes the 54-byte ring frame and the last 6 bytes of the third picture.
  struct open_case {
    const char* name;
    bytes file;
  } refused[] = {
      {"wrong magic",
       [&] {
         bytes b = good;
         b[4] = 0x13;
         return b;
       }()},
      {"depth 16", animation(true, 1, 40, {frame({chunk(13, {})})}, 16)},
      {"frames past the end", bytes(good.begin(), good.end() - 60)},
      {"more frames than the file holds",
       [&] {
         bytes b = good;
         b[6] = 9;
         return b;
       }()},
      {"header only", bytes(good.begin(), good.begin() + 100)},
  };
  for (const open_case& c : refused) {
    SCOPED_TRACE(c.name);
    write("bad.flc", c.file);
    EXPECT_EQ(flic_open("bad.flc", file_area::game), nullptr);
  }
  EXPECT_EQ(flic_open("absent.flc", file_area::game), nullptr);

  // The frame blocks here are well formed, so the file opens and the fault shows up when the chunk
  // is decoded.
  struct frame_case {
    const char* name;
    bytes chunk_bytes;
  } damaged[] = {
      {"sub-chunk size past the frame",
       [] {
         bytes c = chunk(16, bytes(32, 5));
         c[0] = 200;
         return c;
       }()},
      {"copy too short", chunk(16, bytes(31, 5))},
      {"byte run past the width", chunk(15, {0, 9, 1})},
      {"byte run cut short", chunk(15, {0, 0xF8, 1, 2})},
      {"byte delta below the frame", chunk(12, {3, 0, 2, 0, 0, 0})},
      {"byte delta past the width", chunk(12, {0, 0, 1, 0, 1, 2, 7, 1, 2, 3, 4, 5, 6, 7})},
      {"word delta line skip above the frame", chunk(7, {1, 0, 0xFC, 0xFF, 1, 0, 0, 1, 1, 1})},
      {"word delta past the width", chunk(7, {1, 0, 1, 0, 6, 2, 1, 1, 1, 1})},
      {"palette past 256", chunk(4, {1, 0, 255, 2, 1, 1, 1, 1, 1, 1})},
      {"palette cut short", chunk(11, {1, 0, 0, 2, 1, 1})},
  };
  for (const frame_case& c : damaged) {
    SCOPED_TRACE(c.name);
    write("bad.flc", animation(true, 1, 40, {frame({c.chunk_bytes})}));
    flic_player* f = flic_open("bad.flc", file_area::game);
    ASSERT_NE(f, nullptr);
    video_clear(0);
    EXPECT_FALSE(flic_next_frame(f, 0, 0));
    // A player that met a damaged frame keeps refusing; it does not go on as if the frame had been
    // shown.
    EXPECT_FALSE(flic_next_frame(f, 0, 0));
    flic_close(f);
  }
}

}  // namespace

// A fuzz finding: an FLC header asking 16,777,296 ms a frame held the player in its wait for
// hours. A frame waits at most a second, whatever the file says.
TEST_F(flic, AFrameWaitsAtMostOneSecondWhateverTheFileAsks) {
  std::ifstream in(IV_FIXTURE_DIR "/flic_long_delay.flc", std::ios::binary);
  ASSERT_TRUE(in) << "fixture missing";
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  platform_test::write_bytes(data + "/slow.flc", file);
  flic_player* f = flic_open("slow.flc", file_area::game);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(flic_frame_count(f), 2);
  const std::int64_t start = clock_ms();
  ASSERT_TRUE(flic_next_frame(f, 0, 0));
  ASSERT_TRUE(flic_next_frame(f, 0, 0));
  // Two frames make a single wait, since the first one is shown at once, so the total is exactly
  // the one-second cap.
  EXPECT_EQ(clock_ms() - start, 1000);
  flic_close(f);
}
