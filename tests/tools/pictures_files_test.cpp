// Every picture, font, sound and set-up file of the data set exists under the name the game
// asks for, with its exact size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures_data.h"

namespace pictures_test {
namespace {

// Checks the files of the data directory in two ways: by name and exact size from a table, and by
// reading the bytes of fonts, pictures, animations and a palette to see that their inner layout
// adds up. The tests share no state and get their bytes through find_file and read_file. Since
// read_file gives an empty vector for a missing file, the tests that index into a file first
// assert a minimum or exact size. A failed assertion ends the whole test, so the names after it in
// a list are not looked at.
struct sized_file {
  std::string name;  // as the game spells it
  std::size_t size;
};

std::vector<sized_file> fixed_size_files() {
  std::vector<sized_file> files = {
      // Map pictures and the fixed-hex patches.
      {"fullmap.jsf", 2659260}, {"relifmap.jsf", 2659260}, {"storig.jsf", 107328},
      {"strelif.jsf", 107328}, {"smallmap.img", 6555}, {"relief.img", 6555},
      {"washdc1.img", 1764}, {"washdc2.img", 1764}, {"hex.map", 441},
      {"1white.img", 7168}, {"2white.img", 7168}, {"3white.img", 8960}, {"1green.img", 7168},
      {"2green.img", 7168}, {"3green.img", 7168}, {"1wvichy.img", 8960}, {"1gvichy.img", 8960},
      {"2wvichy.img", 7168}, {"2gvichy.img", 7168},
      // Intro.
      {"hiteyes.blk", 13800}, {"eyepal.pal", 768},
      // Counters outside "counter.bin", markers, overview symbols.
      {"brhead.img", 908}, {"airbase.img", 2724}, {"bfleet.img", 1800}, {"stack.img", 450},
      {"selectr2.img", 1800}, {"mark.img", 90}, {"swcounts.img", 1800}, {"scounts.img", 1568},
      {"smbrhead.img", 56}, {"nums.map", 49}, {"iw_buf.img", 23968}, {"boxnums.img", 3330},
      // Game-screen pictures.
      {"allies1.tur", 9240}, {"allies2.tur", 9240}, {"allies3.tur", 9240}, {"allies4.tur", 9240},
      {"axis.tur", 9240}, {"axis2.tur", 9240}, {"one.img", 66}, {"two.img", 66},
      {"flags.img", 6720}, {"selector.img", 648}, {"scenpic.img", 54240},
      // Buttons.
      {"um.img", 162}, {"lm.img", 162}, {"ml.img", 162}, {"mr.img", 162}, {"ul.img", 162},
      {"ur.img", 162}, {"m.img", 162}, {"ll.img", 162}, {"lr.img", 162}, {"plusbut.img", 162},
      {"minbut.img", 162}, {"leftar.img", 190}, {"rightar.img", 190}, {"lsbut.img", 18},
      {"rsbut.img", 18}, {"checksel.img", 128}, {"checkse2.img", 128},
  };
  // Both bounds are included, so this adds 37 files, neut6.tur to neut42.tur. The cal files added
  // next are the .img ones; the .pcx files with similar names are read by the picture test.
  for (int n = 6; n <= 42; ++n) files.push_back({"neut" + std::to_string(n) + ".tur", 9240});
  for (int k = 1; k <= 4; ++k) files.push_back({"cal" + std::to_string(k) + ".img", 1645});
  for (int k = 1; k <= 9; ++k) files.push_back({"date" + std::to_string(k) + ".imm", 60});
  return files;
}

TEST(DataSetFiles, EveryFixedSizeFileHasItsExactSize) {
  for (const sized_file& f : fixed_size_files()) {
    SCOPED_TRACE(f.name);
    const auto path = find_file(f.name);
    // Tells a missing file from an empty one, since read_file returns no bytes in both cases.
    ASSERT_TRUE(path.has_value()) << "missing";
    EXPECT_EQ(read_file(f.name).size(), f.size);
  }
}

TEST(DataSetFiles, MixedCaseNamesOfTheGameFindTheirFiles) {
  // These names mix upper and lower case, and find_file compares with strcasecmp, so the case used
  // on disk does not matter. Only presence is tested here.
  for (const char* name : {"Russia.raw", "Regal18.fgf"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(find_file(name).has_value());
  }
}

TEST(DataSetFiles, EveryFontHasTheSizeOfItsGlyphTable) {
  for (const char* name : {"small11.fgf", "message.fgf", "fixmess.fgx", "clasic12.fgf",
                           "ironvl.fgf", "simple09.fgf", "block05.fgf", "regal18.fgf",
                           "conq18.fgf"}) {
    SCOPED_TRACE(name);
    const bytes b = read_file(name);
    // Guards the reads of b[0] and b[1] below.
    ASSERT_GE(b.size(), 194u);
    // The glyphs start after 2 measure bytes, 96 widths and 96 heights, which makes 194. The 96
    // glyphs take b[0] * b[1] bytes each, so measures of 2 and 11 would need 194 + 2112 = 2306
    // bytes. load_font refuses a file that breaks this rule.
    EXPECT_EQ(b.size(), 194u + 96u * b[0] * b[1]);
  }
}

}  // namespace
}  // namespace pictures_test

namespace pictures_test {
namespace {

// Every PCX picture and chart: the subset the data set writes, 16 colours only, and the game
// palette in both palettes, so that no picture can change the game's colours.
TEST(DataSetFiles, PicturesUseSixteenColoursAndCarryTheGamePalette) {
  std::vector<std::string> names = {"palette.pcx", "inter3.pcx", "reinter.pcx", "intro.pcx",
                                    "alistemp.pcx", "gmantemp.pcx", "vic_alli.pcx", "nazi.pcx",
                                    "wall.pcx"};
  for (int k = 1; k <= 9; ++k) names.push_back("cal" + std::to_string(k) + ".pcx");
  for (const char* t : {"1", "2", "3", "5", "6", "7", "8", "8a", "9", "10", "11"})
    names.push_back(std::string("table") + t + ".tab");
  // The reference is also the first name in the list, so its own header colours are compared with
  // themselves, while its trailing palette is still tested against its header.
  const bytes game = read_file("palette.pcx");
  ASSERT_GT(game.size(), 128u + 769u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const bytes b = read_file(name);
    // The file needs the 128-byte header, the 769-byte trailing palette and at least one byte of
    // data between them; this also keeps the subtraction for `tail` from wrapping.
    ASSERT_GT(b.size(), 128u + 769u);
    EXPECT_EQ(b[0], 10);
    EXPECT_EQ(b[2], 1);
    EXPECT_EQ(b[3], 8);
    EXPECT_EQ(b[65], 1);
    // The header holds inclusive corners, low byte first, hence the + 1. A left edge of 0 and
    // right edge bytes 73 and 1 give 73 + 256 + 1 = 330 pixels.
    const int w = b[8] + 256 * b[9] + 1 - (b[4] + 256 * b[5]);
    const int h = b[10] + 256 * b[11] + 1 - (b[6] + 256 * b[7]);
    const int line = b[66] + 256 * b[67];
    // A stored line is rounded up to an even number of bytes: a width of 45 needs 46, a width of
    // 330 stays as it is.
    EXPECT_EQ(line, (w + 1) & ~1);
    // Both palettes: the game's 16 colours, then black.
    const std::size_t tail = b.size() - 769;
    EXPECT_EQ(b[tail], 0x0C);
    // The 48 bytes are 16 colours of three components, so i / 3 is the colour number in the
    // message.
    for (int i = 0; i < 48; ++i) {
      EXPECT_EQ(b[16 + i], game[16 + i]) << "header entry " << i / 3;
      EXPECT_EQ(b[tail + 1 + i], game[16 + i]) << "trailing entry " << i / 3;
    }
    for (std::size_t i = 48; i < 768; ++i) ASSERT_EQ(b[tail + 1 + i], 0) << "trailing byte " << i;
    // The run-length data covers exactly w x h pixels (runs never cross a line), colours 0..15.
    std::size_t k = 128;
    for (int y = 0; y < h; ++y) {
      int x = 0;
      // Counts up to the stored line length and not the width, so that the padding byte of an odd
      // width is consumed too.
      while (x < line) {
        ASSERT_LT(k, tail) << "data ends in line " << y;
        int run = 1;
        std::uint8_t v = b[k++];
        // A byte with its two top bits set is a run count: 0xC5 means five of the next byte. That
        // second read stays inside the file even at the end of the data, because the trailing
        // palette follows, and the final check on k then fails.
        if (v >= 0xC0) run = v & 0x3F, v = b[k++];
        ASSERT_LE(x + run, line) << "a run crosses the end of line " << y;
        // Only visible pixels have to be colours 0 to 15; a padding byte may hold any value.
        if (x < w) {
          ASSERT_LE(v, 15) << "pixel " << x << "," << y;
        }
        x += run;
      }
    }
    EXPECT_EQ(k, tail) << "bytes left after the picture";
  }
}

}  // namespace
}  // namespace pictures_test

namespace pictures_test {
namespace {

TEST(DataSetFiles, AnimationHeadersGiveSizeFramesAndSpeed) {
  struct flc_case {
    const char* name;
    int w, h, frames, ms;
  };
  for (const flc_case& c : {flc_case{"korvel.flc", 330, 180, 100, 70},
                            flc_case{"ivintro.flc", 330, 280, 50, 80}}) {
    SCOPED_TRACE(c.name);
    const bytes b = read_file(c.name);
    ASSERT_GT(b.size(), 128u + 16u);
    const auto u16 = [&](std::size_t at) { return b[at] | b[at + 1] << 8; };
    // Each half is widened before the shift, so a high half with its top bit set does not overflow
    // an int.
    const auto u32 = [&](std::size_t at) { return static_cast<std::size_t>(u16(at)) | static_cast<std::size_t>(u16(at + 2)) << 16; };
    // The header repeats the length of the file, so a truncated or extended file fails here.
    EXPECT_EQ(u32(0), b.size());
    EXPECT_EQ(u16(4), 0xAF12);
    EXPECT_EQ(u16(6), c.frames);
    EXPECT_EQ(u16(8), c.w);
    EXPECT_EQ(u16(10), c.h);
    EXPECT_EQ(u16(12), 8);
    EXPECT_EQ(u32(16), static_cast<std::size_t>(c.ms));
    EXPECT_EQ(u32(80), 128u);
    // The first frame sets all 256 colours: one packet, no skip, count 0.
    ASSERT_EQ(u16(128 + 4), 0xF1FA);
    // Offset 128 skips the file header and 16 more the frame header, which lands on the first
    // chunk inside the frame; its type follows its four-byte size.
    EXPECT_EQ(u16(128 + 16 + 4), 4);
    EXPECT_EQ(u16(128 + 16 + 6), 1);
    EXPECT_EQ(b[128 + 16 + 8], 0);
    // In this chunk a count of 0 stands for 256, as the byte cannot hold that number.
    EXPECT_EQ(b[128 + 16 + 9], 0);
    // The frames fill the file exactly: no ring frame, nothing after the last frame.
    std::size_t at = 128;
    for (int k = 0; k < c.frames; ++k) {
      ASSERT_LE(at + 16, b.size()) << "frame " << k;
      ASSERT_EQ(u16(at + 4), 0xF1FA) << "frame " << k;
      // The stored size includes the frame's own header, so adding it leads to the next frame. A
      // wrong size shows up as a bad type there or as a wrong end position after the loop.
      at += u32(at);
    }
    EXPECT_EQ(at, b.size());
  }
}

TEST(DataSetFiles, EyesPaletteHoldsSixBitComponents) {
  const bytes pal = read_file("eyepal.pal");
  ASSERT_EQ(pal.size(), 768u);
  // Six bits hold 0 to 63, so a palette with components scaled to 255 would fail.
  for (std::size_t i = 0; i < pal.size(); ++i) ASSERT_LE(pal[i], 63) << i;
  // The components are unsigned, so a sum of 0 means that all three are 0 and the first colour is
  // black.
  EXPECT_EQ(pal[0] + pal[1] + pal[2], 0);
  EXPECT_EQ(read_file("hiteyes.blk").size(), 13800u);
}

}  // namespace
}  // namespace pictures_test
