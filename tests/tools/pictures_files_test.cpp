// Every picture, font, sound and set-up file of the data set exists under the name the game
// asks for, with its exact size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures_data.h"

namespace pictures_test {
namespace {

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
  for (int n = 6; n <= 42; ++n) files.push_back({"neut" + std::to_string(n) + ".tur", 9240});
  for (int k = 1; k <= 4; ++k) files.push_back({"cal" + std::to_string(k) + ".img", 1645});
  for (int k = 1; k <= 9; ++k) files.push_back({"date" + std::to_string(k) + ".imm", 60});
  return files;
}

TEST(DataSetFiles, EveryFixedSizeFileHasItsExactSize) {
  for (const sized_file& f : fixed_size_files()) {
    SCOPED_TRACE(f.name);
    const auto path = find_file(f.name);
    ASSERT_TRUE(path.has_value()) << "missing";
    EXPECT_EQ(read_file(f.name).size(), f.size);
  }
}

TEST(DataSetFiles, MixedCaseNamesOfTheGameFindTheirFiles) {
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
    ASSERT_GE(b.size(), 194u);
    EXPECT_EQ(b.size(), 194u + 96u * b[0] * b[1]);
  }
}

}  // namespace
}  // namespace pictures_test
