// PCX pictures: hand-made 16-colour and 8-bit files, the screen-copy round trip, refusals.
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/headless_fixture.h"
#include "platform/picture.h"
#include "platform/video.h"

namespace {

using namespace platform;

// The tests fill this by position, so the order of the fields matters. The defaults describe a 1 x
// 1 picture with 8 bits a pixel, and a case overrides what it needs.
struct pcx_spec {
  int manufacturer = 10, encoding = 1, bits = 8, planes = 1;
  int xmin = 0, ymin = 0, width = 1, height = 1, bytes_per_line = 1;
};

// Does no checking, so that damaged headers can be built too. Without a palette, bytes 16 to 63
// stay zero.
std::string header(const pcx_spec& s, const std::uint8_t* palette16 = nullptr) {
  std::string h(128, '\0');
  auto put16 = [&](int at, int v) {
    h[static_cast<std::size_t>(at)] = static_cast<char>(v & 255);
    h[static_cast<std::size_t>(at + 1)] = static_cast<char>((v >> 8) & 255);
  };
  h[0] = static_cast<char>(s.manufacturer);
  h[1] = 5;
  h[2] = static_cast<char>(s.encoding);
  h[3] = static_cast<char>(s.bits);
  put16(4, s.xmin);
  put16(6, s.ymin);
  // The header stores the last column and row, not the size: xmin 10 and width 16 give 25.
  put16(8, s.xmin + s.width - 1);
  put16(10, s.ymin + s.height - 1);
  if (palette16) {
    for (int i = 0; i < 48; ++i)
      h[static_cast<std::size_t>(16 + i)] = static_cast<char>(palette16[i]);
  }
  h[65] = static_cast<char>(s.planes);
  put16(66, s.bytes_per_line);
  return h;
}

// Run-length codes one stream, runs freely crossing plane and line ends.
std::string encode_stream(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t n = 1;
    while (i + n < bytes.size() && n < 63 && bytes[i + n] == bytes[i]) ++n;
    // A byte from 0xC0 up would be read as a count, so even a single one needs a count in front:
    // 0xC5 becomes C1 C5. Three 5s become C3 05, and a single 5 stays as it is.
    if (n > 1 || bytes[i] >= 0xC0) out += static_cast<char>(0xC0 | n);
    out += static_cast<char>(bytes[i]);
    i += n;
  }
  return out;
}

class pcx : public platform_test::headless {
 protected:
  void SetUp() override {
    platform_test::headless::SetUp();
    // Tests start in the 16-colour mode; those that need 256 colours switch by themselves.
    video_set_mode(video_mode::game_16);
  }
  void write(const char* name, const std::string& bytes) {
    platform_test::write_bytes(data + "/" + name, bytes);
  }
  // A 16 x 2 picture of 4 planes: colour (x + 3 y) mod 16, with a header palette.
  std::string planar_picture(int xmin = 0, int ymin = 0) {
    // 16 pixels at one bit each take 2 bytes per line and plane, so the stream is 2 * 4 * 2 = 16
    // bytes before run-length coding.
    pcx_spec s{10, 1, 1, 4, xmin, ymin, 16, 2, 2};
    std::vector<std::uint8_t> stream;
    for (int y = 0; y < 2; ++y) {
      // Each line holds its four planes one after the other, and plane p carries bit p of the
      // colour. The leftmost pixel is the top bit: x = 5, y = 1 has colour 8, so it sets 0x04 in
      // the first byte of plane 3 alone.
      for (int p = 0; p < 4; ++p) {
        for (int b = 0; b < 2; ++b) {
          std::uint8_t byte = 0;
          for (int bit = 0; bit < 8; ++bit) {
            if (((b * 8 + bit + 3 * y) % 16) & (1 << p))
              byte |= static_cast<std::uint8_t>(0x80 >> bit);
          }
          stream.push_back(byte);
        }
      }
    }
    std::uint8_t pal[48];
    // Multiples of 4 survive the reduction to six bits exactly: byte i comes back as i.
    for (int i = 0; i < 48; ++i) pal[i] = static_cast<std::uint8_t>(i * 4);
    return header(s, pal) + encode_stream(stream);
  }
};

TEST_F(pcx, SixteenColourAndEightBitPicturesDecodeAtTheirUpperLeftCorner) {
  write("planar.pcx", planar_picture());
  ASSERT_EQ(pcx_show("planar.pcx", 0, 0, false), picture_result::ok);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(video_get_pixel(x, y), (x + 3 * y) % 16) << x << "," << y;
  }
  std::uint8_t rgb[48];
  palette_get(0, 16, rgb);
  EXPECT_EQ(rgb[3], 0);  // the palette stays without the flag
  video_clear(0);
  // Columns 630 to 639 take the first ten pixels and the rest is clipped. The pixel at (639, 471)
  // is therefore x = 9, y = 1 of the picture, colour 12.
  ASSERT_EQ(pcx_show("planar.pcx", 630, 470, true), picture_result::ok);
  EXPECT_EQ(video_get_pixel(630, 470), 0);
  EXPECT_EQ(video_get_pixel(639, 471), (9 + 3) % 16);
  palette_get(0, 16, rgb);
  EXPECT_EQ(rgb[3], (3 * 4) >> 2);
  EXPECT_EQ(rgb[47], (47 * 4) >> 2);

  // 8 bits, odd width 5 with 6 bytes a line, and a trailing palette.
  pcx_spec s{10, 1, 8, 1, 0, 0, 5, 3, 6};
  // Each line has five pixels and one padding byte, which must be read but is no part of the
  // picture.
  std::vector<std::uint8_t> stream;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 6; ++x)
      stream.push_back(static_cast<std::uint8_t>(x < 5 ? 200 + 5 * y + x : 0));
  }
  // The byte 0x0C announces the 256-colour palette that fills the last 768 bytes of the file.
  std::string file = header(s) + encode_stream(stream) + '\x0C';
  for (int i = 0; i < 768; ++i) file += static_cast<char>((i % 64) * 4);
  write("eight.pcx", file);
  video_set_mode(video_mode::intro_256);
  ASSERT_EQ(pcx_show("eight.pcx", 100, 50, true), picture_result::ok);
  EXPECT_EQ(video_get_pixel(100, 50), 200);
  // Last pixel of the picture: 200 + 5 * 2 + 4 = 214.
  EXPECT_EQ(video_get_pixel(104, 52), 214);
  EXPECT_EQ(video_get_pixel(105, 52), 0);
  std::uint8_t all[768];
  palette_get(0, 256, all);
  EXPECT_EQ(all[767], (767 % 64));
  video_set_mode(video_mode::game_16);
  ASSERT_EQ(pcx_show("eight.pcx", 0, 0, true), picture_result::ok);
  // In the 16-colour mode the low four bits of the index remain, so 200 becomes 8.
  EXPECT_EQ(video_get_pixel(0, 0), 200 & 15);
  palette_get(0, 256, all);
  EXPECT_EQ(all[47], 47);
  EXPECT_EQ(all[48], 0);  // only entries 0..15 in the game mode

  // The corner stored in the file affects neither size nor place: the picture stays 16 x 2 and is
  // drawn at the position asked for.
  write("offset.pcx", planar_picture(10, 20));
  int w = 0, h = 0;
  EXPECT_EQ(pcx_size("offset.pcx", w, h), picture_result::ok);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 2);
  video_clear(0);
  ASSERT_EQ(pcx_show("offset.pcx", 0, 0, false), picture_result::ok);
  EXPECT_EQ(video_get_pixel(15, 1), (15 + 3) % 16);
  EXPECT_EQ(pcx_size("none.pcx", w, h), picture_result::missing);
}

TEST_F(pcx, TheScreenCopyComesBackIdentical) {
  video_set_mode(video_mode::intro_256);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      // Four patterns that strain the coding: rows with no runs, long runs of a value that itself
      // looks like a count, runs of a small value, and short mixed runs of 0xFF and 0xC0.
      int c =
          y < 100 ? (x * 7 + y) % 256 : (y < 200 ? 0xC5 : (x < 320 ? 3 : (x % 3 ? 0xFF : 0xC0)));
      video_set_colour(c);
      video_put_pixel(x, y);
    }
  }
  // A copy, so that the comparison does not depend on page 0 staying unchanged.
  std::vector<std::uint8_t> before(video_page_data(0), video_page_data(0) + 640 * 480);
  std::uint8_t pal_before[768];
  palette_get(0, 256, pal_before);
  // The right and bottom edges are inclusive, so 639 and 479 cover the full screen and appear
  // unchanged in the header.
  ASSERT_TRUE(pcx_save("ivscr.tmp", 0, 0, 639, 479));
  std::string saved = platform_test::read_bytes(user + "/ivscr.tmp");
  // More than a 128-byte header and the 769 bytes of marker and palette, so the offsets checked
  // below exist.
  ASSERT_GT(saved.size(), 128u + 769u);
  EXPECT_EQ(saved[0], 10);
  EXPECT_EQ(saved[3], 8);
  EXPECT_EQ(static_cast<unsigned char>(saved[8]) | static_cast<unsigned char>(saved[9]) << 8, 639);
  EXPECT_EQ(static_cast<unsigned char>(saved[10]) | static_cast<unsigned char>(saved[11]) << 8,
            479);
  EXPECT_EQ(saved[65], 1);
  EXPECT_EQ(static_cast<unsigned char>(saved[66]) | static_cast<unsigned char>(saved[67]) << 8,
            640);
  EXPECT_EQ(saved[saved.size() - 769], '\x0C');

  // Shown on the other page, which has not been drawn on, so a match can come from the file alone.
  video_set_page(1);
  ASSERT_EQ(pcx_show("ivscr.tmp", 0, 0, false), picture_result::ok);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), video_page_data(1)));
  std::uint8_t pal_after[768];
  palette_get(0, 256, pal_after);
  EXPECT_TRUE(std::equal(pal_before, pal_before + 768, pal_after));
}

TEST_F(pcx, DamagedPicturesAreRefusedAndDrawNothing) {
  std::string good = planar_picture();
  // Each case breaks one thing: a single header byte, a width one over 640, 7 bytes for a line of
  // 8 pixels, or a stream that ends early. In the cut run, 0xC6 promises six pixels and no value
  // follows. The last case is shorter than the 128-byte header.
  struct bad_case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"manufacturer 9",
       [&] {
         std::string b = good;
         b[0] = 9;
         return b;
       }()},
      {"2 bits a pixel",
       [&] {
         std::string b = good;
         b[3] = 2;
         return b;
       }()},
      {"4 planes of 8 bits",
       [&] {
         std::string b = good;
         b[3] = 8;
         return b;
       }()},
      {"width 641", header({10, 1, 8, 1, 0, 0, 641, 1, 642}) + std::string(700, '\x01')},
      {"bytes per line too small", header({10, 1, 8, 1, 0, 0, 8, 1, 7}) + std::string(8, '\x01')},
      {"stream cut short", good.substr(0, good.size() - 3)},
      {"run cut after its count",
       header({10, 1, 8, 1, 0, 0, 8, 1, 8}) + std::string("\x01\x01\xC6")},
      {"header only", good.substr(0, 100)},
  };
  // The palette is requested in each attempt below, so it would change if it were applied before
  // the whole file had been checked.
  std::uint8_t pal_before[48];
  palette_get(0, 16, pal_before);
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.name);
    write("bad.pcx", c.bytes);
    EXPECT_EQ(pcx_show("bad.pcx", 0, 0, true), picture_result::invalid);
    // The screen was never drawn on, so a line drawn before the fault was noticed would leave
    // nonzero pixels here.
    for (int x = 0; x < 16; ++x) EXPECT_EQ(video_get_pixel(x, 0), 0);
    std::uint8_t pal[48];
    palette_get(0, 16, pal);
    EXPECT_TRUE(std::equal(pal, pal + 48, pal_before));
  }
  EXPECT_EQ(pcx_show("absent.pcx", 0, 0, true), picture_result::missing);

  platform_test::write_bytes(user + "/ivscr.tmp", "older copy");
  // The limit makes the write fail partway. The older copy has to survive, and no .part file may
  // be left behind.
  headless_set_write_limit(1000);
  EXPECT_FALSE(pcx_save("ivscr.tmp", 0, 0, 639, 479));
  EXPECT_EQ(platform_test::read_bytes(user + "/ivscr.tmp"), "older copy");
  EXPECT_FALSE(std::filesystem::exists(user + "/ivscr.tmp.part"));
  EXPECT_FALSE(pcx_save("wide.pcx", 0, 0, 640, 10));
}

}  // namespace
