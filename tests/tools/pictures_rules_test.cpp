// The rules that tie the interface pictures to the code that draws them.
#include <gtest/gtest.h>

#include <string>

#include "pictures_data.h"

namespace pictures_test {
namespace {

picture f4(const std::string& name, int index, int w, int h, int prefix = 0) {
  const bytes b = read_file(name);
  const std::size_t one = static_cast<std::size_t>((w + 1) / 2) * h + prefix;
  if (b.size() < (index + 1) * one) {
    ADD_FAILURE() << name << " too short for picture " << index;
    return picture{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h)};
  }
  return decode_f4(b, index * one + prefix, w, h);
}

// The badges are drawn over each other without a redraw: colour 0 would leave pieces behind.
TEST(InterfacePictures, PlayerTurnBadgesHoldNoTransparentPixel) {
  for (const char* name : {"one.img", "two.img"}) {
    SCOPED_TRACE(name);
    const picture p = f4(name, 0, 12, 11);
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) EXPECT_NE(p.at(x, y), 0) << x << "," << y;
  }
}

// The frame is drawn over the counter in its cell: only its three outer rings may paint.
TEST(InterfacePictures, BuildPaletteFrameLeavesTheCellClear) {
  const picture p = f4("selector.img", 0, 36, 36);
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 36; ++x) {
      const bool ring = x < 3 || y < 3 || x > 32 || y > 32;
      if (ring) {
        EXPECT_NE(p.at(x, y), 0) << x << "," << y;
      } else {
        EXPECT_EQ(p.at(x, y), 0) << x << "," << y;
      }
    }
}

// The code prints the year in colour 0 on the season picture and draws the badge in its corner.
TEST(InterfacePictures, SeasonPicturesKeepTheYearFieldAndTheBadgeArea) {
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    const picture p = f4("cal" + std::to_string(k) + ".img", 0, 70, 47);
    for (int y = 24; y <= 38; ++y)
      for (int x = 30; x <= 61; ++x) ASSERT_EQ(p.at(x, y), 15) << x << "," << y;
    for (int x = 29; x <= 62; ++x) {
      EXPECT_EQ(p.at(x, 23), 8);
      EXPECT_EQ(p.at(x, 39), 8);
    }
    for (int y = 1; y <= 11; ++y)
      for (int x = 1; x <= 12; ++x) EXPECT_EQ(p.at(x, y), 0);
  }
}

TEST(InterfacePictures, YearDigitsStayInsideTheYearField) {
  for (int k = 1; k <= 9; ++k) {
    SCOPED_TRACE(k);
    const bytes b = read_file("date" + std::to_string(k) + ".imm");
    ASSERT_EQ(b.size(), 60u);
    const picture p = decode_f1(b, 0, 32, 15);
    int ink = 0;
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 32; ++x) {
        ink += p.at(x, y);
        if (y < 2 || y > 12 || x % 8 == 7) {
          EXPECT_EQ(p.at(x, y), 0) << x << "," << y;
        }
      }
    EXPECT_GT(ink, 60);
  }
}

// Moved, alert and used marks are drawn together on one counter.
TEST(InterfacePictures, CounterMarksDrawnTogetherDoNotOverlap) {
  const picture moved = f4("selectr2.img", 1, 30, 30), alert = f4("selectr2.img", 2, 30, 30),
                used = f4("selectr2.img", 3, 30, 30);
  int painted = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      const int n = (moved.at(x, y) != 0) + (alert.at(x, y) != 0) + (used.at(x, y) != 0);
      EXPECT_LE(n, 1) << x << "," << y;
      painted += n;
    }
  EXPECT_GT(painted, 30);
}

TEST(InterfacePictures, FlagsLeaveTheLastColumnToTheBlackBox) {
  for (int n = 0; n < 6; ++n) {
    SCOPED_TRACE(n + 1);
    const picture p = f4("flags.img", n, 56, 40);
    for (int y = 0; y < 40; ++y) EXPECT_EQ(p.at(55, y), 0);
  }
}

// Image buttons are drawn transparently on the button face: they must show on it.
TEST(InterfacePictures, ButtonImagesPaintWithinTheirButtons) {
  const std::pair<const char*, std::pair<int, int>> buttons[] = {
      {"um.img", {18, 18}}, {"lm.img", {18, 18}}, {"ml.img", {18, 18}}, {"mr.img", {18, 18}},
      {"ul.img", {18, 18}}, {"ur.img", {18, 18}}, {"m.img", {18, 18}},  {"ll.img", {18, 18}},
      {"lr.img", {18, 18}}, {"plusbut.img", {18, 18}}, {"minbut.img", {18, 18}},
      {"leftar.img", {20, 19}}, {"rightar.img", {20, 19}}, {"lsbut.img", {6, 6}},
      {"rsbut.img", {6, 6}}, {"checksel.img", {16, 16}}, {"checkse2.img", {16, 16}}};
  for (const auto& [name, size] : buttons) {
    SCOPED_TRACE(name);
    const picture p = f4(name, 0, size.first, size.second);
    int painted = 0;
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) painted += p.at(x, y) != 0;
    EXPECT_GE(painted, 6);
  }
}

TEST(InterfacePictures, TurnIndicatorFramesMoveTheFlag) {
  for (const char* name : {"allies1.tur", "axis.tur", "neut20.tur"}) {
    SCOPED_TRACE(name);
    const picture a = f4(name, 0, 70, 44), b = f4(name, 3, 70, 44);
    EXPECT_NE(a.px, b.px);
  }
}

// The movement-left digits are drawn in the digit colour over the box the code paints.
TEST(InterfacePictures, MovementDigitsAreTheCounterFace) {
  const bytes b = read_file("nums.map");
  ASSERT_EQ(b.size(), 49u);
  const picture one = decode_f1(b, 7, 8, 7);
  // "1": the foot of the digit is its bottom row.
  EXPECT_EQ(one.at(1, 6) + one.at(2, 6) + one.at(3, 6), 3);
  for (int d = 0; d < 7; ++d)
    for (int y = 0; y < 7; ++y) EXPECT_EQ(b[d * 7 + y] & 7, 0) << d;
}

}  // namespace
}  // namespace pictures_test
