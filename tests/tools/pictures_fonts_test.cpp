// The fonts keep every text inside its place on the screens, and keep the computer opponent's
// fixed clicks on the buttons they aim at.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "pictures_data.h"

namespace pictures_test {
namespace {

font must_load(const std::string& name) {
  const auto f = load_font(name);
  if (!f) ADD_FAILURE() << name << " missing or of the wrong size";
  return f.value_or(font{});
}

TEST(Fonts, GlyphsFitTheirCellsWithOneHeightAndNoWidthForTheEscapeByte) {
  for (const char* name : {"small11.fgf", "message.fgf", "fixmess.fgx", "clasic12.fgf",
                           "ironvl.fgf", "simple09.fgf", "block05.fgf", "regal18.fgf",
                           "conq18.fgf"}) {
    SCOPED_TRACE(name);
    const font f = must_load(name);
    if (f.file.empty()) continue;
    EXPECT_EQ(f.b, f.height('A'));
    int widest = 0;
    for (int ch = 32; ch < 128; ++ch) {
      SCOPED_TRACE(ch);
      EXPECT_EQ(f.height(static_cast<unsigned char>(ch)), f.height('A'));
      EXPECT_LE((f.width(static_cast<unsigned char>(ch)) + 7) / 8 * f.height('A'), f.a * f.b);
      widest = std::max(widest, f.width(static_cast<unsigned char>(ch)));
    }
    EXPECT_EQ(f.a, (widest + 7) / 8);
    EXPECT_EQ(f.width(127), 0);
    EXPECT_GT(f.width(' '), 0);
    // The baseline sits inside the cell with room for descenders.
    EXPECT_GE(f.descent(), 1);
    EXPECT_LT(f.descent(), f.height('A') / 2);
  }
}

TEST(Fonts, TheDotOfIAndJStandsApartSoIDoesNotReadAsL) {
  for (const char* name : {"small11.fgf", "message.fgf", "fixmess.fgx", "clasic12.fgf",
                           "ironvl.fgf", "simple09.fgf", "block05.fgf", "regal18.fgf",
                           "conq18.fgf"}) {
    SCOPED_TRACE(name);
    const font f = must_load(name);
    if (f.file.empty()) continue;
    auto row_inked = [&f](unsigned char ch, int y) {
      for (int x = 0; x < f.width(ch); ++x)
        if (f.ink(ch, x, y)) return true;
      return false;
    };
    int x_top = 0;
    while (x_top < f.b && !row_inked('x', x_top)) ++x_top;
    for (unsigned char ch : {'i', 'j'}) {
      SCOPED_TRACE(std::string(1, static_cast<char>(ch)));
      // Above the x-height: ink (the dot), then a blank row before the stem.
      int y = 0;
      while (y < x_top && !row_inked(ch, y)) ++y;
      ASSERT_LT(y, x_top) << "no dot";
      while (y < x_top && row_inked(ch, y)) ++y;
      EXPECT_LT(y, x_top) << "the dot runs into the stem";
    }
  }
}

// The ink of a glyph as a set of pixels, so that glyphs that look alike compare equal whatever
// their widths.
std::vector<std::pair<int, int>> ink_of(const font& f, unsigned char ch) {
  std::vector<std::pair<int, int>> pixels;
  for (int y = 0; y < f.b; ++y)
    for (int x = 0; x < f.width(ch); ++x)
      if (f.ink(ch, x, y)) pixels.emplace_back(x, y);
  return pixels;
}

// The two smallest fonts are drawn for their size: every glyph its own picture, "r" wider than
// "i" (the old rasterised "r" was an "i" with a nick and "Armor" read "Aimoi"), and a
// lower case 5 or 6 rows high.
TEST(Fonts, TheSmallFontsTellEveryGlyphApart) {
  for (const char* name : {"small11.fgf", "block05.fgf"}) {
    SCOPED_TRACE(name);
    const font f = must_load(name);
    if (f.file.empty()) continue;
    std::map<std::vector<std::pair<int, int>>, char> seen;
    for (int ch = 32; ch < 127; ++ch) {
      const auto [it, first] = seen.emplace(ink_of(f, static_cast<unsigned char>(ch)), static_cast<char>(ch));
      EXPECT_TRUE(first) << "\"" << static_cast<char>(ch) << "\" looks like \"" << it->second << "\"";
    }
    EXPECT_GT(f.width('r'), f.width('i'));
    int top = f.b, bottom = -1;
    for (const auto& [x, y] : ink_of(f, 'x')) top = std::min(top, y), bottom = std::max(bottom, y);
    EXPECT_GE(bottom - top + 1, 5);
    EXPECT_LE(bottom - top + 1, 6);
  }
}

struct width_limit {
  const char* font;
  const char* text;
  int most;
};

TEST(Fonts, TextsFitThePlacesTheScreensGiveThem) {
  const width_limit limits[] = {
      {"small11.fgf", "Status", 25},
      {"small11.fgf", "Actions", 30},
      {"small11.fgf", "Controller: Germany", 85},
      {"small11.fgf", "Capital/Objective/Port", 85},
      {"small11.fgf", "Odds: 36-12", 54},
      {"small11.fgf", "Column: None", 54},
      {"small11.fgf", "Fleet Factors", 48},
      {"small11.fgf", "Spending Limit: 120", 82},
      {"small11.fgf", "Nation: United States", 82},
      {"message.fgf", "New Game", 70},
      {"message.fgf", "Load Game", 70},
      {"message.fgf", "Exit Game", 70},
      {"message.fgf", "Challenging", 92},
      {"regal18.fgf", "Yearly Start Sequence Base Calculations", 504},
      {"regal18.fgf", "Lebanon-Syria", 200},
      {"simple09.fgf", "Dnepropetrovsk", 96},
      {"conq18.fgf", "Game Over: Allied Decisive Victory", 470},
  };
  for (const width_limit& l : limits) {
    SCOPED_TRACE(std::string(l.font) + ": " + l.text);
    EXPECT_LE(must_load(l.font).text_width(l.text), l.most);
  }
}

TEST(Fonts, HeightsFitTheLineSpacingOfTheScreens) {
  const std::pair<const char*, int> most[] = {{"small11.fgf", 8},  {"message.fgf", 18},
                                              {"fixmess.fgx", 18}, {"clasic12.fgf", 13},
                                              {"simple09.fgf", 10}, {"block05.fgf", 8},
                                              {"regal18.fgf", 20}, {"conq18.fgf", 20}};
  for (const auto& [name, rows] : most) {
    SCOPED_TRACE(name);
    EXPECT_LE(must_load(name).height('A'), rows);
  }
}

TEST(Fonts, APromptOfSeventyNineCharactersFitsThePromptLine) {
  const font f = must_load("clasic12.fgf");
  // Capitals and wide letters well above the share of a real prompt.
  const std::string prompt =
      "SELECT THE HEX WHERE the unit is to be placed, or press Done to end the setup.";
  ASSERT_EQ(prompt.size(), 78u);
  EXPECT_LE(f.text_width(prompt + "W"), 620);
}

// The computer grants BRPs by clicking (405,221): it must land on the chooser's plus button.
TEST(Fonts, TheGrantClickLandsOnThePlusButton) {
  const font message = must_load("message.fgf"), small = must_load("small11.fgf");
  std::vector<std::string> names = nation_names();
  // Names of the code's own texts when the data set has no name file yet.
  if (names.size() < 6) names = {"France", "Britain", "United States", "U.S.S.R.", "Germany", "Italy"};
  const std::pair<int, int> grants[] = {{6, 5}, {3, 4}};  // Italy to Germany, US to the USSR
  for (const auto& [from, to] : grants)
    for (int maximum : {1, 9, 10, 40}) {
      const std::string title = names[from - 1] + " Grants to " + names[to - 1];
      const std::string line = "Select number of BRPS (" + std::to_string(maximum) + " Maximum)";
      SCOPED_TRACE(title + " / " + line);
      const int w = std::max(message.text_width(title) + 20, 2 * small.text_width(line) + 30);
      EXPECT_GE(w, 291);
      EXPECT_LE(w, 378);
      const int x1 = 320 - w / 2, left = x1 + 3 * w / 4 - 9, right = x1 + 3 * w / 4 + 12;
      EXPECT_LE(left, 405);
      EXPECT_GE(right, 405);
    }
}

// The computer picks front options by clicking fixed points of the hex panel's grid.
TEST(Fonts, TheFrontOptionClicksLandInTheirCells) {
  const font message = must_load("message.fgf");
  const int w = std::max({20, message.text_width("Offensive"), message.text_width("Pass"),
                          message.text_width("Attrition")});
  EXPECT_GE(w, 53);
  EXPECT_LE(w, 60);
  const int clicks[] = {161, 220, 286};
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    const int left = 125 + (w + 6) * c + w / 2 - 2;
    EXPECT_GE(clicks[c], left);
    EXPECT_LE(clicks[c], left + 19);
  }
  EXPECT_LE(325 + message.text_width("Mediterranean"), 420);
}

TEST(Fonts, NationNamesFitTheHexPanelColumn) {
  const std::vector<std::string> names = nation_names();
  if (names.empty()) GTEST_SKIP() << "the data set has no names.txt yet";
  const font small = must_load("small11.fgf");
  for (const std::string& name : names) {
    if (name == "United States" || name == "Lebanon-Syria") continue;  // accepted, a letter hidden
    SCOPED_TRACE(name);
    EXPECT_LE(small.text_width("Controller: " + name), 85);
  }
}

}  // namespace
}  // namespace pictures_test

namespace pictures_test {
namespace {

std::vector<std::string> text_lines(const std::string& name) {
  std::vector<std::string> lines;
  std::string line;
  for (std::uint8_t ch : read_file(name)) {
    if (ch == '\n') lines.push_back(line), line.clear();
    else if (ch != '\r') line.push_back(static_cast<char>(ch));
  }
  return lines;
}

// The victory page prints the conditions in the small block font between x 15 and 234; the
// phase band holds a phase name in 137 pixels.
TEST(Fonts, TextFilesOfTheDataSetFitTheirColumns) {
  struct text_limit {
    const char* file;
    const char* font;
    int most;
  };
  for (const text_limit& t : {text_limit{"vic_cond.txt", "block05.fgf", 219},
                              text_limit{"phasenam.txt", "small11.fgf", 137}}) {
    SCOPED_TRACE(t.file);
    const std::vector<std::string> lines = text_lines(t.file);
    if (lines.empty()) GTEST_SKIP() << "the data set has no " << t.file << " yet";
    const font f = must_load(t.font);
    for (const std::string& line : lines) EXPECT_LE(f.text_width(line), t.most) << line;
  }
}

}  // namespace
}  // namespace pictures_test
